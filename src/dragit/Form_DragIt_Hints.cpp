// DragIt's hints: pointing at a name, pressing and clicking a picture, and the
// right-hand panel that shows a pair while the pupil trains.
#include "dragit/DragItLayout.h"
#include "dragit/Form_DragIt.h"
#include "dragit/Form_Settings_DragIt.h"
#include "dragit/HintRules.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

namespace {
// Reads the chosen voice set's name from StemNamen, with StemIndex clamped to 0..8 first, so a
// StemIndex of 12 reads entry 8.
QString stemNaam() {
    const Settings& s = Settings::get();
    return s.StemNamen.at(qBound(0, s.StemIndex, 8));
}

// An empty path is skipped without calling Sounds; playback is asynchronous, so the pointer can
// move on while the hint speaks.
void speak(const QString& relative) {
    // Missing voices are silence; hints speak whatever the sound switch says.
    if (!relative.isEmpty()) Sounds::playIfExists(relative, Sound::Async);
}
} // namespace

// Sets a list slot and the caption of its picture back to the rest colour; a slot outside 1..15 is
// ignored, and a slot not in use (pictureOf gives 0) resets only its own box.
void Form_DragIt::restColours(int listSlot) {
    if (listSlot < 1 || listSlot > 15) return;
    Vb::setBackColor(Text_Lijst_Naam_Afbeelding(listSlot), DragItLayout::kRest);
    if (const int q = pictureOf(listSlot)) Vb::setBackColor(Text_Naam_Afbeelding(q), DragItLayout::kRest);
}

void Form_DragIt::Text_Lijst_Naam_Afbeelding_MouseMove(int index) {
    // Moving within the name already marked does nothing, so the voice is spoken once each time
    // the pointer enters a name, not on every mouse move.
    if (index == GemarkeerdSlot) return;
    Vb::setBackColor(Text_Lijst_Naam_Afbeelding(index), MarkeerKleur);
    const int r = pictureOf(index);
    speak(DragItHints::hoverVoice(Label_Omschrijving->Caption(), Label_Formule->Caption(),
                                  Text_Lijst_Naam_Afbeelding(index)->Text(), boardCaption(r),
                                  Settings::get().OnderdelenMap, stemNaam()));
    ToonAfbeeldingRechts(index, 1);
    // Set only after ToonAfbeeldingRechts, which reads the old GemarkeerdSlot to put that slot's
    // colours back.
    GemarkeerdSlot = index;
}

void Form_DragIt::Picture_Main_Holder_MouseMove() {
    // Leaving the names for the board's background clears the mark once: the colours of the marked
    // slot, the right-hand picture and name, and the marker shape.
    if (GemarkeerdSlot == 0) return;
    restColours(GemarkeerdSlot);
    Image_Over_Grootheid->setPicture(QPixmap());
    Text_Grootheid->setText(QString());
    GemarkeerdSlot = 0;
    Shape_Markeer->hide();
}

void Form_DragIt::Image_Afbeeldingen_MouseDown(int index, Qt::MouseButton button) {
    VbImage* picture = Image_Afbeeldingen(index);
    const QString tag = Vb::tag(picture);
    const QString map = Settings::get().OnderdelenMap;
    const QString pressed = DragItHints::pressedPicture(map, tag);
    // The pressed picture is shown first for either button; if its file is missing the picture
    // stays as it was.
    showFirst(picture, {pressed});

    if (button == Qt::LeftButton) {
        if (Option_Uitspraak_herkenning(1)->Value()) {
            // In game mode a left press with this option on gives no second frame and no voice.
            if (DragItGameModus) return;
            const QString formule = Label_Formule->Caption();
            const QString caption = boardCaption(index);
            const QString second = DragItHints::secondFrame(formule, map, caption);
            if (!second.isEmpty()) showFirst(picture, {second});
            speak(DragItHints::pressVoice(formule, caption, tag, map, stemNaam()));
        } else {
            speak(DragItHints::recognitionSound(map, tag));
        }
    } else if (button == Qt::RightButton) {
        // ExtraInfoOpScherm takes its slot by reference, so a copy keeps `index` unchanged.
        int slot = index;
        ExtraInfoOpScherm(slot);
    }
}

void Form_DragIt::Image_Afbeeldingen_MouseUp(int index) {
    // Back to the picture the board loaded for the slot, metafiles and all.
    if (index >= 1 && index <= 15 && !m_boardPicture.at(index).isEmpty())
        showPicture(Image_Afbeeldingen(index), m_boardPicture.at(index));
}

void Form_DragIt::Image_Afbeeldingen_Click(int index) {
    sendArduino(Vb::tag(Image_Afbeeldingen(index)));
    // In mode 2 the picture number becomes the list slot whose caption Tag repeats it: picture 4
    // whose name sits in slot 9 gives slot 9, which then becomes the marked slot.
    int slot = index;
    ToonAfbeeldingRechts(slot, 2);
    GemarkeerdSlot = slot;
}

void Form_DragIt::ToonAfbeeldingRechts(int& index, int textOfImage) {
    // The search covers only the slots of the loaded board, 1..AantalAfbeeldingen.
    if (textOfImage == 2)
        for (int j = 1; j <= AantalAfbeeldingen; ++j)
            if (Vb::tag(Text_Naam_Afbeelding(j)) == QString::number(index)) {
                index = j;
                break;
            }
    if (index < 1 || index > 15) return;

    const int p = pictureOf(index);
    // Only training mode shows the pair, and only for a slot in use; in game mode the panel stays
    // as it is but the previous mark is still restored below.
    if (!DragItGameModus && p != 0) {
        const QString name = Text_Lijst_Naam_Afbeelding(index)->Text();
        const QString word = DragItHints::counterpartWord(Label_Omschrijving->Caption(), boardCaption(p),
                                                          Vb::tag(Image_Afbeeldingen(p)), name);
        const QStringList files = DragItHints::counterpartFiles(
            Label_Omschrijving->Caption(), settingsPanel()->Combo_Hoofdstuk->Text(), Label_Formule->Caption(),
            word, Settings::get().OnderdelenMap);
        // A counterpart that is not there leaves the picture that was shown.
        showFirst(Image_Over_Grootheid, files);
        Text_Grootheid->setText(name);
        Vb::setBackColor(Text_Naam_Afbeelding(p), MarkeerKleur);
        // The marker is placed 8 pixels left of and 10 above the picture's top-left corner.
        Shape_Markeer->move(Image_Afbeeldingen(p)->pos() - QPoint(8, 10));
        Shape_Markeer->show();
    }
    // The previous mark keeps its colours when it is the same slot that has just been marked.
    if (GemarkeerdSlot != 0 && GemarkeerdSlot != index) restColours(GemarkeerdSlot);
}
