// Vireltum: the company's local connector to the tax authority's services.
// Its file name carries the company code ("Vireltum-12345678"); the program
// that starts it passes the data source and the database credentials in its
// environment, never on the command line.
#include "connector/serverConector.h"
#include "platform/sys/localservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

std::atomic<bool> oprire{false};

// A signal handler may do very little, so it only sets the atomic flag; the watcher thread in main
// polls it and does the real stop.
void laSemnal(int)
{
    oprire = true;
}

// The variable is removed once read, so the password does not stay in the environment for child
// processes; a second call for the same name gives an empty string.
QString mediu(const char *nume)
{
    const QString valoare = qEnvironmentVariable(nume);
    qunsetenv(nume);
    return valoare;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString numeFisier = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName();
    const qsizetype liniuta = numeFisier.indexOf(QLatin1Char('-'));
    vireltum::ParametriServer p;
    // The code is what follows the first dash: Vireltum-12345678 gives 12345678, and the default
    // source below is then db12345678PGSQLDSN. Without a dash the code is 0.
    p.cif = liniuta < 0 ? QStringLiteral("0") : numeFisier.mid(liniuta + 1);
    p.sursaDate = mediu("MERIVALTO_DSN");
    if (p.sursaDate.isEmpty())
        p.sursaDate = QStringLiteral("db") + p.cif + QStringLiteral("PGSQLDSN");
    p.utilizator = mediu("MERIVALTO_DB_USER");
    p.parola = mediu("MERIVALTO_DB_PASSWORD");
    p.port = platform::sys::connectorPort();
    p.fisierCertificat = platform::sys::connectorCertificateFile();
    p.fisierCheie = platform::sys::connectorKeyFile();

    QString eroare;
    if (!vireltum::asiguraCertificat(p.fisierCertificat, p.fisierCheie, &eroare)) {
        std::fprintf(stderr, "vireltum: %s\n", eroare.toLocal8Bit().constData());
        return 2;
    }
    vireltum::ServerConector server(p);
    if (!server.leaga(&eroare)) {
        std::fprintf(stderr, "vireltum: %s\n", eroare.toLocal8Bit().constData());
        return 3;
    }
    const QString fisierProces = platform::sys::connectorDirectory() + QStringLiteral("/vireltum-") + p.cif
                                 + QStringLiteral(".pid");
    // Written only after the port is bound, so a second copy that fails there does not overwrite
    // the process number of the running one.
    QFile proces(fisierProces);
    if (proces.open(QIODevice::WriteOnly | QIODevice::Truncate))
        proces.write(QByteArray::number(static_cast<qlonglong>(getpid())));
    proces.close();

    std::signal(SIGTERM, laSemnal);
    std::signal(SIGINT, laSemnal);
    std::thread paza([&server] {
        while (!oprire)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.opreste();
    });
    server.ruleaza();
    // Ends the watcher also when ruleaza returns without a signal; otherwise join would wait
    // forever.
    oprire = true;
    paza.join();
    QFile::remove(fisierProces);
    return 0;
}
