#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Serial ports for the board. At most one port is open at a time.
//
// What the open port receives is taken in as it arrives, also while nothing asks for
// it: the first kKeptBytes wait to be read, and whatever comes beyond them is dropped.
// A device that never stops sending (a board left printing, a modem, a wrong device)
// therefore costs neither memory nor a core, and the port stays usable for writing.
class SerialPorts {
public:
    // Received bytes held until they are read: more than the board's answer to the probe.
    static constexpr int kKeptBytes = 4096;

    virtual ~SerialPorts() = default;

    // Ports that may be probed, in probe order: those named in the settings first,
    // then USB serial devices. Consoles and built-in UARTs are never offered
    // unless the settings name them.
    virtual QStringList candidates() = 0;
    // Ports that the school's settings name (device paths such as "/dev/ttyS1").
    virtual void setConfiguredPorts(const QStringList& ports) = 0;

    // True when the port exists and can be opened at this moment; leaves it closed.
    virtual bool exists(const QString& port) = 0;

    virtual bool open(const QString& port, int baud) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    virtual bool write(const QByteArray& bytes) = 0;
    // Bytes received and not read yet (at most kKeptBytes).
    virtual int bytesWaiting() = 0;
    virtual QByteArray readAll() = 0;

    // Waits without handling any window events, still collecting received bytes.
    virtual void wait(int milliseconds) = 0;
};
