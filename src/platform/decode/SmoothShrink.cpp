#include "platform/decode/SmoothShrink.h"

#include <algorithm>

namespace {

// A whole source pixel's weight: each shrunk pixel's weights add up to it.
constexpr int kWhole = 1 << 14;

} // namespace

// The steps are taken in 16-bit fixed point from the start, as Qt takes them, so that each
// shrunk pixel starts where Qt's starts and weighs what Qt's weighs.
SmoothShrink::Axis::Axis(int source, int shrunk) : first(size_t(shrunk)), firstWeight(size_t(shrunk)) {
    const qint64 step = (qint64(source) << 16) / shrunk;
    weight = int(((qint64(shrunk) << 14) + source - 1) / source);
    qint64 at = 0;
    for (int i = 0; i < shrunk; ++i, at += step) {
        first[size_t(i)] = int(at >> 16);
        firstWeight[size_t(i)] = int(((0x10000 - (at & 0xffff)) * weight) >> 16);
    }
}

int SmoothShrink::Axis::last(int i) const {
    const int left = kWhole - firstWeight[size_t(i)];
    // Whole weights while more than one is left, then the rest.
    return first[size_t(i)] + (left + weight - 1) / weight;
}

SmoothShrink::SmoothShrink(const QSize& source, QImage* out)
    : m_out(out), m_alpha(out->format() == QImage::Format_ARGB32_Premultiplied), m_width(out->width()),
      m_x(source.width(), out->width()), m_y(source.height(), out->height()), m_row(size_t(m_width) * 4) {
    // As many shrunk rows sum at once as ever take one source row together.
    m_slots = 1;
    for (int y = 0, z = 0; y < out->height(); ++y) {
        z = std::max(z, y);
        while (z + 1 < out->height() && m_y.first[size_t(z + 1)] <= m_y.last(y))
            ++z;
        m_slots = std::max(m_slots, z - y + 1);
    }
    m_sums.resize(size_t(m_slots) * size_t(m_width) * 4);
    m_left.resize(size_t(m_slots));
}

// Each shrunk pixel's share of a source row: its first source pixel by its first weight,
// those after by the whole step, the last by what is left.
void SmoothShrink::sumRow(const quint32* row) {
    const int whole = m_x.weight;
    quint32* out = m_row.data();
    for (int x = 0; x < m_width; ++x, out += 4) {
        const quint32* p = row + m_x.first[size_t(x)];
        int w = m_x.firstWeight[size_t(x)];
        // Two channels at once, each in its own 32 bits: no sum overflows into the other.
        quint64 bluesReds = 0, greensAlphas = 0;
        for (int left = kWhole;;) {
            const quint64 px = *p++;
            bluesReds += ((px & 0xff) | ((px & 0xff0000) << 16)) * quint64(w);
            greensAlphas += (((px >> 8) & 0xff) | ((px & 0xff000000) << 8)) * quint64(w);
            left -= w;
            if (left == 0) break;
            w = std::min(whole, left);
        }
        out[0] = quint32(bluesReds);
        out[1] = quint32(greensAlphas);
        out[2] = quint32(bluesReds >> 32);
        out[3] = quint32(greensAlphas >> 32);
    }
}

void SmoothShrink::take(const quint32* row) {
    const int r = m_taken++;
    if (m_open >= m_out->height() || m_y.first[size_t(m_open)] > r) return; // a row no shrunk row takes
    sumRow(row);
    const size_t n = size_t(m_width) * 4;
    for (int y = m_open; y < m_out->height() && m_y.first[size_t(y)] <= r; ++y) {
        const size_t slot = size_t(y % m_slots);
        quint32* sums = m_sums.data() + slot * n;
        int& left = m_left[slot];
        int w;
        if (m_y.first[size_t(y)] == r) {
            w = m_y.firstWeight[size_t(y)];
            left = kWhole - w;
            for (size_t i = 0; i < n; ++i)
                sums[i] = (m_row[i] >> 4) * quint32(w);
        } else {
            w = std::min(left, m_y.weight);
            left -= w;
            for (size_t i = 0; i < n; ++i)
                sums[i] += (m_row[i] >> 4) * quint32(w);
        }
        // A row kept as it is (the height unchanged) is whole at once.
        if (left == 0) finish(y);
    }
}

void SmoothShrink::finish(int y) {
    const quint32* sums = m_sums.data() + size_t(y % m_slots) * size_t(m_width) * 4;
    auto* out = reinterpret_cast<quint32*>(m_out->scanLine(y));
    const quint32 opaque = m_alpha ? 0 : 0xff000000;
    for (int x = 0; x < m_width; ++x, sums += 4)
        out[x] = std::min(sums[0] >> 24, 255u) | std::min(sums[1] >> 24, 255u) << 8 |
                 std::min(sums[2] >> 24, 255u) << 16 | std::min(sums[3] >> 24, 255u) << 24 | opaque;
    m_open = y + 1;
}
