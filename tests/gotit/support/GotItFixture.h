#pragma once

#include "TestProgram.h"

#include <QColor>
#include <QStringList>
#include <functional>

class Form_Game;
class Form_Settings_GotIt;

// A program folder for GotIt's window: a database with the pupil Bram Jansen of 1A and
// every switch on, the game's fixed pictures (background, bomb, glove frames), a
// demonstration folder and the shared state the home screen leaves (voices, the sound
// on, the score needed). Pictures are squares of one colour with a black border, so
// that the colour key shows.
struct GotItFixture {
    explicit GotItFixture(bool database = true);
    TestProgram t;

    static QColor colour(int k); // the colour of picture k (1-based) of a chapter
    static const QColor kBackground;
    static const QColor kBomb;
    static const QColor kBox00;
    static QColor gloveColour(int set, int frame);

    // Writes a chapter folder: one picture per word ("<word>.bmp") and a word list with
    // the Dutch names (none: no word list).
    void chapter(const QString& map, const QStringList& words, const QStringList& dutch = {});
    // A spoken word of the default voice set.
    void voice(const QString& map, const QString& word);

    Form_Game* game();
    Form_Settings_GotIt* panel();

    // A visit as the menu starts it: the window is shown and its render loop runs;
    // `during` runs once at the loop's first pump, and `meanwhile` at every pump that
    // comes after it while the visit lasts (a slide's steps inside `during`, say). The
    // visit ends when `during` leaves through Menu, otherwise right after it.
    void visit(const std::function<void()>& during, const std::function<void()>& meanwhile = {});
    // Chooses a subject and (for 2..11) a chapter on the panel, as the pupil does.
    void choose(int subject, const QString& chapter = {});

    // Waits until the play field has its ground and every sprite's picture (they may come
    // later than the load asked for them); whether they came by a generous deadline.
    [[nodiscard]] bool fieldPicturesCame();

    QStringList boxes() const { return t.fakes.boxes->texts(); }
    QStringList played() const; // sounds started, relative to the program folder
};
