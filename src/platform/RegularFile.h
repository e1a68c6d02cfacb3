#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files of the content tree are opened only once they are known to be regular files:
// opening a pipe waits for a writer that may never come (and no signal ends that wait),
// and a device is never read to its end.
namespace RegularFile {

// Whether `path` names a regular file (a link to one counts).
bool is(const QString& path);

// At most `limit` bytes from the start of a regular file; nothing when the path is no
// regular file or cannot be read. The file is opened without waiting, and what was
// opened is looked at again, so a pipe put in its place meanwhile is not read either.
std::optional<QByteArray> read(const QString& path, qint64 limit);

// The regular file opened for reading (without waiting, closed on exec), or -1 when the
// path is no regular file or cannot be opened. The caller closes the descriptor.
int open(const QString& path);

} // namespace RegularFile
