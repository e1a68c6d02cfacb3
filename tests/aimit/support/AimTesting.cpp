/*
 * Builds the setting each AimIt test runs in, and acts for the player. The constructor prepares
 * the test program's database, settings and first music file, then registers the forms. game and
 * panel reach the two forms through Forms::touch. The other helpers write content files, press and
 * pick on the panel, aim and fire, and read back the calls the fake sound player records.
 */
#include "AimTesting.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"

#include <QFileInfo>
#include <QTest>

AimFixture::AimFixture() {
    t.createDatabase();
    Settings& s = Settings::get();
    const QStringList voices = ContentTree::defaultVoiceNames();
    // Slots 1 to 8 take default voice names 0 to 7, so that list must hold at least eight.
    for (int i = 1; i <= 8; ++i)
        s.StemNamen[i] = voices.at(i - 1);
    s.StemIndex = ContentTree::kDefaultVoiceIndex;
    s.GeluidAan = true;
    // As installed: the piece AimIt starts with is there.
    t.writeFile(QStringLiteral("Geluiden/MIDI/Klassiek.mid"), "MThd");
    registerAimItForms();
}

Form_AimIt* AimFixture::game() {
    return Forms::touch<Form_AimIt>(QStringLiteral("Form_AimIt"));
}

Form_Settings_AimIt* AimFixture::panel() {
    return Forms::touch<Form_Settings_AimIt>(QStringLiteral("Form_Settings_AimIt"));
}

Form_AimIt* AimFixture::open() {
    Form_AimIt* g = game();
    g->Show();
    // Events are pumped so that what Show sets off has run before the test looks.
    pumpEvents();
    return g;
}

void AimFixture::writeChapter(const QString& folder, const QStringList& files, const QStringList& voiced) {
    QStringList words;
    for (const QString& f : files) {
        t.writePicture(QStringLiteral("Afbeeldingen/DirectX/") + folder + f);
        // chopped(4) drops a four-character extension: "Appel.bmp" becomes the word "nl Appel".
        words << QStringLiteral("nl ") + f.chopped(4);
    }
    t.writeFile(QStringLiteral("Afbeeldingen/DirectX/") + folder + QStringLiteral("Nederlands.txt"),
                words.join(QStringLiteral("\r\n")).toLatin1());
    for (const QString& v : voiced)
        t.writeWav(QStringLiteral("Geluiden/Stemmen/") + folder + QStringLiteral("Narrator/") + v +
                   QStringLiteral(".wav"));
}

void AimFixture::writeEffects() {
    t.writeWav(QStringLiteral("Geluiden/Laser.wav"));
    t.writeWav(QStringLiteral("Geluiden/Laser gemist.wav"));
    t.writePicture(QStringLiteral("Afbeeldingen/Algemeen/Bril_Links.bmp"), QSize(8, 8), Qt::red);
    t.writePicture(QStringLiteral("Afbeeldingen/Algemeen/Bril_Rechts.bmp"), QSize(8, 8), Qt::blue);
}

void AimFixture::pressSubject(int vak) {
    VbOption* o = panel()->Option_Grootheden.at(vak);
    QTest::mouseClick(o, Qt::LeftButton);
}

bool AimFixture::pick(VbComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Only an exact, case-sensitive match on an enabled box is chosen; otherwise nothing changes
    // and false comes back.
    if (i < 0 || !box->isEnabled()) return false;
    box->choose(i);
    return true;
}

bool AimFixture::pickChapter(const QString& text) {
    return pick(panel()->Combo_Hoofdstuk, text);
}

QStringList AimFixture::items(const VbComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void AimFixture::aim(Aim::Side side, int v) {
    game()->side(side).scroll->setValue(v);
}

void AimFixture::fire(Aim::Side side) {
    QTest::mouseClick(game()->side(side).fire, Qt::LeftButton);
}

void AimFixture::moveOverPlayArea() {
    // A spot of the bare play area, left of the column and below the labels; one pixel
    // aside each time, since the pointer staying put is no move.
    static int step = 0;
    // x alternates between 600 and 601 from one call to the next.
    QTest::mouseMove(game()->Picture_Main_Holder(), QPoint(600 + (step++ % 2), 690));
    pumpEvents();
}

QStringList AimFixture::played() const {
    QStringList out;
    for (const FakeSound::Call& c : std::as_const(t.fakes.sound->calls))
        out << QFileInfo(c.path).fileName();
    return out;
}

void AimFixture::clearSounds() {
    // Both the call list and the played list are emptied, so played() starts afresh.
    t.fakes.sound->calls.clear();
    t.fakes.sound->played.clear();
}
