/*
 * Builds each drill test's program: it resets the drill state, installs a scripted random source
 * whose pointer the fixture keeps, optionally creates a database holding one pupil, registers a
 * recording home and menu, fills the settings as the home screen's load would, blocks the drills'
 * blink and rest timers, and shows the home form. The accessors fetch forms by name through
 * Forms::touch. The helpers click, drop and tick the rest timer directly. The destructor kills a
 * stopwatch that is still running.
 */
#include "DrillFixture.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/services/Stopwatch.h"
#include "frame/state/Settings.h"

DrillFixture::DrillFixture(bool withDatabase) {
    DrillState::reset();
    auto r = std::make_unique<ScriptedRandom>();
    // The raw pointer is taken before ownership moves to Platform, so tests can still script and
    // count draws on the installed source.
    random = r.get();
    Platform::setRandom(std::move(r));
    if (withDatabase) {
        t.createDatabase();
        t.addPupil(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("bram123"));
    }
    RecordingHome::registerAsHome();
    Forms::registerForm(QStringLiteral("Form_Menu"), [] { return new RecordingMenu(); });
    registerDrillForms();

    Settings& s = Settings::get();
    const QStringList voices = ContentTree::defaultVoiceNames();
    for (int i = 1; i <= 8; ++i)
        s.StemNamen[std::size_t(i)] = voices[i - 1];
    s.StemIndex = ContentTree::kDefaultVoiceIndex;
    s.GeluidAan = true;
    s.HuidigeKlas = QStringLiteral("1A");
    s.HuidigeLeerling = QStringLiteral("Bram Jansen");

    // What the home screen's load does to the drills.
    drill(2)->LabelEenheidSymbool(3)->setCaption(QString(QChar(87)));
    for (int tag = 1; tag <= 3; ++tag)
        for (int row = 1; row <= 3; ++row) {
            s.KleurGrootheid[std::size_t(tag)][std::size_t(row)] =
                Vb::foreColor(drill(tag)->LabelGrootheid(row));
            s.KleurEenheid[std::size_t(tag)][std::size_t(row)] = Vb::foreColor(drill(tag)->LabelEenheid(row));
        }
    // The tests tick the blinking and the rest themselves; on a busy machine the real
    // timers would tick in between as well and change what a test counts.
    for (int tag = 1; tag <= 3; ++tag) {
        drill(tag)->Timer_Knipper->blockSignals(true);
        drill(tag)->Timer_Rust->blockSignals(true);
    }
    home()->Show();
}

DrillFixture::~DrillFixture() {
    if (Settings::get().TijdTimerAan) Stopwatch::KillTimer(Settings::get().TijdTimerId);
}

Form_Drill* DrillFixture::drill(int tag) {
    return qobject_cast<Form_Drill*>(Forms::touch(DrillDesign::drill(tag).formName));
}

RecordingHome* DrillFixture::home() {
    return qobject_cast<RecordingHome*>(Forms::touch(QStringLiteral("Form_Login")));
}

RecordingMenu* DrillFixture::menu() {
    return static_cast<RecordingMenu*>(Forms::touch(QStringLiteral("Form_Menu")));
}

Form_Drill* DrillFixture::open(int tag) {
    Form_Drill* d = drill(tag);
    d->Show();
    // The menu is hidden only if it already exists, so opening a drill does not create one.
    if (Form* m = Forms::existing(QStringLiteral("Form_Menu"))) m->Hide();
    return d;
}

void DrillFixture::choose(Form_Drill* d, int mode) {
    d->Option_Game[std::size_t(mode)]->click();
}

void DrillFixture::startGame(Form_Drill* d, int mode) {
    choose(d, mode);
    d->CMD_Start->click();
}

void DrillFixture::drop(Form_Drill* d, int row) {
    d->LabelGrootheid_DragDrop(row);
}

int DrillFixture::rightRow(Form_Drill* d) {
    return d->design().rowOf(d->LinkItem());
}

int DrillFixture::wrongRow(Form_Drill* d) {
    // Maps 1 to 2, 2 to 3 and 3 to 1, so it differs from rightRow whenever that is 1..3.
    return rightRow(d) % 3 + 1;
}

void DrillFixture::finishRest(Form_Drill* d) {
    // The cap of 200 ticks keeps a rest that never ends from hanging the test.
    for (int i = 0; i < 200 && d->Timer_Rust->Enabled(); ++i)
        d->Timer_Rust_Timer();
}

QStringList DrillFixture::played() const {
    QStringList out;
    for (const QString& p : t.fakes.sound->played)
        out << QDir(t.folder()).relativeFilePath(p);
    return out;
}

QVariant DrillFixture::storedTime(const QString& column) {
    return t.pupilField(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), column);
}
