#pragma once

#include "cash/salvareChitanta.h"

class QCheckBox;
class QLineEdit;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The boxes that the receipt and disposition windows read into their save
// data the same way.
struct CampuriChitanta
{
    QCheckBox *blanco = nullptr;
    QLineEdit *numarTastat = nullptr;
    platform::ui::LookupCombo *seria = nullptr;
    QLineEdit *data = nullptr;
    platform::Query *listaFirme = nullptr;
    QLineEdit *reprezentand = nullptr;
    QLineEdit *suma = nullptr;
    platform::ui::LookupCombo *moneda = nullptr;
    QLineEdit *curs = nullptr;
    platform::ui::LookupCombo *casierie = nullptr;
};

// Series, number, date, partner, text, amount, currency and rates, cash desk
// and the user saving; the kind, the typed-number mode, the window's own data
// and the invoices are the caller's.
void citesteCampuriChitanta(DateChitanta &d, const CampuriChitanta &c);
