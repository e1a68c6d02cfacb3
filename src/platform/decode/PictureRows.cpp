#include "platform/decode/PictureRows.h"

#include "platform/decode/SmoothShrink.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// What a strip holds at four bytes a pixel: a few of the largest pictures' rows, small
// beside any picture worth reading in strips, large enough that each strip's own costs
// (its conversion, a reader set up for it) are lost in its pixels'.
constexpr int kStripBytes = 256 * 1024;

// Room for the shown picture: where the decoder process gives it, else of its own.
QImage room(const QSize& size, QImage::Format format, const PictureDecoding::Canvas& canvas) {
    QImage img = canvas ? canvas(size, format) : QImage();
    return img.isNull() ? QImage(size, format) : img;
}

} // namespace

int PictureRows::stripRows(int width) {
    return std::max(1, kStripBytes / (4 * std::max(1, width)));
}

bool WholeRows::read(const Take& take) {
    const int rows = stripRows(m_img.width());
    const bool indexed = m_img.colorCount() > 0;
    for (int y = 0; y < m_img.height(); y += rows) {
        const int n = std::min(rows, m_img.height() - y);
        // A strip of colour numbers is a copy, which keeps the colours as the decoder set
        // them (whether any is see-through included); any other a view of the rows.
        const QImage strip =
            indexed ? m_img.copy(0, y, m_img.width(), n)
                    : QImage(m_img.constScanLine(y), m_img.width(), n, m_img.bytesPerLine(), m_img.format());
        if (!take(PictureDecoding::inTransportFormat(strip))) return false;
    }
    return true;
}

namespace ShownRows {

QImage whole(PictureRows& rows, const PictureDecoding::Canvas& canvas) {
    const QSize size = rows.size();
    QImage out;
    int y = 0;
    const bool read = rows.read([&](const QImage& strip) {
        if (out.isNull()) out = room(size, strip.format(), canvas);
        if (out.isNull() || strip.format() != out.format() || strip.width() != size.width() ||
            strip.height() > size.height() - y)
            return false;
        const size_t bytes = size_t(strip.width()) * size_t(strip.depth() / 8);
        for (int i = 0; i < strip.height(); ++i)
            std::memcpy(out.scanLine(y + i), strip.constScanLine(i), bytes);
        y += strip.height();
        return true;
    });
    return read && y == size.height() ? out : QImage();
}

QImage shrunk(PictureRows& rows, const QSize& size, const PictureDecoding::Canvas& canvas) {
    const QSize source = rows.size();
    QImage out;
    std::optional<SmoothShrink> shrink;
    const bool read = rows.read([&](const QImage& strip) {
        // Summed as Qt sums a picture it scales: see-through pixels weighed by their cover.
        const QImage::Format format =
            strip.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (out.isNull()) {
            out = room(size, format, canvas);
            if (out.isNull()) return false;
            shrink.emplace(source, &out);
        }
        if (format != out.format() || strip.width() != source.width() ||
            strip.height() > source.height() - shrink->taken())
            return false;
        const QImage rows32 = strip.format() == format ? strip : strip.convertToFormat(format);
        for (int i = 0; i < rows32.height(); ++i)
            shrink->take(reinterpret_cast<const quint32*>(rows32.constScanLine(i)));
        return true;
    });
    return read && shrink && shrink->taken() == source.height() ? out : QImage();
}

} // namespace ShownRows
