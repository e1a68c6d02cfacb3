/*
 * Runs the start-up check on whether pupils may play, as a small login dialog. Form_Load reads the
 * settings row of the "Data" table in one read-only operation and sets the teacher code, the
 * Arduino search and whether the program is closed. A playable program hides the dialog and marks
 * it invisible, so startProgram does not show it. A closed program disables the home screen and
 * waits for the teacher code. A correct code unlocks the home screen, and a wrong code, Cancel,
 * Escape or closing the window ends the program.
 */
#include "frame/screens/Form_Speelbaar.h"

#include "frame/data/AppSettings.h"
#include "frame/data/Store.h"
#include "frame/screens/Screens.h"
#include "frame/services/EndProgram.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Resolutie.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

Form_Speelbaar::Form_Speelbaar() : Form(QStringLiteral("Form_Speelbaar"), Kind::Dialog) {
    setWindowTitle(QStringLiteral("Login"));
    setFixedSize(Look::px(4560), Look::px(4800));

    const QFont narrow12 = Look::font(QStringLiteral("Arial Narrow"), 12, true);
    const QFont narrow9 = Look::font(QStringLiteral("Arial Narrow"), 9.75, true);

    Text_Info = new VbMemo(this, "Text_Info", Look::twips(120, 120, 4324, 2055));
    Text_Info->setEnabled(false);
    Text_Info->setFont(narrow12);
    Text_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text_Info->document()->setDocumentMargin(2);

    Frame1 = new VbFrame(this, "Frame1", Look::twips(120, 2280, 4335, 1335));
    Label_Wachtwoord1 = new VbLabel(Frame1, "Label_Wachtwoord(1)", Look::twips(120, 240, 1080, 270),
                                    QStringLiteral("Wachtwoord"));
    Label_Wachtwoord1->setEnabled(false);
    Label_Wachtwoord1->setFont(narrow9);
    Label_Wachtwoord1->setAutoFillBackground(false);
    Text_Wachtwoord = new VbTextBox(Frame1, "Text_Wachtwoord", Look::twips(1440, 240, 2610, 345));
    Text_Wachtwoord->setPasswordChar(QStringLiteral("*"));
    CMD_OK = new VbButton(Frame1, "CMD_OK", Look::twips(1440, 720, 1140, 390), QStringLiteral("OK"));
    CMD_OK->setFont(narrow9);
    CMD_OK->setDefault(true);
    CMD_Cancel =
        new VbButton(Frame1, "CMD_Cancel", Look::twips(2880, 720, 1140, 390), QStringLiteral("Cancel"));
    CMD_Cancel->setFont(narrow9);

    Frame2 = new VbFrame(this, "Frame2", Look::twips(120, 3720, 4335, 975));
    CMD_HallOfFame = new VbButton(Frame2, "CMD_HallOfFame", Look::twips(240, 360, 3855, 390),
                                  QStringLiteral("Hall Of Fame"));
    CMD_HallOfFame->setFont(Look::font(QStringLiteral("MS Sans Serif"), 8.25, true));

    // OK, its default-button role and Enter in the code field all lead to the same check,
    // CMD_OK_Click.
    connect(CMD_OK, &QPushButton::clicked, this, [this] { CMD_OK_Click(); });
    connect(CMD_Cancel, &QPushButton::clicked, this, [this] { CMD_Cancel_Click(); });
    connect(CMD_HallOfFame, &QPushButton::clicked, this, [this] { CMD_HallOfFame_Click(); });
    connect(Text_Wachtwoord, &QLineEdit::returnPressed, this, [this] { CMD_OK_Click(); });
}

// m_invisible is set both when the program is playable and when the settings could not be read, so
// in either case the dialog is not shown here.
void Form_Speelbaar::startProgram() {
    auto* dialog = qobject_cast<Form_Speelbaar*>(Forms::touch(QStringLiteral("Form_Speelbaar")));
    if (dialog && !dialog->madeInvisible()) dialog->Show();
}

QString Form_Speelbaar::closedText() {
    return QStringLiteral("Het programma is momenteel gesloten.") + CRLF +
           QStringLiteral("Er kan dus niet geoefend worden!") + CRLF + CRLF +
           QStringLiteral("Voer het wachtwoord in voor docentopties.");
}

QString Form_Speelbaar::activationText() {
    return QStringLiteral("Het programma is momenteel gesloten.") + CRLF +
           QStringLiteral("Er kan dus niet geoefend worden!") + CRLF + CRLF +
           QStringLiteral("De HALL OF FAME is wel beschikbaar.") + CRLF + CRLF +
           QStringLiteral("Voer het wachtwoord in voor docentopties.");
}

void Form_Speelbaar::Form_Load() {
    // A keyboard that an earlier run left shown (a run that was killed, say) would cover
    // the screens from the first moment.
    Platform::system().hideOnScreenKeyboard();
    // Everything here runs with the sound off; it comes on as the very last step.
    if (Form* start = Screens::Form_Start()) start->Show();
    OpenDeDatabaseData();
    TouchBeschikbaar();
    Settings::get().GeluidAan = true;
    Settings::get().MuziekGestopt = false;
}

// Only the first row of "Data" is read. The values are copied out and the operation closed before
// any message box appears, so no transaction stays open while the person reads.
void Form_Speelbaar::OpenDeDatabaseData() {
    Settings& s = Settings::get();
    QVariant wachtwoord, zoekArduino, speelbaar;
    try {
        Database db = Database::open(Database::Access::Read);
        Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
        // An empty table is turned into a StoreError so that it ends the program through the same
        // path as a database failure.
        if (rs.eof())
            throw StoreError(QStringLiteral("De tabel \"Data\" in de database heeft geen instellingen."));
        wachtwoord = rs.Field(QStringLiteral("wachtwoord"));
        zoekArduino = rs.Field(QStringLiteral("Zoek Arduino"));
        speelbaar = rs.Field(QStringLiteral("Speelbaar"));
        rs.Close();
        db.Close();
    } catch (const StoreError& e) {
        // Without the settings row the program cannot decide who may play.
        MsgBox(e.message() + CRLF + CRLF + QStringLiteral("Het programma wordt afgesloten."),
               MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Critical);
        // Exit code 1 marks the failed start. m_invisible keeps startProgram from showing a dialog
        // for a program that is ending.
        EndProgram::restoreDisplayAndEnd(1);
        m_invisible = true;
        return;
    }

    // Said once, at the start: the program runs, but no result will be kept.
    if (const QString& readOnly = Store::instance().readOnlyMessage(); !readOnly.isEmpty())
        MsgBox(readOnly, MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Exclamation);

    // A Null password leaves only the suffix, so with an empty suffix the code is empty and
    // CMD_OK_Click refuses every entry.
    s.DocentCode =
        (wachtwoord.isNull() ? QString() : wachtwoord.toString()) + AppSettings::current().teacherCodeSuffix;
    // A value that is neither true nor false (Null, say) leaves ZoekArduino as it was.
    if (isTrue(zoekArduino))
        s.ZoekArduino = true;
    else if (isFalse(zoekArduino))
        s.ZoekArduino = false;

    // A Speelbaar that is neither true nor false changes nothing: the home screen stays enabled,
    // and the dialog keeps its text and its place in startProgram.
    if (isTrue(speelbaar)) {
        m_invisible = true;
        s.ProgrammaGesloten = false;
        hide();
    } else if (isFalse(speelbaar)) {
        if (HomeScreen* home = Screens::Form_Login()) home->setEnabled(false);
        s.ProgrammaGesloten = true;
        Text_Info->setText(closedText());
    }
}

// Shows on the home screen whether a mouse button is down and whether a touch screen is present.
// The green back colour marks a pressed button or an absent touch screen. When a touch screen is
// found, a message warns that some results will not be stored.
void Form_Speelbaar::TouchBeschikbaar() {
    HomeScreen* home = Screens::Form_Login();
    if (!home) return;
    System& sys = Platform::system();
    if (sys.mouseButtons() != 0) {
        home->Label_Status_Muis_Waarde()->setCaption(QStringLiteral("True"));
        Vb::setBackColor(home->Label_Status_Muis_Waarde(), 0x80FF80);
    } else {
        home->Label_Status_Muis_Waarde()->setCaption(QStringLiteral("False"));
    }
    if (!sys.touchScreenPresent()) {
        home->Label_Status_TouchScreen_Waarde()->setCaption(QStringLiteral("False"));
        Vb::setBackColor(home->Label_Status_TouchScreen_Waarde(), 0x80FF80);
    } else {
        home->Label_Status_TouchScreen_Waarde()->setCaption(QStringLiteral("True"));
        // Pending events are handled before the modal message box opens.
        Platform::clock().pumpEvents();
        MsgBox(QStringLiteral("Er is een aanraakscherm gevonden.") + CR +
                   QStringLiteral("Van sommige onderdelen worden de resultaten niet opgeslagen.") + CR +
                   QStringLiteral("Wanneer van toepassing wordt dat gemeld."),
               MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information, QStringLiteral("Let op!"));
    }
}

void Form_Speelbaar::showEvent(QShowEvent* e) {
    // Centred on the screen as it is when the dialog first appears, that is after the
    // start-up has switched the display.
    if (!m_placed) {
        // The screen's centre minus the dialog's own centre gives the top-left corner that centres
        // the dialog.
        if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
        m_placed = true;
    }
    Form::showEvent(e);
}

// Each activation replaces the text that OpenDeDatabaseData set with the longer one that also
// offers the hall of fame.
void Form_Speelbaar::Form_Activate() {
    Text_Info->setText(activationText());
    // Typing goes to the code at once, also when the dialog comes back after the hall
    // of fame (whose button had the focus last).
    Text_Wachtwoord->setFocus();
}

void Form_Speelbaar::CMD_OK_Click() {
    Settings& s = Settings::get();
    // An empty code would let an empty Enter in.
    if (s.DocentCode.isEmpty()) {
        // With no teacher code there is nothing to unlock with, so the program ends after the
        // message.
        MsgBox(AppSettings::noTeacherCodeMessage(), MessageBoxes::Buttons::Ok,
               MessageBoxes::Icon::Exclamation);
        EndProgram::restoreDisplayAndEnd();
        return;
    }
    // A correct code clears the field, so the code does not stay in the box. It also sets the
    // teacher screen's Speelbaar check to 0 and enables the home screen.
    if (Text_Wachtwoord->text() == s.DocentCode) {
        Text_Wachtwoord->clear();
        if (TeacherScreen* docent = Screens::Form_Docent()) docent->Check_Speelbaar()->setValue(0);
        if (HomeScreen* home = Screens::Form_Login()) home->setEnabled(true);
        Hide();
        return;
    }
    // One wrong code ends the program; there is no second try.
    MsgBox(QStringLiteral("Helaas Pindakaas"));
    EndProgram::restoreDisplayAndEnd();
}

// Cancel, Escape (through keyPressEvent) and closing the window all end the program the same way,
// restoring the display first.
void Form_Speelbaar::CMD_Cancel_Click() {
    EndProgram::restoreDisplayAndEnd();
}

void Form_Speelbaar::Form_Unload() {
    EndProgram::restoreDisplayAndEnd();
}

void Form_Speelbaar::CMD_HallOfFame_Click() {
    // The dialog stays where it is; Form_Activate gives the code field the focus again when the
    // dialog comes back.
    if (HallOfFameScreen* fame = Screens::Form_HaOfFa()) fame->Show();
}

void Form_Speelbaar::keyPressEvent(QKeyEvent* e) {
    // Escape is taken here and not passed on to Form, so it always ends the program.
    if (e->key() == Qt::Key_Escape) {
        CMD_Cancel_Click();
        return;
    }
    Form::keyPressEvent(e);
}
