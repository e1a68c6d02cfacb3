/*
 * Builds small chapter folders for the DragIt tests. writeChapter turns each file name into a
 * content path through chapterPath. Names ending in ".wmf" (any case) get the bytes from
 * tinyMetafile; every other name gets TestProgram's picture. When lines are given, the word list
 * Nederlands.txt is written beside them. tinyMetafile builds a placeable metafile word by word in
 * little-endian order, so it computes its checksum and record sizes.
 */
#include "DragItTesting.h"

#include "frame/catalogue/ContentTree.h"
#include "platform/Text1252.h"

#include <QtEndian>

namespace DragItTesting {

QString chapterPath(const QString& onderdelenMap, const QString& file) {
    return ContentTree::chapterFile(onderdelenMap, file);
}

QByteArray tinyMetafile() {
    QByteArray out;
    auto word = [&](quint16 w) {
        char b[2];
        qToLittleEndian(w, b);
        out.append(b, 2);
    };
    // The low 16 bits go first, so a 32-bit value lands in the same little-endian order as the
    // words.
    auto dword = [&](quint32 d) {
        word(quint16(d & 0xFFFF));
        word(quint16(d >> 16));
    };
    // Placeable header: key, handle, bounds 0,0..100,100, 1440 units an inch, reserved, checksum.
    const quint16 header[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 1440, 0, 0};
    // The checksum is the XOR of the ten header words written before it.
    quint16 sum = 0;
    for (quint16 h : header) {
        word(h);
        sum ^= h;
    }
    word(sum);
    // Records: window origin, window extent, a rectangle, the end.
    const QList<QList<quint16>> records = {
        {0x020B, 0, 0}, {0x020C, 100, 100}, {0x041B, 90, 90, 10, 10}, {0x0000}};
    // Sizes count 16-bit words. Each record adds 3 (its size dword and function word) plus its
    // parameters, and the 9 covers the nine words the next seven calls write. Here that is
    // 9+5+5+7+3 = 29, and the rectangle's 7 is the biggest.
    quint32 size = 9, biggest = 0;
    for (const auto& r : records) {
        size += 3 + quint32(r.size() - 1);
        biggest = std::max<quint32>(biggest, 3 + quint32(r.size() - 1));
    }
    word(1);
    word(9);
    word(0x0300);
    dword(size);
    word(0);
    dword(biggest);
    word(0);
    for (const auto& r : records) {
        dword(3 + quint32(r.size() - 1));
        for (quint16 w : r)
            word(w);
    }
    return out;
}

void writeChapter(const TestProgram& t, const QString& onderdelenMap, const QStringList& files,
                  const QStringList* lines) {
    for (const QString& f : files) {
        const QString relative = chapterPath(onderdelenMap, f);
        if (f.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive))
            t.writeFile(relative, tinyMetafile());
        else
            t.writePicture(relative);
    }
    // A null list writes no word list at all. Each line, the last included, ends in CRLF.
    if (lines)
        t.writeFile(chapterPath(onderdelenMap, QStringLiteral("Nederlands.txt")),
                    Text1252::encode(lines->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

} // namespace DragItTesting
