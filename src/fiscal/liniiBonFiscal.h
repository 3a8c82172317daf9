#pragma once

#include "fiscal/bonFiscal.h"

#include <QString>

namespace platform {
class Database;
}
namespace platform::ui {
class ListView;
}

// The cells of one receipt line in the point-of-sale list: the caption
// (index -1) and 36 sub-items. Windows that hand lines to the point-of-sale
// window and every reader address them by these indexes.
namespace coloanaBon {
enum : int {
    Produs = -1,
    Cantitate = 0,
    Um,
    PretNomenclator,
    Valoare,
    Pozitie,
    Coeficient,
    DescriereCoeficient,
    CotaTva,
    IdReper,
    CodReper,
    IdGestiune,
    Gestiune,
    PretFaraTva,
    PretCuTva,
    FaraTva,
    IdAcciza,
    Acciza,
    CoefInPret,
    StocDisponibil,
    IdReperNir,
    FaraValidareStoc,
    IdReperAvizStorno,
    TaxareInversa,
    Departament,
    NrDepartament,
    Grupa,
    NrGrupa,
    IdDepartament,
    IdGrupa,
    Lot,
    DataExpirare,
    IdReperNirLot,
    Bonus,
    Fractie,
    IdNomenclatorLucrariService,
    CodAlternativ,
    Numar = 36 // sub-items per line
};
}

// A cell of the list by its index above (-1 the caption).
QString celulaBon(const platform::ui::ListView *lista, int rand, int coloana);
void scrieCelulaBon(platform::ui::ListView *lista, int rand, int coloana, const QString &text);

// The lines of the list as the register drivers take them.
QList<LinieBonFiscal> liniiPentruCasa(const platform::ui::ListView *lista);

// Writers of one receipt line: one row of reperebonfiscal (with the loyalty
// card) or of reperebonfiscaldoarbon, from the list item at `rand`, inside
// the caller's transaction on `db`. Ids below 1 are stored as NULL; the date
// is "dd.mm.yyyy" (left out when blank). Returns the new row's id. A cell
// that does not read as its number and every database error are raised.
int salveazaLinieBonFiscal(platform::Database &db, const platform::ui::ListView *lista, int rand, int idModel,
                           int idDoc, int idLog, int idFactura, const QString &data, const QString &card,
                           const QString &cardDiscount);
int salveazaLinieBonFiscalDoarBon(platform::Database &db, const platform::ui::ListView *lista, int rand, int idModel,
                                  int idDoc, int idLog, int idFactura, const QString &data);
