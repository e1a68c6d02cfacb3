/*
 * Tests MetafileRecords::prepare through a small text notation. metafile() turns "name param
 * param, name ..." into a placeable metafile with consistent header sizes, and recordsOf() turns a
 * prepared file's bytes back into that notation, checking the header's total and largest-record
 * sizes on the way. records() compares that round trip for each row; refused() expects no result
 * for damaged files. The last two tests check that a very long file comes back byte for byte and
 * that the first window origin and extent of a file are reported. kFunctions serves both
 * directions of the notation.
 */
#include "HostilePictures.h"
#include "TestMain.h"
#include "platform/decode/MetafileRecords.h"

#include <QMap>
#include <QTest>
#include <QtEndian>

// The pass over a metafile's records before the library plays them: what a SaveDC must
// carry over, how a RestoreDC is stepped, and which files are refused: damaged ones,
// never long or busy ones.
class TestMetafileRecords : public QObject {
    Q_OBJECT
private slots:
    void records_data();
    void records();
    void refused_data();
    void refused();
    void longFilePassesWhole();
    void firstWindowOfTheFile();
};

namespace {
// Names of the record functions the notation uses. record() looks a name up here; recordsOf() maps
// a number back with key() and prints any number not listed in hexadecimal.
const QMap<QString, quint16> kFunctions = {
    {"save", 0x001E},      {"restore", 0x0127}, {"align", 0x012E},    {"textcolour", 0x0209},
    {"bkcolour", 0x0201},  {"bkmode", 0x0102},  {"polyfill", 0x0106}, {"rop", 0x0104},
    {"charextra", 0x0108}, {"justify", 0x020A}, {"line", 0x0213},     {"org", 0x020B},
    {"ext", 0x020C},       {"pen", 0x02FA},     {"select", 0x012D},   {"exclude", 0x0415},
    {"intersect", 0x0416}};

// Appends one 16-bit word, low byte first, the order every size and parameter in the file uses.
void put16(QByteArray& out, quint16 w) {
    out += char(w & 0xFF);
    out += char(w >> 8);
}

QByteArray record(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QByteArray r;
    const quint32 words = 3 + quint32(parts.size() - 1);
    put16(r, quint16(words & 0xFFFF));
    put16(r, quint16(words >> 16));
    put16(r, kFunctions.value(parts.first()));
    for (int k = 1; k < parts.size(); ++k)
        put16(r, quint16(parts[k].toShort()));
    return r;
}

// A placeable metafile of the records written as "name param param, name ...": the
// header's sizes as a writer sets them, the end record after the last.
QByteArray metafile(const QString& records, bool withEnd = true) {
    QByteArray body;
    // Starts at 3, the end record's size, so the largest-record field covers the end record even
    // in a file with no other records.
    quint32 largest = 3;
    for (const QString& r : records.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QByteArray one = record(r);
        largest = std::max<quint32>(largest, quint32(one.size() / 2));
        body += one;
    }
    // The end record: a size of 3 words and function 0, which recordsOf takes as the end of the
    // file.
    if (withEnd) body += QByteArray("\x03\x00\x00\x00\x00\x00", 6);
    QByteArray out;
    // The 22-byte placeable header, with the key's low word first. Byte 14 holds the 96 units per
    // inch, which refused_data clears to make a damaged file.
    for (quint16 w : {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 96, 0, 0, 0})
        put16(out, quint16(w));
    // The total counts words from the standard header's own start: its 9 words plus the records,
    // end record included. recordsOf checks it against the bytes after the placeable header.
    const quint32 total = 9 + quint32(body.size() / 2);
    for (quint16 w : {1, 9, 0x0300, int(total & 0xFFFF), int(total >> 16), 4, int(largest & 0xFFFF), 0, 0})
        put16(out, quint16(w));
    return out + body;
}

// The records of a prepared file in the same notation; the header's sizes checked on the way.
QString recordsOf(const QByteArray& file) {
    // Offset of the standard header, just past the placeable one. The total size sits 6 bytes into
    // it and the largest record 12 bytes in; the records start 18 bytes in.
    const int at = 22;
    const quint32 total = qFromLittleEndian<quint32>(file.constData() + at + 6);
    const quint32 largest = qFromLittleEndian<quint32>(file.constData() + at + 12);
    // Each mismatch returns a message in place of the records, so the QCOMPARE in records() shows
    // what was wrong.
    if (qint64(total) * 2 != file.size() - at)
        return QStringLiteral("header size %1 words is wrong").arg(total);
    QStringList out;
    qsizetype pos = at + 18;
    while (pos + 6 <= file.size()) {
        const quint32 words = qFromLittleEndian<quint32>(file.constData() + pos);
        const quint16 function = qFromLittleEndian<quint16>(file.constData() + pos + 4);
        if (words > largest) return QStringLiteral("largest record %1 is wrong").arg(largest);
        // Function 0 ends the file only as its last 6 bytes. An end record with bytes after it, or
        // no end record at all, gives a message instead.
        if (function == 0)
            return pos + 6 == file.size() ? out.join(QStringLiteral(", ")) : QStringLiteral("early end");
        QStringList r{kFunctions.key(function, QString::number(function, 16))};
        // Parameters follow the three-word head and are read as signed, as record() wrote them.
        for (quint32 k = 3; k < words; ++k)
            r << QString::number(qFromLittleEndian<qint16>(file.constData() + pos + 2 * k));
        out << r.join(QLatin1Char(' '));
        pos += qsizetype(words) * 2;
    }
    return QStringLiteral("no end record");
}
} // namespace

void TestMetafileRecords::records_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addRow("nothing to carry over") << "save, line 5 5, restore -1"
                                           << "save, line 5 5, restore -1";
    QTest::addRow("a save carries the text alignment over")
        << "align 24, save, line 1 1, restore -1"
        << "align 24, save, align 24, line 1 1, restore -1";
    QTest::addRow("the last setting of each kind, in a save inside a save")
        << "textcolour 255 0, bkmode 1, save, textcolour 192 0, polyfill 2, save, restore -1, restore -1"
        << "textcolour 255 0, bkmode 1, save, textcolour 255 0, bkmode 1, textcolour 192 0, polyfill 2, "
           "save, "
           "textcolour 192 0, bkmode 1, polyfill 2, restore -1, restore -1";
    QTest::addRow("a restore brings back what was saved")
        << "align 24, save, align 0, restore -1, save"
        << "align 24, save, align 24, align 0, restore -1, save, align 24";
    QTest::addRow("pens and other objects are not the pass's") << "pen 0 1 0 0 0, select 0, save"
                                                               << "pen 0 1 0 0 0, select 0, save";
    // A restore -2 at depth two becomes two single steps back.
    QTest::addRow("two levels back in one") << "save, save, restore -2, save"
                                            << "save, save, restore -1, restore -1, save";
    // Three saves, then restores to absolute levels 2 and 1: the output unwinds all three levels
    // one step at a time.
    QTest::addRow("back to an absolute level") << "save, save, save, restore 2, restore 1"
                                               << "save, save, save, restore -1, restore -1, restore -1";
    // Restores that reach a level never saved, or no level at all, are dropped rather than passed
    // on.
    QTest::addRow("a level never saved is left out")
        << "save, restore -1, restore -1, save, restore -3, restore 0, restore 2, restore"
        << "save, restore -1, save, restore -1";
    // recordsOf demands a final end record, so a matching output shows that prepare added one
    // where the input had none.
    QTest::addRow("a file without its end record gets one") << "line 1 1"
                                                            << "line 1 1";
    // The library reads two words of a setting; a longer record passes once as it is.
    QTest::addRow("a long setting is carried over as long as it is read")
        << "align 24 7 7 7 7 7, save, restore -1"
        << "align 24 7 7 7 7 7, save, align 24 7, restore -1";
    QTest::addRow("drawings with their settings carried over at every save")
        << QStringList(200, QStringLiteral("save, textcolour 9 0, line 1 1, line 2 2, restore -1"))
               .join(QStringLiteral(", "))
               .prepend(QStringLiteral("align 24, bkmode 1, polyfill 2, "))
        << QStringList(200, QStringLiteral("save, align 24, bkmode 1, polyfill 2, textcolour 9 0, line 1 1, "
                                           "line 2 2, restore -1"))
               .join(QStringLiteral(", "))
               .prepend(QStringLiteral("align 24, bkmode 1, polyfill 2, "));
    // The library keeps as many levels as a file saves.
    QTest::addRow("saved deeper than a thousand levels")
        << QStringList(1100, QStringLiteral("save")).join(QStringLiteral(", ")).prepend("align 24, ")
        << QStringList(1100, QStringLiteral("save, align 24"))
               .join(QStringLiteral(", "))
               .prepend("align 24, ");
    // Only a file made to grow does nothing but save and restore, but it is a whole file:
    // six times as long once every setting is carried over at every save.
    const QString settings = QStringLiteral(
        "align 24, textcolour 9 0, bkcolour 7 0, bkmode 1, polyfill 2, rop 13, charextra 2, justify 1 1");
    QTest::addRow("settings carried over until the file is many times longer")
        << settings + QStringLiteral(", ") +
               QStringList(6000, QStringLiteral("save, restore -1")).join(QStringLiteral(", "))
        << settings + QStringLiteral(", ") +
               QStringList(6000, QStringLiteral("save, ") + settings + QStringLiteral(", restore -1"))
                   .join(QStringLiteral(", "));
    QTest::addRow("the clip region changed thousands of times")
        << QStringList(3000, QStringLiteral("exclude 5 5 1 1")).join(QStringLiteral(", "))
        << QStringList(3000, QStringLiteral("exclude 5 5 1 1")).join(QStringLiteral(", "));
}

void TestMetafileRecords::records() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    // Each row runs both with and without its end record, and both must prepare to the same
    // records.
    for (const bool withEnd : {true, false}) {
        const auto prepared = MetafileRecords::prepare(metafile(in, withEnd));
        QVERIFY(prepared);
        QCOMPARE(recordsOf(prepared->bytes), out);
    }
}

void TestMetafileRecords::refused_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = metafile("save, line 1 1, restore -1");
    QByteArray pastEnd = good;
    // Byte 46 is the low byte of the second record's size: the first record, save, takes the 6
    // bytes after the 40 bytes of both headers.
    pastEnd[22 + 18 + 6] = 40; // the second record says 40 words; the file ends sooner
    QTest::addRow("a record runs past the end") << pastEnd;
    QByteArray tooShort = good;
    // Two words is less than a record's own size and function fields.
    tooShort[22 + 18 + 6] = 2;
    QTest::addRow("a record shorter than its own size and function") << tooShort;
    // Drops the 6-byte end record and the last 2 bytes of the restore, so the restore ends early.
    QTest::addRow("cut short") << good.left(good.size() - 8);
    // Both headers and no record at all.
    QTest::addRow("header only") << good.left(22 + 18);
    QByteArray noInch = good;
    // Clears the low byte of the 96 units per inch.
    noInch[14] = 0;
    QTest::addRow("a placeable header without units per inch") << noInch;
}

void TestMetafileRecords::refused() {
    QFETCH(QByteArray, file);
    QVERIFY(!MetafileRecords::prepare(file));
}

// A file far longer than any symbol passes whole: the library plays it as it is.
void TestMetafileRecords::longFilePassesWhole() {
    // One comment (an escape) of 8 MB.
    const QByteArray file =
        HostilePictures::metafile({{HostilePictures::kEscape, QList<qint16>(4 * 1024 * 1024, 0)}});
    const auto prepared = MetafileRecords::prepare(file);
    QVERIFY(prepared);
    // The file has no save, and the 4M-word escape needs both words of its 32-bit size field; the
    // prepared bytes must still equal the input exactly.
    QCOMPARE(prepared->bytes, file);
}

void TestMetafileRecords::firstWindowOfTheFile() {
    const auto p =
        MetafileRecords::prepare(metafile("line 1 1, org -20 -10, ext -300 200, org 5 5, ext 1 1"));
    QVERIFY(p);
    // Parameters are stored y before x, so org -20 -10 is the point (-10, -20). The later org 5 5
    // and ext 1 1 do not replace the first ones.
    QCOMPARE(p->windowOrg, std::optional<QPoint>(QPoint(-10, -20)));
    // Likewise height before width, and the negative height is kept as it is.
    QCOMPARE(p->windowExt, std::optional<QSize>(QSize(200, -300)));
    const auto none = MetafileRecords::prepare(metafile("line 1 1"));
    // A file with no window records reports neither.
    QVERIFY(none && !none->windowOrg && !none->windowExt);
}

OVANTA_TEST_MAIN(TestMetafileRecords)
#include "test_metafilerecords.moc"
