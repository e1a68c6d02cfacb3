#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page the content's text files are written in.
namespace Text1252 {
QString decode(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray encode(const QString& text);
} // namespace Text1252
