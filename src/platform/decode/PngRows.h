#pragma once

#include "platform/decode/PictureRows.h"

#include <QByteArrayView>

#include <memory>

// A PNG read row by row with libpng, as Qt's own PNG reader reads it (the same library,
// set up alike: its colours, see-through colour and palette checks, and what it refuses),
// so that a picture larger than it is shown costs its rows one at a time, not the whole.
// Each strip comes as Qt's whole picture would travel: 16 bits a channel brought down to
// 8 as Qt brings them down, palettes and grey levels looked up, a see-through colour made
// see-through.
//
// Where Qt's reader gives a picture no viewer would show (16-bit colour with a
// see-through colour, whose rows it reads a quarter too short), the see-through colour is
// made see-through instead.
//
// Interlaced pictures are not read here: their rows come in seven passes over the whole.
class PngRows : public PictureRows {
public:
    explicit PngRows(QByteArrayView file);
    ~PngRows() override;
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Whether its header was read: the picture may still turn out broken.
    bool isValid() const;
    bool interlaced() const;
    QSize size() const override;
    // Reads the rows (once), then the chunks after them to the file's end chunk, as Qt
    // reads them: a broken chunk after the rows gives no picture either.
    bool read(const Take& take) override;

private:
    struct Png;
    std::unique_ptr<Png> m;
};
