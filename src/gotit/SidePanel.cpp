/*
 * Handles three clicks on the game window's side column: the part picture plays its recognition
 * sound, the chapter caption shows a box with the program folder, the chapter folder and the
 * parts, and the display label switches between two tags with their colours and captions. Each
 * handler reads the shared Settings singleton; the picture handler also writes its sound flag.
 */
#include "gotit/SidePanel.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/GotItTexts.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr quint32 kWordColour = 0x00C0FFFF;
constexpr quint32 kDutchColour = 0x00C0FFC0;
} // namespace

SidePanel::SidePanel(Form_Game& game) : QObject(&game), m_game(game) {}

void SidePanel::Image_Bots_Grootheid_Click() {
    Settings& s = Settings::get();
    // While a game runs, the picture click plays nothing.
    if (s.GotItGameAan) return;
    // The recognition sound plays whatever the sound switch says; while it plays, the
    // next practice touch may speak over it and count.
    const QString sound =
        ContentTree::recognitionSound(s.OnderdelenMap, Vb::tag(m_game.Image_Bots_Grootheid));
    const QString path = Platform::content().resolve(sound);
    // A sound path that cannot be resolved, or a file that is absent, ends the click before the
    // sound flag is touched.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    // The shared flag stays Async after this, so later plays that read it are asynchronous too.
    s.GeluidVlaggen = Sound::Async;
    Sounds::play(sound, s.GeluidVlaggen);
}

void SidePanel::Label_Formule_Click() {
    const Settings& s = Settings::get();
    QStringList parts;
    // Entry 0 of the parts list is skipped; the box lists the entries from index 1 on.
    for (std::size_t k = 1; k < s.OnderdelenLijst.size(); ++k)
        parts << s.OnderdelenLijst[k];
    MsgBox(GotItTexts::location(QDir::toNativeSeparators(Platform::content().programFolder()),
                                s.OnderdelenMap, parts));
}

void SidePanel::Label_Weergave_Click() {
    const Form_Settings_GotIt* panel = m_game.settings();
    const bool engels = panel->Option_Grootheden[4]->Value();
    const bool duits = panel->Option_Grootheden[5]->Value();
    VbLabel* l = m_game.Label_Weergave;
    const QString tag = Vb::tag(l);
    // Tag "0" switches to "1" (Dutch names, captioned "Nederlands" when English or German is
    // chosen), and "1" switches back with the language's caption. Any other tag leaves the label
    // unchanged.
    if (tag == QLatin1String("0")) {
        Vb::setTag(l, QStringLiteral("1"));
        Vb::setBackColor(l, kDutchColour);
        l->setCaption(engels || duits ? QStringLiteral("Nederlands") : QStringLiteral("Weergave"));
    } else if (tag == QLatin1String("1")) {
        Vb::setTag(l, QStringLiteral("0"));
        Vb::setBackColor(l, kWordColour);
        l->setCaption(engels  ? QStringLiteral("Engels")
                      : duits ? QStringLiteral("Duits")
                              : QStringLiteral("Weergave"));
    }
}
