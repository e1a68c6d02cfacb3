#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace TextFile {

std::optional<QByteArray> readHead(const QString& path, qint64 limit) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    // One byte more than the limit tells whether anything was left out; a small file
    // gets a buffer of its own size, not of the limit.
    QByteArray bytes = f.read(std::min(limit, f.size()) + 1);
    if (bytes.size() <= limit) return bytes;
    bytes.truncate(limit);
    const qsizetype lineEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    bytes.truncate(lineEnd + 1);
    return bytes;
}

} // namespace TextFile
