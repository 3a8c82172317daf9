#pragma once

#include "invoicing/calculTva.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QDomDocument;

// The content of a national e-invoice (UBL 2.1 Invoice, CIUS-RO profile)
// written into the document loaded from the company's template. Everything
// here works on values already read from the database, so it touches no
// connection; efacturaExport reads them.
namespace efactura {

// One source line of the invoice with its amounts from the invoice's VAT
// computation.
struct LinieUbl
{
    QString codProdus;   // product code (may be blank)
    QString denProdus;
    QString cantitate;   // exact server text, negative on a reversal line
    QString codUm;       // e-invoice unit code ("EA" when the unit has none)
    QString pretFaraTva; // net unit price, exact server text
    QString codTaric;    // customs tariff code, trimmed; empty when none
    qint64 valoare = 0;  // net amount in hundredths
    calcultva::Categorie categorie = calcultva::Categorie::S;
    double cota = 0;
    double coeficient = 0; // percent: below 0 a discount, above 0 a markup
    qint64 valoareCoeficient = 0;
    calcultva::Categorie categorieCoeficient = calcultva::Categorie::S;
    double cotaCoeficient = 0;
};

// Everything the document shows of one invoice.
struct DateUbl
{
    QString nrFactura;
    QDate dataFactura;
    QDate dataScadenta; // invalid when the invoice has none
    int tvaLaIncasare = 0;
    int idTipTva = 0;
    QString codValuta;
    qint64 baza = 0, tva = 0, total = 0; // hundredths
    qint64 platit = 0;                  // paid at issue, hundredths

    // Issuer's bank account of the invoice ("" when none).
    QString nrCont;
    QString denBanca;
    QString alteDate;
    QString observatii;

    // Buyer (firma row, normalised).
    QString denFirma;
    QString adrFirma;
    QString localitatea;
    QString codJudet; // county code without the country, empty abroad when none
    QString codTara;
    QString idTva;    // VAT identifier, empty when the buyer has none to write
    QString idLegal;  // legal registration identifier (the fiscal code)

    QString codPlata = QStringLiteral("1");
    QString descrierePlata = QStringLiteral("Instrument not defined");

    QList<calcultva::Subtotal> subtotaluri; // ascending by rate
    QList<LinieUbl> linii;
    // Invoices whose lines this one reverses: number and date.
    QList<QPair<QString, QDate>> referinte;
    // The delivery note an invoice of notes invoices (the first of them: the
    // document names one despatch advice); "" for other invoices.
    QString avizExpeditie;

    // An invoice in another currency also gives its VAT in RON (the rules
    // require the VAT accounting currency RON); this is that amount.
    QString tvaInRon;
};

// The value forms of the document.
// Stored form: "." decimals, no trailing zeros ("1190", "1190.5", "-35.17").
QString formaStocata(const QString &textServer);
// Two decimals, always written ("1190.50").
QString formaDouaZecimale(double valoare);
// A text cut into trimmed pieces of at most `lungime` characters, at word
// boundaries where there is one; blank pieces left out.
QStringList impartePeCuvinte(const QString &text, int lungime);

// The notes of the document, in order: the bank account, the other data and
// the observations.
QStringList note(const DateUbl &factura);

// Fills the template document with the invoice. Returns false, changing
// nothing, when the template's root has no child element.
bool completeazaDocument(QDomDocument &document, const DateUbl &factura);

} // namespace efactura
