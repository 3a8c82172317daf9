#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QDomDocument;

// The content of a national e-invoice (UBL 2.1 Invoice, CIUS-RO profile)
// written into the document loaded from the company's template. Everything
// here works on values already read from the database, so it touches no
// connection; efacturaExport reads them.
namespace efactura {

// One source line of the invoice, with the values the line query computes.
struct LinieUbl
{
    QString codProdus;       // product code (may be blank)
    QString denProdus;
    QString cantitate;       // exact server text, negative on a reversal line
    QString codUm;           // e-invoice unit code ("EA" when the unit has none)
    QString pretFaraTva;     // net unit price, exact server text
    QString valFaraTva;      // net value, exact server text
    QString cotaTva;         // VAT rate in percent, exact server text
    double coeficient = 0;   // percent: below 0 a discount, above 0 a markup
    QString valoareDiscount; // round(round(price, 2) x quantity x coefficient / 100, 2)
    QString pretDiscount;    // the same with the coefficient's absolute value
    QString codTaric;        // customs tariff code, trimmed; empty when none
};

// One row of the invoice's totals per VAT rate.
struct SubtotalTva
{
    QString cotaTva;
    double totalFaraTva = 0;
    double totalTva = 0;
};

// Everything the document shows of one invoice.
struct DateUbl
{
    QString nrFactura;
    QDate dataFactura;
    QDate dataScadenta; // invalid when the invoice has none
    int tvaLaIncasare = 0;
    QString codValuta;
    QString v5, v6, total; // exact server texts of the invoice's totals

    // Issuer's bank account of the invoice ("" when none).
    QString nrCont;
    QString denBanca;
    QString alteDate;
    QString observatii;

    // Buyer (firma row).
    QString denFirma;
    QString codFiscal;
    QString adrFirma;
    QString localitatea;
    QString codJudet;
    QString codTara;

    QString codPlata = QStringLiteral("1");
    QString descrierePlata = QStringLiteral("Instrument not defined");

    bool maiMulteCote = false;
    QList<SubtotalTva> subtotaluri; // several rates, ascending by rate
    QList<LinieUbl> linii;

    // The issuing company does not pay VAT: its lines are "not subject to
    // VAT" (category O) instead of zero-rated, and no VAT number of either
    // party is written, which the national rules require of such an invoice.
    bool emitentNeplatitorTva = false;
    // An invoice in another currency also gives its VAT in RON (the rules
    // require the VAT accounting currency RON); this is that amount.
    QString tvaInRon;
};

// The value forms of the document.
// Stored form: "." decimals, no trailing zeros ("1190", "1190.5", "-35.17").
QString formaStocata(const QString &textServer);
// Two decimals, always written ("1190.50").
QString formaDouaZecimale(double valoare);
// A long text cut into trimmed pieces of 60 characters; blank pieces left out.
QStringList taieInBucati(const QString &text);

// Fills the template document with the invoice. Returns false, changing
// nothing, when the template's root has no child element.
bool completeazaDocument(QDomDocument &document, const DateUbl &factura);

} // namespace efactura
