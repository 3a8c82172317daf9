/*
 * Charges stock exits to the receipt lines they consume and takes those charges back, with SQL run
 * on the connection the engine was given. An exit either names its receipt line or is spread over
 * the product's lines in the method's order. Both routes change reperenir.stoc_ramas_recep and
 * record the matching rows in miscarestoc, and the undo reads those rows to reverse the change.
 * Quantities stay signed throughout: an exit is negative, so adding it lowers a balance and
 * subtracting it gives the stock back. A save that touches several lines locks them first through
 * blocheazaLoturi, then allocates or undoes, all in one transaction, because the row locks last
 * until that transaction ends.
 */
#include "stock/motorStoc.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/serverprepared.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "stock/metodaStoc.h"
#include "stock/motorStocDocument.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Reads the column as text and parses it into CantitateStoc, so a numeric value does not pass
// through a double on its way in. Parameters go out the same way, through text().
CantitateStoc cantitateCamp(const platform::Query &q, const QString &camp)
{
    return CantitateStoc::dinText(q.field(camp).asExactText());
}

} // namespace

QString formateazaCantitate(double valoare, int zecimale)
{
    // Formats the absolute value and puts the sign back at the end, so the grouping below counts
    // digits alone. With separators '.' and ',' and 2 decimals, -1234.5 becomes the text
    // "1234.50", the whole part "1234", the grouped "1.234" and finally "-1.234,50".
    const platform::FormatSettings &fs = platform::formatSettings();
    const QString text = QString::number(std::fabs(valoare), 'f', zecimale);
    // With 0 decimals the text has no point: punct is then -1, the whole text is the integer part
    // and no decimal separator is added.
    const int punct = text.indexOf(QLatin1Char('.'));
    const QString intreg = punct < 0 ? text : text.left(punct);
    QString grupat;
    for (int i = 0; i < intreg.size(); ++i) {
        // A separator goes before a digit when the digits left, this one included, are a multiple
        // of 3. For "1234" that is i = 1, with 3 digits left. The i > 0 test keeps "123" from
        // starting with a separator.
        if (i > 0 && (intreg.size() - i) % 3 == 0)
            grupat += fs.thousandSeparator;
        grupat += intreg.at(i);
    }
    if (punct >= 0)
        grupat += fs.decimalSeparator + text.mid(punct + 1);
    // The sign depends on the rounded text as well as on the value: -0.001 with 2 decimals gives
    // "0.00", which has no digit other than 0, so the result is "0.00" and not "-0.00".
    const bool negativ = valoare < 0 && std::any_of(text.begin(), text.end(), [](QChar c) {
                             return c.isDigit() && c != QLatin1Char('0');
                         });
    return negativ ? QLatin1Char('-') + grupat : grupat;
}

// The engine holds a reference to the connection, so the Database must outlive it.
MotorStoc::MotorStoc(platform::Database &db, bool validareStoc)
    : m_db(db)
    , m_validareStoc(validareStoc)
{
}

MotorStoc MotorStoc::principal()
{
    // Needs principalFM() to return a live object, as both the connection and the option are read
    // through it. The option is copied into the engine: a later change of optiune2 does not reach
    // an engine already built.
    TprincipalFM *p = principalFM();
    return MotorStoc(p->facturareDB, p->optiune2 != 0);
}

void MotorStoc::descarcaIesireDinStoc(int idRepernir, int idMiscare, double cantitate, int idMetodaStoc)
{
    // Converts the quantity once, here, and leaves idReper and idGestiune at 0, so the spread
    // route looks the product and warehouse up from the movement.
    descarcaIesireDinStoc(idRepernir, idMiscare, CantitateStoc::dinDouble(cantitate), idMetodaStoc);
}

void MotorStoc::descarcaIesireDinStoc(int idRepernir, int idMiscare, CantitateStoc cantitate, int idMetodaStoc,
                                      int idReper, int idGestiune)
{
    if (!m_validareStoc)
        return;
    // The two routes treat a shortage differently. The chosen line is charged in full and
    // EroareStocNegativ is thrown if its balance ends below 0. The spread route takes no more than
    // each line holds, so it leaves a remainder instead of throwing.
    if (idRepernir > 0)
        descarcaPeLotAles(idRepernir, idMiscare, cantitate, idMetodaStoc);
    else
        descarcaPeLoturi(idMiscare, cantitate, idMetodaStoc, idReper, idGestiune);
}

// Builds two WITH steps, without the word WITH, so that a caller can place them inside a larger
// statement. The prefix keeps the parameter names apart from the caller's own: "p" gives
// :pcantitate. idMiscare is spliced in as an SQL expression, not bound as a value, so it must come
// from code. The left join from a one-row table is what keeps the insert at one row when the
// update matches no line. With a balance of 10 and a quantity of -4, sold returns 6 and the charge
// is recorded as -4 with stoc_ramas 6.
QString motorstoc::sqlDescarcaPeLotAles(const QString &idMiscare, const QString &prefix)
{
    // The relative update of the line's balance (it takes the line's row
    // lock; the balance it returns is this transaction's own) and the charge
    // against the line's entry movement. A line that does not exist gets a
    // charge without an entry and a balance of 0.
    // Inventory entries keep an inventory line's id in idrepernir: they never
    // stand for a receipt line.
    return QStringLiteral(
               "sold AS (UPDATE reperenir SET stoc_ramas_recep = stoc_ramas_recep + CAST(:%1cantitate AS numeric) "
               "WHERE idrepernir = :%1idrepernir RETURNING stoc_ramas_recep), "
               "alocare AS (INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, "
               "idmetodastoc) "
               "SELECT (SELECT me.idmiscare FROM miscare AS me WHERE me.idrepernir = :%1idrepernir AND me.idtipmiscare = 1 "
               "AND (me.inventar IS NULL OR me.inventar <> 1) ORDER BY me.idmiscare LIMIT 1), "
               "%2, CAST(:%1cantitate AS numeric), COALESCE(sold.stoc_ramas_recep, 0), "
               "CAST(:%1idmetodastoc AS integer) FROM (SELECT 1) AS unu LEFT JOIN sold ON true RETURNING stoc_ramas)")
        .arg(prefix, idMiscare);
}

QList<QPair<QString, QVariant>> motorstoc::parametriDescarcaPeLotAles(const QString &prefix, int idRepernir,
                                                                      CantitateStoc cantitate, int idMetodaStoc)
{
    // These names must stay in step with the placeholders in sqlDescarcaPeLotAles, under the same
    // prefix. The movement is not among them, because it enters the fragment as an expression; a
    // caller whose expression holds a parameter binds that one itself.
    return {{prefix + QStringLiteral("cantitate"), cantitate.text()},
            {prefix + QStringLiteral("idrepernir"), idRepernir},
            {prefix + QStringLiteral("idmetodastoc"), idMetodaStoc}};
}

// Runs after the charge is written, so the throw relies on the caller's rollback to remove both
// the charge and the lowered balance. A balance of exactly 0 passes: a line holding 3 accepts -3,
// while -5 leaves -2 and throws. The test looks at the balance alone, so a positive quantity that
// leaves the line still below 0 throws too.
void motorstoc::verificaStocRamas(CantitateStoc stocRamas, CantitateStoc cantitate)
{
    // Raised without a box: the transaction still holds its locks. The
    // caller rolls back and then shows the text (caption "Eroare STOC").
    if (stocRamas < CantitateStoc())
        throw EroareStocNegativ(textStocNegativ(cantitate.valoare()));
}

void MotorStoc::descarcaPeLotAles(int idRepernir, int idMiscare, CantitateStoc cantitate, int idMetodaStoc)
{
    // Kept prepared on the server: it runs once per line of every document.
    platform::Query q(m_db);
    // The type list covers each placeholder of the final text: the three from the fragment and
    // pidmiscare, which the expression passed for the movement brings in. A parameter added to the
    // fragment needs its type here as well.
    platform::setServerPrepared(m_db, q,
                                QStringLiteral("WITH ")
                                    + motorstoc::sqlDescarcaPeLotAles(QStringLiteral("CAST(:pidmiscare AS integer)"),
                                                                      QStringLiteral("p"))
                                    + QStringLiteral(" SELECT stoc_ramas FROM alocare"),
                                {{QStringLiteral("pcantitate"), QStringLiteral("numeric")},
                                 {QStringLiteral("pidrepernir"), QStringLiteral("integer")},
                                 {QStringLiteral("pidmetodastoc"), QStringLiteral("integer")},
                                 {QStringLiteral("pidmiscare"), QStringLiteral("integer")}});
    for (const auto &p : motorstoc::parametriDescarcaPeLotAles(QStringLiteral("p"), idRepernir, cantitate, idMetodaStoc))
        q.setParam(p.first, p.second);
    q.setParam(QStringLiteral("pidmiscare"), idMiscare);
    // Opened, not executed, because the statement ends in a SELECT of the recorded balance. The
    // fragment inserts one row even for an unknown line, so the field can be read without an empty
    // check.
    q.open();
    motorstoc::verificaStocRamas(cantitateCamp(q, QStringLiteral("stoc_ramas")), cantitate);
}

void MotorStoc::descarcaPeLoturi(int idMiscare, CantitateStoc cantitate, int idMetodaStoc, int idReper,
                                 int idGestiune)
{
    // A zero quantity leaves no charge on this route, so no row in miscarestoc is to be expected
    // for it.
    if (cantitate.esteZero())
        return;
    // Past this branch the quantity is strictly negative, which the statement below depends on: it
    // binds -cantitate as the amount still needed.
    if (cantitate > CantitateStoc()) {
        descarcaReturPeLoturi(idMiscare, cantitate, idMetodaStoc);
        return;
    }
    // One statement charges the whole exit: the candidates of the exit's
    // product and warehouse in the method's order (newest first for method
    // 2, oldest first for the others), locked as they are read, each taking
    // what it holds until the exit is covered; then the relative updates of
    // their balances and the charges against their entry movements. A
    // concurrent allocation of the same lines waits for this transaction and
    // then reads what is left (a line emptied meanwhile no longer
    // qualifies). What the lines cannot cover stays unallocated for the
    // stock rebuild.
    const QString ordine = idMetodaStoc == MetodaLifo
                               ? QStringLiteral("c.datadoc DESC, c.iddoc DESC, c.idrepernir DESC")
                               : QStringLiteral("c.datadoc ASC, c.iddoc ASC, c.idrepernir ASC");
    // Kept prepared on the server (it runs once per line of every
    // document): the product and warehouse are parameters, so one text per
    // method serves every product.
    const bool cuProdus = idReper > 0 && idGestiune > 0;
    // The type list, the WHERE text and the bound values all follow cuProdus. The three must
    // agree, or a placeholder would lack its type or value.
    QList<QPair<QString, QString>> tipuri{{QStringLiteral("pidmiscare"), QStringLiteral("integer")},
                                          {QStringLiteral("pnecesar"), QStringLiteral("numeric")},
                                          {QStringLiteral("pidmetodastoc"), QStringLiteral("integer")}};
    if (cuProdus)
        tipuri << QPair<QString, QString>(QStringLiteral("pidreper"), QStringLiteral("integer"))
               << QPair<QString, QString>(QStringLiteral("pidgestiune"), QStringLiteral("integer"));
    // The steps pass the exit along. c reads and locks the lines with stock, o adds up what the
    // lines before each one hold (inainte), luat takes the smaller of the line's balance and what
    // is still needed, u lowers the balances and the insert records the charges. For an exit of
    // -10 over lines holding 4, 5 and 8, inainte is 0, 4 and 9, the amounts taken are 4, 5 and 1,
    // and the last line keeps 7. A line whose inainte already reaches 10 is left out.
    platform::Query q(m_db);
    // Locking has its own step because PostgreSQL does not allow FOR UPDATE in a query with window
    // functions. It goes by idrepernir whatever the method, the same order blocheazaLoturi uses
    // within a product; the method's order applies only from step o on. That order ends in
    // idrepernir, so lines with the same date and document still have one fixed position and the
    // running sum has no ties.
    platform::setServerPrepared(m_db, q, QStringLiteral(
                 "WITH c AS (SELECT rn.idrepernir, rn.stoc_ramas_recep AS sold, d.datadoc, d.iddoc "
                 "FROM reperenir AS rn INNER JOIN doc AS d ON rn.iddoc = d.iddoc "
                 "WHERE %2 AND d.tipdoc IN ('NIR', 'BT') AND d.stare <> 'A' AND rn.stoc_ramas_recep > 0 "
                 "ORDER BY rn.idrepernir FOR UPDATE OF rn), "
                 "o AS (SELECT c.idrepernir, c.sold, row_number() OVER (ORDER BY %1) AS pozitie, "
                 "COALESCE(sum(c.sold) OVER (ORDER BY %1 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) "
                 "AS inainte FROM c), "
                 "luat AS (SELECT o.idrepernir, o.pozitie, LEAST(o.sold, CAST(:pnecesar AS numeric) - o.inainte) AS cant "
                 "FROM o WHERE o.inainte < CAST(:pnecesar AS numeric)), "
                 "u AS (UPDATE reperenir AS r SET stoc_ramas_recep = r.stoc_ramas_recep - luat.cant FROM luat "
                 "WHERE r.idrepernir = luat.idrepernir RETURNING r.idrepernir, r.stoc_ramas_recep) "
                 "INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, idmetodastoc) "
                 "SELECT (SELECT me.idmiscare FROM miscare AS me WHERE me.idrepernir = luat.idrepernir "
                 "AND me.idtipmiscare = 1 AND (me.inventar IS NULL OR me.inventar <> 1) ORDER BY me.idmiscare LIMIT 1), "
                 "CAST(:pidmiscare AS integer), -luat.cant, u.stoc_ramas_recep, CAST(:pidmetodastoc AS integer) "
                 "FROM luat INNER JOIN u ON u.idrepernir = luat.idrepernir ORDER BY luat.pozitie RETURNING stoc_ramas")
                 .arg(ordine,
                      cuProdus
                          ? QStringLiteral("rn.idreper = :pidreper AND rn.idgestiune = :pidgestiune")
                          : QStringLiteral("rn.idreper = (SELECT idreper FROM miscare WHERE idmiscare = :pidmiscare) "
                                           "AND rn.idgestiune = (SELECT idgestiune FROM miscare "
                                           "WHERE idmiscare = :pidmiscare)")),
                 tipuri);
    // Without both ids the text reads product and warehouse from the movement's own row, so that
    // row must already be inserted when this runs.
    if (cuProdus) {
        q.setParam(QStringLiteral("pidreper"), idReper);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    }
    q.setParam(QStringLiteral("pidmiscare"), idMiscare);
    // An exit of -10 is bound as a need of 10. The insert writes -luat.cant, which returns the
    // charge to the signed form the undo expects.
    q.setParam(QStringLiteral("pnecesar"), (-cantitate).text());
    q.setParam(QStringLiteral("pidmetodastoc"), idMetodaStoc);
    // The returned rows are not read: a shortage is no error on this route.
    q.open();
}

void MotorStoc::descarcaReturPeLoturi(int idMiscare, CantitateStoc cantitate, int idMetodaStoc)
{
    // Goods given back go to the first line in the method's order that holds
    // stock; without one they are recorded without an entry.
    const QString ordine = idMetodaStoc == MetodaLifo
                               ? QStringLiteral(" ORDER BY d.datadoc DESC, d.iddoc DESC, rn1.idrepernir DESC  ")
                               : QStringLiteral(" ORDER BY d.datadoc ASC, d.iddoc ASC, rn1.idrepernir ASC ");
    platform::Query candidati(m_db);
    // One row is enough, since a return is not spread: its whole quantity goes to a single line,
    // even if that exceeds what was taken from it. The row stays locked until the transaction
    // ends, so its balance cannot change before the update that follows.
    candidati.setSql(
        QStringLiteral("SELECT rn1.idrepernir, "
                       "(SELECT me.idmiscare FROM miscare AS me WHERE me.idrepernir = rn1.idrepernir "
                       "AND me.idtipmiscare = 1 AND (me.inventar IS NULL OR me.inventar <> 1) "
                       "ORDER BY me.idmiscare LIMIT 1) AS idmiscare_intrare "
                       "FROM reperenir AS rn1 INNER JOIN doc AS d ON rn1.iddoc = d.iddoc "
                       "WHERE rn1.idgestiune = (SELECT idgestiune FROM miscare WHERE idmiscare = :pidmiscare) "
                       "AND rn1.idreper = (SELECT idreper FROM miscare WHERE idmiscare = :pidmiscare) "
                       "AND d.tipdoc IN ('NIR', 'BT') AND d.stare <> 'A' AND rn1.stoc_ramas_recep > 0 ")
        + ordine
        + QStringLiteral(" LIMIT 1 FOR UPDATE OF rn1"));
    candidati.setParam(QStringLiteral("pidmiscare"), idMiscare);
    candidati.open();
    // The fallback search ignores the method and has no test for a positive balance, so it needs
    // filters of its own. A NULL balance is excluded because NULL plus a quantity stays NULL and
    // the goods would be lost from the line. Lines with a negative received quantity and lines
    // that reverse another are excluded as well.
    if (candidati.isEmpty()) {
        // Every line is used up: the goods go back to the newest line, the
        // one the last exits emptied, so the batch balances keep counting
        // them. Only without any line are they recorded without an entry.
        candidati.setSql(
            QStringLiteral("SELECT rn1.idrepernir, "
                           "(SELECT me.idmiscare FROM miscare AS me WHERE me.idrepernir = rn1.idrepernir "
                           "AND me.idtipmiscare = 1 AND (me.inventar IS NULL OR me.inventar <> 1) "
                           "ORDER BY me.idmiscare LIMIT 1) AS idmiscare_intrare "
                           "FROM reperenir AS rn1 INNER JOIN doc AS d ON rn1.iddoc = d.iddoc "
                           "WHERE rn1.idgestiune = (SELECT idgestiune FROM miscare WHERE idmiscare = :pidmiscare) "
                           "AND rn1.idreper = (SELECT idreper FROM miscare WHERE idmiscare = :pidmiscare) "
                           "AND d.tipdoc IN ('NIR', 'BT') AND d.stare <> 'A' AND rn1.stoc_ramas_recep IS NOT NULL "
                           "AND rn1.cantrecep > 0 AND COALESCE(rn1.idrepernirstorno, 0) <= 0 ")
            + QStringLiteral(" ORDER BY d.datadoc DESC, d.iddoc DESC, rn1.idrepernir DESC LIMIT 1 FOR UPDATE OF rn1"));
        candidati.open();
    }
    if (candidati.isEmpty()) {
        // The empty QVariant stands for a charge without an entry, the case
        // anuleazaAlocariStocDocument deletes through its IS NULL statement. No balance changes,
        // so 0 is recorded.
        insereazaAlocare(QVariant(), idMiscare, cantitate, CantitateStoc(), idMetodaStoc);
        return;
    }
    descarcaPeLinie(candidati.field(QStringLiteral("idrepernir")).asInteger(),
                    candidati.field(QStringLiteral("idmiscare_intrare")).value(), idMiscare, cantitate, idMetodaStoc);
}

void MotorStoc::blocheazaLoturi(const QList<QPair<int, int>> &produse, const QList<int> &loturiAlese)
{
    // Every entry line a save may charge, locked in one statement in one
    // order for every connection (product, then line): two saves with the
    // same products in different line order wait for each other instead of
    // locking each other out.
    if (!m_validareStoc || (produse.isEmpty() && loturiAlese.isEmpty()))
        return;
    QStringList chei;
    QStringList loturi;
    platform::Query q(m_db);
    for (int i = 0; i < produse.size(); ++i) {
        // Both values are ints, so they can be written straight into the SQL without quoting.
        chei << QStringLiteral("(%1, %2)").arg(produse.at(i).first).arg(produse.at(i).second);
    }
    for (int id : loturiAlese)
        loturi << QString::number(id);
    QString conditie;
    if (!chei.isEmpty())
        conditie = QStringLiteral("((idreper, idgestiune) IN (VALUES %1) AND stoc_ramas_recep > 0)")
                       .arg(chei.join(QStringLiteral(", ")));
    if (!loturi.isEmpty())
        conditie += (conditie.isEmpty() ? QString() : QStringLiteral(" OR "))
            + QStringLiteral("idrepernir IN (%1)").arg(loturi.join(QLatin1Char(',')));
    q.setSql(QStringLiteral("SELECT idrepernir FROM reperenir WHERE ") + conditie
             + QStringLiteral(" ORDER BY idreper, idrepernir FOR UPDATE"));
    // The rows are not read; the statement is run for its locks.
    q.open();
}

CantitateStoc MotorStoc::descarcaPeLinie(int idRepernir, const QVariant &idMiscareIntrare, int idMiscareIesire,
                                         CantitateStoc cantitate, int idMetodaStoc)
{
    // The relative update of the balance and the charge, in one statement.
    platform::Query q(m_db);
    // The quantity is one parameter used twice, so the balance and the charge cannot differ. The
    // insert selects from sold: if the line does not exist, nothing is recorded and the method
    // returns 0, unlike sqlDescarcaPeLotAles, which still writes a charge. A returned 0 can
    // therefore also mean a line brought to exactly 0.
    q.setSql(QStringLiteral(
        "WITH sold AS (UPDATE reperenir SET stoc_ramas_recep = stoc_ramas_recep + :pcantitate_iesire     "
        "WHERE idrepernir = :pidrepernir RETURNING stoc_ramas_recep) "
        "INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, idmetodastoc) "
        "SELECT CAST(:pidmiscare_intrare AS integer), CAST(:pidmiscare_iesire AS integer), "
        "CAST(:pcantitate_iesire AS numeric), sold.stoc_ramas_recep, CAST(:pidmetodastoc AS integer) FROM sold "
        "RETURNING stoc_ramas"));
    q.setParam(QStringLiteral("pcantitate_iesire"), cantitate.text());
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.setParam(QStringLiteral("pidmiscare_intrare"), idMiscareIntrare);
    q.setParam(QStringLiteral("pidmiscare_iesire"), idMiscareIesire);
    q.setParam(QStringLiteral("pidmetodastoc"), idMetodaStoc);
    q.open();
    return q.isEmpty() ? CantitateStoc() : cantitateCamp(q, QStringLiteral("stoc_ramas"));
}

void MotorStoc::descarcaStornoReceptie(int idRepernirStornat, int idMiscareStorno, CantitateStoc cantitate)
{
    if (!m_validareStoc)
        return;
    // The balance goes first because the charge records the value it ends at. A line holding 10
    // with a reversal of -3 ends at 7, and the row stores -3 with stoc_ramas 7.
    const CantitateStoc stocRamas = adunaLaStocRamas(idRepernirStornat, cantitate);
    insereazaAlocare(miscareIntrare(idRepernirStornat), idMiscareStorno, cantitate, stocRamas, MetodaSelectiv);
}

CantitateStoc MotorStoc::adunaLaStocRamas(int idRepernir, CantitateStoc cantitate)
{
    // RETURNING gives the balance after this very change, while the row is locked, so there is no
    // gap between reading and writing in which another connection could alter it. An unknown line
    // changes nothing and gives 0.
    platform::Query q(m_db);
    q.setSql(QStringLiteral("UPDATE reperenir SET stoc_ramas_recep = stoc_ramas_recep + :pcantitate_iesire     "
                            "WHERE idrepernir = :pidrepernir RETURNING stoc_ramas_recep"));
    q.setParam(QStringLiteral("pcantitate_iesire"), cantitate.text());
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.open();
    return q.isEmpty() ? CantitateStoc() : cantitateCamp(q, QStringLiteral("stoc_ramas_recep"));
}

QVariant MotorStoc::miscareIntrare(int idRepernir)
{
    // Inventory entries keep an inventory line's id in idrepernir: they never
    // stand for a receipt line.
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT idmiscare FROM miscare WHERE idrepernir = :pidrepernir AND idtipmiscare = 1 "
                            "AND (inventar IS NULL OR inventar <> 1) ORDER BY idmiscare LIMIT 1"));
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.open();
    // An empty QVariant, not 0, means that no entry was found, so that insereazaAlocare stores the
    // charge without an entry instead of pointing at movement 0.
    return q.isEmpty() ? QVariant() : QVariant(q.field(QStringLiteral("idmiscare")).asInteger());
}

void MotorStoc::insereazaAlocare(const QVariant &idMiscareIntrare, int idMiscareIesire, CantitateStoc cantitate,
                                 CantitateStoc stocRamas, int idMetodaStoc)
{
    // Writes the charge alone. Whoever calls it must already have changed the line's balance and
    // pass the result as stocRamas, or pass 0 when no line is involved.
    platform::Query q(m_db);
    q.setSql(QStringLiteral("INSERT INTO miscarestoc (idmiscare_intrare, idmiscare_iesire, cantitate_iesire, "
                            "stoc_ramas, idmetodastoc) VALUES (:pidmiscare_intrare, :pidmiscare_iesire, "
                            ":pcantitate_iesire, :pstoc_ramas, :pidmetodastoc)"));
    q.setParam(QStringLiteral("pidmiscare_intrare"), idMiscareIntrare);
    q.setParam(QStringLiteral("pidmiscare_iesire"), idMiscareIesire);
    q.setParam(QStringLiteral("pcantitate_iesire"), cantitate.text());
    q.setParam(QStringLiteral("pstoc_ramas"), stocRamas.text());
    q.setParam(QStringLiteral("pidmetodastoc"), idMetodaStoc);
    q.exec();
}

QString textStocNegativ(double cantitate)
{
    // The number shown is the signed quantity of the charge, not the negative balance it led to.
    return QStringLiteral("ATENTIE! Stocul este negativ pentru cantitatea ") + formateazaCantitate(cantitate, 5);
}

void MotorStoc::stocNegativ(CantitateStoc cantitate)
{
    // Raised without a box: the transaction still holds its locks. The
    // caller rolls back and then shows the text (caption "Eroare STOC").
    throw EroareStocNegativ(textStocNegativ(cantitate.valoare()));
}

void MotorStoc::anuleazaAlocariStocDocument(int idDoc)
{
    if (!m_validareStoc)
        return;
    // The left join keeps charges whose entry is NULL or no longer exists; an inner join would
    // leave them behind. The rows come in entry movement order, which need not be the lock order
    // of blocheazaLoturi, so a caller undoing several documents takes the locks beforehand.
    platform::Query alocari(m_db);
    alocari.setSql(QStringLiteral(
        "SELECT ms.idmiscare_intrare, ms.idmiscare_iesire, ms.cantitate_iesire, me.idrepernir, me.inventar "
        "FROM miscarestoc AS ms INNER JOIN miscare AS m ON ms.idmiscare_iesire = m.idmiscare "
        "LEFT JOIN miscare AS me ON ms.idmiscare_intrare = me.idmiscare "
        "WHERE m.iddoc = :piddoc ORDER BY ms.idmiscare_intrare, ms.idmiscare_iesire"));
    alocari.setParam(QStringLiteral("piddoc"), idDoc);
    alocari.open();

    // Subtracting the signed charge undoes it in both directions: with a balance of 6, undoing an
    // exit of -4 gives 6 - (-4) = 10, and undoing a return of 4 gives 2.
    platform::Query sold(m_db);
    sold.setSql(QStringLiteral("UPDATE reperenir SET stoc_ramas_recep = stoc_ramas_recep - :pcant "
                               "WHERE idrepernir = :pidrepernir "));
    // Each charge stores the balance it left, so removing one shifts those recorded for later
    // exits of the same entry, later meaning a higher idmiscare_iesire. An entry of 10 with exits
    // of -4 and -3 has 6 and 3 recorded; undoing the first turns the 3 into 7.
    platform::Query ulterioare(m_db);
    ulterioare.setSql(QStringLiteral("UPDATE miscarestoc SET stoc_ramas = stoc_ramas - :pcant "
                                     "WHERE idmiscare_intrare = :pidmiscare_intrare "
                                     "AND idmiscare_iesire > :pidmiscare_iesire"));
    platform::Query sterge(m_db);
    sterge.setSql(QStringLiteral("DELETE FROM miscarestoc WHERE idmiscare_intrare = :pidmiscare_intrare "
                                 "AND idmiscare_iesire = :pidmiscare_iesire"));
    // Needs its own statement, because in SQL a comparison with NULL using = matches no row.
    platform::Query stergeFaraIntrare(m_db);
    stergeFaraIntrare.setSql(QStringLiteral("DELETE FROM miscarestoc WHERE idmiscare_intrare IS NULL "
                                            "AND idmiscare_iesire = :pidmiscare_iesire"));

    // The deletes go by entry and exit, so two charges with the same pair disappear together on
    // the first pass. The balance updates still run once for each row read, so both quantities are
    // given back.
    for (alocari.first(); !alocari.eof(); alocari.next()) {
        const int idIesire = alocari.field(QStringLiteral("idmiscare_iesire")).asInteger();
        if (alocari.field(QStringLiteral("idmiscare_intrare")).isNull()) {
            // A charge that found no entry gave nothing to any line.
            stergeFaraIntrare.setParam(QStringLiteral("pidmiscare_iesire"), idIesire);
            stergeFaraIntrare.exec();
            continue;
        }
        const int idIntrare = alocari.field(QStringLiteral("idmiscare_intrare")).asInteger();
        const QString cant = cantitateCamp(alocari, QStringLiteral("cantitate_iesire")).text();
        const int idRepernir = alocari.field(QStringLiteral("idrepernir")).asInteger();
        const bool inventar = alocari.field(QStringLiteral("inventar")).asInteger() == 1;
        // An entry of an inventory names an inventory line, not a receipt line,
        // and an entry deleted with its cancelled note names none.
        if (idRepernir > 0 && !inventar) {
            sold.setParam(QStringLiteral("pcant"), cant);
            sold.setParam(QStringLiteral("pidrepernir"), idRepernir);
            sold.exec();
        }
        // Runs for inventory entries too: they have no receipt line to refill, but their charges
        // carry recorded balances like the others.
        ulterioare.setParam(QStringLiteral("pcant"), cant);
        ulterioare.setParam(QStringLiteral("pidmiscare_intrare"), idIntrare);
        ulterioare.setParam(QStringLiteral("pidmiscare_iesire"), idIesire);
        ulterioare.exec();
        sterge.setParam(QStringLiteral("pidmiscare_intrare"), idIntrare);
        sterge.setParam(QStringLiteral("pidmiscare_iesire"), idIesire);
        sterge.exec();
    }
}

CantitateStoc MotorStoc::stocRamasReceptie(int idRepernir)
{
    // A plain read without a lock, so another connection may change the balance right after it.
    // The charging methods take the balance from their own update instead.
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = :pidrepernir"));
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.open();
    return q.isEmpty() ? CantitateStoc() : cantitateCamp(q, QStringLiteral("stoc_ramas_recep"));
}

double MotorStoc::citesteStocRamasReceptie(int idRepernir)
{
    // The conversion to double can round; the engine's own arithmetic stays in CantitateStoc.
    return stocRamasReceptie(idRepernir).valoare();
}

bool MotorStoc::verificaFaraStoc(int idReper, int idGestiune, const QString &mesaj)
{
    platform::Query q(m_db);
    // Stock is summed from the movements, not from the batch balances, and the stock keeping
    // option is not consulted, so the check also works while allocation is off.
    q.setSql(QStringLiteral("select sum(m.cantitate) AS stoc, m.idreper, m.idgestiune, m.um      FROM miscare m     "
                            "WHERE m.idreper=:ppidreper and m.idgestiune=:pidgest     group by 2,3,4 "));
    q.setParam(QStringLiteral("ppidreper"), idReper);
    q.setParam(QStringLiteral("pidgest"), idGestiune);
    q.open();
    // No row means no movements and counts as 0. A sum of 0.009 comes to 0 hundredths and answers
    // true, 0.01 comes to 1 and goes on to the message, and a negative sum answers true as well.
    const CantitateStoc stoc = q.isEmpty() ? CantitateStoc() : cantitateCamp(q, QStringLiteral("stoc"));
    // Hundredths, truncated towards 0: less than 0.01 counts as no stock.
    if (stoc.unitati() / (CantitateStoc::unitate / 100) <= 0)
        return true;
    if (!mesaj.trimmed().isEmpty())
        platform::ui::warning(mesaj, QStringLiteral("Atentionare"));
    return false;
}

bool MotorStoc::existaAlocariPeDocument(int idDoc)
{
    platform::Query q(m_db);
    // Looks from the entry side: charges that others made against this document's entries, where
    // anuleazaAlocariStocDocument looks for charges made by the document's own movements. A count
    // returns a row even when nothing matches, so the field is read without an empty check.
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM miscarestoc WHERE idmiscare_intrare IN "
                            "(SELECT idmiscare FROM miscare WHERE iddoc = :piddoc)"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    return q.field(QStringLiteral("nr")).asInteger() > 0;
}

int MotorStoc::citesteIdMiscare(int idReper, int idGestiune, int idDoc)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT idmiscare FROM miscare WHERE idreper = :pidreper AND idgestiune = :pidgestiune "
                            "AND iddoc = :piddoc"));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("idmiscare")).asInteger();
}

void motorstoc::dauInapoiStoculDocumentelor(platform::Database &db, bool validareStoc, const QList<int> &documente)
{
    if (documente.isEmpty())
        return;
    // Works in two passes: first it gathers the lines of all the documents and locks them
    // together, then it undoes one document after another. Locking per document would take the
    // rows in document order and could deadlock with a save that holds some of them.
    MotorStoc motor(db, validareStoc);
    if (validareStoc) {
        QList<QPair<int, int>> produse;
        QList<int> loturi;
        for (const int idDoc : documente) {
            // DISTINCT removes repeats within one document; the contains test removes those across
            // documents.
            platform::Query p(db);
            p.setSql(QStringLiteral("SELECT DISTINCT idreper, idgestiune FROM miscare WHERE iddoc = :piddoc "
                                    "AND idreper IS NOT NULL AND idgestiune IS NOT NULL"));
            p.setParam(QStringLiteral("piddoc"), idDoc);
            p.open();
            for (p.first(); !p.eof(); p.next()) {
                const QPair<int, int> cheie{p.field(0).asInteger(), p.field(1).asInteger()};
                if (!produse.contains(cheie))
                    produse << cheie;
            }
            // Lines already charged are collected by id because the undo will refill them even if
            // they are empty now. A line brought to 0 fails the positive stock test that
            // blocheazaLoturi applies to products, so without its id it would stay unlocked.
            // Charges without an entry drop out of the joins, as they have no line to lock.
            platform::Query l(db);
            l.setSql(QStringLiteral("SELECT DISTINCT me.idrepernir FROM miscarestoc ms "
                                    "JOIN miscare m ON m.idmiscare = ms.idmiscare_iesire "
                                    "JOIN miscare me ON me.idmiscare = ms.idmiscare_intrare "
                                    "WHERE m.iddoc = :piddoc AND me.idrepernir IS NOT NULL"));
            l.setParam(QStringLiteral("piddoc"), idDoc);
            l.open();
            for (l.first(); !l.eof(); l.next())
                if (!loturi.contains(l.field(0).asInteger()))
                    loturi << l.field(0).asInteger();
        }
        // Has to come before the first undo, whose updates would otherwise take row locks in their
        // own order.
        motor.blocheazaLoturi(produse, loturi);
    }
    // With validareStoc off each call returns at once. A document listed twice does no harm: its
    // charges are already deleted the second time, so nothing is given back again.
    for (const int idDoc : documente)
        motor.anuleazaAlocariStocDocument(idDoc);
}
