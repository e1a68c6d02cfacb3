/*
 * Runs the home screen's login panel as a step machine whose stage is kept in Settings::StapLogin.
 * Stage 0 fills the class list, stage 1 takes a class and lists its pupils, stage 2 takes a name
 * and moves to 3 (make up a password) or 4 (type the stored one), and "Docent" jumps to stage 7
 * for the teacher's code. Enter in the password box sends the typed text to teacherEnter at stage
 * 7 and to pupilEnter otherwise. TerugZetten brings every control back to stage 0 and reloads the
 * classes. A successful pupil login hands the pupil's row to the menu screen and hides the home
 * screen.
 */
#include "login/LoginPanel.h"

#include "frame/data/AppSettings.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/screens/Screens.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "login/Form_Login.h"
#include "login/Form_Menu.h"
#include "platform/Platform.h"

namespace {
// A null field reads as an empty QString, so callers can compare or prefix it without checking for
// null first.
QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Every class of the table once, in table order. A row without a class cannot be
// chosen; it is left out.
QStringList distinctClasses(Recordset& rs) {
    // Consumes the recordset from its current row to eof, so afterwards it stands at its end.
    // Example: klas values "3A", null, "3B", "3A" give ["3A", "3B"].
    QStringList classes;
    for (; !rs.eof(); rs.MoveNext()) {
        const QString klas = text(rs.Field(QStringLiteral("klas")));
        if (!klas.isEmpty() && !classes.contains(klas)) classes << klas;
    }
    return classes;
}
} // namespace

// Parented to the home form, so the panel is deleted with it; every handler acts on that form's
// controls.
LoginPanel::LoginPanel(Form_Login& home) : QObject(&home), m_home(home) {
    connect(home.List_Naam_Klas, &VbListBox::clicked, this, &LoginPanel::List_Naam_Klas_Click);
    connect(home.List_Naam_Klas, &VbListBox::keyDown, this, &LoginPanel::List_Naam_Klas_KeyDown);
    connect(home.Text_Wachtwoord, &VbTextBox::keyPressed, this, [this](int code, bool& handled) {
        // Only key code 13 (Enter) is taken; any other key is left to the box and `handled` stays
        // untouched.
        if (code != 13) return;
        // The Enter itself never reaches the box.
        handled = true;
        Text_Wachtwoord_Enter();
    });
    connect(home.CMD_Docent, &QPushButton::clicked, this, &LoginPanel::CMD_Docent_Click);
    connect(home.CMD_Help, &QPushButton::clicked, this, &LoginPanel::CMD_Help_Click);
    connect(home.CMD_Toon_Wachtwoord, &QPushButton::clicked, this, &LoginPanel::CMD_Toon_Wachtwoord_Click);
    connect(home.CMD_OSK, &QPushButton::clicked, this, &LoginPanel::CMD_OSK_Click);
    connect(home.CMD_Terug, &QPushButton::clicked, this, &LoginPanel::CMD_Terug_Click);
    connect(home.CMD_Hall_of_Fame, &QPushButton::clicked, this, &LoginPanel::CMD_Hall_of_Fame_Click);
}

// `asking` picks the colour pair of a box that waits for input; false restores the resting pair.
void LoginPanel::passwordColours(bool asking) {
    Vb::setBackColor(m_home.Text_Wachtwoord, asking ? 0x80FF80 : 0x400000);
    Vb::setForeColor(m_home.Text_Wachtwoord, asking ? 0x000000 : 0x00FFFF);
}

void LoginPanel::Inlezen_Klassen() {
    VbListBox* list = m_home.List_Naam_Klas;
    try {
        Database db = Database::open(Database::Access::Read);
        Recordset rs = db.OpenRecordset(QStringLiteral("leerlingen"));
        // The list is cleared only after the recordset has opened, so a failing open leaves the
        // earlier classes in place.
        list->Clear();
        for (const QString& klas : distinctClasses(rs))
            list->AddItem(klas);
        rs.Close();
        db.Close();
    } catch (const StoreError& e) {
        showStoreError(e);
    }
    // Enabling and selecting run after the catch as well, so the panel still moves on after a
    // store error.
    list->setEnabled(true);
    if (list->ListCount() > 0)
        list->setListIndex(0); // its click runs the first step of the login
    else
        Inlog_Stap(); // no pupils yet: still offer the teacher's entry and the hall of fame
}

void LoginPanel::List_Naam_Klas_Click() {
    Sounds::KlikGeluid();
    Inlog_Stap();
}

void LoginPanel::List_Naam_Klas_KeyDown(int key) {
    // Enter takes the chosen item; with none chosen there is nothing to take.
    if (key == 13 && m_home.List_Naam_Klas->ListIndex() >= 0) Inlog_Stap();
}

// Each call performs the step of the current stage and then sets the next stage; stages 3, 4 and 7
// fall to `default` and change nothing.
void LoginPanel::Inlog_Stap() {
    Settings& s = Settings::get();
    VbListBox* list = m_home.List_Naam_Klas;
    m_home.Label_Info->setCaption(QString());
    // Read before any Clear below, since clearing the list also empties its Text.
    const QString chosen = list->Text();
    try {
        Database db = Database::open(Database::Access::Read);
        Recordset rs = db.OpenRecordset(QStringLiteral("leerlingen"));
        switch (s.StapLogin) {
        // Rebuilds the class list in table order and, when the hall-of-fame screen exists, its
        // class combo as well, with "Alle klassen" as the combo's first entry and current text.
        case 0: {
            list->Clear();
            VbComboBox* fameClasses = nullptr;
            if (HallOfFameScreen* fame = Screens::Form_HaOfFa()) {
                fameClasses = fame->Combo_Klas();
                fameClasses->Clear();
                fameClasses->AddItem(QStringLiteral("Alle klassen"));
                fameClasses->setText(QStringLiteral("Alle klassen"));
            }
            for (const QString& klas : distinctClasses(rs)) {
                list->AddItem(klas);
                if (fameClasses) fameClasses->AddItem(klas);
            }
            list->setEnabled(true);
            // Only the back colour is set here; the fore colour keeps whatever passwordColours
            // last gave it.
            Vb::setBackColor(m_home.Text_Wachtwoord, 0x400000);
            s.StapLogin = 1;
            break;
        }
        // Class chosen: "Docent" is locked and "Oeps" (CMD_Terug) enabled until TerugZetten.
        case 1: {
            m_home.CMD_Docent->setEnabled(false);
            m_home.CMD_Terug->setEnabled(true);
            s.HuidigeKlas = chosen;
            m_home.SendArduino(s.HuidigeKlas);
            list->Clear();
            for (; !rs.eof(); rs.MoveNext()) {
                const QVariant naam = rs.Field(QStringLiteral("naam"));
                // A row is listed only when it has a name and a non-null class equal to the chosen
                // one. With class "3A", a row (naam set, klas "3A") is listed, while (naam null,
                // klas "3A") and (naam set, klas null) are skipped.
                if (!naam.isNull() && text(rs.Field(QStringLiteral("klas"))) == s.HuidigeKlas &&
                    !rs.Field(QStringLiteral("klas")).isNull())
                    list->AddItem(naam.toString());
            }
            m_home.Label_Info->setCaption(m_home.InlogTeksten[2]);
            m_home.Label_Klas->setCaption(QStringLiteral(" ") + s.HuidigeKlas);
            // Stage 2 is set even when the class has no pupils, leaving an empty list.
            s.StapLogin = 2;
            break;
        }
        // Name chosen. ZoekLeerlingRij positions `rs` on the pupil's row, and the name is then
        // taken back from that row as stored.
        case 2: {
            s.HuidigeLeerling = chosen;
            m_home.SendArduino(s.HuidigeLeerling);
            list->Clear();
            if (Leerlingen::ZoekLeerlingRij(rs, s.HuidigeKlas, s.HuidigeLeerling)) {
                s.HuidigeLeerling = text(rs.Field(QStringLiteral("naam")));
                m_home.Label_Naam->setCaption(QStringLiteral(" ") + s.HuidigeLeerling);
                const QVariant stored = rs.Field(QStringLiteral("Wachtwoord"));
                if (stored.isNull()) {
                    // The invitation waits for the pupil; nothing else runs meanwhile.
                    rs.Close();
                    db.Close();
                    MsgBox(QStringLiteral("Verzin een wachtwoord van minstens 6 tekens.") + CR + CR +
                           QStringLiteral("Onthoud je wachtwoord of schrijf het ergens op!") + CR + CR +
                           QStringLiteral("Je hebt het de volgende keer nodig.") + CR + CR +
                           QStringLiteral("Klik eerst op 'OK'."));
                    s.StapLogin = 3;
                    m_home.Label_Info->setCaption(m_home.InlogTeksten[3]);
                } else {
                    // The stored password is also kept in Settings for later reads; pupilEnter
                    // itself compares against the row as it stands at Enter.
                    s.StapLogin = 4;
                    m_home.Label_Info->setCaption(m_home.InlogTeksten[4]);
                    s.LeerlingWachtwoord = stored.toString();
                }
                passwordColours(true);
            }
            // These lines run whether or not the row was found; without a row the stage stays 2
            // and the box colours do not change.
            list->setEnabled(false);
            m_home.CMD_Toon_Wachtwoord->setEnabled(true);
            m_home.CMD_OSK->setEnabled(true);
            m_home.Text_Wachtwoord->setEnabled(true);
            m_home.Text_Wachtwoord->setFocus();
            break;
        }
        default:
            break;
        }
        rs.Close();
        db.Close();
    } catch (const StoreError& e) {
        showStoreError(e);
    }
}

// Ends with Inlezen_Klassen, which through the list's click re-enters Inlog_Stap, so with classes
// present the stage is 1 afterwards.
void LoginPanel::TerugZetten() {
    Settings& s = Settings::get();
    // The password stage is over: the keyboard would cover what comes next (the menu's
    // buttons). The next "Toon toetsenbord" shows it again.
    Platform::system().hideOnScreenKeyboard();
    s.StapLogin = 0;
    m_home.Text_Wachtwoord->clear();
    m_home.Text_Wachtwoord->setEnabled(false);
    m_home.List_Naam_Klas->setEnabled(true);
    m_home.CMD_Toon_Wachtwoord->setEnabled(false);
    m_home.CMD_OSK->setEnabled(false);
    m_home.CMD_Terug->setEnabled(false);
    m_home.CMD_Docent->setEnabled(true);
    m_home.Text_Wachtwoord->clear();
    m_home.Text_Wachtwoord->setPasswordChar(QStringLiteral("*"));
    m_home.CMD_Toon_Wachtwoord->setText(QStringLiteral("Toon wachtwoord"));
    passwordColours(false);
    Inlezen_Klassen();
    // Set after Inlezen_Klassen because Inlog_Stap empties Label_Info at its start and would wipe
    // this text.
    m_home.Label_Info->setCaption(m_home.InlogTeksten[1]);
    m_home.Label_Klas->setCaption(QString());
    m_home.Label_Naam->setCaption(QString());
}

// Stage 7 routes the next Enter in the password box to teacherEnter; the class list is locked
// meanwhile.
void LoginPanel::CMD_Docent_Click() {
    Sounds::KlikGeluid();
    m_home.List_Naam_Klas->setEnabled(false);
    m_home.CMD_Terug->setEnabled(true);
    m_home.Text_Wachtwoord->setEnabled(true);
    m_home.Text_Wachtwoord->setFocus();
    m_home.Label_Info->setCaption(m_home.InlogTeksten[5]);
    passwordColours(true);
    Settings::get().StapLogin = 7;
}

void LoginPanel::Text_Wachtwoord_Enter() {
    const QString typed = m_home.Text_Wachtwoord->text();
    if (Settings::get().StapLogin == 7)
        teacherEnter(typed);
    else
        pupilEnter(typed);
}

// Every path ends in TerugZetten, so the panel is back at the class choice whether the code was
// right, wrong or unset.
void LoginPanel::teacherEnter(const QString& typed) {
    Settings& s = Settings::get();
    // An empty code would let an empty Enter in.
    if (s.DocentCode.isEmpty()) {
        MsgBox(AppSettings::noTeacherCodeMessage(), MessageBoxes::Buttons::Ok,
               MessageBoxes::Icon::Exclamation);
        TerugZetten();
        return;
    }
    if (typed != s.DocentCode) {
        MsgBox(QStringLiteral("Niet het juiste wachtwoord"), MessageBoxes::Buttons::Ok,
               MessageBoxes::Icon::Critical, QStringLiteral("Jammer he."));
        TerugZetten();
        return;
    }
    // The panel is reset before the home screen hides, so it shows the class choice again when it
    // comes back.
    TerugZetten();
    s.StapDocent = 0;
    m_home.TimerGrootheidWissel->setEnabled(false);
    m_home.Timer_Focus->setEnabled(false);
    s.DirectXLoopAan = false;
    m_home.Hide();
    if (TeacherScreen* docent = Screens::Form_Docent()) docent->Show();
}

// The length counts QString units: "abc12" (5) is refused with the box emptied, while "abc123"
// goes on.
void LoginPanel::pupilEnter(const QString& typed) {
    Settings& s = Settings::get();
    if (typed.size() < kMinimumPassword) {
        MsgBox(QStringLiteral("Het wachtwoord moet minstens 6 tekens lang zijn."));
        m_home.Text_Wachtwoord->clear();
        m_home.Text_Wachtwoord->setFocus();
        return;
    }
    MenuRow row;
    bool found = false, firstLogin = false, accepted = false;
    // One look at the pupil's row; false when it has no password yet and this look may
    // not write one.
    const auto login = [&](Database::Access access) {
        Database db = Database::open(access);
        Recordset rs = db.OpenRecordset(QStringLiteral("leerlingen"));
        found = Leerlingen::ZoekLeerlingRij(rs, s.HuidigeKlas, s.HuidigeLeerling);
        if (found) {
            // The row as it is now decides: a password the teacher cleared meanwhile
            // is made up again, and no value kept from an earlier choice is trusted.
            const QVariant stored = rs.Field(QStringLiteral("Wachtwoord"));
            if (stored.isNull()) {
                // A read-only look stops here without writing; the caller then repeats the look
                // with the write lock.
                if (access == Database::Access::Read) return false;
                const QDateTime now = Platform::clock().currentDateTime();
                rs.Edit();
                rs.SetField(QStringLiteral("Wachtwoord"), typed);
                // The date is stored as ISO text, for example "yyyy-MM-dd", and the time as
                // "HH:mm:ss".
                rs.SetField(QStringLiteral("Inlog Datum"), now.date().toString(Qt::ISODate));
                rs.SetField(QStringLiteral("Inlog Tijd"), now.time().toString(QStringLiteral("HH:mm:ss")));
                rs.Update();
                m_home.Text_Wachtwoord->clear();
                firstLogin = accepted = true;
            } else {
                accepted = typed == stored.toString();
            }
            if (accepted)
                row = {text(rs.Field(QStringLiteral("naam"))), text(rs.Field(QStringLiteral("klas"))),
                       rs.Field(QStringLiteral("Natuurkunde_01")), rs.Field(QStringLiteral("Elektro_01")),
                       rs.Field(QStringLiteral("Elektro_02"))};
        }
        rs.Close();
        db.Close();
        return true;
    };
    try {
        // A pupil with a password stores nothing: the login only reads, so a backup or
        // another PC reading the file never keeps the pupil out. Only a first password
        // takes the write lock, and the row is looked at again under it.
        if (!login(Database::Access::Read)) login(Database::Access::Write);
    } catch (const StoreError& e) {
        showStoreError(e);
        return;
    }
    // The panel stays at its stage; the pupil has to press "Oeps" to choose again.
    if (!found) {
        MsgBox(QStringLiteral("Je naam is niet gevonden.") + CR + CR +
               QStringLiteral("Klik op 'Oeps' en kies opnieuw je klas en je naam."));
        return;
    }
    // The typed text is left in the box so the pupil can correct it.
    if (!accepted) {
        MsgBox(QStringLiteral("Je wachtwoord is niet correct ingevoerd!"));
        return;
    }
    if (firstLogin)
        MsgBox(QStringLiteral("Je wachtwoord is opgeslagen.") + CR + CR +
               QStringLiteral("Noteer het ergens, vergeten is niet weten!"));
    handOverToMenu(firstLogin, row);
}

// Stops the home screen's animation timers and holds its GIF before the menu shows. On a first
// login the menu labels are filled before the reset; otherwise the reset runs first and queued
// events are processed before the labels are filled.
void LoginPanel::handOverToMenu(bool firstLogin, const MenuRow& row) {
    Settings& s = Settings::get();
    s.DirectXLoopAan = false;
    for (VbTimer* t :
         {m_home.Timer_Focus, m_home.Timer_Objects, m_home.TimerGrootheidWissel, m_home.Timer_Gif})
        t->setEnabled(false);
    m_home.QProGIF->setHeld(true);
    if (firstLogin) {
        fillMenuLabels(row, true);
        TerugZetten();
    } else {
        TerugZetten();
        Platform::clock().pumpEvents();
        fillMenuLabels(row, false);
    }
    if (Form* menu = Screens::Form_Menu()) menu->Show();
    if (s.GeluidAan)
        Sounds::play(firstLogin ? QStringLiteral("\\Geluiden\\War.wav")
                                : QStringLiteral("\\Geluiden\\Menu 01.wav"),
                     Sound::Async);
    m_home.Hide();
}

// Only acts when the menu screen exists and is a Form_Menu. The three score fields go to
// Label_Scores[1..3]; a null field reads "Niet gespeeld!". The value 12345 shows as "12345" on a
// first login and as "Score : 12345" otherwise.
void LoginPanel::fillMenuLabels(const MenuRow& row, bool firstLogin) {
    auto* menu = qobject_cast<Form_Menu*>(Screens::Form_Menu());
    if (!menu) return;
    menu->Label_Menu_Naam->setCaption(QStringLiteral(" ") + row.naam);
    menu->Label_Menu_Klas->setCaption(QStringLiteral(" ") + row.klas);
    const QVariant times[3] = {row.natuurkunde01, row.elektro01, row.elektro02};
    for (int i = 0; i < 3; ++i) {
        QString caption;
        if (times[i].isNull())
            caption = QStringLiteral("Niet gespeeld!");
        else
            caption = (firstLogin ? QString() : QStringLiteral("Score : ")) +
                      QString::number(times[i].toLongLong());
        menu->Label_Scores[i + 1]->setCaption(caption);
    }
}

// Only stages 1, 2 and 4 have a text; any other stage, such as 3 or 7, gives an empty string,
// which CMD_Help_Click still shows.
QString LoginPanel::helpText(int stage) {
    switch (stage) {
    case 1:
        return QStringLiteral("Om in te loggen klik je eerst op je klas en daarna op je naam.") + CR + CR +
               QStringLiteral("De eerste keer moet je een zelf verzonnen wachtwoord invoeren.") + CR + CR +
               QStringLiteral("Daarna kun je Trainen en Gamen.") + CR + CR + CR +
               QStringLiteral("Wanneer je klas niet in de lijst staat, meld je dat bij de leraar.") + CR;
    case 2:
        return QStringLiteral("Wanneer je per ongeluk een verkeerde klas gekozen hebt") + CR +
               QStringLiteral("kun je op 'Oeps' klikken.") + CR + CR +
               QStringLiteral("Je kunt dan opnieuw een klas selecteren.") + CR + CR +
               QStringLiteral("Wanneer je naam niet in de lijst staat, meld je dat bij de leraar.") + CR;
    case 4:
        return QStringLiteral("Wanneer je per ongeluk een verkeerde naam gekozen hebt") + CR +
               QStringLiteral("kun je op 'Oeps' klikken.") + CR + CR +
               QStringLiteral("Je kunt dan opnieuw een klas en naam selecteren.") + CR + CR +
               QStringLiteral("Heb je de juiste klas en naam geselecteerd, dan kun je") + CR +
               QStringLiteral("het wachtwoord invoeren dat je de eerste keer gekozen hebt.") + CR;
    default:
        return QString();
    }
}

void LoginPanel::CMD_Help_Click() {
    Sounds::KlikGeluid();
    if (Settings::get().GeluidAan) Sounds::play(QStringLiteral("\\Geluiden\\Help!.wav"), Sound::Async);
    MsgBox(helpText(Settings::get().StapLogin), MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information,
           QStringLiteral("Info"));
    // Focus returns to the box only at stage 4, where a stored password is being typed.
    if (Settings::get().StapLogin == 4) m_home.Text_Wachtwoord->setFocus();
}

void LoginPanel::CMD_Toon_Wachtwoord_Click() {
    Sounds::KlikGeluid();
    // The toggle is keyed on the current mask character: "*" means hidden, anything else means
    // shown.
    if (m_home.Text_Wachtwoord->passwordChar() == QLatin1String("*")) {
        m_home.Text_Wachtwoord->setPasswordChar(QString());
        m_home.CMD_Toon_Wachtwoord->setText(QStringLiteral("Verberg wachtwoord"));
    } else {
        m_home.Text_Wachtwoord->setPasswordChar(QStringLiteral("*"));
        m_home.CMD_Toon_Wachtwoord->setText(QStringLiteral("Toon wachtwoord"));
    }
    m_home.Text_Wachtwoord->setFocus();
}

void LoginPanel::CMD_OSK_Click() {
    // Started by absolute path, without a shell; no keyboard installed is no error.
    Platform::system().startOnScreenKeyboard();
    m_home.Text_Wachtwoord->setFocus();
}

void LoginPanel::CMD_Terug_Click() {
    // Disabled ahead of the reset, which disables it too; the fixed text goes to SendArduino
    // before the reset.
    m_home.CMD_Terug->setEnabled(false);
    m_home.SendArduino(QStringLiteral("LOG IN  "));
    TerugZetten();
}

void LoginPanel::CMD_Hall_of_Fame_Click() {
    // Only Timer_Objects is stopped here, unlike the menu hand-over, which stops four timers.
    Platform::system().hideOnScreenKeyboard();
    m_home.Timer_Objects->setEnabled(false);
    m_home.SendArduino(QStringLiteral("- FAME -"));
    if (HallOfFameScreen* fame = Screens::Form_HaOfFa()) fame->Show();
    m_home.Hide();
}

// Acts only while Caps Lock is held down, reading the toggle state at that key press.
void LoginPanel::capsLockOnKey() {
    const System::KeyState k = Platform::system().capsLock();
    if (!k.down) return;
    m_home.Label_Caps_Lock->setVisible(k.toggledOn);
}

void LoginPanel::capsLockAtActivation() {
    const System::KeyState k = Platform::system().capsLock();
    // At activation the label is set only when Caps Lock is not held, leaving a key being pressed
    // to capsLockOnKey.
    if (k.down) return;
    m_home.Label_Caps_Lock->setVisible(k.toggledOn);
}
