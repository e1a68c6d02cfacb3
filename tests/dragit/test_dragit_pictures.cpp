// DragIt's pictures as the decoder hands them over: a board's pictures that come later
// fill their boxes when they come, a box given another picture meanwhile keeps that one,
// and a board of camera photos shows each at its box's size and opens again at once.
#include "DragItScreens.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/toolkit/Pictures.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using PictureChecks::HeldDecoder;
using PictureChecks::kComingMs;
using PictureChecks::LoaderAsk;
using PictureChecks::shownColour;
using PictureChecks::shownPicture;

namespace {
const QString kWild = QStringLiteral("Wild Animals I");
const QString kWildMap = QStringLiteral("Engels\\Digischool\\Wild Animals I\\");
const QString kKring = QStringLiteral("Elektro\\Symbolen Stroomkring\\");

QColor colour(int k) {
    return QColor::fromHsv((k * 41) % 360, 220, 220);
}

// A photo's colour as its JPEG gives it back: within a few steps of what was saved.
bool near(QRgb got, const QColor& saved) {
    return qAlpha(got) == 255 && qAbs(qRed(got) - saved.red()) <= 6 &&
           qAbs(qGreen(got) - saved.green()) <= 6 && qAbs(qBlue(got) - saved.blue()) <= 6;
}

QPoint centreOf(const QWidget* box) {
    return box->rect().center();
}

// What comes between: the box is given another picture while one it asked for is still
// to come.
enum class Meanwhile { Release, NextBoard, BareBoard, NextFrame };

// A box asks for a picture that is still to come (`ask`, with the decoder held), then is
// given another one that comes at once (`replace`).
struct Scene {
    std::vector<VbImage*> boxes;
    QStringList fresh; // the pictures asked and still to come
    std::function<void()> ask;
    std::function<void()> replace;
    std::vector<QImage> replaced; // what the boxes show after `replace`
};

// Sets the scene up (a failed check in it leaves it unfinished).
void setUp(Scene& sc, Meanwhile meanwhile, DragItScreens& s) {
    Form_DragIt* w = s.w();
    switch (meanwhile) {
    case Meanwhile::Release: {
        // A press shows the pressed picture, the release the board's own.
        s.t.writePicture(ContentTree::chapterFile(kWildMap, "Animatie\\lion.BMP"), QSize(8, 8), Qt::magenta);
        s.choose(4, kWild);
        VbImage* box = w->Image_Afbeeldingen(s.pictureOf(QStringLiteral("lion")));
        sc.boxes = {box};
        sc.replaced = {shownPicture(box)};
        sc.fresh = {ContentTree::chapterFile(kWildMap, "Animatie\\lion.BMP")};
        sc.ask = [&s, box] { s.press(s.at(box)); };
        sc.replace = [&s, box] { s.release(s.at(box)); };
        break;
    }
    case Meanwhile::NextBoard: {
        // The reading board is shown; another chapter is chosen, then the reading board again.
        for (int i = 1; i <= 3; ++i) {
            sc.boxes.push_back(w->Image_Afbeeldingen(i));
            sc.replaced.push_back(shownPicture(w->Image_Afbeeldingen(i)));
        }
        int k = 0;
        for (const char* f : {"lion.bmp", "tiger.bmp", "zebra.bmp"}) {
            sc.fresh << ContentTree::chapterFile(kWildMap, QLatin1String(f));
            s.t.writePicture(sc.fresh.last(), QSize(8, 8), colour(++k));
        }
        sc.ask = [&s] { s.choose(4, kWild); };
        sc.replace = [&s] { s.choose(1); };
        break;
    }
    case Meanwhile::BareBoard: {
        // Pointing at a name shows its counterpart, the bare board clears it.
        s.writeWordChapter(QStringLiteral("Elektro\\Schakelmateriaal\\"), {"Lamp.bmp"}, {"Lichtpunt"});
        const QString counterpart =
            ContentTree::chapterFile(QStringLiteral("Elektro\\Afbeeldingen\\"), "Lamp.bmp");
        s.t.writePicture(counterpart, QSize(8, 8), Qt::magenta);
        s.choose(3, QStringLiteral("Schakelmateriaal"));
        sc.boxes = {w->Image_Over_Grootheid};
        sc.replaced = {QImage()};
        sc.fresh = {counterpart};
        sc.ask = [&s, w] { s.hover(w->Text_Lijst_Naam_Afbeelding(1)); };
        sc.replace = [&s] { s.move(QPoint(600, 600)); };
        break;
    }
    case Meanwhile::NextFrame: {
        // An item's frames step round in the information window; frame 2 has changed on
        // disk since it was last shown, frame 3 has not.
        s.writeWordChapter(kKring, {}, {"Lamp"});
        s.t.writePicture(ContentTree::chapterFile(kKring, "Lampje.bmp"), QSize(8, 8), colour(1));
        const auto frame = [](int k) {
            return ContentTree::chapterFile(
                kKring, QStringLiteral("Animatie\\Lampje %1.BMP").arg(k, 2, 10, QLatin1Char('0')));
        };
        for (int k = 2; k <= 3; ++k)
            s.t.writePicture(frame(k), QSize(8, 8), colour(k));
        s.choose(3, QStringLiteral("Symbolen Stroomkring"));
        s.click(w->Image_Afbeeldingen(1), Qt::RightButton);
        s.click(w->CMD_Auto_Volgende); // the test steps the frames itself
        VbImage* box = w->Image_Symbool;
        for (int k : {2, 3}) {
            emit w->Timer_animatie->tick();
            QTRY_COMPARE_WITH_TIMEOUT(shownColour(box, centreOf(box)), colour(k).rgb(), kComingMs);
        }
        sc.boxes = {box};
        sc.replaced = {box->picture().toImage()};
        emit w->Timer_animatie->tick(); // back to frame 1
        s.t.writePicture(frame(2), QSize(9, 9), colour(4));
        sc.fresh = {frame(2)};
        sc.ask = [w] { emit w->Timer_animatie->tick(); };
        sc.replace = [w] { emit w->Timer_animatie->tick(); };
        break;
    }
    }
}
} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestDragItPictures : public QObject {
    Q_OBJECT
private slots:
    void latePicturesFillTheirBoxes();
    void aNewerPictureStays_data();
    void aNewerPictureStays();
    void photosShowAtTheBoxesSizeAndOpenAgainAtOnce();
};

void TestDragItPictures::latePicturesFillTheirBoxes() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    // The reading board's pictures: the decoder runs once they are there.
    QVERIFY(!shownPicture(w->Image_Afbeeldingen(1)).isNull());
    const QStringList names = {"lion", "tiger", "zebra"};
    for (int k = 0; k < names.size(); ++k)
        s.t.writePicture(ContentTree::chapterFile(kWildMap, names[k] + ".bmp"), QSize(12, 12), colour(k + 1));
    {
        HeldDecoder held;
        QVERIFY(held);
        s.choose(4, kWild);
        QCOMPARE(w->AantalAfbeeldingen, 3);
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(w->Image_Afbeeldingen(i)->isVisible());
            QVERIFY(!w->Image_Afbeeldingen(i)->hasPicture());
        }
    }
    for (int k = 0; k < names.size(); ++k) {
        VbImage* box = w->Image_Afbeeldingen(s.pictureOf(names[k]));
        QTRY_COMPARE_WITH_TIMEOUT(shownColour(box, centreOf(box)), colour(k + 1).rgb(), kComingMs);
        QCOMPARE(box->picture().size(), box->size());
    }
}

void TestDragItPictures::aNewerPictureStays_data() {
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addRow("the release puts the board's picture back") << Meanwhile::Release;
    QTest::addRow("the board shown before comes back") << Meanwhile::NextBoard;
    QTest::addRow("the bare board clears the counterpart") << Meanwhile::BareBoard;
    QTest::addRow("the next frame of an animation") << Meanwhile::NextFrame;
}

void TestDragItPictures::aNewerPictureStays() {
    QFETCH(Meanwhile, meanwhile);
    DragItScreens s;
    Form_DragIt* w = s.open();
    QVERIFY(!shownPicture(w->Image_Afbeeldingen(1)).isNull());
    Scene sc;
    setUp(sc, meanwhile, s);
    if (QTest::currentTestFailed()) return;
    {
        HeldDecoder held;
        QVERIFY(held);
        sc.ask();
        for (const VbImage* box : sc.boxes)
            QVERIFY(!box->hasPicture());
        // The test waits for the same pictures: when it has them, so have the boxes.
        std::vector<std::unique_ptr<LoaderAsk>> fresh;
        for (const QString& f : sc.fresh)
            fresh.push_back(std::make_unique<LoaderAsk>(Platform::content().resolve(f),
                                                        sc.boxes.front()->size(), Qt::white, true));
        sc.replace();
        for (std::size_t i = 0; i < sc.boxes.size(); ++i)
            QCOMPARE(sc.boxes[i]->picture().toImage(), sc.replaced[i]);
        held.release();
        for (const auto& f : fresh)
            QVERIFY(f->came());
    }
    for (std::size_t i = 0; i < sc.boxes.size(); ++i)
        QCOMPARE(sc.boxes[i]->picture().toImage(), sc.replaced[i]);
}

// Phone photos for word pictures: each is decoded for its 160-pixel box, and the board's
// pictures are kept as shown, so choosing the chapter again reads no file again.
void TestDragItPictures::photosShowAtTheBoxesSizeAndOpenAgainAtOnce() {
    DragItScreens s;
    const QString map = *Catalogue::folder(Catalogue::Screen::DragIt, 4, QStringLiteral("Tools"));
    QStringList records;
    for (int k = 1; k <= 15; ++k) {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(colour(k));
        const QString name = QStringLiteral("Foto%1").arg(k, 2, 10, QLatin1Char('0'));
        // Saved as the camera gives it, under the chapter's bitmap name.
        const QString path = s.t.path(ContentTree::chapterFile(map, name + ".bmp"));
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(photo.save(path, "JPG"));
        records << QStringLiteral("woord %1").arg(k);
    }
    s.writeWordChapter(map, {}, records);
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Tools"));
    QCOMPARE(w->AantalAfbeeldingen, 15);
    const auto shownAsTaken = [w](int i) {
        VbImage* box = w->Image_Afbeeldingen(i);
        const int k = Vb::tag(box).mid(4).toInt();
        return near(shownColour(box, centreOf(box)), colour(k)) && box->picture().size() == box->size();
    };
    for (int i = 1; i <= 15; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(shownAsTaken(i), kComingMs);
    const int decoded = Pictures::decodeCount();
    s.choose(4, QStringLiteral("Tools"));
    for (int i = 1; i <= 15; ++i)
        QVERIFY(shownAsTaken(i));
    QCOMPARE(Pictures::decodeCount(), decoded);
}

OVANTA_TEST_MAIN(TestDragItPictures)
#include "test_dragit_pictures.moc"
