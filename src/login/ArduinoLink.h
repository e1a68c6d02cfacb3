#pragma once

#include <QByteArray>
#include <QString>

class Form_Login;

// The serial link to the classroom board: a probe at start-up, then short framed texts.
class ArduinoLink {
public:
    static constexpr int kBaud = 115200;
    static constexpr int kHighestPort = 255;
    // The most of a port's answer to the probe that is read.
    static constexpr qsizetype kLongestAnswer = 4096;

    explicit ArduinoLink(Form_Login& home) : m_home(home) {}

    // Tries each candidate port: open, wait 2 s for the board to start, send "90/",
    // wait 1 s and look for the board's identification text in the answer. The port
    // that answers stays open; every other one is closed again.
    void ComPoortBeschikbaar();
    // "9/" + text + "/" to the open port, a "/" of the text sent as "|"; nothing when
    // no port is open.
    void SendArduino(const QString& text);

    static QByteArray frame(const QString& text);
    static QByteArray probe() { return QByteArrayLiteral("90/"); }

private:
    Form_Login& m_home;
};
