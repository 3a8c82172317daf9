#pragma once

#include "cash/salvareChitanta.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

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

// The "correct" tick: ticked, the window's checks run and the save button
// shows (with option 79 the save runs at once); unticked or refused, the
// tick clears and the button hides.
void bifaCorecta(QCheckBox *ok, QPushButton *salveaza, const std::function<bool()> &verifica,
                 const std::function<void()> &salveazaAcum);
