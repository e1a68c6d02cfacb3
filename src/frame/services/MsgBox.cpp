#include "frame/services/MsgBox.h"

#include "frame/data/Store.h"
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

void showStoreError(const StoreError& error, MessageBoxes::Icon icon) {
    // Kept by file, so that a damaged file is told once however often it fails to open.
    static QString damagedFileTold;
    if (error.cause() == StoreError::Cause::Damaged) {
        const Store& store = Store::instance();
        const QString file = store.isOpen() ? store.path() : Store::defaultPath();
        if (file == damagedFileTold) return;
        damagedFileTold = file;
    }
    MsgBox(error.message(), MessageBoxes::Buttons::Ok, icon);
}
