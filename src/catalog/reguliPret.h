#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QDate;

class QLineEdit;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
}

// What the windows of price breaks, bonuses, coefficients and taxes share:
// the product search by name or code, the list of open partners with ticks,
// and the date boxes filled from the calendar.
namespace reguliPret {

// "%" + text + "%": the LIKE pattern of a filter box, blanks turned into "%"
// by the statement itself.
QString tipar(const QString &text);

// Reopens `lista` on `bazaSql` (products with their names, aliased n and dr)
// filtered by the trimmed `filtru`, on the code when `dupaCod`, else on the
// name; an empty filter lists every product. Name order: name then code;
// code order: code then name.
void cautaProduse(platform::Query *lista, const QString &bazaSql, const QString &filtru, bool dupaCod);

// The open partners (no end date) whose name, fiscal code, county and address
// match the four filters (all when `toate`), each row with a tick box:
// "Denumire", "idfirma" (hidden), " ", "Cod fiscal", "Judet", "Adresa", and a
// blank last column. Ticks are lost.
void incarcaFirme(platform::ui::ListView *lista, const QStringList &filtre, bool toate);
void pregatesteListaFirme(platform::ui::ListView *lista);
// The idfirma of the ticked rows, in list order.
QList<int> firmeBifate(platform::ui::ListView *lista);

// A warning under "ATENTIONARE", then the focus in the box to fill.
void atentioneaza(const QString &text, QWidget *focus);

// Shows the calendar and writes the picked date "dd.mm.yyyy" into the box.
void alegeData(QLineEdit *camp);
// The date of a box as a date parameter; a NULL date for an empty box. A text
// that is not a "dd.mm.yyyy" date throws std::invalid_argument.
QVariant dataSql(const QString &text);

// Copies the session's thousands and decimal separators into the program-wide ones.
void aplicaSeparatori();

// The number of a box with the session's thousands separator removed; an
// empty box gives 0. A text that is not a number throws std::invalid_argument.
double numar(const QString &text);

// A number bound as a parameter with its 15 significant digits.
QVariant numarSql(double valoare);
// The number with `zecimale` decimals (halves away from zero) and the
// session's separators, grouped by thousands.
QString scrieNumar(double valoare, int zecimale);
// A "dd.mm.yyyy" date; anything else throws std::invalid_argument.
QDate citesteData(const QString &text);

// A value written with the decimals of option 3 (a whole number without).
QString textPret(double valoare);

// The rows of gest_nom a price change applies to: 1 the product in the
// warehouse, 2 the product in every warehouse, 3 every product of the
// warehouse, 4 every row. The WHERE line with :pidreper and :pidgest as needed
// ("" for 4).
QString conditieDomeniu(int domeniu);

} // namespace reguliPret
