/*
 * Builds the DragIt board window from the layout table, binds the named controls to members, wires
 * their signals to the handlers below, and runs the board: loading a set of pictures with shuffled
 * names, resetting it, and the side buttons, settings slide-in and information window. The
 * constructor needs buildControls before wireBoard and wireInfoWindow, because the wiring connects
 * the pointers that buildControls sets. The board lives in parallel 1-based arrays of 15 slots
 * (pictures, captions, names and the loaded picture paths and captions). The tags of each slot's
 * caption and name hold the number of the item whose name that slot lists. Settings::get() is
 * shared with the settings panel: VakIndex picks the subject and OnderdelenMap the chapter folder.
 */
#include "dragit/Form_DragIt.h"

#include "dragit/BoardRules.h"
#include "dragit/DragItArt.h"
#include "dragit/DragItLayout.h"
#include "dragit/Form_Settings_DragIt.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/services/Midi.h"
#include "frame/services/MsgBox.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/DragDrop.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/PacedSlide.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/WindowArt.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using DragItLayout::Design;
using DragItLayout::kCaptionFore;
using DragItLayout::kRest;

namespace {
// CMD_Leesplakje toggles between these two captions, and CMD_Leesplakje_Click does nothing for any
// other caption.
const QString kHeden = QStringLiteral("Heden");
const QString kStokoud = QStringLiteral("Stokoud");
// Restored on the Start button when leaving to the main menu and when the reading board is chosen.
const QString kStartGame = QStringLiteral("Start Game");

// Gives the name under which build returns an indexed control, e.g. indexed("Label_Kop", 2) is
// "Label_Kop(2)".
QString indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}
} // namespace

// WindowText is set in all three colour groups, so the colour stays the same when the window is
// inactive or the widget is disabled.
void Form_DragIt::setTextColour(QWidget* w, quint32 vb) {
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::WindowText, Look::color(vb));
    w->setPalette(p);
}

// Construction order matters: the controls must exist before the two wiring steps connect to them.
Form_DragIt::Form_DragIt() : DragItScreen(QStringLiteral("Form_DragIt")) {
    Vb::setBackColor(this, 0x000000);
    buildControls();
    wireBoard();
    wireInfoWindow();
}

void Form_DragIt::buildControls() {
    // Made here and passed to build in `made` under "Picture_Main_Holder", so build keeps it and
    // places the board's controls inside it.
    VbPicture* holder = createHolder(0x000000);
    holder->setPicture(DragItArt::playArea());

    // One group for both pronunciation options; a QButtonGroup is exclusive by default, so
    // selecting one clears the other.
    QButtonGroup* uitspraak = new QButtonGroup(this);
    // Called by build only for the kinds the table cannot describe fully; returning nullptr for
    // any other kind leaves that design to build. It captures by reference, so it is used only
    // during the build call below.
    const auto special = [&](const Design& d, QWidget* parent) -> QWidget* {
        const QByteArray name = d.name.toLatin1();
        if (d.kind == DragItLayout::Kind::Option) {
            // A name ending in "(1)" becomes button 1 of the group; every other option becomes
            // button 2.
            const int index = d.name.endsWith(QLatin1String("(1)")) ? 1 : 2;
            return new VbOption(parent, name.constData(), d.pixels(), d.caption, uitspraak, index, false);
        }
        if (d.kind == DragItLayout::Kind::HScroll)
            return new VbHScroll(parent, name.constData(), d.pixels(), 500, 5000, 100, 500, 2000);
        return nullptr;
    };
    // c maps each object name to its widget, the passed-in holder included.
    const QHash<QString, QWidget*> c = DragItLayout::build(
        this, DragItLayout::board(), {{QStringLiteral("Picture_Main_Holder"), holder}}, special);
    // A name that is not in the table gives nullptr, and qobject_cast of nullptr is nullptr too.
    const auto get = [&c](const QString& name) { return c.value(name); };

    // Slots are 1-based, matching the "(i)" suffixes of the names in the table.
    for (int i = 1; i <= 15; ++i) {
        m_pictures[i] = qobject_cast<VbImage*>(get(indexed("Image_Afbeeldingen", i)));
        m_captions[i] = qobject_cast<VbLockedText*>(get(indexed("Text_Naam_Afbeelding", i)));
        m_names[i] = qobject_cast<VbLockedText*>(get(indexed("Text_Lijst_Naam_Afbeelding", i)));
        // Only the first caption may take two lines; the others show one.
        m_captions[i]->setMultiLine(i == 1);
        setTextColour(m_captions[i], kCaptionFore);
        // The list names are drawn in black, and their back colour is set to kRest on each reset.
        setTextColour(m_names[i], 0x000000);
    }
    for (int i = 1; i <= 2; ++i) {
        m_kop[i] = qobject_cast<VbLabel*>(get(indexed("Label_Kop", i)));
        m_uitspraak[i] = qobject_cast<VbOption*>(get(indexed("Option_Uitspraak_herkenning", i)));
    }
    // Where the two options overlap the first one lies on top, as designed.
    m_uitspraak[1]->raise();
    // The first option starts selected.
    m_uitspraak[1]->select();

    Shape_Markeer = qobject_cast<VbShape*>(get(QStringLiteral("Shape_Markeer")));
    Picture1 = qobject_cast<VbPicture*>(get(QStringLiteral("Picture1")));
    Text_Grootheid = qobject_cast<VbLockedText*>(get(QStringLiteral("Text_Grootheid")));
    Picture_Holder_Bots_Grootheid =
        qobject_cast<VbPicture*>(get(QStringLiteral("Picture_Holder_Bots_Grootheid")));
    Image_Over_Grootheid = qobject_cast<VbImage*>(get(QStringLiteral("Image_Over_Grootheid")));
    Label_Omschrijving = qobject_cast<VbLabel*>(get(QStringLiteral("Label_Omschrijving")));
    Label_Formule = qobject_cast<VbLabel*>(get(QStringLiteral("Label_Formule")));
    Label_Goed = qobject_cast<VbLabel*>(get(QStringLiteral("Label_Goed")));
    Label_Fout = qobject_cast<VbLabel*>(get(QStringLiteral("Label_Fout")));
    CMD_Start_Game = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Start_Game")));
    CMD_Leesplakje = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Leesplakje")));
    CMD_Help = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Help")));
    CMD_Settings = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Settings")));
    CMD_Hoofdmenu = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Hoofdmenu")));
    Label_Formule->setCursor(Qt::PointingHandCursor);

    Picture_Show = qobject_cast<VbPicture*>(get(QStringLiteral("Picture_Show")));
    Text1 = qobject_cast<VbLockedText*>(get(QStringLiteral("Text1")));
    Text1->setMultiLine(false);
    Command_Cross = qobject_cast<VbButton*>(get(QStringLiteral("Command_Cross")));
    Image_Show = qobject_cast<VbImage*>(get(QStringLiteral("Image_Show")));
    Label_Beschrijving = qobject_cast<VbLabel*>(get(QStringLiteral("Label_Beschrijving")));
    Image_Symbool = qobject_cast<VbImage*>(get(QStringLiteral("Image_Symbool")));
    Label_Symbool = qobject_cast<VbLabel*>(get(QStringLiteral("Label_Symbool")));
    CMD_Info = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Info")));
    CMD_Hide = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Hide")));
    Frame_Animatie = qobject_cast<VbFrame*>(get(QStringLiteral("Frame_Animatie")));
    CMD_Vorige = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Vorige")));
    CMD_Auto_Volgende = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Auto_Volgende")));
    CMD_Volgende = qobject_cast<VbButton*>(get(QStringLiteral("CMD_Volgende")));
    HScroll_Animatie_Snelheid = qobject_cast<VbHScroll*>(get(QStringLiteral("HScroll_Animatie_Snelheid")));
    Text_Info = qobject_cast<VbMemo*>(get(QStringLiteral("Text_Info")));
    // Made here rather than from the table; its tick is wired to CMD_Volgende_Click, so it steps
    // the animation like the Next button.
    Timer_animatie = new VbTimer(this, "Timer_animatie", 2000, false);
}

// Each picture is a drop target that reports the dropped widget and its slot to
// Image_Afbeeldingen_DragDrop, and each list name is a drag source. i is captured by value, so
// each lambda keeps its own slot.
void Form_DragIt::wireBoard() {
    // One name-tag icon is shared by all 15 drag sources.
    const QPixmap icon = WindowArt::nameTag(32);
    for (int i = 1; i <= 15; ++i) {
        VbImage* picture = m_pictures[i];
        DragDrop::makeTarget(picture, {nullptr, [this, i](QWidget* source, QPoint) {
                                           Image_Afbeeldingen_DragDrop(i, source);
                                       }});
        connect(picture, &VbImage::mousePressed, this,
                [this, i](Qt::MouseButton b) { Image_Afbeeldingen_MouseDown(i, b); });
        connect(picture, &VbImage::mouseReleased, this, [this, i] { Image_Afbeeldingen_MouseUp(i); });
        connect(picture, &VbImage::clicked, this, [this, i] { Image_Afbeeldingen_Click(i); });
        VbLockedText* name = m_names[i];
        DragDrop::makeSource(name, icon);
        name->setCursor(Qt::OpenHandCursor);
        connect(name, &VbLockedText::mouseMoved, this,
                [this, i] { Text_Lijst_Naam_Afbeelding_MouseMove(i); });
    }
    // The remaining buttons go to their handlers one to one.
    connect(Picture_Main_Holder(), &VbPicture::mouseMoved, this, [this] { Picture_Main_Holder_MouseMove(); });
    connect(CMD_Start_Game, &QPushButton::clicked, this, &Form_DragIt::CMD_Start_Game_Click);
    connect(CMD_Leesplakje, &QPushButton::clicked, this, &Form_DragIt::CMD_Leesplakje_Click);
    connect(CMD_Settings, &QPushButton::clicked, this, &Form_DragIt::CMD_Settings_Click);
    connect(CMD_Hoofdmenu, &QPushButton::clicked, this, &Form_DragIt::CMD_Hoofdmenu_Click);
    connect(CMD_Help, &QPushButton::clicked, this, &Form_DragIt::CMD_Help_Click);
    connect(Label_Formule, &VbLabel::clicked, this, &Form_DragIt::Label_Formule_Click);
}

void Form_DragIt::wireInfoWindow() {
    connect(CMD_Hide, &QPushButton::clicked, this, &Form_DragIt::CMD_Hide_Click);
    // The cross and CMD_Hide close the information window through the same handler.
    connect(Command_Cross, &QPushButton::clicked, this, &Form_DragIt::CMD_Hide_Click);
    connect(CMD_Info, &QPushButton::clicked, this, &Form_DragIt::CMD_Info_Click);
    connect(CMD_Auto_Volgende, &QPushButton::clicked, this, &Form_DragIt::CMD_Auto_Volgende_Click);
    connect(CMD_Volgende, &QPushButton::clicked, this, &Form_DragIt::CMD_Volgende_Click);
    connect(CMD_Vorige, &QPushButton::clicked, this, &Form_DragIt::CMD_Vorige_Click);
    connect(Timer_animatie, &VbTimer::tick, this, &Form_DragIt::CMD_Volgende_Click);
    // Both signals of the speed bar go to the same handler.
    connect(HScroll_Animatie_Snelheid, &VbScrollBar::Change, this,
            &Form_DragIt::HScroll_Animatie_Snelheid_Change);
    connect(HScroll_Animatie_Snelheid, &VbScrollBar::Scroll, this,
            &Form_DragIt::HScroll_Animatie_Snelheid_Change);
}

// Looked up by the name that registerDragItForms registers at the end of this file.
Form_Settings_DragIt* Form_DragIt::settingsPanel() const {
    return Forms::touch<Form_Settings_DragIt>(QStringLiteral("Form_Settings_DragIt"));
}

void Form_DragIt::sendArduino(const QString& text) {
    // Does nothing when Form_Login gives null.
    if (HomeScreen* home = Screens::Form_Login()) home->SendArduino(text);
}

// --- The window

void Form_DragIt::Form_Load() {
    // The marker colour is taken from the holder's designed back colour and then used as the
    // shape's fill.
    MarkeerKleur = Vb::backColor(Picture_Holder_Bots_Grootheid);
    Shape_Markeer->setFill(MarkeerKleur);
    Midi::StartGameMusic(QStringLiteral("Growpain.mid"));
}

void Form_DragIt::Form_Resize() {
    Form::Form_Resize();
    // Keeps the picture window 6 pixels inside the holder's top-left corner after each resize.
    if (Picture_Show) Picture_Show->move(Picture_Main_Holder()->pos() + QPoint(6, 6));
}

void Form_DragIt::Form_Activate() {
    // Lays the window out again on every activation before re-enabling the reading button.
    Form_Resize();
    CMD_Leesplakje->setEnabled(true);
    // The current piece is set to loop; it plays only when sound is on in the settings.
    if (const auto& piece = Midi::HuidigMuziekStuk()) {
        piece->setLooping(true);
        if (Settings::get().GeluidAan) piece->PlayMusic();
    }
}

// Leaves the board as a fresh visit expects it: cleared slots, an empty chapter combo, VakIndex 1,
// the reading-board captions and the music stopped.
void Form_DragIt::CMD_Hoofdmenu_Click() {
    HerstelInstellingen();
    settingsPanel()->Combo_Hoofdstuk->Clear();
    Settings::get().VakIndex = 1;
    CMD_Leesplakje->setText(kHeden);
    Label_Omschrijving->setCaption(QStringLiteral("Leesplankje"));
    Label_Formule->setCaption(QStringLiteral("Aap Noot Mies"));
    CMD_Leesplakje->setEnabled(true);
    // The next visit starts on the reading board, which has no game mode: a Start left
    // enabled would play that board under the subject chosen before.
    CMD_Start_Game->setEnabled(false);
    CMD_Start_Game->setText(kStartGame);
    if (const auto& piece = Midi::HuidigMuziekStuk(); piece && piece->Playing()) piece->StopMusic();
    Hide();
}

void Form_DragIt::CMD_Help_Click() {
    const QString rule = QStringLiteral("-----------------------------------------------------.");
    // Each line is followed by its count of CR breaks; a count of 2 leaves a blank line after it,
    // and a count of 1 joins it to the next line.
    const QList<QPair<QString, int>> lines = {
        {QStringLiteral("Onder Instellingen kun je aangeven wat je wilt leren."), 2},
        {QStringLiteral("Kies eerst een vak zoals Engels, Duits of Elektro."), 2},
        {QStringLiteral("Daarna kun je een bepaald hoofdstuk kiezen."), 2},
        {rule, 2},
        {QStringLiteral("Na het gekozen hoofdstuk verschijnen afbeeldingen en."), 1},
        {QStringLiteral("namen op het scherm."), 2},
        {QStringLiteral("Sleep met de muis de naam naar het juiste plaatje."), 2},
        {rule, 2},
        {QStringLiteral(
             "Klik met de rechtermuistoets op een plaatje voor meer informatie en een vergroting."),
         1},
    };
    QString text;
    for (const auto& [line, breaks] : lines)
        text += line + CR.repeated(breaks);
    MsgBox(text, MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information, QStringLiteral("Drag It"));
}

void Form_DragIt::CMD_Leesplakje_Click() {
    // The first subject option is selected even when the caption check below returns early.
    settingsPanel()->Option_Grootheden(1)->select();
    const QString caption = CMD_Leesplakje->text();
    if (caption != kHeden && caption != kStokoud) return;
    Settings::get().VakIndex = 1;
    // Example: caption "Heden" gives toIconen true, the button becomes "Stokoud" and the formula
    // "Iconen". The caption is set before InlezenSprites because, with VakIndex 1, the load reads
    // the board from this button's text.
    const bool toIconen = caption == kHeden;
    CMD_Leesplakje->setText(toIconen ? kStokoud : kHeden);
    Label_Formule->setCaption(toIconen ? QStringLiteral("Iconen") : QStringLiteral("Aap Noot Mies"));
    InlezenSprites();
}

void Form_DragIt::CMD_Settings_Click() {
    // The board takes no input while the panel is shown.
    setEnabled(false);
    Form_Settings_DragIt* panel = settingsPanel();
    panel->Show();
    const QPoint area = Picture_Main_Holder()->pos();
    // The target puts the panel's right edge 30 twips left of pixel column area.x() + 1280,
    // converted to twips. The slide starts at the window's right edge, so the panel comes in from
    // the right with a negative step.
    const double target = (area.x() + 1280) * double(Look::kTwipsPerPixel) - panel->Width() - 30;
    const double start = width() * double(Look::kTwipsPerPixel);
    PacedSlide::run(
        panel, start, target, -60, [panel](double x) { panel->setLeft(x); }, PacedSlide::Events::Pump);
    // Set again after the slide, so the panel ends exactly at the target whatever the last step
    // was.
    panel->setLeft(target);
    // The option of the current subject is selected if the panel has one for that index.
    if (VbOption* option = panel->Option_Grootheden(Settings::get().VakIndex)) option->select();
}

void Form_DragIt::Label_Formule_Click() {
    // The locations as this PC has them: the program file and the chapter's folder.
    QString map = Settings::get().OnderdelenMap;
    // Backslashes become forward slashes so the joined path converts to native separators on any
    // platform.
    map.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString chapter = QDir::toNativeSeparators(Platform::content().programFolder() +
                                                     QStringLiteral("/Afbeeldingen/DirectX/") + map);
    MsgBox(QStringLiteral("Locatie") + CR + CR + QStringLiteral("Programma => ") +
           QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + CR + CR +
           QStringLiteral("Onderdelen => ") + chapter + CR + CR);
}

// --- The board

QString Form_DragIt::boardCaption(int i) const {
    // Gives an empty string for slot 0 and for anything above 15.
    return i >= 1 && i <= 15 ? m_boardCaption.at(i) : QString();
}

// Reads the item number stored in the caption's tag for a list slot. It gives 0 for a slot out of
// range or a tag outside 1..15, including the empty tag left by a reset, since toInt of an empty
// string is 0.
int Form_DragIt::pictureOf(int listSlot) const {
    if (listSlot < 1 || listSlot > 15) return 0;
    const int r = Vb::tag(m_captions[listSlot]).toInt();
    return r >= 1 && r <= 15 ? r : 0;
}

// The relative name is resolved through the content folders first.
void Form_DragIt::showPicture(VbImage* box, const QString& relative) {
    showPictureAt(box, Platform::content().resolve(relative));
}

void Form_DragIt::showPictureAt(VbImage* box, const QString& path) {
    // Asked for the box: the decoder stretches it once, smoothly, and the loader keeps it
    // at that size. A board of camera photos costs what its boxes show, and the frames of
    // an animation and a pressed picture's release cost no new stretch.
    // One that comes later does not replace what the next board, a press or an
    // animation's next frame put in the box since.
    Pictures::showWhenCurrent<VbImage>(
        box,
        [&](Pictures::Arrived later) {
            // The box size is taken when the picture is requested.
            return Pictures::boxedAt(path, box->size(), Qt::white, box, std::move(later));
        },
        [box](const QImage& picture) { box->setPicture(Pictures::shown(picture)); });
}

// Shows the first file that resolves to an existing path and returns true; with none it returns
// false and leaves the box as it was.
bool Form_DragIt::showFirst(VbImage* box, const QStringList& files) {
    // Each name is matched against the folders once: the frames of an animation are
    // looked for at every step.
    for (const QString& f : files)
        if (const QString path = Platform::content().resolve(f); !path.isEmpty() && QFileInfo::exists(path)) {
            showPictureAt(box, path);
            return true;
        }
    return false;
}

// Clears all 15 slots, not only those of the last board, and resets both score labels to 0.
void Form_DragIt::HerstelInstellingen() {
    Shape_Markeer->hide();
    for (int i = 1; i <= 15; ++i) {
        m_pictures[i]->hide();
        m_pictures[i]->setPicture(QPixmap());
        Vb::setTag(m_pictures[i], QString());
        m_captions[i]->hide();
        m_captions[i]->setText(QString());
        setTextColour(m_captions[i], kCaptionFore);
        Vb::setBackColor(m_captions[i], kRest);
        m_names[i]->hide();
        m_names[i]->setText(QString());
        Vb::setBackColor(m_names[i], kRest);
        Vb::setTag(m_names[i], QString());
        m_named[i] = false;
        m_boardPicture[i].clear();
        m_boardCaption[i].clear();
    }
    Label_Goed->setCaption(QStringLiteral("0"));
    Label_Fout->setCaption(QStringLiteral("0"));
}

void Form_DragIt::InlezenSprites() {
    HerstelInstellingen();
    Settings& s = Settings::get();
    const int vak = s.VakIndex;
    // The reading board (vak 1) is named by the button's caption; every other subject by the
    // chapter chosen in the panel.
    const QString text = vak == 1 ? CMD_Leesplakje->text() : settingsPanel()->Combo_Hoofdstuk->Text();
    const DragItBoard::Plan plan = DragItBoard::load(vak, text, s.OnderdelenMap, Platform::random());
    // The plan's chapter folder is stored back into the settings, where Label_Formule_Click reads
    // it.
    s.OnderdelenMap = plan.onderdelenMap;
    // Without a headline for this subject, both Kop labels keep their previous captions.
    if (const auto headline = DragItBoard::headline(vak)) {
        m_kop[1]->setCaption(headline->pictures);
        m_kop[2]->setCaption(headline->names);
    }
    AantalAfbeeldingen = int(plan.items.size());
    // Slot k shows item k in plan order: its picture, tag and caption.
    for (int k = 1; k <= AantalAfbeeldingen; ++k) {
        const DragItBoard::Item& item = plan.items[k - 1];
        m_boardPicture[k] = item.picture;
        m_boardCaption[k] = item.caption;
        showPicture(m_pictures[k], item.picture);
        Vb::setTag(m_pictures[k], item.tag);
        m_captions[k]->setText(item.caption);
        m_pictures[k]->show();
        m_captions[k]->show();
        m_names[k]->show();
    }
    // The names are listed in plan.order, whose values are 1-based item numbers. Example: order
    // {3,1,2} puts item 3's tag in name slot 1 and stores "3" in the tags of name 1 and caption 1,
    // so pictureOf(1) gives 3.
    for (int j = 1; j <= AantalAfbeeldingen; ++j) {
        const int r = plan.order[j - 1];
        m_names[j]->setText(plan.items[r - 1].tag);
        Vb::setTag(m_names[j], QString::number(r));
        Vb::setTag(m_captions[j], QString::number(r));
    }
}

// The board is reloaded first; after that only the captions and the Start button change. The
// reading board (index 1) has Start disabled, and every other index enables it.
void Form_DragIt::Settings_Grootheden(int index) {
    Settings::get().VakIndex = index;
    InlezenSprites();
    if (index == 1) {
        CMD_Start_Game->setEnabled(false);
        CMD_Start_Game->setText(kStartGame);
    } else {
        CMD_Start_Game->setEnabled(true);
    }
    if (index == 0) {
        Label_Omschrijving->setCaption(QStringLiteral("--"));
        Label_Formule->setCaption(QStringLiteral("--"));
    } else if (index == 1) {
        Label_Omschrijving->setCaption(QStringLiteral("Leesplankje"));
        // The board that the load showed: the hints choose the reading voices by it.
        for (const Catalogue::ReadingBoard& b : Catalogue::readingBoards())
            if (b.caption == CMD_Leesplakje->text()) Label_Formule->setCaption(b.name);
    } else if (const Catalogue::Subject* subject = Catalogue::subject(index)) {
        Label_Omschrijving->setCaption(subject->name);
    }
}

// --- Registration

void registerDragItForms() {
    // These names must match those used by the Form_DragIt constructor and by settingsPanel.
    Forms::registerForm(QStringLiteral("Form_DragIt"), [] { return new Form_DragIt(); });
    Forms::registerForm(QStringLiteral("Form_Settings_DragIt"), [] { return new Form_Settings_DragIt(); });
}
