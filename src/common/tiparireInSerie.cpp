/*
 * Runs a print callback once per row of a query after a confirmation that defaults to No, holding
 * a shared flag on only while the loop runs.
 */
#include "common/tiparireInSerie.h"

#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <exception>

void tiparesteListaInSerie(platform::Query &lista, const QString &documente, bool &inSerie,
                           const std::function<void()> &tipareste)
{
    inSerie = false;
    if (platform::ui::ask({QStringLiteral("Confirmare printare in serie"),
                           QStringLiteral("ATENTIE! Doriti printarea tuturor ") + documente
                               + QStringLiteral(" din lista de mai sus ?\r\n\r\nSfat : inainte de a lista in serie "
                                                "asigurati-va ca ati setat imprimanta implicita (default) cea la "
                                                "care doriti listarea."),
                           platform::ui::Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    if (!lista.isActive() || lista.isEmpty())
        return;
    // Kept because the loop moves the cursor to the end of the list.
    const int rand = lista.recNo();
    inSerie = true;
    try {
        for (lista.first(); !lista.eof(); lista.next())
            tipareste();
    } catch (const std::exception &) {
        inSerie = false;
        platform::ui::ask({QStringLiteral("Eroare Listare"), QStringLiteral("A aparut o eroare la listarea documentelor"),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    }
    inSerie = false;
    // The callback may have changed the list, so the saved position is capped at the last row: row
    // 9 of a list now holding 5 rows becomes row 4.
    if (!lista.isEmpty())
        lista.setRecNo(qMin(rand, lista.recordCount() - 1));
}
