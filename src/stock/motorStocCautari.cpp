/*
 * Runs one short SQL statement, or at most two, per call on the caller's connection, and works out
 * line amounts in plain double arithmetic. Every function is free-standing and keeps nothing
 * between calls, so they can be called in any order. The queries go through small local helpers
 * that turn a missing row or an unreadable number into an empty text, false or 0, which callers
 * then see as an ordinary result. Only the warehouse price update catches platform::DbError; from
 * the others it reaches the caller.
 */
#include "stock/motorStocCautari.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <cmath>

namespace cautariStoc {

namespace {

// Parses the field's exact text; text that is empty or not a number gives 0, so a caller cannot
// tell a missing amount from a real 0.
double numar(const platform::Query &q, const QString &camp)
{
    bool ok = false;
    const double v = q.field(camp).asExactText().toDouble(&ok);
    return ok ? v : 0;
}

double rotunjit(double valoare, int zecimale)
{
    // Scales, rounds and scales back: 84.0336 with 2 decimals becomes 8403.36, then 8403, then
    // 84.03. std::round takes halves away from zero.
    const double f = std::pow(10.0, zecimale);
    return std::round(valoare * f) / f;
}

// The SQL must name its count "nr" and take exactly one parameter, `param`.
bool numarPozitiv(platform::Database &db, const QString &sql, const QString &param, int valoare)
{
    platform::Query q(db);
    q.setSql(sql);
    q.setParam(param, valoare);
    q.open();
    return !q.isEmpty() && q.field(QStringLiteral("nr")).asInteger() > 0;
}

// Returns the first column by position, so the SQL needs no alias; no row gives an empty text.
QString text(platform::Database &db, const QString &sql, const QString &param, int valoare)
{
    platform::Query q(db);
    q.setSql(sql);
    q.setParam(param, valoare);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

} // namespace

UltimulPretFurnizor citesteUltimulPretFurnizorNir(platform::Database &db, int idReper, int idFirma, bool neplatitorTva,
                                                  int zecimale)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT rn.pretftvafurniz, rn.cotatvafurniz, rn.pretvaluta, rn.pretvalutareceptie "
                            "FROM reperenir AS rn INNER JOIN doc AS d ON rn.iddoc = d.iddoc "
                            "WHERE rn.idreper = :pidreper AND d.tipdoc = 'NIR'")
             + (idFirma > 0 ? QStringLiteral(" AND d.idfirma = :pidfirma") : QString())
             + QStringLiteral(" ORDER BY datadoc DESC LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    // Must be the same test that added the condition to the SQL, so that :pidfirma is bound
    // exactly when the text contains it.
    if (idFirma > 0)
        q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    UltimulPretFurnizor r;
    if (q.isEmpty())
        return r;
    // A found flag rather than a count: LIMIT 1 never yields more than one row.
    r.randuri = 1;
    r.cotaTvaFurnizor = numar(q, QStringLiteral("cotatvafurniz"));
    r.pretFurnizor = numar(q, QStringLiteral("pretftvafurniz"));
    // Needs the rate read just above. A price of 100 at 19% with 2 decimals becomes 100 / 1.19 =
    // 84.03.
    if (neplatitorTva)
        r.pretFurnizor = rotunjit(r.pretFurnizor / (1 + r.cotaTvaFurnizor / 100), zecimale);
    r.pretValuta = numar(q, QStringLiteral("pretvaluta"));
    r.pretValutaReceptie = numar(q, QStringLiteral("pretvalutareceptie"));
    return r;
}

double calculeazaAdaosTotalFaraTva(bool pretCuTva, const QString &cotaTvaFurnizor, const QString &cotaTvaReceptie,
                                   double pretFurnizor, double cantitateReceptie, double pretVanzareCuTva,
                                   double pretVanzareFaraTva, double totalFurnizorFaraTva)
{
    // Text that does not parse counts as rate 0, so an empty receipt rate against a supplier rate
    // of "19" takes the zero-rate branch below.
    const double rS = cotaTvaFurnizor.trimmed().toDouble();
    const double rR = cotaTvaReceptie.trimmed().toDouble();
    if (cotaTvaFurnizor.trimmed() != cotaTvaReceptie.trimmed()) {
        // With a receipt rate of 0 the supplier's VAT is part of the cost: sale 150, supplier 100
        // at 19%, quantity 2 gives (150 - 119) * 2 = 62.
        if (rR == 0)
            return (pretVanzareFaraTva - pretFurnizor * (1 + rS / 100)) * cantitateReceptie;
        // With differing rates the result comes from unit prices; pretCuTva and the supplier total
        // play no part.
        return (pretVanzareFaraTva - pretFurnizor) * cantitateReceptie;
    }
    // Both sides are taken with VAT, then the difference is stripped of it: 2 * 178.5 - 200 * 1.19
    // = 119, and 119 / 1.19 = 100.
    if (pretCuTva)
        return (cantitateReceptie * pretVanzareCuTva - totalFurnizorFaraTva * (1 + rS / 100)) / (1 + rR / 100);
    return cantitateReceptie * pretVanzareFaraTva - totalFurnizorFaraTva;
}

ValoareTva calculeazaValoareSiTvaLinie(const QString &faraTva, double cantitate, double pretFaraTva, double pretCuTva,
                                       double cotaTva)
{
    ValoareTva r;
    // Any text other than exactly "1", an empty one included, means the price contains VAT.
    if (faraTva == QLatin1String("1")) {
        r.valoare = cantitate * pretFaraTva;
        r.tva = r.valoare * cotaTva / 100;
    } else {
        // The VAT is extracted from the total: 2 * 119 = 238 at 19% gives 238 * 19 / 119 = 38 of
        // VAT and 238 / 1.19 = 200 of value. Neither is rounded here.
        const double total = cantitate * pretCuTva;
        r.tva = total * cotaTva / (cotaTva + 100);
        r.valoare = total / (1 + cotaTva / 100);
    }
    return r;
}

double citesteUltimulPretFurnizor(platform::Database &db, int idReper, double pretVanzare)
{
    platform::Query q(db);
    // "Last" here means the highest iddoc, whatever the document's date, type or supplier, unlike
    // the look-ups that order by datadoc.
    q.setSql(QStringLiteral("SELECT pretftvafurniz FROM reperenir WHERE idreper = :pidreper ORDER BY iddoc DESC LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    const double pret = q.isEmpty() ? 0 : numar(q, QStringLiteral("pretftvafurniz"));
    // A last supplier price of 0 gives no markup rather than a division by 0.
    if (pret == 0)
        return 0;
    // A sale price of 150 over a supplier price of 120 gives 25; a sale below the supplier price
    // gives a negative percentage.
    return pretVanzare / pret * 100 - 100;
}

UltimulPretReceptie citesteUltimulPretReceptie(platform::Database &db, int idReper, int idGestiune, const QDate &data)
{
    UltimulPretReceptie r;
    platform::Query q(db);
    // Among documents of the same date the higher iddoc wins.
    q.setSql(QStringLiteral("SELECT rn.pretftvarecep, rn.pretctvarecep, rn.codvaluta FROM reperenir AS rn "
                            "INNER JOIN doc AS d ON rn.iddoc = d.iddoc WHERE rn.idreper = :pidreper "
                            "AND rn.idgestiune = :pidgestiune AND d.datadoc <= :pdata "
                            "ORDER BY datadoc DESC, d.iddoc DESC LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.setParam(QStringLiteral("pdata"), data);
    q.open();
    if (!q.isEmpty()) {
        r.pretFaraTva = numar(q, QStringLiteral("pretftvarecep"));
        r.pretCuTva = numar(q, QStringLiteral("pretctvarecep"));
        r.codValuta = q.field(QStringLiteral("codvaluta")).asString();
    }
    r.gata = true;
    return r;
}

void actualizeazaPretGestiune(platform::Database &db, double pret, int faraTva, const QString &codValuta, int idReper,
                              int idGestiune, bool cuMesaj)
{
    try {
        platform::Query q(db);
        // Changes an existing gest_nom row only; none is inserted.
        q.setSql(QStringLiteral("UPDATE gest_nom SET pret = :ppret, faratva = :pfaratva, codvaluta = :pcodvaluta "
                                "WHERE idreper = :pidreper AND idgestiune = :pidgestiune"));
        q.setParam(QStringLiteral("ppret"), pret);
        q.setParam(QStringLiteral("pfaratva"), faraTva);
        q.setParam(QStringLiteral("pcodvaluta"), codValuta);
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::ask({QString(), QStringLiteral("A aparut o eroare la actualizarea pretului.\r\n") + e.message(),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        // Leaves before the success message, which must not follow the error.
        return;
    }
    if (cuMesaj)
        platform::ui::message(QStringLiteral("Pretul produsului a fost actualizat in nomenclator!"),
                              QStringLiteral("Mesaj"));
}

QString citesteNumeGestiune(platform::Database &db, int idGestiune)
{
    return text(db, QStringLiteral("SELECT den FROM gestiune WHERE idgestiune = :pidgestiune"),
                QStringLiteral("pidgestiune"), idGestiune);
}

QString citesteNumeFirma(platform::Database &db, int idFirma)
{
    return text(db, QStringLiteral("SELECT denfirma FROM firma WHERE idfirma = :pidfirma"), QStringLiteral("pidfirma"),
                idFirma);
}

void asociazaProdusFurnizor(platform::Database &db, int idReper, int idFirma)
{
    // A firm counts as the issuing company when its tax code also appears in emitent, so the ids
    // need not match.
    if (numarPozitiv(db,
                     QStringLiteral("SELECT count(*) AS nr FROM emitent WHERE codfiscal IN (SELECT codfiscal FROM "
                                    "firma WHERE idfirma = :pidfirma) "),
                     QStringLiteral("pidfirma"), idFirma))
        return;
    platform::Query q(db);
    // The existence test sits inside the insert, so repeating the call for a linked pair adds no
    // row.
    q.setSql(QStringLiteral("INSERT INTO reperfurnizori (idreper, idfirma) SELECT :pidreper, :pidfirma WHERE NOT EXISTS "
                            "(SELECT 1 FROM reperfurnizori WHERE idreper = :pidreper AND idfirma = :pidfirma)"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.exec();
}

bool verificaGestiuneCuBonuriFiscale(platform::Database &db, int idGestiune)
{
    // The id is read as text only to see whether a row came back; one receipt line is enough.
    return !text(db,
                 QStringLiteral("SELECT DISTINCT idgestiune FROM reperebonfiscal WHERE idgestiune = :pidgestiune LIMIT 1"),
                 QStringLiteral("pidgestiune"), idGestiune)
                .isEmpty();
}

// Answers whether the model has at least one department, not how many.
bool numaraDepartamenteCasa(platform::Database &db, int idCmModel)
{
    return numarPozitiv(db, QStringLiteral("SELECT count(*) AS nr FROM cmdepartamentecasa WHERE idcmmodel = :pidcmmodel "),
                        QStringLiteral("pidcmmodel"), idCmModel);
}

bool numaraGrupeCasa(platform::Database &db, int idCmModel)
{
    return numarPozitiv(db, QStringLiteral("SELECT count(*) AS nr FROM cmgrupacasa WHERE idcmmodel = :pidcmmodel "),
                        QStringLiteral("pidcmmodel"), idCmModel);
}

int numaraZecimale(const QString &numar, QChar separatorZecimal)
{
    const QString t = numar.trimmed();
    const int poz = t.indexOf(separatorZecimal);
    // "12" and "12," both give 2, while "12,345" gives 3. Everything after the first separator
    // counts, digit or not; outer spaces are already trimmed.
    if (poz < 0 || poz == t.size() - 1)
        return 2;
    return t.size() - poz - 1;
}

} // namespace cautariStoc
