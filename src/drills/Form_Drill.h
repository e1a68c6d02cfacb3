#pragma once

#include "drills/DrillDesign.h"
#include "drills/RowColours.h"
#include "frame/screens/Screens.h"

#include <array>

class VbLine;

// One formula drill window: Form_Fma (F = m x a), Form_UIR (U = I x R) or Form_PUI
// (P = U x I). The three are one design; what differs comes from DrillDesign.
//
// The pupil drags the letter on the left onto the name of its quantity among three
// rows (name, unit, symbol). Each drop is judged, counted and followed by a rest in
// which the bar under the letter grows and the header spells the formula out; then the
// rows change places and a new letter comes. "Oefenen" never ends; the two games are
// timed from "Start Game" and a faultless one stores its time in the pupil's row.
class Form_Drill : public DrillScreen {
    Q_OBJECT
public:
    explicit Form_Drill(const DrillDesign::Drill& design);

    // What the home screen, the menu and the stopwatch use.
    int Tag() const override { return m_design.tag; }
    VbLabel* LabelGrootheid(int row) override { return m_grootheid[std::size_t(row)]; }
    VbLabel* LabelEenheid(int row) override { return m_eenheid[std::size_t(row)]; }
    VbLabel* LabelEenheidSymbool(int row) override { return m_symbool[std::size_t(row)]; }
    VbLabel* Label_Scores_Aantal_Te_Doen() override { return m_aantalTeDoen; }
    VbLabel* Label_Timer() override { return m_timer; }
    // Stops the stopwatch and brings the window back to an idle "Oefenen".
    void ResetGame() override;

    const DrillDesign::Drill& design() const { return m_design; }
    DrillDesign::Mode mode() const;
    // The answer of the current question: the exact name of the right row.
    QString LinkItem() const { return m_linkItem; }
    // The rest bar's width in twips, kept exactly (the bar is drawn in whole pixels).
    int restWidth() const { return m_restWidth; }
    bool shuffling() const { return m_shuffling; }

    // A new question: the letter, its answer and, in the helped modes, its voice and cartoon.
    void RandomGrootheidLetter();
    // Highlights off, the rows slid to new slots one after another.
    void RandomGrootheidVerschuiven();
    // The mode buttons enabled and every row and line in its design colours.
    void ResetColor();

    // The window's controls, named as designed.
    VbFrame* Frame1;
    VbFrame* Frame2;
    VbLabel* Label1;
    VbFrame* Frame4;
    VbFrame* Frame6;
    VbLabel* Label2;
    std::array<VbFrame*, 4> FrameBack{}; // 0 holds the letter, 1..3 the names
    std::array<VbFrame*, 4> FrameGrootheid{};
    std::array<VbFrame*, 4> FrameBackEenheid{};
    std::array<VbFrame*, 4> FrameEenheid{};
    std::array<VbFrame*, 4> FrameBackEenheidSymbool{};
    std::array<VbFrame*, 4> FrameEenheidSymbool{};
    std::array<VbLine*, 4> LineGrootheid{};
    VbPicture* Pic_Vraag;
    VbPicture* Picture2;
    VbPicture* Picture_Holder_Timer_Rust;
    VbPicture* Picture_Timer_Rust;
    VbFrame* Frame_Grootheid_Cartoon;
    VbImage* Image_Grootheid_Cartoon;
    VbPicture* Picture_Kop; // "Picture3" in the two electricity drills
    std::array<VbPicture*, 6> Picture_Formule{};
    std::array<VbFrame*, 2> Frame_CMD_Info_Settings{};
    VbFrame* Frame_Resultaten;
    VbLabel* Label_Scores_Goed;
    VbLabel* Label_Scores_Fout;
    VbLabel* Label_Scores_Aantal;
    VbLabel* Label_Benodigde_Tijd;
    VbFrame* Frame_Geluid;
    std::array<VbOption*, 2> Option_Geluid{};
    VbLabel* Label_Geluid;
    VbFrame* Frame_CMD;
    std::array<VbOption*, 4> Option_Game{}; // 1..3
    VbButton* CMD_Start;
    VbButton* CMD_Help;
    VbButton* CMD_Hoofdmenu;
    VbTimer* Timer_Knipper;
    VbTimer* Timer_Rust;

    // Event handlers.
    void CMD_Hoofdmenu_Click();
    void CMD_Start_Click();
    void CMD_Help_Click();
    void Option_Game_Click(int index);
    void Option_Geluid_Click(int index);
    void Timer_Knipper_Timer();
    void Timer_Rust_Timer();
    void LabelGrootheid_DragOver(int index);
    void LabelGrootheid_DragDrop(int index);

protected:
    void Form_Activate() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildColumns(VbPicture* holder);
    void buildRows(VbPicture* holder);
    void buildLetter(VbPicture* holder);
    void buildHeader(VbPicture* holder);
    void buildSidePanel(VbPicture* holder);

    void showScores();
    void setRestWidth(int twips);
    void endRest();
    void endGame();
    void slideRow(int row, int top);
    void applyLook(int row, const RowColours::Look& look);
    void setUnitColour(VbLabel* text, VbFrame* cell, quint32 colour);
    void setLineColour(int row, quint32 colour);
    void setLineEnd(int row, double y2);
    double lineEnd(int row) const;
    // The question's letter picture; the box takes its size.
    void showLetter(const QPixmap& icon);
    int& teDoen();

    const DrillDesign::Drill& m_design;
    std::array<VbLabel*, 4> m_grootheid{};
    std::array<VbLabel*, 4> m_eenheid{};
    std::array<VbLabel*, 4> m_symbool{};
    VbLabel* m_aantalTeDoen;
    VbLabel* m_timer;
    QString m_linkItem;
    int m_restWidth = 0;
    bool m_shuffling = false;
    bool m_restEnding = false;
    bool m_restEndWaiting = false;
};

// Registers Form_Fma, Form_UIR and Form_PUI.
void registerDrillForms();
