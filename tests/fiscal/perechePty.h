#pragma once

// Two linked pseudo-terminals made by socat: what the program writes at one
// end the test reads at the other, and back. The ends are links at the two
// paths given; the pair lives until opreste() or the object's end.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QString>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

class PerechePty
{
public:
    ~PerechePty() { opreste(); }

    // True when socat runs and both ends exist (waits up to 5 s for them).
    bool porneste(const QString &capatProgram, const QString &capatTest)
    {
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + capatProgram,
                                                QStringLiteral("pty,raw,echo=0,link=") + capatTest});
        if (!m_socat.waitForStarted())
            return false;
        QElapsedTimer t;
        t.start();
        while (!(QFile::exists(capatProgram) && QFile::exists(capatTest)) && t.elapsed() < 5000)
            QThread::msleep(10);
        return QFile::exists(capatProgram) && QFile::exists(capatTest);
    }

    void opreste()
    {
        if (m_socat.state() == QProcess::NotRunning)
            return;
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }

private:
    QProcess m_socat;
};

// A customer display on such a pair: the program opens and closes its end
// (held open here too, so that its closing does not end socat) and the test
// reads what reached the display.
class AfisajPty
{
public:
    ~AfisajPty() { opreste(); }

    bool porneste(const QString &capatProgram, const QString &capatTest)
    {
        if (!m_pereche.porneste(capatProgram, capatTest))
            return false;
        m_tinut = ::open(QFile::encodeName(capatProgram).constData(), O_RDWR | O_NOCTTY);
        m_cititor.setPortName(capatTest);
        return m_tinut >= 0 && m_cititor.open(QIODevice::ReadOnly);
    }

    void opreste()
    {
        m_cititor.close();
        if (m_tinut >= 0)
            ::close(m_tinut);
        m_tinut = -1;
        m_pereche.opreste();
    }

    // What reached the display, read until nothing more comes for a while.
    QByteArray primit()
    {
        QByteArray b;
        while (m_cititor.waitForReadyRead(300))
            b += m_cititor.readAll();
        return b + m_cititor.readAll();
    }

private:
    PerechePty m_pereche;
    QSerialPort m_cititor;
    int m_tinut = -1;
};
