#include "frame/services/MsgBox.h"

#include "platform/Platform.h"

MessageBoxes::Answer MsgBox(const QString& text, MessageBoxes::Buttons buttons, MessageBoxes::Icon icon,
                            const QString& title) {
    MessageBoxes::Request r;
    r.title = title;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    return Platform::messageBoxes().show(r);
}
