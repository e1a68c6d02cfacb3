#include "login/WordSwitcher.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "login/Form_Login.h"
#include "login/HomeCatalogue.h"
#include "login/SwitcherRules.h"
#include "platform/Platform.h"

using ContentTree::chapterFile;

WordSwitcher::WordSwitcher(Form_Login& home) : QObject(&home), m_home(home) {
    connect(m_home.TimerGrootheidWissel, &VbTimer::tick, this, &WordSwitcher::PFW_Alles);
    connect(m_home.Image_Formule_Wissel, &VbImage::mousePressed, this,
            &WordSwitcher::Image_Formule_Wissel_MouseDown);
    connect(m_home.Label_Grootheid, &VbLabel::mousePressed, this, &WordSwitcher::Label_Grootheid_MouseDown);
}

int WordSwitcher::position() const {
    return SwitcherRules::positionFromText(Vb::tag(m_home.Image_Formule_Wissel));
}

void WordSwitcher::setPosition(int p) {
    Vb::setTag(m_home.Image_Formule_Wissel, QString::number(p));
}

void WordSwitcher::PFW_Alles() {
    using SwitcherRules::StepKind;
    const bool voiceMode = m_home.OptionHallGrootheden[2]->Value();
    switch (SwitcherRules::stepKind(voiceMode, m_home.Combo_Vak->Text(), m_home.Combo_Hoofdstuk->Text())) {
    case StepKind::Plain:
        plainStep(false);
        break;
    case StepKind::Counterpart:
        plainStep(true);
        break;
    case StepKind::Triple:
        tripleStep();
        break;
    case StepKind::None:
        break;
    }
}

void WordSwitcher::plainStep(bool counterpart) {
    const Settings& s = Settings::get();
    const int p = SwitcherRules::nextPlainPosition(position(), s.BestandsNamen);
    setPosition(p);
    const QString& name = s.BestandsNamen[p];
    // An empty chapter has no picture at position 1; its word would be one left over
    // from an earlier chapter, so the switcher shows neither. The pictures are shown as
    // they come: one still to come when the next step is shown never replaces it.
    Pictures::showBoxed(m_home.Image_Formule_Wissel,
                        name.isEmpty() ? QString() : chapterFile(s.OnderdelenMap, name));
    m_home.Label_Grootheid->setCaption(name.isEmpty() ? QString() : s.Woorden[p]);
    m_home.Label_Grootheid->setVisible(true);

    QString right;
    if (counterpart && !name.isEmpty()) {
        const QString folder =
            HomeCatalogue::counterpartFolder(m_home.Combo_Vak->Text(), m_home.Combo_Hoofdstuk->Text());
        const QString file = chapterFile(folder, name);
        if (!folder.isEmpty() && Platform::content().exists(file) && !Platform::content().isFolder(file))
            right = file;
    }
    Pictures::showBoxed(m_home.Image_Cartoon_Wissel, right);
}

void WordSwitcher::tripleStep() {
    const ContentTree::SwitcherFormula* f =
        HomeCatalogue::formula(m_home.Combo_Vak->Text(), m_home.Combo_Hoofdstuk->Text());
    const int n = SwitcherRules::nextTripleElement(position());
    if (!f || n == 0 || n > f->triples.size()) return;
    const ContentTree::SwitcherTriple& e = f->triples.at(n - 1);
    Pictures::showBoxed(m_home.Image_Formule_Wissel, chapterFile(f->folder, e.left));
    m_home.Label_Grootheid->setCaption(e.word);
    m_home.Label_Grootheid->setVisible(true);
    Pictures::showBoxed(m_home.Image_Cartoon_Wissel, chapterFile(f->folder, e.right));
    setPosition(SwitcherRules::positionAfterElement(n));
}

QString WordSwitcher::voiceFolder() const {
    // The browser's texts, not OnderdelenMap: after a game or in the voice mode the
    // folder holds another chapter than the one the boxes show.
    return HomeCatalogue::chapterFolder(m_home.Combo_Vak->Text(), m_home.Combo_Hoofdstuk->Text());
}

// Both presses play whatever the sound switch says, cutting off a sound still playing.
void WordSwitcher::Image_Formule_Wissel_MouseDown() {
    Sounds::playIfExists(ContentTree::recognitionSound(voiceFolder(), m_home.Label_Grootheid->Caption()),
                         Sound::Async);
}

void WordSwitcher::Label_Grootheid_MouseDown() {
    Sounds::playIfExists(
        ContentTree::wordVoice(voiceFolder(), m_home.StemmenBox->Text(), m_home.Label_Grootheid->Caption()),
        Sound::Async);
}
