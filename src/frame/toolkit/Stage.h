#pragma once

#include <QRect>
#include <QWidget>

class Form;

// The one full-screen, borderless window that holds every full screen as a page.
// Pages are stacked; showing one raises it above the others.
class Stage : public QWidget {
    Q_OBJECT
public:
    static Stage& instance();
    static bool exists();
    static void destroy();

    void addPage(Form* page);
    void showPage(Form* page);
    Form* topPage() const;

    // Panels that float over a page (a game's settings panel): children of the stage
    // kept above every page.
    void addOverlay(QWidget* overlay);

    // Lays the pages out on the program's monitor as the display says it is now. After
    // a switch of the display the window system resizes this window only when it gets
    // round to it; the pages are placed for the new size before anything is painted.
    void fitToDisplay();
    // Where the pages lie in this window.
    QRect pageRect() const { return m_pages.isValid() ? m_pages : rect(); }

    // Puts the stage on the screen, painted, before work that lets no events through
    // (the display switch, the load of the home screen, a sound that is waited for).
    // Only the window system's own events are handled meanwhile, never the user's.
    void paintNow();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Stage();
    void fitToScreen();
    void layOutPages();
    QRect m_pages; // set by a display switch until the window itself is resized
};
