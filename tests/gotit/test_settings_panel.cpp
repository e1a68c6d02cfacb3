// GotIt's settings panel: its lists, the subject switches at every activation, the
// subject and chapter choice, OK, the bars and the music, and the parts frame.
#include "GotItFixture.h"
#include "OutsideReader.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/PlayField.h"

#include <QScrollBar>
#include <QTest>

namespace {
// Returns the shared Settings object, so a test can change a value behind the panel's back and
// read back what the panel stored.
Settings& s() {
    return Settings::get();
}

// Both sides go through Look::color, so the widget's stored Vb colour and the expected Vb value
// are compared as resolved colours rather than as raw codes.
bool coloured(const QWidget* w, quint32 vb) {
    return Look::color(Vb::backColor(w)) == Look::color(vb);
}

// Collects the entries in list order from 0 to ListCount()-1; an empty combo gives an empty list.
QStringList items(const VbComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->ListCount(); ++i)
        out << c->List(i);
    return out;
}
} // namespace

// Qt Test runs each private slot as a case; a slot ending in _data supplies the rows for the slot
// of the same name, and each case builds its own GotItFixture.
class TestSettingsPanel : public QObject {
    Q_OBJECT
private slots:
    void loadFillsTheLists();
    void voiceSetsOneToSeven_data();
    void voiceSetsOneToSeven();
    void switchesEnableTheSubjects_data();
    void switchesEnableTheSubjects();
    void switchesBesideALongBackup();
    void subjectAndChapterChoice_data();
    void subjectAndChapterChoice();
    void okRefusesWithoutAChapter();
    void speedSetsTheGlovePace_data();
    void speedSetsTheGlovePace();
    void sizeShowsThePreviewAndReloads();
    void volumesAndMusic();
    void partsFrameSlidesIntoTheArea();
};

void TestSettingsPanel::loadFillsTheLists() {
    GotItFixture f;
    // The MIDI files are written before game() and panel() create the forms, so the panel's load
    // can list them.
    f.t.writeFile(QStringLiteral("Geluiden/MIDI/Rustig.mid"), "MThd");
    f.t.writeFile(QStringLiteral("Geluiden/MIDI/game.mid"), "MThd");
    Form_Game* g = f.game();
    Form_Settings_GotIt* p = f.panel();
    QCOMPARE(items(p->Stemmen).size(), 7);
    // The list position is the voice set minus one, so set 7 sits at position 6.
    QCOMPARE(p->Stemmen->ListIndex(), 6); // "Narrator", set 7
    // "game.mid" first, also without such a file; another spelling is a piece of its own.
    QCOMPARE(items(p->Combo_Midi), (QStringList{"game.mid", "Game.mid", "Rustig.mid"}));
    QCOMPARE(p->Combo_Midi->ListIndex(), 0);
    // Filling the music list must not start playing, so the music fake's log holds no "play".
    QVERIFY(!f.t.fakes.music->log.join(QLatin1Char(' ')).contains(QStringLiteral("play")));
    // The parts frame starts hidden just above the form, with its y at minus its own height.
    QCOMPARE(g->Frame_Onderdelen->y(), -g->Frame_Onderdelen->height());
    // Top is in twips: the area's pixel y times 15, plus 30; for example, an area at y = 40 gives
    // 630.
    QCOMPARE(p->Top(), g->Picture_Main_Holder()->y() * 15 + 30);
}

// Each row gives a voice set and the list position expected for it; set 8 has no entry, so the
// position is -1.
void TestSettingsPanel::voiceSetsOneToSeven_data() {
    QTest::addColumn<int>("stemIndex");
    QTest::addColumn<int>("position");
    QTest::addRow("set 1") << 1 << 0;
    QTest::addRow("set 7") << 7 << 6;
    QTest::addRow("set 8: no entry, stays 8") << 8 << -1;
}
void TestSettingsPanel::voiceSetsOneToSeven() {
    QFETCH(int, stemIndex);
    QFETCH(int, position);
    GotItFixture f;
    Form_Settings_GotIt* p = f.panel();
    // Set after the panel exists but before Show, so Show must read the setting again rather than
    // keep what it had at load.
    s().StemIndex = stemIndex; // chosen on the home screen meanwhile
    p->Show();
    QCOMPARE(p->Stemmen->ListIndex(), position);
    // Showing with no matching entry leaves StemIndex as it was, 8 included.
    QCOMPARE(s().StemIndex, stemIndex);
    // Choosing position 3 writes set 4 back, the reverse of the minus-one mapping.
    p->Stemmen->setListIndex(3);
    QCOMPARE(s().StemIndex, 4);
}

// A row names the data column holding the switch, the subject button it governs, the value written
// and the enabled state expected; -1 counts as on, while 0 and Null count as off.
void TestSettingsPanel::switchesEnableTheSubjects_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("button");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("Engels true") << "Engels Speelbaar" << 4 << QVariant(-1) << true;
    QTest::addRow("Engels false") << "Engels Speelbaar" << 4 << QVariant(0) << false;
    QTest::addRow("Engels Null") << "Engels Speelbaar" << 4 << QVariant() << false;
    // The row names show that subject 8 follows "Doc Speelbaar" and subject 2 follows "Nask
    // Speelbaar", not columns named after the subjects.
    QTest::addRow("Foto's by Doc Speelbaar") << "Doc Speelbaar" << 8 << QVariant(0) << false;
    QTest::addRow("Natuurkunde by Nask Speelbaar") << "Nask Speelbaar" << 2 << QVariant() << false;
}
void TestSettingsPanel::switchesEnableTheSubjects() {
    QFETCH(QString, column);
    QFETCH(int, button);
    QFETCH(QVariant, value);
    QFETCH(bool, enabled);
    GotItFixture f;
    Form_Settings_GotIt* p = f.panel();
    // The subject is chosen first, so the test also covers a switch turning off under the current
    // choice.
    f.choose(button);
    p->Show();
    // With the fixture's own data, the subject starts enabled.
    QVERIFY(p->Option_Grootheden[std::size_t(button)]->isEnabled());
    // The teacher changes the switch while the panel is away: it counts at the next activation.
    f.t.setData(column, value);
    // Only Hide followed by Show is an activation; the new switch value must not show before it.
    p->Hide();
    p->Show();
    QCOMPARE(p->Option_Grootheden[std::size_t(button)]->isEnabled(), enabled);
    // Disabling the button does not clear its value.
    QVERIFY(p->Option_Grootheden[std::size_t(button)]->Value()); // a chosen subject stays chosen
    // Button 1 stays enabled whatever the switch of another subject says.
    QVERIFY(p->Option_Grootheden[1]->isEnabled());
    QCOMPARE(p->Tag(), QStringLiteral("1"));
}

// A row gives the subject button, the number of chapters listed, the caption of Label_Weergave
// after the choice, and the VakNaam stored.
void TestSettingsPanel::subjectAndChapterChoice_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<QString>("weergave");
    QTest::addColumn<QString>("vakNaam");
    QTest::addRow("Engels") << 4 << 12 << "Engels"
                            << "Engels";
    QTest::addRow("Duits") << 5 << 7 << "Duits"
                           << "Duits";
    QTest::addRow("Metaal") << 7 << 2 << "Weergave"
                            << "Metaal";
    QTest::addRow("Foto's") << 8 << 4 << "Weergave"
                            << "Foto's";
}
void TestSettingsPanel::subjectAndChapterChoice() {
    QFETCH(int, subject);
    QFETCH(int, chapters);
    QFETCH(QString, weergave);
    QFETCH(QString, vakNaam);
    GotItFixture f;
    Form_Game* g = f.game();
    Form_Settings_GotIt* p = f.panel();
    // The display mode is set to "1" first, so the check below shows that choosing a subject
    // resets it to "0".
    g->Label_Weergave_Click(); // display mode "1"
    f.choose(subject);
    // The chapter list is filled, but nothing in it is selected yet.
    QCOMPARE(p->Combo_Hoofdstuk->ListCount(), chapters);
    QCOMPARE(p->Combo_Hoofdstuk->Text(), QString());
    QVERIFY(!p->Label_Sel_Hoofdstuk->isHidden());
    QVERIFY(!p->Combo_Hoofdstuk->isHidden());
    QCOMPARE(g->Label_Weergave->Caption(), weergave);
    QCOMPARE(Vb::tag(g->Label_Weergave), QStringLiteral("0"));
    QCOMPARE(s().GotItVak, subject);
    QCOMPARE(s().VakNaam, vakNaam);
    // Until a chapter is picked, VakIndex stays 0 and both captions read "--".
    QCOMPARE(s().VakIndex, 0); // no chapter yet: nothing loaded
    QCOMPARE(g->Label_Omschrijving->Caption(), QStringLiteral("--"));
    QCOMPARE(g->Label_Formule->Caption(), QStringLiteral("--"));
    QVERIFY(g->CMD_Start_Game->isEnabled());
    // Sprite 0 is the glove, so no parts are loaded yet.
    QCOMPARE(g->playField().LaatsteSprite(), 0); // only the glove

    // The name is read before selecting, so the caption can be compared with the list text.
    const QString chapter = p->Combo_Hoofdstuk->List(1);
    p->Combo_Hoofdstuk->setListIndex(1);
    // Picking a chapter makes VakIndex equal to the subject number.
    QCOMPARE(s().VakIndex, subject);
    QCOMPARE(g->Label_Formule->Caption(), chapter);
    QCOMPARE(g->Label_Omschrijving->Caption(),
             subject == 10 ? QStringLiteral("Voeding en Gezondheid") : vakNaam);
    QCOMPARE(g->Text_Grootheid->Text(), QString());
    QVERIFY(!p->Label_Sel_Hoofdstuk->isHidden());

    // Back to the demonstration: no chapter list, Start disabled.
    f.choose(1);
    // Choosing button 1 hides the chapter label and list and disables Start.
    QVERIFY(p->Label_Sel_Hoofdstuk->isHidden());
    QVERIFY(p->Combo_Hoofdstuk->isHidden());
    QCOMPARE(g->Label_Omschrijving->Caption(), QStringLiteral("Grootheden"));
    QCOMPARE(g->Label_Formule->Caption(), QStringLiteral("Alles"));
    QVERIFY(!g->CMD_Start_Game->isEnabled());
    // The string literal holds "Alles" followed by one backslash.
    QCOMPARE(s().OnderdelenMap, QStringLiteral("Alles\\"));
}

void TestSettingsPanel::okRefusesWithoutAChapter() {
    GotItFixture f;
    Form_Game* g = f.game();
    Form_Settings_GotIt* p = f.panel();
    f.choose(4);
    p->Show();
    // A non-zero score is set so that the reset to "0" can be seen.
    g->Label_Score[2]->setCaption(QStringLiteral("3"));
    p->CMD_OK_Click();
    // Exactly one message box is shown, and the panel stays open.
    QCOMPARE(f.boxes(), QStringList{QStringLiteral("Selecteer eerst een hoofdstuk.")});
    QVERIFY(!p->isHidden());
    QCOMPARE(g->Label_Score[2]->Caption(), QStringLiteral("0"));
    QVERIFY(coloured(g->Label_Score[2], 0x8000000F));
    // The fixture creates the chapter folder with two parts before "Music" is typed into the
    // chapter combo.
    f.chapter(QStringLiteral("Engels\\Digischool\\Music\\"), {"drum", "piano"});
    p->Combo_Hoofdstuk->setText(QStringLiteral("Music"));
    p->CMD_OK_Click();
    QVERIFY(p->isHidden());
    // After a successful OK, the panel's Left is the form width in twips, which puts it just past
    // the right edge.
    QCOMPARE(p->Left(), g->width() * 15);
    // With the demonstration OK needs no chapter.
    f.choose(1);
    p->Show();
    p->CMD_OK_Click();
    QVERIFY(p->isHidden());
    // The count stays 1: OK with the demonstration shows no new box.
    QCOMPARE(f.boxes().size(), 1);
}

// The rows fit 500 divided by the speed with the remainder dropped: 500/8 = 62 and 500/50 = 10.
void TestSettingsPanel::speedSetsTheGlovePace_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("interval");
    QTest::addRow("1") << 1 << 500;
    QTest::addRow("8") << 8 << 62;
    QTest::addRow("50") << 50 << 10;
}
void TestSettingsPanel::speedSetsTheGlovePace() {
    QFETCH(int, speed);
    QFETCH(int, interval);
    GotItFixture f;
    Form_Game* g = f.game();
    Form_Settings_GotIt* p = f.panel();
    // The slider first gets a different value, so the next setValue is a real change that triggers
    // exactly one reload.
    p->HScroll_Snelheid->setValue(speed == 1 ? 2 : 1);
    const int loads = g->playField().loads();
    p->HScroll_Snelheid->setValue(speed);
    QCOMPARE(g->playField().loads(), loads + 1);
    QCOMPARE(g->TimerBokshoek->Interval(), interval);
    QCOMPARE(p->Frame_Snelheid->title(), QStringLiteral("Snelheid = %1").arg(speed));
    QCOMPARE(g->Label_Snelheid->Caption(), QString::number(speed));
    // Every sprite moves left by between 1 and speed pixels per step.
    for (const SpriteRules::Sprite& sp : g->playField().sprites())
        QVERIFY(sp.dx >= -speed && sp.dx <= -1);
}

void TestSettingsPanel::sizeShowsThePreviewAndReloads() {
    GotItFixture f;
    f.chapter(QStringLiteral("Foto's\\Groep 1\\"), {"Jan", "Piet"});
    Form_Game* g = f.game();
    Form_Settings_GotIt* p = f.panel();
    f.choose(8, QStringLiteral("Groep 1"));
    p->Hschroll_Grootte->setValue(150);
    QCOMPARE(p->Frame_Grootte->title(), QStringLiteral("Grootte = 150"));
    // The preview is centred on point 50,50: x = 50 - 150/2 = -25, and for size 74, x = 50 - 37 =
    // 13.
    QCOMPARE(p->Image_Voorbeeld->geometry(), QRect(-25, -25, 150, 150));
    const QImage preview = PictureChecks::shownPicture(p->Image_Voorbeeld);
    QVERIFY(!preview.isNull());
    // The centre pixel must have the fixture's kBox00 colour, which shows that a picture of the
    // chosen chapter is displayed.
    QCOMPARE(preview.pixelColor(preview.rect().center()), GotItFixture::kBox00);
    QCOMPARE(g->playField().SpriteBreedte(), 150);
    // The height follows from the width: 150 gives 202, and 74 gives 100.
    QCOMPARE(g->playField().SpriteHoogte(), 202);
    QVERIFY(f.fieldPicturesCame());
    QCOMPARE(g->playField().surface(0).size(), QSize(150, 202));
    p->Hschroll_Grootte->setValue(74);
    QCOMPARE(p->Image_Voorbeeld->geometry(), QRect(13, 13, 74, 74));
    QCOMPARE(g->playField().SpriteHoogte(), 100);
}

void TestSettingsPanel::volumesAndMusic() {
    GotItFixture f;
    f.t.writeFile(QStringLiteral("Geluiden/MIDI/Rustig.mid"), "MThd");
    f.game();
    Form_Settings_GotIt* p = f.panel();
    // The MIDI slider maps to volume at -100 per step: 0 gives 0, and 50 gives -5000.
    p->VScroll_Volume_Midi->setValue(0);
    QCOMPARE(f.t.fakes.music->volume, 0);
    p->VScroll_Volume_Midi->setValue(50);
    QCOMPARE(f.t.fakes.music->volume, -5000);
    // The wave slider is inverted: 0 gives 65535, and 63 gives 0 on both channels.
    p->VScroll_Wav->setValue(0);
    QCOMPARE(f.t.fakes.sound->left, quint16(65535));
    p->VScroll_Wav->setValue(63);
    QCOMPARE(f.t.fakes.sound->left, quint16(0));
    QCOMPARE(f.t.fakes.sound->right, quint16(0));
    // Choosing a piece while the sound is off plays it and switches the sound on.
    s().GeluidAan = false;
    // The sound is off at this point, so choosing a piece must both play it and turn the sound on.
    p->Combo_Midi->setText(QStringLiteral("Rustig.mid"));
    QVERIFY(s().GeluidAan);
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("AAN"));
    QVERIFY(Midi::HuidigMuziekStuk()->Playing());
    // Turning the sound off stops the current piece and shows "UIT" in its own colour.
    p->CMD_Snd_OnOff_Click();
    QVERIFY(!s().GeluidAan);
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("UIT"));
    QVERIFY(coloured(p->Label_Geluid_AanUit, 0x00C0C0FF));
    QVERIFY(!Midi::HuidigMuziekStuk()->Playing());
}

// On a screen as high as the area the band above it has no room: the frame comes to
// rest inside the area's top.
void TestSettingsPanel::partsFrameSlidesIntoTheArea() {
    GotItFixture f;
    Form_Game* g = f.game();
    Form_Settings_GotIt* p = f.panel();
    VbFrame* frame = g->Frame_Onderdelen;
    // The area's top is read before the click, because the frame's resting place is derived from
    // it.
    const int areaTop = g->Picture_Main_Holder()->y();
    p->CMD_Toon_Lijst_Onderdelen_Click();
    QCOMPARE(p->CMD_Toon_Lijst_Onderdelen->text(), QStringLiteral("Verberg Onderdelen"));
    QVERIFY(frame->isVisibleTo(g));
    // If the band above the area fits the frame, the frame rests 2 pixels lower than height above
    // the top; otherwise it rests at the top. For example, top 100 and height 80 give 22, while
    // top 50 and height 80 give -28, so it rests at 50.
    const int rest = areaTop - frame->height() + 2 >= 0 ? areaTop - frame->height() + 2 : areaTop;
    QCOMPARE(frame->y(), rest);
    p->CMD_Toon_Lijst_Onderdelen_Click();
    QCOMPARE(p->CMD_Toon_Lijst_Onderdelen->text(), QStringLiteral("Toon Onderdelen"));
    QVERIFY(!frame->isVisibleTo(g));
    // Hiding returns the frame to minus its height, where it started.
    QCOMPARE(frame->y(), -frame->height());
}

void TestSettingsPanel::switchesBesideALongBackup() {
    // The case needs a second process, so it only runs when a peer path is set.
    if (OutsideReader::peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    // The classic journal of a network share, where a reader keeps every writer waiting.
    GotItFixture f;
    // NetworkShare=true selects the journal behaviour that the comment above describes.
    f.t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\nNetworkShare=true\n");
    f.t.setData(QStringLiteral("Engels Speelbaar"), -1);
    // The switch is written through the fixture's connection, which is then closed, so the panel
    // must open the database anew while the reader holds it.
    f.t.closeConnection();
    Form_Settings_GotIt* p = f.panel();
    // A backup reads the file far longer than the program waits for a lock.
    OutsideReader backup(f.t.databasePath(), 20);
    // If the reader never got its hold, the case fails and shows the reader's output.
    QVERIFY2(backup.holding(), qPrintable(backup.output()));
    // Boxes from setup are cleared, so only those raised by Show are counted.
    f.t.fakes.boxes->clear();
    p->Show();
    // Show must neither raise a message box nor lose the switch value while the backup holds the
    // file.
    QCOMPARE(f.t.fakes.boxes->texts(), QStringList());
    QVERIFY(p->Option_Grootheden[4]->isEnabled());
    // release reports whether the reader kept its transaction the whole time, so a pass is only
    // meaningful if the lock really overlapped Show.
    QVERIFY2(backup.release(), "the backup did not hold its transaction while the panel read");
}

// The test class is declared in this .cpp file, so its moc output is included here to supply the
// slot metadata.
OVANTA_TEST_MAIN(TestSettingsPanel)
#include "test_settings_panel.moc"
