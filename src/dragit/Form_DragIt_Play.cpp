// DragIt's play: the two modes, judging the drops and the end of a board.
#include "dragit/Form_DragIt.h"
#include "dragit/Form_Settings_DragIt.h"
#include "dragit/PlayRules.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

void Form_DragIt::CMD_Start_Game_Click() {
    DragItGameModus = !DragItGameModus;
    CMD_Start_Game->setText(DragItGameModus ? QStringLiteral("Reset Game") : QStringLiteral("Start Game"));
    for (VbButton* b : {CMD_Leesplakje, CMD_Help, CMD_Settings, CMD_Hoofdmenu})
        b->setEnabled(!DragItGameModus);
    if (const int subject = settingsPanel()->selectedSubject()) Settings_Grootheden(subject);
    if (!DragItGameModus) return;
    // Without help: each caption's text in its own back colour, so it cannot be read
    // (and the locked boxes let nobody select or copy it).
    for (int i = 1; i <= 15; ++i)
        setTextColour(Text_Naam_Afbeelding(i), Vb::backColor(Text_Naam_Afbeelding(i)));
}

void Form_DragIt::Image_Afbeeldingen_DragDrop(int index, QWidget* source) {
    auto* dragged = qobject_cast<VbLockedText*>(source);
    if (!dragged || index < 1 || index > 15) return;
    const QString name = dragged->Text();
    VbImage* picture = Image_Afbeeldingen(index);
    const QString tag = Vb::tag(picture);
    if (DragItPlay::isRight(tag, isNamed(index), name)) {
        sendArduino(tag);
        const Settings& s = Settings::get();
        const QString voice =
            ContentTree::wordVoice(s.OnderdelenMap, s.StemNamen.at(qBound(0, s.StemIndex, 8)), name);
        // The voice is looked for with the set chosen at this moment; drops sound
        // whatever the sound switch says.
        if (Platform::content().exists(voice))
            Sounds::play(voice, Sound::Async);
        else
            Sounds::play(DragItPlay::kWelldone, Sound::Async);
        Label_Goed->setCaption(DragItPlay::raised(Label_Goed->Caption()));
        VbLockedText* caption = Text_Naam_Afbeelding(index);
        caption->setText(name);
        setTextColour(caption, 0x000000);
        m_named[index] = true;
        // The name leaves the column from the first box that still shows it: with two
        // equal names that is not always the box just dragged, and a box hidden by the
        // first of them must not be taken again, or the second stays behind.
        for (int j = 1; j <= 15; ++j) {
            VbLockedText* box = Text_Lijst_Naam_Afbeelding(j);
            if (!box->isHidden() && box->Text() == name) {
                box->hide();
                break;
            }
        }
    } else {
        sendArduino(DragItPlay::kFoutje);
        Sounds::play(DragItPlay::kFout, Sound::Async);
        Label_Fout->setCaption(DragItPlay::raised(Label_Fout->Caption()));
    }

    if (!DragItPlay::isComplete(Label_Goed->Caption(), AantalAfbeeldingen)) return;
    const bool faultless = DragItPlay::counterValue(Label_Fout->Caption()) == 0;
    QString why;
    const bool stored = faultless && DragItGameModus && SchrijfData(why);
    MsgBox(DragItPlay::message(DragItPlay::endOf(Label_Fout->Caption(), DragItGameModus, stored), why),
           MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information);
}

bool Form_DragIt::SchrijfData(QString& why) {
    const Form_Settings_DragIt* panel = settingsPanel();
    return DragItPlay::storeResult(
        DragItPlay::resultColumn(panel->selectedSubject(), panel->Combo_Hoofdstuk->Text()), &why);
}
