#pragma once

#include "platform/System.h"

class QtSystem : public System {
public:
    int mouseButtons() override;
    bool touchScreenPresent() override;
    KeyState capsLock() override;
    QString userName() override;
    QString hostName() override;
    QString localIp() override;
    bool openUrl(const QString& url) override;
    bool startOnScreenKeyboard() override;

    // The on-screen keyboards tried, by absolute path.
    static QStringList onScreenKeyboards();
};
