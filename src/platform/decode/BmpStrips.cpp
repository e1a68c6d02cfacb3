#include "platform/decode/BmpStrips.h"

#include <QIODevice>
#include <QImageReader>
#include <QtEndian>

#include <climits>
#include <cstring>

namespace {

constexpr qsizetype kFileHeader = 14;

// A bitmap of one strip as Qt's reader sees it: the file's bytes up to its rows, but for
// the height in its header (`head`, patched), then the strip's rows from where they lie
// in the file. Nothing is copied but the headers.
class StripFile : public QIODevice {
public:
    StripFile(QByteArrayView file, const QByteArray& head, qsizetype pixels, qsizetype rowsAt,
              qsizetype length)
        : m_file(file), m_head(head), m_pixels(pixels), m_rowsAt(rowsAt), m_length(length) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_pixels + m_length; }

protected:
    qint64 readData(char* data, qint64 most) override {
        qint64 at = pos(), done = 0;
        while (done < most && at < size()) {
            const char* from;
            qint64 n;
            if (at < m_head.size()) {
                from = m_head.constData() + at;
                n = m_head.size() - at;
            } else if (at < m_pixels) {
                from = m_file.data() + at;
                n = m_pixels - at;
            } else {
                from = m_file.data() + m_rowsAt + (at - m_pixels);
                n = size() - at;
            }
            n = std::min(n, most - done);
            std::memcpy(data + done, from, size_t(n));
            done += n;
            at += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArrayView m_file;
    QByteArray m_head;
    qsizetype m_pixels, m_rowsAt, m_length;
};

} // namespace

BmpStrips::BmpStrips(QByteArrayView file) : m_file(file) {
    if (file.size() < kFileHeader + 12) return;
    const qint64 pixels = qFromLittleEndian<quint32>(file.data() + 10);
    const qint64 header = qFromLittleEndian<quint32>(file.data() + 14);
    qint64 width, height, bits, colours = 0;
    quint32 compression = 0;
    m_old = header == 12;
    if (m_old) {
        width = qFromLittleEndian<qint16>(file.data() + 18);
        height = qFromLittleEndian<qint16>(file.data() + 20);
        bits = qFromLittleEndian<quint16>(file.data() + 24);
    } else {
        if (header < 40 || file.size() < kFileHeader + header) return;
        width = qFromLittleEndian<qint32>(file.data() + 18);
        height = qFromLittleEndian<qint32>(file.data() + 22);
        bits = qFromLittleEndian<quint16>(file.data() + 28);
        compression = qFromLittleEndian<quint32>(file.data() + 30);
        colours = qFromLittleEndian<quint32>(file.data() + 46);
    }
    // Rows coded in runs, or a JPEG or PNG inside, are read whole.
    if (compression != 0 && compression != 3) return;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
    if (width <= 0 || width > INT_MAX || height == 0 || qAbs(height) > INT_MAX) return;
    // Where Qt's reader is when it has read the headers, the bit fields and the colours, at
    // the most: from there it goes on to the offset, if that lies further.
    if (colours == 0 && bits <= 8) colours = 1 << bits;
    const qint64 fields = header == 40 && compression == 3 ? 12 : 0;
    const qint64 read = kFileHeader + header + fields + colours * (m_old ? 3 : 4);
    m_stride = (width * bits + 31) / 32 * 4;
    const qint64 rows = m_stride * qAbs(height);
    if (pixels < read || pixels > file.size() || rows > file.size() - pixels) return;
    m_topDown = height < 0;
    m_size = QSize(int(width), int(qAbs(height)));
    m_pixels = qsizetype(pixels);
    m_valid = true;
}

bool BmpStrips::read(const Take& take) {
    if (!m_valid) return false;
    const qsizetype headEnd = kFileHeader + (m_old ? 12 : 40);
    const int height = m_size.height();
    const int rows = stripRows(m_size.width());
    for (int y = 0; y < height; y += rows) {
        const int n = std::min(rows, height - y);
        // The strip told as a bitmap of n rows, stored the way the file stores its own.
        QByteArray head(m_file.data(), headEnd);
        if (m_old) {
            qToLittleEndian<qint16>(qint16(m_topDown ? -n : n), head.data() + 20);
        } else {
            qToLittleEndian<qint32>(m_topDown ? -n : n, head.data() + 22);
            qToLittleEndian<quint32>(quint32(m_stride * n), head.data() + 34);
        }
        const qint64 first = m_topDown ? y : height - y - n;
        StripFile strip(m_file, head, m_pixels, m_pixels + qsizetype(first * m_stride),
                        qsizetype(n * m_stride));
        QImageReader reader(&strip, "bmp");
        reader.setDecideFormatFromContent(false);
        const QImage img = reader.read();
        if (img.size() != QSize(m_size.width(), n) || !take(PictureDecoding::inTransportFormat(img)))
            return false;
    }
    return true;
}
