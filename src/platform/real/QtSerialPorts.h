#pragma once

#include "platform/SerialPorts.h"

#include <memory>

class QSerialPort;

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
    QStringList m_configured;
    std::unique_ptr<QSerialPort> m_port;
};
