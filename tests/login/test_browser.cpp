// The home screen's chapter browser: subjects and chapters, the folder a choice forms,
// and the picture strip with its glide.
#include "LoginFixture.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "TestProgram.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "login/ChapterBrowser.h"
#include "login/Form_Login.h"
#include "login/HomeCatalogue.h"
#include "login/HomeRules.h"
#include "login/SpriteField.h"

#include <QTest>

using PictureChecks::kComingMs;

namespace {
// A home screen window of its own, not loaded: the browser's parts work without it.
struct Home {
    // t is declared before w, so the program folder and its fakes exist when the window is built.
    // The destructor deletes w before t is torn down.
    TestProgram t;
    Form_Login* w = new Form_Login();
    ~Home() { delete w; }
    ChapterBrowser& browser() { return w->chapterBrowser(); }
    Settings& s() { return Settings::get(); }
    // Writes n blue 20 x 20 pictures named with two digits, so n = 3 gives Plaatje 01.bmp to
    // Plaatje 03.bmp under Afbeeldingen/DirectX/<folder>.
    void pictures(const QString& folder, int n, QColor colour = Qt::blue) {
        for (int k = 1; k <= n; ++k)
            t.writePicture(QStringLiteral("Afbeeldingen/DirectX/%1/Plaatje %2.bmp")
                               .arg(folder)
                               .arg(k, 2, 10, QLatin1Char('0')),
                           QSize(20, 20), colour);
    }
    // The chapter box is only written when a chapter is given, so a subject-only choice leaves
    // that box as the subject's choice left it.
    void choose(const QString& subject, const QString& chapter = {}) {
        w->Combo_Vak->setText(subject);
        if (!chapter.isEmpty()) w->Combo_Hoofdstuk->setText(chapter);
    }
    // Runs the strip's timer and returns the lowest and highest left edge seen.
    QPair<int, int> glide(int ticks) {
        // lo and hi start at the current left edge, so a glide of 0 ticks returns that edge twice.
        int lo = w->Picture_Objects->x(), hi = lo;
        for (int k = 0; k < ticks; ++k) {
            browser().Timer_Objects_Tick();
            lo = qMin(lo, w->Picture_Objects->x());
            hi = qMax(hi, w->Picture_Objects->x());
        }
        return {lo, hi};
    }
};

// Reads the box through ListCount and List, so the list comes back in the order the box holds.
QStringList items(const VbComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->ListCount(); ++i)
        out << box->List(i);
    return out;
}
} // namespace

class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    // VoegVakkenToe fills the nine subjects in this fixed order and selects none of them.
    void subjectsInTheirOrder() {
        Home h;
        h.browser().VoegVakkenToe();
        QCOMPARE(items(h.w->Combo_Vak),
                 (QStringList{"Engels", "Duits", "Nask", "Elektro", "Metaal", "Pneumatiek", "Biologie",
                              "Voeding & Gezondheid", "Technologie"}));
        QCOMPARE(h.w->Combo_Vak->ListIndex(), -1); // nothing chosen yet
    }

    // A subject fills the chapter box (enabled, nothing chosen) and shows its picture;
    // the chapter folder, the names and the strip stay as they were.
    void choosingASubject_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("chapters");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("picture");
        QTest::addRow("Engels") << "Engels" << 12 << "Zomaar Wat"
                                << "Engels.BMP";
        QTest::addRow("Duits") << "Duits" << 7 << "Standaard"
                               << "Duits.BMP";
        QTest::addRow("Nask") << "Nask" << 1 << "F = m x a"
                              << "Nask.BMP";
        QTest::addRow("Elektro") << "Elektro" << 7 << "U = I x R"
                                 << "Elektro.BMP";
        QTest::addRow("Metaal") << "Metaal" << 2 << "Lasnaden"
                                << "Metaal.BMP";
        QTest::addRow("Pneumatiek") << "Pneumatiek" << 2 << "Onderdelen Basis"
                                    << "Pneumatiek.BMP";
        QTest::addRow("Biologie") << "Biologie" << 1 << "Orgaanstelsel"
                                  << "Biologie.BMP";
        // The picture file spells the subject's "&" as "en".
        QTest::addRow("Voeding") << "Voeding & Gezondheid" << 2 << "Groente"
                                 << "Voeding en Gezondheid.BMP";
        QTest::addRow("Technologie") << "Technologie" << 3 << "TN Elek. Symbolen I"
                                     << "Technologie.BMP";
    }
    void choosingASubject() {
        QFETCH(QString, subject);
        QFETCH(int, chapters);
        QFETCH(QString, first);
        QFETCH(QString, picture);
        Home h;
        h.s().GeluidAan = true;
        h.t.writeWav("Geluiden/Click 01.wav");
        // The file is written under a lowercase name. The green picture showing up proves the
        // subject's picture is found whatever the letter case.
        h.t.writePicture("Afbeeldingen/Algemeen/" + picture.toLower(), QSize(30, 30), Qt::green);
        // A first choice of Engels / Zomaar Wat sets the folder Engels\Standaard and the names.
        // These must survive the later subject-only choices.
        h.pictures("Engels/Standaard", 3);
        h.browser().VoegVakkenToe();
        h.choose("Engels", "Zomaar Wat");
        const int stripWidth = h.w->Picture_Objects->width();
        // The chapter box is disabled here so the test can see the subject choice enable it again.
        h.w->Combo_Hoofdstuk->setEnabled(false);
        // Only the two clicks of the next two choices are counted from here on.
        h.t.fakes.sound->calls.clear();

        // A different subject is chosen first, so the one under test is a change. The Duits row
        // goes through Nask, every other row through Duits.
        h.choose(subject == "Duits" ? "Nask" : "Duits"); // so that the subject is a change
        h.choose(subject);
        QCOMPARE(h.w->Combo_Hoofdstuk->ListCount(), chapters);
        QCOMPARE(h.w->Combo_Hoofdstuk->List(0), first);
        QCOMPARE(h.w->Combo_Hoofdstuk->Text(), QString());
        QVERIFY(h.w->Combo_Hoofdstuk->isEnabled());
        // The picture arrives later, so the check polls for up to kComingMs.
        QTRY_COMPARE_WITH_TIMEOUT(h.w->Img_Vak->picture().toImage().pixelColor(15, 15), QColor(Qt::green),
                                  kComingMs);
        // A subject alone does not touch the chapter folder, the names or the strip set up by the
        // earlier chapter choice.
        QCOMPARE(h.s().OnderdelenMap, QStringLiteral("Engels\\Standaard\\"));
        QCOMPARE(h.s().BestandsNamen[1], QStringLiteral("Plaatje 01.bmp"));
        QCOMPARE(h.w->Picture_Objects->width(), stripWidth);
        // GeluidAan is on and Click 01.wav exists, so each of the two choices plays one click.
        QCOMPARE(h.t.fakes.sound->calls.size(), 2); // a click per choice
    }

    // Without its picture file a subject shows an empty box, not the one before.
    void aMissingSubjectPictureLeavesTheBoxEmpty() {
        // Only Engels gets a picture file; Duits has none.
        Home h;
        h.t.writePicture("Afbeeldingen/Algemeen/Engels.BMP");
        h.browser().VoegVakkenToe();
        h.choose("Engels");
        QTRY_VERIFY_WITH_TIMEOUT(h.w->Img_Vak->hasPicture(), kComingMs);
        h.choose("Duits");
        // This is checked at once, without waiting, so the earlier picture must already be cleared
        // when Duits is chosen.
        QVERIFY(!h.w->Img_Vak->hasPicture());
        QCOMPARE(h.w->Combo_Hoofdstuk->ListCount(), 7);
    }

    // The folder is not always subject plus chapter: Zomaar Wat maps to Standaard and Music to
    // Digischool\Music. Each folder ends in a backslash.
    void chapterFolderFromTheTwoTexts_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("folder");
        QTest::addRow("Engels Zomaar Wat") << "Engels"
                                           << "Zomaar Wat"
                                           << "Engels\\Standaard\\";
        QTest::addRow("Engels Music") << "Engels"
                                      << "Music"
                                      << "Engels\\Digischool\\Music\\";
        QTest::addRow("Duits Standaard") << "Duits"
                                         << "Standaard"
                                         << "Duits\\Standaard\\";
        QTest::addRow("Nask") << "Nask"
                              << "F = m x a"
                              << "Nask\\F = m x a\\";
        QTest::addRow("Voeding") << "Voeding & Gezondheid"
                                 << "Groente"
                                 << "Voeding & Gezondheid\\Groente\\";
        QTest::addRow("Duits, German spelling")
            << "Duits" << QString::fromUtf8("Kapitel 10 blz 22 wiso aufräumen")
            << QString::fromUtf8("Duits\\Kapitel 10 blz 22 wiso aufräumen\\");
    }
    void chapterFolderFromTheTwoTexts() {
        QFETCH(QString, subject);
        QFETCH(QString, chapter);
        QFETCH(QString, folder);
        Home h;
        h.browser().VoegVakkenToe();
        // The file list is preset to "oud," so the test can see the choice empty it.
        h.s().BestandsLijst = QStringLiteral("oud,");
        h.choose(subject, chapter);
        // No pictures exist for any of these chapters. The choice therefore empties the file list,
        // tags the formula switcher "0" and shows one missing-files message.
        QCOMPARE(h.s().OnderdelenMap, folder);
        QCOMPARE(Vb::tag(h.w->Image_Formule_Wissel), QStringLiteral("0"));
        QVERIFY(h.s().BestandsLijst.isEmpty());
        QCOMPARE(h.t.fakes.boxes->texts(), QStringList{"De benodigde bestanden zijn niet gevonden."});
    }

    // Every chapter the browser offers forms the folder the catalogue gives for it.
    void everyChapterFormsTheCataloguesFolder() {
        // checked counts the subject-chapter pairs visited, so a chapter dropped from
        // HomeCatalogue shows up as a wrong total.
        int checked = 0;
        for (const QString& subject : HomeCatalogue::subjects()) {
            const int vak = Catalogue::subjectIndex(Catalogue::Screen::Login, subject);
            for (const QString& chapter : HomeCatalogue::chapters(subject)) {
                // value_or(QString()) means a chapter with no catalogue folder must also get an
                // empty chapterFolder.
                QCOMPARE(HomeCatalogue::chapterFolder(subject, chapter),
                         Catalogue::folder(Catalogue::Screen::Login, vak, chapter).value_or(QString()));
                ++checked;
            }
        }
        // 37 in all, the same chapter counts as in choosingASubject_data.
        QCOMPARE(checked, 12 + 7 + 1 + 7 + 2 + 2 + 1 + 2 + 3);
    }

    // Each picture adds 150 to the strip's width. A strip narrower than the 429 holder glides
    // between 0 and 430 - width, and a wider one between 428 - width and 0. For example, width 300
    // gives 0..130 and width 450 gives -22..0, in line with stripStepRule.
    void stripGlidesBetweenItsTurns_data() {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addRow("none") << 0 << 0 << 0 << 430;
        QTest::addRow("one") << 1 << 150 << 0 << 280;
        QTest::addRow("two") << 2 << 300 << 0 << 130;
        QTest::addRow("three") << 3 << 450 << -22 << 0;
        QTest::addRow("ten") << 10 << 1500 << -1072 << 0;
    }
    void stripGlidesBetweenItsTurns() {
        QFETCH(int, pictures);
        QFETCH(int, width);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        Home h;
        h.pictures("Metaal/Lasnaden", pictures);
        // The folder is created even with no pictures, so the "none" row tests an empty folder and
        // not a missing one.
        QDir().mkpath(h.t.path("Afbeeldingen/DirectX/Metaal/Lasnaden"));
        h.s().OnderdelenMap = QStringLiteral("Metaal\\Lasnaden\\");
        h.browser().Inlezen_Objects();
        QCOMPARE(h.w->Picture_Objects->width(), width);
        QCOMPARE(h.w->Picture_Objects->x(), 0);
        // A new strip starts at x 0 with its direction tag at -1.
        QCOMPARE(Vb::tag(h.w->Picture_Objects), QStringLiteral("-1"));
        QCOMPARE(h.w->Picture_Objects_Holder->width(), 429);
        // Twice there and back.
        const int span = highest - lowest;
        // Each tick moves the strip one pixel, so 4 * span ticks take it twice each way and the
        // four extra give slack. For example, span 130 runs 524 ticks.
        QCOMPARE(h.glide(4 * span + 4), qMakePair(lowest, highest));
    }

    // The k-th picture covers x = 150k - 100 .. 150k - 1 at 100 x 100, after 50 white
    // pixels; a picture that cannot be read leaves its slot white.
    void stripPicturesInTheirSlots() {
        // Slots 1 to 3 hold a.bmp, b.bmp and C.BMP in that order, whatever the extension's case.
        Home h;
        h.t.writePicture("Afbeeldingen/DirectX/Duits/Transport/a.bmp", QSize(10, 10), Qt::red);
        // The text "kapot" is not a picture, so slot 2 (x 200..299) must stay white.
        h.t.writeFile("Afbeeldingen/DirectX/Duits/Transport/b.bmp", "kapot");
        h.t.writePicture("Afbeeldingen/DirectX/Duits/Transport/C.BMP", QSize(300, 40), Qt::blue);
        h.s().OnderdelenMap = QStringLiteral("Duits\\Transport\\");
        h.browser().Inlezen_Objects();
        // The decoder answers in turn: with the last picture, those before it came too.
        QTRY_COMPARE_WITH_TIMEOUT(h.w->Picture_Objects->canvas().toImage().pixelColor(449, 99),
                                  QColor(Qt::blue), kComingMs);
        const QImage strip = h.w->Picture_Objects->canvas().toImage();
        QCOMPARE(strip.size(), QSize(450, 100));
        const auto at = [&](int x, int y) { return strip.pixelColor(x, y); };
        // x 49 is the last pixel of the white margin before slot 1 at 50..149.
        QCOMPARE(at(49, 50), QColor(Qt::white));
        QCOMPARE(at(50, 0), QColor(Qt::red));
        QCOMPARE(at(149, 99), QColor(Qt::red));
        QCOMPARE(at(250, 50), QColor(Qt::white)); // the unreadable one
        // x 349 lies in the gap just before slot 3 starts at 350.
        QCOMPARE(at(349, 50), QColor(Qt::white));
        QCOMPARE(at(350, 0), QColor(Qt::blue)); // stretched to 100 x 100
        QCOMPARE(at(449, 99), QColor(Qt::blue));
    }

    // A subject's picture that comes later shows when it comes.
    void aSubjectPictureThatComesLaterShows() {
        // The subject's picture exists before the choice; only its decoding is held back.
        Home h;
        h.t.writePicture("Afbeeldingen/Algemeen/Metaal.BMP", QSize(30, 30), Qt::green);
        h.browser().VoegVakkenToe();
        {
            PictureChecks::HeldDecoder held;
            QVERIFY(held);
            // While held is in scope the chapter box still fills at once, but the picture does not
            // come until the decoder is released at the closing brace.
            h.choose("Metaal");
            QVERIFY(!h.w->Img_Vak->hasPicture());
            QCOMPARE(h.w->Combo_Hoofdstuk->ListCount(), 2);
        }
        QTRY_COMPARE_WITH_TIMEOUT(h.w->Img_Vak->picture().toImage().pixelColor(15, 15), QColor(Qt::green),
                                  kComingMs);
    }

    // A strip picture that comes later is drawn into its slot when it comes, unless the
    // strip was built again meanwhile.
    void stripPicturesThatComeLater_data() {
        QTest::addColumn<bool>("rebuild");
        QTest::addColumn<QColor>("slot");
        QTest::addRow("alone") << false << QColor(Qt::red);
        QTest::addRow("built again meanwhile") << true << QColor(Qt::blue);
    }
    void stripPicturesThatComeLater() {
        QFETCH(bool, rebuild);
        QFETCH(QColor, slot);
        Home h;
        h.pictures("Metaal/Lasnaden", 2, Qt::red);
        h.pictures("Duits/Transport", 2, Qt::blue);
        // Samples row 50 of the strip canvas at a given x.
        const auto strip = [&h](int x) { return h.w->Picture_Objects->canvas().toImage().pixelColor(x, 50); };
        // The second chapter's strip built once: its pictures are at hand from then on.
        h.s().OnderdelenMap = QStringLiteral("Duits\\Transport\\");
        // Waiting for the blue slot here means Duits' pictures have been decoded before the hold
        // begins.
        h.browser().Inlezen_Objects();
        QTRY_COMPARE_WITH_TIMEOUT(strip(250), QColor(Qt::blue), kComingMs);
        {
            PictureChecks::HeldDecoder held;
            QVERIFY(held);
            h.s().OnderdelenMap = QStringLiteral("Metaal\\Lasnaden\\");
            h.browser().Inlezen_Objects();
            // Metaal's pictures are still held, so its first slot is white for now.
            QCOMPARE(strip(100), QColor(Qt::white));
            if (rebuild) {
                h.s().OnderdelenMap = QStringLiteral("Duits\\Transport\\");
                h.browser().Inlezen_Objects();
                // Rebuilt from the decoded Duits pictures, the slot is blue at once, even under
                // the hold.
                QCOMPARE(strip(100), QColor(Qt::blue));
            }
        }
        // Polls until both Metaal pictures are decoded at 100 x 100, so any late drawing has
        // happened before the slots are checked.
        for (const char* name : {"Plaatje 01.bmp", "Plaatje 02.bmp"}) {
            const QString file =
                ContentTree::chapterFile(QStringLiteral("Metaal\\Lasnaden\\"), QLatin1String(name));
            QTRY_VERIFY_WITH_TIMEOUT(!Pictures::boxed(file, QSize(100, 100)).isNull(), kComingMs);
        }
        // Without a rebuild, the late red pictures land in the Metaal strip. After a rebuild, they
        // must not be drawn over the Duits strip that replaced it.
        QCOMPARE(strip(100), slot);
        QCOMPARE(strip(250), slot);
        // x 25 is in the white margin, which no picture covers.
        QCOMPARE(strip(25), QColor(Qt::white));
    }

    // A new build starts from the left edge, moving left, and empties the right
    // picture of the word switcher; without a folder nothing changes.
    void rebuildingTheStrip_data() {
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("rebuilt");
        QTest::addRow("same chapter again") << "Engels\\Digischool\\Music\\" << true;
        QTest::addRow("no folder") << QString() << false;
    }
    void rebuildingTheStrip() {
        QFETCH(QString, map);
        QFETCH(bool, rebuilt);
        Home h;
        // Five pictures make a 750-wide strip, whose lowest edge is 429 - 750 - 1 = -322.
        h.pictures("Engels/Digischool/Music", 5);
        h.browser().VoegVakkenToe();
        h.choose("Engels", "Music");
        h.glide(30);
        QCOMPARE(h.w->Picture_Objects->x(), -30);
        // Counted from 0 over 1030 ticks in all: -322 at tick 322, 0 at tick 644, -322 at tick
        // 966, then 64 ticks rightward end at -258, heading right (tag "1").
        h.glide(1000); // turned at -322 and on its way back
        const int left = h.w->Picture_Objects->x();
        const QString dir = Vb::tag(h.w->Picture_Objects);
        QCOMPARE(left, -258);
        QCOMPARE(dir, QStringLiteral("1"));
        // The cartoon switcher gets a picture so the test can see a rebuild empty it.
        h.w->Image_Cartoon_Wissel->setPicture(QPixmap(10, 10));

        h.s().OnderdelenMap = map;
        // Choosing the chapter again rebuilds from the chosen folder. With an empty folder,
        // Inlezen_Objects must leave x, the tag and the switcher's picture as they were.
        if (rebuilt)
            h.browser().Combo_Hoofdstuk_Click(); // the chapter chosen again
        else
            h.browser().Inlezen_Objects();
        QCOMPARE(h.w->Picture_Objects->x(), rebuilt ? 0 : left);
        QCOMPARE(Vb::tag(h.w->Picture_Objects), rebuilt ? QStringLiteral("-1") : dir);
        QCOMPARE(h.w->Image_Cartoon_Wissel->hasPicture(), !rebuilt);
        // The width is 750 either way: the same five pictures are rebuilt, or nothing changes.
        QCOMPARE(h.w->Picture_Objects->width(), 750);
    }

    // The loaded home screen: a random subject (never the first) and chapter (never the
    // last) are chosen silently; the chapter's pictures fill the field, the names and
    // the strip, the field stays hidden, and the switcher starts from the chapter's
    // first picture.
    void loadedHomeScreenShowsARandomChapter() {
        LoginFixture f;
        f.t.addPupil("1A", "Anna de Vries", "anna123");
        // This Engels picture belongs to a chapter that the 0.5 draw does not pick.
        f.t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Appel.bmp", QSize(20, 20), Qt::red);
        for (const char* name : {"Cilinder.bmp", "Klep.bmp", "Slang.bmp"})
            f.t.writePicture(QStringLiteral("Afbeeldingen/DirectX/Pneumatiek/Onderdelen Basis/%1")
                                 .arg(QLatin1String(name)),
                             QSize(20, 20), Qt::blue);
        f.t.fakes.random->fallback = 0.5f; // subject 1 + 4 of 9, chapter 1 of 2
        f.start();
        auto* home = qobject_cast<Form_Login*>(Forms::existing(QStringLiteral("Form_Login")));
        QVERIFY(home);
        const Settings& s = Settings::get();
        QCOMPARE(home->Combo_Vak->Text(), QStringLiteral("Pneumatiek"));
        QCOMPARE(home->Combo_Hoofdstuk->Text(), QStringLiteral("Onderdelen Basis"));
        QCOMPARE(s.OnderdelenMap, QStringLiteral("Pneumatiek\\Onderdelen Basis\\"));
        // Index 1 holds the first name in the chapter, Cilinder.bmp of the three.
        QCOMPARE(s.BestandsNamen[1], QStringLiteral("Cilinder.bmp"));
        // Three pictures make the last sprite index 2 once they have arrived.
        QTRY_COMPARE_WITH_TIMEOUT(home->spriteField().LastSprite(), 2, kComingMs);
        QCOMPARE(home->Picture_Objects->width(), 450);
        QVERIFY(home->Timer_Objects->Enabled());
        QVERIFY(!home->PictureDD->isVisible());
        QVERIFY(s.DirectXLoopAan);
        // The random choice is silent: it shows no message box and plays no click.
        QVERIFY(f.boxTexts().isEmpty());
        int clicks = 0;
        for (const FakeSound::Call& c : f.t.fakes.sound->calls)
            clicks += c.path.endsWith("Click 01.wav");
        QCOMPARE(clicks, 0);

        // Firing the switcher's timer by hand shows the first picture's name without its
        // extension, together with its blue picture.
        emit home->Timer_Grootheid_Wissel()->tick();
        QCOMPARE(home->Label_Grootheid->Caption(), QStringLiteral("Cilinder"));
        QVERIFY(home->Label_Grootheid->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(home->Image_Formule_Wissel->picture().toImage().pixelColor(5, 5),
                                  QColor(Qt::blue), kComingMs);
    }

    // All rows use the 429-wide holder. The step returns the new left edge and writes the new
    // direction back into dir.
    void stripStepRule_data() {
        QTest::addColumn<int>("strip");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("dir");
        QTest::addColumn<int>("newLeft");
        QTest::addColumn<int>("newDir");
        // Window 429.
        QTest::addRow("narrow, at 0 turns right") << 300 << 0 << -1 << 1 << 1;
        QTest::addRow("narrow, on its way keeps going") << 300 << 60 << -1 << 59 << -1;
        QTest::addRow("narrow, at 129 still right") << 300 << 129 << 1 << 130 << 1;
        QTest::addRow("narrow, past 129 turns left") << 300 << 130 << 1 << 129 << -1;
        QTest::addRow("wide, at 0 goes left") << 450 << 0 << 1 << -1 << -1;
        QTest::addRow("wide, at -21 still left") << 450 << -21 << -1 << -22 << -1;
        QTest::addRow("wide, past -21 turns right") << 450 << -22 << -1 << -21 << 1;
        // A strip exactly as wide as the window is treated as narrow: at 0, heading left, it turns
        // right.
        QTest::addRow("as wide as the window") << 429 << 0 << -1 << 1 << 1;
    }
    void stripStepRule() {
        QFETCH(int, strip);
        QFETCH(int, left);
        QFETCH(int, dir);
        QFETCH(int, newLeft);
        QFETCH(int, newDir);
        // dir goes in by reference, so the check after the call sees the turned direction.
        QCOMPARE(HomeRules::stripStep(429, strip, left, dir), newLeft);
        QCOMPARE(dir, newDir);
    }
};

OVANTA_TEST_MAIN(TestBrowser)
#include "test_browser.moc"
