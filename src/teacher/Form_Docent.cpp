/*
 * The teacher's screen: a class and pupil panel walked through a step number kept in
 * Settings::StapDocent, a clipboard import panel laid over it, and switches stored in the one row
 * of table Data. Activation reads the switches and brings the panel back to a freshly read class
 * list; list clicks advance the step through Selectie_Stap, the buttons jump to the typing steps,
 * and ResetInstellingen returns to the start. Every database action runs inside metMelding, which
 * shows a StoreError and lets the handler skip what follows. Leaving writes the switches back,
 * hides the screen and shows the login screen again.
 */
#include "teacher/Form_Docent.h"

#include "frame/data/Store.h"
#include "frame/services/MsgBox.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "platform/Platform.h"
#include "teacher/DocentStappen.h"
#include "teacher/LeerlingBeheer.h"
#include "teacher/LeerlingTekst.h"
#include "teacher/Plaklijst.h"
#include "teacher/Schakelaars.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <tuple>

using namespace DocentStappen;

namespace {
constexpr quint32 kDonkerBlauw = 0x00400000;
constexpr quint32 kLichtBlauw = 0x00FFC0C0;
constexpr quint32 kGeel = 0x0000FFFF;

const QString kNarrow = QStringLiteral("Arial Narrow");
// A pasted list longer than this shows a progress bar while it is stored.
constexpr int kLangeLijst = 300;
// A pasted entry longer than this is shown cut short, the whole of it kept beside:
// laying out a line of a million characters takes seconds, and the list shows only
// the start of a line anyway.
constexpr qsizetype kToonTekens = 200;
// The most that one paste takes: a school's whole pupil list fits many times over, and
// a clipboard full of something else cannot keep the screen busy for minutes.
constexpr int kMaxPlakRegels = 20000;
// The paste check measures the text's length against this and its count of '*' characters against
// kMaxPlakRegels, one '*' closing each entry in the format the help text asks for.
constexpr int kMaxPlakTekens = 2000000;

// Runs one handler's database work; a failing database is told to the teacher and the
// screen carries on as it was.
template <typename Fn> bool metMelding(Fn&& werk) {
    // Only StoreError is caught; any other exception still leaves the handler. The false return
    // lets callers skip follow-up steps such as ResetInstellingen.
    try {
        werk();
        return true;
    } catch (const StoreError& e) {
        showStoreError(e);
        return false;
    }
}

// Vertical centring is always added to the given alignment; a label that wants its text at the
// top, such as Label_Info_Cilpboard, sets its alignment again afterwards.
VbLabel* maakLabel(QWidget* parent, const char* name, const QRect& r, const QString& caption, quint32 fore,
                   quint32 back, Qt::Alignment align, const QFont& font, bool border = true) {
    auto* l = new VbLabel(parent, name, r, caption);
    Vb::setForeColor(l, fore);
    Vb::setBackColor(l, back);
    l->setBorder(border);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(font);
    return l;
}

// Every typed field of the panel looks the same: yellow on dark blue, bold 12-point narrow font.
VbTextBox* maakTekstVak(QWidget* parent, const char* name, const QRect& r) {
    auto* t = new VbTextBox(parent, name, r);
    Vb::setForeColor(t, kGeel);
    Vb::setBackColor(t, kDonkerBlauw);
    t->setFont(Look::font(kNarrow, 12, true));
    return t;
}

VbButton* maakKnop(QWidget* parent, const char* name, const QRect& r, const QString& caption,
                   double points = 12, bool bold = false) {
    auto* b = new VbButton(parent, name, r, caption);
    b->setFont(Look::font(kNarrow, points, bold));
    return b;
}

// The screen's background: a dark slate field with a faint grid, drawn once.
QPixmap achtergrond() {
    // A fixed size, painted before it is handed to the holder; the grid lines, every 32 pixels,
    // are white at alpha 14 of 255, so they barely show over the gradient.
    QPixmap pm(1276, 716);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(22, 34, 58));
    g.setColorAt(1, QColor(6, 10, 20));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 14));
    for (int x = 0; x < pm.width(); x += 32)
        p.drawLine(x, 0, x, pm.height());
    for (int y = 0; y < pm.height(); y += 32)
        p.drawLine(0, y, pm.width(), y);
    return pm;
}

// Table Data standing on its one row; a table without it cannot be read or written.
Recordset instellingenRij(Database& db) {
    Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
    // Throwing here lets metMelding tell the teacher, instead of a read finding no fields or an
    // edit landing on no row.
    if (rs.eof()) throw StoreError(QStringLiteral("De tabel \"Data\" heeft geen rij met instellingen."));
    return rs;
}

// A label's caption as written with CR line ends, laid out with the toolkit's line breaks.
QString alsRegels(const QString& crTekst) {
    // Copies, then turns every CR into a line feed; the help text, which starts with a CR, thus
    // opens with an empty line.
    return QString(crTekst).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
} // namespace

Form_Docent::Form_Docent() : TeacherScreen(QStringLiteral("Form_Docent")) {
    // Set before the controls exist, so the ones that set no font of their own, such as
    // Label_Bezig_Met, take this one.
    setFont(Look::font(QStringLiteral("MS Sans Serif"), 8.25));
    // The handlers connect afterwards because they use the control pointers and m_switches that
    // building fills.
    buildLayout();
    connectHandlers();
}

// --- Layout (pixels inside each control's container)

void Form_Docent::buildLayout() {
    VbPicture* holder = createHolder(0x00000000);
    holder->setPicture(achtergrond());
    // The selection panel is built before the clipboard panel, which sits at nearly the same place
    // and raises itself over it.
    buildSelectionPanel(holder);
    buildClipboardPanel(holder);
    buildSwitches(holder);
}

void Form_Docent::buildSelectionPanel(QWidget* holder) {
    const QFont bold12 = Look::font(kNarrow, 12, true);
    const auto rechts = Qt::AlignRight;

    // Every control of the class and pupil panel hangs under this frame.
    Frame_Kader_Selectie = new VbFrame(holder, "Frame_Kader_Selectie", QRect(56, 80, 833, 385), {}, false);
    auto* kop = new VbFrame(Frame_Kader_Selectie, "Frame_Login_Kop", QRect(8, 0, 817, 73));
    Label_Info = maakLabel(kop, "Label_Info", QRect(16, 16, 785, 47), QStringLiteral("Selecteer de klas."),
                           0x00C0FFFF, kDonkerBlauw, Qt::AlignHCenter, Look::font(kNarrow, 24, true));

    auto* frame3 = new VbFrame(Frame_Kader_Selectie, "Frame3", QRect(8, 88, 241, 289));
    List_Naam_Klas = new VbListBox(frame3, "List_Naam_Klas", QRect(16, 24, 209, 244), false);
    Vb::setForeColor(List_Naam_Klas, kLichtBlauw);
    Vb::setBackColor(List_Naam_Klas, kDonkerBlauw);
    List_Naam_Klas->setFont(bold12);

    auto* sel = new VbFrame(Frame_Kader_Selectie, "Frame_Selectie", QRect(248, 88, 329, 289));
    maakLabel(sel, "Label_Klas_Vast", QRect(16, 24, 105, 28), QStringLiteral("Klas "), kLichtBlauw,
              kDonkerBlauw, rechts, bold12);
    maakLabel(sel, "Label_Naam_Vast", QRect(16, 64, 105, 28), QStringLiteral("Naam "), kLichtBlauw,
              kDonkerBlauw, rechts, bold12);
    maakLabel(sel, "Label1", QRect(16, 104, 105, 28), QStringLiteral("Wachtwoord "), kLichtBlauw,
              kDonkerBlauw, rechts, bold12);
    Text_Klas = maakTekstVak(sel, "Text_Klas", QRect(120, 24, 194, 28));
    Text_Naam = maakTekstVak(sel, "Text_Naam", QRect(120, 64, 194, 28));
    Text_Wachtwoord = maakTekstVak(sel, "Text_Wachtwoord", QRect(120, 104, 194, 28));
    // The password is only shown, never typed: it stays masked until CMD_Toon_Wachtwoord takes the
    // mask away.
    Text_Wachtwoord->setReadOnly(true);
    Text_Wachtwoord->setPasswordChar(QStringLiteral("*"));
    maakLabel(sel, "Label5", QRect(120, 136, 153, 28), QStringLiteral("Aantal Leerlingen  "), kLichtBlauw,
              kDonkerBlauw, rechts, bold12);
    Label_Aantalleerlingen = maakLabel(sel, "Label_Aantalleerlingen", QRect(272, 136, 41, 28),
                                       QStringLiteral("-"), kGeel, kDonkerBlauw, Qt::AlignHCenter, bold12);
    CMD_Terug = maakKnop(sel, "CMD_Terug", QRect(16, 232, 105, 33), QStringLiteral("Terug"), 12, true);
    Vb::setBackColor(CMD_Terug, 0x00C0FFC0);
    // Both start disabled: toonStap enables Terug per step, and Selectie_Stap enables the
    // show-password button only for a pupil that has a password.
    CMD_Terug->setEnabled(false);
    CMD_Toon_Wachtwoord = maakKnop(sel, "CMD_Toon_Wachtwoord", QRect(120, 232, 193, 33),
                                   QStringLiteral("Toon wachtwoord tekens"), 12, true);
    Vb::setBackColor(CMD_Toon_Wachtwoord, 0x00C0C0FF);
    CMD_Toon_Wachtwoord->setEnabled(false);

    auto* frame6 = new VbFrame(Frame_Kader_Selectie, "Frame6", QRect(576, 88, 249, 289));
    // All buttons of this column share width, height and left edge; only their top and caption
    // differ.
    const auto knop6 = [frame6](const char* name, int y, const QString& caption, bool aan) {
        VbButton* b = maakKnop(frame6, name, QRect(16, y, 220, 33), caption);
        b->setEnabled(aan);
        return b;
    };
    CMD_Toevoegen_Klas = knop6("CMD_Toevoegen_Klas", 24, QStringLiteral("Klas toevoegen"), true);
    CMD_Toevoegen_Klas_ClipBoard =
        knop6("CMD_Toevoegen_Klas_ClipBoard", 56, QStringLiteral("Klas toevoegen via ClipBoard"), true);
    // Starts with the generic caption; Selectie_Stap puts the chosen class's name in it and
    // ResetInstellingen puts this one back.
    CMD_Wissen_Klas = knop6("CMD_Wissen_Klas", 96, kWisKlasCaption, false);
    CMD_Toevoegen_Leerling =
        knop6("CMD_Toevoegen_Leerling", 152, QStringLiteral("Leerling toevoegen"), false);
    CMD_Wis_Leerling = knop6("CMD_Wis_Leerling", 184, QStringLiteral("Wis leerling"), false);
    CMD_Wis_Wachtwoord = knop6("CMD_Wis_Wachtwoord", 240, QStringLiteral("Wis wachtwoord"), false);
}

void Form_Docent::buildClipboardPanel(QWidget* holder) {
    Frame_ClipBoard = new VbFrame(holder, "Frame_ClipBoard", QRect(64, 80, 817, 377));
    auto* frame4 = new VbFrame(Frame_ClipBoard, "Frame4", QRect(24, 16, 185, 97));
    auto* label4 = new VbLabel(frame4, "Label4", QRect(16, 24, 153, 49),
                               QStringLiteral("Leerlingen toevoegen via het Clipboard"));
    label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label4->setFont(Look::font(kNarrow, 14.25));
    CMD_ClipBoard_Plakken = maakKnop(Frame_ClipBoard, "CMD_ClipBoard_Plakken", QRect(24, 128, 185, 33),
                                     QStringLiteral("ClipBoard plakken"));
    CMD_List_In_Datatabase = maakKnop(Frame_ClipBoard, "CMD_List_In_Datatabase", QRect(24, 160, 185, 41),
                                      QStringLiteral("Lijst opnemen in database"));
    // The one element of a control array that starts at 2.
    CMD_Close = maakKnop(Frame_ClipBoard, "CMD_Close(2)", QRect(24, 200, 185, 41), QStringLiteral("Sluiten"));
    CMD_Wis_Lijst =
        maakKnop(Frame_ClipBoard, "CMD_Wis_Lijst", QRect(24, 258, 185, 37), QStringLiteral("Wis Lijst"));
    // One pasted entry per row; a long one shows only its start, with the full text kept on the
    // row itself.
    List_ClipBoard = new VbListBox(Frame_ClipBoard, "List_ClipBoard", QRect(232, 16, 289, 349), false);
    List_ClipBoard->setFont(Look::font(kNarrow, 8.25, true));
    Label_Info_Cilpboard =
        maakLabel(Frame_ClipBoard, "Label_Info_Cilpboard", QRect(544, 16, 249, 349), QStringLiteral("Info"),
                  0x0080FFFF, 0x002D2D2D, Qt::AlignLeft, Look::font(kNarrow, 9.75, true));
    // Set again because maakLabel always adds vertical centring, and the help text reads from the
    // top.
    Label_Info_Cilpboard->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Shown only while a long list is stored.
    Progress_ClipBoard = new QProgressBar(Frame_ClipBoard);
    Progress_ClipBoard->setObjectName(QStringLiteral("Progress_ClipBoard"));
    Progress_ClipBoard->setGeometry(24, 312, 185, 25);
    Progress_ClipBoard->setFont(Look::font(kNarrow, 9.75, true));
    Progress_ClipBoard->hide();
    // When shown, the clipboard panel covers the class and pupil panel.
    Frame_ClipBoard->raise();
    // Hidden until the paste-via-clipboard button shows it.
    Frame_ClipBoard->hide();
}

void Form_Docent::buildSwitches(QWidget* holder) {
    auto* frame1 =
        new VbFrame(holder, "Frame1", QRect(972, 80, 257, 583), QStringLiteral("Speelbaar ja of nee"));
    const QFont kop = Look::font(kNarrow, 14.25, true);
    maakLabel(frame1, "Label2", QRect(16, 24, 220, 31), QStringLiteral("Instellingen"), kDonkerBlauw,
              0x00E0E0E0, Qt::AlignHCenter, kop);
    maakLabel(frame1, "Label3", QRect(18, 210, 220, 31), QStringLiteral("Toegankelijk"), kDonkerBlauw,
              0x00E0E0E0, Qt::AlignHCenter, kop);

    auto* frame2 = new VbFrame(holder, "Frame2", QRect(64, 572, 817, 95));
    Label_Bezig_Met =
        new VbLabel(frame2, "Label_Bezig_Met", QRect(42, 30, 153, 17), QStringLiteral("Bezig met : "));

    const QFont narrow12 = Look::font(kNarrow, 12);
    // Each switch gets a box named after it, in frame1 or frame2 as the switch says, and is kept
    // in m_switches under that name, where reading, writing and the click handlers look it up.
    for (const Schakelaars::Schakelaar& s : Schakelaars::alle()) {
        const QByteArray name = s.box.toLatin1();
        VbCheckBox* box =
            s.inFrame1
                ? new VbCheckBox(frame1, name.constData(), QRect(16, s.y, 220, s.height), s.caption)
                : new VbCheckBox(frame2, name.constData(), QRect(218, s.y, 200, s.height), s.caption, false);
        box->setFont(narrow12);
        // Only the frame1 boxes start light red; KleurRegel recolours them on each click.
        if (s.inFrame1) Vb::setBackColor(box, Schakelaars::kLichtRood);
        m_switches.insert(s.box, box);
    }
    // Kept for this run only: nothing reads or stores them.
    for (const auto& [name, y, caption] :
         {std::tuple{"Check_Resolutie_Aanpassen", 44, "Resolutie aanpassen"},
          std::tuple{"Check_Controleer_Op_Aanraakscherm", 62, "Controleer op aanraakscherm"}})
        new VbCheckBox(frame2, name, QRect(218, y, 200, 20), QString::fromLatin1(caption), false);
    // The four boxes overlap by design, the first one on top. Drawn without a
    // background none hides another's caption, and one font size, as large as the
    // design's where that fits, keeps every caption within its own box.
    const QList<VbCheckBox*> onder = frame2->findChildren<VbCheckBox*>(Qt::FindDirectChildrenOnly);
    // Starts at the design's font and only ever shrinks: the smallest font any one caption needs
    // becomes every box's.
    QFont past = narrow12;
    for (VbCheckBox* box : onder) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        // The width the style leaves for the caption beside the check mark, which is all the
        // caption can use.
        const int ruimte = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).width();
        const QFont f = Look::fitted(narrow12, box->text(), ruimte, box->height());
        // Compares pixel sizes, so a box whose caption already fits leaves the running choice as
        // it is.
        if (f.pixelSize() < past.pixelSize()) past = f;
    }
    // Walking from last to first and raising each box leaves the first one raised last, on top of
    // the rest.
    for (auto it = onder.crbegin(); it != onder.crend(); ++it) {
        (*it)->setFont(past);
        (*it)->setAutoFillBackground(false);
        (*it)->raise();
    }

    CMD_Info = maakKnop(frame2, "CMD_Info", QRect(465, 16, 112, 33), QStringLiteral("Gebruiker"), 9.75);
    CMD_AppPath = maakKnop(frame2, "CMD_AppPath", QRect(466, 56, 111, 33), QStringLiteral("AppPath"), 9.75);
    CMD_Sluiten = maakKnop(frame2, "CMD_Sluiten", QRect(584, 16, 111, 33), QStringLiteral("Sluiten"));
}

void Form_Docent::connectHandlers() {
    for (const Schakelaars::Schakelaar& s : Schakelaars::alle()) {
        if (!s.inFrame1) continue;
        VbCheckBox* box = m_switches.value(s.box);
        // Only the frame1 switches react to a click; the frame2 boxes change nothing until their
        // values are written on leaving.
        connect(box, &VbCheckBox::valueClicked, this, [this, box](int v) { KleurRegel(box, v); });
    }
    connect(CMD_Sluiten, &QPushButton::clicked, this, [this] { Sluiten(); });
    connect(CMD_AppPath, &QPushButton::clicked, this, [this] { CMD_AppPath_Click(); });
    connect(CMD_Info, &QPushButton::clicked, this, [this] { CMD_Info_Click(); });

    // A click on the list moves the panel one step on: from the classes to a class's pupils, from
    // a pupil's name to their details.
    connect(List_Naam_Klas, &VbListBox::clicked, this, [this] { Selectie_Stap(); });
    connect(CMD_Toevoegen_Klas, &QPushButton::clicked, this, [this] { CMD_Toevoegen_Klas_Click(); });
    connect(CMD_Toevoegen_Leerling, &QPushButton::clicked, this, [this] { CMD_Toevoegen_Leerling_Click(); });
    connect(CMD_Wis_Leerling, &QPushButton::clicked, this, [this] { CMD_Wis_Leerling_Click(); });
    connect(CMD_Wissen_Klas, &QPushButton::clicked, this, [this] { CMD_Wissen_Klas_Click(); });
    connect(CMD_Wis_Wachtwoord, &QPushButton::clicked, this, [this] { CMD_Wis_Wachtwoord_Click(); });
    connect(CMD_Toon_Wachtwoord, &QPushButton::clicked, this, [this] { CMD_Toon_Wachtwoord_Click(); });
    // Going back always lands on a freshly read class list, whatever step the panel was in.
    connect(CMD_Terug, &QPushButton::clicked, this, [this] { ResetInstellingen(); });
    connect(Text_Klas, &VbTextBox::keyPressed, this, [this](int code, bool& handled) {
        // 13 is the carriage-return key; any other key is left to the box, and marking it handled
        // keeps the Enter from going further.
        if (code != 13) return;
        handled = true;
        Text_Klas_Enter();
    });
    connect(Text_Naam, &VbTextBox::keyPressed, this, [this](int code, bool& handled) {
        if (code != 13) return;
        handled = true;
        Text_Naam_Enter();
    });

    connect(CMD_Toevoegen_Klas_ClipBoard, &QPushButton::clicked, this,
            [this] { CMD_Toevoegen_Klas_ClipBoard_Click(); });
    connect(CMD_ClipBoard_Plakken, &QPushButton::clicked, this, [this] { CMD_ClipBoard_Plakken_Click(); });
    connect(CMD_List_In_Datatabase, &QPushButton::clicked, this, [this] { CMD_List_In_Datatabase_Click(); });
    // Only empties the list; the store button keeps its state.
    connect(CMD_Wis_Lijst, &QPushButton::clicked, this, [this] { List_ClipBoard->Clear(); });
    // Only hides the panel: the pasted list stays for when it is opened again.
    connect(CMD_Close, &QPushButton::clicked, this, [this] { Frame_ClipBoard->hide(); });
}

// --- Creation, activation, leaving

QString Form_Docent::clipboardHulpTekst() {
    const QStringList regels = {
        QStringLiteral("  Gebruik voor het plakken uit Excel"),
        QStringLiteral("  het onderstaande format..."),
        QString(),
        QStringLiteral("  - Cel A1 = De naam van de klas"),
        QStringLiteral("  - Cel B1 = Leerling nummer"),
        QStringLiteral("  - Cel C1 = Leerling naam"),
        QStringLiteral("  - Cel D1 = *"),
        QString(),
        QStringLiteral("  Hetzelfde format toepassen op"),
        QStringLiteral("  A2, B2, C3 en D3."),
        QString(),
        QStringLiteral("  Selecteer de gegevens en kopieer ze"),
        QStringLiteral("  in Excel. (Het mag een lijst zijn.)"),
        QString(),
        QStringLiteral("  Daarna hier plakken en controleer"),
        QStringLiteral("  of de gegevens kloppen."),
        QString(),
        QStringLiteral("  Als laatste 'Lijst opnemen in database'."),
    };
    // Starts with a CR and ends each line with one; alsRegels later turns every CR into a line
    // break.
    QString tekst = CR;
    for (const QString& r : regels)
        tekst += r + CR;
    return tekst;
}

void Form_Docent::Form_Load() {
    Label_Info_Cilpboard->setCaption(alsRegels(clipboardHulpTekst()));
}

void Form_Docent::Form_Activate() {
    // The switches are read first; Selectie_Stap then acts on whatever step the panel was left in.
    LeesInstellingen();
    Selectie_Stap();
    // Ends by setting the step to Start and running Selectie_Stap again, so the screen always
    // opens on a freshly read class list.
    ResetInstellingen();
}

void Form_Docent::Form_Unload() {
    Sluiten();
}

void Form_Docent::Sluiten() {
    // A refused write is told; the boxes keep their values, so the next leaving tries
    // again, and the teacher is never locked inside this full-screen window.
    UpdateSettings();
    Text_Klas->clear();
    Text_Naam->clear();
    Text_Wachtwoord->clear();
    CMD_Wis_Wachtwoord->setEnabled(false);
    // Back at Start, Selectie_Stap refills the class list and leaves the step at KlasLijst for the
    // next visit.
    setStap(Start);
    Selectie_Stap();
    Hide();
    // The login screen may be absent; when it is there it is shown again with its first subject
    // option selected and its switching timer running.
    if (HomeScreen* home = Screens::Form_Login()) {
        home->Show();
        if (VbOption* onderwerpen = home->Option_Hall_Grootheden(0)) onderwerpen->select();
        if (VbTimer* wissel = home->Timer_Grootheid_Wissel()) wissel->setEnabled(true);
    }
}

// --- Switches

void Form_Docent::LeesInstellingen() {
    metMelding([this] {
        // Every value is read into this list first, so a field that throws leaves all boxes
        // untouched.
        QList<QPair<Schakelaars::Schakelaar, QVariant>> gelezen;
        Database db = Database::open(Database::Access::Read);
        Recordset rs = instellingenRij(db);
        for (const Schakelaars::Schakelaar& s : Schakelaars::inLeesVolgorde())
            gelezen.append({s, rs.Field(s.column)});
        // The table is closed before any box changes, so no box's reaction runs while it is open.
        rs.Close();
        db.Close();
        // Only a complete row is shown, so a missing column changes no box.
        for (const auto& [s, waarde] : gelezen) {
            VbCheckBox* box = m_switches.value(s.box);
            // leesWaarde turns the stored value into the box's value, given the box's present
            // value as well.
            box->setValue(Schakelaars::leesWaarde(s.regel, waarde, box->Value()));
        }
    });
}

void Form_Docent::KleurRegel(VbCheckBox* box, int value) {
    // A value with no colour keeps the background it has.
    if (const auto kleur = Schakelaars::kleur(value)) Vb::setBackColor(box, *kleur);
    // Unticking the playable switch marks the program closed in the shared settings; ticking it
    // opens it again.
    if (box == Check_Speelbaar()) Settings::get().ProgrammaGesloten = value == 0;
}

bool Form_Docent::UpdateSettings() {
    const bool ok = metMelding([this] {
        // Opened without the Read access that LeesInstellingen asks for, since this one edits the
        // row.
        Database db = Database::open();
        Recordset rs = instellingenRij(db);
        // The row is put in edit mode, every switch's box value written in the write order, and
        // the row updated in one go.
        rs.Edit();
        for (const Schakelaars::Schakelaar& s : Schakelaars::inSchrijfVolgorde())
            rs.SetField(s.column, m_switches.value(s.box)->Value());
        rs.Update();
        rs.Close();
        db.Close();
    });
    // Adds a plain message after the database error metMelding already showed; Sluiten leaves all
    // the same.
    if (!ok) MsgBox(QStringLiteral("De instellingen zijn niet opgeslagen."));
    return ok;
}

// --- Class and pupil panel

void Form_Docent::setStap(int stap) {
    // The step lives in the shared settings, where every handler reads it; the label shows its
    // number, for example 10 while a new class is typed.
    Settings::get().StapDocent = stap;
    Label_Bezig_Met->setCaption(QString::number(stap));
}

void Form_Docent::toonStap(int stap, bool metWachtwoord) {
    const Toestand t = toestand(stap, metWachtwoord);
    List_Naam_Klas->setEnabled(t.lijstAan);
    // Each governed button is found by its objectName and enabled only when the step names it; a
    // name with no matching button is skipped.
    for (const QString& naam : knoppen())
        if (auto* b = findChild<VbButton*>(naam)) b->setEnabled(t.knoppenAan.contains(naam));
    Label_Info->setCaption(t.info);
}

void Form_Docent::vulLijst(const QStringList& items) {
    // The list is always refilled from scratch, so no earlier class or pupil stays in it.
    List_Naam_Klas->Clear();
    for (const QString& s : items)
        List_Naam_Klas->AddItem(s);
}

// Moves the panel one step on from the one it is in: Start to the class list, a chosen class to
// its pupils, a chosen pupil to their details. Any other step does nothing. In each case the
// database is read before the panel changes, so a failing read leaves the panel as it was.
void Form_Docent::Selectie_Stap() {
    Settings& s = Settings::get();
    metMelding([&] {
        switch (s.StapDocent) {
        case Start: {
            const QStringList klassen = LeerlingBeheer::klassen();
            vulLijst(klassen);
            toonStap(KlasLijst);
            setStap(KlasLijst);
            break;
        }
        case KlasLijst: {
            // A click that selected no row changes nothing and stays on this step.
            if (!List_Naam_Klas->currentItem()) break;
            const QString klas = List_Naam_Klas->Text();
            const QStringList namen = LeerlingBeheer::namenVanKlas(klas);
            // Remembered for the class's later actions: deleting it, adding a pupil, finding one
            // of its pupils.
            s.HuidigeKlas = klas;
            toonStap(KlasGekozen);
            CMD_Wissen_Klas->setText(wisKlasCaption(klas));
            vulLijst(namen);
            // Values shown in the fields get a leading space; tekstPast strips leading spaces
            // before it checks a typed value.
            Text_Klas->setText(QStringLiteral(" ") + klas);
            setStap(KlasGekozen);
            Label_Aantalleerlingen->setCaption(QString::number(namen.size()));
            break;
        }
        case KlasGekozen: {
            if (!List_Naam_Klas->currentItem()) break;
            const QString gekozen = List_Naam_Klas->Text();
            const LeerlingBeheer::Leerling l = LeerlingBeheer::zoek(s.HuidigeKlas, gekozen);
            // The list text is kept even when no such pupil is found; when one is, the stored
            // spelling replaces it.
            s.HuidigeLeerling = gekozen;
            // The list empties while a pupil's details are shown.
            vulLijst({});
            // A password counts only when the pupil is found and the field is not null; an empty
            // text is not null and so still counts.
            const bool metWachtwoord = l.gevonden && !l.wachtwoord.isNull();
            if (l.gevonden) {
                s.HuidigeLeerling = l.naam;
                Text_Naam->setText(QStringLiteral(" ") + l.naam);
                if (metWachtwoord) Text_Wachtwoord->setText(QStringLiteral(" ") + l.wachtwoord.toString());
                CMD_Toon_Wachtwoord->setEnabled(metWachtwoord);
            }
            toonStap(LeerlingGekozen, metWachtwoord);
            setStap(LeerlingGekozen);
            break;
        }
        default:
            break;
        }
    });
}

// Empties and locks the fields, restores the captions and the password mask, and then walks from
// Start to a freshly read class list.
void Form_Docent::ResetInstellingen() {
    Text_Klas->clear();
    Text_Klas->setReadOnly(true);
    Text_Naam->clear();
    Text_Naam->setReadOnly(true);
    Text_Wachtwoord->clear();
    toonStap(KlasLijst);
    CMD_Wissen_Klas->setText(kWisKlasCaption);
    // The mask comes back even if the teacher had shown the password before going back.
    Text_Wachtwoord->setPasswordChar(QStringLiteral("*"));
    CMD_Toon_Wachtwoord->setText(QStringLiteral("Toon wachtwoord tekens"));
    setStap(Start);
    Label_Aantalleerlingen->setCaption(QStringLiteral("-"));
    Selectie_Stap();
    List_Naam_Klas->setFocus();
}

void Form_Docent::CMD_Toevoegen_Klas_Click() {
    // The list stops taking clicks while the new class is typed; going back and the paste panel
    // stay available.
    toonStap(NieuweKlas);
    Text_Klas->setReadOnly(false);
    Text_Klas->setFocus();
    setStap(NieuweKlas);
}

void Form_Docent::CMD_Toevoegen_Leerling_Click() {
    toonStap(NieuweLeerling);
    Text_Naam->setReadOnly(false);
    Text_Naam->setFocus();
    setStap(NieuweLeerling);
}

// Enter on an empty class field does nothing.
void Form_Docent::Text_Klas_Enter() {
    const QString klas = Text_Klas->text();
    if (klas.isEmpty()) return;
    // The comparison is exact: "3A" matches a listed "3A", but " 3A" with its leading space does
    // not.
    for (int i = 0; i < List_Naam_Klas->ListCount(); ++i) {
        if (List_Naam_Klas->List(i) == klas) {
            MsgBox(QStringLiteral("Deze klas komt al voor."));
            ResetInstellingen();
            return;
        }
    }
    // A new class is checked before its first pupil is asked for, so the teacher can
    // mend it in place; the class of a chosen one comes from the table as it is.
    if (Settings::get().StapDocent == NieuweKlas && !tekstPast(Text_Klas, true)) return;
    // A name already typed means the class field is not the next one to fill: Enter does nothing
    // more.
    if (!Text_Naam->text().isEmpty()) return;
    // The class locks and the name field opens, with the prompt for the first pupil's full name.
    Text_Klas->setReadOnly(true);
    Text_Naam->setReadOnly(false);
    Text_Naam->setFocus();
    Label_Info->setCaption(kInfoNaamNieuweKlas);
}

void Form_Docent::Text_Naam_Enter() {
    const int stap = Settings::get().StapDocent;
    // Enter in the name field counts only while a class or a pupil is being typed.
    if (stap != NieuweKlas && stap != NieuweLeerling) return;
    // Every character counts, spaces included: "abcd" is refused, "abcde" accepted.
    if (Text_Naam->text().size() < 5) {
        MsgBox(QStringLiteral("Minstens 5 tekens voor een naam!"));
        Text_Naam->setFocus();
        return;
    }
    // Only a new class is held to the rules for what the table takes; a class already in
    // the table (older rows, a paste from before) keeps taking pupils as it is.
    if ((stap == NieuweKlas && !tekstPast(Text_Klas, true)) || !tekstPast(Text_Naam, false)) return;
    if (stap == NieuweKlas) {
        // Class and first pupil are written together; only a successful write returns to the class
        // list, otherwise the typed text stays for another try.
        if (ToevoegenGegevens()) ResetInstellingen();
        return;
    }
    bool bestaat = false;
    // A failing existence check stops here, before anything is written.
    if (!metMelding(
            [&] { bestaat = LeerlingBeheer::bestaat(Settings::get().HuidigeKlas, Text_Naam->text()); }))
        return;
    if (bestaat) {
        MsgBox(QStringLiteral("Deze naam staat al in deze klas. "), MessageBoxes::Buttons::Ok,
               MessageBoxes::Icon::Critical);
        return;
    }
    // Reset only after a successful write, like the new class above.
    if (ToevoegenLeerling()) ResetInstellingen();
}

bool Form_Docent::tekstPast(VbTextBox* box, bool isKlas) {
    // Checked without leading spaces, so the space the panel puts before shown values never counts
    // as a fault.
    const QString opgeslagen = Plaklijst::zonderVoorloopSpaties(box->text());
    const LeerlingTekst::Fout fout =
        isKlas ? LeerlingTekst::klas(opgeslagen) : LeerlingTekst::naam(opgeslagen);
    if (fout == LeerlingTekst::Fout::Geen) return true;
    // The message tells the fault found, worded for a class or for a name.
    MsgBox(LeerlingTekst::melding(fout, isKlas));
    box->setFocus();
    return false;
}

bool Form_Docent::schrijfNieuweLeerling() {
    return metMelding([this] {
        // Typed pupils are marked with kSchooljaarGetypt; the clipboard import uses
        // kSchooljaarGeplakt instead.
        LeerlingBeheer::voegToe(Text_Klas->text(), Text_Naam->text(), LeerlingBeheer::kSchooljaarGetypt);
    });
}

bool Form_Docent::ToevoegenGegevens() {
    return schrijfNieuweLeerling();
}

bool Form_Docent::ToevoegenLeerling() {
    return schrijfNieuweLeerling();
}

void Form_Docent::CMD_Wis_Leerling_Click() {
    const Settings& s = Settings::get();
    // Deletes the class and pupil remembered in the settings; the panel resets only when the
    // delete succeeded.
    if (metMelding([&] { LeerlingBeheer::wisLeerling(s.HuidigeKlas, s.HuidigeLeerling); }))
        ResetInstellingen();
}

void Form_Docent::CMD_Wissen_Klas_Click() {
    // The class is taken from the settings, set when it was chosen in the list.
    if (metMelding([] { LeerlingBeheer::wisKlas(Settings::get().HuidigeKlas); })) ResetInstellingen();
}

void Form_Docent::CMD_Wis_Wachtwoord_Click() {
    const Settings& s = Settings::get();
    bool gewist = false;
    metMelding([&] { gewist = LeerlingBeheer::wisWachtwoord(s.HuidigeKlas, s.HuidigeLeerling); });
    // Nothing changes on screen when the database failed or wisWachtwoord reported no password
    // cleared.
    if (!gewist) return;
    CMD_Wis_Wachtwoord->setEnabled(false);
    Text_Wachtwoord->clear();
}

void Form_Docent::CMD_Toon_Wachtwoord_Click() {
    // The state is read from the mask itself, so each click flips it whatever it was.
    if (Text_Wachtwoord->passwordChar() == QLatin1String("*")) {
        Text_Wachtwoord->setPasswordChar({});
        CMD_Toon_Wachtwoord->setText(QStringLiteral("Verberg wachtwoord"));
    } else {
        Text_Wachtwoord->setPasswordChar(QStringLiteral("*"));
        CMD_Toon_Wachtwoord->setText(QStringLiteral("Toon wachtwoord"));
    }
}

// --- Clipboard import

void Form_Docent::CMD_Toevoegen_Klas_ClipBoard_Click() {
    // Storing stays off until a paste succeeds, so a list left from before is not stored without
    // pasting again.
    CMD_List_In_Datatabase->setEnabled(false);
    Frame_ClipBoard->show();
    // Raised again so the panel always shows above the class and pupil panel.
    Frame_ClipBoard->raise();
}

void Form_Docent::CMD_ClipBoard_Plakken_Click() {
    // Only a clipboard without any text is turned away here; an empty text is pasted
    // like any other and has no pupils in it.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* inhoud = clipboard ? clipboard->mimeData() : nullptr;
    if (!inhoud || !inhoud->hasText()) {
        MsgBox(QStringLiteral("Er staat geen tekst op het clipboard."));
        return;
    }
    const QString tekst = inhoud->text();
    // An oversized paste is turned away before the list is touched, so the list shown before stays
    // as it was.
    if (tekst.size() > kMaxPlakTekens || tekst.count(QLatin1Char('*')) > kMaxPlakRegels) {
        MsgBox(
            QStringLiteral("De tekst op het clipboard is te groot: plak hoogstens %1 leerlingen (%2 tekens) "
                           "tegelijk, bijvoorbeeld klas voor klas.")
                .arg(kMaxPlakRegels)
                .arg(kMaxPlakTekens));
        return;
    }
    // Emptied before the format check, so a paste without entries also clears the earlier list.
    List_ClipBoard->Clear();
    if (!tekst.contains(QLatin1Char('*'))) {
        MsgBox(QStringLiteral("Geen gegevens gevonden..."));
        CMD_List_In_Datatabase->setEnabled(false);
        return;
    }
    // Plaklijst::knip cuts the text into the entries the list shows, one per row.
    for (const QString& entry : Plaklijst::knip(tekst)) {
        if (entry.size() <= kToonTekens) {
            List_ClipBoard->AddItem(entry);
            continue;
        }
        // A 250-character entry shows its first 200 characters and an ellipsis; all 250 are kept
        // on the row just added, the list's last.
        List_ClipBoard->AddItem(entry.left(kToonTekens) + QChar(0x2026));
        List_ClipBoard->item(List_ClipBoard->ListCount() - 1)->setData(Qt::UserRole, entry);
    }
    CMD_List_In_Datatabase->setEnabled(true);
}

// Gives a row's full entry: the text kept beside a shortened row, otherwise the row's own text.
QString Form_Docent::plakRegel(int i) const {
    const QListWidgetItem* item = List_ClipBoard->item(i);
    const QVariant heel = item->data(Qt::UserRole);
    return heel.isValid() ? heel.toString() : item->text();
}

void Form_Docent::CMD_List_In_Datatabase_Click() {
    QList<Plaklijst::Weigering> geweigerd;
    QList<Plaklijst::Invoer> invoer;
    // invoer, regelVan and paren grow together, so one index gives an accepted entry, its 1-based
    // row and its class and name pair.
    QList<int> regelVan; // the list place of each entry in `invoer`
    QList<QPair<QString, QString>> paren;
    const int regels = List_ClipBoard->ListCount();
    for (int i = 0; i < regels; ++i) {
        const QString entry = plakRegel(i);
        const std::optional<Plaklijst::Invoer> in = Plaklijst::ontleed(entry);
        if (!in) {
            // Row numbers are 1-based; an entry that cannot be parsed is refused for its form and
            // has no parsed entry to report.
            geweigerd.append({i + 1, Plaklijst::Reden::Vorm, entry, {}});
        } else if (const std::optional<Plaklijst::Reden> reden = Plaklijst::keur(*in)) {
            geweigerd.append({i + 1, *reden, entry, *in});
        } else {
            invoer.append(*in);
            regelVan.append(i + 1);
            paren.append({in->klas, in->naam});
        }
    }
    // The whole list is one operation: stored whole or, when the database refuses, not
    // at all. A long list shows its progress; only painting runs meanwhile, so no click
    // can start another operation inside this one.
    const bool lang = paren.size() > kLangeLijst;
    // Only the accepted entries count: 400 rows with 150 refused store 250 and show no bar.
    if (lang) {
        Progress_ClipBoard->setRange(0, int(paren.size()));
        Progress_ClipBoard->setValue(0);
        Progress_ClipBoard->show();
        // Painted at once, since no event is handled before the first progress report.
        Progress_ClipBoard->repaint();
    }
    QVector<bool> toegevoegd;
    const bool opgeslagen = metMelding([&] {
        // voegLijstToe returns one flag per pair, in order, telling whether it was added; the
        // callback receives how many pairs are done.
        toegevoegd = LeerlingBeheer::voegLijstToe(paren, LeerlingBeheer::kSchooljaarGeplakt, [&](int gedaan) {
            if (!lang) return;
            Progress_ClipBoard->setValue(gedaan);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    // Hidden whether or not the store succeeded.
    Progress_ClipBoard->hide();
    if (opgeslagen) {
        // A pair not added is reported as already present, with its row number and the full entry;
        // that number is 1-based, so its list index is one less.
        for (qsizetype i = 0; i < invoer.size(); ++i)
            if (!toegevoegd[i])
                geweigerd.append(
                    {regelVan[i], Plaklijst::Reden::AlAanwezig, plakRegel(regelVan[i] - 1), invoer[i]});
        // However many entries were left out, the teacher reads it once and goes on.
        if (!geweigerd.isEmpty()) {
            // Critical when any entry was already present, an exclamation when all refusals are
            // about their contents.
            const bool aanwezig = std::any_of(geweigerd.cbegin(), geweigerd.cend(), [](const auto& w) {
                return w.reden == Plaklijst::Reden::AlAanwezig;
            });
            MsgBox(Plaklijst::weigeringenMelding(geweigerd, regels), MessageBoxes::Buttons::Ok,
                   aanwezig ? MessageBoxes::Icon::Critical : MessageBoxes::Icon::Exclamation);
        }
    }
    // Resets either way; a failed store was already told by metMelding, and every entry is left
    // out.
    ResetInstellingen();
}

// --- Information boxes

void Form_Docent::CMD_AppPath_Click() {
    // Native separators show the folder as the platform writes paths, such as backslashes on
    // Windows.
    MsgBox(QStringLiteral("Map waar de database in staat.") + CR + CR +
           QDir::toNativeSeparators(Platform::content().programFolder()));
}

void Form_Docent::CMD_Info_Click() {
    System& sys = Platform::system();
    const QString gebruiker = sys.userName();
    const QString computer = sys.hostName();
    // An empty address means no network connection, and the box says so in words.
    QString ip = sys.localIp();
    const QString host = sys.hostName();
    if (ip.isEmpty()) ip = QStringLiteral("geen netwerkverbinding");
    MsgBox(QStringLiteral("Gebruikersnaam : ") + gebruiker + CR + QStringLiteral("Computernaam : ") +
           computer + CR + QStringLiteral("IP-adres : ") + ip + CR +
           QStringLiteral("Hostname by Winsock : ") + host);
}

// --- Registration

void registerTeacherForms() {
    // Registered under the same name the screen gives itself, with a factory that builds a new
    // screen on each call.
    Forms::registerForm(QStringLiteral("Form_Docent"), [] { return new Form_Docent(); });
}
