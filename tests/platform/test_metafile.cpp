#include "TestMain.h"
#include "platform/Metafile.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

// Drawing metafiles through the library: whatever the bytes, a picture of the size asked
// or an empty one, never a crash or a picture of another size.
class TestMetafile : public QObject {
    Q_OBJECT
private slots:
    void everyDamagedByteGivesAPictureOrNone_data();
    void everyDamagedByteGivesAPictureOrNone();
    void sizesNoPictureCanHave_data();
    void sizesNoPictureCanHave();
};

namespace {
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(OVANTA_FIXTURES
                           "/wmf-libreoffice/Afbeeldingen/DirectX/Elektro/Symbolen Installatie/") +
            name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void TestMetafile::everyDamagedByteGivesAPictureOrNone_data() {
    QTest::addColumn<QByteArray>("whole");
    // The diode has every kind of record the exports use: objects, clipping, saved
    // levels, polygons, a poly-polygon and a text.
    QTest::addRow("diode") << fixture("Diode.wmf");
    QTest::addRow("resistor") << fixture("Weerstand.wmf");
}

void TestMetafile::everyDamagedByteGivesAPictureOrNone() {
    QFETCH(QByteArray, whole);
    QVERIFY(!whole.isEmpty());
    const QSize size(24, 24);
    QCOMPARE(Metafile::render(whole, size, Qt::white).size(), size);
    // Each byte after the header's key in turn set to nothing, to all ones, and to a
    // small number (a record size of 1 or 2 words, an object index off the table); the
    // comments the exports carry (a copy of the drawing in another format, which no
    // player reads) keep their contents.
    QList<qsizetype> places;
    for (qsizetype at = 4; at < 22 + 18; ++at)
        places << at;
    for (qsizetype at = 22 + 18; at + 6 <= whole.size();) {
        const qsizetype words = qFromLittleEndian<quint32>(whole.constData() + at);
        const bool comment = qFromLittleEndian<quint16>(whole.constData() + at + 4) == 0x0626;
        for (qsizetype k = 0; k < (comment ? 6 : words * 2); ++k)
            places << at + k;
        at += words * 2;
    }
    int drawn = 0, refused = 0;
    for (const qsizetype at : places) {
        for (const char value : {char(0x00), char(0xFF), char(0x02)}) {
            if (whole[at] == value) continue;
            QByteArray damaged = whole;
            damaged[at] = value;
            const QImage img = Metafile::render(damaged, size, Qt::white);
            if (img.isNull()) {
                ++refused;
            } else {
                QCOMPARE(img.size(), size);
                ++drawn;
            }
        }
    }
    // Most bytes are coordinates and colours: the picture changes but is still drawn.
    QVERIFY2(drawn > refused, qPrintable(QStringLiteral("%1 drawn, %2 refused").arg(drawn).arg(refused)));
    QVERIFY(refused > 0);
}

void TestMetafile::sizesNoPictureCanHave_data() {
    QTest::addColumn<QSize>("size");
    QTest::addRow("wider than any screen") << QSize(100000, 10);
    QTest::addRow("taller than any screen") << QSize(10, 100000);
}

void TestMetafile::sizesNoPictureCanHave() {
    QFETCH(QSize, size);
    QVERIFY(Metafile::render(fixture("Diode.wmf"), size, Qt::white).isNull());
}

OVANTA_TEST_MAIN(TestMetafile)
#include "test_metafile.moc"
