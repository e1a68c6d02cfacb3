#include "frame/services/Resolutie.h"

#include "frame/services/MsgBox.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Stage.h"
#include "platform/Platform.h"

void Resolutie::PasResolutieAan() {
    Settings& s = Settings::get();
    const QSize size = Platform::display().currentSize();
    s.OrigineleBreedte = size.width();
    s.OrigineleHoogte = size.height();
    if (s.OrigineleBreedte < 1280) {
        s.DoelBreedte = 1280;
        s.DoelHoogte = 768;
        WijzigResolutie(s.DoelBreedte, s.DoelHoogte);
        s.ResolutieGewijzigd = true;
    } else if (s.OrigineleBreedte == 1920) {
        s.DoelBreedte = 1280;
        s.DoelHoogte = 720;
        WijzigResolutie(s.DoelBreedte, s.DoelHoogte);
        s.ResolutieGewijzigd = true;
    } else {
        s.ResolutieGewijzigd = false;
    }
}

void Resolutie::WijzigResolutie(int width, int height) {
    // A mode switch lasts for this run only: it is neither stored for the user nor
    // announced to other programs, and nothing here ever restarts the computer.
    if (Platform::display().setMode(width, height) == DisplayModes::Result::Ok) {
        // The screens are placed for the new size before they are painted again.
        if (Stage::exists()) Stage::instance().fitToDisplay();
    } else {
        MsgBox(QStringLiteral("De gewenste resolutie wordt nog niet ondersteund."), MessageBoxes::Buttons::Ok,
               MessageBoxes::Icon::None, QStringLiteral("Fout"));
    }
}

void Resolutie::HerstelResolutie() {
    const Settings& s = Settings::get();
    if (s.ResolutieGewijzigd) WijzigResolutie(s.OrigineleBreedte, s.OrigineleHoogte);
}
