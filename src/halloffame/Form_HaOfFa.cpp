/*
 * The hall of fame's window: the constructor builds every control on one yellow holder, and four
 * combo boxes then lead the user step by step through subject, chapter, kind and class. Each
 * choice clears what lies after it and opens the next step with setStep. Sorteren gathers the four
 * texts into a Fame::Choice, walks the pupils' table through FameRanking::walk and keeps the
 * result in m_ranking. showRanking puts it in the two stacked lists and the three places.
 * CMD_Close_Click closes every step again and hands control back to the home screen.
 */
#include "halloffame/Form_HaOfFa.h"

#include "frame/data/Store.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/WindowArt.h"
#include "halloffame/FameArt.h"
#include "platform/Platform.h"

#include <QAbstractItemView>

namespace {
const QString kNarrow = QStringLiteral("Arial Narrow");
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kHolderYellow = 0x0080FFFF;
constexpr quint32 kListYellow = 0x00C0FFFF;
// Sent to the board when the window closes; it is the same text the home screen sends at load.
const QString kArduinoLogIn = QStringLiteral("LOG IN  ");

// A step's heading on the holder's yellow; fore is the colour that setStep later swaps between
// open and closed.
VbLabel* heading(QWidget* holder, const char* name, const QRect& place, const QString& caption,
                 quint32 fore) {
    auto* l = new VbLabel(holder, name, place, caption);
    Vb::setBackColor(l, kHolderYellow);
    Vb::setForeColor(l, fore);
    l->setFont(Look::font(kNarrow, 12));
    return l;
}

// Of the four boxes, only the class box is created sorted.
VbComboBox* choiceBox(QWidget* holder, const char* name, const QRect& place, bool sorted, bool enabled) {
    auto* c = new VbComboBox(holder, name, place, sorted);
    Vb::setBackColor(c, kBlack);
    Vb::setForeColor(c, kHolderYellow);
    c->setFont(Look::font(kNarrow, 12));
    // The open list is a window of its own: it takes the box's colours only when told.
    c->view()->setPalette(c->palette());
    c->setEnabled(enabled);
    return c;
}

// A label of the top three: black behind it when it shows a result, see-through until then.
VbLabel* placeLabel(QWidget* holder, const QString& name, const QRect& place, const QString& caption,
                    quint32 fore) {
    auto* l = new VbLabel(holder, name.toLatin1().constData(), place, caption);
    Vb::setBackColor(l, kBlack);
    Vb::setForeColor(l, fore);
    l->setFont(Look::font(kNarrow, 18, true));
    l->setTransparent(true);
    return l;
}
} // namespace

Form_HaOfFa::Form_HaOfFa() : HallOfFameScreen(QStringLiteral("Form_HaOfFa")) {
    Vb::setBackColor(this, kBlack);
    // Every control below lies on this holder, so they all move and hide with it.
    VbPicture* holder = createHolder(kHolderYellow);
    holder->setPicture(FameArt::background());

    // Controls created later lie on top: each list box over the one before it, the
    // place labels over their frames, the choice boxes over their headings.
    for (int i = 0; i < 2; ++i) {
        // Both lists share one rectangle; list 1, created later, covers list 0, so showing list 1
        // turns the ascending view into the descending one.
        auto* list = new VbListBox(holder, QStringLiteral("List_Fame(%1)").arg(i).toLatin1().constData(),
                                   QRect(24, 24, 265, 664), i == 0);
        Vb::setBackColor(list, kBlack);
        Vb::setForeColor(list, kListYellow);
        list->setFont(Look::font(kNarrow, 12, true));
        list->setFrameShape(QFrame::NoFrame);
        // One line per entry: without this a long ranking measures every entry's text
        // each time the list is shown.
        list->setUniformItemSizes(true);
        list->hide();
        m_lists[i] = list;
    }
    // Slots 0..3 stay empty because those shapes take pictureFrame. The bars hug the list at 24,24
    // 265x664: the right bar starts at 24+265 = 289, the bottom bar at 24+664 = 688, and the left
    // bar ends at 15+9 = 24.
    const QRect listFrame[] = {
        {}, {}, {}, {}, {289, 17, 9, 679}, {16, 17, 281, 8}, {15, 17, 9, 679}, {16, 688, 281, 8}};
    // These four bars frame Img_Vak at 1078,32 167x167: the right bar starts at 1078+167 = 1245
    // and the bottom one at 198.
    const QRect pictureFrame[] = {
        {1064, 198, 196, 17}, {1064, 16, 196, 17}, {1064, 32, 15, 167}, {1245, 32, 15, 167}};
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = QStringLiteral("Shape1(%1)").arg(i).toLatin1();
        m_shapes[i] = i < 4 ? new VbShape(holder, name.constData(), pictureFrame[i], kHolderYellow)
                            : new VbShape(holder, name.constData(), listFrame[i], kListYellow);
    }

    // Slot 0 is unused, because places are numbered 1..3 and so are the three label arrays.
    const quint32 placeColour[] = {0, 0x0000FFFF, 0x0080FF80, 0x00FFFFFF};
    const QString designCaption[] = {{}, QStringLiteral("1 "), QStringLiteral("2"), QStringLiteral("3")};
    for (int i = 1; i <= 3; ++i) {
        // The place rows start at 224, 312 and 392; each frame begins 16 higher and is 61 tall, so
        // the 33-tall labels sit inside it.
        const int top = 224 + (i == 1 ? 0 : i == 2 ? 88 : 168);
        auto* frame = new VbLabel(holder, QStringLiteral("Label_Kader(%1)").arg(i).toLatin1().constData(),
                                  QRect(328, top - 16, 705, 61));
        Vb::setBackColor(frame, kBlack);
        frame->setBorder(true);
        frame->setTransparent(true);
        m_kader[i] = frame;
        m_fame[i] = placeLabel(holder, QStringLiteral("Label_Fame(%1)").arg(i), QRect(344, top, 350, 33),
                               designCaption[i], placeColour[i]);
        m_fameTijd[i] = placeLabel(holder, QStringLiteral("Label_Fame_Tijd(%1)").arg(i),
                                   QRect(728, top, 290, 33), designCaption[i], placeColour[i]);
    }

    Img_Vak = new VbImage(holder, "Img_Vak", QRect(1078, 32, 167, 167), true);
    Img_Vak->setBorder(true);

    Label1 = heading(holder, "Label1", QRect(1064, 224, 196, 57), QStringLiteral("  Selecteer een vak."),
                     0x0042080F);
    Combo_Vak = choiceBox(holder, "Combo_Vak", QRect(1072, 248, 180, 28), false, true);
    Label_Hoofdstuk = heading(holder, "Label_Hoofdstuk", QRect(1064, 296, 196, 57),
                              QStringLiteral("  Selecteer een hoofdstuk."), kClosedHeading);
    Combo_Hoofdstuk = choiceBox(holder, "Combo_Hoofdstuk", QRect(1074, 320, 180, 28), false, false);
    Label_Trainen_Gamen = heading(holder, "Label_Trainen_Gamen", QRect(1064, 368, 196, 65),
                                  QStringLiteral("  Selecteer Slepen of Gamen"), kClosedHeading);
    Combo_Gamen_Trainen = choiceBox(holder, "Combo_Gamen_Trainen", QRect(1072, 400, 180, 28), false, false);
    Label_Klas = heading(holder, "Label_Klas", QRect(1064, 448, 196, 65),
                         QStringLiteral("  Selecteer een klas"), kClosedHeading);
    m_comboKlas = choiceBox(holder, "Combo_Klas", QRect(1072, 478, 180, 28), true, false);

    m_geluidGroep = new QButtonGroup(this);
    // The group id is the option's index: Option_Geluid_Click reads 1 as sound on and 0 as off.
    m_geluid[1] = new VbOption(holder, "Option_Geluid(1)", QRect(1134, 532, 54, 54), {}, m_geluidGroep, 1);
    m_geluid[0] = new VbOption(holder, "Option_Geluid(0)", QRect(1202, 532, 54, 54), {}, m_geluidGroep, 0);
    for (int i = 0; i < 2; ++i) {
        m_geluid[i]->setIcon(QIcon(WindowArt::loudspeaker(i == 1)));
        m_geluid[i]->setIconSize(QSize(48, 48));
        m_geluid[i]->setFocusPolicy(Qt::NoFocus);
    }
    // Sound on until someone chooses otherwise here; before the handler is connected,
    // so the design state writes nothing to the shared switch.
    m_geluid[1]->select();

    CMD_ASC_DESC = new VbButton(holder, "CMD_ASC_DESC", QRect(1064, 600, 193, 41),
                                QStringLiteral("Sorteren Op- of Aflopend"));
    CMD_ASC_DESC->setFont(Look::font(kNarrow, 12));
    CMD_ASC_DESC->setEnabled(false);
    CMD_Close = new VbButton(holder, "CMD_Close", QRect(1064, 656, 196, 41), QStringLiteral("Sluiten"));
    CMD_Close->setFont(Look::font(kNarrow, 12));

    // Each step's click handler is connected only after all controls exist, because a handler
    // touches the later steps' boxes.
    connect(Combo_Vak, &VbComboBox::clicked, this, [this] { Combo_Vak_Click(); });
    connect(Combo_Hoofdstuk, &VbComboBox::clicked, this, [this] { Combo_Hoofdstuk_Click(); });
    connect(Combo_Gamen_Trainen, &VbComboBox::clicked, this, [this] { Combo_Gamen_Trainen_Click(); });
    connect(m_comboKlas, &VbComboBox::clicked, this, [this] { Combo_Klas_Click(); });
    connect(CMD_ASC_DESC, &QPushButton::clicked, this, [this] { CMD_ASC_DESC_Click(); });
    connect(CMD_Close, &QPushButton::clicked, this, [this] { CMD_Close_Click(); });
    for (VbOption* o : m_geluid)
        connect(o, &VbOption::selected, this, [this](int index) { Option_Geluid_Click(index); });
}

void Form_HaOfFa::Form_Load() {
    VoegVakkenToe();
}

void Form_HaOfFa::Form_Activate() {
    // Every showing, not only the first; a later sound (the fireworks) cuts it off.
    if (Settings::get().GeluidAan)
        Sounds::play(QStringLiteral("\\Geluiden\\Looking Out For Nr. 1.wav"), Sound::Async);
}

// Combo_Vak keeps its old items here; CMD_Close_Click clears it first to avoid listing every
// subject twice.
void Form_HaOfFa::VoegVakkenToe() {
    for (const Fame::Subject& s : Fame::subjects())
        Combo_Vak->AddItem(s.name);
}

// The colour and the enabled state always change together, so a heading never looks open while its
// box is disabled.
void Form_HaOfFa::setStep(VbLabel* heading, VbComboBox* combo, bool open) {
    Vb::setForeColor(heading, open ? kOpenHeading : kClosedHeading);
    combo->setEnabled(open);
}

// The default FameRanking has kind None and no entries, so place() gives nothing until Sorteren
// ranks again.
void Form_HaOfFa::clearResults() {
    m_ranking = FameRanking();
    for (VbListBox* list : m_lists) {
        list->Clear();
        list->hide();
    }
    CMD_ASC_DESC->setEnabled(false);
    for (int i = 1; i <= 3; ++i) {
        m_fame[i]->setCaption({});
        m_fame[i]->setTransparent(true);
        m_fameTijd[i]->setCaption({});
        m_fameTijd[i]->setTransparent(true);
        m_kader[i]->setTransparent(true);
    }
}

// Emptying the kind box means the kind must be chosen again before a new ranking can appear.
void Form_HaOfFa::WisGegevensOpScherm() {
    Combo_Gamen_Trainen->Clear();
    clearResults();
}

// An unknown subject text leaves the chapter box empty, but the chapter step still opens.
void Form_HaOfFa::Combo_Vak_Click() {
    WisGegevensOpScherm();
    Combo_Hoofdstuk->Clear();
    if (const Fame::Subject* s = Fame::subject(Combo_Vak->Text())) {
        for (const QString& chapter : s->chapters)
            Combo_Hoofdstuk->AddItem(chapter);
        // A missing picture leaves the box empty; the choice itself still works.
        Pictures::showBoxed(Img_Vak, s->picture);
    }
    setStep(Label_Hoofdstuk, Combo_Hoofdstuk, true);
    setStep(Label_Trainen_Gamen, Combo_Gamen_Trainen, false);
    Combo_Gamen_Trainen->Clear();
    setStep(Label_Klas, m_comboKlas, false);
}

// The class step closes again, so the class can only be changed after a kind has ranked.
void Form_HaOfFa::Combo_Hoofdstuk_Click() {
    WisGegevensOpScherm();
    Combo_Gamen_Trainen->AddItem(Fame::kSlepen);
    Combo_Gamen_Trainen->AddItem(Fame::kGamen);
    setStep(Label_Trainen_Gamen, Combo_Gamen_Trainen, true);
    setStep(Label_Klas, m_comboKlas, false);
}

// The first ranking uses whatever text the class box already shows; only then may the user pick
// another class.
void Form_HaOfFa::Combo_Gamen_Trainen_Click() {
    Sorteren();
    setStep(Label_Klas, m_comboKlas, true);
}

void Form_HaOfFa::Combo_Klas_Click() {
    // The home screen selects "Alle klassen" whenever it relists the classes: that is
    // no choice made here.
    if (m_comboKlas->isEnabled()) Sorteren();
}

// The button is only enabled for a time ranking with entries, which is the only case where list 1
// holds the descending texts.
void Form_HaOfFa::CMD_ASC_DESC_Click() {
    m_lists[1]->setVisible(!m_lists[1]->isVisible());
}

void Form_HaOfFa::Option_Geluid_Click(int index) {
    Settings::get().GeluidAan = index == 1;
}

// chapterIndex is Combo_Hoofdstuk's ListIndex; Fame::column uses it when the subject finds its
// chapters by position.
void Form_HaOfFa::Sorteren() {
    const Fame::Choice choice{Combo_Vak->Text(), Combo_Hoofdstuk->Text(), Combo_Hoofdstuk->ListIndex(),
                              Combo_Gamen_Trainen->Text(), m_comboKlas->Text()};
    // The lists are emptied before the walk, so a failed walk leaves nothing behind them.
    for (VbListBox* list : m_lists)
        list->Clear();
    try {
        m_ranking = FameRanking::walk(choice);
    } catch (const StoreError& e) {
        // Nothing half-ranked stays on the screen; the choices stay, so the next
        // choice can try again.
        clearResults();
        showStoreError(e, MessageBoxes::Icon::Exclamation);
        return;
    }
    showRanking(m_ranking, Fame::orderOf(choice.subject));
}

// Time rankings fill both lists; dragged rankings only fill list 0, and their places show fixed
// texts in place of a result.
void Form_HaOfFa::showRanking(const FameRanking& ranking, Fame::Order order) {
    if (Settings::get().GeluidAan) Sounds::play(QStringLiteral("\\Geluiden\\Vuurwerk.wav"), Sound::Async);
    // Added in ranking order: the sorted box's own insertion would cost a pass per entry.
    m_lists[0]->addItems(ranking.ascending());
    m_lists[0]->show();
    m_lists[1]->hide();

    if (ranking.kind() == Fame::Kind::Time) {
        // When a time ranking is empty, the button stays disabled and list 1 stays empty and
        // hidden, while the places show "-----".
        CMD_ASC_DESC->setEnabled(ranking.count() > 0);
        if (ranking.count() > 0) {
            m_lists[1]->addItems(ranking.descending());
            m_lists[1]->show();
        }
        for (int i = 1; i <= 3; ++i)
            NaamEnTijd123OpScherm(i, order);
        return;
    }
    // This only sets the captions; the places' transparency is left as it already is.
    for (int i = 1; i <= 3; ++i) {
        m_fame[i]->setCaption(Fame::kNotApplicable);
        m_fameTijd[i]->setCaption(Fame::kNoEntry);
    }
}

// Index 0 of the place arrays holds nullptr, so any Nummer outside 1..3 must return before it is
// used as an index.
void Form_HaOfFa::NaamEnTijd123OpScherm(int Nummer, Fame::Order Volgorde) {
    if (Nummer < 1 || Nummer > 3) return;
    m_fame[Nummer]->setTransparent(false);
    m_fameTijd[Nummer]->setTransparent(false);
    m_kader[Nummer]->setTransparent(false);
    // With Order::None, place() returns nullopt, and the labels turn opaque while keeping their
    // current captions.
    if (const std::optional<Fame::Place> p = m_ranking.place(Nummer, Volgorde)) {
        m_fame[Nummer]->setCaption(p->nameLine);
        m_fameTijd[Nummer]->setCaption(p->timeLine);
    }
}

// The screen is put back to its first state before it hides, so the next visit starts at the
// subject step.
void Form_HaOfFa::CMD_Close_Click() {
    HomeScreen* home = Screens::Form_Login();
    if (home) home->SendArduino(kArduinoLogIn);
    // The subject box is cleared and filled again, which leaves it with no selection.
    Combo_Vak->Clear();
    VoegVakkenToe();
    Combo_Hoofdstuk->Clear();
    Combo_Gamen_Trainen->Clear();
    setStep(Label_Hoofdstuk, Combo_Hoofdstuk, false);
    setStep(Label_Trainen_Gamen, Combo_Gamen_Trainen, false);
    setStep(Label_Klas, m_comboKlas, false);
    Img_Vak->setPicture(QPixmap());
    WisGegevensOpScherm();
    // When the program is closed to pupils, the home screen is shown but disabled, and the
    // teacher's dialog is shown on top of it.
    if (Settings::get().ProgrammaGesloten) {
        // Closed to pupils: the home screen stays locked behind the teacher's dialog.
        if (home) {
            home->Show();
            home->setEnabled(false);
        }
        if (Form* dialog = Screens::Form_Speelbaar()) dialog->Show();
    } else if (home) {
        home->Show();
    }
    // Hide comes last, after the next window has already been shown.
    Hide();
}

void registerHallOfFameForms() {
    // The factory creates a new window on each call; registering it under this name lets the frame
    // find it by that text.
    Forms::registerForm(QStringLiteral("Form_HaOfFa"), [] { return new Form_HaOfFa(); });
}
