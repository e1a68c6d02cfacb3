// The animated GIFs of the home screen and the menu, found by their content name and
// played frame after frame by the screens' GIF control: each frame comes from the
// decoder process, and what the program takes of it must be a whole picture.

#include "FuzzSupport.h"
#include "frame/toolkit/VbGif.h"
#include "platform/Platform.h"

#include <QDir>

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool folder = [] {
        Fuzz::widgetApplication();
        Platform::setProgramFolder(Fuzz::scratchFolder());
        return QDir(Fuzz::scratchFolder()).mkpath(QStringLiteral("Afbeeldingen/Ani Gif"));
    }();
    FUZZ_CHECK(folder);
    Fuzz::writeScratch(QStringLiteral("Afbeeldingen/Ani Gif/Ani 01.gif"), Fuzz::bytes(data, size));
    const QString path = Platform::content().resolve(QStringLiteral("Afbeeldingen\\ANI GIF\\ani 01.GIF"));

    VbGif gif(nullptr, "Gif_Fuzz", QRect(0, 0, 200, 150));
    // Held, the control starts no timer: the frames are asked for here instead.
    gif.setHeld(true);
    std::optional<bool> shows;
    QObject::connect(&gif, &VbGif::started, [&shows](bool s) { shows = s; });
    gif.setFile(path);
    // The first frame comes at once or later; the control tells which it showed.
    FUZZ_CHECK(Fuzz::waitUntil([&shows] { return shows.has_value(); }, Fuzz::kDecoderMostMs));
    const QSize shown = gif.pictureSize();
    FUZZ_CHECK(*shows == !shown.isEmpty() && shown.isEmpty() == gif.pixmap().isNull());
    if (!*shows) return 0;
    // A screen plays an animation round and round; a few hundred frames take every
    // decoder path a longer one would. Each is a whole picture, read to its last row.
    for (int frame = 1; frame < 300; ++frame) {
        QObject context;
        std::optional<DecoderProcess::Frame> f;
        if (const std::optional<DecoderProcess::Frame> now = Platform::decoder().frame(
                path, frame, &context, [&f](const DecoderProcess::Frame& later) { f = later; }))
            f = now;
        FUZZ_CHECK(Fuzz::waitUntil([&f] { return f.has_value(); }, Fuzz::kDecoderMostMs));
        if (f->image.isNull()) break;
        FUZZ_CHECK(Fuzz::wholePicture(f->image));
        if (f->last) break;
    }
    return 0;
}
