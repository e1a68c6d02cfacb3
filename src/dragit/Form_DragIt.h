#pragma once

#include "frame/screens/Screens.h"
#include "frame/toolkit/Controls.h"

#include <array>

class Form_Settings_DragIt;

// DragIt: a board of up to 15 pictures of a chapter with a caption under each, and a
// column of their names in shuffled order that the pupil drags onto the pictures, in a
// training mode with help and a game mode without. A faultless game marks the chapter
// as dragged in the pupil's row. The side panel on the right counts the drops, shows a
// pair while the pupil trains, and leads to the settings panel and back to the menu;
// a right press on a picture opens the item's extra-information window.
//
// The board's state lives in its controls, as the design keeps it: the Tag of
// Image_Afbeeldingen(i) is the name of picture i; the text of Text_Lijst_Naam_Afbeelding(j)
// is a name to drag and its Tag the number of its picture, which the Tag of
// Text_Naam_Afbeelding(j) repeats.
class Form_DragIt : public DragItScreen {
    Q_OBJECT
public:
    Form_DragIt();

    // The board (loading, clearing, moving to a subject).
    void InlezenSprites() override;
    void HerstelInstellingen();
    void Settings_Grootheden(int index);
    // Stores a faultless game; false when nothing could be stored, with the database's
    // reason in `why` when it refused.
    bool SchrijfData(QString& why);
    // The right-hand panel: marks the pair of list slot `index` (textOfImage 1) or of
    // picture `index` (2, and `index` becomes the pair's list slot).
    void ToonAfbeeldingRechts(int& index, int textOfImage);
    // The extra-information window for picture slot `index`.
    void ExtraInfoOpScherm(int& index);
    void ToonAnimatieFrame();

    // The controls, by their design names.
    VbImage* Image_Afbeeldingen(int i) const { return m_pictures.at(i); }
    VbLockedText* Text_Naam_Afbeelding(int i) const { return m_captions.at(i); }
    VbLockedText* Text_Lijst_Naam_Afbeelding(int j) const { return m_names.at(j); }
    VbLabel* Label_Kop(int i) const { return m_kop.at(i); }
    VbOption* Option_Uitspraak_herkenning(int i) const { return m_uitspraak.at(i); }

    VbShape* Shape_Markeer = nullptr;
    VbPicture* Picture1 = nullptr;
    VbLockedText* Text_Grootheid = nullptr;
    VbPicture* Picture_Holder_Bots_Grootheid = nullptr;
    VbImage* Image_Over_Grootheid = nullptr;
    VbLabel* Label_Omschrijving = nullptr;
    VbLabel* Label_Formule = nullptr;
    VbLabel* Label_Goed = nullptr;
    VbLabel* Label_Fout = nullptr;
    VbButton* CMD_Start_Game = nullptr;
    VbButton* CMD_Leesplakje = nullptr;
    VbButton* CMD_Help = nullptr;
    VbButton* CMD_Settings = nullptr;
    VbButton* CMD_Hoofdmenu = nullptr;

    // The extra-information window.
    VbPicture* Picture_Show = nullptr;
    VbLockedText* Text1 = nullptr;
    VbButton* Command_Cross = nullptr;
    VbImage* Image_Show = nullptr;
    VbLabel* Label_Beschrijving = nullptr;
    VbImage* Image_Symbool = nullptr;
    VbLabel* Label_Symbool = nullptr;
    VbButton* CMD_Info = nullptr;
    VbButton* CMD_Hide = nullptr;
    VbFrame* Frame_Animatie = nullptr;
    VbButton* CMD_Vorige = nullptr;
    VbButton* CMD_Auto_Volgende = nullptr;
    VbButton* CMD_Volgende = nullptr;
    VbHScroll* HScroll_Animatie_Snelheid = nullptr;
    VbMemo* Text_Info = nullptr;
    VbTimer* Timer_animatie = nullptr;

    // The game's own state.
    int AantalAfbeeldingen = 0;
    bool DragItGameModus = false;
    int GemarkeerdSlot = 0;
    quint32 MarkeerKleur = 0;
    int AnimatieFrame = 0;
    int AantalFrames = 0;
    int InfoSlot = 0;

    // Whether picture i has been given its name since the board was loaded.
    bool isNamed(int i) const { return i >= 1 && i <= 15 && m_named.at(i); }
    // The settings panel (created on first touch).
    Form_Settings_DragIt* settingsPanel() const;

    // Handlers, public so the settings panel and tests reach them as the design's
    // controls would.
    void CMD_Start_Game_Click();
    void CMD_Leesplakje_Click();
    void CMD_Settings_Click();
    void CMD_Hoofdmenu_Click();
    void CMD_Help_Click();
    void Label_Formule_Click();
    void Image_Afbeeldingen_DragDrop(int index, QWidget* source);
    void Text_Lijst_Naam_Afbeelding_MouseMove(int index);
    void Picture_Main_Holder_MouseMove();
    void Image_Afbeeldingen_MouseDown(int index, Qt::MouseButton button);
    void Image_Afbeeldingen_MouseUp(int index);
    void Image_Afbeeldingen_Click(int index);
    void CMD_Hide_Click();
    void CMD_Info_Click();
    void CMD_Auto_Volgende_Click();
    void CMD_Volgende_Click();
    void CMD_Vorige_Click();
    void HScroll_Animatie_Snelheid_Change();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void buildControls();
    void wireBoard();
    void wireInfoWindow();
    void sendArduino(const QString& text);
    // The picture a slot had when the board was loaded, and its caption then (a right
    // drop writes the name over the caption; the item's files go by its own word).
    QString boardCaption(int i) const;
    // The list slot's picture number (0 when the slot is not in use).
    int pictureOf(int listSlot) const;
    void restColours(int listSlot);
    // A text box's text in one colour whether or not its holder takes input: the
    // board's captions keep their colour (and a hidden caption stays hidden) while the
    // information window has the board disabled.
    static void setTextColour(QWidget* w, quint32 vb);
    // Shows the picture stretched over the box, now or as soon as it comes; a picture
    // the box is given meanwhile wins over it.
    void showPicture(VbImage* box, const QString& relative);
    // The same for a path already matched on disk.
    void showPictureAt(VbImage* box, const QString& path);
    // Shows the first existing file of the list in the box; false when none exists.
    bool showFirst(VbImage* box, const QStringList& files);

    std::array<VbImage*, 16> m_pictures{};
    std::array<VbLockedText*, 16> m_captions{};
    std::array<VbLockedText*, 16> m_names{};
    std::array<VbLabel*, 3> m_kop{};
    std::array<VbOption*, 3> m_uitspraak{};
    std::array<bool, 16> m_named{};
    std::array<QString, 16> m_boardPicture{};
    std::array<QString, 16> m_boardCaption{};
};

void registerDragItForms();
