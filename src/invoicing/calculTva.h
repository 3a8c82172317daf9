#pragma once

#include <QList>
#include <QString>

// The one computation of an invoice's values: each line's net amount and VAT,
// its coefficient's, the totals per VAT rate and the invoice totals. The
// invoice window (screen and print), the save (totaluri and
// facturatotaluritva) and the e-invoice export all take their amounts from
// here, so that what is shown, stored, printed and sent always agrees: the
// invoice VAT is the sum of the VAT per rate, the net total the sum of the
// line amounts. Amounts are whole hundredths.
namespace calcultva {

// VAT category of an amount, as the e-invoice names it.
enum class Categorie { S, Z, E, AE, K, G, O };

QString codCategorie(Categorie c);

// Where the buyer is, for the category of an exempt supply.
enum class ZonaCumparator { Romania, UniuneaEuropeana, InAfaraUE };

// The invoice-wide circumstances that decide the categories.
struct Regim
{
    int idTipTva = 0;               // tiptva id of the invoice, 0 for none
    bool emitentNeplatitor = false; // the issuing company does not pay VAT
    ZonaCumparator zona = ZonaCumparator::Romania;
};

struct Linie
{
    double cantitate = 0;
    double pret = 0;        // in the basis faraTva states
    bool faraTva = true;    // the price is without VAT
    double cota = 0;        // VAT rate in percent
    double coeficient = 0;  // percent; 0 for none
    double cotaCoeficient = 0; // the coefficient's VAT rate (0: it bears none)
    bool taxareInversa = false;
};

struct Suma
{
    qint64 net = 0;
    qint64 tva = 0;
    Categorie categorie = Categorie::S;
    double cota = 0; // the rate the amount carries in its category (0 unless S)
    double cotaLinie = 0; // the rate as on the line
};

struct LinieCalculata
{
    Suma linie;
    Suma coeficient; // zero amounts without a coefficient
};

// One row per category and rate (the e-invoice's VAT breakdown).
struct Subtotal
{
    Categorie categorie = Categorie::S;
    double cota = 0;
    qint64 baza = 0;
    qint64 tva = 0;
};

// One row per rate as on the lines (the stored facturatotaluritva rows).
struct TotalCota
{
    double cota = 0;
    qint64 baza = 0;
    qint64 tva = 0;
};

struct Rezultat
{
    QList<LinieCalculata> linii;
    QList<Subtotal> subtotaluri; // ascending by rate, then category
    QList<TotalCota> peCote;     // ascending by rate
    qint64 baza = 0;
    qint64 tva = 0;
    qint64 total() const { return baza + tva; }
};

// Hundredths of a value rounded by the money rule (third decimal 5 away from zero).
qint64 bani(double valoare);
// A number of hundredths as a plain decimal text ("-12.30").
QString textBani(qint64 bani);

Rezultat calculeaza(const QList<Linie> &linii, const Regim &regim);

// The category of an amount at that rate under the regime.
Categorie categorie(double cota, bool taxareInversa, const Regim &regim);

// The invoice's VAT is taken out altogether (the issuer or the mode says no VAT
// is charged, or the line is reverse-charged).
bool faraTvaCategorie(Categorie c);

// Country codes of the member states of the European Union.
bool taraUE(const QString &codTara);

} // namespace calcultva
