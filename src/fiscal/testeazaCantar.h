#pragma once

#include "platform/ui/form.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TtesteazaCantarFM;

namespace platform::serial {
class PortSerial;
}

// Reads the scale's port continuously: each piece read is handed to the
// window, which writes it into the log, and the reader waits until it has.
// Keys typed meanwhile go to the scale through the reader, the port's owner.
class TRead : public QThread
{
    Q_OBJECT

public:
    TRead(TtesteazaCantarFM *fereastra, platform::serial::PortSerial *port);
    // Bytes for the scale, written before the next read.
    void trimite(const QByteArray &octeti);

protected:
    void run() override;

private:
    TtesteazaCantarFM *m_fereastra;
    platform::serial::PortSerial *m_port;
    QThread *m_firInterfata;
    QMutex m_mutex;
    QByteArray m_deTrimis;
};

// Shows what a directly connected scale sends on a serial port, on demand
// or continuously; keys typed in the log go to the scale.
class TtesteazaCantarFM : public platform::ui::Form
{
    Q_OBJECT

public:
    TtesteazaCantarFM();
    ~TtesteazaCantarFM() override;

    QPlainTextEdit *Memo1;
    QComboBox *comCBX;
    QLabel *connectionStatusLL;
    QCheckBox *citesteAutomatCB;
    QPushButton *citesteManualBT;
    QPushButton *resetConnectionBT;

    std::unique_ptr<platform::serial::PortSerial> portCantar;
    TRead *firCitireCantar = nullptr;

    void citesteManualBTClick();
    void citesteAutomatCBClick();
    void resetConnectionBTClick();
    void comCBXChange();
    void Memo1KeyPress(QChar &tasta);
    // The text read, written at the log's caret (GUI thread).
    void adaugaCitire(const QByteArray &octeti);

    // The device of a port name ("COM1" ... "COM19"): /dev/ttyS0 ... unless
    // set up here (USB adapters, tests).
    static QHash<QString, QString> dispozitive;
    static QString dispozitivPentru(const QString &port);

protected:
    void FormShow() override;

private:
    bool deschidePortul();
    // Asks the running reader to stop and waits for its end, serving its
    // pending hand-over meanwhile.
    void opresteCititorulSiAsteapta();
};

TtesteazaCantarFM *testeazaCantarFM();
