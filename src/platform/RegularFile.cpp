/*
 * Checks that a path is a regular file before opening it, opens it without blocking, then checks
 * the opened descriptor again with fstat. read() fills a buffer from that descriptor up to a byte
 * limit, and version() gives caches a path, size and change time to compare.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

bool is(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<Version> version(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // The change time is truncated to milliseconds: 1000 s and 999,999,999 ns give 1,000,999 ms.
    return Version{QFileInfo(path).absoluteFilePath(), qint64(st.st_size),
                   qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000};
}

QString Version::key() const {
    return QStringLiteral("%1|%2|%3").arg(absolutePath).arg(changedMs).arg(size);
}

int open(const QString& path, struct stat* opened) {
    if (!is(path)) return -1;
    // O_NONBLOCK keeps the open from waiting if a pipe took the file's place after is() ran.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // fstat looks at what was actually opened, not at what the path names now.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (opened) *opened = st;
        return fd;
    }
    ::close(fd);
    return -1;
}

std::optional<QByteArray> read(const QString& path, qint64 limit) {
    if (limit < 0) return std::nullopt;
    const int fd = open(path);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> out;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        // A file that grew since it was looked at is read no further than the limit; a
        // small one gets a buffer of its own size.
        QByteArray bytes(qsizetype(std::min<qint64>(limit, qint64(st.st_size) + 1)), Qt::Uninitialized);
        qint64 got = 0;
        bool failed = false;
        while (got < limit) {
            // The buffer grows to twice its size plus 4096, never past the limit. A zero limit
            // gives an empty array and reads nothing.
            if (got == bytes.size()) bytes.resize(qsizetype(std::min<qint64>(limit, got * 2 + 4096)));
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            // A read error yields nothing at all, even when some bytes were already read.
            if (n < 0) failed = true;
            if (n <= 0) break;
            got += n;
        }
        if (!failed) {
            // Cuts the buffer down to the bytes read: for a 100-byte file the buffer holds 101,
            // and the read that returns zero ends the loop.
            bytes.truncate(qsizetype(got));
            out = std::move(bytes);
        }
    }
    ::close(fd);
    return out;
}

} // namespace RegularFile
