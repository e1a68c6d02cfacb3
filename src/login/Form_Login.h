#pragma once

#include "frame/screens/Screens.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/VbGif.h"

#include <QStringList>
#include <array>
#include <memory>

class LoginPanel;
class ArduinoLink;
class SpriteField;
class ChapterBrowser;
class WordSwitcher;
class HomePanels;

// The home screen: the hub of the program. Pupils and the teacher log in here; around
// the login it browses the chapters, animates their pictures and speaks their words.
// The window holds every control; the parts of its behaviour live in the classes
// declared above, one per concern, each reaching the controls through this window.
class Form_Login : public HomeScreen {
    Q_OBJECT
public:
    Form_Login();
    ~Form_Login() override;

    // --- Procedures other screens and the parts of this one call.
    void SendArduino(const QString& text) override;
    void ComPoortBeschikbaar();
    void DirectX_Loop() override;
    void Afsluiten() override;
    void Set_DirectX();
    void InlezenSprites(QString& BestandsNaam);
    void Grootte_van_Sprites();
    void VoegVakkenToe();
    void Inlezen_Objects();
    void Inlezen_Klassen();

    // HomeScreen
    VbLabel* Label_Status_Muis_Waarde() override { return m_statusMuis; }
    VbLabel* Label_Status_TouchScreen_Waarde() override { return m_statusTouch; }
    VbOption* Option_Hall_Grootheden(int index) override { return OptionHallGrootheden.at(index); }
    VbTimer* Timer_Grootheid_Wissel() override { return TimerGrootheidWissel; }
    VbComboBox* Stemmen() override { return StemmenBox; }

    // The seven login prompts, 1..7 (index 0 unused).
    std::array<QString, 8> InlogTeksten{};
    int ScreenWidth = 0;
    int ScreenHeight = 0;

    // --- Controls, by their design names.
    VbPicture* Picture_Gif_Kop;
    VbImage* Image_Gif_Move;
    VbImage* Image_Ani_Gif;
    VbLabel* Label_Show_Speed;
    VbPicture* Picture_Login_Kop;
    VbShape* Shape_BGND0;
    VbShape* Shape_BGND1;
    VbImage* Image_Formule_Wissel;
    VbPicture* Picture_Logo_Wissel;
    VbLabel* Label_Grootheid;
    VbImage* Image_Cartoon_Wissel;

    VbFrame* Frame_Fame_Kop;
    VbLabel* Label_Hall_Off;
    VbFrame* Frame_Fame;
    VbComboBox* Combo_Vak;
    VbComboBox* Combo_Hoofdstuk;
    VbImage* Img_Vak;
    VbButton* CMD_Hall_of_Fame;
    VbPicture* Picture_Objects_Holder;
    VbPicture* Picture_Objects;
    VbPicture* PictureDD;

    VbFrame* Frame_Login_Kop;
    VbLabel* Label_Info;
    VbFrame* Frame_Selectie;
    VbLabel* Label_Klas_Vast;
    VbLabel* Label_Naam_Vast;
    VbLabel* Label1;
    VbLabel* Label_Klas;
    VbLabel* Label_Naam;
    VbTextBox* Text_Wachtwoord;
    VbButton* CMD_Toon_Wachtwoord;
    VbButton* CMD_OSK;
    VbButton* CMD_Terug;
    VbLabel* Label_Caps_Lock;
    VbFrame* Frame2;
    VbListBox* List_Naam_Klas;

    VbFrame* Frame_Holder_HGS;
    QButtonGroup* OptionGroup;
    std::array<VbOption*, 3> OptionHallGrootheden{};
    VbFrame* Frame_Holder_Settings_Grootheden;
    VbFrame* Frame_Grootte;
    VbHScroll* Hschroll_Grootte;
    VbFrame* Frame_Snelheid;
    VbHScroll* HScroll_Snelheid;
    VbPicture* Picture_Holder_Sprite;
    VbImage* Image_Voorbeeld;
    VbCheckBox* Check_Collision;
    VbLabel* Label_Botsen;
    VbFrame* Frame_Holder_Settings_Stemmen;
    VbComboBox* StemmenBox;
    VbShape* Shape1;
    VbLabel* Label_Voorlezer;
    VbImage* Image_Docent;
    VbPicture* Picture_Brevalon;
    VbPicture* Picture_Gif_Holder;
    VbGif* QProGIF;

    VbFrame* Frame_Command;
    VbButton* CMD_Docent;
    VbButton* CMD_Help;
    VbButton* CMD_Afsluiten;

    VbLabel* Label_Status_Muis;
    VbLabel* Label_Status_TouchScreen;
    VbLabel* Label_Animatie;
    VbLabel* Label_Aniamatie_Info;
    VbLabel* Label_Arduino;
    VbLabel* Label_Arduino_TrueorFalse;
    VbLabel* Label_Vrij;
    VbLabel* Label_Credits;
    VbLabel* Label_Copyright;
    VbImage* Image_Measure_size;

    VbTimer* Timer_Objects;
    VbTimer* Timer_Hide_Info;
    VbTimer* Timer_Gif;
    VbTimer* Timer_Toon_Settings;
    VbTimer* TimerGrootheidWissel;
    VbTimer* Timer_Focus;

    LoginPanel& loginPanel() { return *m_login; }
    SpriteField& spriteField() { return *m_sprites; }
    ChapterBrowser& chapterBrowser() { return *m_browser; }
    WordSwitcher& wordSwitcher() { return *m_switcher; }
    HomePanels& panels() { return *m_panels; }

    // The window's load, activation and the exit button, for the parts and tests.
    void CMD_Afsluiten_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    VbLabel* statusLabel(const char* name, int left, int width, const QString& caption, Qt::Alignment align);

    VbLabel* m_statusMuis;
    VbLabel* m_statusTouch;
    // The parts are children of this window (QObject ownership); the serial link is not.
    LoginPanel* m_login;
    std::unique_ptr<ArduinoLink> m_arduino;
    SpriteField* m_sprites;
    ChapterBrowser* m_browser;
    WordSwitcher* m_switcher;
    HomePanels* m_panels;
};
