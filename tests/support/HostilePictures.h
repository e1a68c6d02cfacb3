#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>

// Picture files made to keep a loader busy or to exhaust its memory, and odd files that
// are valid all the same, built byte by byte for the picture tests and the picture
// benchmark. Each is small on disk; what it asks of a loader that believes it is in its
// name.
namespace HostilePictures {

// `img` written as a file of `format` ("png", "jpeg", "bmp", ...), progressive where the
// format has it; empty when it cannot be written.
QByteArray encoded(const QImage& img, const char* format, bool progressive = false);

// The metafile records the builders and their tests write.
enum Function : quint16 {
    kSaveDc = 0x001E,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kEscape = 0x0626,
};

// One metafile record: its function and parameter words.
struct Record {
    quint16 function;
    QList<qint16> params;
};
// A placeable metafile of these records (and the end record), its box in units of
// `perInch` to the inch.
QByteArray metafile(const QList<Record>& records, const QRect& box = QRect(0, 0, 1, 1), int perInch = 1440);
// A filled and outlined polygon, and the records that set up a window on the logical
// coordinates, a pen and a brush.
Record polygon(const QList<QPoint>& points);
QList<Record> window(const QRect& r);
QList<Record> penAndBrush(int penWidth, QRgb pen, QRgb brush, int penStyle = 0);

// A 1 x 1 window and one polygon of `points` corners, alternately near +spread and
// -spread: every edge runs millions of pixels past a picture of ordinary size. Filled
// (200, 0, 0) without a pen, it covers the window below its diagonal from the top left.
QByteArray spikyPolygon(int points = 36, int spread = 20000);
// A polygon of `points` corners strewn over its whole window, its edges crossing in
// every row of the picture.
QByteArray crisscrossPolygon(int points);
// The eight settings that a SaveDC carries over, each `keptWords` long, then pairs of
// SaveDC and RestoreDC until the file is about `bytes` long.
QByteArray repeatedSaves(qsizetype bytes, int keptWords = 512);
// A rectangle, its header's box `side` x `side` pixels at its natural size.
QByteArray largeMetafile(int side);

// An icon whose directory names the same picture (a PNG) `times` times.
QByteArray iconOfOnePicture(const QByteArray& png, int times);
// An icon of these pictures (PNG or a bitmap without its file header), each listed in
// the directory at the size given (0 stands for 256).
struct IconEntry {
    QByteArray bytes;
    int listedWidth;
    int listedHeight;
};
QByteArray icon(const QList<IconEntry>& entries);
// A PNG of one colour, `side` x `side`, as small as PNG makes it; of 16 bits a channel
// for QImage::Format_RGBX64.
QByteArray plainPng(int side, QImage::Format format = QImage::Format_RGB32);
// A PNG whose header says `width` x `height` pixels, its data one row of them: a decoder
// that believes the header takes the memory of the whole picture.
QByteArray pngDeclaring(int width, int height);

// A bitmap header of 54 bytes, the pixels said to follow it.
QByteArray bmpHeader(qint32 width, qint32 height, quint16 bits);
// A bitmap header that says 0x7FFFFFFF x 0x7FFFFFFF pixels of 65535 bits.
QByteArray bmpBeyondAnySize();
// A run-length coded bitmap of 256 colours, `width` x `height`, whose few bytes end the
// picture at once: every pixel the first colour.
QByteArray bmpRunLength(qint32 width, qint32 height);
// A GIF of one pixel on a `width` x `height` screen.
QByteArray gifOnScreen(int width, int height);
// A GIF on a screen of `screen` with one frame for each rectangle, each frame's coded
// pixels one pixel long (a decoder leaves the rest as it was).
QByteArray gif(const QSize& screen, const QList<QRect>& frames);
// `count` frames of one pixel each, one after another along the top row of a screen
// 1000 wide.
QList<QRect> onePixelFrames(int count);
// A progressive JPEG of `picture` whose last scan comes `repeats` more times.
QByteArray jpegWithRepeatedScans(const QImage& picture, int repeats);
// A camera's photo of `size`: a JPEG of one colour with a little drawn on it, of one scan
// (or progressive), and with a small JPEG in its notes as cameras put it there.
QByteArray photo(const QSize& size, bool progressive = false);

// Pictures whose text, image data or notes ask more of a decoder than their pixels need.

// `png` with `chunks` compressed text chunks (zTXt, or iTXt when `international`) after its
// header, each of which inflates to `inflated` bytes.
QByteArray pngWithCompressedText(const QByteArray& png, int chunks, qint64 inflated,
                                 bool international = false);
// A black PNG of `size` (8-bit RGB, interlaced or not) whose image data inflates to
// `inflated` bytes (at least what its rows need; the rest after them), in as few bytes as
// deflate gives for that.
QByteArray pngInflatingTo(const QSize& size, qint64 inflated, bool interlaced = false);
// The bytes of such a PNG's rows, each led by its filter byte.
qint64 pngRows(const QSize& size, bool interlaced = false);
// The same picture's rows, stored as they are behind `empty` empty blocks: image data
// longer than its rows need (when there are many), inflating to just them.
QByteArray pngOfEmptyBlocks(const QSize& size, int empty);
// A GIF on a screen of `screen` with `frames` frames of `frame`, whose coded data builds the
// decoder's whole table and then asks for its longest string again and again, in
// `codedBytes` bytes a frame: each code paints thousands of pixels beyond the frame.
QByteArray gifOfLongCodes(const QSize& screen, const QRect& frame, int frames, qsizetype codedBytes);
// `jpeg` with `count` comments of `length` bytes each before its first marker.
QByteArray jpegWithComments(const QByteArray& jpeg, int count, int length);

// Files on which what a structure walk reads and what the decoder reads part.

// `gif` with an extension (`label`: 0xF9 a frame's control, 0xFF an application's) right
// after its screen's colours whose first block is of no length. Read as blocks go, that
// block ends the extension and the block after it is no block at all; the decoder takes
// the byte after it as the length of a block to pass over, and plays the file.
QByteArray gifWithZeroLengthFirstBlock(quint8 label, const QByteArray& gif);
// A GIF on a screen of `screen` whose extension (`label`) begins with a block of no
// length. Read as blocks go, a frame of one pixel follows it and the file ends there; the
// decoder passes that frame over as a block and reads the frame behind it, coded in
// `codedBytes` bytes of codes that each paint thousands of pixels (as gifOfLongCodes).
// `framesBefore` frames of one pixel come first (as onePixelFrames).
QByteArray gifHidingLongCodes(quint8 label, const QSize& screen, qsizetype codedBytes, int framesBefore = 0);
// A progressive grey JPEG of `size` whose every block ends at once in each scan: its
// first scans, then the refinement of the band 1..63 `refinements` times over, each
// coded in a few runs of 32767 blocks. The decoder goes through every coefficient of
// every block at every refinement.
QByteArray progressiveRefinements(const QSize& size, int refinements);
// The short video a phone puts after its photo's end (a "motion photo"), about `bytes`
// long: boxes of a video file, their data noise with a JPEG's end marker in it here and
// there.
QByteArray motionPhotoTrailer(qsizetype bytes);
// `picture` as a PNG whose writer flushed the deflate stream after every row (a sync
// flush, or a full one that also forgets the rows before): behind each row, an empty
// block.
QByteArray pngFlushedEveryRow(const QImage& picture, bool full);
// A metafile of one polyline of `points` points drawn with a pen of one pixel, from side
// to side of a `side` x `side` window (as many pixels at its natural size) and a little
// down each time.
QByteArray longPolyline(int points, int side);

// Pictures of each kind their formats have, written byte by byte, to hold a decoder to
// Qt's own readers kind by kind.

// A PNG's kind: its colour type (0 grey, 2 colour, 3 palette, 4 grey and alpha, 6 colour
// and alpha) and bits a sample, interlaced or not, the content of its palette (PLTE) and
// see-through (tRNS) chunks, left out when empty, and the filter each row is stored
// behind (0 none, 4 the costliest to undo: a decoder then undoes it on the rows given).
struct PngKind {
    int colourType;
    int depth;
    bool interlaced = false;
    QByteArray palette = {};
    QByteArray seeThrough = {};
    int filter = 0;
};
// A PNG of `size` and `kind` whose rows `row` gives, top to bottom, each packed as PNG
// packs its samples (without the filter byte); an interlaced one's passes are cut from
// them.
QByteArray png(const QSize& size, const PngKind& kind, const std::function<QByteArray(int y)>& row);

// A bitmap's kind: bits a pixel, rows stored top down or bottom up, the size of its
// header (12 the old OS/2 one, 40, 108 or 124), its compression (0 none, 3 bit fields)
// with the fields (red, green, blue and, in the larger headers, alpha masks), and its
// colours.
struct BmpKind {
    int bits;
    bool topDown = false;
    int headerSize = 40;
    quint32 compression = 0;
    QList<quint32> fields = {};
    QList<QRgb> colours = {};
};
// A bitmap of `size` and `kind` whose rows `row` gives, top to bottom, each as the file
// stores it (padded here to four bytes).
QByteArray bmp(const QSize& size, const BmpKind& kind, const std::function<QByteArray(int y)>& row);

// `jpeg` with the camera's notes right after its start saying how the camera was held:
// `orientation` as they number it (6: the picture is shown turned a quarter clockwise,
// 8: a quarter the other way, 3: upside down).
QByteArray jpegHeld(const QByteArray& jpeg, int orientation);

} // namespace HostilePictures
