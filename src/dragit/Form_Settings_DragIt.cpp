/*
 * Builds the settings panel from its design table, adds eleven subject options in one button
 * group, and wires each control to a handler that acts at once on the settings, the music, the
 * sounds or the board. Form_Load fills the voice and music lists once; Form_Activate reads the
 * teacher's switches from the database's Data table each time the panel comes up. A subject or
 * chapter choice loads the board through its Settings_Grootheden, and "OK" slides the panel off to
 * the right before giving the board back. The panel reaches the board only through dragIt().
 */
#include "dragit/Form_Settings_DragIt.h"

#include "dragit/DragItArt.h"
#include "dragit/DragItLayout.h"
#include "dragit/Form_DragIt.h"
#include "dragit/PanelRules.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/data/Store.h"
#include "frame/services/GamePanel.h"
#include "frame/services/Midi.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/PacedSlide.h"
#include "platform/Platform.h"

#include <QPainter>

using Catalogue::Screen;
using DragItLayout::Design;

namespace {
// The panel as it looks, laid over its controls while it slides out: the slide repaints
// the panel at each of some 300 steps without letting an event through, and one picture
// costs a fraction of what the controls cost to draw.
class Likeness : public QWidget {
public:
    // The panel is grabbed once, as it looks when the slide starts; as a child covering the
    // panel's rect it moves with the panel and hides every control beneath it.
    explicit Likeness(QWidget* panel) : QWidget(panel), m_picture(panel->grab()) {
        // Nothing below it needs drawing.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(panel->rect());
        show();
        raise();
    }

protected:
    // Each repaint only copies the stored picture; nothing is laid out or drawn again.
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, m_picture); }

private:
    QPixmap m_picture;
};
} // namespace

Form_Settings_DragIt::Form_Settings_DragIt() : Form(QStringLiteral("Form_Settings_DragIt"), Kind::Panel) {
    setTwipsSize(DragItLayout::kPanelWidth, DragItLayout::kPanelHeight);
    Vb::setBackColor(this, 0x000000);
    // The two vertical scrolls are built here with their own parameters; every other design name
    // gets nullptr from this callback.
    const auto special = [](const Design& d, QWidget* parent) -> QWidget* {
        const QByteArray name = d.name.toLatin1();
        if (d.name == QLatin1String("VScroll_Wav"))
            return new VbVScroll(parent, name.constData(), d.pixels(), 0, 63, 1, 1, 15);
        if (d.name == QLatin1String("VScroll_Volume_Midi"))
            return new VbVScroll(parent, name.constData(), d.pixels(), 0, 50, 1, 10, 10);
        return nullptr;
    };
    const QHash<QString, QWidget*> c = DragItLayout::build(this, DragItLayout::panel(), {}, special);
    qobject_cast<VbPicture*>(c.value(QStringLiteral("Picture_Holder")))->setPicture(DragItArt::panel());

    // The subjects: captions from the catalogue, places from the design.
    QWidget* frame1 = c.value(QStringLiteral("Frame1"));
    m_subjectGroup = new QButtonGroup(this);
    // Options 1..11 carry their number as group id, so one subject is selected at a time;
    // m_subjects[0] stays null, as Option_Grootheden counts from 1.
    for (int i = 1; i <= 11; ++i) {
        const QPoint at = DragItLayout::subjectOptionPlace(i);
        const QByteArray name = QStringLiteral("Option_Grootheden(%1)").arg(i).toLatin1();
        auto* option = new VbOption(frame1, name.constData(), Look::twips(at.x(), at.y(), 1770, 330),
                                    Catalogue::subject(i)->text(Screen::DragIt), m_subjectGroup, i);
        option->setFont(Look::font(QStringLiteral("Arial Narrow"), 9.75));
        connect(option, &VbOption::selected, this, &Form_Settings_DragIt::Option_Grootheden_Click);
        m_subjects[i] = option;
    }
    {
        // The design's choice; no subject is chosen by the pupil yet.
        const QSignalBlocker block(m_subjects[1]);
        m_subjects[1]->setChecked(true);
    }
    // Form_Activate changes only the subjects DragItPanel::switchedSubjects lists.
    m_subjects[8]->setEnabled(false);

    Label_Sel_Hoofdstuk = qobject_cast<VbLabel*>(c.value(QStringLiteral("Label_Sel_Hoofdstuk")));
    Combo_Hoofdstuk = qobject_cast<VbComboBox*>(c.value(QStringLiteral("Combo_Hoofdstuk")));
    // The chapter list lies over the subjects' frame: raise it above the options.
    Label_Sel_Hoofdstuk->raise();
    Combo_Hoofdstuk->raise();
    CMD_Snd_OnOff = qobject_cast<VbButton*>(c.value(QStringLiteral("CMD_Snd_OnOff")));
    Label_Geluid_AanUit = qobject_cast<VbLabel*>(c.value(QStringLiteral("Label_Geluid_AanUit")));
    Stemmen = qobject_cast<VbComboBox*>(c.value(QStringLiteral("Stemmen")));
    Combo_Midi = qobject_cast<VbComboBox*>(c.value(QStringLiteral("Combo_Midi")));
    VScroll_Wav = qobject_cast<VbVScroll*>(c.value(QStringLiteral("VScroll_Wav")));
    VScroll_Volume_Midi = qobject_cast<VbVScroll*>(c.value(QStringLiteral("VScroll_Volume_Midi")));
    CMD_Help = qobject_cast<VbButton*>(c.value(QStringLiteral("CMD_Help")));
    CMD_OK = qobject_cast<VbButton*>(c.value(QStringLiteral("CMD_OK")));

    connect(Combo_Hoofdstuk, &VbComboBox::clicked, this, &Form_Settings_DragIt::Combo_Hoofdstuk_Click);
    connect(CMD_OK, &QPushButton::clicked, this, &Form_Settings_DragIt::CMD_OK_Click);
    connect(CMD_Help, &QPushButton::clicked, this, &Form_Settings_DragIt::CMD_Help_Click);
    connect(CMD_Snd_OnOff, &QPushButton::clicked, this, &Form_Settings_DragIt::CMD_Snd_OnOff_Click);
    connect(Combo_Midi, &VbComboBox::clicked, this, &Form_Settings_DragIt::Combo_Midi_Click);
    connect(Stemmen, &VbComboBox::clicked, this, &Form_Settings_DragIt::Stemmen_Click);
    connect(VScroll_Volume_Midi, &VbScrollBar::Change, this,
            &Form_Settings_DragIt::VScroll_Volume_Midi_Change);
    connect(VScroll_Volume_Midi, &VbScrollBar::Scroll, this,
            &Form_Settings_DragIt::VScroll_Volume_Midi_Change);
    connect(VScroll_Wav, &VbScrollBar::Change, this, &Form_Settings_DragIt::VScroll_Wav_Change);
    connect(VScroll_Wav, &VbScrollBar::Scroll, this, &Form_Settings_DragIt::VScroll_Wav_Change);
}

Form_DragIt* Form_Settings_DragIt::dragIt() const {
    return Forms::touch<Form_DragIt>(QStringLiteral("Form_DragIt"));
}

int Form_Settings_DragIt::selectedSubject() const {
    // Subject 1 is not among the switched subjects, so selecting it gives 0.
    for (int i : DragItPanel::switchedSubjects())
        if (m_subjects[i]->Value()) return i;
    return 0;
}

void Form_Settings_DragIt::showSound() {
    const bool on = Settings::get().GeluidAan;
    Label_Geluid_AanUit->setCaption(GamePanel::soundCaption(on));
    Vb::setBackColor(Label_Geluid_AanUit, GamePanel::soundColour(on));
}

void Form_Settings_DragIt::Form_Load() {
    // The panel's top is set level with the board's holder, its pixel y converted to twips.
    setTop(dragIt()->Picture_Main_Holder()->y() * double(Look::kTwipsPerPixel));
    const Settings& s = Settings::get();
    // Entries 1..7 of StemNamen fill the list, so list index 0 stands for StemIndex 1, as
    // Stemmen_Click stores it.
    for (int i = 1; i <= 7; ++i)
        Stemmen->AddItem(s.StemNamen.at(i));
    Stemmen->setListIndex(GamePanel::voiceListIndex(s.StemIndex));
    for (const QString& piece : GamePanel::musicList(
             DragItPanel::kFirstPiece,
             Platform::content().list(QStringLiteral("\\Geluiden\\MIDI\\"), QStringLiteral("*.mid"))))
        Combo_Midi->AddItem(piece);
    // Choosing the first piece here must not reload the piece the game started with.
    Settings::get().NegeerMidiKlik = true;
    Combo_Midi->setListIndex(0);
    Settings::get().NegeerMidiKlik = false;
}

void Form_Settings_DragIt::Form_Activate() {
    QList<int> open;
    try {
        // The switches come from the Data table's first record; an empty table opens no switched
        // subject.
        Database db = Database::open(Database::Access::Read);
        Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
        for (int i : DragItPanel::switchedSubjects())
            if (!rs.eof() && isTrue(rs.Field(Catalogue::subjectSwitch(Screen::DragIt, i)))) open << i;
        rs.Close();
        db.Close();
    } catch (const StoreError& e) {
        // Without the teacher's switches only the reading boards stay open.
        showStoreError(e);
    }
    // After a StoreError the list stays empty, so every switched subject is disabled and subject 1
    // stays available.
    for (int i : DragItPanel::switchedSubjects())
        m_subjects[i]->setEnabled(open.contains(i));
    Stemmen->setListIndex(GamePanel::voiceListIndex(Settings::get().StemIndex));
    showSound();
    raise();
}

void Form_Settings_DragIt::Option_Grootheden_Click(int index) {
    // The chapter list is emptied first for every subject; subject 1 has no chapters and hides the
    // list, re-enabling CMD_Leesplakje.
    Combo_Hoofdstuk->Clear();
    Form_DragIt* board = dragIt();
    if (index == 1) {
        Label_Sel_Hoofdstuk->hide();
        board->Settings_Grootheden(1);
        board->CMD_Leesplakje->setEnabled(true);
        Combo_Hoofdstuk->hide();
    } else {
        for (const Catalogue::Chapter& c : Catalogue::chapters(Screen::DragIt, index))
            Combo_Hoofdstuk->AddItem(c.text);
    }
    BepaalVakNaam(index);
    // For subjects 2..11 the board is loaded with 0 until a chapter is chosen from the list just
    // filled.
    if (index >= 2 && index <= 11) {
        Label_Sel_Hoofdstuk->show();
        board->Settings_Grootheden(0);
        Combo_Hoofdstuk->show();
    }
}

void Form_Settings_DragIt::Combo_Hoofdstuk_Click() {
    Form_DragIt* board = dragIt();
    // The board is loaded for the subject before Label_Formule takes the new chapter's text.
    if (const int subject = selectedSubject()) board->Settings_Grootheden(subject);
    board->Label_Formule->setCaption(Combo_Hoofdstuk->Text());
}

void Form_Settings_DragIt::CMD_OK_Click() {
    // A visible chapter list with no chapter chosen keeps the panel open.
    if (!Label_Sel_Hoofdstuk->isHidden() && Combo_Hoofdstuk->Text().isEmpty()) {
        MsgBox(QStringLiteral("Selecteer eerst een hoofdstuk."));
        return;
    }
    Form_DragIt* board = dragIt();
    // The board's width in twips: the slide runs from the panel's resting left, Width() plus 30
    // short of that edge, to the edge itself, where the panel is fully off the board.
    const double edge = board->width() * double(Look::kTwipsPerPixel);
    {
        // The likeness lives only for the slide and is removed before the board is enabled and the
        // panel hidden.
        const Likeness still(this);
        PacedSlide::run(
            this, edge - Width() - 30, edge, 1, [this](double x) { setLeft(x); }, PacedSlide::Events::Hold);
    }
    board->setEnabled(true);
    Hide();
}

void Form_Settings_DragIt::CMD_Help_Click() {
    MsgBox(QStringLiteral("Help"));
}

void Form_Settings_DragIt::CMD_Snd_OnOff_Click() {
    Midi::GeluidAanUit();
    showSound();
}

void Form_Settings_DragIt::Combo_Midi_Click() {
    if (Settings::get().NegeerMidiKlik) return;
    Midi::SpeelMidi(Combo_Midi->Text());
    // Choosing a piece switches the sound on.
    Settings::get().GeluidAan = true;
    showSound();
}

void Form_Settings_DragIt::Stemmen_Click() {
    // A ListIndex of -1 (nothing chosen) is ignored; list index 2 stores StemIndex 3.
    if (Stemmen->ListIndex() >= 0) Settings::get().StemIndex = Stemmen->ListIndex() + 1;
}

void Form_Settings_DragIt::VScroll_Volume_Midi_Change() {
    Midi::MidiVolume(GamePanel::musicVolume(VScroll_Volume_Midi->Value()));
}

void Form_Settings_DragIt::VScroll_Wav_Change() {
    // The same level goes to both channels.
    const int level = GamePanel::waveLevel(VScroll_Wav->Value());
    Sounds::SetWavVolume(level, level, 0);
}
