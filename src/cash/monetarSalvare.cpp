/*
 * Splits an amount into pieces of money and stores a takings document with its piece lines.
 * defalcaMonetar is pure calculation on its arguments, going through the denominations once and
 * passing on what is left after each. SalvareMonetar::salveaza does not call it: it writes the
 * lines already present in DateMonetar, after the document row, whose generated id they need.
 */
#include "cash/monetarSalvare.h"

#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>
#include <cmath>

namespace {

// Counting pieces must not lose one to a binary rest such as 2.9999999.
constexpr double toleranta = 1e-9;

} // namespace

// Takes as many pieces as fit of each denomination in turn. For 7.35 with 5, 1, 50/100, 10/100 and
// 5/100: one 5 leaves 2.35, two 1 leave 0.35, 50/100 is too large, three 10/100 leave 0.05 and one
// 5/100 leaves nothing.
QList<LinieMonetar> defalcaMonetar(double suma, QList<Cupiura> cupiuri)
{
    // A smaller fractie means larger units, so 1/1 comes before 50/100. The stable sort keeps the
    // caller's order for equal denominations.
    std::stable_sort(cupiuri.begin(), cupiuri.end(), [](const Cupiura &a, const Cupiura &b) {
        return a.fractie != b.fractie ? a.fractie < b.fractie : a.cupiura > b.cupiura;
    });
    TutilityFM *u = utilityFM();
    QList<LinieMonetar> linii;
    double rest = suma;
    for (const Cupiura &c : cupiuri) {
        if (rest <= toleranta)
            break;
        // Zero in either field would lead to a division by zero below.
        if (c.cupiura <= 0 || c.fractie <= 0)
            continue;
        const double valoare = double(c.cupiura) / c.fractie;
        // Both sides go through the same rounding, so that a rest held as 0.0499999 can still take
        // a 5/100 piece.
        if (u->rotunjesteValoare(valoare, 2) > u->rotunjesteValoare(rest, 2))
            continue;
        const int factor = c.factor > 0 ? c.factor : 1;
        int bucati = 0;
        double linie = 0;
        if (rest < 1) {
            // Less than one unit is counted in units of the fraction, a half
            // of such a unit going down.
            const double scalat = c.fractie * rest;
            // A rest of 0.35 in hundredths may come out as 34.9999999; the part above 0.5 lifts it
            // to 35, while an exact 12.5 goes down to 12. The rest is then rebuilt from these
            // whole units, which drops the binary error along with anything finer than the
            // fraction.
            const double intreg = std::floor(scalat);
            const double unitati = scalat - intreg > 0.5 ? intreg + 1 : intreg;
            bucati = int(std::floor(unitati / (double(factor) * c.cupiura) + toleranta));
            linie = double(c.cupiura) * bucati / c.fractie;
            rest = unitati / c.fractie - linie;
        } else {
            // Whole units are still left: the pieces are counted in units,
            // whatever the fraction of the denomination.
            bucati = int(std::floor(rest / (factor * valoare) + toleranta));
            linie = double(c.cupiura) * bucati / c.fractie;
            rest = rest - linie;
        }
        if (bucati > 0)
            linii << LinieMonetar{bucati, c, linie};
    }
    return linii;
}

int SalvareMonetar::salveaza(platform::Database &db, const DateMonetar &d)
{
    int id = 0;
    // The body may run more than once, so the queries are created inside it and id is assigned
    // again on each run.
    platform::runTransaction(db, [&] {
        platform::Query q(db);
        q.setSql(QStringLiteral(
            "INSERT INTO monetar (tipdoc, nrdoc, datadoc, idcasierie, idcasierprimitor, idcasierpredator, total, "
            "ambalaje, codvaluta, serie, numar, cotatva, username, computername, doccasa, explicatii, idseriedoc) "
            "VALUES (:ptipdoc, :pnrdoc, CAST(:pdatadoc AS DATE), :pidcasierie, :pidcasierprimitor, :pidcasierpredator, "
            ":ptotal, :pambalaje, :pcodvaluta, :pserie, :pnumar, :pcotatva, :pusername, :pcomputername, :pdoccasa, "
            ":pexplicatii, :pidseriedoc) RETURNING idmonetar"));
        q.setParam(QStringLiteral("ptipdoc"), d.tipDoc);
        // nrdoc joins the series and the number, so "AB" and 15 give "AB15"; the two are also
        // stored apart in serie and numar.
        q.setParam(QStringLiteral("pnrdoc"), QString(d.serie + QString::number(d.numar)));
        q.setParam(QStringLiteral("pdatadoc"), d.dataSql);
        q.setParam(QStringLiteral("pidcasierie"), d.idCasierie);
        q.setParam(QStringLiteral("pidcasierprimitor"), d.idCasierPrimitor);
        q.setParam(QStringLiteral("pidcasierpredator"), d.idCasierPredator);
        q.setParam(QStringLiteral("ptotal"), d.total);
        q.setParam(QStringLiteral("pambalaje"), d.ambalaje);
        q.setParam(QStringLiteral("pcodvaluta"), d.codValuta);
        q.setParam(QStringLiteral("pserie"), d.serie);
        q.setParam(QStringLiteral("pnumar"), d.numar);
        q.setParam(QStringLiteral("pcotatva"), d.cotaTva);
        q.setParam(QStringLiteral("pusername"), d.utilizator);
        q.setParam(QStringLiteral("pcomputername"), d.calculator);
        // The flag is stored as 1 or NULL, not 0; the empty QVariant still carries the Int type.
        q.setParam(QStringLiteral("pdoccasa"), d.docCasa ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
        q.setParam(QStringLiteral("pexplicatii"), d.explicatii);
        q.setParam(QStringLiteral("pidseriedoc"), d.idSerie);
        // RETURNING gives back a row, so the insert is opened like a select to read the new id,
        // which the line inserts below depend on.
        q.open();
        id = q.field(0).asInteger();
        platform::Query l(db);
        l.setSql(QStringLiteral("INSERT INTO reperemonetar ( idmonetar, idcupiura, bucati, username, computername) "
                                "VALUES ( :pidmonetar, :pidcupiura, :pbucati, :pusername, :pcomputername)"));
        for (const auto &linie : d.linii) {
            l.setParam(QStringLiteral("pidmonetar"), id);
            l.setParam(QStringLiteral("pidcupiura"), linie.first);
            l.setParam(QStringLiteral("pbucati"), linie.second);
            l.setParam(QStringLiteral("pusername"), d.utilizator);
            l.setParam(QStringLiteral("pcomputername"), d.calculator);
            l.exec();
        }
        // The series' last number only ever goes up; taken last, so the
        // series row stays locked for one statement.
        platform::Query s(db);
        // Saving number 12 when nrajuns is already 15 matches no row and leaves 15; a NULL nrajuns
        // counts as 0.
        s.setSql(QStringLiteral("UPDATE seriedoc SET nrajuns = :pnrajuns WHERE idseriedoc = :pidseriedoc AND "
                                "COALESCE(nrajuns, 0) < :pnrajuns"));
        s.setParam(QStringLiteral("pnrajuns"), d.numar);
        s.setParam(QStringLiteral("pidseriedoc"), d.idSerie);
        s.exec();
    });
    return id;
}
