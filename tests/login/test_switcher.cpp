// The home screen's word switcher: the kind of step per subject and chapter, the plain,
// counterpart and formula steps, and the sounds of a press on the picture or the word.
#include "PictureChecks.h"
#include "TestMain.h"
#include "TestProgram.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "login/Form_Login.h"
#include "login/SwitcherRules.h"
#include "login/WordSwitcher.h"

#include <QTest>

using PictureChecks::kComingMs;
using SwitcherRules::StepKind;
// Lets StepKind serve as a data table column type and be fetched with QFETCH.
Q_DECLARE_METATYPE(SwitcherRules::StepKind)

namespace {
// A home screen window of its own, not loaded, with the browser's two boxes filled.
struct Home {
    // Declared before w so the test program exists before the window is built; the destructor body
    // deletes w, and only then are the members, t included, destroyed.
    TestProgram t;
    // Built without being loaded or shown; the tests drive its switcher step by step.
    Form_Login* w = new Form_Login();
    ~Home() { delete w; }
    Settings& s() { return Settings::get(); }
    WordSwitcher& switcher() { return w->wordSwitcher(); }
    // The browser's texts, without the browser's own reaction to them.
    void texts(const QString& subject, const QString& chapter) {
        // Blocking both boxes' signals keeps their change handlers from running, so only the texts
        // change and nothing is loaded.
        const QSignalBlocker a(w->Combo_Vak), b(w->Combo_Hoofdstuk);
        w->Combo_Vak->Clear();
        w->Combo_Hoofdstuk->Clear();
        w->Combo_Vak->AddItem(subject);
        w->Combo_Vak->setListIndex(0);
        // An empty chapter leaves the chapter box with no item, as for a subject chosen before any
        // chapter.
        if (!chapter.isEmpty()) {
            w->Combo_Hoofdstuk->AddItem(chapter);
            w->Combo_Hoofdstuk->setListIndex(0);
        }
    }
    // n loaded names "Woord 1.bmp" .. in a chapter folder, as the sprite load leaves them.
    void names(const QString& map, int n) {
        s().OnderdelenMap = map;
        // All 25 slots get a word, but only the first n a file name; for n 3, slots 4 to 25 have
        // empty names.
        for (int i = 1; i <= 25; ++i) {
            s().BestandsNamen[i] = i <= n ? QStringLiteral("Woord %1.bmp").arg(i) : QString();
            s().Woorden[i] = QStringLiteral("Woord %1").arg(i);
        }
    }
    // One switcher step, as if the timer had fired.
    void step() { emit w->TimerGrootheidWissel->tick(); }
    // The switcher keeps its position as text in the left image's tag; the tests set it with
    // Vb::setTag to start from a known step.
    int position() const { return Vb::tag(w->Image_Formule_Wissel).toInt(); }
    QString word() const { return w->Label_Grootheid->Caption(); }
    QColor left() const { return colour(w->Image_Formule_Wissel); }
    QColor right() const { return colour(w->Image_Cartoon_Wissel); }
    static QColor colour(const VbImage* i) {
        // Each test picture is one colour, so the top-left pixel tells which file is shown; an
        // empty image gives an invalid QColor.
        return i->hasPicture() ? i->picture().toImage().pixelColor(0, 0) : QColor();
    }
    void picture(const QString& relative, QColor c) {
        // Written under Afbeeldingen/DirectX, the folder the switcher reads pictures from, at 6 x
        // 6 in a single colour.
        t.writePicture("Afbeeldingen/DirectX/" + relative, QSize(6, 6), c);
    }
    // The sounds started, relative to the program's folder; each cuts off the one before.
    QStringList played() const {
        QStringList out;
        for (const FakeSound::Call& c : t.fakes.sound->calls)
            out << QDir(t.folder()).relativeFilePath(c.path) +
                       (c.flags == Sound::Async ? "" : " (not async)");
        return out;
    }
};
} // namespace

// kindOfStep checks the rule alone; the other cases drive a Home window's switcher one step at a
// time and compare position, word and pictures.
class TestSwitcher : public QObject {
    Q_OBJECT
private slots:
    // Voice mode makes every step plain, whatever the subject; otherwise the subject decides, and
    // for Elektro also the chapter: the two formula chapters and Nask give triples, other Elektro
    // chapters and Metaal, Pneumatiek and Technologie give counterparts, an unknown or empty
    // subject gives none.
    void kindOfStep_data() {
        QTest::addColumn<bool>("voice");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<StepKind>("kind");
        QTest::addRow("Engels") << false << "Engels"
                                << "Music" << StepKind::Plain;
        QTest::addRow("Duits") << false << "Duits"
                               << "Standaard" << StepKind::Plain;
        QTest::addRow("Biologie") << false << "Biologie"
                                  << "" << StepKind::Plain;
        QTest::addRow("Voeding") << false << "Voeding & Gezondheid"
                                 << "Fruit" << StepKind::Plain;
        QTest::addRow("Nask") << false << "Nask"
                              << "F = m x a" << StepKind::Triple;
        QTest::addRow("Nask without chapter") << false << "Nask"
                                              << "" << StepKind::Triple;
        QTest::addRow("Elektro U = I x R") << false << "Elektro"
                                           << "U = I x R" << StepKind::Triple;
        QTest::addRow("Elektro P = U x I") << false << "Elektro"
                                           << "P = U x I" << StepKind::Triple;
        QTest::addRow("Elektro symbols") << false << "Elektro"
                                         << "Symbolen Installatie" << StepKind::Counterpart;
        QTest::addRow("Elektro without chapter") << false << "Elektro"
                                                 << "" << StepKind::Counterpart;
        QTest::addRow("Metaal") << false << "Metaal"
                                << "Lasnaden" << StepKind::Counterpart;
        QTest::addRow("Pneumatiek") << false << "Pneumatiek"
                                    << "Symbolen 01" << StepKind::Counterpart;
        QTest::addRow("Technologie") << false << "Technologie"
                                     << "" << StepKind::Counterpart;
        QTest::addRow("unknown subject") << false << "Foto's"
                                         << "Groep 1" << StepKind::None;
        QTest::addRow("no subject") << false << ""
                                    << "" << StepKind::None;
        QTest::addRow("voice mode, Nask") << true << "Nask"
                                          << "F = m x a" << StepKind::Plain;
        QTest::addRow("voice mode, Elektro") << true << "Elektro"
                                             << "Schakelmateriaal" << StepKind::Plain;
    }
    void kindOfStep() {
        QFETCH(bool, voice);
        QFETCH(QString, subject);
        QFETCH(QString, chapter);
        QFETCH(StepKind, kind);
        QCOMPARE(SwitcherRules::stepKind(voice, subject, chapter), kind);
    }

    // After a reset the pictures follow 1 .. N and start again at 1.
    void plainStepsCycleThroughTheNames_data() {
        QTest::addColumn<int>("n");
        QTest::addRow("one name") << 1;
        QTest::addRow("three names") << 3;
        QTest::addRow("25 names") << 25;
    }
    void plainStepsCycleThroughTheNames() {
        QFETCH(int, n);
        Home h;
        h.texts("Engels", "Music");
        h.names("Engels\\Digischool\\Music\\", n);
        h.picture("Engels/Digischool/Music/Woord 1.bmp", Qt::red);
        h.picture("Engels/Digischool/Music/Woord 2.bmp", Qt::green);
        // A stale right picture that each plain step must clear.
        h.w->Image_Cartoon_Wissel->setPicture(QPixmap(4, 4));
        // Tag 0 is the reset position, so the first step lands on 1.
        Vb::setTag(h.w->Image_Formule_Wissel, "0");
        QList<int> positions;
        for (int k = 0; k < n + 2; ++k) {
            h.step();
            positions << h.position();
            QCOMPARE(h.word(), QStringLiteral("Woord %1").arg(h.position()));
            QVERIFY(h.w->Label_Grootheid->isVisibleTo(h.w));
            QVERIFY(!h.w->Image_Cartoon_Wissel->hasPicture());
            // Only Woord 1 and 2 have files; at position 1 the red picture is awaited for up to
            // kComingMs, since pictures arrive after the step.
            if (h.position() == 1) QTRY_COMPARE_WITH_TIMEOUT(h.left(), QColor(Qt::red), kComingMs);
        }
        QList<int> expected;
        // Positions wrap after n: for n 3 the five steps give 1, 2, 3, 1, 2.
        for (int k = 0; k < n + 2; ++k)
            expected << k % n + 1;
        QCOMPARE(positions, expected);
    }

    // A formula chapter shows its three fixed elements in turn; the names are not read.
    void formulaChaptersShowTheirTriples_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("files"); // left, right per element
        QTest::addColumn<QStringList>("words");
        QTest::addRow("Nask") << "Nask"
                              << ""
                              << "Nask/F = m x a/"
                              << QStringList{"F.bmp",     "Kracht.bmp", "m.bmp",
                                             "Massa.bmp", "a.bmp",      "Versnelling.bmp"}
                              << QStringList{"Kracht", "Massa", "Versnelling"};
        QTest::addRow("U = I x R") << "Elektro"
                                   << "U = I x R"
                                   << "Elektro/U = I x R/"
                                   << QStringList{"Spanning.bmp",  "Cartoon Spanning.bmp",
                                                  "Stroom.bmp",    "Cartoon Stroom.bmp",
                                                  "Weerstand.bmp", "Cartoon Weerstand.bmp"}
                                   << QStringList{"Spanning", "Stroom", "Weerstand"};
        // The second cartoon is written "cartoon Spanning.bmp": found whatever its case.
        QTest::addRow("P = U x I") << "Elektro"
                                   << "P = U x I"
                                   << "Elektro/P = U x I/"
                                   << QStringList{"Vermogen.bmp", "Cartoon Vermogen.bmp",
                                                  "Spanning.bmp", "Cartoon Spanning.bmp",
                                                  "Stroom.bmp",   "Cartoon Stroom.bmp"}
                                   << QStringList{"Vermogen", "Spanning", "Stroom"};
    }
    void formulaChaptersShowTheirTriples() {
        QFETCH(QString, subject);
        QFETCH(QString, chapter);
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        QFETCH(QStringList, words);
        Home h;
        // Six reds of rising strength mark the six files, so at element e the left picture must be
        // colours[2e] and the right colours[2e+1].
        const QList<QColor> colours = {QColor(10, 0, 0), QColor(20, 0, 0), QColor(30, 0, 0),
                                       QColor(40, 0, 0), QColor(50, 0, 0), QColor(60, 0, 0)};
        for (int k = 0; k < 6; ++k)
            h.picture(folder + files[k], colours[k]);
        // The pictures are written before the texts are set; the Nask row, without a chapter,
        // still reads the F = m x a folder.
        h.texts(subject, chapter);
        h.names("Engels\\Standaard\\", 0); // the names play no part
        Vb::setTag(h.w->Image_Formule_Wissel, "0");
        QList<int> positions;
        for (int k = 0; k < 4; ++k) {
            h.step();
            const int e = k % 3;
            QCOMPARE(h.word(), words[e]);
            QTRY_COMPARE_WITH_TIMEOUT(h.left(), colours[2 * e], kComingMs);
            QTRY_COMPARE_WITH_TIMEOUT(h.right(), colours[2 * e + 1], kComingMs);
            positions << h.position();
        }
        // The tag holds the index of the element to show next: after elements 0, 1, 2 and 0 it
        // reads 1, 2, 0 and 1.
        QCOMPARE(positions, (QList<int>{1, 2, 0, 1}));
    }

    // "Nask" chosen while another chapter's position stands at 3 or more: nothing moves
    // until a chapter is chosen.
    void formulaStandsStillPastItsThirdElement() {
        Home h;
        h.texts("Nask", "");
        h.names("Engels\\Standaard\\", 5);
        // Position 4 lies past the three elements, so both steps leave position, word and the
        // empty picture as they were.
        Vb::setTag(h.w->Image_Formule_Wissel, "4");
        h.w->Label_Grootheid->setCaption("Woord 4");
        h.step();
        h.step();
        QCOMPARE(h.position(), 4);
        QCOMPARE(h.word(), QStringLiteral("Woord 4"));
        QVERIFY(!h.w->Image_Formule_Wissel->hasPicture());
    }

    // The right picture is the file of the same name in the counterpart folder, when it
    // is there.
    void counterpartPictures_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("counterparts");
        QTest::addRow("Metaal Lasnaden") << "Metaal"
                                         << "Lasnaden"
                                         << "Metaal\\Lasnaden\\"
                                         << "Metaal/Symbolen Lasnaden/";
        QTest::addRow("Pneumatiek") << "Pneumatiek"
                                    << "Symbolen 01"
                                    << "Pneumatiek\\Symbolen 01\\"
                                    << "Pneumatiek/Onderdelen Basis/";
        QTest::addRow("Elektro symbols") << "Elektro"
                                         << "Symbolen Stroomkring"
                                         << "Elektro\\Symbolen Stroomkring\\"
                                         << "Elektro/Afbeeldingen/";
        QTest::addRow("Technologie, no chapter yet") << "Technologie"
                                                     << ""
                                                     << "Technologie\\TN Elek. Symbolen I\\"
                                                     << "Technologie/Afbeeldingen/";
    }
    // map is the chapter folder with backslashes; the counterpart folder differs per row, and
    // Technologie uses its own even while no chapter is chosen.
    void counterpartPictures() {
        QFETCH(QString, subject);
        QFETCH(QString, chapter);
        QFETCH(QString, map);
        QFETCH(QString, counterparts);
        Home h;
        h.texts(subject, chapter);
        h.names(map, 3);
        h.picture(counterparts + "WOORD 1.BMP", Qt::yellow); // another case on disk
        h.picture(counterparts + "Woord 3.bmp", Qt::cyan);
        Vb::setTag(h.w->Image_Formule_Wissel, "0");
        // Woord 2 has no file in the counterpart folder, so the right picture is empty at the
        // second step.
        const QList<QColor> right = {QColor(Qt::yellow), QColor(), QColor(Qt::cyan)};
        for (int k = 0; k < 3; ++k) {
            h.step();
            QTRY_COMPARE_WITH_TIMEOUT(h.right(), right[k], kComingMs);
        }
    }

    // A file of the item's name in a counterpart folder shows only for a chapter of that
    // row; a plain subject shows no right picture.
    void plainSubjectsShowNoRightPicture() {
        Home h;
        h.texts("Elektro", "Schakelmateriaal");
        h.names("Elektro\\Schakelmateriaal\\", 1);
        h.picture("Elektro/Symbolen Installatie/Woord 1.bmp", Qt::yellow);
        h.step();
        // For this Elektro chapter the file of the same name in Symbolen Installatie shows on the
        // right.
        QTRY_COMPARE_WITH_TIMEOUT(h.right(), QColor(Qt::yellow), kComingMs);
        // After switching to a plain subject, the next step clears the right picture.
        h.texts("Engels", "Music");
        h.step();
        QVERIFY(!h.w->Image_Cartoon_Wissel->hasPicture());
    }

    // A picture still to come shows when it comes, unless the switcher has gone on to
    // the next step meanwhile: an older picture never replaces a newer one.
    void aPictureThatComesLaterShowsUnlessANewerCame_data() {
        QTest::addColumn<bool>("stepAgain");
        QTest::addColumn<QColor>("shown");
        QTest::addRow("alone") << false << QColor(Qt::red);
        QTest::addRow("the next step meanwhile") << true << QColor(Qt::green);
    }
    void aPictureThatComesLaterShowsUnlessANewerCame() {
        QFETCH(bool, stepAgain);
        QFETCH(QColor, shown);
        Home h;
        h.texts("Engels", "Music");
        h.names("Engels\\Digischool\\Music\\", 2);
        h.picture("Engels/Digischool/Music/Woord 1.bmp", Qt::red);
        h.picture("Engels/Digischool/Music/Woord 2.bmp", Qt::green);
        // The second picture shown once: it is at hand from then on.
        Vb::setTag(h.w->Image_Formule_Wissel, "1");
        h.step();
        QTRY_COMPARE_WITH_TIMEOUT(h.left(), QColor(Qt::green), kComingMs);

        // Holding the decoder keeps any picture not yet at hand from arriving until release().
        PictureChecks::HeldDecoder held;
        QVERIFY(held);
        h.step();
        QCOMPARE(h.position(), 1);
        QCOMPARE(h.word(), QStringLiteral("Woord 1"));
        // Woord 1's picture is still to come, so the word has already changed while the left image
        // is empty.
        QVERIFY(!h.w->Image_Formule_Wissel->hasPicture());
        // A second step shows Woord 2 at once, at hand since the first step, before the older
        // picture comes.
        if (stepAgain) {
            h.step();
            QCOMPARE(h.left(), QColor(Qt::green));
        }
        held.release();
        // The first picture has come once it is at hand.
        const QString first = ContentTree::chapterFile(h.s().OnderdelenMap, QStringLiteral("Woord 1.bmp"));
        // Waits until Woord 1 is ready at the image's size, then compares: red if nothing newer
        // came, green if the later step's picture must stay.
        QTRY_VERIFY_WITH_TIMEOUT(!Pictures::boxed(first, h.w->Image_Formule_Wissel->size()).isNull(),
                                 kComingMs);
        QCOMPARE(h.left(), shown);
    }

    // A subject text the switcher does not know changes nothing.
    void unknownSubjectStandsStill() {
        Home h;
        h.texts("Foto's", "Groep 1");
        h.names("Engels\\Standaard\\", 3);
        // Position 2 and the hidden word stay as they were after the step.
        Vb::setTag(h.w->Image_Formule_Wissel, "2");
        h.step();
        QCOMPARE(h.position(), 2);
        QVERIFY(!h.w->Label_Grootheid->isVisibleTo(h.w));
    }

    // An empty chapter: position 1, no picture, no word left over from another chapter.
    void emptyChapterShowsNothing() {
        Home h;
        h.texts("Duits", "Transport");
        h.names("Duits\\Transport\\", 0);
        // A leftover picture the step must clear, together with any word.
        h.w->Image_Formule_Wissel->setPicture(QPixmap(4, 4));
        h.step();
        QCOMPARE(h.position(), 1);
        QVERIFY(!h.w->Image_Formule_Wissel->hasPicture());
        QCOMPARE(h.word(), QString());
    }

    // In the voice mode the portraits cycle as plain steps, whatever the subject.
    void voiceModeStepsThroughThePortraits() {
        Home h;
        h.texts("Nask", "F = m x a");
        h.names("Narrator\\", 8);
        {
            // Option 2 selects the voice mode; its signal is blocked so only the checked state
            // changes and nothing reloads.
            const QSignalBlocker block(h.w->OptionHallGrootheden[2]);
            h.w->OptionHallGrootheden[2]->setChecked(true);
        }
        h.w->Image_Cartoon_Wissel->setPicture(QPixmap(4, 4));
        Vb::setTag(h.w->Image_Formule_Wissel, "0");
        h.step();
        h.step();
        // Two steps from 0 reach 2, even though Nask with F = m x a would otherwise step as a
        // triple.
        QCOMPARE(h.position(), 2);
        QCOMPARE(h.word(), QStringLiteral("Woord 2"));
        QVERIFY(!h.w->Image_Cartoon_Wissel->hasPicture());
    }

    // A press on the picture plays the recognition sound, a press on the word the word in
    // the chosen voice: from the voice folder of the browser's texts, any button, with
    // the sound switched off, only when the file is there.
    void pressesPlayTheirSound_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<bool>("onWord");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("present");
        QTest::addRow("picture, Engels Zomaar Wat")
            << "Engels"
            << "Zomaar Wat" << false << Qt::LeftButton
            << "Geluiden/Stemmen/Engels/Standaard/Herkenning/Kracht.wav" << true;
        QTest::addRow("picture, right button")
            << "Engels"
            << "Music" << false << Qt::RightButton
            << "Geluiden/Stemmen/Engels/Digischool/Music/Herkenning/Kracht.wav" << true;
        QTest::addRow("word, Narrator") << "Duits"
                                        << "Transport" << true << Qt::LeftButton
                                        << "Geluiden/Stemmen/Duits/Transport/Narrator/Kracht.wav" << true;
        QTest::addRow("word, missing file")
            << "Duits"
            << "Transport" << true << Qt::LeftButton << "Geluiden/Stemmen/Duits/Transport/Narrator/Kracht.wav"
            << false;
    }
    void pressesPlayTheirSound() {
        QFETCH(QString, subject);
        QFETCH(QString, chapter);
        QFETCH(bool, onWord);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, file);
        QFETCH(bool, present);
        Home h;
        // Sound switched off in the settings must not stop a press from playing its file.
        h.s().GeluidAan = false;
        h.texts(subject, chapter);
        h.w->StemmenBox->AddItem("Narrator");
        h.w->StemmenBox->setListIndex(0);
        h.s().OnderdelenMap = "Narrator\\"; // the press follows the boxes, not the folder
        if (present) h.t.writeWav(file);
        h.w->Label_Grootheid->setVisible(true); // the label's design caption, "Kracht"
        // The press alone must play the file, checked before the release is sent.
        QTest::mousePress(onWord ? static_cast<QWidget*>(h.w->Label_Grootheid) : h.w->Image_Formule_Wissel,
                          button);
        QCOMPARE(h.played(), present ? QStringList{file} : QStringList());
        QTest::mouseRelease(onWord ? static_cast<QWidget*>(h.w->Label_Grootheid) : h.w->Image_Formule_Wissel,
                            button);
        QCOMPARE(h.played().size(), present ? 1 : 0); // the release plays nothing
    }

    // A leading integer is read after optional blanks and any trailing text is ignored; empty text
    // or text without digits gives 0.
    void positionText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addRow("empty") << "" << 0;
        QTest::addRow("number") << "12" << 12;
        QTest::addRow("leading blank") << " 3" << 3;
        QTest::addRow("trailing text") << "7abc" << 7;
        QTest::addRow("no number") << "abc" << 0;
    }
    void positionText() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QCOMPARE(SwitcherRules::positionFromText(text), position);
    }
};

OVANTA_TEST_MAIN(TestSwitcher)
#include "test_switcher.moc"
