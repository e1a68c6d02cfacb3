#include "platform/decode/PngRows.h"

#include <png.h>

#include <climits>
#include <cstring>

namespace {

// The bytes libpng reads, where they lie; past their end a read is an error, as it is
// for Qt's reader at the end of its device.
struct Source {
    const char* data;
    qsizetype size;
    qsizetype at = 0;
};

void readBytes(png_structp png, png_bytep out, size_t length) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (length > size_t(s->size - s->at)) png_error(png, "Read Error");
    std::memcpy(out, s->data + s->at, length);
    s->at += qsizetype(length);
}

// libpng's errors end the read where it was called (below); its warnings are of no use
// to anyone here.
void fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignore(png_structp, png_const_charp) {}

// Each call into libpng that may fail comes back here through its jump, with nothing
// between that a jump may not pass over; the reader is then spent.
bool readInfo(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}
bool updateInfo(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_update_info(png, info);
    return true;
}
bool readRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, row, nullptr);
    return true;
}
bool readEnd(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_end(png, info);
    return true;
}

} // namespace

struct PngRows::Png {
    Source source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool valid = false;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colours = 0, interlace = 0;

    // The strip as Qt's reader would hold those rows of the whole: its format and colours.
    QImage strip;
    // Colour numbers beyond the palette, which Qt's reader takes as the first colour.
    bool checkIndexes = false;

    explicit Png(QByteArrayView file) : source{file.data(), file.size()} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
        if (!png) return;
        info = png_create_info_struct(png);
        if (!info) return;
        // As Qt's reader: a deflate window a writer set too small is still read.
        png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
        png_set_read_fn(png, &source, readBytes);
        if (!readInfo(png, info)) return;
        png_get_IHDR(png, info, &width, &height, &depth, &colours, &interlace, nullptr, nullptr);
        valid = width > 0 && height > 0 && width <= png_uint_32(INT_MAX) && height <= png_uint_32(INT_MAX);
    }
    ~Png() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

    QImage makeStrip(QImage::Format format, int rows) const { return QImage(int(width), rows, format); }
    void setUp(int rows);
};

// The transformations and colours of Qt's reader, kind by kind, but that 16 bits a
// channel are brought down to 8 by libpng (its rounding is Qt's), and a 16-bit colour
// picture's see-through colour is made see-through.
void PngRows::Png::setUp(int rows) {
    const bool seeThroughColour = png_get_valid(png, info, PNG_INFO_tRNS);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p seeThrough = nullptr;
    png_get_tRNS(png, info, &alphas, &alphaCount, &seeThrough);
    png_colorp palette = nullptr;
    int paletteSize = 0;
    const auto rgb = [&](bool alpha) {
        if (depth == 16) png_set_scale_16(png);
        png_set_expand(png);
        if (!(colours & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
        if (!alpha) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        png_set_bgr(png);
        strip = makeStrip(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, rows);
    };
    if (colours == PNG_COLOR_TYPE_GRAY && depth == 1) {
        png_set_invert_mono(png);
        strip = makeStrip(QImage::Format_Mono, rows);
        strip.setColorCount(2);
        strip.setColor(1, qRgb(0, 0, 0));
        strip.setColor(0, qRgb(255, 255, 255));
        if (seeThrough && seeThroughColour) {
            if (seeThrough->gray == 0)
                strip.setColor(1, qRgba(0, 0, 0, 0));
            else if (seeThrough->gray == 1)
                strip.setColor(0, qRgba(255, 255, 255, 0));
        }
    } else if (colours == PNG_COLOR_TYPE_GRAY && depth == 16) {
        rgb(seeThroughColour);
    } else if (colours == PNG_COLOR_TYPE_GRAY && depth == 8 && !seeThroughColour) {
        strip = makeStrip(QImage::Format_Grayscale8, rows);
    } else if (colours == PNG_COLOR_TYPE_GRAY) {
        if (depth < 8) png_set_packing(png);
        const int count = depth < 8 ? 1 << depth : 256;
        strip = makeStrip(QImage::Format_Indexed8, rows);
        strip.setColorCount(count);
        for (int i = 0; i < count; ++i) {
            const int c = i * 255 / (count - 1);
            strip.setColor(i, qRgba(c, c, c, 0xff));
        }
        if (seeThrough && seeThroughColour && seeThrough->gray < count) strip.setColor(seeThrough->gray, 0);
    } else if (colours == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &paletteSize) &&
               paletteSize <= 256) {
        if (depth != 1) png_set_packing(png);
        strip = makeStrip(depth == 1 ? QImage::Format_Mono : QImage::Format_Indexed8, rows);
        strip.setColorCount(depth == 1 ? 2 : paletteSize);
        int i = 0;
        if (alphas && seeThroughColour)
            for (; i < alphaCount; ++i)
                strip.setColor(i, qRgba(palette[i].red, palette[i].green, palette[i].blue, alphas[i]));
        for (; i < paletteSize; ++i)
            strip.setColor(i, qRgba(palette[i].red, palette[i].green, palette[i].blue, 0xff));
        checkIndexes = depth != 1;
    } else {
        rgb((colours & PNG_COLOR_MASK_ALPHA) || seeThroughColour);
    }
}

PngRows::PngRows(QByteArrayView file) : m(std::make_unique<Png>(file)) {}

PngRows::~PngRows() = default;

bool PngRows::isValid() const {
    return m->valid;
}

bool PngRows::interlaced() const {
    return m->interlace != PNG_INTERLACE_NONE;
}

QSize PngRows::size() const {
    return m->valid ? QSize(int(m->width), int(m->height)) : QSize();
}

bool PngRows::read(const Take& take) {
    if (!m->valid || interlaced()) return false;
    const int rows = std::min(stripRows(int(m->width)), int(m->height));
    m->setUp(rows);
    if (m->strip.isNull() || !updateInfo(m->png, m->info)) return false;
    QImage& strip = m->strip;
    const int colourCount = strip.colorCount();
    for (int y = 0; y < int(m->height);) {
        const int n = std::min(rows, int(m->height) - y);
        for (int i = 0; i < n; ++i)
            if (!readRow(m->png, strip.scanLine(i))) return false;
        if (m->checkIndexes)
            for (int i = 0; i < n; ++i) {
                uchar* p = strip.scanLine(i);
                for (png_uint_32 x = 0; x < m->width; ++x)
                    if (p[x] >= colourCount) p[x] = 0;
            }
        const QImage part = n == rows ? strip : strip.copy(0, 0, strip.width(), n);
        if (!take(PictureDecoding::inTransportFormat(part))) return false;
        y += n;
    }
    return readEnd(m->png, m->info);
}
