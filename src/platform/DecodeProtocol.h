#pragma once

#include <QImage>

#include <cstdint>

// What the program and its decoder processes (ovanta-decode) say to each other over their
// socket. Each message is one record of a fixed size; a request carries the content
// file's descriptor (the program opens it). A small result comes back in the arena,
// memory the program made and both ends mapped once at the decoder's start, and is
// copied out; a larger one in a room: memory the program makes for that one result when
// the decoder asks for it, which the decoder lets go of before it answers and the program
// then seals, so that the picture or the samples are used where they lie and no decoder
// can change them afterwards. The decoder makes no shared memory of its own. Both ends
// are built from this one header, and the program checks every answer against its ask
// and its memory before it uses it (DecodedAnswer).
//
// The decoder starts with the socket as its descriptor 3 and the arena as 4; its
// standard output and error are a pipe the program reads into its log.
namespace DecodeProtocol {

constexpr std::uint32_t kMagic = 0x4F564443; // "OVDC"
constexpr std::uint32_t kVersion = 4;

constexpr int kSocketFd = 3;
constexpr int kArenaFd = 4;

enum class Kind : std::uint32_t {
    Ready = 1, // decoder: started, confined and ready for the first request
    Picture,   // program: a picture (its first frame for an animation)
    Frame,     // program: one frame of an animation, composed on its whole screen
    Wave,      // program: a wave, converted to the device's format
    Taken,     // decoder: has the request and its file, before it reads a byte of it
    Answer,    // decoder: the result, or that there is none
    Room,      // decoder: asks memory for a result larger than the arena (`bytes`)
    RoomGiven, // program: the memory asked for (its descriptor), or none
    Found,     // decoder: what the file is (`code`: Found), once its first bytes are read
};

// Answer: whether there is a result, and when there is none, why (for the program's log:
// a teacher can tell a damaged file from one of a kind the program does not show).
enum class Status : std::uint32_t {
    Decoded = 0,
    Unreadable = 1, // damaged, cut short, or nothing the decoder knows in it
    OtherKind = 2,  // a kind the decoder does not read (`what`: FileKind)
    TooLarge = 3,   // larger than any picture or sound may be (`width` x `height` found)
};

// What a file the decoder does not read looks like, told from its first bytes (Empty: it
// has none).
enum class FileKind : std::uint32_t {
    Unknown = 0,
    WebP,
    Heic,
    Avif,
    Tiff,
    Svg,
    Text,
    Psd,
    Jpeg2000,
    JpegXl,
    Emf,
    Pdf,
    Empty,
};

// Picture: what is done to a picture asked for a box once it is at the box's size, so that
// the window thread shows it as it comes.
enum class Finish : std::uint32_t {
    None = 0,
    // A sprite of a sprite field: scaled to the box pixel for pixel (nearest), then every
    // near-black pixel (no channel above 1) made see-through and every other one opaque.
    SpriteKey = 1,
};

// Ready: what confines the decoder (bits).
enum class Confined : std::uint32_t { NoNewPrivileges = 1, Filter = 2, FileSystem = 4, NoCapabilities = 8 };

// Found: what the decoder found the file to be (bits).
enum class Found : std::uint32_t {
    // Drawn at the size asked (a metafile): its cost depends on that size, and a picture
    // asked at a size comes at that size.
    DrawnAtSize = 1,
};

// Where an answer's result lies.
enum class Place : std::uint32_t { Room = 0, Arena = 1 };

struct Message {
    std::uint32_t magic = kMagic;
    Kind kind = Kind::Ready;
    std::uint64_t id = 0;
    // Ready: kVersion. Found: Found. Answer: Status.
    std::uint32_t code = 0;
    // Answer with Status::OtherKind: FileKind.
    std::uint32_t what = 0;
    // Picture: the size a metafile is drawn at (0 x 0: its own) and its ground (ARGB);
    // with `box`, the box the picture is shown stretched over, which it comes at.
    // Answer to a picture or frame: the pixels' size.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t background = 0;
    std::uint32_t box = 0;
    // Picture asked for a box: Finish.
    std::uint32_t finish = 0;
    // Frame: which one. Answer to a frame: its delay, the animation's loops (as Qt's
    // readers count them: -1 for ever, 0 once more), whether it was the last.
    std::int32_t frame = 0;
    std::int32_t delayMs = 0;
    std::int32_t loopCount = 0;
    std::uint32_t lastFrame = 0;
    // Wave: the device's rate, channels and sample format (SDL's numbers).
    std::int32_t frequency = 0;
    std::int32_t channels = 0;
    std::uint32_t sampleFormat = 0;
    // Answer to a picture or frame: the bytes of a row and QImage's format number.
    std::int32_t bytesPerLine = 0;
    std::uint32_t imageFormat = 0;
    // Answer: the bytes that hold the result, and where they lie (Place). Room: the bytes
    // asked for. RoomGiven: the bytes given (0: none).
    std::uint64_t bytes = 0;
    std::uint32_t place = 0;
    // Ready: what confines the decoder (Confined).
    std::uint32_t confined = 0;
};

// The bytes a pixel takes in each format a picture travels in; 0 for any other format
// (the decoder converts those first, the program takes none of them). They are the
// formats a picture is shown in as it is, opaque or not: the window thread never
// converts a picture that came.
inline int transportBytesPerPixel(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 4;
    default:
        return 0;
    }
}

// No picture or frame is larger once decoded; a header that promises more gives none (a
// large JPEG is decoded at a fraction of its size instead).
constexpr std::uint64_t kMostPictureBytes = 48ull * 1024 * 1024;
// No wave takes more once converted for the device: about six minutes of CD sound.
constexpr std::uint64_t kMostWaveBytes = 64ull * 1024 * 1024;
// A JPEG of more pixels than this (two full HD screens) is decoded at a half, a quarter
// or an eighth of its size, the largest that fits: the screens show no more.
constexpr std::uint64_t kMostShownPixels = 1ull << 22;

// The arena: results up to this size come back in it and are copied out by the window
// thread (a board's word pictures, icons); larger ones come in a room, which costs the
// window thread nothing whatever its size.
constexpr std::uint64_t kArenaBytes = 256ull * 1024;

} // namespace DecodeProtocol
