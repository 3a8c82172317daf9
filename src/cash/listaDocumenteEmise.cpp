/*
 * Shared steps for windows that list issued cash documents: filling and checking the period boxes,
 * painting rows, changing documents in the database and printing the list row by row. The
 * functions keep no state of their own; they work on the boxes, grid and query handed in by the
 * caller and on principalFM()'s facturareDB. Box dates are dd.MM.yyyy text taken from the shared
 * calendar window, while schimbaData sends its date in ISO form. comutaAfisare and
 * tiparesteInSerie also move the current row of the caller's query.
 */
#include "cash/listaDocumenteEmise.h"
#include "cash/parametriSql.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QLineEdit>

using platform::ui::Icon;

namespace listaDocumenteEmise {

void leagaPerioada(QLineEdit *dela, QLineEdit *panala)
{
    for (QLineEdit *data : {dela, panala}) {
        data->setReadOnly(true);
        // The lambda copies the pointer, because the loop variable is gone by the time of the
        // click.
        interfata::laClick(data, [data] {
            platform::ui::showModal(calendarFM());
            data->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
        });
    }
}

void perioadaImplicita(QLineEdit *dela, QLineEdit *panala)
{
    // One empty box is enough to overwrite both, so a half-filled period is replaced whole. The
    // date is the one the calendar window holds at that moment.
    if (dela->text().trimmed().isEmpty() || panala->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        dela->setText(azi);
        panala->setText(azi);
    }
}

bool verificaPerioada(QLineEdit *dela, QLineEdit *panala)
{
    if (dela->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Alegeti data de pornire pentru intervalul in care doriti lista chitantelor."));
        return false;
    }
    if (panala->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Alegeti data de final pentru intervalul in care doriti lista chitantelor."));
        return false;
    }
    return true;
}

void coloreazaAnulate(platform::ui::DbGrid *grila, platform::Query *lista)
{
    auto *stil = new interfata::StilRanduri(
        [lista](int rand, QFont &, QColor &culoare) {
            // The row is read by its number, so painting does not move the list's current row. The
            // lambda keeps the query pointer, so the query must live as long as the grid paints
            // with this delegate.
            if (lista->fieldAt(rand, lista->fieldIndex(QStringLiteral("stare"))).asString() == QLatin1String("A"))
                culoare = Qt::red;
        },
        grila);
    grila->setItemDelegate(stil);
}

void schimbaData(int idDoc, const QDate &data)
{
    platform::Database &db = principalFM()->facturareDB;
    const ParametriSql p{{QStringLiteral("piddoc"), idDoc}, {QStringLiteral("pdata"), data.toString(Qt::ISODate)}};
    // Both updates share the same two parameters, and commit is reached only when neither has
    // thrown, so the document's date does not change without that of its payments.
    platform::Transaction t(db);
    executaSql(db, QStringLiteral("UPDATE doc SET datadoc = CAST(:pdata AS DATE) WHERE iddoc = :piddoc"), p);
    executaSql(db, QStringLiteral("UPDATE plati SET datadocplata = CAST(:pdata AS DATE) WHERE iddoc = :piddoc"), p);
    t.commit();
}

void comutaAfisare(platform::Query *lista, int idDoc, const QString &coloana)
{
    // A column name cannot be a bound parameter, hence the concatenation. NULL = 1 is not true in
    // SQL, so a flag of NULL or 0 becomes 1 and a flag of 1 becomes NULL.
    executaSql(principalFM()->facturareDB,
               QStringLiteral("UPDATE doc SET ") + coloana + QStringLiteral(" = CASE WHEN ") + coloana
                   + QStringLiteral(" = 1 THEN NULL ELSE 1 END WHERE iddoc = :piddoc"),
               {{QStringLiteral("piddoc"), idDoc}});
    platform::ui::message(QStringLiteral("Operatiune efectuata cu SUCCES"), QStringLiteral("SUCCES"));
    lista->refresh();
    if (idDoc > 0)
        lista->locate(QStringLiteral("iddoc"), idDoc);
}

void tiparesteInSerie(platform::Query *lista, const std::function<void()> &tipareste)
{
    if (platform::ui::ask({QStringLiteral("Confirmare printare in serie"),
                           QStringLiteral("ATENTIE! Doriti printarea tuturor chitantelor din lista de mai sus ?\r\n\r\nSfat : "
                                          "inainte de a lista in serie asigurati-va ca ati setat imprimanta implicita "
                                          "(default) cea la care doriti listarea."),
                           Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    // Rows count from 0: with 5 rows and the list on row 2, the loop visits 0 to 4 and the last
    // step goes back to 2, also after an error.
    const int rand = lista->recNo();
    try {
        // tipareste gets no argument, so its row has to be made current before the call. The first
        // exception ends the series with one message, and the rows after it are not printed.
        for (int r = 0; r < lista->recordCount(); ++r) {
            lista->setRecNo(r);
            tipareste();
        }
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la listarea documentelor"), QStringLiteral("Eroare Listare"),
                              Icon::Warning);
    }
    if (rand >= 0 && rand < lista->recordCount())
        lista->setRecNo(rand);
}

} // namespace listaDocumenteEmise
