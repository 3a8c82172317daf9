#pragma once

#include <QDate>
#include <QString>

namespace platform {
class Database;
}

// Look-ups and line arithmetic the stock documents share: last prices of a
// product's receipt lines, the markup and VAT of a goods-received line, the
// warehouse price update, names, the product-supplier link written at
// reception and a few counts. Each reads on the connection it is given and
// never starts a transaction.
namespace cautariStoc {

// The newest goods-received line of a product (of one supplier when idFirma > 0).
struct UltimulPretFurnizor
{
    double pretFurnizor = 0;      // without VAT; for a company that is not a VAT payer, with the VAT taken out
    double cotaTvaFurnizor = 0;
    double pretValuta = 0;
    double pretValutaReceptie = 0;
    int randuri = 0;              // 0 when there is none; callers test it first
};
// neplatitorTva: the issuing company is not a VAT payer; its supplier price
// is then rounded to `zecimale` (the low byte of option 1).
UltimulPretFurnizor citesteUltimulPretFurnizorNir(platform::Database &db, int idReper, int idFirma, bool neplatitorTva,
                                                  int zecimale);

// Total markup without VAT of a goods-received line. The two rates are
// compared as the texts typed ("19" and "19.00" differ).
double calculeazaAdaosTotalFaraTva(bool pretCuTva, const QString &cotaTvaFurnizor, const QString &cotaTvaReceptie,
                                   double pretFurnizor, double cantitateReceptie, double pretVanzareCuTva,
                                   double pretVanzareFaraTva, double totalFurnizorFaraTva);

// Value without VAT and VAT of a line; faraTva "1" means the price typed is without VAT.
struct ValoareTva
{
    double valoare = 0;
    double tva = 0;
};
ValoareTva calculeazaValoareSiTvaLinie(const QString &faraTva, double cantitate, double pretFaraTva,
                                       double pretCuTva, double cotaTva);

// Markup in percent of a sale price over the product's last supplier price;
// 0 without a receipt line or with a last supplier price of 0.
double citesteUltimulPretFurnizor(platform::Database &db, int idReper, double pretVanzare);

// The newest entry line of the product in the warehouse dated on or before `data`.
struct UltimulPretReceptie
{
    bool gata = false; // set once the look-up ran, also when nothing was found
    double pretFaraTva = 0;
    double pretCuTva = 0;
    QString codValuta;
};
UltimulPretReceptie citesteUltimulPretReceptie(platform::Database &db, int idReper, int idGestiune, const QDate &data);

// Writes the product's price in the warehouse; a database error is shown
// ("A aparut o eroare la actualizarea pretului.") and goes no further.
void actualizeazaPretGestiune(platform::Database &db, double pret, int faraTva, const QString &codValuta, int idReper,
                              int idGestiune, bool cuMesaj);

QString citesteNumeGestiune(platform::Database &db, int idGestiune);
QString citesteNumeFirma(platform::Database &db, int idFirma);

// Links the product to the supplier once; nothing for goods received from
// the issuing company itself.
void asociazaProdusFurnizor(platform::Database &db, int idReper, int idFirma);

bool verificaGestiuneCuBonuriFiscale(platform::Database &db, int idGestiune);
bool numaraDepartamenteCasa(platform::Database &db, int idCmModel);
bool numaraGrupeCasa(platform::Database &db, int idCmModel);

// Characters after the decimal separator of a typed number; 2 when there are none.
int numaraZecimale(const QString &numar, QChar separatorZecimal);

} // namespace cautariStoc
