/*
 * Wraps a QSerialPort that m_port holds only once it is open and fully configured. Reading and
 * writing on a closed port do nothing, so callers need no check of their own.
 */
#include "platform/serial/portSerial.h"

#include <QSerialPort>
#include <QThread>

namespace platform::serial {

PortSerial::PortSerial() = default;

PortSerial::~PortSerial()
{
    inchide();
}

bool PortSerial::deschide(const QString &dispozitiv)
{
    // Any port already held is closed first, even if the new one then fails to open.
    inchide();
    if (dispozitiv.isEmpty())
        return false;
    // Kept local until every setting is accepted; a failure leaves m_port empty.
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(dispozitiv);
    if (!port->open(QIODevice::ReadWrite))
        return false;
    if (!port->setBaudRate(QSerialPort::Baud9600) || !port->setParity(QSerialPort::NoParity)
        || !port->setDataBits(QSerialPort::Data8) || !port->setStopBits(QSerialPort::OneStop)
        || !port->setFlowControl(QSerialPort::NoFlowControl)) {
        port->close();
        return false;
    }
    m_port = std::move(port);
    return true;
}

bool PortSerial::esteDeschis() const
{
    return m_port && m_port->isOpen();
}

QByteArray PortSerial::citeste(int maxOcteti, int timpMs)
{
    if (!esteDeschis())
        return {};
    // Waits only when nothing is buffered, so a read may return fewer bytes than asked.
    if (m_port->bytesAvailable() == 0)
        m_port->waitForReadyRead(timpMs);
    return m_port->read(maxOcteti);
}

void PortSerial::scrie(const QByteArray &octeti)
{
    if (!esteDeschis())
        return;
    m_port->write(octeti);
    // Blocks for at most 100 ms.
    m_port->waitForBytesWritten(100);
}

void PortSerial::inchide()
{
    if (!m_port)
        return;
    // clear() needs an open port.
    if (m_port->isOpen()) {
        m_port->clear();
        m_port->close();
    }
    m_port.reset();
}

void PortSerial::muta(QThread *fir)
{
    if (m_port)
        m_port->moveToThread(fir);
}

} // namespace platform::serial
