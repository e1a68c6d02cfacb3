#pragma once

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

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Stage();
    void fitToScreen();
};
