#pragma once

// A stand-in for the tax authority's servers on the loopback address: its
// OAuth token and revocation endpoints and its e-invoice and e-transport
// services, strict about the requests (paths, parameters, headers, bodies)
// and answering as the services do. Every request it refuses is recorded
// with the reason, so a test can assert that none was refused.
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <thread>

namespace httplib {
class SSLServer;
}

class StandInAnaf
{
public:
    StandInAnaf();
    ~StandInAnaf();

    QString adresa() const;              // "https://127.0.0.1:<port>"
    QString fisierCertificat() const;    // the certificate to trust for it

    // The registered OAuth client and the code the authorisation page hands out.
    QString clientId = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef");
    QString clientSecret = QStringLiteral("fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210");
    QString redirectUri = QStringLiteral("https://127.0.0.1:8443/factura");
    QString codAutorizare = QStringLiteral("cod-autorizare-1");
    QString cif = QStringLiteral("12345678");

    // The tokens it issued and still honours.
    QString tokenCurent;
    QString refreshCurent;
    int tokeneEmise = 0;
    QStringList tokeneRevocate;

    // How the upload of an invoice (by its cbc:ID) is answered: "ok" (an
    // upload index), "eroare" (ExecutionStatus 1 with errors), "500", "lent".
    QHash<QString, QString> incarcare;
    // The answers of the state query of an upload index, taken in order (the
    // last one repeats): "ok", "nok", "in prelucrare", "limita", "drept".
    QHash<QString, QStringList> stari;
    // Uploads received per invoice number.
    QHash<QString, int> incarcari;
    // The last upload index handed out, per invoice number.
    QHash<QString, QString> indexFactura;
    // Declarations: answered with an index and a UIT, unless they are no
    // declaration of this declarant or `respingeDeclaratii` holds the error
    // the service answers with.
    int declaratiiPrimite = 0;
    QString respingeDeclaratii;
    QString ultimulUit;
    // The UIT handed out for the n-th declaration received.
    static QString uit(int numar);

    // Requests refused as malformed, with the reason.
    QStringList greseli() const;
    void adaugaGreseala(const QString &motiv);

    // The zip of the answer to an index ("ok": signed invoice, "nok": the error list).
    static QByteArray arhiva(const QString &index, bool acceptata, const QStringList &erori);

    QMutex mutex;

private:
    QTemporaryDir m_dosar;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_fir;
    int m_port = 0;
    QStringList m_greseli;
    int m_urmatorIndex = 5001;
    QHash<QString, int> m_pasStare;

    void defineste();
};
