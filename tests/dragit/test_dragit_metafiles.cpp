// DragIt's two symbol chapters whose pictures are metafiles: symbols written by the
// sample tool and by another drawing program appear on the board and stay after a press.
#include "DragItScreens.h"
#include "TestMain.h"

#include "Drawing.h"
#include "PictureChecks.h"
#include "frame/catalogue/ContentTree.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
const QString kInstallatie = QStringLiteral("Elektro\\Symbolen Installatie\\");

// The share of a picture's pixels that are clearly darker than its white ground: a
// symbol's strokes, none on an empty or unreadable picture.
double inked(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) return 0;
    qint64 dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++dark;
    return double(dark) / (qint64(img.width()) * img.height());
}
} // namespace

class TestDragItMetafiles : public QObject {
    Q_OBJECT
private slots:
    void symbolsAppearOnTheBoard();
};

void TestDragItMetafiles::symbolsAppearOnTheBoard() {
    DragItScreens s;
    // Three symbols exported by another drawing program, one from the sample tool, and a
    // bitmap the chapter's listing leaves out.
    const QDir other(QStringLiteral(OVANTA_FIXTURES) +
                     QStringLiteral("/wmf-libreoffice/Afbeeldingen/DirectX/Elektro/Symbolen Installatie"));
    const QStringList exported = other.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QCOMPARE(exported.size(), 3);
    for (const QString& f : exported) {
        QFile in(other.filePath(f));
        QVERIFY(in.open(QIODevice::ReadOnly));
        s.t.writeFile(ContentTree::chapterFile(kInstallatie, f), in.readAll());
    }
    s.t.writeFile(ContentTree::chapterFile(kInstallatie, QStringLiteral("Schakelaar.wmf")),
                  Drawing::metafile(Drawing::Glyph::Switch));
    s.t.writePicture(ContentTree::chapterFile(kInstallatie, QStringLiteral("Aardlek.bmp")));
    // One name per metafile, in the listing's order: Diode, Lamp, Schakelaar, Weerstand.
    s.t.writeFile(ContentTree::chapterFile(kInstallatie, QStringLiteral("Nederlands.txt")),
                  "Gelijkrichter\r\nLichtpunt\r\nEenpolige schakelaar\r\nWeerstand\r\n");

    Form_DragIt* w = s.open();
    s.choose(3, QStringLiteral("Symbolen Installatie"));
    QCOMPARE(w->AantalAfbeeldingen, 4);
    for (int i = 1; i <= 4; ++i) {
        const QString word = w->Text_Naam_Afbeelding(i)->Text();
        const double ink = inked(PictureChecks::shownPicture(w->Image_Afbeeldingen(i)));
        QVERIFY2(ink > 0.002 && ink < 0.6, qPrintable(QStringLiteral("%1: %2").arg(word).arg(ink)));
    }
    QVERIFY(!w->Image_Afbeeldingen(5)->isVisible());

    // A press looks for a pressed picture and the release puts the symbol back.
    const int lamp = s.pictureOf(QStringLiteral("Lichtpunt"));
    QVERIFY(lamp != 0);
    const QImage before = PictureChecks::shownPicture(w->Image_Afbeeldingen(lamp));
    s.press(s.at(w->Image_Afbeeldingen(lamp)));
    s.release(s.at(w->Image_Afbeeldingen(lamp)));
    QCOMPARE(w->Image_Afbeeldingen(lamp)->picture().toImage(), before);

    // The symbols are dragged like any name.
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(QStringLiteral("Lichtpunt"))),
             w->Image_Afbeeldingen(lamp));
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("1"));
}

OVANTA_TEST_MAIN(TestDragItMetafiles)
#include "test_dragit_metafiles.moc"
