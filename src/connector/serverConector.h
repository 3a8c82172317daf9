#pragma once

#include <QString>

#include <memory>

namespace vireltum {

// Makes the connector's self-signed certificate for 127.0.0.1 and localhost
// with its key (0600) when they are not there yet.
bool asiguraCertificat(const QString &fisierCertificat, const QString &fisierCheie, QString *eroare);

struct ParametriServer
{
    QString sursaDate;   // the company's data source
    QString utilizator;
    QString parola;
    QString cif;         // the company code
    int port = 8443;
    QString fisierCertificat;
    QString fisierCheie;
};

// The connector's HTTPS server: on the loopback address only, one call at a
// time, each answered after its work is written into the database.
class ServerConector
{
public:
    explicit ServerConector(const ParametriServer &p);
    ~ServerConector();

    // Binds the port; false (with the reason) when another program holds it.
    bool leaga(QString *eroare);
    // Serves until opreste() is called.
    void ruleaza();
    void opreste();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vireltum
