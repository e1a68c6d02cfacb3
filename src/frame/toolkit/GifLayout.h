#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// The blocks of a GIF file, walked without decoding a pixel: what a decoder of the file
// will have to paint, so that a file made to keep it busy is refused before it starts.
//
// The decoder paints every frame into a picture of the file's screen size; when a frame
// reaches beyond that screen, or the screen is 0 wide or high, the picture is as large as
// the frame's far corner, so both count (the canvas). Each frame costs its canvas (which
// the decoder clears, copies or restores) and its own pixels.
//
// The decoder goes on painting for as long as a frame's codes last, beyond the frame's
// last pixel, and one code may paint thousands of pixels: each frame's codes are counted
// out (what they paint, not the pixels themselves) and a frame whose codes paint more than
// its pixels, or that is coded in more bytes than its pixels can need, is overlong.
//
// The decoder stops, and shows what it painted before, at a byte where a block should
// start but none does, at a code size beyond 12 bits and at a code that refers to nothing;
// so does the walk.
struct GifLayout {
    QSize screen;             // as the file gives it
    int frames = 0;           // pictures in the file, up to where the decoder stops
    qint64 firstCanvas = 0;   // pixels of the picture the first frame is painted into
    qint64 largestCanvas = 0; // the largest of those over all frames
    qint64 work = 0;          // pixels painted for one pass through every frame
    // Every frame is there whole: the blocks run on to the file's closing byte, or to a
    // byte that stops the decoder after a whole frame.
    bool whole = false;
    int firstOverlong = -1; // the first overlong frame (-1: none)

    // Nothing when the data is not a GIF; a file cut short gives what its blocks say as
    // far as they go, `whole` false.
    static std::optional<GifLayout> read(const QByteArray& data);
};

// A full HD screen is the largest picture a GIF of the content needs: the largest canvas
// that the picture loader and the animations decode.
constexpr qint64 kMostGifPixels = 1 << 21;
