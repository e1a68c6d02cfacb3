// DragIt's settings panel: its lists when it is made, the teacher's switches at every
// activation, the subject and chapter choices, OK and the sound controls.
#include "DragItScreens.h"
#include "OutsideReader.h"
#include "TestMain.h"

#include "frame/services/Midi.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"

#include <QTest>

namespace {
// What the window shows of the panel once it has passed a place of its slide, painted
// there as the slide paints each step.
class SlideShot : public QObject {
public:
    // Installs itself as the panel's event filter. The raw pointer is removed in the destructor,
    // so a SlideShot must be destroyed before the panel.
    SlideShot(QWidget* panel, int atX) : m_panel(panel), m_atX(atX) { panel->installEventFilter(this); }
    ~SlideShot() override { m_panel->removeEventFilter(this); }
    // Null until the first qualifying move, then the whole window's pixels at that step.
    QImage shot;
    // The panel's position at the moment of the shot, in its window's coordinates.
    QPoint shotAt;

protected:
    // Acts once, on the first Move that puts the panel's x at or past m_atX. It repaints the
    // window's area under the panel at once, so the grab shows this step and not an earlier one.
    // It returns false, so the move itself goes on unchanged.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Move || !shot.isNull() || m_panel->x() < m_atX) return false;
        m_panel->window()->repaint(m_panel->geometry());
        shot = windowPixels(m_panel->window());
        shotAt = m_panel->pos();
        return false;
    }

private:
    QWidget* m_panel;
    int m_atX;
};

// Item texts in list order; an empty box gives an empty list.
QStringList items(const VbComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
} // namespace

// Unlike the layout test, each slot here builds its own DragItScreens, so settings and files set
// by one slot do not reach the next.
class TestDragItPanel : public QObject {
    Q_OBJECT
private slots:
    void listsWhenMade_data();
    void listsWhenMade();
    void musicListWithoutItsFirstPiece();
    void switchesAtActivation_data();
    void switchesAtActivation();
    void closedSubjectStaysSelected();
    void switchesBesideALongBackup();
    void subjectChoice_data();
    void subjectChoice();
    void chapterChoice();
    void okRefusesWithoutAChapter();
    void okSlidesOutAndHandsBack();
    void okSlidesOutLookingAsItIs();
    void soundControls();
    void volumeBars_data();
    void volumeBars();
    void voiceChoice();
};

// stemIndex is the stored voice setting and entry is the list index the panel should show for it.
// Narrator, seventh of seven, gives 6; 1 gives 0; 8 is past the seven voices and gives -1, no
// selection.
void TestDragItPanel::listsWhenMade_data() {
    QTest::addColumn<int>("stemIndex");
    QTest::addColumn<int>("entry");
    QTest::addRow("Narrator") << 7 << 6;
    QTest::addRow("the first set") << 1 << 0;
    QTest::addRow("the home screen's eighth") << 8 << -1;
}

void TestDragItPanel::listsWhenMade() {
    QFETCH(int, stemIndex);
    QFETCH(int, entry);
    DragItScreens s;
    // Set before open so the panel reads it when it is made.
    Settings::get().StemIndex = stemIndex;
    s.open();
    Form_Settings_DragIt* p = s.panel();
    QCOMPARE(items(p->Stemmen),
             (QStringList{"Duits", "Zorvaan", "Pelkamo", "Biologie", "Nederlands", "Engels", "Narrator"}));
    QCOMPARE(p->Stemmen->ListIndex(), entry);
    // The stored setting is left as it was, even when it matches no entry.
    QCOMPARE(Settings::get().StemIndex, stemIndex);
    QCOMPARE(items(p->Combo_Midi), (QStringList{"Growpain.mid", "Rustig.mid"}));
    QCOMPARE(p->Combo_Midi->ListIndex(), 0);
    // Choosing the first piece at the start reloads nothing.
    QCOMPARE(s.t.fakes.music->log.filter(QStringLiteral("load ")).size(), 1);
    QVERIFY(!Settings::get().NegeerMidiKlik);
}

// Removes Growpain.mid and writes a file whose name differs only in case. The list still starts
// with "Growpain.mid", and the other file appears as its own entry, before Rustig.mid.
void TestDragItPanel::musicListWithoutItsFirstPiece() {
    DragItScreens s;
    QFile::remove(s.t.path("Geluiden/MIDI/Growpain.mid"));
    s.t.writeFile("Geluiden/MIDI/growpain.MID", "MThd");
    s.open();
    QCOMPARE(items(s.panel()->Combo_Midi), (QStringList{"Growpain.mid", "growpain.MID", "Rustig.mid"}));
}

// -1 opens every subject it is written to; both 0 and a null value close them.
void TestDragItPanel::switchesAtActivation_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("true") << QVariant(-1) << true;
    QTest::addRow("false") << QVariant(0) << false;
    QTest::addRow("Null") << QVariant() << false;
}

void TestDragItPanel::switchesAtActivation() {
    QFETCH(QVariant, value);
    QFETCH(bool, enabled);
    DragItScreens s;
    // All ten switches are written before the board opens; the panel reads them when
    // CMD_Settings_Click activates it.
    for (const char* c : {"Nask Speelbaar", "Elektro Speelbaar", "Engels Speelbaar", "Duits Speelbaar",
                          "Pneumatiek Speelbaar", "Metaal Speelbaar", "Biologie Speelbaar",
                          "Voeding_en_Gezondheid Speelbaar", "Technologie Speelbaar", "Doc Speelbaar"})
        s.t.setData(QString::fromLatin1(c), value);
    s.open()->CMD_Settings_Click();
    Form_Settings_DragIt* p = s.panel();
    // Options 2 to 7 and 9 to 11 follow the switches; option 1 stays enabled and option 8 stays
    // disabled whatever is stored.
    for (int i : {2, 3, 4, 5, 6, 7, 9, 10, 11})
        QCOMPARE(p->Option_Grootheden(i)->isEnabled(), enabled);
    QVERIFY(p->Option_Grootheden(1)->isEnabled());
    QVERIFY(!p->Option_Grootheden(8)->isEnabled()); // whatever "Doc Speelbaar" says
    QCOMPARE(Forms::active(), p);
    QVERIFY(p->isVisible());
}

// Closing a subject after it was chosen disables its option on the next Show but keeps it
// selected, and the board keeps the chapter's three pictures.
void TestDragItPanel::closedSubjectStaysSelected() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    s.t.setData(QStringLiteral("Engels Speelbaar"), 0);
    s.panel()->Show();
    QVERIFY(!s.panel()->Option_Grootheden(4)->isEnabled());
    QVERIFY(s.panel()->Option_Grootheden(4)->Value());
    QCOMPARE(w->AantalAfbeeldingen, 3); // the board keeps its chapter
}

// subject is the option index; vakNaam is the stored name, which for option 10 differs from the
// caption's "Voeding && Gezondheid".
void TestDragItPanel::subjectChoice_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QStringList>("chapters");
    QTest::addColumn<QString>("vakNaam");
    QTest::addRow("Natuurkunde") << 2 << QStringList{"F = m x a"} << "Natuurkunde";
    QTest::addRow("Pneumatiek") << 6 << QStringList{"Onderdelen Basis", "Symbolen 01"} << "Pneumatiek";
    QTest::addRow("Metaal") << 7 << QStringList{"Lasnaden", "Symbolen lasnaden"} << "Metaal";
    QTest::addRow("Voeding") << 10 << QStringList{"Groente", "Fruit"} << "Voeding en Gezondheid";
    QTest::addRow("Technologie") << 11
                                 << QStringList{"TN Elek. Symbolen I", "TN Elek. Symbolen II",
                                                QString::fromUtf8("ZW Ingrediënten 01")}
                                 << "Technologie";
}

void TestDragItPanel::subjectChoice() {
    QFETCH(int, subject);
    QFETCH(QStringList, chapters);
    QFETCH(QString, vakNaam);
    DragItScreens s;
    Form_DragIt* w = s.open();
    const QString headline = w->Label_Kop(1)->Caption();
    // Choosing a subject without a chapter fills the chapter list, leaves its text empty and shows
    // the prompt.
    s.choose(subject);
    Form_Settings_DragIt* p = s.panel();
    QCOMPARE(items(p->Combo_Hoofdstuk), chapters);
    QCOMPARE(p->Combo_Hoofdstuk->Text(), QString());
    QVERIFY(!p->Label_Sel_Hoofdstuk->isHidden());
    QVERIFY(!p->Combo_Hoofdstuk->isHidden());
    QCOMPARE(Settings::get().VakNaam, vakNaam);
    // The board empties until a chapter is chosen; the headline stays.
    QCOMPARE(w->AantalAfbeeldingen, 0);
    QCOMPARE(w->Label_Omschrijving->Caption(), QStringLiteral("--"));
    QCOMPARE(w->Label_Formule->Caption(), QStringLiteral("--"));
    QCOMPARE(w->Label_Kop(1)->Caption(), headline);
    QVERIFY(w->CMD_Start_Game->isEnabled());
    QCOMPARE(Settings::get().VakIndex, 0);
    // Back to the reading boards: list and prompt go.
    s.choose(1);
    QVERIFY(p->Label_Sel_Hoofdstuk->isHidden());
    QVERIFY(p->Combo_Hoofdstuk->isHidden());
    QCOMPARE(p->Combo_Hoofdstuk->count(), 0);
    QCOMPARE(w->Label_Formule->Caption(), QStringLiteral("Aap Noot Mies"));
    QVERIFY(!w->CMD_Start_Game->isEnabled());
}

// An English chapter switches both headings to English and stores VakIndex 4.
void TestDragItPanel::chapterChoice() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    QCOMPARE(Settings::get().VakIndex, 4);
    QCOMPARE(w->AantalAfbeeldingen, 3);
    QCOMPARE(w->Label_Omschrijving->Caption(), QStringLiteral("Engels"));
    QCOMPARE(w->Label_Formule->Caption(), QStringLiteral("Wild Animals I"));
    QCOMPARE(w->Label_Kop(1)->Caption(), QStringLiteral("Drag the name to the correct picture."));
    QCOMPARE(w->Label_Kop(2)->Caption(), QStringLiteral("Name"));
    // Choosing the same chapter again loads it again.
    const int randomizes = s.t.fakes.random->randomizes;
    // Emits the signal directly with the current index, so the choice is unchanged; the fake
    // random source's count goes up by one, which shows the chapter was loaded again.
    emit s.panel()->Combo_Hoofdstuk->activated(s.panel()->Combo_Hoofdstuk->currentIndex());
    QCOMPARE(s.t.fakes.random->randomizes, randomizes + 1);
}

// Without a chapter OK shows one message and does nothing else: the panel stays shown at 14625
// twips and the board stays disabled.
void TestDragItPanel::okRefusesWithoutAChapter() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    w->CMD_Settings_Click();
    s.choose(5);
    s.click(s.panel()->CMD_OK);
    QCOMPARE(s.boxes(), QStringList{"Selecteer eerst een hoofdstuk."});
    QVERIFY(s.panel()->isVisible());
    QVERIFY(!w->isEnabled());
    QCOMPARE(s.panel()->Left(), 14625.0);
}

// OK with a chapter finishes the whole slide inside the click. The clock fake's pump count is
// unchanged, the panel ends at left 19200 and is hidden, and the board is enabled, active and
// playing music.
void TestDragItPanel::okSlidesOutAndHandsBack() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    w->CMD_Settings_Click();
    s.choose(4, QStringLiteral("Tools"));
    QList<double> lefts;
    const int pumps = s.t.fakes.clock->pumps;
    Form_Settings_DragIt* p = s.panel();
    s.click(p->CMD_OK);
    // Out to the window's right edge without letting events through, then hidden.
    QCOMPARE(s.t.fakes.clock->pumps, pumps);
    QCOMPARE(p->Left(), 19200.0);
    QVERIFY(!p->isVisible());
    QVERIFY(w->isEnabled());
    QCOMPARE(Forms::active(), w);
    QVERIFY(Midi::HuidigMuziekStuk()->Playing());
}

void TestDragItPanel::okSlidesOutLookingAsItIs() {
    // Halfway out the panel looks as it did when OK was pressed, its right half beyond
    // the window's edge; slid in again it shows what has changed since.
    DragItScreens s;
    Form_DragIt* w = s.open();
    w->CMD_Settings_Click();
    s.choose(4, QStringLiteral("Tools"));
    pumpEvents();
    Form_Settings_DragIt* p = s.panel();
    const QImage before = p->grab().toImage();
    // halfway, in pixels, is the x where half the panel's width lies past the window's right edge.
    const int halfway = w->width() - p->width() / 2;
    {
        // The block ends SlideShot's life, removing its filter before the panel is shown again.
        SlideShot slide(p, halfway);
        p->CMD_OK_Click();
        QCOMPARE(slide.shotAt.y(), p->y());
        // The number of panel columns still inside the window at the shot, at most half its width.
        const int shown = w->width() - slide.shotAt.x();
        QVERIFY(shown > 0 && shown <= p->width() / 2);
        // The inside part of the moving panel must match the same columns of the grab taken before
        // OK.
        QVERIFY(samePixels(before.copy(0, 0, shown, p->height()),
                           slide.shot.copy(slide.shotAt.x(), slide.shotAt.y(), shown, p->height()),
                           QRect(0, 0, shown, p->height())));
    }
    // The second half reopens the panel and changes the sound label, so the window must show the
    // new label and not the picture from before the slide.
    w->CMD_Settings_Click();
    s.click(p->CMD_Snd_OnOff);
    pumpEvents();
    const QRect label(p->Label_Geluid_AanUit->mapTo(p, QPoint(0, 0)), p->Label_Geluid_AanUit->size());
    const QImage shown = windowPixels(p->window()).copy(p->geometry());
    QVERIFY(samePixels(shown, p->grab().toImage(), label));
    QVERIFY(!samePixels(shown, before, label));
}

// The sound starts on. Turning it off changes the label's caption and back colour and stops the
// music.
void TestDragItPanel::soundControls() {
    DragItScreens s;
    s.open()->CMD_Settings_Click();
    Form_Settings_DragIt* p = s.panel();
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("AAN"));
    s.click(p->CMD_Snd_OnOff);
    QVERIFY(!Settings::get().GeluidAan);
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("UIT"));
    QCOMPARE(Vb::backColor(p->Label_Geluid_AanUit), 0x00C0C0FFu);
    QVERIFY(!Midi::HuidigMuziekStuk()->Playing());
    // Choosing a piece plays it and switches the sound on.
    p->Combo_Midi->setListIndex(1);
    QVERIFY(Settings::get().GeluidAan);
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("AAN"));
    QVERIFY(Midi::HuidigMuziekStuk()->Playing());
    QVERIFY(
        s.t.fakes.music->log.filter(QStringLiteral("load ")).last().endsWith(QLatin1String("Rustig.mid")));
}

// -1 means "not checked" for that output. The music bar's 0 gives 0 and 50 gives -5000. The wave
// bar runs the other way: 0 gives level 63 and 63 gives 0.
void TestDragItPanel::volumeBars_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("music");
    QTest::addColumn<int>("wave");
    QTest::addRow("music at the top") << "VScroll_Volume_Midi" << 0 << 0 << -1;
    QTest::addRow("music at the bottom") << "VScroll_Volume_Midi" << 50 << -5000 << -1;
    QTest::addRow("wave at the top") << "VScroll_Wav" << 0 << -1 << 63;
    QTest::addRow("wave at the bottom") << "VScroll_Wav" << 63 << -1 << 0;
}

void TestDragItPanel::volumeBars() {
    QFETCH(QString, bar);
    QFETCH(int, value);
    QFETCH(int, music);
    QFETCH(int, wave);
    DragItScreens s;
    s.open();
    Form_Settings_DragIt* p = s.panel();
    // The bars' design values are the levels the game started with.
    QCOMPARE(p->VScroll_Volume_Midi->Value(), 10);
    QCOMPARE(p->VScroll_Wav->Value(), 15);
    p->findChild<VbVScroll*>(bar)->setValue(value);
    if (music != -1) QCOMPARE(s.t.fakes.music->volume, music);
    // Only the low 16 bits of the packed wave volume are compared, against the fake's left
    // channel.
    if (wave != -1) QCOMPARE(quint32(s.t.fakes.sound->left), Sounds::PackWavVolume(wave, wave) & 0xFFFF);
}

void TestDragItPanel::voiceChoice() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    // List index 5 is "Engels", stored as StemIndex 6, one above the list index.
    s.panel()->Stemmen->setListIndex(5);
    QCOMPARE(Settings::get().StemIndex, 6);
    s.writeVoice(QStringLiteral("Engels\\Digischool\\Wild Animals I\\"), QStringLiteral("tiger"),
                 QStringLiteral("Engels"));
    s.clearSounds();
    // Hovering a list name plays that word's file from the chapter's folder for the chosen voice.
    s.hover(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(QStringLiteral("tiger"))));
    QCOMPARE(s.sounds(), QStringList{"Geluiden/Stemmen/Engels/Digischool/Wild Animals I/Engels/tiger.wav"});
}

void TestDragItPanel::switchesBesideALongBackup() {
    // Skips when no peer is configured. The ini turns on the network-share mode before the
    // connection is reopened by open.
    if (OutsideReader::peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    // The classic journal of a network share, where a reader keeps every writer waiting.
    DragItScreens s;
    s.t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\nNetworkShare=true\n");
    s.t.setData(QStringLiteral("Engels Speelbaar"), -1);
    s.t.closeConnection();
    Form_DragIt* w = s.open();
    // A backup reads the file far longer than the program waits for a lock.
    OutsideReader backup(s.t.databasePath(), 20);
    QVERIFY2(backup.holding(), qPrintable(backup.output()));
    s.t.fakes.boxes->clear();
    w->CMD_Settings_Click();
    // Reading the switches must raise no message, and the English switch written before must still
    // enable option 4.
    QCOMPARE(s.t.fakes.boxes->texts(), QStringList());
    QVERIFY(s.panel()->Option_Grootheden(4)->isEnabled());
    // Release must confirm that the reader kept its hold for the whole activation; otherwise the
    // check above proves nothing.
    QVERIFY2(backup.release(), "the backup did not hold its transaction while the panel read");
}

OVANTA_TEST_MAIN(TestDragItPanel)
#include "test_dragit_panel.moc"
