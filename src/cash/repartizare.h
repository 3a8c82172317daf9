#pragma once

#include <QString>

namespace platform::ui {
class ListView;
}

// One paid amount over the open invoices of a partner: the open-invoice list
// (columns of TutilityFM::coloaneFacturiNeincasate), its ticks and its
// "Se achita" cells. The receipt, collection and payment windows over several
// invoices share these rules; questions go through the dialog service.
namespace repartizare {

enum Coloana { Factura = 0, IdFactura = 1, Data = 2, Valoare = 3, DeIncasat = 4, Moneda = 5, Scadenta = 6, SeAchita = 7 };

bool bifat(platform::ui::ListView *lista, int rand);
void bifeaza(platform::ui::ListView *lista, int rand, bool bifat);
double valoare(platform::ui::ListView *lista, int rand, int coloana);

// The words that differ between collections and supplier payments.
struct Texte
{
    QString inceput;     // "Incasare factura "
    QString multipla;    // "Incasare multipla"
    QString surplus;     // the left-over question
};
const Texte &texteIncasare();
const Texte &textePlata();

// Empties "Se achita" of unticked rows; a ticked row without one takes a copy
// of its "De incasat". Returns the sum of the ticked rows.
double calculeazaSumaBifate(platform::ui::ListView *lista);
// "Incasare factura " + number/date of the ticked rows; numbers only, or
// "Incasare multipla", when it would reach 250 characters.
QString compuneTextReprezentand(platform::ui::ListView *lista, const Texte &texte = texteIncasare());
// Oldest first over the ticked rows; asks what to do with a left-over.
void repartizeazaLaFacturileBifate(platform::ui::ListView *lista, double suma, const Texte &texte = texteIncasare());
// The same over every row of the document's currency, in display order.
void repartizeazaInOrdineaAfisarii(platform::ui::ListView *lista, double suma, const QString &moneda,
                                  const Texte &texte = texteIncasare());
// The check before saving; may redistribute. False refuses the save.
bool verificaRepartizare(platform::ui::ListView *lista, double suma);
// The background of a row: silver paid in part, lime in full, fuchsia over.
void coloreazaRanduri(platform::ui::ListView *lista);

} // namespace repartizare
