#pragma once

#include "frame/screens/Screens.h"
#include "halloffame/FameRanking.h"

#include <QButtonGroup>
#include <array>

// The hall of fame: pick a subject, a chapter, a kind of result and a class, one step
// after the other, and see the pupils ranked by that result with the top three apart.
class Form_HaOfFa : public HallOfFameScreen {
    Q_OBJECT
public:
    Form_HaOfFa();

    VbComboBox* Combo_Klas() override { return m_comboKlas; }

    // Fills Combo_Vak with the ten subjects (it is not cleared first).
    void VoegVakkenToe();
    // Takes away a shown ranking: the kinds, both lists, the order button, the places.
    void WisGegevensOpScherm();
    // Ranks the pupils for the four selections.
    void Sorteren();
    // Shows place Nummer (1..3) of the ranking last made, in the given order.
    void NaamEnTijd123OpScherm(int Nummer, Fame::Order Volgorde);

    VbListBox* List_Fame(int i) const { return m_lists.at(i); }
    VbShape* Shape1(int i) const { return m_shapes.at(i); }
    VbLabel* Label_Kader(int i) const { return m_kader.at(i); }
    VbLabel* Label_Fame(int i) const { return m_fame.at(i); }
    VbLabel* Label_Fame_Tijd(int i) const { return m_fameTijd.at(i); }
    VbOption* Option_Geluid(int i) const { return m_geluid.at(i); }

    VbImage* Img_Vak;
    VbLabel* Label1;
    VbComboBox* Combo_Vak;
    VbLabel* Label_Hoofdstuk;
    VbComboBox* Combo_Hoofdstuk;
    VbLabel* Label_Trainen_Gamen;
    VbComboBox* Combo_Gamen_Trainen;
    VbLabel* Label_Klas;
    VbButton* CMD_ASC_DESC;
    VbButton* CMD_Close;

    // A heading's colour while its step is open, and while it is not.
    static constexpr quint32 kOpenHeading = 0x00000000;
    static constexpr quint32 kClosedHeading = 0x80000016;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Combo_Vak_Click();
    void Combo_Hoofdstuk_Click();
    void Combo_Gamen_Trainen_Click();
    void Combo_Klas_Click();
    void CMD_ASC_DESC_Click();
    void Option_Geluid_Click(int index);
    void CMD_Close_Click();

    // Opens or closes a step: its heading's colour and its combo box together.
    static void setStep(VbLabel* heading, VbComboBox* combo, bool open);
    // Empties both lists and the three places without touching the selections.
    void clearResults();
    void showRanking(const FameRanking& ranking, Fame::Order order);

    VbComboBox* m_comboKlas;
    std::array<VbListBox*, 2> m_lists{};
    std::array<VbShape*, 8> m_shapes{};
    std::array<VbLabel*, 4> m_kader{};    // 1..3
    std::array<VbLabel*, 4> m_fame{};     // 1..3
    std::array<VbLabel*, 4> m_fameTijd{}; // 1..3
    std::array<VbOption*, 2> m_geluid{};
    QButtonGroup* m_geluidGroep;
    FameRanking m_ranking;
};

// Registers the hall of fame's window as "Form_HaOfFa".
void registerHallOfFameForms();
