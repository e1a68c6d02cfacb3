#include "frame/screens/Form_Splash.h"

#include "frame/screens/Form_Speelbaar.h"
#include "frame/services/Resolutie.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Stage.h"
#include "frame/toolkit/WindowArt.h"

Form_Splash::Form_Splash(Which which)
    : Form(which == Which::Start ? QStringLiteral("Form_Start") : QStringLiteral("Form_Stoppen")),
      m_which(which) {
    Vb::setBackColor(this, 0x000000);
    const bool start = which == Which::Start;
    // The design's window (19020 x 11205 twips), kept whole and centred on the screen.
    m_area = new VbPicture(this, "Picture_Splash", QRect(QPoint(0, 0), kDesign));
    Vb::setBackColor(m_area, 0x000000);
    QWidget* area = m_area;
    m_announcement =
        new VbImage(area, start ? "Image_Start" : "Image_Stoppen", Look::twips(840, 1020, 15000, 4890));
    m_announcement->setPicture(WindowArt::colouredText(start
                                                           ? QStringLiteral("Ovanta wordt gestart . . .")
                                                           : QStringLiteral("Ovanta wordt afgesloten . . ."),
                                                       QSize(1000, 342), true));
    m_logo = new VbImage(area, start ? "Image1" : "Image2", Look::twips(13000, 7440, 4500, 2880), false);
    m_logo->setPicture(WindowArt::logo(QSize(300, 192)));
    m_glove0 = new VbImage(area, "Image_Bokshandschoen(0)", Look::twips(5670, 6300, 1920, 1890));
    m_glove0->setPicture(WindowArt::boxingGlove(221));
    m_glove1 = new VbImage(area, "Image_Bokshandschoen(1)", Look::twips(9600, 7440, 1920, 1920));
    m_glove1->setPicture(WindowArt::boxingGlove(221));
    // Of two overlapping controls the one designed first lies on top.
    m_announcement->raise();
}

void Form_Splash::Form_Resize() {
    m_area->move((width() - kDesign.width()) / 2, (height() - kDesign.height()) / 2);
}

void Form_Splash::Form_Load() {
    // Centred in the design's window, as the load measures it; the start splash's
    // picture 300 twips (20 pixels) below the middle.
    const QSize win = kDesign;
    const int below = m_which == Which::Start ? Look::px(300) : 0;
    m_announcement->move((win.width() - m_announcement->width()) / 2,
                         (win.height() - m_announcement->height()) / 2 + below);
    Show();
    // On the screen before the work that follows it: the display switch and the home
    // screen's load (start), the goodbye sound (closing).
    Stage::instance().paintNow();
    if (m_which == Which::Start && !Settings::get().NoResChange) {
        Resolutie::PasResolutieAan();
        // Centred again for the new size, while the home screen loads.
        Stage::instance().paintNow();
    }
}

void registerFrameForms() {
    Forms::registerForm(QStringLiteral("Form_Start"),
                        [] { return new Form_Splash(Form_Splash::Which::Start); });
    Forms::registerForm(QStringLiteral("Form_Stoppen"),
                        [] { return new Form_Splash(Form_Splash::Which::Stoppen); });
    Forms::registerForm(QStringLiteral("Form_Speelbaar"), [] { return new Form_Speelbaar(); });
}
