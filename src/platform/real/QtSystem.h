/*
 * Implements System over Qt and X11 and owns one OnScreenKeyboard, which it starts, hides and
 * hides before the end on request. The constructor's defaults ask OnScreenKeyboard for the
 * installed keyboards and the bus runner; passing others replaces them.
 */
#pragma once

#include "platform/System.h"
#include "platform/real/OnScreenKeyboard.h"

class QtSystem : public System {
public:
    explicit QtSystem(QStringList keyboards = OnScreenKeyboard::installedKeyboards(),
                      QString busRunner = OnScreenKeyboard::sessionBusRunner())
        : m_keyboard(std::move(keyboards), std::move(busRunner)) {}
    int mouseButtons() override;
    bool touchScreenPresent() override;
    KeyState capsLock() override;
    QString userName() override;
    QString hostName() override;
    QString localIp() override;
    bool openUrl(const QString& url) override;
    bool startOnScreenKeyboard() override;
    void hideOnScreenKeyboard() override { m_keyboard.hide(); }
    void hideOnScreenKeyboardBeforeEnd() override { m_keyboard.hideBeforeEnd(); }

private:
    OnScreenKeyboard m_keyboard;
};
