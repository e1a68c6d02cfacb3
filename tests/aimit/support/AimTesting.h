#pragma once

#include "TestProgram.h"
#include "aimit/Form_AimIt.h"
#include "aimit/Form_Settings_AimIt.h"

#include <QStringList>

// One test's AimIt: a program folder with a database (every switch on) and the first
// piece of music, the voice sets the home screen fills, the sound on, and AimIt's two
// windows registered.
class AimFixture {
public:
    AimFixture();

    TestProgram t;

    Form_AimIt* game();
    Form_Settings_AimIt* panel();
    // Shown from the menu: created and loaded the first time, activated each time.
    Form_AimIt* open();

    // A chapter folder under "Afbeeldingen/DirectX/" with these picture files (BMP
    // content whatever the name), a word list "nl <name>" for each, and a voice in the
    // Narrator set for the names in `voiced`.
    void writeChapter(const QString& folder, const QStringList& files, const QStringList& voiced = {});
    // The shared sounds and pictures AimIt plays and shows.
    void writeEffects();

    // The players' choices on the panel, as a click and a pick from the list make them.
    void pressSubject(int vak);
    [[nodiscard]] bool pickChapter(const QString& text);
    [[nodiscard]] static bool pick(VbComboBox* box, const QString& text);
    static QStringList items(const VbComboBox* box);

    // A step of the side's bar to v (Change, as an arrow or the track makes it).
    void aim(Aim::Side side, int v);
    void fire(Aim::Side side);
    // A move of the mouse over the bare play area.
    void moveOverPlayArea();

    // The sound files asked for since the last clear, by file name.
    QStringList played() const;
    void clearSounds();
};
