/*
 * Runs and calls a helper program that serves HTTPS on the loopback address. The selected company
 * decides the program, process file and log used, so a change of company between porneste and
 * opreste points them at different files. Cerere carries one call at a time and reports it by
 * signal, or blocks in trimiteSiAsteapta. PanouStatus only displays a state it is told.
 */
#include "taxauthority/conectorLocal.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/sys/localservice.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <csignal>

namespace conector {

QString gazda()
{
    return QStringLiteral("127.0.0.1");
}

int port()
{
    return platform::sys::connectorPort();
}

QString adresa(const QString &caleSiInterogare)
{
    // The port is filled in before the path is joined, because arg() would take an escape such as
    // %20 in the path for a place marker. The path must bring its own leading slash.
    return QStringLiteral("https://127.0.0.1:%1").arg(port()) + caleSiInterogare;
}

namespace {

QString codFirma()
{
    QComboBox *baza = principalFM()->bazaCB;
    return utilityFM()->codNumericFirma(baza ? baza->currentText() : QString());
}

QString fisierProces()
{
    return platform::sys::connectorDirectory() + QStringLiteral("/vireltum-") + codFirma() + QStringLiteral(".pid");
}

// The process of the process file, when it still runs and is a connector.
qint64 procesConector()
{
    QFile f(fisierProces());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pid = f.readAll().trimmed().toLongLong();
    // Text that is not a number reads as 0. Zero and negative values must not reach kill(), where
    // they address process groups, and 1 is the init process.
    if (pid <= 1)
        return 0;
    QFile linie(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!linie.open(QIODevice::ReadOnly))
        return 0;
    // The arguments in cmdline are separated by NUL bytes, the program coming first. Its name is
    // checked because the system may have given the number of an ended connector to another
    // process.
    const QByteArray program = linie.readAll().split('\0').value(0);
    return QFileInfo(QString::fromLocal8Bit(program)).fileName().startsWith(QLatin1String("Vireltum")) ? pid : 0;
}

} // namespace

QString caleProgram()
{
    const QString dosar = utilityFM()->citesteValoareCamp(QStringLiteral("edisetari"), QStringLiteral("valoaresetareedi"),
                                                          QStringLiteral("idsetareedi"), QStringLiteral("4"));
    return dosar + QStringLiteral("/Vireltum-") + codFirma();
}

bool estePornit(bool cuMesaje)
{
    return utilityFM()->verificaConectorPornit(gazda(), port(), cuMesaje);
}

void porneste()
{
    utilityFM()->deconecteazaClientConector();
    // A second connector would not get the port anyway: none is started
    // while one answers.
    if (estePornit(false)) {
        utilityFM()->deconecteazaClientConector();
        return;
    }
    const QString program = caleProgram();
    const platform::Database &bd = principalFM()->facturareDB;
    QProcess p;
    p.setProgram(program);
    p.setArguments({});
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    // The child gets a copy of this process's environment with three values added; the program's
    // own environment stays unchanged.
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("MERIVALTO_DSN"), bd.dataSource());
    mediu.insert(QStringLiteral("MERIVALTO_DB_USER"), bd.userName());
    mediu.insert(QStringLiteral("MERIVALTO_DB_PASSWORD"), bd.password());
    p.setProcessEnvironment(mediu);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    // Append keeps the output of earlier runs in the company's log.
    p.setStandardErrorFile(platform::sys::connectorDirectory() + QStringLiteral("/vireltum-") + codFirma()
                               + QStringLiteral(".log"),
                           QIODevice::Append);
    p.startDetached();
    // The connector needs a moment to listen; the status panel shows what it
    // finds after that.
    QElapsedTimer ceas;
    ceas.start();
    // Probes about every 100 ms for up to 3 s and blocks the calling thread meanwhile. The method
    // returns in the same way when nothing answers, so a caller that needs the outcome must ask
    // estePornit.
    while (ceas.elapsed() < 3000 && !estePornit(false))
        QThread::msleep(100);
}

void opreste()
{
    utilityFM()->deconecteazaClientConector();
    const qint64 pid = procesConector();
    if (pid <= 0)
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QElapsedTimer ceas;
    ceas.start();
    // Signal 0 sends nothing and only tests that the process exists. The wait ends when the
    // process is gone, its process file is removed, or 5 s have passed.
    while (ceas.elapsed() < 5000 && ::kill(static_cast<pid_t>(pid), 0) == 0 && QFile::exists(fisierProces()))
        QThread::msleep(50);
}

Cerere::Cerere(QObject *parent)
    : QObject(parent)
    , m_retea(new QNetworkAccessManager(this))
{
}

void Cerere::trimite(const QString &caleSiInterogare)
{
    QNetworkRequest cerere{QUrl(adresa(caleSiInterogare))};
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // This replaces the system's list of authorities for this request alone, so the connector's
    // own certificate can be verified.
    ssl.setCaCertificates(QSslCertificate::fromPath(platform::sys::connectorCertificateFile()));
    cerere.setSslConfiguration(ssl);
    // The connector answers when its work is done, which may take minutes for a long queue.
    cerere.setTransferTimeout(15 * 60 * 1000);
    m_raspuns = m_retea->get(cerere);
    QNetworkReply *r = m_raspuns;
    // The reply is captured by value since m_raspuns is cleared here. Clearing it before the
    // signals lets a receiver see inCurs() as false and send the next call at once. There is room
    // for one reply only, so a call should end before another begins.
    connect(r, &QNetworkReply::finished, this, [this, r] {
        r->deleteLater();
        m_raspuns = nullptr;
        if (r->error() == QNetworkReply::NoError)
            Q_EMIT terminat();
        else
            Q_EMIT eroare(r->errorString());
    });
}

bool Cerere::trimiteSiAsteapta(const QString &caleSiInterogare, int milisecunde, QString *motiv)
{
    QEventLoop bucla;
    bool ok = false;
    bool gata = false;
    QMetaObject::Connection c1 = connect(this, &Cerere::terminat, &bucla, [&] {
        ok = gata = true;
        bucla.quit();
    });
    QMetaObject::Connection c2 = connect(this, &Cerere::eroare, &bucla, [&](const QString &m) {
        gata = true;
        if (motiv)
            *motiv = m;
        bucla.quit();
    });
    trimite(caleSiInterogare);
    // The loop is the timer's context, so a timer still pending when the method returns is dropped
    // with it.
    QTimer::singleShot(milisecunde, &bucla, &QEventLoop::quit);
    if (!gata)
        bucla.exec(QEventLoop::ExcludeUserInputEvents);
    // Disconnecting comes before abort(), which makes the reply finish with an error: the lambdas
    // write to this method's local variables and to motiv. Other receivers of eroare still get
    // that signal.
    disconnect(c1);
    disconnect(c2);
    if (!gata) {
        if (m_raspuns)
            m_raspuns->abort();
        if (motiv)
            *motiv = QStringLiteral("Conectorul nu a raspuns la timp.");
    }
    return ok;
}

PanouStatus::PanouStatus(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panelStatusServer"));
    auto *titlu = new QLabel(QStringLiteral("Status Vireltum"), this);
    QFont f = titlu->font();
    f.setBold(true);
    titlu->setFont(f);

    // Builds one row of lamp, caption and button. The button comes back through a reference to the
    // member pointer. The radius of 9 is half of the 18 pixel side, which makes the lamp round.
    auto faPanou = [this](const QString &nume, const QString &culoare, const QString &text, const QString &indiciu,
                          QPushButton *&buton, const QString &textButon) {
        auto *panou = new QWidget(this);
        panou->setObjectName(nume);
        auto *forma = new QLabel(panou);
        forma->setFixedSize(18, 18);
        forma->setStyleSheet(QStringLiteral("background:%1; border-radius:9px; border:1px solid #555;").arg(culoare));
        auto *eticheta = new QLabel(text, panou);
        buton = new QPushButton(textButon, panou);
        buton->setToolTip(indiciu);
        auto *l = new QHBoxLayout(panou);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(forma);
        l->addWidget(eticheta, 1);
        l->addWidget(buton);
        return panou;
    };
    panelGreen = faPanou(QStringLiteral("panelGreen"), QStringLiteral("#32cd32"), QStringLiteral("UP & RUNNING"),
                         QStringLiteral("Opreste Vireltum-ul"), butonOprire, QStringLiteral("Stop"));
    panelRed = faPanou(QStringLiteral("panelRed"), QStringLiteral("#e02020"), QStringLiteral("STOPPED"),
                       QStringLiteral("Porneste Vireltum-ul"), butonPornire, QStringLiteral("Start"));
    verificaStatusBB = new QPushButton(QStringLiteral("Verifica status"), this);
    verificaStatusBB->setObjectName(QStringLiteral("verificaStatusBB"));

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(titlu);
    l->addWidget(panelGreen);
    l->addWidget(panelRed);
    l->addWidget(verificaStatusBB);
    // The panel starts as stopped until its owner has probed and calls arata.
    arata(false);
}

void PanouStatus::arata(bool pornit)
{
    panelGreen->setVisible(pornit);
    panelRed->setVisible(!pornit);
}

} // namespace conector
