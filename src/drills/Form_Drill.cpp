/*
 * Builds one drill window from its design and runs its three modes. The constructor lays out the
 * lines, columns, rows, letter, header and side panel, and the option buttons pick a mode through
 * DrillModes. Start and Stop run the stopwatch kept in Settings. Each counted drop on a name is
 * judged by DropJudging, scored in the shared DrillState and starts the rest bar. When the rest
 * ends, the rows slide into newly drawn slots and a new letter is asked; when a game's drop count
 * is reached, its time is stored only if it was faultless, and ResetGame returns the window to
 * practice.
 */
#include "drills/Form_Drill.h"

#include "drills/DrillArt.h"
#include "drills/DrillModes.h"
#include "drills/DrillState.h"
#include "drills/DrillTexts.h"
#include "drills/DropJudging.h"
#include "drills/LetterChoice.h"
#include "drills/RestBar.h"
#include "drills/RowShuffle.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/services/Stopwatch.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/DragDrop.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/PacedSlide.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/Shapes.h"
#include "frame/toolkit/WindowArt.h"
#include "platform/Platform.h"

#include <QButtonGroup>
#include <QMouseEvent>

using DrillDesign::Mode;

namespace {
// Tops of the three row slots in pixels, indexed 1..3; element 0 is unused so that a slot number
// indexes directly.
constexpr int kSlotTops[4] = {0, 280, 432, 584};
constexpr int kLineStartX = 190;
constexpr int kLineStartY = 480;
constexpr int kLineEndX = 400;
// Each line runs from the shared start point to x 400 and ends at its slot's height; element 0 is
// unused.
constexpr int kLineEnds[4] = {0, 310, 480, 650};

QFont narrow(double points, bool italic = false) {
    return Look::font(QStringLiteral("Arial Narrow"), points, true, italic);
}
QFont black(double points) {
    return Look::font(QStringLiteral("Arial Black"), points, true);
}
// Makes indexed control names such as "FrameBack(2)" for i = 2, as Latin-1 bytes.
QByteArray indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i).toLatin1();
}
VbFrame* frame(QWidget* parent, const QByteArray& name, const QRect& place, quint32 back,
               bool border = true) {
    auto* f = new VbFrame(parent, name.constData(), place, QString(), border);
    Vb::setBackColor(f, back);
    return f;
}
// Every label is one line, top-aligned and either centred or left-aligned.
VbLabel* label(QWidget* parent, const QByteArray& name, const QRect& place, const QString& caption,
               quint32 back, quint32 fore, const QFont& font, bool centred) {
    auto* l = new VbLabel(parent, name.constData(), place, caption);
    Vb::setBackColor(l, back);
    Vb::setForeColor(l, fore);
    l->setFont(font);
    l->setWordWrap(false);
    l->setAlignment(centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    return l;
}
} // namespace

Form_Drill::Form_Drill(const DrillDesign::Drill& design) : DrillScreen(design.formName), m_design(design) {
    setWindowTitle(design.caption);
    Vb::setTag(this, QString::number(design.tag));
    Vb::setBackColor(this, 0x000000);
    VbPicture* holder = createHolder(0x000000);
    // The holder's window brush tiles the background picture behind every control.
    QPalette ground = holder->palette();
    ground.setBrush(QPalette::Window, QBrush(DrillArt::backgroundTile()));
    holder->setPalette(ground);

    // Created in this order so that later controls lie on top: the lines behind
    // everything, the columns, the rows over them, then the letter, header and side panel.
    for (int r = 1; r <= 3; ++r) {
        // Line r starts at the shared point and ends at slot r's height. Form_Activate reads these
        // ends back as the slots' line ends.
        LineGrootheid[r] = new VbLine(holder, indexed("LineGrootheid", r).constData(), kLineStartX,
                                      kLineStartY, kLineEndX, kLineEnds[r], 1);
        LineGrootheid[r]->setBorderWidth(40);
        LineGrootheid[r]->setBorderColor(DrillDesign::kLineIdle);
    }
    buildColumns(holder);
    buildRows(holder);
    buildLetter(holder);
    buildHeader(holder);
    buildSidePanel(holder);

    // Both timers start off: a game mode turns the blink timer on, and a counted drop turns the
    // rest timer on.
    Timer_Knipper = new VbTimer(this, "Timer_Knipper", 500, false);
    Timer_Rust = new VbTimer(this, "Timer_Rust", RestBar::kInterval, false);
    connect(Timer_Knipper, &VbTimer::tick, this, &Form_Drill::Timer_Knipper_Timer);
    connect(Timer_Rust, &VbTimer::tick, this, &Form_Drill::Timer_Rust_Timer);
}

void Form_Drill::buildColumns(VbPicture* holder) {
    const DrillDesign::Drill& d = m_design;
    // Names go in the column at x 368 and units in the one at x 672, whose width comes from the
    // design; inner frames are borderless and inset 8 pixels.
    Frame1 = frame(holder, "Frame1", {368, 160, 273, 545}, d.columnBack);
    Frame2 = frame(Frame1, "Frame2", {8, 0, 257, 537}, d.columnBack, false);
    Label1 = label(Frame2, "Label1", {8, 40, 241, 33}, QStringLiteral("Grootheid"), d.columnBack,
                   d.columnLabelFore, narrow(21.75), true);
    Frame4 = frame(holder, "Frame4", {672, 160, d.unitColumnWidth, 545}, d.columnBack);
    Frame6 = frame(Frame4, "Frame6", {8, 0, d.unitColumnWidth - 16, 537}, d.columnBack, false);
    Label2 = label(Frame6, "Label2", {8, 40, 345, 33}, QStringLiteral("Eenheid en Symbool"), d.columnBack,
                   d.columnLabelFore, narrow(21.75), true);
}

void Form_Drill::buildRows(VbPicture* holder) {
    const DrillDesign::Drill& d = m_design;
    for (int r = 1; r <= 3; ++r) {
        const int top = kSlotTops[r];
        // A row is three back frames at the same top, moved together by slideRow. At creation, row
        // r stands in slot r.
        FrameBack[r] = frame(holder, indexed("FrameBack", r), {368, top, 273, 97}, d.columnBack, false);
        FrameGrootheid[r] =
            frame(FrameBack[r], indexed("FrameGrootheid", r), {8, 8, 257, 81}, DrillDesign::kFace);
        m_grootheid[r] = label(FrameGrootheid[r], indexed("LabelGrootheid", r), {8, 8, 241, r == 3 ? 57 : 65},
                               d.naam(r), DrillDesign::kFace, DrillDesign::kNameDesign, black(30), true);

        FrameBackEenheid[r] =
            frame(holder, indexed("FrameBackEenheid", r), {672, top, 273, 97}, d.columnBack, false);
        const quint32 cell = d.unitCellBack;
        FrameEenheid[r] = frame(FrameBackEenheid[r], indexed("FrameEenheid", r), {8, 8, 257, 81}, cell);
        m_eenheid[r] = label(FrameEenheid[r], indexed("LabelEenheid", r), {8, 8, 241, 65}, d.rows[r].eenheid,
                             cell, DrillDesign::kUnitDesign, black(30), true);

        FrameBackEenheidSymbool[r] = frame(holder, indexed("FrameBackEenheidSymbool", r),
                                           {d.symbolLeft, top, d.symbolWidth, 97}, d.columnBack, false);
        FrameEenheidSymbool[r] = frame(FrameBackEenheidSymbool[r], indexed("FrameEenheidSymbool", r),
                                       {8, 8, d.symbolWidth - 16, 81}, cell);
        const bool symbolFont = d.rows[r].symboolInSymbolFont;
        m_symbool[r] =
            label(FrameEenheidSymbool[r], indexed("LabelEenheidSymbool", r), {8, 8, d.symbolWidth - 32, 65},
                  QString(), cell, DrillDesign::kUnitDesign,
                  symbolFont ? Look::font(QStringLiteral("Symbol"), 33.75, true) : black(30), true);
        // The label is told about the Symbol font before it gets its caption.
        m_symbool[r]->setSymbolFont(symbolFont);
        m_symbool[r]->setCaption(d.rows[r].symbool);

        // A press on a name is the name's own: only the frame's edge drags the row.
        m_grootheid[r]->installEventFilter(this);
        DragDrop::Target target;
        // Drag-over and drop on a name go to the handlers with the row number r captured.
        target.dragOver = [this, r](QWidget*, QPoint, DragDrop::State) { LabelGrootheid_DragOver(r); };
        target.dragDrop = [this, r](QWidget*, QPoint) { LabelGrootheid_DragDrop(r); };
        DragDrop::makeTarget(m_grootheid[r], target);
    }
    // The first two name frames can be dragged onto a name as well, as designed.
    for (int r = 1; r <= 2; ++r)
        DragDrop::makeSource(FrameGrootheid[r], DrillArt::outline(FrameGrootheid[r]->size()));
}

void Form_Drill::buildLetter(VbPicture* holder) {
    FrameBack[0] = frame(holder, "FrameBack(0)", {24, 416, 217, 145}, DrillDesign::kFace);
    Pic_Vraag = new VbPicture(FrameBack[0], "Pic_Vraag", {8, 8, 100, 100});
    // Answering is done by dragging the letter picture, with the name tag shape as its drag
    // source.
    DragDrop::makeSource(Pic_Vraag, WindowArt::nameTag(32));
    Picture2 = new VbPicture(FrameBack[0], "Picture2", {112, 8, 100, 100});
    Picture2->setPicture(DrillArt::dragHint());
    // The rest bar sits in the letter frame, placed in twips; setRestWidth sets the width of its
    // inner picture.
    Picture_Holder_Timer_Rust =
        new VbPicture(FrameBack[0], "Picture_Holder_Timer_Rust", Look::twips(120, 1680, 3060, 430));
    Picture_Timer_Rust =
        new VbPicture(Picture_Holder_Timer_Rust, "Picture_Timer_Rust", Look::twips(0, 0, 3000, 375));

    Frame_Grootheid_Cartoon =
        frame(holder, "Frame_Grootheid_Cartoon", {24, 200, 217, 217}, DrillDesign::kFace);
    Image_Grootheid_Cartoon =
        new VbImage(Frame_Grootheid_Cartoon, "Image_Grootheid_Cartoon", {8, 8, 204, 204});
    Image_Grootheid_Cartoon->setBorder(true);
}

void Form_Drill::buildHeader(VbPicture* holder) {
    const DrillDesign::Drill& d = m_design;
    // The header takes the design's banner name and is resized to the banner image.
    Picture_Kop = new VbPicture(holder, d.bannerName.toLatin1().constData(), {d.bannerLeft, 10, 1244, 144});
    Vb::setBackColor(Picture_Kop, 0x000000);
    const QPixmap banner = DrillArt::banner(d);
    Picture_Kop->setPicture(banner);
    Picture_Kop->resize(banner.size());
    for (int k = 1; k <= 5; ++k) {
        // The five formula icons stand 100 pixels apart. As children of the banner, their place is
        // given relative to it: x minus bannerLeft, and y minus the banner's top of 10. For k = 3,
        // x is formulaLeft + 200 - bannerLeft.
        Picture_Formule[k] =
            new VbPicture(Picture_Kop, indexed("Picture_Formule", k).constData(),
                          {d.formulaLeft + 100 * (k - 1) - d.bannerLeft, d.formulaTop - 10, 100, 100});
        Vb::setBackColor(Picture_Formule[k], DrillArt::kIconStrip);
        Pictures::show(Picture_Formule[k], d.formulaIcon(k, false));
    }
}

void Form_Drill::buildSidePanel(VbPicture* holder) {
    Frame_CMD_Info_Settings[1] =
        frame(holder, "Frame_CMD_Info_Settings(1)", {1072, 160, 185, 545}, DrillDesign::kFace);
    Frame_CMD_Info_Settings[0] =
        frame(Frame_CMD_Info_Settings[1], "Frame_CMD_Info_Settings(0)", {8, 0, 169, 537}, DrillDesign::kFace);
    QWidget* panel = Frame_CMD_Info_Settings[0];

    Frame_Resultaten = frame(panel, "Frame_Resultaten", {8, 8, 153, 121}, DrillDesign::kFace);
    const auto score = [&](const char* name, const QRect& place, const QString& caption, quint32 fore) {
        return label(Frame_Resultaten, name, place, caption, DrillDesign::kFace, fore, narrow(12), false);
    };
    m_aantalTeDoen =
        score("Label_Scores_Aantal_Te_Doen", {8, 16, 132, 24}, QStringLiteral("Totaal oefenen:"), 0x808000);
    Label_Scores_Goed = score("Label_Scores_Goed", {8, 40, 60, 24}, QStringLiteral("Goed:"), 0xC000);
    Label_Scores_Fout = score("Label_Scores_Fout", {80, 40, 60, 24}, QStringLiteral("Fout:"), 0xFF);
    Label_Scores_Aantal =
        score("Label_Scores_Aantal", {8, 64, 132, 24}, QStringLiteral("Totaal gedaan:"), 0x80000012);
    Label_Benodigde_Tijd = score("Label_Benodigde_Tijd", {8, 88, 36, 25}, QStringLiteral("Tijd:"), 0xC00000);
    m_timer = score("Label_Timer", {56, 88, 92, 25}, QString(), 0xC00000);

    Frame_Geluid = frame(panel, "Frame_Geluid(1)", {8, 128, 153, 113}, DrillDesign::kFace);
    auto* geluid = new QButtonGroup(this);
    // Option 1 (sound on) is at x 16 and option 0 (off) at x 84; the id given to the group is the
    // index Option_Geluid_Click receives.
    for (int i : {1, 0}) {
        Option_Geluid[i] = new VbOption(Frame_Geluid, indexed("Option_Geluid", i).constData(),
                                        {i == 1 ? 16 : 84, 16, 54, 54}, QString(), geluid, i);
        Option_Geluid[i]->setIcon(QIcon(WindowArt::loudspeaker(i == 1)));
        Option_Geluid[i]->setIconSize(QSize(48, 48));
        connect(Option_Geluid[i], &VbOption::selected, this, &Form_Drill::Option_Geluid_Click);
    }
    // Chosen before the handlers can hear it: the design starts with the sound on.
    Option_Geluid[1]->blockSignals(true);
    Option_Geluid[1]->setChecked(true);
    Option_Geluid[1]->blockSignals(false);
    Label_Geluid = label(Frame_Geluid, "Label_Geluid", {16, 80, 124, 22}, QStringLiteral("Geluid = AAN"),
                         0x80FF80, 0x80000012, narrow(9.75), true);
    Label_Geluid->setBorder(true);
    Label_Geluid->setAlignment(Qt::AlignCenter);

    Frame_CMD = frame(panel, "Frame_CMD", {8, 240, 153, 289}, DrillDesign::kFace);
    auto* modes = new QButtonGroup(this);
    // Captions indexed by mode number, element 0 unused. Option_Game[i]'s id i is cast straight to
    // Mode in Option_Game_Click.
    const QString captions[4] = {
        {}, QStringLiteral("Oefenen"), QStringLiteral("Game met hulp"), QStringLiteral("Game zonder hulp")};
    for (int i = 1; i <= 3; ++i) {
        Option_Game[i] = new VbOption(Frame_CMD, indexed("Option_Game", i).constData(),
                                      {8, 16 + 40 * (i - 1), 136, 41}, captions[i], modes, i);
        Option_Game[i]->setFont(narrow(12, true));
        connect(Option_Game[i], &VbOption::selected, this, &Form_Drill::Option_Game_Click);
    }
    // Chosen before the handlers can hear it: the design starts in practice.
    Option_Game[1]->blockSignals(true);
    Option_Game[1]->setChecked(true);
    Option_Game[1]->blockSignals(false);

    const auto button = [&](const char* name, int top, const QString& caption, quint32 back) {
        // Tops are given 400 higher than inside Frame_CMD: Help's 600 lands at 200 in the frame.
        auto* b = new VbButton(Frame_CMD, name, {8, top - 400, 136, 41}, caption);
        Vb::setBackColor(b, back);
        b->setFont(narrow(12, true));
        return b;
    };
    CMD_Start = button("CMD_Start", m_design.startTop, QStringLiteral("Start Game"), DrillDesign::kFace);
    // Start stays disabled until a game mode enables it.
    CMD_Start->setEnabled(false);
    CMD_Help = button("CMD_Help", 600, QStringLiteral("Help"), 0xC0FFC0);
    CMD_Hoofdmenu = button("CMD_Hoofdmenu", 640, QStringLiteral("Stop"), 0xFFC0C0);
    connect(CMD_Start, &QPushButton::clicked, this, &Form_Drill::CMD_Start_Click);
    connect(CMD_Help, &QPushButton::clicked, this, &Form_Drill::CMD_Help_Click);
    connect(CMD_Hoofdmenu, &QPushButton::clicked, this, &Form_Drill::CMD_Hoofdmenu_Click);
}

// --- Helpers

Mode Form_Drill::mode() const {
    // Game zonder hulp is checked first, then Game met hulp; with neither checked, the mode is
    // practice.
    if (Option_Game[3]->Value()) return Mode::ZonderHulp;
    if (Option_Game[2]->Value()) return Mode::MetHulp;
    return Mode::Oefenen;
}

int& Form_Drill::teDoen() {
    // A reference into the shared table at the drill's tag, so assigning to it sets this drill's
    // drop count. The tag must be 1..3.
    return DrillState::get().AantalTeDoen[std::size_t(m_design.tag)];
}

void Form_Drill::showScores() {
    const Scores& s = DrillState::get().scores;
    Label_Scores_Goed->setCaption(DrillTexts::goed(s));
    Label_Scores_Fout->setCaption(DrillTexts::fout(s));
    Label_Scores_Aantal->setCaption(DrillTexts::aantal(s));
}

void Form_Drill::setRestWidth(int twips) {
    // The width is kept in twips for RestBar::tick, and the picture gets it in pixels.
    m_restWidth = twips;
    Picture_Timer_Rust->resize(Look::px(twips), Picture_Timer_Rust->height());
}

void Form_Drill::applyLook(int r, const RowColours::Look& look) {
    // The name's fore colour is always set; the other parts change only when the look gives them a
    // value.
    Vb::setForeColor(m_grootheid[r], look.nameFore);
    if (look.nameBack) Vb::setBackColor(m_grootheid[r], *look.nameBack);
    if (look.line) setLineColour(r, *look.line);
    if (look.unitFore) setUnitColour(m_eenheid[r], FrameEenheid[r], *look.unitFore);
    if (look.symbolFore) setUnitColour(m_symbool[r], FrameEenheidSymbool[r], *look.symbolFore);
}

void Form_Drill::setUnitColour(VbLabel* text, VbFrame* cell, quint32 colour) {
    Vb::setForeColor(text, colour);
    // The help gives a unit the dark name colour for a while: its cell turns light then.
    const quint32 back = DrillDesign::unitCell(m_design, colour);
    Vb::setBackColor(text, back);
    Vb::setBackColor(cell, back);
}

bool Form_Drill::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int r = 1; r <= 3; ++r)
            if (watched == m_grootheid[r]) {
                event->accept();
                return true;
            }
    // Other events, and presses on other widgets, go on to DrillScreen.
    return DrillScreen::eventFilter(watched, event);
}

// --- The window

void Form_Drill::Form_Activate() {
    // Each activation hides the login screen if there is one, then starts fresh: scores cleared,
    // timer caption 0, rest bar empty, sound flag on and a new letter.
    if (HomeScreen* home = Screens::Form_Login()) home->Hide();
    DrillState& st = DrillState::get();
    // The slots are where the rows stand now; while a shuffle is still under way they
    // stand between slots, and the slots taken before stay.
    if (!m_shuffling)
        for (int i = 1; i <= 3; ++i) {
            // Row i's current top and line end become slot i's.
            st.PlaatsTop[std::size_t(i)] = FrameBack[i]->y();
            st.PlaatsLijnY2[std::size_t(i)] = lineEnd(i);
        }
    st.scores = Scores();
    showScores();
    m_timer->setCaption(QStringLiteral("0"));
    setRestWidth(0);
    st.VorigeLetter = 0;
    Settings::get().GeluidAan = true;
    RandomGrootheidLetter();
    Pic_Vraag->setEnabled(true);
}

void Form_Drill::Form_Unload() {
    // Closed from outside: the game ends, the window stays.
    ResetGame();
}

void Form_Drill::CMD_Hoofdmenu_Click() {
    // The game ends before the menu is shown and this window hides.
    ResetGame();
    if (Form* menu = Screens::Form_Menu()) menu->Show();
    Hide();
}

void Form_Drill::Option_Game_Click(int index) {
    // The rows first return to their idle colours. Then the mode's look is applied, the scores
    // restart and a new letter is drawn.
    ResetColor();
    const Mode m = Mode(index);
    const DrillModes::Look look = DrillModes::look(m);
    // A look only ever shows the image or hides the frame, never the reverse.
    // RandomGrootheidLetter at the end shows the frame again outside Game zonder hulp.
    if (look.cartoonImageShown) Image_Grootheid_Cartoon->setVisible(true);
    if (look.cartoonFrameHidden) Frame_Grootheid_Cartoon->setVisible(false);
    CMD_Start->setEnabled(look.startEnabled);
    Pic_Vraag->setEnabled(look.letterEnabled);
    // Practice's drops of 0 leave the drill's drop count unchanged.
    if (look.drops) teDoen() = look.drops;
    m_aantalTeDoen->setCaption(look.aantalTeDoen);
    Vb::setBackColor(CMD_Start, look.startBack);
    Timer_Knipper->setEnabled(look.blinking);
    DrillState::get().scores = Scores();
    showScores();
    RandomGrootheidLetter();
}

void Form_Drill::Option_Geluid_Click(int index) {
    const bool on = index == 1;
    Label_Geluid->setCaption(on ? QStringLiteral("Geluid is AAN") : QStringLiteral("Geluid is UIT"));
    Vb::setBackColor(Label_Geluid, on ? 0x80FF80 : 0x8080FF);
    Settings::get().GeluidAan = on;
}

void Form_Drill::Timer_Knipper_Timer() {
    // Swaps the two blink colours. Any other colour stays, so a tick after Start has set kFace
    // changes nothing.
    Vb::setBackColor(CMD_Start, DrillModes::nextBlink(Vb::backColor(CMD_Start)));
}

void Form_Drill::CMD_Start_Click() {
    Settings& s = Settings::get();
    // The caption is the button's state: "Start Game" starts, "Stop Game" stops, and any other
    // caption does nothing.
    if (CMD_Start->text() == QLatin1String("Start Game")) {
        DrillState::get().scores = Scores();
        m_timer->setCaption(QStringLiteral("0"));
        for (int i = 1; i <= 3; ++i)
            Option_Game[i]->setEnabled(false);
        Pic_Vraag->setEnabled(true);
        Timer_Knipper->setEnabled(false);
        Vb::setBackColor(CMD_Start, DrillDesign::kFace);
        // The stopwatch is set only when it is not running, so a second start makes no second
        // timer.
        if (!s.TijdTimerAan) {
            s.TijdTimerId = Stopwatch::SetTimer(Stopwatch::kTickMs, &Stopwatch::TijdTimerProc);
            s.TijdTimerAan = true;
        }
        CMD_Start->setText(QStringLiteral("Stop Game"));
        // The start time is taken last, after the stopwatch is set.
        s.StartTijd = Platform::clock().nowMs();
    } else if (CMD_Start->text() == QLatin1String("Stop Game")) {
        if (s.TijdTimerAan) {
            if (!Stopwatch::KillTimer(s.TijdTimerId)) MsgBox(QStringLiteral("couldn't kill the timer"));
            s.TijdTimerAan = false;
            // Past ten minutes the game has timed out and been reset already.
            if (!Stopwatch::readFinalTime(this)) return;
        }
        // The final time is shown. Then Start is disabled until a game mode is chosen again, the
        // mode options are usable again and practice is selected.
        m_timer->showCaptionNow();
        CMD_Start->setText(QStringLiteral("Start Game"));
        CMD_Start->setEnabled(false);
        for (int i = 1; i <= 3; ++i)
            Option_Game[i]->setEnabled(true);
        Option_Game[1]->select();
    }
}

void Form_Drill::CMD_Help_Click() {
    // The help names the current answer, m_linkItem.
    MsgBox(DrillTexts::help(m_design, m_linkItem), MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information,
           m_design.helpTitle);
}

// --- Drag-over help and drops

void Form_Drill::LabelGrootheid_DragOver(int index) {
    DrillState& st = DrillState::get();
    // Whether the hovered name is the answer decides the help colours. RowColours returns the rows
    // to change and their looks.
    const bool right = DropJudging::isRight(m_grootheid[index]->Caption(), m_linkItem);
    const auto changes = RowColours::dragOver(m_design, mode(), st.scores.Aantal, st.LaatsteRij, index, right,
                                              Settings::get());
    for (const RowColours::Change& c : changes)
        applyLook(c.row, c.look);
}

void Form_Drill::LabelGrootheid_DragDrop(int index) {
    Settings& s = Settings::get();
    DrillState& st = DrillState::get();
    // A drop that does not count changes nothing, such as one made in a game before Start.
    if (!DrillModes::dropCounts(mode(), s.TijdTimerAan)) return;
    // The letter is disabled while the drop is handled, and enabled again unless the game ends.
    Pic_Vraag->setEnabled(false);
    const QString naam = m_grootheid[index]->Caption();
    const bool right = DropJudging::isRight(naam, m_linkItem);
    const QString sound =
        DropJudging::sound(m_design, naam, right, s.GeluidAan, s.StemNamen[std::size_t(s.StemIndex)]);
    if (!sound.isEmpty()) Sounds::play(sound, Sound::Async);
    (right ? st.scores.Goed : st.scores.Fout) += 1;
    Pictures::show(Picture_Timer_Rust, DropJudging::barPicture(right));
    // Some designs let pending events run after a right drop, before the count goes up.
    if (right && m_design.pumpAfterRightDrop) Platform::clock().pumpEvents();
    // Aantal goes up before endsGame is asked, so with 30 to do the 30th counted drop ends the
    // game.
    st.scores.Aantal += 1;
    // Every counted drop turns the rest timer on, also while a rest is running.
    Timer_Rust->setEnabled(true);
    if (DrillModes::endsGame(mode(), st.scores.Aantal, teDoen()))
        endGame();
    else
        Pic_Vraag->setEnabled(true);
    showScores();
}

void Form_Drill::endGame() {
    Settings& s = Settings::get();
    const Scores scores = DrillState::get().scores;
    // timed records whether the stopwatch ran; the final time is read only then.
    const bool timed = s.TijdTimerAan;
    if (timed) {
        Stopwatch::KillTimer(s.TijdTimerId);
        s.TijdTimerAan = false;
    }
    Timer_Rust->setEnabled(false);
    // A game past ten minutes has no result to show or store.
    if (timed && !Stopwatch::readFinalTime(this)) return;
    // The label shows the time the box reports.
    m_timer->showCaptionNow();
    // The elapsed time from Settings, in milliseconds, is shown in the box and stored.
    const qint64 t = s.VerstrekenTijd;
    bool stored = false;
    QString why;
    // Only a faultless game is written, over the time already in the drill's column. A StoreError
    // leaves stored false and keeps its message as the reason.
    if (scores.Fout == 0) {
        try {
            stored = Leerlingen::SchrijfTijd(m_design.timeColumn(), t, Leerlingen::TijdRegel::Overschrijf);
        } catch (const StoreError& e) {
            why = e.message();
        }
    }
    // notStored is true only for a faultless game that was not written.
    MsgBox(DrillTexts::result(scores, t, scores.Fout == 0 && !stored, why), MessageBoxes::Buttons::Ok,
           MessageBoxes::Icon::None, DrillTexts::kResultTitle);
    ResetGame();
}

// --- Questions and the shuffle

void Form_Drill::RandomGrootheidLetter() {
    DrillState& st = DrillState::get();
    // The drawn row number k is kept as VorigeLetter, and the next draw is given it.
    const int k = LetterChoice::draw(Platform::random(), st.VorigeLetter);
    st.VorigeLetter = k;
    // A letter that comes later is shown when it comes, unless the next question's
    // came first.
    Pictures::showWhenCurrent<VbPicture>(
        Pic_Vraag,
        [&](Pictures::Arrived later) {
            // The loader gets a callback for an image that comes later; showLetter sets the
            // picture and resizes to it.
            return Pictures::image(m_design.letterIcon(k), QSize(), Qt::transparent, Pic_Vraag,
                                   std::move(later));
        },
        [this](const QImage& icon) { showLetter(Pictures::shown(icon)); });
    // The answer is row k's name, which a drop's name is compared with.
    m_linkItem = m_design.naam(k);
    const Mode m = mode();
    // Game zonder hulp gets no voice and no cartoon. The other modes play the letter's voice if
    // there is one and show the cartoon in a visible frame.
    if (m != Mode::ZonderHulp) {
        const Settings& s = Settings::get();
        const QString voice = LetterChoice::voice(m_design, m, s.StemNamen[std::size_t(s.StemIndex)], k);
        if (!voice.isEmpty()) {
            // Designs that look the voice up play it only if the file exists; the others play it
            // straight away.
            if (m_design.letterVoiceLookedUp)
                Sounds::playIfExists(voice, Sound::Async);
            else
                Sounds::play(voice, Sound::Async);
        }
        Pictures::showBoxed(Image_Grootheid_Cartoon, m_design.cartoon(k));
        Frame_Grootheid_Cartoon->setVisible(true);
    }
    // Pending events run here, so the new letter and cartoon can be drawn before this returns.
    Platform::clock().pumpEvents();
}

void Form_Drill::RandomGrootheidVerschuiven() {
    DrillState& st = DrillState::get();
    const Settings& s = Settings::get();
    for (int r = 1; r <= 3; ++r) {
        // The rows get their colours for the shuffle and repaint at once, before the slides below
        // take their time.
        applyLook(r, RowColours::beforeShuffle(m_design, r, st.LaatsteRij, s));
        m_grootheid[r]->repaint();
    }
    // While this is set, Form_Activate takes no slots, since the rows stand between slots.
    m_shuffling = true;
    // The draw is given row 1's previous slot, and the new one is kept for the next draw.
    const RowShuffle::Slots to = RowShuffle::draw(Platform::random(), st.VorigePlaatsRij1);
    st.VorigePlaatsRij1 = to.rij1;
    // Element 0 is unused; PlaatsRij[r] is row r's new slot, 1..3.
    st.PlaatsRij = {0, to.rij1, to.rij2, to.rij3};
    for (int r = 1; r <= 3; ++r) {
        const int slot = st.PlaatsRij[std::size_t(r)];
        // The rows slide one after another. Each goes to its slot's top, then its line jumps to
        // that slot's end. If row 1 draws slot 3, it slides to PlaatsTop[3] and its line ends at
        // PlaatsLijnY2[3].
        slideRow(r, st.PlaatsTop[std::size_t(slot)]);
        setLineEnd(r, st.PlaatsLijnY2[std::size_t(slot)]);
    }
    m_shuffling = false;
}

void Form_Drill::slideRow(int r, int top) {
    const int from = FrameBack[r]->y();
    // A row already at its slot does not move.
    if (from == top) return;
    const auto place = [this, r](double y) {
        for (VbFrame* f : {FrameBack[r], FrameBackEenheid[r], FrameBackEenheidSymbool[r]})
            f->move(f->x(), int(y));
    };
    // A pixel a step, a step a millisecond: the slide is seen on any PC, and a game's
    // time does not depend on how fast the PC draws.
    PacedSlide::run(FrameBack[r], from, top, top > from ? 1 : -1, place, PacedSlide::Events::Pump);
    // The row is put exactly on top after the slide, whatever its last step reached.
    place(top);
}

// --- The rest

void Form_Drill::Timer_Rust_Timer() {
    // RestBar::tick gives the next width from the current one, and says whether the rest ends or
    // which formula icon lights.
    const RestBar::Tick t = RestBar::tick(m_restWidth);
    setRestWidth(t.width);
    if (t.ends)
        endRest();
    else if (t.litIcon)
        Pictures::show(Picture_Formule[t.litIcon], m_design.formulaIcon(t.litIcon, true));
}

void Form_Drill::endRest() {
    Timer_Rust->setEnabled(false);
    // A drop while the rows slide starts the rest again, and it is over at once: its
    // shuffle waits for the running one, so the rows never slide two ways at a time.
    if (m_restEnding) {
        m_restEndWaiting = true;
        return;
    }
    m_restEnding = true;
    // Each pass shuffles the rows, draws a letter, clears the last help row, sets the bar to its
    // width after the rest and dims the icons. A rest that ended during the pass makes the loop
    // run once more.
    do {
        m_restEndWaiting = false;
        RandomGrootheidVerschuiven();
        RandomGrootheidLetter();
        DrillState::get().LaatsteRij = 0;
        setRestWidth(RestBar::kAfterRest);
        for (int k = 1; k <= 5; ++k)
            Pictures::show(Picture_Formule[k], m_design.formulaIcon(k, false));
    } while (m_restEndWaiting);
    // Cleared only after the last pass, so later rests end normally again.
    m_restEnding = false;
}

// --- Resets

void Form_Drill::ResetGame() {
    Settings& s = Settings::get();
    // The stopwatch is killed only when it runs. A failed kill is reported only in designs that
    // ask for it, and the flag is cleared either way.
    if (s.TijdTimerAan) {
        if (!Stopwatch::KillTimer(s.TijdTimerId) && m_design.reportKillFailure)
            MsgBox(QStringLiteral("Kon de timer niet stoppen!"));
        s.TijdTimerAan = false;
    }
    Pic_Vraag->setEnabled(false);
    // Some designs show the cartoon image again at a reset.
    if (m_design.cartoonShownAtReset) Image_Grootheid_Cartoon->setVisible(true);
    // Back to practice, with Start disabled under its "Start Game" caption, every mode option
    // usable again and every row in its reset colours.
    Option_Game[1]->select();
    CMD_Start->setEnabled(false);
    CMD_Start->setText(QStringLiteral("Start Game"));
    m_timer->setCaption(QStringLiteral("0"));
    for (int r = 1; r <= 3; ++r) {
        Option_Game[r]->setEnabled(true);
        applyLook(r, RowColours::afterReset(m_design, r, s));
        m_grootheid[r]->repaint();
    }
}

void Form_Drill::ResetColor() {
    const Settings& s = Settings::get();
    for (int r = 1; r <= 3; ++r) {
        Option_Game[r]->setEnabled(true);
        // Enables the three mode options and gives every row its idle colours.
        applyLook(r, RowColours::idle(m_design, r, s));
        m_grootheid[r]->repaint();
    }
}

// --- The lines and pictures

void Form_Drill::setLineColour(int r, quint32 colour) {
    LineGrootheid[r]->setBorderColor(colour);
}
void Form_Drill::setLineEnd(int r, double y2) {
    LineGrootheid[r]->setY2(y2);
}
double Form_Drill::lineEnd(int r) const {
    return LineGrootheid[r]->Y2();
}
void Form_Drill::showLetter(const QPixmap& icon) {
    Pic_Vraag->setPicture(icon);
    // A null icon leaves the picture at its current size.
    if (!icon.isNull()) Pic_Vraag->resize(icon.size());
}

void registerDrillForms() {
    // Registers one form per design under its form name. The factory keeps the design's pointer
    // and builds a new Form_Drill from it on each call.
    for (const DrillDesign::Drill* d : DrillDesign::all())
        Forms::registerForm(d->formName, [d] { return new Form_Drill(*d); });
}
