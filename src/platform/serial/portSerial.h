#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;
class QThread;

namespace platform::serial {

// A serial port opened exclusively for reading and writing at 9600 baud, no
// parity, 8 data bits, 1 stop bit. Reads take what has come, up to a number
// of bytes, waiting at most a bound for the first byte. The port belongs to
// one thread at a time; `muta` hands it to another (called from its owner).
class PortSerial
{
public:
    PortSerial();
    ~PortSerial();
    PortSerial(const PortSerial &) = delete;
    PortSerial &operator=(const PortSerial &) = delete;

    bool deschide(const QString &dispozitiv);
    bool esteDeschis() const;
    // Up to `maxOcteti` bytes; empty when nothing came within `timpMs`.
    QByteArray citeste(int maxOcteti, int timpMs);
    void scrie(const QByteArray &octeti);
    // Drops what is pending and closes.
    void inchide();
    void muta(QThread *fir);

private:
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace platform::serial
