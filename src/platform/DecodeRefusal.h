#pragma once

#include "platform/DecodeProtocol.h"

#include <QString>

// Why a decoder gave no result for a file, as one plain English line of the program's log,
// so that a teacher can tell why a picture stays empty or a sound silent: damaged, of a
// kind the program does not show, or too large. The answer comes from a decoder, which
// is not trusted: whatever its numbers, the line says what it can of them and no more.
namespace DecodeRefusal {

// `path` and why the answer to an ask of `asked` (Picture, Frame or Wave) came without a
// result, e.g. "Afbeeldingen/Kat.jpg is a WebP picture, a kind the program does not
// show". Empty for an answer with a result.
QString sentence(const QString& path, DecodeProtocol::Kind asked, const DecodeProtocol::Message& answer);

} // namespace DecodeRefusal
