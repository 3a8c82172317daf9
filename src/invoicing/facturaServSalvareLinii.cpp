// The lines of a saved free invoice, their stock exits and the totals per VAT rate.
#include "invoicing/facturaServSalvare.h"
#include "invoicing/facturaServSalvareInterne.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/serverprepared.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "platform/ui/dialogs.h"

#include <QMap>

using namespace salvarefactura;

namespace {

// Blank text becomes null, but other text keeps its outer blanks, unlike textSauNul in the
// collecting code.
QVariant textSauNulFacturaServSalvareLinii(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// Adds the optional parts in a fixed order: product code, bar code, lot, expiry date. With the
// first three present, "X" becomes "X (A1)(123) (LOT7)". The result is stored as the line's name,
// so a later change of the options does not alter lines already saved.
QString SalvareFacturaServ::compuneDenumireLinie(const LinieFacturaServ &linie)
{
    QString denumire = linie.denumire;
    if (m_date.afiseazaCodProdus && !linie.cod.isEmpty())
        denumire += QStringLiteral(" (") + linie.cod + QLatin1Char(')');
    // The bar code is read from the product table with one query per product line, and only when
    // the option is on. A product that is not found or has no bar code adds nothing.
    if (m_date.numeCuCodBare && linie.idReper > 0) {
        platform::Query q(m_db);
        pregateste(q, QStringLiteral("SELECT codbare FROM nomenclator WHERE idreper = :pidreper "),
                   {{QStringLiteral("pidreper"), linie.idReper}});
        q.open();
        const QString codBare = q.isEmpty() ? QString() : q.field(0).asString();
        if (!codBare.isEmpty())
            denumire += QLatin1Char('(') + codBare + QLatin1Char(')');
    }
    if (m_date.numeCuLot && !linie.lot.isNull())
        denumire += QStringLiteral(" (LOT") + linie.lot.toString() + QLatin1Char(')');
    if (m_date.numeCuDataExpirare && !linie.dataExpirareText.isEmpty())
        denumire += QStringLiteral(" (Exp.") + linie.dataExpirareText + QLatin1Char(')');
    return denumire;
}

// Writes the invoice lines in one pass. Locks come first: the delivery note lines, then the
// batches. After that each line lowers its note if there is one, is inserted together with its
// stock exit, and has that exit allocated to batches. The first failure leaves its messages in the
// deferred list and is thrown on, so the caller must end the transaction; the lines after it are
// not written.
void SalvareFacturaServ::salveazaRepereFactura(int idDoc)
{
    const DateFacturaServ &d = m_date;
    // An invoice of delivery notes moves stock only for notes that did not.
    const bool miscaStoc = d.laAvize ? d.iesiriDinFactura : !d.proforma && !d.oferta;
    if (d.laAvize)
        blocheazaLiniiAviz();
    QMap<QPair<int, int>, int> metode = miscaStoc ? citesteMetodeStoc() : QMap<QPair<int, int>, int>();
    // The locks for the whole invoice are requested in one call before the first line is written.
    // A line with a chosen receipt line locks that batch; the others lock by product and
    // warehouse, with repeated pairs left out. Lines without a product or entered without
    // validation need no lock, because alocaIesire does not allocate them.
    if (miscaStoc && d.validareStoc) {
        QList<QPair<int, int>> produse;
        QList<int> loturi;
        for (const LinieFacturaServ &l : d.linii) {
            if (l.idReper <= 0 || l.faraValidareStoc != QLatin1String("0"))
                continue;
            if (l.idReperNir > 0)
                loturi << l.idReperNir;
            else if (!produse.contains(QPair<int, int>(l.idReper, l.idGestiune)))
                produse << QPair<int, int>(l.idReper, l.idGestiune);
        }
        MotorStoc(m_db, true).blocheazaLoturi(produse, loturi);
    }
    for (int i = 0; i < d.linii.size(); ++i) {
        const LinieFacturaServ &l = d.linii.at(i);
        try {
            // Done before the insert, so that a quantity already invoiced elsewhere is refused
            // before the line is written.
            if (d.laAvize)
                scadeCantitateAviz(l);
            Insert ins(QStringLiteral("repereaviz"));
            // A line from a delivery note whose stock has already moved gets NULL here and is tied
            // to the invoice through idfactura further down. When stock does move the value is not
            // NULL, and the exit statement relies on that: it reuses the parameter piddoc, which
            // camp binds for non-null values only.
            ins.camp(QStringLiteral("iddoc"), !d.laAvize || miscaStoc ? QVariant(idDoc) : QVariant())
                .camp(QStringLiteral("cod"), l.cod)
                .camp(QStringLiteral("denprodus"), compuneDenumireLinie(l))
                .camp(QStringLiteral("pretfaratva"), numar(l.pret))
                .camp(QStringLiteral("valfaratva"), numar(l.valoare))
                .camp(QStringLiteral("pozfact"), i + 1)
                .camp(QStringLiteral("nrzecimalepu"), d.zecimalePret);
            // Without a typed quantity both columns are left out of the insert, so the row takes
            // their database defaults instead of 0 and a unit.
            if (l.areCantitate)
                ins.camp(QStringLiteral("cantitate"), numar(l.cantitate)).camp(QStringLiteral("um"), l.um);
            if (l.areCoeficient)
                ins.camp(QStringLiteral("coeficient"), numar(l.coeficient))
                    .camp(QStringLiteral("descrcoef"), l.descriereCoeficient)
                    .camp(QStringLiteral("cotatvacoef"), l.cotaTvaCoeficient);
            if (l.areCotaTva)
                ins.camp(QStringLiteral("cotatva"), numar(l.cotaTva));
            // These calls also bind pidreper and pidgestiune, which the product group, the
            // translations and the stock exit below refer to by name. Renaming a column here
            // changes the parameter name too.
            if (l.idReper > 0)
                ins.camp(QStringLiteral("idreper"), l.idReper).camp(QStringLiteral("idgestiune"), l.idGestiune);
            QVariant faraTva = textSauNulFacturaServSalvareLinii(l.faraTva);
            // The two known values are stored as numbers. Other text is bound as it stands, and
            // blank becomes NULL.
            if (l.faraTva == QLatin1String("1") || l.faraTva == QLatin1String("0"))
                faraTva = l.faraTva.toInt();
            ins.camp(QStringLiteral("idreperavizstorno"), l.idReperAvizStorno)
                .camp(QStringLiteral("faratva"), faraTva)
                .camp(QStringLiteral("idacciza"), l.idAcciza)
                .camp(QStringLiteral("valacciza"), l.valAcciza)
                .camp(QStringLiteral("taxareinversa"), l.taxareInversa)
                .camp(QStringLiteral("cursschimb"), d.laAvize ? l.cursSchimbLinie : d.cursSchimbLinii);
            // Ties the new line to the invoice and to the note line it came from.
            // m_rezultat.idFactura must already hold the id of the saved invoice.
            if (d.laAvize)
                ins.camp(QStringLiteral("idfactura"), m_rezultat.idFactura)
                    .camp(QStringLiteral("i_idreperaviz"), l.idReperAviz)
                    .camp(QStringLiteral("pozaviz"), l.pozAviz)
                    .camp(QStringLiteral("nrcomandaclient"), l.nrComandaClient)
                    .expresie(QStringLiteral("datacomandaclient"), QStringLiteral("CAST(:pdatacomandaclient AS DATE)"))
                    .parametru(QStringLiteral("pdatacomandaclient"), l.dataComandaClient);
            // The group is looked up by product and warehouse together; a pair missing from
            // gest_nom gives NULL. A line without a product gets NULL directly, since the
            // parameters of the lookup are not bound for it.
            if (l.idReper > 0)
                ins.expresie(QStringLiteral("idgrupaprodus"),
                             QStringLiteral("(SELECT idgrupaprodus FROM gest_nom WHERE idreper = :pidreper "
                                            "AND idgestiune = :pidgestiune)"));
            else
                ins.camp(QStringLiteral("idgrupaprodus"), QVariant());
            // Bound through an expression rather than camp, so the statement text stays the same
            // with or without a date: camp would write a literal NULL and make a second variant of
            // the text to prepare. A null date passes through the CAST as NULL.
            ins.expresie(QStringLiteral("dataexpirare"), QStringLiteral("CAST(:pdataexpirare AS DATE)"))
                .parametru(QStringLiteral("pdataexpirare"), l.dataExpirare)
                .camp(QStringLiteral("lot"), l.lot)
                .camp(QStringLiteral("idrepernir"), l.idReperNirLot)
                .camp(QStringLiteral("bonus"), l.bonus ? QVariant(1) : QVariant())
                .camp(QStringLiteral("idtiptva"), d.idTipTvaLinii)
                .camp(QStringLiteral("cardfidelitate"), d.cardFidelitate)
                .camp(QStringLiteral("cardfidelitatecotadiscount"), d.cardFidelitateCotaDiscount)
                .camp(QStringLiteral("codalternativ"), l.codAlternativ);

            // One statement per line: the line, the translations of its
            // product's name and, on an invoice, its stock exit.
            Parametri parametri = ins.parametri();
            // The insert returns its new id to the other parts of the same statement. They have to
            // take it from "linie", because PostgreSQL does not let them see the new row in
            // repereaviz itself.
            QString sql = QStringLiteral("WITH linie AS (") + ins.sql(QStringLiteral("idreperaviz")) + QLatin1Char(')');
            // Nothing below reads from "traduceri", yet PostgreSQL runs an inserting WITH part to
            // its end regardless. A product without translations simply adds no rows.
            if (l.idReper > 0)
                sql += QStringLiteral(", traduceri AS (INSERT INTO repereaviztraducere (idreperaviz, limba, traducere) "
                                      "SELECT linie.idreperaviz, t.limba, t.denreper_tradus FROM linie, denrepertraducere t "
                                      "WHERE t.iddenreper = (SELECT iddenreper FROM nomenclator WHERE idreper = :pidreper))");
            const bool cuIesire = miscaStoc && l.idReper > 0;
            // sqlMiscareIesire also appends its own parameters to the list, so this must stay
            // ahead of the two loops that declare and bind them.
            if (cuIesire)
                sql += QStringLiteral(", iesire AS (") + sqlMiscareIesire(l, parametri) + QLatin1Char(')');
            // Both parts return one row, so their join gives a single row with the two ids.
            // Without an exit the second column is NULL and is not read.
            sql += cuIesire ? QStringLiteral(" SELECT linie.idreperaviz, iesire.idmiscare FROM linie, iesire")
                            : QStringLiteral(" SELECT linie.idreperaviz, NULL FROM linie");
            // Kept prepared on the server: one text per kind of line serves
            // every line; each value goes where a literal would.
            QList<QPair<QString, QString>> tipuri;
            // The type "unknown" leaves PostgreSQL to infer each parameter's type from the place
            // where it is used, as it does for a quoted literal.
            for (const auto &p : std::as_const(parametri))
                tipuri.append({p.first, QStringLiteral("unknown")});
            platform::Query q(m_db);
            platform::setServerPrepared(m_db, q, sql, tipuri);
            for (const auto &p : std::as_const(parametri))
                q.setParam(p.first, p.second);
            q.open();
            // The allocation needs the id of the movement, so it can start only after the
            // statement has run.
            if (cuIesire)
                alocaIesire(l, q.field(1).asInteger(), metode);
        } catch (const std::exception &e) {
            // A stock shortage leaves two messages, this one and the general one below. They are
            // queued rather than shown, because the transaction still holds its locks.
            if (dynamic_cast<const EroareStocNegativ *>(&e))
                mesaj(textEroare(e), QStringLiteral("Eroare STOC"), platform::ui::Icon::Warning);
            if (d.laAvize) {
                mesaj(QStringLiteral("Eroare la actualizarea cantitatilor!\r\n Va rugam contactati suportul tehnic!\r\n")
                          + textEroare(e),
                      QStringLiteral("Mesaj eroare"), platform::ui::Icon::Warning);
                throw;
            }
            // The position given is the one stored in pozfact, counted from 1, so the operator can
            // find the line on the invoice.
            mesaj(QStringLiteral("Eroare - salvare factura pozitia ") + QString::number(i + 1) + QStringLiteral("\r\n")
                      + textEroare(e),
                  QStringLiteral("Eroare"), platform::ui::Icon::Warning);
            throw;
        }
    }
}

void SalvareFacturaServ::blocheazaLiniiAviz()
{
    // The note lines are locked in the order of their ids before any is
    // lowered: two operators invoicing the same notes wait for each other
    // here, and the second reads the quantities the first left.
    QStringList id;
    // The ids travel as one array text such as {12,15}, so a single parameter serves whatever the
    // number of lines. An id that occurs twice does no harm, since ANY matches its row once.
    for (const LinieFacturaServ &l : m_date.linii)
        id << QString::number(l.idReperAviz);
    platform::Query q(m_db);
    pregateste(q,
               QStringLiteral("SELECT idreperaviz FROM repereaviz WHERE idreperaviz = ANY (CAST(:pid AS integer[])) "
                              "ORDER BY idreperaviz FOR UPDATE"),
               {{QStringLiteral("pid"), QString(QLatin1Char('{') + id.join(QLatin1Char(',')) + QLatin1Char('}'))}});
    // The rows returned are not used; opening the query is what takes the locks, and they last
    // until the transaction ends.
    q.open();
}

void SalvareFacturaServ::scadeCantitateAviz(const LinieFacturaServ &l)
{
    // The quantity the operator saw left must still be there: what another
    // invoice took meanwhile cannot be invoiced a second time. An ordinary
    // line is then lowered to no less than 0; a reversal line (negative
    // quantities) may go below 0.
    platform::Query q(m_db);
    // No lock is asked for here because blocheazaLiniiAviz has already taken it, so the quantity
    // cannot change between this read and the update below.
    pregateste(q,
               QStringLiteral("SELECT cantitate_ramasa FROM repereaviz WHERE idreperaviz = :pid"),
               {{QStringLiteral("pid"), l.idReperAviz}});
    q.open();
    // Without this test a deleted note line would go unnoticed, because the update below would
    // change no row and raise no error.
    if (q.isEmpty())
        throw platform::DbError(QStringLiteral("Linia de aviz ") + QString::number(l.idReperAviz)
                                    + QStringLiteral(" nu mai exista."),
                                q.sql());
    const double ramas = q.field(0).asFloat();
    constexpr double eps = 1e-9;
    // The operator may invoice more than the note had left, so the smaller of the two quantities
    // is required. With 10 loaded and 4 invoiced, 3 left is refused and 5 passes; with 12
    // invoiced, 10 left is enough. Reversals mirror this: for -4 out of -10, -3 left is refused
    // and -5 passes. eps keeps floating-point noise from causing a refusal.
    const bool luata = l.cantitate >= 0 ? ramas + eps < qMin(l.cantitate, l.cantitateRamasaIncarcata)
                                        : ramas - eps > qMax(l.cantitate, l.cantitateRamasaIncarcata);
    if (luata)
        throw platform::DbError(QStringLiteral("Produsul ") + l.denumire
                                    + QStringLiteral(" a fost facturat intre timp din acelasi aviz: mai sunt de facturat ")
                                    + QString::number(ramas, 'g', 15) + QStringLiteral(". Reincarcati avizul."),
                                q.sql());
    // Invoicing 12 when 10 are left stores 0, not -2. A reversal line, known by its
    // idreperavizstorno, takes the plain difference: -10 less -4 leaves -6.
    executa(m_db,
            QStringLiteral("UPDATE repereaviz SET cantitate_ramasa = CASE WHEN cantitate_ramasa - :pcantitate < 0 "
                           "AND idreperavizstorno IS NULL THEN 0 ELSE cantitate_ramasa - :pcantitate END "
                           "WHERE idreperaviz = :pid"),
            {{QStringLiteral("pcantitate"), numar(l.cantitate)}, {QStringLiteral("pid"), l.idReperAviz}});
}

// Returns an insert meant to stand inside the WITH of the line's statement, not to run alone. It
// adds its own parameters to the list and counts on piddoc, pidreper, pidgestiune and, for a
// reversal, pidreperavizstorno being bound already by the line. Its own names end in "iesire"
// because pcantitate is already taken, with the opposite sign: a sale of 3 is written as -3 here,
// a reversal of -3 as 3.
QString SalvareFacturaServ::sqlMiscareIesire(const LinieFacturaServ &l, Parametri &parametri)
{
    // The exit of the line just written (its id comes from "linie"); the
    // quantity with its sign inverted: negative for a sale.
    parametri.append({QStringLiteral("pcantitateiesire"), numar(-l.cantitate)});
    parametri.append({QStringLiteral("pdatadociesire"), m_date.dataSql});
    // The unit has a parameter of its own because the line binds one only when a quantity was
    // typed.
    parametri.append({QStringLiteral("pumiesire"), l.um});
    QString storno = QStringLiteral("NULL");
    // The subquery refers to a parameter that the line binds under this same condition. Should
    // several exits match, the one with the lowest id is taken; if none does, the column stays
    // NULL.
    if (!l.idReperAvizStorno.isNull()) {
        // The exit of the reversed line: its own document, this product and warehouse.
        storno = QStringLiteral("(SELECT m.idmiscare FROM miscare m, repereaviz ra "
                                "WHERE ra.idreperaviz = :pidreperavizstorno AND m.idreperaviz = ra.idreperaviz "
                                "AND m.iddoc = ra.iddoc AND m.idreper = :pidreper AND m.idgestiune = :pidgestiune "
                                "AND m.idtipmiscare = 2 ORDER BY m.idmiscare LIMIT 1)");
    }
    // The returned id is what the outer SELECT hands to alocaIesire.
    return QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                          "idmiscarestorno, idreperaviz) SELECT :piddoc, :pidgestiune, :pidreper, "
                          "CAST(:pcantitateiesire AS numeric), :pumiesire, CAST(:pdatadociesire AS DATE), 2, ")
        + storno + QStringLiteral(", linie.idreperaviz FROM linie RETURNING idmiscare");
}

QMap<QPair<int, int>, int> SalvareFacturaServ::citesteMetodeStoc()
{
    // The stock methods of the products the lines allocate by method, read
    // together; citesteMetodaStocProdus gives (and stores) the missing ones.
    QMap<QPair<int, int>, int> metode;
    // Without validation nothing is allocated, so no method is needed and the query is saved.
    if (!m_date.validareStoc)
        return metode;
    QStringList chei;
    Parametri parametri;
    for (const LinieFacturaServ &l : m_date.linii) {
        // Must agree with the conditions in alocaIesire: a line with a chosen receipt line is
        // served from that batch and needs no method.
        if (l.idReper <= 0 || l.faraValidareStoc != QLatin1String("0") || l.idReperNir > 0)
            continue;
        // The number of pairs gathered so far makes the parameter names unique: pr0 and pg0 for
        // the first, pr1 and pg1 for the next.
        const QString n = QString::number(chei.size());
        chei << QStringLiteral("(:pr%1, :pg%1)").arg(n);
        parametri.append({QStringLiteral("pr") + n, l.idReper});
        parametri.append({QStringLiteral("pg") + n, l.idGestiune});
    }
    if (chei.isEmpty())
        return metode;
    platform::Query q(m_db);
    pregateste(q,
               QStringLiteral("SELECT m.idreper, m.idgestiune, m.idmetodastoc FROM metodastocreper m "
                              "JOIN (VALUES ") + chei.join(QStringLiteral(", "))
                   + QStringLiteral(") AS c (idreper, idgestiune) ON m.idreper = CAST(c.idreper AS integer) "
                                    "AND m.idgestiune = CAST(c.idgestiune AS integer)"),
               parametri);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QPair<int, int> cheie{q.field(0).asInteger(), q.field(1).asInteger()};
        // A product on several lines comes back once for each of them, and the first positive
        // method is kept. Rows with a method of 0 or less are skipped, so alocaIesire treats those
        // products as having none.
        if (!metode.contains(cheie) && q.field(2).asInteger() > 0)
            metode.insert(cheie, q.field(2).asInteger());
    }
    return metode;
}

// Spreads the exit just written over the batches in stock. The map of methods is passed by
// reference and filled on the way, so a method found for one line serves the later lines with the
// same product and warehouse.
void SalvareFacturaServ::alocaIesire(const LinieFacturaServ &l, int idMiscare, QMap<QPair<int, int>, int> &metode)
{
    // Only a line entered with stock validation is allocated, while
    // validation (option 2) is on.
    if (!m_date.validareStoc || l.faraValidareStoc != QLatin1String("0"))
        return;
    // Stays in force when the line names its receipt line; otherwise the method of the product in
    // its warehouse replaces it.
    int metoda = MetodaSelectiv;
    if (l.idReperNir <= 0) {
        const QPair<int, int> cheie{l.idReper, l.idGestiune};
        // The window stores the missing methods before the transaction
        // (pregatesteStocFactura); a save run without it stores them here,
        // without the notice.
        if (!metode.contains(cheie))
            metode.insert(cheie, citesteMetodaStocProdus(m_db, l.idReper, l.idGestiune, m_date.dataFactura, false));
        metoda = metode.value(cheie);
    }
    // The quantity carries the same inverted sign as the movement row it belongs to, so a sale is
    // passed as a negative number.
    MotorStoc(m_db, true).descarcaIesireDinStoc(l.idReperNir, idMiscare, CantitateStoc::dinDouble(-l.cantitate), metoda,
                                                l.idReper, l.idGestiune);
}

bool pregatesteStocFactura(platform::Database &db, const DateFacturaServ &d)
{
    // Before the transaction: the stock method of every product the lines
    // allocate by method (a warehouse without one is set to FIFO, with its
    // notice), and a chosen batch that cannot cover what the lines take from
    // it (the warning, and the save stops). The transaction checks the
    // batches again under their locks.
    if (!d.validareStoc || d.proforma || d.oferta)
        return true;
    // The quantities are added up per batch, since several lines may draw on the same one: lines
    // of 4 and 3 from a batch holding 5 pass one by one but fail together. The second map keeps
    // the quantity of the first line for the warning.
    QMap<int, CantitateStoc> dinLot;
    QMap<int, double> primaCantitate;
    QList<QPair<int, int>> produse;
    for (const LinieFacturaServ &l : d.linii) {
        // The same lines are skipped as in salveazaRepereFactura, so this check covers the batches
        // that will be locked and drawn from later.
        if (l.idReper <= 0 || l.faraValidareStoc != QLatin1String("0"))
            continue;
        if (l.idReperNir > 0) {
            dinLot[l.idReperNir] = dinLot.value(l.idReperNir) + CantitateStoc::dinDouble(l.cantitate);
            if (!primaCantitate.contains(l.idReperNir))
                primaCantitate.insert(l.idReperNir, l.cantitate);
        } else if (!produse.contains(QPair<int, int>(l.idReper, l.idGestiune))) {
            // Each pair is kept once, so a missing method is asked for and announced once, however
            // many lines share it.
            produse << QPair<int, int>(l.idReper, l.idGestiune);
        }
    }
    if (!produse.isEmpty()) {
        // The methods that exist, read together; only a missing one costs more.
        QStringList chei;
        for (const auto &p : std::as_const(produse))
            chei << QStringLiteral("(%1, %2)").arg(p.first).arg(p.second);
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT DISTINCT idreper, idgestiune FROM metodastocreper WHERE idmetodastoc > 0 "
                                "AND (idreper, idgestiune) IN (VALUES %1)")
                     .arg(chei.join(QStringLiteral(", "))));
        q.open();
        // Pairs that already have a method are struck off, and what remains in the list are the
        // missing ones.
        for (q.first(); !q.eof(); q.next())
            produse.removeAll(QPair<int, int>(q.field(0).asInteger(), q.field(1).asInteger()));
        // Called for what it stores; the method it returns is not needed here. The later save then
        // finds the method in the table.
        for (const auto &p : std::as_const(produse))
            citesteMetodaStocProdus(db, p.first, p.second, d.dataFactura);
    }
    MotorStoc motor(db, true);
    for (auto it = dinLot.constBegin(); it != dinLot.constEnd(); ++it) {
        // The comparison is made on CantitateStoc values, and a batch used up exactly to zero is
        // accepted.
        if (motor.stocRamasReceptie(it.key()) - it.value() < CantitateStoc()) {
            // A box may open here because the transaction has not started. The first batch that
            // falls short ends the check, so the operator gets one warning, and the quantity is
            // passed negative, as for an exit.
            platform::ui::ask({QStringLiteral("Eroare STOC"), textStocNegativ(-primaCantitate.value(it.key())),
                               platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
            return false;
        }
    }
    return true;
}

void SalvareFacturaServ::salveazaTotaluriTva(int idFactura)
{
    // One row per rate, as the invoice's totals were computed: their VAT adds
    // up to the invoice's VAT.
    const QList<calcultva::TotalCota> &cote = m_date.totaluriPeCote;
    // An insert with an empty VALUES list would not be valid SQL.
    if (cote.isEmpty())
        return;
    QStringList randuri;
    Parametri parametri{{QStringLiteral("pidfactura"), idFactura}};
    for (int i = 0; i < cote.size(); ++i) {
        const calcultva::TotalCota &c = cote.at(i);
        const QString n = QString::number(i);
        // The rows share pidfactura and number their other parameters: the first rate uses
        // pcotatva0, the second pcotatva1. arg replaces each %1 in the text with the same number.
        randuri << QStringLiteral("(:pidfactura, CAST(:pcotatva%1 AS numeric), CAST(:ptotalfaratva%1 AS numeric), "
                                  "CAST(:ptotaltva%1 AS numeric))").arg(n);
        parametri.append({QStringLiteral("pcotatva") + n, numar(c.cota)});
        // The amounts are bound as the text made by textBani and cast to numeric, so they do not
        // pass through a double on their way to the table.
        parametri.append({QStringLiteral("ptotalfaratva") + n, calcultva::textBani(c.baza)});
        parametri.append({QStringLiteral("ptotaltva") + n, calcultva::textBani(c.tva)});
    }
    // One statement writes the whole set, so either the rows of all the rates are stored or none
    // is.
    executa(m_db,
            QStringLiteral("INSERT INTO facturatotaluritva (idfactura, cotatva, totalfaratva, totaltva) VALUES ")
                + randuri.join(QStringLiteral(", ")),
            parametri);
}
