#include "platform/TextFile.h"

#include "platform/RegularFile.h"

#include <algorithm>

namespace TextFile {

std::optional<QByteArray> readHead(const QString& path, qint64 limit) {
    // One byte more than the limit tells whether anything was left out.
    std::optional<QByteArray> bytes = RegularFile::read(path, limit + 1);
    if (!bytes || bytes->size() <= limit) return bytes;
    bytes->truncate(limit);
    const qsizetype lineEnd = std::max(bytes->lastIndexOf('\n'), bytes->lastIndexOf('\r'));
    bytes->truncate(lineEnd + 1);
    return bytes;
}

} // namespace TextFile
