#pragma once

#include "platform/decode/PictureRows.h"

#include <QByteArrayView>

// An uncompressed bitmap read a strip of rows at a time by Qt's own BMP reader: each strip
// is handed to it as a bitmap of its own (the file's headers and colours, told that many
// rows, then those rows as the file holds them), so that Qt still does the pixel work
// (its colours, bit fields and the white of a two-colour bitmap) and only a strip is held.
// The strips come top to bottom whichever way the file stores its rows.
class BmpStrips : public PictureRows {
public:
    explicit BmpStrips(QByteArrayView file);

    // Whether the bitmap can be read in strips: uncompressed, its headers as Qt reads them,
    // and its rows where Qt takes them (at the offset the header gives, which lies past
    // the headers and colours) and all within the file.
    bool isValid() const { return m_valid; }
    QSize size() const override { return m_size; }
    bool read(const Take& take) override;

private:
    QByteArrayView m_file;
    bool m_valid = false;
    bool m_old = false; // the old OS/2 header, its sides 16 bits
    bool m_topDown = false;
    QSize m_size;
    qsizetype m_pixels = 0; // where the rows start
    qint64 m_stride = 0;
};
