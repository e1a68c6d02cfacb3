// The sound files of the content tree, read by the audio library behind the platform
// layer: an effect or a spoken word (WAV) and a music piece (MIDI).

#include "FuzzSupport.h"
#include "platform/real/SdlAudio.h"

#include <QtGlobal>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No sound card is needed: the library mixes into nothing.
    static const bool dummy = qputenv("SDL_AUDIODRIVER", "dummy");
    Q_UNUSED(dummy);
    const QString path = Fuzz::writeScratch(QStringLiteral("Geluid.wav"), Fuzz::bytes(data, size));
    {
        SdlSound sound;
        sound.play(path, Sound::Async);
        sound.stop();
    }
    {
        SdlMusic music;
        if (music.open()) {
            const int piece = music.load(path);
            if (piece != 0) music.unload(piece);
        }
    }
    return 0;
}
