/*
 * Builds and opens the partner list on a query owned by the caller, either as a search by name and
 * fiscal code or for one partner id. Both ways start from the same SELECT, so the grid columns set
 * by coloane and the id read by idFirmaCurenta fit whichever was opened last.
 */
#include "cash/listaFirme.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

namespace listaFirme {

namespace {

// The left joins keep partners that have no county or country. The text ends in a blank because
// the callers append their WHERE directly; idfirma must stay selected for idFirmaCurenta.
const char *const selectie =
    "SELECT f.denfirma, f.nrregcom, f.codfiscal, f.adrfirma, f.idfirma, f.codjudet, f.codtara, j.denjudet, "
    "t.dentara, f.enddate FROM firma f LEFT JOIN judet j ON j.codjudet = f.codjudet "
    "LEFT JOIN tara t ON t.codtara = f.codtara ";

} // namespace

QString tipar(const QString &text)
{
    // "Ion Pop" becomes "%ION%POP%", which also finds "ION SI POP". The upper case matches the
    // UPPER() around the columns in cauta.
    return (QStringLiteral("%") + text + QStringLiteral("%")).toUpper().replace(QLatin1Char(' '), QLatin1Char('%'));
}

void cauta(platform::Query *q, const QString &denumire, const QString &codFiscal, bool inclusivInchise)
{
    q->close();
    q->setSql(QLatin1String(selectie)
              + QStringLiteral("WHERE UPPER(f.denfirma) LIKE :pdenfirma AND UPPER(f.codfiscal) LIKE :pcodfiscal ")
              + (inclusivInchise ? QString() : QStringLiteral("AND f.enddate IS NULL "))
              + QStringLiteral("ORDER BY f.denfirma, j.denjudet"));
    q->setParam(QStringLiteral("pdenfirma"), tipar(denumire));
    q->setParam(QStringLiteral("pcodfiscal"), tipar(codFiscal));
    q->open();
}

void deschide(platform::Query *q, int idFirma, bool inclusivInchise)
{
    q->close();
    // With closed partners left out, the id of a closed one gives an empty list, and
    // idFirmaCurenta then returns 0.
    q->setSql(QLatin1String(selectie) + QStringLiteral("WHERE f.idfirma = :pidfirma ")
              + (inclusivInchise ? QString() : QStringLiteral("AND f.enddate IS NULL ")) + QStringLiteral("ORDER BY f.denfirma"));
    q->setParam(QStringLiteral("pidfirma"), idFirma);
    q->open();
}

void coloane(platform::ui::DbGrid *grila)
{
    // Fields and titles are paired by position, so both lists must change together.
    grila->setColumns({QStringLiteral("denfirma"), QStringLiteral("nrregcom"), QStringLiteral("codfiscal"),
                       QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara")},
                      {QStringLiteral("Denumire firma"), QStringLiteral("NrRegComert"), QStringLiteral("Cod Fiscal/CNP"),
                       QStringLiteral("Adresa firma"), QStringLiteral("Judet"), QStringLiteral("Tara")});
}

int idFirmaCurenta(platform::Query *q)
{
    // A closed query also gives 0; the field is read only once a row is known to exist.
    return q->isActive() && !q->isEmpty() ? q->field(QStringLiteral("idfirma")).asInteger() : 0;
}

} // namespace listaFirme
