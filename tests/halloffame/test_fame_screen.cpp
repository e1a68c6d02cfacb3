// The hall-of-fame window: its layout and design state, the selection chain, the sound
// switch and the window's sound, and closing back to the home screen or the dialog.
#include "FameTesting.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Pictures.h"

#include <QTest>

// Qt Test case for the hall-of-fame window; the runner calls each private slot as a test, and a
// slot with a matching _data slot runs once per row that slot adds. Each test builds its own
// FameFixture and reaches the window through it.
class TestFameScreen : public QObject {
    Q_OBJECT

private slots:
    void createdByTheClassList();
    void layout_data();
    void layout();
    void designState();
    void activationSound_data();
    void activationSound();
    void soundSwitch();
    void selectionChain();
    void aSubjectPictureThatComesLater_data();
    void aSubjectPictureThatComesLater();
    void newSubjectClearsTheRanking();
    void newChapterClearsTheRanking();
    void disabledClassListRanksNothing();
    void closing_data();
    void closing();

private:
    // The colour Look gives kClosedHeading, turned into the same VB colour number that
    // Vb::foreColor returns, so the heading of a step that is not open yet can be compared with it
    // directly.
    static quint32 faded() { return Look::toVb(Look::color(Form_HaOfFa::kClosedHeading)); }
    static bool placesEmpty(Form_HaOfFa* w);
};

// True only when every place from 1 to 3 has an empty name caption and an empty time caption, and
// its name, time and frame labels are all transparent; any filled or opaque label gives false at
// once.
bool TestFameScreen::placesEmpty(Form_HaOfFa* w) {
    for (int i = 1; i <= 3; ++i)
        if (!w->Label_Fame(i)->Caption().isEmpty() || !w->Label_Fame_Tijd(i)->Caption().isEmpty() ||
            !w->Label_Fame(i)->isTransparent() || !w->Label_Fame_Tijd(i)->isTransparent() ||
            !w->Label_Kader(i)->isTransparent())
            return false;
    return true;
}

// Listing classes on the home screen creates the window without showing it.
void TestFameScreen::createdByTheClassList() {
    FameFixture f;
    // Checked first, so the window found below must have been made by listClasses and not by the
    // fixture.
    QVERIFY(!Forms::existing(QStringLiteral("Form_HaOfFa")));
    // Given unsorted, with "2B" twice and an accented name, so the expected list proves three
    // things: duplicates are dropped, "École 1" sorts with E before "havo 4", and "Alle klassen"
    // is sorted among the classes rather than put first.
    f.listClasses({QStringLiteral("2B"), QStringLiteral("havo 4"), QStringLiteral("École 1"),
                   QStringLiteral("1A"), QStringLiteral("2B")});
    Form_HaOfFa* w = f.fame();
    // Loaded (its subjects are there) but not shown, and no sound yet.
    QCOMPARE(w->Combo_Vak->count(), 10);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.played(QStringLiteral("Looking Out For Nr. 1.wav")), 0);
    // Sorted as a Dutch reader looks them up, each class once, "Alle klassen" chosen.
    QCOMPARE(FameFixture::items(w->Combo_Klas()),
             (QStringList{"1A", "2B", "Alle klassen", "École 1", "havo 4"}));
    QCOMPARE(w->Combo_Klas()->Text(), QStringLiteral("Alle klassen"));
}

// One row per control, named the way findChild sees it, with its rectangle in the coordinates of
// Picture_Main_Holder. Both fame lists share one rectangle because they lie one over the other.
void TestFameScreen::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    const QList<QPair<const char*, QRect>> rows = {
        {"List_Fame(0)", {24, 24, 265, 664}},
        {"List_Fame(1)", {24, 24, 265, 664}},
        {"Shape1(4)", {289, 17, 9, 679}},
        {"Shape1(5)", {16, 17, 281, 8}},
        {"Shape1(6)", {15, 17, 9, 679}},
        {"Shape1(7)", {16, 688, 281, 8}},
        {"Label_Kader(1)", {328, 208, 705, 61}},
        {"Label_Kader(2)", {328, 296, 705, 61}},
        {"Label_Kader(3)", {328, 376, 705, 61}},
        {"Label_Fame(1)", {344, 224, 350, 33}},
        {"Label_Fame(2)", {344, 312, 350, 33}},
        {"Label_Fame(3)", {344, 392, 350, 33}},
        {"Label_Fame_Tijd(1)", {728, 224, 290, 33}},
        {"Label_Fame_Tijd(2)", {728, 312, 290, 33}},
        {"Label_Fame_Tijd(3)", {728, 392, 290, 33}},
        {"Img_Vak", {1078, 32, 167, 167}},
        {"Shape1(0)", {1064, 198, 196, 17}},
        {"Shape1(1)", {1064, 16, 196, 17}},
        {"Shape1(2)", {1064, 32, 15, 167}},
        {"Shape1(3)", {1245, 32, 15, 167}},
        {"Label1", {1064, 224, 196, 57}},
        {"Combo_Vak", {1072, 248, 180, 28}},
        {"Label_Hoofdstuk", {1064, 296, 196, 57}},
        {"Combo_Hoofdstuk", {1074, 320, 180, 28}},
        {"Label_Trainen_Gamen", {1064, 368, 196, 65}},
        {"Combo_Gamen_Trainen", {1072, 400, 180, 28}},
        {"Label_Klas", {1064, 448, 196, 65}},
        {"Combo_Klas", {1072, 478, 180, 28}},
        {"Option_Geluid(1)", {1134, 532, 54, 54}},
        {"Option_Geluid(0)", {1202, 532, 54, 54}},
        {"CMD_ASC_DESC", {1064, 600, 193, 41}},
        {"CMD_Close", {1064, 656, 196, 41}},
    };
    // The row tag is the control's name, so a failing row names the control.
    for (const auto& [name, place] : rows)
        QTest::addRow("%s", name) << QString::fromLatin1(name) << place;
}

void TestFameScreen::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    FameFixture f;
    Form_HaOfFa* w = f.fame();
    // findChild searches the whole tree by objectName, so array members must carry names such as
    // "List_Fame(1)". The next check then requires each control to sit directly on the holder and
    // not deeper.
    auto* c = w->findChild<QWidget*>(name);
    QVERIFY2(c, qPrintable(name));
    QCOMPARE(c->parentWidget(), static_cast<QWidget*>(w->Picture_Main_Holder()));
    QCOMPARE(c->geometry(), place);
}

// The state right after opening with one class listed, before anything is chosen.
void TestFameScreen::designState() {
    FameFixture f;
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("1A")});

    QCOMPARE(w->Picture_Main_Holder()->size(), QSize(1280, 720));
    QCOMPARE(Vb::backColor(w->Picture_Main_Holder()), 0x0080FFFFu);
    QCOMPARE(w->Picture_Main_Holder()->picture().size(), QSize(1338, 767));
    QCOMPARE(Vb::backColor(w), 0u);

    QCOMPARE(FameFixture::items(w->Combo_Vak),
             (QStringList{"Engels", "Duits", "Nask", "Elektro", "Metaal", "Pneumatiek", "Biologie",
                          "Voeding en Gezondheid", "Foto's", "Technologie"}));
    // ListIndex -1 means no subject is chosen, so the chain has not started and the later combos
    // stay empty and disabled.
    QCOMPARE(w->Combo_Vak->ListIndex(), -1);
    QVERIFY(w->Combo_Vak->isEnabled());
    for (VbComboBox* c : {w->Combo_Hoofdstuk, w->Combo_Gamen_Trainen, w->Combo_Klas()})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    QCOMPARE(w->Combo_Hoofdstuk->count(), 0);
    QCOMPARE(w->Combo_Gamen_Trainen->count(), 0);
    QVERIFY(!w->List_Fame(0)->isVisible());
    QVERIFY(!w->List_Fame(1)->isVisible());
    QVERIFY(!w->CMD_ASC_DESC->isEnabled());
    QVERIFY(w->Option_Geluid(1)->isChecked());
    QVERIFY(!w->Option_Geluid(0)->isChecked());
    QVERIFY(!w->Img_Vak->hasPicture());

    // Indexed by place 1 to 3; entry 0 only lines the array up with Label_Fame(i). Place 1 shows
    // "1 " with its trailing space.
    const QString design[] = {{}, QStringLiteral("1 "), QStringLiteral("2"), QStringLiteral("3")};
    const quint32 colour[] = {0, 0x0000FFFF, 0x0080FF80, 0x00FFFFFF};
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(w->Label_Fame(i)->Caption(), design[i]);
        QCOMPARE(w->Label_Fame_Tijd(i)->Caption(), design[i]);
        QCOMPARE(Vb::foreColor(w->Label_Fame(i)), colour[i]);
        QCOMPARE(Vb::foreColor(w->Label_Fame_Tijd(i)), colour[i]);
        QVERIFY(w->Label_Fame(i)->isTransparent());
        QVERIFY(w->Label_Kader(i)->isTransparent());
        QVERIFY(w->Label_Kader(i)->border());
    }

    QCOMPARE(w->Label1->Caption(), QStringLiteral("  Selecteer een vak."));
    QCOMPARE(Vb::foreColor(w->Label1), 0x0042080Fu);
    QCOMPARE(w->Label_Hoofdstuk->Caption(), QStringLiteral("  Selecteer een hoofdstuk."));
    QCOMPARE(w->Label_Trainen_Gamen->Caption(), QStringLiteral("  Selecteer Slepen of Gamen"));
    QCOMPARE(w->Label_Klas->Caption(), QStringLiteral("  Selecteer een klas"));
    for (VbLabel* l : {w->Label_Hoofdstuk, w->Label_Trainen_Gamen, w->Label_Klas})
        QCOMPARE(Vb::foreColor(l), faded());
    QCOMPARE(w->CMD_ASC_DESC->text(), QStringLiteral("Sorteren Op- of Aflopend"));
    QCOMPARE(w->CMD_Close->text(), QStringLiteral("Sluiten"));
    QCOMPARE(w->Option_Geluid(1)->iconSize(), QSize(48, 48));
    QVERIFY(!w->Option_Geluid(0)->icon().isNull());

    // The lists lie one over the other, the place labels over their frames.
    auto stacked = [w](QWidget* lower, QWidget* upper) {
        const QObjectList& order = w->Picture_Main_Holder()->children();
        return order.indexOf(lower) < order.indexOf(upper);
    };
    QVERIFY(stacked(w->List_Fame(0), w->List_Fame(1)));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(stacked(w->Label_Kader(i), w->Label_Fame(i)) &&
                stacked(w->Label_Kader(i), w->Label_Fame_Tijd(i)));
    QVERIFY(stacked(w->Label1, w->Combo_Vak));
}

void TestFameScreen::activationSound_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::addRow("sound on") << true;
    QTest::addRow("sound off") << false;
}

// Sound is set before opening because the window decides whether to play when it is shown.
void TestFameScreen::activationSound() {
    QFETCH(bool, soundOn);
    FameFixture f;
    Settings::get().GeluidAan = soundOn;
    Form_HaOfFa* w = f.openWithClasses({});
    QCOMPARE(f.played(QStringLiteral("Looking Out For Nr. 1.wav")), soundOn ? 1 : 0);
    if (soundOn) {
        // The sound comes from the Geluiden folder and plays with the Async flag, so showing the
        // window does not wait for it.
        QVERIFY(f.t.fakes.sound->calls.last().path.contains(QStringLiteral("Geluiden")));
        QCOMPARE(f.t.fakes.sound->calls.last().flags, int(Sound::Async));
    }
    // Every showing plays it again.
    QTest::mouseClick(w->CMD_Close, Qt::LeftButton);
    w->Show();
    QCOMPARE(f.played(QStringLiteral("Looking Out For Nr. 1.wav")), soundOn ? 2 : 0);
}

void TestFameScreen::soundSwitch() {
    FameFixture f;
    Form_HaOfFa* w = f.openWithClasses({});
    // Cleared so that only calls made from here on are counted. With the clear, the single play
    // when the window is shown again gives exactly 1.
    f.t.fakes.sound->calls.clear();

    // Option_Geluid(0) switches the sound off and Option_Geluid(1) switches it on, as the setting
    // checks show.
    QTest::mouseClick(w->Option_Geluid(0), Qt::LeftButton);
    QCOMPARE(Settings::get().GeluidAan, false);
    QVERIFY(w->Option_Geluid(0)->isChecked());
    QVERIFY(!w->Option_Geluid(1)->isChecked());
    // Switching starts or stops nothing.
    QVERIFY(f.t.fakes.sound->calls.isEmpty());

    // Another screen switches the sound on: this window keeps showing its own choice,
    // and plays when shown again.
    QTest::mouseClick(w->CMD_Close, Qt::LeftButton);
    // The setting changes while the window is hidden. The window keeps its own buttons as they
    // were, but it plays on showing because it reads the setting then.
    Settings::get().GeluidAan = true;
    w->Show();
    QVERIFY(w->Option_Geluid(0)->isChecked());
    QCOMPARE(f.played(QStringLiteral("Looking Out For Nr. 1.wav")), 1);

    // The setting changes only when the chosen button changes. Clicking the button already chosen
    // leaves true as it is, and so does clicking (1); only the switch back to (0) gives false.
    QTest::mouseClick(w->Option_Geluid(0), Qt::LeftButton); // already chosen: no change
    QCOMPARE(Settings::get().GeluidAan, true);
    QTest::mouseClick(w->Option_Geluid(1), Qt::LeftButton);
    QCOMPARE(Settings::get().GeluidAan, true);
    QTest::mouseClick(w->Option_Geluid(0), Qt::LeftButton);
    QCOMPARE(Settings::get().GeluidAan, false);
}

void TestFameScreen::selectionChain() {
    FameFixture f;
    f.t.writePicture(QStringLiteral("Afbeeldingen/Algemeen/Engels.bmp"), QSize(20, 20), Qt::blue);
    f.t.addPupil(QStringLiteral("1A"), QStringLiteral("Eva"));
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("1A")});

    // Step 1: the subject's chapters, none chosen; its picture (found whatever the case).
    QVERIFY(FameFixture::pick(w->Combo_Vak, QStringLiteral("Engels")));
    // Engels has 12 chapters, the tenth at index 9.
    QCOMPARE(w->Combo_Hoofdstuk->count(), 12);
    QCOMPARE(w->Combo_Hoofdstuk->List(9), QStringLiteral("Sports I"));
    QCOMPARE(w->Combo_Hoofdstuk->ListIndex(), -1);
    QVERIFY(w->Combo_Hoofdstuk->isEnabled());
    // The picture loads later, so this polls for up to kComingMs instead of checking once.
    QTRY_VERIFY_WITH_TIMEOUT(w->Img_Vak->hasPicture(), PictureChecks::kComingMs);
    // A foreColor of 0 marks a heading whose step is open, against faded() for a step that is
    // closed.
    QCOMPARE(Vb::foreColor(w->Label_Hoofdstuk), 0u);
    QCOMPARE(Vb::foreColor(w->Label_Trainen_Gamen), faded());
    QVERIFY(!w->Combo_Gamen_Trainen->isEnabled());
    QVERIFY(!w->Combo_Klas()->isEnabled());

    // A subject without its picture file leaves the box empty and still works.
    QVERIFY(FameFixture::pick(w->Combo_Vak, QStringLiteral("Technologie")));
    QVERIFY(!w->Img_Vak->hasPicture());
    QCOMPARE(w->Combo_Hoofdstuk->List(2), QStringLiteral("ZW Ingredi\u00EBnten 01"));
    // Back to Engels, so the chain goes on from that subject.
    QVERIFY(FameFixture::pick(w->Combo_Vak, QStringLiteral("Engels")));

    // Step 2: the two kinds, none chosen.
    QVERIFY(FameFixture::pick(w->Combo_Hoofdstuk, QStringLiteral("Music")));
    QCOMPARE(FameFixture::items(w->Combo_Gamen_Trainen), (QStringList{"Slepen", "Gamen"}));
    QCOMPARE(w->Combo_Gamen_Trainen->ListIndex(), -1);
    QVERIFY(w->Combo_Gamen_Trainen->isEnabled());
    QCOMPARE(Vb::foreColor(w->Label_Trainen_Gamen), 0u);
    QCOMPARE(Vb::foreColor(w->Label_Klas), faded());
    QVERIFY(!w->Combo_Klas()->isEnabled());
    // Nothing has been ranked yet, so the fireworks sound has not played.
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), 0);

    // Step 3: ranks at once for the class shown, then opens the class step.
    QVERIFY(FameFixture::pick(w->Combo_Gamen_Trainen, QStringLiteral("Gamen")));
    // Choosing the kind ranks at once for the class shown, "Alle klassen", and plays the fireworks
    // sound once.
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), 1);
    QVERIFY(w->List_Fame(0)->isVisible());
    QVERIFY(w->Combo_Klas()->isEnabled());
    QCOMPARE(Vb::foreColor(w->Label_Klas), 0u);
    QCOMPARE(Vb::foreColor(w->Label1), 0x0042080Fu);

    // Step 4: a class ranks again; so does the same kind chosen again.
    QVERIFY(FameFixture::pick(w->Combo_Klas(), QStringLiteral("1A")));
    // Picking a class ranks again, making 2 plays. Choosing "Gamen" again ranks a third time and
    // keeps "1A".
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), 2);
    QVERIFY(FameFixture::pick(w->Combo_Gamen_Trainen, QStringLiteral("Gamen")));
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), 3);
    QCOMPARE(w->Combo_Klas()->Text(), QStringLiteral("1A"));
}

// A subject's picture that comes later shows when it comes, unless another subject was
// chosen meanwhile.
void TestFameScreen::aSubjectPictureThatComesLater_data() {
    QTest::addColumn<bool>("another");
    QTest::addRow("alone") << false;
    QTest::addRow("another subject meanwhile") << true;
}

void TestFameScreen::aSubjectPictureThatComesLater() {
    QFETCH(bool, another);
    FameFixture f;
    f.t.writePicture(QStringLiteral("Afbeeldingen/Algemeen/Engels.bmp"), QSize(20, 20), Qt::blue);
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("1A")});
    {
        // While the held decoder is alive the picture cannot finish. QVERIFY(held) checks that the
        // hold was really taken.
        PictureChecks::HeldDecoder held;
        QVERIFY(held);
        QVERIFY(FameFixture::pick(w->Combo_Vak, QStringLiteral("Engels")));
        QVERIFY(!w->Img_Vak->hasPicture());
        // The chapters are filled at once, even while the picture is still waiting.
        QCOMPARE(w->Combo_Hoofdstuk->count(), 12);
        // A subject without its picture file.
        if (another) QVERIFY(FameFixture::pick(w->Combo_Vak, QStringLiteral("Technologie")));
    }
    // The path is written with backslashes, as the window asks for it.
    const QString picture = QStringLiteral("\\Afbeeldingen\\Algemeen\\Engels.bmp");
    // The hold ends with the block. This waits until the picture sized for Img_Vak is ready, so
    // the check below sees the outcome after the picture has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!Pictures::boxed(picture, w->Img_Vak->size()).isNull(),
                             PictureChecks::kComingMs);
    // A picture that comes late is shown only if the subject it belongs to is still the one
    // chosen.
    QCOMPARE(w->Img_Vak->hasPicture(), !another);
    if (!another) QCOMPARE(w->Img_Vak->picture().toImage().pixelColor(10, 10), QColor(Qt::blue));
}

void TestFameScreen::newSubjectClearsTheRanking() {
    FameFixture f;
    // One pupil, Eva of class 1A, with a score of 4000 under "Duits_02".
    f.t.addPupils({{QStringLiteral("1A"), QStringLiteral("Eva"), {}, {{QStringLiteral("Duits_02"), 4000}}}});
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("1A")});
    QVERIFY(f.choose(QStringLiteral("Duits"), QStringLiteral("Transport"), QStringLiteral("Gamen")));
    QVERIFY(FameFixture::pick(w->Combo_Klas(), QStringLiteral("1A")));
    QVERIFY(w->List_Fame(1)->isVisible());

    // A new subject empties and hides both lists, closes the later steps and disables sorting, but
    // keeps the class choice.
    QVERIFY(FameFixture::pick(w->Combo_Vak, QStringLiteral("Nask")));
    QCOMPARE(w->List_Fame(0)->count(), 0);
    QCOMPARE(w->List_Fame(1)->count(), 0);
    QVERIFY(!w->List_Fame(0)->isVisible());
    QVERIFY(!w->List_Fame(1)->isVisible());
    QVERIFY(!w->CMD_ASC_DESC->isEnabled());
    QVERIFY(placesEmpty(w));
    QCOMPARE(w->Combo_Gamen_Trainen->count(), 0);
    QVERIFY(!w->Combo_Gamen_Trainen->isEnabled());
    QVERIFY(!w->Combo_Klas()->isEnabled());
    QCOMPARE(w->Combo_Klas()->Text(), QStringLiteral("1A")); // the class choice survives
    // Nask offers a single chapter, and none is chosen.
    QCOMPARE(FameFixture::items(w->Combo_Hoofdstuk), QStringList{QStringLiteral("F = m x a")});
    QCOMPARE(w->Combo_Hoofdstuk->ListIndex(), -1);
}

void TestFameScreen::newChapterClearsTheRanking() {
    FameFixture f;
    f.t.addPupils({{QStringLiteral("1A"), QStringLiteral("Eva"), {}, {{QStringLiteral("Duits_02"), 4000}}}});
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("1A")});
    QVERIFY(f.choose(QStringLiteral("Duits"), QStringLiteral("Transport"), QStringLiteral("Gamen")));
    QVERIFY(w->CMD_ASC_DESC->isEnabled());

    // A new chapter refills the two kinds with none chosen. Unlike a new subject, it puts the
    // class back to "Alle klassen".
    QVERIFY(FameFixture::pick(w->Combo_Hoofdstuk, QStringLiteral("Zomaar wat")));
    QVERIFY(!w->List_Fame(0)->isVisible());
    QVERIFY(!w->CMD_ASC_DESC->isEnabled());
    QVERIFY(placesEmpty(w));
    QCOMPARE(FameFixture::items(w->Combo_Gamen_Trainen), (QStringList{"Slepen", "Gamen"}));
    QCOMPARE(w->Combo_Gamen_Trainen->ListIndex(), -1);
    QVERIFY(!w->Combo_Klas()->isEnabled());
    QCOMPARE(Vb::foreColor(w->Label_Klas), faded());
    QCOMPARE(w->Combo_Klas()->Text(), QStringLiteral("Alle klassen"));
}

void TestFameScreen::disabledClassListRanksNothing() {
    FameFixture f;
    f.t.addPupils({{QStringLiteral("1A"), QStringLiteral("Eva"), {}, {{QStringLiteral("Duits_02"), 4000}}}});
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("1A")});
    QVERIFY(FameFixture::pick(w->Combo_Vak, QStringLiteral("Duits")));
    QVERIFY(FameFixture::pick(w->Combo_Hoofdstuk, QStringLiteral("Transport")));

    // The home screen relists its classes (which selects "Alle klassen") and code picks
    // a class: the class step is closed, so neither ranks.
    f.listClasses({QStringLiteral("1A"), QStringLiteral("2B")});
    w->Combo_Klas()->setText(QStringLiteral("2B"));
    QCOMPARE(f.played(QStringLiteral("Vuurwerk.wav")), 0);
    QVERIFY(!w->List_Fame(0)->isVisible());
    QCOMPARE(w->Combo_Klas()->Text(), QStringLiteral("2B"));

    // The kind ranks for the class shown at that moment.
    QVERIFY(FameFixture::pick(w->Combo_Gamen_Trainen, QStringLiteral("Gamen")));
    QCOMPARE(w->List_Fame(0)->count(), 0);
    QVERIFY(FameFixture::pick(w->Combo_Klas(), QStringLiteral("1A")));
    // One line per score: the score padded to seven digits, so 4000 becomes "0004000", then the
    // class and the name.
    QCOMPARE(FameFixture::items(w->List_Fame(0)), QStringList{QStringLiteral("0004000 1A Eva")});
}

void TestFameScreen::closing_data() {
    QTest::addColumn<bool>("gesloten");
    QTest::addRow("program open") << false;
    QTest::addRow("program closed to pupils") << true;
}

// Runs once with the program open and once with it closed to pupils, set before the window opens.
void TestFameScreen::closing() {
    QFETCH(bool, gesloten);
    FameFixture f;
    f.t.writePicture(QStringLiteral("Afbeeldingen/Algemeen/Duits.BMP"));
    f.t.addPupils({{QStringLiteral("1A"), QStringLiteral("Eva"), {}, {{QStringLiteral("Duits_02"), 4000}}}});
    Settings::get().ProgrammaGesloten = gesloten;
    RecordingHome* home = f.home();
    // The home screen is hidden first, so that closing the window must show it and add one
    // activation.
    home->Hide();
    Form_HaOfFa* w = f.openWithClasses({QStringLiteral("1A")});
    QVERIFY(f.choose(QStringLiteral("Duits"), QStringLiteral("Transport"), QStringLiteral("Gamen")));
    QVERIFY(FameFixture::pick(w->Combo_Klas(), QStringLiteral("1A")));
    QTRY_VERIFY_WITH_TIMEOUT(w->Img_Vak->hasPicture(), PictureChecks::kComingMs);
    const int homeShownBefore = home->activations;

    QTest::mouseClick(w->CMD_Close, Qt::LeftButton);

    // The home screen receives exactly one message, "LOG IN  " with two trailing spaces.
    QCOMPARE(home->sent, QStringList{QStringLiteral("LOG IN  ")});
    QVERIFY(!w->isVisible());
    QVERIFY(home->isVisible());
    QCOMPARE(home->activations, homeShownBefore + 1);
    // The home screen is enabled at the moment it is shown. When the program is closed to pupils
    // it is disabled afterwards and the start dialog becomes the active form.
    QVERIFY(home->enabledWhenShown);
    if (gesloten) {
        QVERIFY(!home->isEnabled());
        RecordingStartDialog* dialog = f.startDialog();
        QVERIFY(dialog->isVisible());
        QCOMPARE(Forms::active(), static_cast<Form*>(dialog));
    } else {
        QVERIFY(home->isEnabled());
        // When the program is open, closing creates no Form_Speelbaar and the home screen is the
        // active form.
        QVERIFY(!Forms::existing(QStringLiteral("Form_Speelbaar")));
        QCOMPARE(Forms::active(), static_cast<Form*>(home));
    }

    // Every step back to the start: ten subjects (not twenty), none chosen.
    QCOMPARE(w->Combo_Vak->count(), 10);
    QCOMPARE(w->Combo_Vak->ListIndex(), -1);
    QCOMPARE(w->Combo_Hoofdstuk->count(), 0);
    QCOMPARE(w->Combo_Gamen_Trainen->count(), 0);
    for (VbComboBox* c : {w->Combo_Hoofdstuk, w->Combo_Gamen_Trainen, w->Combo_Klas()})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    for (VbLabel* l : {w->Label_Hoofdstuk, w->Label_Trainen_Gamen, w->Label_Klas})
        QCOMPARE(Vb::foreColor(l), faded());
    QVERIFY(!w->Img_Vak->hasPicture());
    QVERIFY(!w->List_Fame(0)->isVisible());
    QVERIFY(!w->CMD_ASC_DESC->isEnabled());
    QVERIFY(placesEmpty(w));
    // The class list keeps its items and its choice.
    QCOMPARE(FameFixture::items(w->Combo_Klas()), (QStringList{"1A", "Alle klassen"}));
    QCOMPARE(w->Combo_Klas()->Text(), QStringLiteral("1A"));
}

// Generates main for this test class. The .moc include is needed because a Q_OBJECT class is
// declared inside this .cpp file.
OVANTA_TEST_MAIN(TestFameScreen)
#include "test_fame_screen.moc"
