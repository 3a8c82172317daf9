/*
 * Fills a currency box from the valuta table through the caller's query, with the code as key and
 * a combined text as display.
 */
#include "cash/listaMonede.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

namespace listaMonede {

void deschide(platform::Query *q, platform::ui::LookupCombo *moneda)
{
    q->close();
    // Without COALESCE a missing description would make the whole display text NULL; with it, EUR
    // shows as "EUR - ".
    q->setSql(QStringLiteral("SELECT codvaluta, codvaluta || ' - ' || COALESCE(descrvaluta, '') AS afisare "
                             "FROM valuta WHERE dataf IS NULL ORDER BY ordine"));
    q->open();
    moneda->setDataset(q, QStringLiteral("codvaluta"), QStringLiteral("afisare"));
}

void redeschide(platform::Query *q, platform::ui::LookupCombo *moneda)
{
    // The key is read first, because deschide attaches the box to its data anew.
    const QString aleasa = moneda->keyValue();
    deschide(q, moneda);
    if (aleasa.isEmpty() || !moneda->setKeyValue(aleasa))
        moneda->setCurrentIndex(q->isEmpty() ? -1 : 0);
}

} // namespace listaMonede
