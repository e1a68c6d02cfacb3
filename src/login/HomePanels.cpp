#include "login/HomePanels.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Pictures.h"
#include "login/Form_Login.h"
#include "login/HomeRules.h"
#include "platform/Platform.h"

#include <cmath>

namespace {
// The program's version as the about box shows it.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 2;
constexpr int kVersionRevision = 138;

// The settings frames slide 45 twips a tick between just below the panel's edge and
// their place at 750 twips.
const int kSlideStep = Look::px(45);
const int kSlideTop = Look::px(750);
// The portrait's centre stands 1200 twips left of the voice frame's right edge.
const int kPortraitFromRight = Look::px(1200);
} // namespace

HomePanels::HomePanels(Form_Login& home) : QObject(&home), m_home(home) {
    for (VbOption* o : m_home.OptionHallGrootheden)
        connect(o, &VbOption::selected, this, &HomePanels::Option_Hall_Grootheden_Click);
    connect(m_home.Timer_Toon_Settings, &VbTimer::tick, this, &HomePanels::Timer_Toon_Settings_Tick);
    connect(m_home.StemmenBox, &VbComboBox::clicked, this, &HomePanels::Stemmen_Click);
    connect(m_home.Image_Ani_Gif, &VbImage::clicked, this, &HomePanels::SetAnimatieSnelheid);
    connect(m_home.Image_Gif_Move, &VbImage::clicked, this, &HomePanels::SetAnimatieSnelheid);
    connect(m_home.Label_Aniamatie_Info, &VbLabel::clicked, this, &HomePanels::SetAnimatieSnelheid);
    connect(m_home.Timer_Hide_Info, &VbTimer::tick, this, &HomePanels::Timer_Hide_Info_Tick);
    connect(m_home.Timer_Gif, &VbTimer::tick, this, &HomePanels::Timer_Gif_Tick);
    connect(m_home.QProGIF, &VbGif::playedThrough, this, &HomePanels::Volgende_Gif);
    connect(m_home.QProGIF, &VbGif::started, this, &HomePanels::placeGif);
    connect(m_home.Picture_Brevalon, &VbPicture::clicked, this, &HomePanels::Picture_Brevalon_Click);
}

void HomePanels::Option_Hall_Grootheden_Click(int index) {
    Settings& s = Settings::get();
    // An option clicked while another option's animation runs is selected inside that
    // option's click; the toolkit repaints neither of them until the outer click has
    // finished, so they are repainted here.
    for (VbOption* o : m_home.OptionHallGrootheden)
        o->update();
    Sounds::KlikGeluid();
    if (index == 0) {
        s.DirectXLoopAan = false;
        m_home.PictureDD->setVisible(false);
        m_home.Inlezen_Objects();
        m_home.Timer_Toon_Settings->setEnabled(true);
        m_home.Timer_Objects->setEnabled(true);
        return;
    }
    // "Instellingen" (1) shows the sprite settings, "Voorlees stem" (2) the voices over
    // them, with the voices' portraits as the field's pictures.
    const bool voices = index == 2;
    m_home.Timer_Objects->setEnabled(false);
    m_home.Frame_Holder_Settings_Stemmen->setVisible(voices);
    if (voices) m_home.Timer_Toon_Settings->setEnabled(true);
    m_home.Picture_Logo_Wissel->setPicture(QPixmap());
    m_home.Picture_Logo_Wissel->clearCanvas();
    m_home.Label_Grootheid->setVisible(true);
    m_home.PictureDD->setVisible(true);
    if (!voices)
        m_home.Timer_Toon_Settings->setEnabled(true);
    else
        s.OnderdelenMap = QStringLiteral("Narrator\\");
    Vb::setTag(m_home.Image_Formule_Wissel, QStringLiteral("0"));
    m_home.InlezenSprites(s.BestandsLijst);
    s.DirectXLoopAan = true;
    // The animation runs inside this handler until the flag is cleared.
    m_home.DirectX_Loop();
}

void HomePanels::Timer_Toon_Settings_Tick() {
    VbFrame* sprites = m_home.Frame_Holder_Settings_Grootheden;
    VbFrame* voices = m_home.Frame_Holder_Settings_Stemmen;
    const int top = sprites->y();
    int step = 0;
    if (m_home.OptionHallGrootheden[0]->Value()) {
        if (top < m_home.Frame_Holder_HGS->height()) step = kSlideStep;
    } else if (top > kSlideTop) {
        step = -kSlideStep;
    }
    if (step == 0) {
        m_home.Timer_Toon_Settings->setEnabled(false);
        return;
    }
    sprites->move(sprites->x(), top + step);
    voices->move(voices->x(), voices->y() + step);
}

void HomePanels::Stemmen_Click() {
    Settings& s = Settings::get();
    Sounds::KlikGeluid();
    const int index = m_home.StemmenBox->ListIndex() + 1;
    if (index < 1 || index >= int(s.StemNamen.size())) return;
    s.StemIndex = index;
    // Without the portrait file the box is left empty. A portrait that comes later is
    // shown when it comes, unless another voice was chosen meanwhile.
    const QString portrait = ContentTree::voicePortrait(s.StemNamen[index]);
    Pictures::showWhenCurrent<VbImage>(
        m_home.Image_Docent,
        [&](Pictures::Arrived later) {
            return Pictures::image(portrait, QSize(), Qt::transparent, m_home.Image_Docent, std::move(later));
        },
        [this](const QImage& picture) { showPortrait(Pictures::shown(picture)); });
    if (s.GeluidAan) Sounds::playIfExists(ContentTree::voiceSample(m_home.StemmenBox->Text()), Sound::Async);
}

void HomePanels::showPortrait(const QPixmap& picture) {
    VbImage* docent = m_home.Image_Docent;
    docent->setPicture(picture);
    docent->setVisible(!picture.isNull());
    docent->move(m_home.Frame_Holder_Settings_Stemmen->width() - docent->width() / 2 - kPortraitFromRight,
                 docent->y());
}

void HomePanels::SetAnimatieSnelheid() {
    Settings& s = Settings::get();
    s.AnimatieSnelheid = HomeRules::nextSpeedLevel(s.AnimatieSnelheid);
    const HomeRules::SpeedLevel level = HomeRules::speedLevel(s.AnimatieSnelheid);
    m_home.Timer_Gif->setInterval(level.intervalMs);
    m_home.Label_Show_Speed->setCaption(QString::fromLatin1(level.caption));
    m_home.Label_Aniamatie_Info->setCaption(QString::fromLatin1(level.caption));
    m_home.Label_Show_Speed->setVisible(true);
    m_home.Timer_Hide_Info->setEnabled(true);
}

void HomePanels::Timer_Hide_Info_Tick() {
    if (!m_home.Label_Show_Speed->isHidden()) m_home.Label_Show_Speed->setVisible(false);
    m_home.Timer_Hide_Info->setEnabled(false);
}

void HomePanels::Timer_Gif_Tick() {
    const Settings& s = Settings::get();
    if (s.StapLogin >= 1 && s.StapLogin <= 7)
        m_home.Label_Info->setCaption(
            HomeRules::typeStep(m_home.Label_Info->Caption(), m_home.InlogTeksten[s.StapLogin]));

    VbImage* pan = m_home.Image_Gif_Move;
    int dir = Vb::tag(pan).toInt();
    const int left = HomeRules::panStep(pan->x(), dir);
    Vb::setTag(pan, QString::number(dir));
    pan->move(left, pan->y());
}

void HomePanels::Volgende_Gif() {
    Settings& s = Settings::get();
    Sounds::KlikGeluid();
    RandomSource& rnd = Platform::random();
    int n = s.HuidigeGif;
    // Draw until the number differs from the one shown; a generator stuck on one value
    // must not hang the screen, so after many equal draws the next number is taken.
    for (int tries = 0; n == s.HuidigeGif; ++tries)
        n = tries < 100 ? static_cast<int>(std::floor(3.0 * double(rnd.next()))) + 1 : s.HuidigeGif % 3 + 1;
    s.HuidigeGif = n;
    laadGif(n);
    m_home.QProGIF->setHeld(false);
}

void HomePanels::laadGif(int n) {
    VbGif* gif = m_home.QProGIF;
    const QString path = Platform::content().resolve(QStringLiteral("\\Afbeeldingen\\Ani Gif\\Ani 0") +
                                                     QString::number(n) + ".GIF");
    // Hidden until its first frame is there (placeGif): it is never seen at the size or
    // place of the GIF before it.
    gif->setVisible(false);
    gif->setFile(path);
}

void HomePanels::placeGif(bool shows) {
    VbGif* gif = m_home.QProGIF;
    if (!shows) {
        // No GIF to show: the holder stays white.
        gif->setVisible(false);
        return;
    }
    gif->resize(gif->pictureSize());
    const QWidget* holder = m_home.Picture_Gif_Holder;
    gif->move((holder->width() - gif->width()) / 2, (holder->height() - gif->height()) / 2);
    gif->setVisible(true);
}

QString HomePanels::aboutText() {
    return QStringList{
        QStringLiteral("Copyright (c) het Ovanta-team"),
        QString(),
        QStringLiteral("https://ovanta.example.org"),
        QString(),
        QStringLiteral("Versie: %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision),
        QString(),
        QStringLiteral("Datum: 21-1-2024")}
        .join(CR);
}

void HomePanels::Picture_Brevalon_Click() {
    Sounds::KlikGeluid();
    MsgBox(aboutText(), MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information, QStringLiteral("Info"));
}
