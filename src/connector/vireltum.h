#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

namespace vireltum {

// The services' names as the program and the tokens carry them.
inline const QString kEFactura = QStringLiteral("E-Factura");
inline const QString kETransport = QStringLiteral("E-Transport");

// Where the tax authority's services are, read from the company's keyed settings.
struct Setari
{
    QString serverOAuth;      // authorisation, token and revocation under /anaf-oauth2/v1
    QString efactura;         // base of the e-invoice service of the chosen environment
    QString etransport;       // base of the e-transport service of the chosen environment
    QString fisierCa;         // the certificates trusted for those servers ("" = the system's)
    int secunde = 60;         // the longest wait for one answer
};

struct TokenPrimit;

// The answer of one connector call: the page sent back to the caller.
struct Rezultat
{
    int status = 200;
    QString text;
};

// The work of the local connector on the company database: it holds the
// OAuth tokens, uploads the queued e-invoices and e-transport declarations,
// asks their state until it is final and writes every answer into the queue
// rows and their audit rows. A call returns only when its work is written.
//
// Tokens and client secrets are kept encrypted in the database and are
// never written into an answer page or a log line.
class Conector
{
public:
    // cif: the issuing company's fiscal code digits (the company code).
    Conector(platform::Database &bd, const QString &cif);

    Setari citesteSetari();

    // "/trimiteFacturiVoid": every row not sent and not blocked, or the row
    // with that id (when id is not empty).
    Rezultat trimiteFacturi(const QString &id);
    // "/stareMesajeVoid": the state of uploaded rows without a final state.
    Rezultat stareMesaje();
    // "/etransport/trimiteDeclaratiiVoid" and "/etransport/stareMesajeVoid".
    Rezultat trimiteDeclaratii(const QString &id);
    Rezultat stareMesajeEtransport();
    // "/factura" and "/etransport": the tax authority's redirect with the
    // authorisation code and the state drawn by the settings window.
    Rezultat primesteCodAutorizare(const QString &serviciu, const QString &cod, const QString &stare);
    // "/refreshTokenVoid?serviciu=" and "/revokeTokenVoid?token=" (the token
    // as the token list holds it).
    Rezultat reinnoiesteToken(const QString &serviciu);
    Rezultat revocaToken(const QString &token);

    // The access token of the service that is still valid; "" with the reason.
    QString tokenActiv(const QString &serviciu, QString *motiv);

private:
    struct RandFactura;
    struct RandDeclaratie;
    QString incarcaFactura(const RandFactura &r, const Setari &s, const QString &token);
    QString interogheazaFactura(const QString &id, const QString &index, const Setari &s, const QString &token);
    QString incarcaDeclaratie(const RandDeclaratie &r, const Setari &s, const QString &token);
    QString interogheazaDeclaratie(const QString &id, const QString &index, const Setari &s, const QString &token);
    void auditFactura(const QString &id, const QString &actiune, long cod, const QString &status,
                      const QString &indexIncarcare, const QString &indexDescarcare, const QString &eroare);
    void auditDeclaratie(const QString &id, const QString &uit, const QString &status, const QString &stare,
                         const QString &eroare, const QString &mesaj);
    Rezultat cerereToken(const QString &serviciu, const QString &clientId, const QString &secret,
                         const QByteArray &formular, QString *eroare, TokenPrimit *token);

    platform::Database &m_bd;
    QString m_cif;
};

} // namespace vireltum
