#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/stat.h>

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

// One version of a regular file: where it is, its size and its time of change (what
// caches tell a changed file by).
struct Version {
    QString absolutePath;
    qint64 size = 0;
    qint64 changedMs = 0; // milliseconds since 1970, whatever the time zone
    // The three in one text, for a cache's key: a changed file has another.
    QString key() const;
};
// The version `path` names now; nothing when it is no regular file (a link to one counts).
// Read from the file's status alone: no time zone is looked up.
std::optional<Version> version(const QString& path);

// The regular file opened for reading (without waiting, closed on exec), or -1 when the
// path is no regular file or cannot be opened. The caller closes the descriptor. With
// `opened`, what the file opened is (its size, its time of change) is told there.
int open(const QString& path, struct stat* opened = nullptr);

} // namespace RegularFile
