#pragma once

#include <QList>
#include <functional>
#include <map>

class QWidget;

// What a game's settings panel shows at each step of its slide-in where the slide lets
// events run: the panel's Left (twips), and whether the game's "Menu" stays off
// meanwhile. Call step() from the fake clock's pumps. `atLeft` acts, once each, when
// the panel stands at that Left (after the step is recorded): a click meanwhile.
struct SlideWatch {
    SlideWatch(std::function<double()> panelLeft, const QWidget* menu);
    void step();

    QList<double> lefts;
    bool menuOffMeanwhile = true;
    std::map<double, std::function<void()>> atLeft;

private:
    std::function<double()> m_left;
    const QWidget* m_menu;
};

// The Lefts a slide-in visits: from `from` down 60 twips a step, while not below `to`.
QList<double> slideInLefts(double from, double to);

// The Lefts when the button is pressed again while the panel stands at `at`: the first
// slide up to there, the whole second one from the edge, then the rest of the first.
QList<double> pressedAgainAt(const QList<double>& lefts, double at);
