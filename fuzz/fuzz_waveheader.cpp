// The head of a wave file as the program reads it before it asks the decoder for the
// wave's samples (WaveHeader), and as the decoder reads the whole file to take plain
// samples where they lie. The most the header lets a wave's answer take is never less than
// what the decoder makes of the file, from any part of its head the program may have read;
// the samples it points the decoder to lie in the file.

#include "FuzzSupport.h"
#include "platform/DecodeProtocol.h"
#include "platform/WaveHeader.h"
#include "platform/decode/WaveDecoding.h"

#include <SDL.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = Fuzz::bytes(data, size);
    const WaveHeader::Header whole = WaveHeader::read(input, size);
    if (whole.walk == WaveHeader::Header::Walk::Read)
        FUZZ_CHECK(whole.dataAt <= size && whole.dataBytes <= size - whole.dataAt);
    // The program's sound card, a large one and a small one.
    const WaveDecoding::Device devices[] = {
        {44100, 2, AUDIO_S16SYS}, {48000, 8, AUDIO_F32SYS}, {8000, 1, AUDIO_U8}};
    std::vector<unsigned char> samples;
    for (const WaveDecoding::Device& device : devices) {
        const std::size_t bytes = WaveDecoding::decode(input, device, [&samples](std::size_t n) {
            samples.resize(n);
            return samples.data();
        });
        const int frame = device.channels * int(SDL_AUDIO_BITSIZE(device.format) / 8);
        for (const qsizetype head : {qsizetype(12), qsizetype(64), qsizetype(1024), WaveHeader::kHeadBytes}) {
            const WaveHeader::Header header = WaveHeader::read(input.left(head), size);
            const std::uint64_t most = WaveHeader::mostBytes(header, size, device.frequency, frame);
            FUZZ_CHECK(most > 0 && most <= DecodeProtocol::kMostWaveBytes);
            FUZZ_CHECK(bytes <= most);
        }
    }
    return 0;
}
