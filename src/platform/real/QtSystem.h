#pragma once

#include "platform/System.h"

#include <QStringList>

class QtSystem : public System {
public:
    explicit QtSystem(QStringList keyboards = onScreenKeyboards()) : m_keyboards(std::move(keyboards)) {}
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

private:
    QStringList m_keyboards;
};
