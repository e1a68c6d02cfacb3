#pragma once

#include "RecordingHome.h"
#include "ScriptedRandom.h"
#include "TestProgram.h"
#include "drills/DrillState.h"
#include "drills/Form_Drill.h"

// The menu, reduced to being shown.
class RecordingMenu : public Form {
public:
    RecordingMenu() : Form(QStringLiteral("Form_Menu")) {}
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

// One test's program with the three drills as the home screen leaves them at start-up:
// created, the ohm sign written, their design colours in the colour tables, the voice
// sets listed. A pupil (1A, Bram Jansen) is logged in; the database holds that pupil.
class DrillFixture {
public:
    explicit DrillFixture(bool withDatabase = true);
    // A stopwatch left running would tick into the next test.
    ~DrillFixture();

    TestProgram t;
    ScriptedRandom* random;

    static Form_Drill* drill(int tag);
    RecordingHome* home();
    RecordingMenu* menu();
    // The drill shown as the menu shows it (its activation runs).
    Form_Drill* open(int tag);
    // Practice or a game mode chosen by a click on its button.
    void choose(Form_Drill* d, int mode);
    // A game mode chosen and started.
    void startGame(Form_Drill* d, int mode);
    // A drop on row `row`'s name, as the drag layer delivers it.
    void drop(Form_Drill* d, int row);
    // The row whose name is the current answer, and one that is not.
    static int rightRow(Form_Drill* d);
    static int wrongRow(Form_Drill* d);
    // Lets the rest run to its end (the rest timer's ticks, driven here).
    static void finishRest(Form_Drill* d);

    QStringList played() const;
    QVariant storedTime(const QString& column);
};
