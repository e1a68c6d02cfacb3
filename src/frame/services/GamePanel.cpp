/*
 * Builds the settings panels' music list and sound caption, and runs the slide-in, counting
 * overlapping slides so that the menu comes back only when the outermost one ends.
 */
#include "frame/services/GamePanel.h"

#include <QWidget>

namespace GamePanel {

QStringList musicList(const QString& firstPiece, const QStringList& listed) {
    QStringList out{firstPiece};
    for (const QString& name : listed)
        if (name != firstPiece) out << name;
    return out;
}

QString soundCaption(bool on) {
    return on ? QStringLiteral("AAN") : QStringLiteral("UIT");
}

SlideIn::SlideIn(QWidget* menu, std::function<bool()> menuMayReturn)
    : m_menu(menu), m_menuMayReturn(std::move(menuMayReturn)) {}

void SlideIn::run(const Slide& slide) {
    ++m_running;
    if (m_menu) m_menu->setEnabled(false);
    if (slide.show) slide.show();
    PacedSlide::run(slide.panel, slide.from, slide.to, -kStep, slide.place, PacedSlide::Events::Pump,
                    slide.paceMs);
    if (slide.arrived) slide.arrived();
    // Only the slide that brings the count back to zero gives the menu back, and only while the
    // QPointer still holds it; with no callback the menu is simply enabled.
    if (--m_running > 0 || !m_menu) return;
    m_menu->setEnabled(!m_menuMayReturn || m_menuMayReturn());
}

} // namespace GamePanel
