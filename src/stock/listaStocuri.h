#pragma once

#include <QList>
#include <QString>

// The stock list at a date shared by the two stock windows: the temporary
// table stocuritemp (also read by the stock files), its filling for a
// valuation and the query that lists it.
namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
}

namespace listaStocuri {

enum class Evaluare { Nomenclator, Intrare, Furnizor, Fifo };
enum class Ordonare { Niciuna, Produs, Cod, Gestiune };

struct Cerere
{
    QString data;            // "dd.mm.yyyy"
    QList<int> gestiuni;     // ticked warehouses, in list order
    Evaluare evaluare = Evaluare::Nomenclator;
    QString cod, denumire, furnizor; // filters as typed
    bool cumulat = false;
    bool stocZero = false;
    Ordonare ordonare = Ordonare::Niciuna;
    bool coloaneNomenclator = true; // the three catalogue columns of the stock situation window
};

// " ( m.idgestiune = 1 OR m.idgestiune = 2 ) "; "" without warehouses.
QString conditieGestiuni(const QList<int> &gestiuni, const QString &prefix);
// " ( 1 , 2 ) "; "" without warehouses.
QString listaGestiuni(const QList<int> &gestiuni);

// Drops and creates stocuritemp; false (and no table) when the creation fails.
bool creeazaTabelaStocuriTemp();
// Creates stocuritemp anew from the valuation's query (same columns and types);
// false after the load's message.
bool incarcaStocuriLaData(const Cerere &c);
// The list query over stocuritemp with its parameters bound, ready to open.
void pregatesteInterogareLista(const Cerere &c, platform::Query &q);

// The ids of the ticked warehouses of a warehouse list (id in column 2).
QList<int> gestiuniBifate(const platform::ui::ListView *lista);
// Fills a stock list from the list query, each result column into the
// column its position says (the list's first pozitii.size() columns).
void umpleListaStocuri(platform::ui::ListView *lista, const QList<int> &pozitii, platform::Query &q);

} // namespace listaStocuri
