// The animated GIFs of the home screen and the menu, played frame after frame by the
// screens' GIF control.

#include "FuzzSupport.h"
#include "frame/toolkit/VbGif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::widgetApplication();
    const QString path = Fuzz::writeScratch(QStringLiteral("Animatie.gif"), Fuzz::bytes(data, size));

    VbGif gif(nullptr, "Gif_Fuzz", QRect(0, 0, 200, 150));
    // Held, the control starts no timer: the frames are stepped here instead.
    gif.setHeld(true);
    gif.setFile(path);
    QMovie* movie = gif.movie();
    if (!movie) return 0;
    // A screen plays an animation round and round; a few hundred frames take every
    // decoder path a longer one would. A frame that cannot be read shows nothing.
    for (int frame = 0; frame < 300 && movie->jumpToNextFrame(); ++frame)
        movie->currentImage();
    return 0;
}
