#pragma once

#include <QImage>
#include <QSize>

#include <vector>

// A picture shrunk smoothly into a smaller one as its rows come, top to bottom: pixel for
// pixel what QImage::scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) gives
// for the whole picture (one of its sides may be kept as it is). The screens stretched the
// whole picture so before the decoder did it for them; here only the few shrunk rows
// still being summed are held, never the picture, so a scan of many megapixels costs what
// its box shows.
//
// Each shrunk pixel is the mean of the source pixels under it, each weighed by how much of
// it lies there (in 14-bit steps, each row's sum cut to 10 bits before the rows are
// summed), as Qt's own area sampling sums them.
class SmoothShrink {
public:
    // `out`: the shrunk picture (Format_RGB32, or Format_ARGB32_Premultiplied for a
    // picture with see-through pixels), no wider and no higher than `source`; the rows are
    // given in its format.
    SmoothShrink(const QSize& source, QImage* out);

    // The source's next row: source.width() pixels.
    void take(const quint32* row);
    // How many of the source's rows it took so far.
    int taken() const { return m_taken; }

private:
    // Where each shrunk pixel (or row) starts in the source, and how much of that first
    // source pixel it takes; every further one weighs m_weight, the last what is left.
    struct Axis {
        std::vector<int> first;
        std::vector<int> firstWeight;
        int weight = 0;
        Axis(int source, int shrunk);
        // The last source pixel that shrunk pixel `i` takes.
        int last(int i) const;
    };
    void sumRow(const quint32* row);
    void finish(int y);

    QImage* m_out;
    bool m_alpha;
    int m_width;
    Axis m_x;
    Axis m_y;
    int m_taken = 0;
    // The lowest shrunk row that still sums.
    int m_open = 0;
    // The source row summed across: four channels for each shrunk pixel.
    std::vector<quint32> m_row;
    // The shrunk rows still summing (a few at most, by turns), and what each has left to take.
    int m_slots;
    std::vector<quint32> m_sums;
    std::vector<int> m_left;
};
