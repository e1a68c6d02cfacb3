/*
 * Builds the DragIt test fixture and the helpers that drive it. The constructor fills the
 * TestProgram `t` with a database of two pupils and sets every listed "Speelbaar" column in Data
 * to -1. It then sets the class, pupil, sound and voices in Settings, writes music, sounds and
 * three word chapters, registers the recording home screen and the DragIt forms, and puts the
 * stage at a fixed size. Tests reach the windows through w(), panel() and home(), which look forms
 * up by name. They drive those windows with synthetic mouse events sent to the stage window, and
 * read back sounds through the fake sound calls.
 */
#include "DragItScreens.h"

#include "DragItTesting.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/DragDrop.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/Stage.h"

#include <QDir>
#include <QTest>

namespace {
// The English chapter folder in backslash form, used for its pictures and for its voices.
const QString kEngels = QStringLiteral("Engels\\Digischool\\Wild Animals I\\");
}

DragItScreens::DragItScreens() {
    t.createDatabase();
    t.addPupil(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("bram123"));
    t.addPupil(QStringLiteral("1A"), QStringLiteral("Anna de Vries"), QStringLiteral("anna12"));
    // The UPDATE has no WHERE, so every Data row gets -1 in each listed column.
    t.sql(QStringLiteral(
        "UPDATE \"Data\" SET \"DragIt Speelbaar\" = -1, \"Nask Speelbaar\" = -1, "
        "\"Elektro Speelbaar\" = -1, \"Engels Speelbaar\" = -1, \"Duits Speelbaar\" = -1, "
        "\"Pneumatiek Speelbaar\" = -1, \"Metaal Speelbaar\" = -1, \"Biologie Speelbaar\" = -1, "
        "\"Voeding_en_Gezondheid Speelbaar\" = -1, \"Technologie Speelbaar\" = -1"));
    // Each fixture starts with an empty picture cache.
    Pictures::clearCache();

    Settings& s = Settings::get();
    s.HuidigeKlas = QStringLiteral("1A");
    s.HuidigeLeerling = QStringLiteral("Bram Jansen");
    s.GeluidAan = true;
    const QStringList voices = ContentTree::defaultVoiceNames();
    // StemNamen is filled from 1 to 8 out of a 0-based list, so defaultVoiceNames must hold at
    // least 8 names.
    for (int i = 1; i <= 8; ++i)
        s.StemNamen[i] = voices[i - 1];
    s.StemIndex = ContentTree::kDefaultVoiceIndex;

    // The files hold only "MThd" bytes; the fake sound records calls rather than playing them.
    t.writeFile(QStringLiteral("Geluiden/MIDI/Growpain.mid"), "MThd");
    t.writeFile(QStringLiteral("Geluiden/MIDI/Rustig.mid"), "MThd");
    t.writeWav(QStringLiteral("Geluiden/Welldone.wav"));
    t.writeWav(QStringLiteral("Geluiden/Fout 04.wav"));

    // The reading boards, an English chapter with voices and extras.
    writeWordChapter(QStringLiteral("Leesplankje\\"), {"1.bmp", "2.bmp", "3.bmp"},
                     {"aap,Aap", "noot,Noot", "mies,Mies"});
    t.writePicture(ContentTree::chapterFile(QStringLiteral("Leesplankje\\"), QStringLiteral("Aap.BMP")));
    t.writePicture(ContentTree::chapterFile(QStringLiteral("Leesplankje\\"), QStringLiteral("Noot.BMP")));
    t.writePicture(ContentTree::chapterFile(QStringLiteral("Leesplankje\\"), QStringLiteral("Mies.BMP")));
    writeWordChapter(QStringLiteral("Merknamen\\"), {"Huis.bmp", "Ster.bmp"},
                     {"Start,Huis", "Favoriet,Ster"});
    // Only lion and tiger get a voice, so zebra has no voice file.
    writeWordChapter(kEngels, {"lion.bmp", "tiger.bmp", "zebra.bmp"}, {"leeuw", "tijger", "zebra"});
    for (const char* w : {"lion", "tiger"})
        writeVoice(kEngels, QString::fromLatin1(w));

    RecordingHome::registerAsHome();
    registerDragItForms();
    // The home screen lies below the games, as in the program.
    home()->Show();
    // The window state is reset first so the fixed 1280 x 720 geometry applies.
    Stage::instance().setWindowState(Qt::WindowNoState);
    Stage::instance().setGeometry(0, 0, 1280, 720);
    // The pointer starts in the corner: a move to where the last test left it would not
    // be reported at all.
    move(QPoint(1279, 719));
    // The second move always changes position, so it is reported.
    move(QPoint(1278, 719));
}

DragItScreens::~DragItScreens() {
    // Ends any drag a test left open, so it cannot carry into the next fixture.
    DragDrop::cancelDrag();
}

Form_DragIt* DragItScreens::open() {
    Form_DragIt* dragIt = w();
    dragIt->Show();
    // VakIndex is set after Show and before InlezenSprites, so the sprites are read for subject 1.
    Settings::get().VakIndex = 1;
    dragIt->InlezenSprites();
    return dragIt;
}

Form_DragIt* DragItScreens::w() const {
    return Forms::touch<Form_DragIt>(QStringLiteral("Form_DragIt"));
}

Form_Settings_DragIt* DragItScreens::panel() const {
    return Forms::touch<Form_Settings_DragIt>(QStringLiteral("Form_Settings_DragIt"));
}

RecordingHome* DragItScreens::home() const {
    return static_cast<RecordingHome*>(Forms::touch(QStringLiteral("Form_Login")));
}

void DragItScreens::choose(int subject, const QString& chapter) {
    Form_Settings_DragIt* p = panel();
    p->Option_Grootheden(subject)->select();
    if (chapter.isEmpty()) return;
    // The chapter must match exactly, case included; a missing one stops the whole run with
    // qFatal.
    const int i = p->Combo_Hoofdstuk->findText(chapter, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) qFatal("no chapter %s", qPrintable(chapter));
    p->Combo_Hoofdstuk->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so it is emitted by hand, as a pupil's choice
    // would.
    emit p->Combo_Hoofdstuk->activated(i);
}

void DragItScreens::chooseWithThePanel(int subject, const QString& chapter) {
    w()->CMD_Settings_Click();
    choose(subject, chapter);
    panel()->CMD_OK_Click();
}

QPoint DragItScreens::at(const QWidget* control, QPoint offset) const {
    // Maps the control's centre plus offset into stage coordinates, the space every mouse helper
    // below uses.
    return control->mapTo(&Stage::instance(), control->rect().center() + offset);
}

void DragItScreens::move(QPoint p) {
    // Events go to the stage's window handle, so they pass through Qt's window event path.
    QTest::mouseMove(Stage::instance().windowHandle(), p);
}

void DragItScreens::press(QPoint p, Qt::MouseButton button) {
    QTest::mousePress(Stage::instance().windowHandle(), button, {}, p);
}

void DragItScreens::release(QPoint p, Qt::MouseButton button) {
    QTest::mouseRelease(Stage::instance().windowHandle(), button, {}, p);
}

void DragItScreens::click(const QWidget* control, Qt::MouseButton button) {
    const QPoint p = at(control);
    move(p);
    press(p, button);
    release(p, button);
}

void DragItScreens::drag(const QWidget* from, QPoint to) {
    const QPoint start = at(from);
    move(start);
    press(start);
    for (int k = 1; k <= 5; ++k)
        move(start + (to - start) * k / 5);
    release(to);
}

int DragItScreens::listSlotOf(const QString& name) const {
    // Scans slots 1 to 15 and returns the first one that is visible within w() and shows this
    // name.
    for (int j = 1; j <= 15; ++j)
        if (w()->Text_Lijst_Naam_Afbeelding(j)->isVisibleTo(w()) &&
            w()->Text_Lijst_Naam_Afbeelding(j)->Text() == name)
            return j;
    return 0;
}

int DragItScreens::pictureOf(const QString& name) const {
    for (int i = 1; i <= 15; ++i)
        if (Vb::tag(w()->Image_Afbeeldingen(i)) == name) return i;
    return 0;
}

QStringList DragItScreens::sounds() const {
    QStringList out;
    // Canonical root with a trailing slash, so a prefix test cannot match a sibling folder with a
    // longer name.
    const QString root = QDir(t.folder()).canonicalPath() + QLatin1Char('/');
    for (const FakeSound::Call& c : std::as_const(t.fakes.sound->calls)) {
        QString p = QDir::cleanPath(c.path);
        const QString canonical = QFileInfo(p).canonicalFilePath();
        // canonicalFilePath is empty for a missing file; the cleaned path is then kept.
        if (!canonical.isEmpty()) p = canonical;
        // A path inside the program folder loses the root, e.g. "Geluiden/Welldone.wav"; any other
        // path is returned as it was asked for.
        out << (p.startsWith(root) ? p.mid(root.size()) : c.path);
    }
    return out;
}

void DragItScreens::clearSounds() {
    // Both the call log and the played list are emptied.
    t.fakes.sound->calls.clear();
    t.fakes.sound->played.clear();
}

void DragItScreens::writeWordChapter(const QString& map, const QStringList& files,
                                     const QStringList& records) const {
    DragItTesting::writeChapter(t, map, files, records);
}

void DragItScreens::writeVoice(const QString& map, const QString& word, const QString& stem) const {
    // The voice path comes from ContentTree::wordVoice for this folder, voice name and word.
    t.writeWav(ContentTree::wordVoice(map, stem, word));
}
