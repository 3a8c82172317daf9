#include "stock/motorStoc.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "stock/metodaStoc.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

CantitateStoc cantitateCamp(const platform::Query &q, const QString &camp)
{
    return CantitateStoc::dinText(q.field(camp).asExactText());
}

} // namespace

QString formateazaCantitate(double valoare, int zecimale)
{
    const platform::FormatSettings &fs = platform::formatSettings();
    const QString text = QString::number(std::fabs(valoare), 'f', zecimale);
    const int punct = text.indexOf(QLatin1Char('.'));
    const QString intreg = punct < 0 ? text : text.left(punct);
    QString grupat;
    for (int i = 0; i < intreg.size(); ++i) {
        if (i > 0 && (intreg.size() - i) % 3 == 0)
            grupat += fs.thousandSeparator;
        grupat += intreg.at(i);
    }
    if (punct >= 0)
        grupat += fs.decimalSeparator + text.mid(punct + 1);
    const bool negativ = valoare < 0 && std::any_of(text.begin(), text.end(), [](QChar c) {
                             return c.isDigit() && c != QLatin1Char('0');
                         });
    return negativ ? QLatin1Char('-') + grupat : grupat;
}

MotorStoc::MotorStoc(platform::Database &db, bool validareStoc)
    : m_db(db)
    , m_validareStoc(validareStoc)
{
}

MotorStoc MotorStoc::principal()
{
    TprincipalFM *p = principalFM();
    return MotorStoc(p->facturareDB, p->optiune2 != 0);
}

void MotorStoc::descarcaIesireDinStoc(int idRepernir, int idMiscare, double cantitate, int idMetodaStoc)
{
    descarcaIesireDinStoc(idRepernir, idMiscare, CantitateStoc::dinDouble(cantitate), idMetodaStoc);
}

void MotorStoc::descarcaIesireDinStoc(int idRepernir, int idMiscare, CantitateStoc cantitate, int idMetodaStoc)
{
    if (!m_validareStoc)
        return;
    if (idRepernir > 0)
        descarcaPeLotAles(idRepernir, idMiscare, cantitate, idMetodaStoc);
    else
        descarcaPeLoturi(idMiscare, cantitate, idMetodaStoc);
}

void MotorStoc::descarcaPeLotAles(int idRepernir, int idMiscare, CantitateStoc cantitate, int idMetodaStoc)
{
    // The update takes the line's row lock; the balance it returns is this
    // transaction's own.
    const CantitateStoc stocRamas = adunaLaStocRamas(idRepernir, cantitate);
    insereazaAlocare(miscareIntrare(idRepernir), idMiscare, cantitate, stocRamas, idMetodaStoc);
    if (stocRamas < CantitateStoc())
        stocNegativ(cantitate);
}

void MotorStoc::descarcaPeLoturi(int idMiscare, CantitateStoc cantitate, int idMetodaStoc)
{
    // The candidates of the exit's product and warehouse, a few at a time in
    // the method's order, each with its entry movement. They are locked as
    // they are read: a concurrent allocation of the same lines waits here
    // until this transaction ends and then reads what is left (a line emptied
    // meanwhile no longer qualifies and the next one comes instead). Lines
    // read but not needed stay locked until the end of the transaction, which
    // only makes a concurrent exit of the same product wait a little longer.
    const QString ordine = idMetodaStoc == MetodaLifo
                               ? QStringLiteral(" ORDER BY d.datadoc DESC, d.iddoc DESC, rn1.idrepernir DESC  ")
                               : QStringLiteral(" ORDER BY d.datadoc ASC, d.iddoc ASC, rn1.idrepernir ASC ");
    platform::Query candidati(m_db);
    candidati.setSql(
        QStringLiteral("SELECT rn1.idrepernir, rn1.stoc_ramas_recep, "
                       "(SELECT me.idmiscare FROM miscare AS me WHERE me.idrepernir = rn1.idrepernir "
                       "AND me.idtipmiscare = 1 AND (me.inventar IS NULL OR me.inventar <> 1) "
                       "ORDER BY me.idmiscare LIMIT 1) AS idmiscare_intrare "
                       "FROM reperenir AS rn1 INNER JOIN doc AS d ON rn1.iddoc = d.iddoc "
                       "WHERE rn1.idgestiune = (SELECT idgestiune FROM miscare WHERE idmiscare = :pidmiscare) "
                       "AND rn1.idreper = (SELECT idreper FROM miscare WHERE idmiscare = :pidmiscare) "
                       "AND d.tipdoc IN ('NIR', 'BT') AND d.stare <> 'A' AND rn1.stoc_ramas_recep > 0 ")
        + ordine + QStringLiteral(" LIMIT 3 FOR UPDATE OF rn1"));
    candidati.setParam(QStringLiteral("pidmiscare"), idMiscare);

    CantitateStoc rest = cantitate;
    while (!rest.esteZero()) {
        candidati.open();
        if (candidati.isEmpty()) {
            // No line holds anything. Goods given back (a reversal) are
            // recorded without an entry; what an exit still needs (stock that
            // came in by an inventory, or too little stock) stays unallocated
            // and the stock rebuild charges it later.
            if (rest > CantitateStoc())
                insereazaAlocare(QVariant(), idMiscare, rest, CantitateStoc(), idMetodaStoc);
            return;
        }
        for (candidati.first(); !candidati.eof() && !rest.esteZero(); candidati.next()) {
            const CantitateStoc sold = cantitateCamp(candidati, QStringLiteral("stoc_ramas_recep"));
            CantitateStoc luat;
            if (-rest > sold) {
                luat = -sold;
                rest += sold;
            } else {
                luat = rest;
                rest = CantitateStoc();
            }
            const CantitateStoc stocRamas =
                descarcaPeLinie(candidati.field(QStringLiteral("idrepernir")).asInteger(),
                                candidati.field(QStringLiteral("idmiscare_intrare")).value(), idMiscare, luat,
                                idMetodaStoc);
            if (stocRamas < CantitateStoc())
                stocNegativ(rest);
        }
    }
}

CantitateStoc MotorStoc::descarcaPeLinie(int idRepernir, const QVariant &idMiscareIntrare, int idMiscareIesire,
                                         CantitateStoc cantitate, int idMetodaStoc)
{
    // The relative update of the balance and the charge, in one statement.
    platform::Query q(m_db);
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
    const CantitateStoc stocRamas = adunaLaStocRamas(idRepernirStornat, cantitate);
    insereazaAlocare(miscareIntrare(idRepernirStornat), idMiscareStorno, cantitate, stocRamas, MetodaSelectiv);
}

CantitateStoc MotorStoc::adunaLaStocRamas(int idRepernir, CantitateStoc cantitate)
{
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
    return q.isEmpty() ? QVariant() : QVariant(q.field(QStringLiteral("idmiscare")).asInteger());
}

void MotorStoc::insereazaAlocare(const QVariant &idMiscareIntrare, int idMiscareIesire, CantitateStoc cantitate,
                                 CantitateStoc stocRamas, int idMetodaStoc)
{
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

void MotorStoc::stocNegativ(CantitateStoc cantitate)
{
    const QString text = QStringLiteral("ATENTIE! Stocul este negativ pentru cantitatea ")
                         + formateazaCantitate(cantitate.valoare(), 5);
    platform::ui::ask({QStringLiteral("Eroare STOC"), text, platform::ui::Icon::Warning, platform::ui::Ok,
                       platform::ui::Ok});
    throw EroareStocNegativ(text);
}

void MotorStoc::anuleazaAlocariStocDocument(int idDoc)
{
    if (!m_validareStoc)
        return;
    platform::Query alocari(m_db);
    alocari.setSql(QStringLiteral(
        "SELECT ms.idmiscare_intrare, ms.idmiscare_iesire, ms.cantitate_iesire, me.idrepernir, me.inventar "
        "FROM miscarestoc AS ms INNER JOIN miscare AS m ON ms.idmiscare_iesire = m.idmiscare "
        "LEFT JOIN miscare AS me ON ms.idmiscare_intrare = me.idmiscare "
        "WHERE m.iddoc = :piddoc ORDER BY ms.idmiscare_intrare, ms.idmiscare_iesire"));
    alocari.setParam(QStringLiteral("piddoc"), idDoc);
    alocari.open();

    platform::Query sold(m_db);
    sold.setSql(QStringLiteral("UPDATE reperenir SET stoc_ramas_recep = stoc_ramas_recep - :pcant "
                               "WHERE idrepernir = :pidrepernir "));
    platform::Query ulterioare(m_db);
    ulterioare.setSql(QStringLiteral("UPDATE miscarestoc SET stoc_ramas = stoc_ramas - :pcant "
                                     "WHERE idmiscare_intrare = :pidmiscare_intrare "
                                     "AND idmiscare_iesire > :pidmiscare_iesire"));
    platform::Query sterge(m_db);
    sterge.setSql(QStringLiteral("DELETE FROM miscarestoc WHERE idmiscare_intrare = :pidmiscare_intrare "
                                 "AND idmiscare_iesire = :pidmiscare_iesire"));
    platform::Query stergeFaraIntrare(m_db);
    stergeFaraIntrare.setSql(QStringLiteral("DELETE FROM miscarestoc WHERE idmiscare_intrare IS NULL "
                                            "AND idmiscare_iesire = :pidmiscare_iesire"));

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
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = :pidrepernir"));
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.open();
    return q.isEmpty() ? CantitateStoc() : cantitateCamp(q, QStringLiteral("stoc_ramas_recep"));
}

double MotorStoc::citesteStocRamasReceptie(int idRepernir)
{
    return stocRamasReceptie(idRepernir).valoare();
}

bool MotorStoc::verificaFaraStoc(int idReper, int idGestiune, const QString &mesaj)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("select sum(m.cantitate) AS stoc, m.idreper, m.idgestiune, m.um      FROM miscare m     "
                            "WHERE m.idreper=:ppidreper and m.idgestiune=:pidgest     group by 2,3,4 "));
    q.setParam(QStringLiteral("ppidreper"), idReper);
    q.setParam(QStringLiteral("pidgest"), idGestiune);
    q.open();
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
