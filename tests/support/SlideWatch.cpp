/*
 * Each step records the panel's Left and keeps menuOffMeanwhile true only while the menu was
 * disabled at every step so far. A key of atLeft that matches the Left exactly runs its action
 * once.
 */
#include "SlideWatch.h"

#include <QWidget>

SlideWatch::SlideWatch(std::function<double()> panelLeft, const QWidget* menu)
    : m_left(std::move(panelLeft)), m_menu(menu) {}

void SlideWatch::step() {
    const double left = m_left();
    lefts << left;
    menuOffMeanwhile = menuOffMeanwhile && !m_menu->isEnabled();
    const auto it = atLeft.find(left);
    if (it == atLeft.end()) return;
    // The action is copied and its entry erased before it runs, so an action that changes atLeft
    // or calls step() again cannot run itself twice or use an erased entry.
    const std::function<void()> act = it->second;
    atLeft.erase(it);
    act();
}

QList<double> slideInLefts(double from, double to) {
    QList<double> out;
    // For example, from 600 to 420 gives 600, 540, 480 and 420.
    for (double left = from; left >= to; left -= 60)
        out << left;
    return out;
}

// For example, lefts 600, 540, 480 pressed at 540 give 600, 540, then 600, 540, 480, then 480.
QList<double> pressedAgainAt(const QList<double>& lefts, double at) {
    QList<double> out;
    for (double left : lefts)
        if (left >= at) out << left;
    out << lefts;
    for (double left : lefts)
        if (left < at) out << left;
    return out;
}
