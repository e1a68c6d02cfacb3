#include "platform/real/QtSerialPorts.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>
#include <unistd.h>
#include <utility>

QtSerialPorts::QtSerialPorts() = default;
QtSerialPorts::~QtSerialPorts() = default;

bool QtSerialPorts::isUsbSerialName(const QString& portName) {
    static const QRegularExpression usb(QStringLiteral("^tty(USB|ACM)[0-9]+$"));
    return usb.match(portName).hasMatch();
}

QStringList QtSerialPorts::candidates() {
    QStringList out;
    for (const QString& p : m_configured)
        if (!p.trimmed().isEmpty() && !out.contains(p.trimmed())) out << p.trimmed();
    QStringList usb;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        // A console or a built-in UART may be a terminal or another device: only USB
        // serial devices are probed unless the school names a port.
        if (!isUsbSerialName(info.portName())) continue;
        const QString path = info.systemLocation();
        if (!out.contains(path) && !usb.contains(path)) usb << path;
    }
    usb.sort();
    return out + usb;
}

bool QtSerialPorts::exists(const QString& port) {
    // Checked without opening: opening resets most boards, and the probe opens the
    // port itself right after.
    const QFileInfo fi(port);
    if (!fi.exists()) return false;
    const QByteArray path = QFile::encodeName(fi.canonicalFilePath());
    return ::access(path.constData(), R_OK | W_OK) == 0;
}

bool QtSerialPorts::open(const QString& port, int baud) {
    close();
    auto p = std::make_unique<QSerialPort>();
    p->setPortName(port);
    p->setBaudRate(baud);
    p->setDataBits(QSerialPort::Data8);
    p->setParity(QSerialPort::NoParity);
    p->setStopBits(QSerialPort::OneStop);
    p->setFlowControl(QSerialPort::NoFlowControl);
    // Bounded, so that the port stops reading until its bytes are taken in: the pace of
    // the intake below is then the pace at which a flood is read.
    p->setReadBufferSize(kIntakeBytes);
    if (!p->open(QIODevice::ReadWrite)) return false;
    p->setDataTerminalReady(true); // fails on a pseudo-terminal; not needed there
    // Nothing asks for what the board sends once it has answered the probe, yet it is
    // read as it comes: left in the port it would grow without end.
    m_intake = new QTimer(p.get());
    m_intake->setSingleShot(true);
    m_intake->setInterval(kIntakePauseMs);
    QObject::connect(m_intake, &QTimer::timeout, m_intake, [this] { takeIn(); });
    QObject::connect(p.get(), &QSerialPort::readyRead, m_intake, [timer = m_intake] {
        if (!timer->isActive()) timer->start();
    });
    m_port = std::move(p);
    return true;
}

void QtSerialPorts::takeIn() {
    if (!isOpen()) return;
    // Reading also lets the port read on where a full buffer had stopped it.
    const QByteArray in = m_port->readAll();
    m_kept += in.left(kKeptBytes - m_kept.size());
}

bool QtSerialPorts::isOpen() const {
    if (!m_port || !m_port->isOpen()) return false;
    // A USB board that was unplugged reports a resource error from then on.
    return m_port->error() != QSerialPort::ResourceError;
}

void QtSerialPorts::close() {
    if (m_port) {
        m_port->close();
        m_port.reset();
        m_intake = nullptr;
    }
    m_kept.clear();
}

bool QtSerialPorts::write(const QByteArray& bytes) {
    if (!isOpen()) return false;
    if (m_port->write(bytes) != bytes.size()) return false;
    m_port->waitForBytesWritten(200);
    return m_port->error() != QSerialPort::ResourceError;
}

int QtSerialPorts::bytesWaiting() {
    if (!isOpen()) return 0;
    m_port->waitForReadyRead(0);
    takeIn();
    return static_cast<int>(m_kept.size());
}

QByteArray QtSerialPorts::readAll() {
    takeIn();
    return std::exchange(m_kept, QByteArray());
}

void QtSerialPorts::wait(int milliseconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        const int left = static_cast<int>(milliseconds - t.elapsed());
        if (!isOpen()) {
            ::usleep(static_cast<useconds_t>(qMin(left, 50)) * 1000);
            continue;
        }
        // Once nothing more is kept, what keeps coming is drained at the intake's pace.
        const bool full = m_kept.size() >= kKeptBytes;
        if (full) ::usleep(static_cast<useconds_t>(qMin(left, kIntakePauseMs)) * 1000);
        m_port->waitForReadyRead(full ? 0 : qMax(1, left));
        takeIn();
    }
}
