#include "PictureChecks.h"

#include "Processes.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>

namespace PictureChecks {

struct QtAloneFrames::Reader {
    QBuffer buffer;
    QImageReader reader;
    explicit Reader(const QByteArray& bytes) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
};

QImage qtAlone(const QByteArray& bytes, const QSize& size) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (size.isValid()) reader.setScaledSize(size);
    return reader.read();
}

QtAloneFrames::QtAloneFrames(const QByteArray& bytes) : m_reader(std::make_unique<Reader>(bytes)) {}

QtAloneFrames::~QtAloneFrames() = default;

QImage QtAloneFrames::next() {
    return m_reader->reader.read();
}

QString firstDifference(const QImage& got, const QImage& expected) {
    if (got.size() != expected.size())
        return QStringLiteral("%1 x %2, Qt shows %3 x %4")
            .arg(got.width())
            .arg(got.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) == 0) continue;
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1,%2 is %3, Qt shows %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
    }
    return {};
}

pid_t decoderPid() {
    const QList<pid_t> running = Processes::children(QStringLiteral("ovanta-decode"));
    return running.size() == 1 ? running.first() : 0;
}

} // namespace PictureChecks
