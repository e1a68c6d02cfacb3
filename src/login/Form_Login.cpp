#include "login/Form_Login.h"

#include "frame/screens/Screens.h"
#include "frame/services/EndProgram.h"
#include "frame/services/Resolutie.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "login/ArduinoLink.h"
#include "login/ChapterBrowser.h"
#include "login/Form_Menu.h"
#include "login/HomePanels.h"
#include "login/LoginPanel.h"
#include "login/RegisterLogin.h"
#include "login/SpriteField.h"
#include "login/WordSwitcher.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>

Form_Login::Form_Login() : HomeScreen(QStringLiteral("Form_Login")) {
    Vb::setBackColor(this, 0x000000);
    buildLayout();
    m_login = new LoginPanel(*this);
    m_arduino = std::make_unique<ArduinoLink>(*this);
    m_sprites = new SpriteField(*this);
    m_browser = new ChapterBrowser(*this);
    m_switcher = new WordSwitcher(*this);
    m_panels = new HomePanels(*this);
    connect(CMD_Afsluiten, &QPushButton::clicked, this, &Form_Login::CMD_Afsluiten_Click);
    // Key preview: the window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
}

Form_Login::~Form_Login() {
    if (qApp) qApp->removeEventFilter(this);
}

bool Form_Login::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w)) && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            m_login->capsLockOnKey();
    }
    return HomeScreen::eventFilter(watched, event);
}

// --- Procedures, each living with the part of the screen it belongs to.

void Form_Login::SendArduino(const QString& text) {
    m_arduino->SendArduino(text);
}
void Form_Login::ComPoortBeschikbaar() {
    m_arduino->ComPoortBeschikbaar();
}
void Form_Login::DirectX_Loop() {
    m_sprites->DirectX_Loop();
}
void Form_Login::Set_DirectX() {
    m_sprites->Set_DirectX();
}
void Form_Login::InlezenSprites(QString& BestandsNaam) {
    m_sprites->InlezenSprites(BestandsNaam);
}
void Form_Login::Grootte_van_Sprites() {
    m_sprites->Grootte_van_Sprites();
}
void Form_Login::VoegVakkenToe() {
    m_browser->VoegVakkenToe();
}
void Form_Login::Inlezen_Objects() {
    m_browser->Inlezen_Objects();
}
void Form_Login::Inlezen_Klassen() {
    m_login->Inlezen_Klassen();
}

// --- Load, activation, resize and the ends of the program.

void Form_Login::Form_Load() {
    Settings& s = Settings::get();
    // The sliding settings frames wait just below the panel's visible edge.
    Frame_Holder_Settings_Grootheden->move(Frame_Holder_Settings_Grootheden->x(), Frame_Holder_HGS->height());
    Frame_Holder_Settings_Stemmen->move(Frame_Holder_Settings_Stemmen->x(), Frame_Holder_HGS->height());

    const char* voices[] = {"Duits",      "Zorvaan", "Pelkamo",  "Biologie",
                            "Nederlands", "Engels",  "Narrator", "PIE"};
    for (int i = 1; i <= 8; ++i) {
        s.StemNamen[i] = QString::fromLatin1(voices[i - 1]);
        StemmenBox->AddItem(s.StemNamen[i]);
    }
    s.FocusKnipper = true;

    // The drills' label colours are read before any drill has changed them; touching
    // the drill windows creates them (U = I x R first).
    if (DrillScreen* uir = Screens::Form_UIR()) uir->LabelEenheidSymbool(3)->setCaption(QString(QChar(87)));
    for (int r = 1; r <= 3; ++r)
        for (DrillScreen* d : {Screens::Form_Fma(), Screens::Form_UIR(), Screens::Form_PUI()})
            if (d) {
                s.KleurGrootheid[d->Tag()][r] = Vb::foreColor(d->LabelGrootheid(r));
                s.KleurEenheid[d->Tag()][r] = Vb::foreColor(d->LabelEenheid(r));
            }

    VoegVakkenToe();
    s.StemIndex = 7;
    s.GeluidVlaggen = 17;
    Set_DirectX();
    s.AnimatieSnelheid = 1;
    s.BenodigdeScore = 3;
    Show();

    InlogTeksten[1] = QStringLiteral("    Selecteer hieronder je klas. . . . . . . . . ");
    InlogTeksten[2] = QStringLiteral("    Selecteer je naam. . . . . . . . . ");
    InlogTeksten[3] = QStringLiteral("    Bedenk een wachtwoord. <Enter> . . . . . . . . ");
    InlogTeksten[4] = QStringLiteral("    Voer je wachtwoord in. <Enter> . . . . . . . . . ");
    InlogTeksten[5] = QStringLiteral("    Wachtwoord voor docenten! . . . . . . . . . ");
    InlogTeksten[6] = InlogTeksten[4];
    InlogTeksten[7] = InlogTeksten[5];

    RandomSource& rnd = Platform::random();
    rnd.randomize();
    Label_Info->setCaption(InlogTeksten[1]);

    // A random subject, never the first one of the list.
    const int n = Combo_Vak->ListCount();
    if (n > 1) Combo_Vak->setListIndex(static_cast<int>(std::floor(double(rnd.next()) * (n - 1))) + 1);

    s.HuidigeGif = static_cast<int>(std::floor(3.0 * double(rnd.next()))) + 1;
    m_panels->laadGif(s.HuidigeGif);

    Platform::clock().pumpEvents();

    // A random chapter, never the last one of the list.
    const int m = Combo_Hoofdstuk->ListCount();
    const int k = static_cast<int>(std::floor(double(rnd.next()) * (m - 1))) + 1;
    if (m > 0 && k - 1 >= 0) Combo_Hoofdstuk->setListIndex(k - 1);

    if (s.ZoekArduino) ComPoortBeschikbaar();
    SendArduino(QStringLiteral("LOG IN  "));
    if (Form* start = Screens::Form_Start()) start->Hide();
}

void Form_Login::Form_Activate() {
    Settings& s = Settings::get();
    for (DrillScreen* d : Screens::drills())
        d->Label_Scores_Aantal_Te_Doen()->setCaption(QStringLiteral("Oefenen"));
    Timer_Focus->setEnabled(true);
    TimerGrootheidWissel->setEnabled(true);
    // As the pupil's own choice: the portrait and the voice's sample every time.
    if (s.StemIndex >= 1) StemmenBox->choose(s.StemIndex - 1);
    s.StapLogin = 0;
    Inlezen_Klassen();
    Grootte_van_Sprites();
    QProGIF->setHeld(false);
    Timer_Gif->setEnabled(true);
    QString copy = s.BestandsLijst; // the activation's load must not consume the shared list
    InlezenSprites(copy);
    Inlezen_Objects();
    Timer_Objects->setEnabled(true);
    TimerGrootheidWissel->setEnabled(true);
    m_login->capsLockAtActivation();
}

void Form_Login::CMD_Afsluiten_Click() {
    Sounds::KlikGeluid();
    if (Form* stoppen = Screens::Form_Stoppen()) stoppen->Show();
    Afsluiten();
}

void Form_Login::Form_Unload() {
    Afsluiten();
}

void Form_Login::Afsluiten() {
    // The window's events go on while the goodbye plays: an end asked for again meanwhile
    // (the window closed once more) leaves it to the first, which ends the program within
    // the goodbye's bound.
    static bool sayingGoodbye = false;
    if (sayingGoodbye) return;
    const Settings& s = Settings::get();
    m_sprites->release();
    if (s.GeluidAan) {
        QString goodbye = QStringLiteral("doei.wav");
        if (s.VakNaam == QLatin1String("Duits"))
            goodbye = QStringLiteral("auf wiedersehen.wav");
        else if (s.VakNaam == QLatin1String("Engels"))
            goodbye = QStringLiteral("goodBye.wav");
        sayingGoodbye = true;
        Sounds::play(QStringLiteral("\\Geluiden\\") + goodbye, Sound::Sync);
        sayingGoodbye = false;
    }
    Resolutie::HerstelResolutie();
    EndProgram::now();
}

void registerLoginForms() {
    Forms::registerForm(QStringLiteral("Form_Login"), [] { return new Form_Login(); });
    Forms::registerForm(QStringLiteral("Form_Menu"), [] { return new Form_Menu(); });
}
