#include "login/ArduinoLink.h"

#include "frame/data/AppSettings.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "login/Form_Login.h"
#include "platform/Platform.h"
#include "platform/Text1252.h"

QByteArray ArduinoLink::frame(const QString& text) {
    // A "/" would end the frame inside the text (a class "3H/V"): it goes as "|", which
    // the board shows as "/". Accented names go out in the Windows code page the
    // board's display expects.
    QString inFrame = text;
    inFrame.replace(QLatin1Char('/'), QLatin1Char('|'));
    return QByteArrayLiteral("9/") + Text1252::encode(inFrame) + QByteArrayLiteral("/");
}

void ArduinoLink::ComPoortBeschikbaar() {
    Settings& s = Settings::get();
    SerialPorts& serial = Platform::serial();
    const QString id = AppSettings::current().boardId;
    for (s.ComPoortNummer = 1; s.ComPoortNummer <= kHighestPort; ++s.ComPoortNummer) {
        const QString port = Sounds::ComPoortNaam(s.ComPoortNummer);
        if (port.isEmpty()) break; // no further candidates: the remaining numbers have no device
        if (!Sounds::ComPoortBestaat(s.ComPoortNummer)) continue;
        if (!serial.open(port, kBaud)) continue;
        serial.wait(2000);
        serial.write(probe());
        serial.wait(1000);
        // Each port's answer is judged on its own, so the tails of two answers can
        // never combine into a false match. A device that keeps sending (a modem, a
        // GPS receiver, a board left printing) is heard no further than the board's
        // answer could reach, so the start never hangs on it.
        QByteArray answer;
        while (answer.size() < kLongestAnswer && serial.bytesWaiting() != 0) {
            const QByteArray chunk = serial.readAll();
            if (chunk.isEmpty()) break;
            answer += chunk;
        }
        if (!id.isEmpty() && Text1252::decode(answer).contains(id, Qt::CaseSensitive)) {
            s.ArduinoPoort = s.ComPoortNummer;
            m_home.Label_Arduino_TrueorFalse->setCaption(QStringLiteral("True"));
            Vb::setBackColor(m_home.Label_Arduino_TrueorFalse, 0x80FF80);
            return;
        }
        serial.close();
    }
}

void ArduinoLink::SendArduino(const QString& text) {
    SerialPorts& serial = Platform::serial();
    if (serial.isOpen()) serial.write(frame(text));
}
