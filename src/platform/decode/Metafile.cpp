/*
 * Recognises metafile bytes, checks that they are whole, and finds their natural size, reading
 * little-endian words at fixed offsets. A placeable header, when its key leads the data, comes
 * first and moves the plain header 22 bytes along (headerAt).
 */
#include "platform/decode/Metafile.h"

#include <QtEndian>

namespace {
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr int kHeaderSize = 18;

// Reads two bytes at `at` unchecked, so each caller checks the size first.
quint16 word(const QByteArray& d, int at) {
    return qFromLittleEndian<quint16>(d.constData() + at);
}
qint16 signedWord(const QByteArray& d, int at) {
    return qFromLittleEndian<qint16>(d.constData() + at);
}

bool placeable(const QByteArray& d) {
    return d.size() >= 4 && qFromLittleEndian<quint32>(d.constData()) == kPlaceableKey;
}

// Where the plain header starts: after the placeable one when there is one.
int headerAt(const QByteArray& d) {
    return placeable(d) ? kPlaceableSize : 0;
}
} // namespace

namespace Metafile {

bool looksLike(const QByteArray& head) {
    if (placeable(head)) return true;
    if (head.size() < 6) return false;
    const quint16 type = word(head, 0);
    return (type == 1 || type == 2) && word(head, 2) == 9 &&
           (word(head, 4) == 0x0300 || word(head, 4) == 0x0100);
}

bool isComplete(const QByteArray& data) {
    const int at = headerAt(data);
    if (data.size() < at + kHeaderSize || !looksLike(data)) return false;
    // The header counts the file in 16-bit words, its own nine included.
    const quint32 words = qFromLittleEndian<quint32>(data.constData() + at + 6);
    // The product is taken in 64 bits so a huge count cannot wrap; with a placeable header and 100
    // words, 222 bytes are needed.
    return words >= 9 && qint64(data.size()) >= qint64(at) + qint64(words) * 2;
}

QSize naturalSize(const QByteArray& data) {
    if (!placeable(data) || data.size() < kPlaceableSize) return {};
    const int left = signedWord(data, 6), top = signedWord(data, 8);
    const int right = signedWord(data, 10), bottom = signedWord(data, 12);
    const int perInch = word(data, 14);
    if (perInch == 0) return {};
    // A box 1440 units wide at 1440 per inch gives 96 pixels; qAbs accepts a box given right to
    // left.
    const QSize s(qAbs(right - left) * 96 / perInch, qAbs(bottom - top) * 96 / perInch);
    return s.isEmpty() ? QSize() : s;
}

} // namespace Metafile
