/*
 * Formatting and reading helpers for spreadsheet exports: one turns a column of the query's
 * current row into text, the other two set page and caption properties by name on the sheet the
 * caller passes in.
 */
#include "invoicing/situatieFacturiEmiseFoaie.h"

#include "common/office/officeAutomation.h"
#include "platform/db/query.h"
#include "platform/sheet/automation.h"

QString textCampSituatie(const platform::Query &q, const QString &camp)
{
    const int c = q.fieldIndex(camp);
    // A negative index means the column is missing, so it is not passed to field().
    return c < 0 ? QString() : q.field(c).asString().trimmed();
}

void paginaSituatie(const office::FoaieDeCalcul &f)
{
    const platform::sheet::Variant pagina = f.foaie.get(QStringLiteral("PageSetup"));
    pagina.set(QStringLiteral("PaperSize"), 1);
    pagina.set(QStringLiteral("Orientation"), 2);
}

void antetSituatie(const office::FoaieDeCalcul &f, const QString &adresa, int marime)
{
    const platform::sheet::Variant d = f.foaie.get(QStringLiteral("Range"), {adresa});
    d.set(QStringLiteral("HorizontalAlignment"), 3);
    const platform::sheet::Variant font = d.get(QStringLiteral("Font"));
    font.set(QStringLiteral("Bold"), true);
    font.set(QStringLiteral("Size"), marime);
    d.set(QStringLiteral("WrapText"), true);
}
