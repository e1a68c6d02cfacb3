#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVector>

// Small writers for the file formats of the sample content that Qt does not write:
// WAV sounds, standard MIDI files, animated GIFs and Windows metafiles.

namespace Wav {
// 16-bit mono PCM.
struct Sound {
    int rate = 11025;
    QVector<qint16> samples;
};
QByteArray encode(const Sound& s);
// Reads a PCM WAV file (as espeak-ng writes it); false for anything else.
bool decode(const QByteArray& bytes, Sound& out);
// Halves the rate while it is above maxRate, so spoken words stay small.
Sound downsample(const Sound& s, int maxRate);

// Building blocks for effect sounds, all at rate 11025.
Sound tone(double fromHz, double toHz, int ms, double volume = 0.5, bool square = false);
Sound noise(int ms, double volume = 0.4, quint32 seed = 1);
Sound silence(int ms);
Sound join(const QList<Sound>& parts);
} // namespace Wav

namespace Midi {
struct Note {
    int key;   // MIDI note number; 0 for a rest
    int beats; // length in eighths
};
// A format-0 standard MIDI file: one track with the tempo, one instrument and the
// melody, which the player repeats.
QByteArray song(int program, int bpm, const QList<Note>& melody);
} // namespace Midi

namespace Gif {
// An animated GIF that loops for ever; every frame has the first frame's size.
// Colours are reduced to a fixed 6 x 6 x 6 palette.
QByteArray animated(const QList<QImage>& frames, int delayCentiseconds);
} // namespace Gif

// What the symbol drawings need, so that one drawing serves a bitmap and a metafile.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Line colour and width for the strokes that follow; fill colour, or none.
    virtual void setPen(const QColor& colour, int width) = 0;
    virtual void setBrush(const QColor& colour) = 0; // invalid colour: no fill
    virtual void rectangle(const QRectF& r) = 0;
    virtual void ellipse(const QRectF& r) = 0;
    virtual void polyline(const QList<QPointF>& points) = 0;
    void line(QPointF a, QPointF b) { polyline({a, b}); }
};

// A Windows metafile with a placeable header, built from rectangle, ellipse and
// polyline records, in a 100 x 100 logical frame.
class WmfCanvas : public Canvas {
public:
    WmfCanvas();
    void setPen(const QColor& colour, int width) override;
    void setBrush(const QColor& colour) override;
    void rectangle(const QRectF& r) override;
    void ellipse(const QRectF& r) override;
    void polyline(const QList<QPointF>& points) override;
    QByteArray finish() const;

private:
    void record(quint16 function, const QVector<qint16>& params);
    int createObject(quint16 function, const QVector<qint16>& params);
    void select(int& slot, int created);

    QVector<qint16> m_words;
    QVector<bool> m_used;
    int m_pen = -1;
    int m_brush = -1;
    int m_maxRecord = 0;
};
