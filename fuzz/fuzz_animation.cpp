// The animated GIFs of the home screen and the menu, found by their content name and
// played frame after frame by the screens' GIF control.

#include "FuzzSupport.h"
#include "frame/toolkit/VbGif.h"
#include "platform/Platform.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool folder = [] {
        Fuzz::widgetApplication();
        Platform::setProgramFolder(Fuzz::scratchFolder());
        return QDir(Fuzz::scratchFolder()).mkpath(QStringLiteral("Afbeeldingen/Ani Gif"));
    }();
    FUZZ_CHECK(folder);
    Fuzz::writeScratch(QStringLiteral("Afbeeldingen/Ani Gif/Ani 01.gif"), Fuzz::bytes(data, size));

    VbGif gif(nullptr, "Gif_Fuzz", QRect(0, 0, 200, 150));
    // Held, the control starts no timer: the frames are stepped here instead.
    gif.setHeld(true);
    gif.setFile(Platform::content().resolve(QStringLiteral("Afbeeldingen\\ANI GIF\\ani 01.GIF")));
    QMovie* movie = gif.movie();
    if (!movie) return 0;
    // A screen plays an animation round and round; a few hundred frames take every
    // decoder path a longer one would. A frame that cannot be read shows nothing.
    for (int frame = 0; frame < 300 && movie->jumpToNextFrame(); ++frame)
        movie->currentImage();
    return 0;
}
