/*
 * The GotIt game window builds its widgets: the play field holder, the side column from
 * LayoutBuilder, a 21-row parts frame kept outside the play area, and three timers. It hands the
 * game's work to four helpers, PlayField, GameControl, Judging and SidePanel, each constructed
 * with a reference to this form after buildLayout, so the widgets exist by then. Clicks and timer
 * ticks are forwarded one to one to GameControl or SidePanel, and field procedures to PlayField.
 * Shared game state lives in Settings::get(), which other games also write, so Form_Activate
 * resets its fields and picks the subject before sprites are loaded.
 */
#include "gotit/Form_Game.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/data/Leerlingen.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Pictures.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/GameControl.h"
#include "gotit/GotItRules.h"
#include "gotit/Judging.h"
#include "gotit/LayoutBuilder.h"
#include "gotit/PlayField.h"
#include "gotit/ResultColumns.h"
#include "gotit/SidePanel.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
// A colour in the form Vb::setBackColor takes, used as Label_Weergave's ground after each
// activation.
constexpr quint32 kWordColour = 0x00C0FFFF;

// The time bar's stored picture: green running into red.
QPixmap timeBarPicture() {
    // The picture is drawn once at full width, GotItLayout::kTimeBarFull; setTimeBar afterwards
    // changes only the widget's width, never this picture.
    QPixmap pm(GotItLayout::kTimeBarFull, 21);
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0.0, QColor(40, 200, 40));
    g.setColorAt(0.6, QColor(240, 220, 40));
    g.setColorAt(1.0, QColor(220, 40, 30));
    p.fillRect(pm.rect(), g);
    return pm;
}

// The subject a visit loads: the panel's own choice, the demonstration before any.
int visitSubject(const Form_Settings_GotIt& panel) {
    const int vak = Settings::get().GotItVak;
    // Traced: GotItVak 0 or 1 gives 1. GotItVak 3 gives 0 while the chapter combo is empty, and 3
    // once a chapter is chosen.
    if (vak <= 1) return 1;
    return panel.Combo_Hoofdstuk->Text().isEmpty() ? 0 : vak;
}
} // namespace

Form_Game::Form_Game() : Form(QStringLiteral("Form_Game")) {
    Vb::setBackColor(this, GotItRules::kBlack);
    buildLayout();
    m_field = new PlayField(*this);
    m_control = new GameControl(*this);
    m_judging = new Judging(*this);
    m_side = new SidePanel(*this);

    connect(CMD_Start_Game, &QPushButton::clicked, this, &Form_Game::CMD_Start_Game_Click);
    connect(CMD_Help, &QPushButton::clicked, this, &Form_Game::CMD_Help_Click);
    connect(CMD_Settings, &QPushButton::clicked, this, &Form_Game::CMD_Settings_Click);
    connect(CMD_Hoofdmenu, &QPushButton::clicked, this, &Form_Game::CMD_Hoofdmenu_Click);
    connect(Timer_Aftellen, &VbTimer::tick, this, &Form_Game::Timer_Aftellen_Timer);
    connect(Timer_Flits, &VbTimer::tick, this, &Form_Game::Timer_Flits_Timer);
    connect(TimerBokshoek, &VbTimer::tick, this, &Form_Game::TimerBokshoek_Timer);
    connect(Image_Bots_Grootheid, &VbImage::clicked, this, &Form_Game::Image_Bots_Grootheid_Click);
    connect(Label_Formule, &VbLabel::clicked, this, &Form_Game::Label_Formule_Click);
    connect(Label_Weergave, &VbLabel::clicked, this, &Form_Game::Label_Weergave_Click);
}

Form_Game::~Form_Game() = default;

void Form_Game::buildLayout() {
    VbPicture* holder = createHolder(GotItRules::kBlack);

    PictureDD = new VbPicture(holder, "PictureDD", GotItLayout::kPlayField);
    Vb::setBackColor(PictureDD, GotItRules::kBlack);
    PictureDD->setBorder(true);
    PictureDD->setVisible(false);

    Picture_CMD_Holder = new VbPicture(holder, "Picture_CMD_Holder", GotItLayout::kSideColumn);
    Vb::setBackColor(Picture_CMD_Holder, GotItRules::kBlack);
    const QHash<QString, QWidget*> c =
        LayoutBuilder::build(Picture_CMD_Holder, GotItLayout::sideColumn(), false);
    const auto label = [&](const char* name) { return static_cast<VbLabel*>(c.value(QLatin1String(name))); };
    const auto button = [&](const char* name) {
        return static_cast<VbButton*>(c.value(QLatin1String(name)));
    };
    Picture1 = static_cast<VbPicture*>(c.value(QStringLiteral("Picture1")));
    Text_Grootheid = static_cast<VbLockedText*>(c.value(QStringLiteral("Text_Grootheid")));
    Label_Weergave = label("Label_Weergave");
    // This is the same tag Form_Activate puts back on each visit.
    Vb::setTag(Label_Weergave, QStringLiteral("0"));
    Picture_Holder_Bots_Grootheid =
        static_cast<VbPicture*>(c.value(QStringLiteral("Picture_Holder_Bots_Grootheid")));
    Image_Bots_Grootheid = static_cast<VbImage*>(c.value(QStringLiteral("Image_Bots_Grootheid")));
    Label_Aftellen = label("Label_Aftellen");
    Label_Omschrijving = label("Label_Omschrijving");
    Label_Formule = label("Label_Formule");
    Label_Naam = label("Label_Naam");
    Label1 = label("Label1");
    Label_Goed = label("Label_Goed");
    Label2 = label("Label2");
    Label_Fout = label("Label_Fout");
    Label3 = label("Label3");
    Label_Snelheid = label("Label_Snelheid");
    LabelVerhoging = label("LabelVerhoging");
    LabelVergrootSnelheidBij = label("LabelVergrootSnelheidBij");
    Label_MaxTijd = label("Label_MaxTijd");
    Picture_Opschieten = static_cast<VbPicture*>(c.value(QStringLiteral("Picture_Opschieten")));
    Picture_Opschieten->setPicture(timeBarPicture());
    Label4 = label("Label4");
    Label_GameTijd = label("Label_GameTijd");
    Label5 = label("Label5");
    Label_FrameRate = label("Label_FrameRate");
    CMD_Start_Game = button("CMD_Start_Game");
    // It stays disabled until Settings_Grootheden chooses a subject other than 1.
    CMD_Start_Game->setEnabled(false);
    CMD_Help = button("CMD_Help");
    CMD_Settings = button("CMD_Settings");
    CMD_Hoofdmenu = button("CMD_Hoofdmenu");

    // The parts frame belongs to the window, not to the area: it is parked outside the
    // area and slides into view from above.
    Frame_Onderdelen = new VbFrame(this, "Frame_Onderdelen", QRect(QPoint(0, 0), GotItLayout::kPartsFrame));
    Frame_Onderdelen->setVisible(false);
    // Rows run from 1 to 21, so both arrays are indexed from 1 and slot 0 is not filled here.
    for (int i = 1; i <= 21; ++i) {
        Label_Onderdelen[i] =
            new VbLabel(Frame_Onderdelen, qPrintable(QStringLiteral("Label_Onderdelen(%1)").arg(i)),
                        GotItLayout::partWordLabel(i), QStringLiteral("-"));
        Label_Score[i] = new VbLabel(Frame_Onderdelen, qPrintable(QStringLiteral("Label_Score(%1)").arg(i)),
                                     GotItLayout::partScoreLabel(i), QStringLiteral("0"));
        for (VbLabel* l : {Label_Onderdelen[i], Label_Score[i]}) {
            l->setBorder(true);
            l->setWordWrap(false);
            l->setFont(Look::font(QStringLiteral("Arial Narrow"), 11, true));
            l->setAlignment(l == Label_Score[i] ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }

    Timer_Aftellen = new VbTimer(this, "Timer_Aftellen", 1000, false);
    Timer_Flits = new VbTimer(this, "Timer_Flits", 250, false);
    TimerBokshoek = new VbTimer(this, "TimerBokshoek", GotItRules::kPracticeGloveMs, false);
}

Form_Settings_GotIt* Form_Game::settings() const {
    return Forms::touch<Form_Settings_GotIt>(QStringLiteral("Form_Settings_GotIt"));
}

int Form_Game::number(const VbLabel* l) {
    bool ok = false;
    // Surrounding spaces are trimmed, so a caption of " 12 " gives 12, and an empty caption or
    // "--" gives 0.
    const int v = l->Caption().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void Form_Game::setTimeBar(int width) {
    // A negative width is clamped to 0 so the resize never receives a negative size.
    Picture_Opschieten->resize(qMax(0, width), Picture_Opschieten->height());
}

void Form_Game::setBackColour(quint32 vb) {
    Vb::setBackColor(this, vb);
}

void Form_Game::restartCountdownCaption() {
    Label_Aftellen->setFont(Look::font(QStringLiteral("Arial Narrow"), 57.75, true));
    Label_Aftellen->setCaption(QString::number(GotItRules::kCountdownStart));
}

void Form_Game::showTouchedPicture(const QString& relative) {
    // The glove touches the same sprite frame after frame: the picture is asked again only
    // when it changes or something else was shown meanwhile, not while it is still to come.
    if (relative == m_shownPicture && Image_Bots_Grootheid->pictureAsk() == m_shownAsk) return;
    m_shownPicture = relative;
    Pictures::showBoxed(Image_Bots_Grootheid, relative);
    // The ask id is read after showBoxed so it is the one this call caused.
    m_shownAsk = Image_Bots_Grootheid->pictureAsk();
}

void Form_Game::clearTouchedPicture() {
    // Clearing the remembered path makes the next showTouchedPicture draw even the same picture
    // again.
    m_shownPicture.clear();
    Image_Bots_Grootheid->setPicture(QPixmap());
    Vb::setTag(Image_Bots_Grootheid, QString());
}

// --- Load and activation

void Form_Game::Form_Load() {
    Settings& s = Settings::get();
    s.HoogteFactor = 1;
    s.VakIndex = 1;
    // The menu shows the window: its showing starts the first visit.
    Set_DirectX();
    Midi::StartGameMusic(QStringLiteral("Game.mid"));
    const QWidget* area = Picture_Main_Holder();
    // The frame is parked just under the play area: an area at y 10 with height 400 puts the
    // frame's top at 410.
    Frame_Onderdelen->move(area->x(), area->y() + area->height());
}

void Form_Game::Form_Activate() {
    Settings& s = Settings::get();
    Form_Settings_GotIt* panel = settings();
    bool numeric = false;
    const int tag = panel->Tag().trimmed().toInt(&numeric);
    // A numeric nonzero panel tag such as "2" skips the whole reset; an empty, zero or non-numeric
    // tag lets it run.
    if (numeric && tag != 0) return;

    Grootte_van_Sprites();
    s.HoogteFactor = 1;
    m_field->HandschoenFrame = 0;
    s.GotItGameAan = false;
    s.VergrootSnelheidBij = 10;
    LabelVergrootSnelheidBij->setCaption(QStringLiteral("10"));
    setTimeBar(1);
    // The form's pixel width is converted to twips with Look::kTwipsPerPixel for setLeft.
    panel->setLeft(width() * Look::kTwipsPerPixel);
    Label_Naam->setCaption(s.HuidigeLeerling);
    s.HandschoenSet = 0;
    // Another game may have left its own subject and chapter in the shared state: a
    // visit loads the chapter this panel shows, so that pictures, the drag-first check
    // and the stored column are of one chapter.
    s.VakIndex = visitSubject(*panel);
    // Sprites are loaded only after VakIndex is chosen, and SpriteBereik is then copied from the
    // field, so both belong to the same subject.
    InlezenSprites();
    SpriteBereik = m_field->parts();
    PictureDD->setVisible(true);
    s.DirectXLoopAan = true;
    TimerBokshoek->setEnabled(true);
    // The piece is set to loop either way, but it is played only when sound is on.
    if (const auto& piece = Midi::HuidigMuziekStuk()) {
        piece->setLooping(true);
        if (s.GeluidAan) piece->PlayMusic();
    }
    DirectX_Loop();
    Label_Weergave->setCaption(QStringLiteral("Weergave"));
    Vb::setTag(Label_Weergave, QStringLiteral("0"));
    Vb::setBackColor(Label_Weergave, kWordColour);
}

// --- Procedures

void Form_Game::Set_DirectX() {
    m_field->Set_DirectX();
}
void Form_Game::InlezenSprites() {
    m_field->InlezenSprites();
}
void Form_Game::DirectX_Loop() {
    m_field->DirectX_Loop();
}
void Form_Game::Game_Update(qint64 MS) {
    m_field->Game_Update(MS);
}
int Form_Game::Random(int lNum) {
    return m_field->Random(lNum);
}
void Form_Game::End_Game() {
    m_control->End_Game();
}

void Form_Game::Settings_Grootheden(int Index) {
    Settings& s = Settings::get();
    s.VakIndex = Index;
    Grootte_van_Sprites();
    InlezenSprites();
    SpriteBereik = m_field->parts();
    Text_Grootheid->setText(QString());
    clearTouchedPicture();
    // Traced: Index 0 enables Start and shows "--" twice. Index 1 disables Start, ends any running
    // game and shows "Grootheden" with "Alles". Any other index enables Start and shows the
    // catalogue's subject name if it knows one, leaving the formula label as it was.
    if (Index == 1) {
        CMD_Start_Game->setEnabled(false);
        CMD_Start_Game->setText(QStringLiteral("Start Game"));
        End_Game();
    } else {
        CMD_Start_Game->setEnabled(true);
    }
    if (Index == 0) {
        Label_Omschrijving->setCaption(QStringLiteral("--"));
        Label_Formule->setCaption(QStringLiteral("--"));
    } else if (Index == 1) {
        Label_Omschrijving->setCaption(QStringLiteral("Grootheden"));
        Label_Formule->setCaption(QStringLiteral("Alles"));
    } else if (const Catalogue::Subject* subject = Catalogue::subject(Index)) {
        Label_Omschrijving->setCaption(subject->name);
    }
}

void Form_Game::Grootte_van_Sprites() {
    Form_Settings_GotIt* panel = settings();
    const int v = panel->Hschroll_Grootte->value();
    panel->Frame_Grootte->setTitle(QStringLiteral("Grootte = ") + QString::number(v));
    const QWidget* holder = panel->Picture_Holder_Sprite;
    // The preview is centred with a 4 px allowance: a holder 100 wide and v 60 give x = (100 - 60
    // - 4) / 2 = 18.
    panel->Image_Voorbeeld->setGeometry((holder->width() - v - 4) / 2, (holder->height() - v - 4) / 2, v, v);
}

void Form_Game::AlGesleept() {
    const Form_Settings_GotIt* panel = settings();
    // chosenSubject reads the option buttons by index through this lambda.
    const int subject =
        ResultColumns::chosenSubject([panel](int b) { return panel->Option_Grootheden[b]->Value(); });
    // This only ever sets Gesleept to true; a column not yet dragged leaves it as it was.
    if (Leerlingen::IsGesleept(ResultColumns::draggedColumn(subject, panel->Combo_Hoofdstuk->Text())))
        Settings::get().Gesleept = true;
}

void Form_Game::BepaalVeldnaam(QString& crit) {
    const Form_Settings_GotIt* panel = settings();
    const int subject =
        ResultColumns::chosenSubject([panel](int b) { return panel->Option_Grootheden[b]->Value(); });
    const QString column = ResultColumns::timeColumn(subject, panel->Combo_Hoofdstuk->Text());
    // An empty column name leaves crit as the caller passed it.
    if (!column.isEmpty()) crit = column;
}

// --- Events

void Form_Game::CMD_Settings_Click() {
    // These handlers only forward; the logic for the buttons and timers lives in GameControl, and
    // for the side column in SidePanel.
    m_control->CMD_Settings_Click();
}
void Form_Game::CMD_Start_Game_Click() {
    m_control->CMD_Start_Game_Click();
}
void Form_Game::CMD_Hoofdmenu_Click() {
    m_control->CMD_Hoofdmenu_Click();
}
void Form_Game::CMD_Help_Click() {
    m_control->CMD_Help_Click();
}
void Form_Game::Timer_Aftellen_Timer() {
    m_control->Timer_Aftellen_Timer();
}
void Form_Game::Timer_Flits_Timer() {
    m_control->Timer_Flits_Timer();
}
void Form_Game::TimerBokshoek_Timer() {
    m_control->TimerBokshoek_Timer();
}
void Form_Game::PictureDD_MouseMove(int X, int Y) {
    // The coordinates are passed on unchanged.
    m_field->mouseMove(X, Y);
}
void Form_Game::Image_Bots_Grootheid_Click() {
    m_side->Image_Bots_Grootheid_Click();
}
void Form_Game::Label_Formule_Click() {
    m_side->Label_Formule_Click();
}
void Form_Game::Label_Weergave_Click() {
    m_side->Label_Weergave_Click();
}
