#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text files the program reads from outside (the content's word lists and
// information files, Ovt.ini) are hand-edited and anyone with access to the folder may
// replace them: they are read only as far as such a file can go.
namespace TextFile {

// The first `limit` bytes of a regular file. A longer file ends at its last line end
// (CR or LF) within them, so that no line is read cut in two. Nothing when the path is
// no regular file (a folder, a pipe or a device never read to their end) or cannot be
// read.
std::optional<QByteArray> readHead(const QString& path, qint64 limit);

} // namespace TextFile
