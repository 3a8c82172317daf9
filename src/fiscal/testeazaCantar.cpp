/*
 * Reads a serial scale into a text log and sends typed keys back to it, with one port shared
 * between the window and a reader thread. The window owns the port object, but while a reader runs
 * only that thread reads and writes it, so typed keys are queued for it. Manual reading,
 * restarting, resetting and destruction therefore stop the reader first and touch the port
 * afterwards. Text read by the thread is handed to the window's thread, which alone writes the
 * log.
 */
#include "fiscal/testeazaCantar.h"

#include "common/utility.h"
#include "common/utilityText.h"
#include "platform/serial/portSerial.h"
#include "platform/ui/instances.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// At most this many bytes per read, waiting at most this long for them.
constexpr int kOctetiPeCitire = 50;
constexpr int kTimpCitireMs = 100;

} // namespace

QHash<QString, QString> TtesteazaCantarFM::dispozitive;

// An entry in the table wins over the rule. Otherwise the number after "COM" is lowered by one, as
// Linux counts serial ports from 0: "COM1" gives /dev/ttyS0, "COM19" gives /dev/ttyS18. The "-"
// entry, "COM0" and a non-numeric tail give an empty string.
QString TtesteazaCantarFM::dispozitivPentru(const QString &port)
{
    if (dispozitive.contains(port))
        return dispozitive.value(port);
    if (!port.startsWith(QLatin1String("COM")))
        return QString();
    bool ok = false;
    const int n = port.mid(3).toInt(&ok);
    return ok && n >= 1 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
}

// --- The reader ---

TRead::TRead(TtesteazaCantarFM *fereastra, platform::serial::PortSerial *port)
    : m_fereastra(fereastra)
    , m_port(port)
    , m_firInterfata(QThread::currentThread())
{
}

void TRead::trimite(const QByteArray &octeti)
{
    QMutexLocker l(&m_mutex);
    m_deTrimis += octeti;
}

void TRead::run()
{
    // A stop request is noticed only between rounds, so ending can take one read of up to 100 ms
    // plus one hand-over to the window.
    while (!isInterruptionRequested()) {
        QByteArray deTrimis;
        {
            // The lock covers just the swap; writing to the port happens outside it, so a key
            // press in the window never waits for the serial line.
            QMutexLocker l(&m_mutex);
            deTrimis.swap(m_deTrimis);
        }
        if (!deTrimis.isEmpty())
            m_port->scrie(deTrimis);
        const QByteArray citit = m_port->citeste(kOctetiPeCitire, kTimpCitireMs);
        // The blocking call runs adaugaCitire in the window's thread and holds this one until it
        // returns. That thread must therefore keep processing events for as long as the reader
        // lives.
        if (!citit.isEmpty())
            QMetaObject::invokeMethod(
                m_fereastra, [this, citit] { m_fereastra->adaugaCitire(citit); }, Qt::BlockingQueuedConnection);
    }
    // The port goes back to the window's thread, which may close it next.
    m_port->muta(m_firInterfata);
}

// --- The window ---

TtesteazaCantarFM *testeazaCantarFM()
{
    return platform::ui::instance<TtesteazaCantarFM>();
}

TtesteazaCantarFM::TtesteazaCantarFM()
{
    setObjectName(QStringLiteral("testeazaCantarFM"));
    setWindowTitle(QStringLiteral("Testeaza CANTAR"));
    resize(640, 420);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("Selectati portul de comunicatie cu cantarul apoi fie bifati Citeste automat fie "
                                       "\napsati butonul Citeste manual"));
    comCBX = new QComboBox(this);
    comCBX->addItem(QStringLiteral("-"));
    for (int i = 1; i <= 19; ++i)
        comCBX->addItem(QStringLiteral("COM%1").arg(i));
    connectionStatusLL = new QLabel(QStringLiteral("NOT CONNECTED"), this);
    citesteAutomatCB = new QCheckBox(QStringLiteral("Citeste automat de la cantar"), this);
    citesteManualBT = new QPushButton(QStringLiteral("Citeste manual de la cantar"), this);
    resetConnectionBT = new QPushButton(QStringLiteral("RESET CONNECTION"), this);

    auto *sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("Port Comunicatie"), this));
    sus->addWidget(comCBX);
    sus->addWidget(connectionStatusLL, 1);
    sus->addWidget(resetConnectionBT);
    auto *jos = new QHBoxLayout;
    jos->addWidget(citesteAutomatCB);
    jos->addStretch();
    jos->addWidget(citesteManualBT);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(Memo1, 1);
    layout->addLayout(jos);

    // Connected after the combo is filled, because adding its first item changes the current index
    // and would already run comCBXChange and try to open a port.
    connect(citesteManualBT, &QPushButton::clicked, this, [this] { citesteManualBTClick(); });
    connect(citesteAutomatCB, &QCheckBox::clicked, this, [this] { citesteAutomatCBClick(); });
    connect(resetConnectionBT, &QPushButton::clicked, this, [this] { resetConnectionBTClick(); });
    connect(comCBX, &QComboBox::currentIndexChanged, this, [this] { comCBXChange(); });
    onKeyPress(Memo1, [this](QChar &k) { Memo1KeyPress(k); });
}

TtesteazaCantarFM::~TtesteazaCantarFM()
{
    // The reader holds plain pointers to this window and to the port, so it has to be gone before
    // either is destroyed.
    opresteCititorulSiAsteapta();
    portCantar.reset();
}

void TtesteazaCantarFM::FormShow()
{
    citesteManualBT->setEnabled(!citesteAutomatCB->isChecked());
}

bool TtesteazaCantarFM::deschidePortul()
{
    // The new port reaches portCantar only once it has opened; on failure the member stays as it
    // was and the temporary object is discarded.
    auto port = std::make_unique<platform::serial::PortSerial>();
    if (!port->deschide(dispozitivPentru(comCBX->currentText())))
        return false;
    portCantar = std::move(port);
    return true;
}

void TtesteazaCantarFM::adaugaCitire(const QByteArray &octeti)
{
    // The bytes are text up to a zero byte.
    const int zero = octeti.indexOf('\0');
    // Only the piece at hand is cut: "12.5", a zero byte and "kg" give "12.5", while the next
    // piece is again taken from its start.
    Memo1->insertPlainText(utilityText::decodificaCp1250(zero >= 0 ? octeti.left(zero) : octeti));
}

void TtesteazaCantarFM::citesteManualBTClick()
{
    opresteCititorulSiAsteapta();
    if (!portCantar) {
        if (!deschidePortul()) {
            connectionStatusLL->setText(QStringLiteral("Connection ERROR"));
            return;
        }
        connectionStatusLL->setText(QStringLiteral("Connected OK"));
    }
    // A single read in the window's thread, at most 50 bytes; a port left open by an earlier read
    // or by the reader is reused.
    const QByteArray citit = portCantar->citeste(kOctetiPeCitire, kTimpCitireMs);
    if (!citit.isEmpty())
        adaugaCitire(citit);
}

void TtesteazaCantarFM::citesteAutomatCBClick()
{
    citesteManualBT->setEnabled(!citesteAutomatCB->isChecked());
    if (!citesteAutomatCB->isChecked()) {
        // Unchecking only asks the reader to stop. The finished handler below clears
        // firCitireCantar later, and the port stays open for manual reading.
        if (firCitireCantar)
            firCitireCantar->requestInterruption();
        return;
    }
    // A reader still finishing its last read keeps the port until it ends.
    opresteCititorulSiAsteapta();
    if (!portCantar && !deschidePortul())
        return;
    auto *fir = new TRead(this, portCantar.get());
    // This runs in the window's thread, possibly after opresteCititorulSiAsteapta has deleted the
    // reader; the guarded pointer is then null. The comparison keeps a late signal from an old
    // reader from clearing a newer one.
    connect(fir, &QThread::finished, this, [this, p = QPointer<TRead>(fir)] {
        if (!p)
            return;
        if (firCitireCantar == p)
            firCitireCantar = nullptr;
        p->deleteLater();
    });
    // The port is handed over before the thread starts; run gives it back as its last step.
    portCantar->muta(fir);
    firCitireCantar = fir;
    fir->start();
}

void TtesteazaCantarFM::opresteCititorulSiAsteapta()
{
    TRead *fir = firCitireCantar;
    if (!fir)
        return;
    fir->requestInterruption();
    // A plain wait would deadlock: the reader may be blocked in its hand-over, which needs this
    // thread's event loop. Waiting in 5 ms slices lets that call through.
    while (!fir->wait(5))
        QCoreApplication::processEvents();
    firCitireCantar = nullptr;
    delete fir;
}

void TtesteazaCantarFM::resetConnectionBTClick()
{
    opresteCititorulSiAsteapta();
    if (portCantar) {
        portCantar->inchide();
        portCantar.reset();
    }
    connectionStatusLL->setText(deschidePortul() ? QStringLiteral("Connected OK") : QStringLiteral("Connection ERROR"));
}

void TtesteazaCantarFM::comCBXChange()
{
    resetConnectionBTClick();
}

void TtesteazaCantarFM::Memo1KeyPress(QChar &tasta)
{
    // The byte goes out before the filter below, so a control character such as 8 can reach the
    // scale though it is blanked for the log. While a reader has been asked to stop but has not
    // ended, the key is sent nowhere, since the port is still in that thread's hands.
    const QByteArray octet = utilityText::codificaCp1250(QString(tasta));
    if (firCitireCantar && !firCitireCantar->isInterruptionRequested())
        firCitireCantar->trimite(octet);
    else if (portCantar && !firCitireCantar)
        portCantar->scrie(octet);
    if (!(tasta == QLatin1Char('\r') || (tasta >= QLatin1Char(' ') && tasta <= QLatin1Char('z'))))
        tasta = QChar();
}
