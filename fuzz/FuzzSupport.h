#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class QObject;

// What the fuzz targets share. Each target is one LLVMFuzzerTestOneInput that hands the
// input to a reader exactly as the program would (most readers take a file, so the
// input is written to one first) and then checks what the reader promises about any
// input. A broken promise stops the program like a sanitizer does, so the fuzzer keeps
// the input and the replay test fails on it.
namespace Fuzz {

QByteArray bytes(const std::uint8_t* data, std::size_t size);

// The application object, made once, on the offscreen platform whatever the
// environment says: the picture readers need fonts and painting, a widget needs more.
void guiApplication();
void widgetApplication();

// A folder of this process's own, made once and removed at the end.
QString scratchFolder();
// The input as the file `name` in that folder; its path.
QString writeScratch(const QString& name, const QByteArray& bytes);

// Runs the window thread's events until `done` holds, `ms` at most: whether it held.
bool waitUntil(const std::function<bool()>& done, int ms);
// As long as the decoder may take for anything it is asked, bounds, a second try and a
// new decoder's start included, under the sanitizers: what comes later comes by then.
constexpr int kDecoderMostMs = 600'000;

// What an ask of the picture loader gives once it came, at once or later: `ask` makes
// it with the context and the arrival given. Comes it not within the decoder's bounds,
// the program stops.
QImage whenCome(const std::function<QImage(QObject*, std::function<void(const QImage&)>)>& ask);

// Whether a picture the program takes is whole: none at all, or one of a size whose
// every row holds its pixels and is there to be read to its last byte (a row beyond the
// memory it came in stops the program here).
bool wholePicture(const QImage& img);

[[noreturn]] void fail(const char* what, const char* file, int line);

} // namespace Fuzz

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) Fuzz::fail(#condition, __FILE__, __LINE__);                                        \
    } while (false)
