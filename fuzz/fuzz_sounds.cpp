// The wave files of the content tree (effects and spoken words). The decoder process
// reads each with the audio library and converts it for the device as the mixer would;
// the program takes the samples back and plays them. The device opens once for the whole
// run. The same decoding runs here too, where the fuzzer sees it.

#include "FuzzSupport.h"
#include "platform/DecodeProtocol.h"
#include "platform/Platform.h"
#include "platform/decode/WaveDecoding.h"
#include "platform/real/SdlAudio.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <SDL.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No sound card is needed: the library mixes into nothing.
    static const bool dummy = qputenv("SDL_AUDIODRIVER", "dummy");
    Q_UNUSED(dummy);
    Fuzz::guiApplication();
    const QByteArray input = Fuzz::bytes(data, size);
    const QString path = Fuzz::writeScratch(QStringLiteral("Geluid.wav"), input);
    SdlAudioDevice& device = SdlAudioDevice::instance();
    if (device.ready()) {
        // What the program takes from the decoder process is all that the decoding gives
        // (unless the decoder was ended on the way: then it is nothing), and it can be
        // read to its last byte. (The bytes themselves may differ: the library widens a
        // 24-bit sound whose blocks are shorter than a frame with whatever memory lies
        // past it.)
        const DecoderProcess::WaveFormat format = device.waveFormat();
        std::shared_ptr<const DecoderProcess::Samples> taken;
        if (const quint64 request = Platform::decoder().wave(path, format, nullptr, {})) {
            const std::optional<std::shared_ptr<const DecoderProcess::Samples>> waited =
                Platform::decoder().waitForWave(request, Fuzz::kDecoderMostMs);
            FUZZ_CHECK(waited.has_value());
            taken = *waited;
        }
        std::vector<unsigned char> here;
        const std::size_t bytes = WaveDecoding::decode(
            input, {format.frequency, format.channels, format.sampleFormat}, [&here](std::size_t n) {
                here.resize(n);
                return here.data();
            });
        FUZZ_CHECK(!taken || taken->size() == bytes);
        if (taken) {
            volatile unsigned char last = taken->data()[taken->size() - 1];
            (void)last;
        }
        // A sound card of 7.1 at 48 kHz: the converter widens 3, 5 and 6 channels from the
        // end of a sound the mixer cut inside a frame. Whole frames of it, no more than any
        // sound may be.
        const std::size_t wide =
            WaveDecoding::decode(input, {48000, 8, AUDIO_S16SYS}, [&here](std::size_t n) {
                here.resize(n);
                return here.data();
            });
        FUZZ_CHECK(wide % 16 == 0 && wide <= DecodeProtocol::kMostWaveBytes);
    }
    {
        // Played as a game plays it; a long one is decoded beside the window thread and
        // let go with the sound.
        SdlSound sound;
        sound.play(path, Sound::Async);
    }
    // What the mixing thread told meanwhile.
    QCoreApplication::processEvents();
    return 0;
}
