/*
 * Builds one test's program for the hall-of-fame screen and drives it as a user would. The
 * constructor optionally creates the database, switches sound on and registers the recording home
 * screen, a recording start dialog and the hall-of-fame forms; the accessors then fetch those same
 * instances through Forms::touch or Screens. pick and choose imitate drop-down selections, while
 * items and played read back list contents and sound calls for the assertions.
 */
#include "FameTesting.h"

#include "frame/state/Settings.h"

FameFixture::FameFixture(bool withDatabase) {
    if (withDatabase) t.createDatabase();
    // Sound is switched on so that the ranking's fireworks reach the fake sound and played() can
    // count them.
    Settings::get().GeluidAan = true;
    RecordingHome::registerAsHome();
    Forms::registerForm(QStringLiteral("Form_Speelbaar"), [] { return new RecordingStartDialog(); });
    registerHallOfFameForms();
}

RecordingHome* FameFixture::home() {
    return static_cast<RecordingHome*>(Forms::touch(QStringLiteral("Form_Login")));
}

RecordingStartDialog* FameFixture::startDialog() {
    return static_cast<RecordingStartDialog*>(Forms::touch(QStringLiteral("Form_Speelbaar")));
}

Form_HaOfFa* FameFixture::fame() {
    return static_cast<Form_HaOfFa*>(Screens::Form_HaOfFa());
}

void FameFixture::listClasses(const QStringList& classes) {
    VbComboBox* box = Screens::Form_HaOfFa()->Combo_Klas();
    box->Clear();
    box->AddItem(Fame::kAlleKlassen);
    box->setText(Fame::kAlleKlassen);
    for (const QString& k : classes)
        if (box->findText(k) < 0) box->AddItem(k);
}

Form_HaOfFa* FameFixture::openWithClasses(const QStringList& classes) {
    listClasses(classes);
    fame()->Show();
    return fame();
}

bool FameFixture::pick(VbComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 || !box->isEnabled()) return false;
    // What the drop-down does when the user picks: a change of index (when it is
    // one), then the activation.
    box->setCurrentIndex(i);
    emit box->activated(i);
    return true;
}

bool FameFixture::choose(const QString& subject, const QString& chapter, const QString& kind) {
    Form_HaOfFa* f = fame();
    return pick(f->Combo_Vak, subject) && pick(f->Combo_Hoofdstuk, chapter) &&
           pick(f->Combo_Gamen_Trainen, kind);
}

QStringList FameFixture::items(const VbListBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList FameFixture::items(const VbComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

int FameFixture::played(const QString& fileName) const {
    int n = 0;
    for (const FakeSound::Call& c : std::as_const(t.fakes.sound->calls))
        if (c.path.endsWith(fileName)) ++n;
    return n;
}
