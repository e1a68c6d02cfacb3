// DragIt's extra-information window: an item's pictures, its information text and
// source, and the frames of its animation.
#include "dragit/DragItLayout.h"
#include "dragit/Form_DragIt.h"
#include "dragit/InfoRules.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

void Form_DragIt::ExtraInfoOpScherm(int& index) {
    // Every field of the window is reset before the item is read, so nothing of the previous
    // item's source, captions or animation stays behind; InfoSlot keeps the slot for
    // ToonAnimatieFrame.
    if (index < 1 || index > 15) return;
    Vb::setTag(CMD_Info, QString());
    Frame_Animatie->hide();
    Vb::setBackColor(CMD_Auto_Volgende, DragItLayout::kAutoOn);
    Label_Symbool->setCaption(QStringLiteral("Symbool"));
    Label_Beschrijving->setCaption(QString());
    Timer_animatie->setInterval(HScroll_Animatie_Snelheid->value());
    AnimatieFrame = 0;
    InfoSlot = index;

    const QString omschrijving = Label_Omschrijving->Caption();
    const QString formule = Label_Formule->Caption();
    const QString map = Settings::get().OnderdelenMap;
    const QString name = Vb::tag(Image_Afbeeldingen(index));
    const QString word = DragItInfo::itemWord(omschrijving, boardCaption(index), name);
    const DragItInfo::Pictures row = DragItInfo::pictures(omschrijving, formule, map, word);

    // An empty test path counts as holding; only then is the board disabled and the main picture
    // shown, while a failed test can still show the symbol when the row asks for it.
    const bool testHolds = row.test.isEmpty() || Platform::content().exists(row.test);
    if (testHolds) {
        // The board takes no mouse until the window is closed.
        Picture_Main_Holder()->setEnabled(false);
        if (!row.show.isEmpty()) showFirst(Image_Show, {row.show});
        showFirst(Image_Symbool, row.symbol);
    } else if (row.symbolWhateverTest) {
        showFirst(Image_Symbool, row.symbol);
    }
    // With swapCaptions the item's name goes under the symbol and "Symbool" under the description;
    // the description label's Tag carries the slot number.
    const bool shown = row.alwaysShown || testHolds;
    if (shown) {
        Label_Beschrijving->setCaption(row.swapCaptions ? QStringLiteral("Symbool") : name);
        if (row.swapCaptions) Label_Symbool->setCaption(name);
        Vb::setTag(Label_Beschrijving, QString::number(index));
        Picture_Show->show();
        Picture_Show->raise();
    }
    if (row.countsFrames)
        if (const int files = DragItInfo::frameFileCount(map, word); files > 0) {
            AnimatieFrame = 1;
            AantalFrames = 1 + files;
        }
    if (shown) {
        // The information text and its source are read only for a window that is shown; CMD_Info
        // is enabled only when the source can be opened.
        const DragItInfo::Info info = DragItInfo::readInfo(
            Platform::content().resolve(DragItInfo::infoFile(omschrijving, formule, map, word)));
        Text_Info->setText(info.text);
        Vb::setTag(CMD_Info, info.source);
        CMD_Info->setEnabled(info.sourceOpens);
    }
    if (AnimatieFrame != 0) {
        Timer_animatie->setEnabled(true);
        Frame_Animatie->show();
    }
}

void Form_DragIt::ToonAnimatieFrame() {
    const DragItInfo::FrameBox where = DragItInfo::frameBox(Label_Formule->Caption());
    // The chapter's caption picks the box the frames go to; with no box, or no valid slot, nothing
    // changes.
    if (where == DragItInfo::FrameBox::None || InfoSlot < 1 || InfoSlot > 15) return;
    // The symbol box's frames go by the board caption of the slot, the main box's by the picture's
    // Tag; a missing frame file leaves the frame shown before.
    const QString word = where == DragItInfo::FrameBox::Symbool ? boardCaption(InfoSlot)
                                                                : Vb::tag(Image_Afbeeldingen(InfoSlot));
    showFirst(where == DragItInfo::FrameBox::Symbool ? Image_Symbool : Image_Show,
              {DragItInfo::frameFile(Settings::get().OnderdelenMap, word, AnimatieFrame)});
}

void Form_DragIt::CMD_Hide_Click() {
    Timer_animatie->setEnabled(false);
    AnimatieFrame = 0;
    Picture_Show->hide();
    Image_Symbool->setPicture(QPixmap());
    Image_Show->setPicture(QPixmap());
    Settings& s = Settings::get();
    // Music is resumed only when CMD_Info stopped it and the sound is still on; the flag is
    // cleared either way.
    if (s.MuziekGestopt) {
        s.MuziekGestopt = false;
        if (s.GeluidAan)
            if (const auto& piece = Midi::HuidigMuziekStuk()) piece->PlayMusic();
    }
    Picture_Main_Holder()->setEnabled(true);
}

void Form_DragIt::CMD_Info_Click() {
    const QString address = Vb::tag(CMD_Info);
    // Only a web address is handed on: the information files are content that anyone
    // with access to the folder may edit.
    if (address.isEmpty() || !DragItInfo::isWebAddress(address)) return;
    Settings& s = Settings::get();
    if (s.GeluidAan)
        if (const auto& piece = Midi::HuidigMuziekStuk()) piece->StopMusic();
    // Set even when the sound is off, so CMD_Hide_Click still clears it, though it then plays
    // nothing.
    s.MuziekGestopt = true;
    Platform::system().openUrl(address.trimmed());
}

void Form_DragIt::CMD_Auto_Volgende_Click() {
    // The button's colour is the auto-play state; a colour that is neither of the two changes
    // nothing.
    const quint32 now = Vb::backColor(CMD_Auto_Volgende);
    if (now == DragItLayout::kAutoOff) {
        Vb::setBackColor(CMD_Auto_Volgende, DragItLayout::kAutoOn);
        Timer_animatie->setEnabled(true);
    } else if (now == DragItLayout::kAutoOn) {
        Vb::setBackColor(CMD_Auto_Volgende, DragItLayout::kAutoOff);
        Timer_animatie->setEnabled(false);
    }
}

void Form_DragIt::CMD_Volgende_Click() {
    // Stepping by hand shows the new frame at once, whether or not the timer runs.
    AnimatieFrame = DragItInfo::nextFrame(AnimatieFrame, AantalFrames);
    ToonAnimatieFrame();
}

void Form_DragIt::CMD_Vorige_Click() {
    AnimatieFrame = DragItInfo::previousFrame(AnimatieFrame, AantalFrames);
    ToonAnimatieFrame();
}

void Form_DragIt::HScroll_Animatie_Snelheid_Change() {
    // The same value is read again each time the window opens.
    Timer_animatie->setInterval(HScroll_Animatie_Snelheid->value());
}
