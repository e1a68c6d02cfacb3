#pragma once

#include "platform/SerialPorts.h"

#include <QByteArray>
#include <memory>

class QSerialPort;
class QTimer;

class QtSerialPorts : public SerialPorts {
public:
    QtSerialPorts();
    ~QtSerialPorts() override;

    QStringList candidates() override;
    void setConfiguredPorts(const QStringList& ports) override { m_configured = ports; }
    bool exists(const QString& port) override;
    bool open(const QString& port, int baud) override;
    bool isOpen() const override;
    void close() override;
    bool write(const QByteArray& bytes) override;
    int bytesWaiting() override;
    QByteArray readAll() override;
    void wait(int milliseconds) override;

    // USB serial adapters and boards: the only devices probed without being named.
    static bool isUsbSerialName(const QString& portName);

private:
    // The most the port takes in at a time, and the pause before it takes in more once it
    // has: far more than any serial line carries (115200 baud is 11.5 KB a second), while
    // a device with no line speed, such as a pseudo-terminal, is read at a pace that
    // costs next to nothing.
    static constexpr qint64 kIntakeBytes = 32 * 1024;
    static constexpr int kIntakePauseMs = 20;

    // Moves what the port has taken in to the kept bytes, dropping what does not fit.
    void takeIn();

    QStringList m_configured;
    std::unique_ptr<QSerialPort> m_port;
    QTimer* m_intake = nullptr; // owned by the port
    QByteArray m_kept;
};
