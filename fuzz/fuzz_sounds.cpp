// The wave files of the content tree (effects and spoken words), read by the audio
// library behind the platform layer. The device opens once for the whole run; each input
// is checked, decoded and converted for it as a game's sound is.

#include "FuzzSupport.h"
#include "platform/real/SdlAudio.h"

#include <QCoreApplication>
#include <QtGlobal>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No sound card is needed: the library mixes into nothing.
    static const bool dummy = qputenv("SDL_AUDIODRIVER", "dummy");
    Q_UNUSED(dummy);
    Fuzz::guiApplication();
    const QString path = Fuzz::writeScratch(QStringLiteral("Geluid.wav"), Fuzz::bytes(data, size));
    {
        // Decoding is done beside the window thread; the sound is let go once it is
        // decoded.
        SdlSound sound;
        sound.play(path, Sound::Async);
    }
    // What the mixing thread told meanwhile.
    QCoreApplication::processEvents();
    return 0;
}
