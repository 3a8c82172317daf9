// Payment documents (plati) and their applications to invoices
// (factura_plati): the row writers every payment document shares, the legal
// cash limit, the collected mark and the lists of invoices still to collect
// or to pay.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <cmath>

namespace {

QVariant sauNul(const QVariant &v)
{
    return v.isValid() ? v : QVariant();
}

// The invoices of a partner still to collect (issued kinds) or to pay
// (received kind), with the remainder. An application counts only through a
// row whose rate is set; the column defaults to 1, so every writer's rows count.
QString sqlFacturiDeAchitat(bool emise, bool inclusivMarcate)
{
    // The sum is compared with the invoice total by exact inequality in the query below. Issued
    // invoices count the equivalent, rounded to two decimals so that small remains of conversion
    // do not keep them in the list; received ones count the applied amount as stored.
    const QString aplicat = emise ? QStringLiteral("round(sum(fp.echivalent), 2)") : QStringLiteral("sum(fp.valoareplatafp)");
    // incarcaFacturiDeAchitat reads these columns by position, so their order must change in both
    // places. Applications are summed per invoice in a subquery, which keeps one row for each
    // invoice in that join, and the left join keeps invoices with none. The inequality also lets
    // overpaid invoices through, not only those with something left.
    QString sql = QStringLiteral(
                      "SELECT f.idfactura, f.nrfactura, f.datafactura, t.total, f.codvaluta, f.datascadenta, "
                      "a.aplicat, a.randuri FROM factura f "
                      "JOIN tipfactura tf ON tf.tipfactura = f.tipdoc "
                      "JOIN tipdoc td ON td.tipdoc = tf.tipdoc AND td.aredocincasare = 1 "
                      "LEFT JOIN totaluri t ON t.idfactura = f.idfactura "
                      "LEFT JOIN (SELECT fp.idfactura, ")
        + aplicat
        + QStringLiteral(" AS aplicat, count(*) AS randuri FROM factura_plati fp "
                         "WHERE fp.cursschimb IS NOT NULL AND fp.cursschimb <> 0 GROUP BY fp.idfactura) a "
                         "ON a.idfactura = f.idfactura "
                         "WHERE f.idfirma = :pidfirma AND COALESCE(f.ajunsa, '') <> 'A' AND f.tipdoc IN (")
        + (emise ? QStringLiteral("'FM', 'FS'") : QStringLiteral("'FI'"))
        + QStringLiteral(") AND (a.idfactura IS NULL OR a.aplicat IS NULL OR a.aplicat <> COALESCE(t.total, 0)) ");
    // Invoices marked as collected are hidden unless asked for, even if their amounts do not
    // match. NULL counts as not marked, which is what marcheazaFacturaIncasata writes when it
    // removes the mark.
    if (!inclusivMarcate)
        sql += QStringLiteral("AND COALESCE(f.incasata, 0) <> 1 ");
    return sql + QStringLiteral("ORDER BY f.datafactura, f.nrfactura");
}

} // namespace

// Writes one payment row and returns its new idplata, which the caller needs for
// adaugaPlataFactura or adaugaPlataFacturaValuta. All three take the database as a parameter, so
// the payment and its applications can go through the same connection.
int TutilityFM::insereazaPlata(platform::Database &bd, const RandPlata &p)
{
    platform::Query q(bd);
    // RETURNING hands back the key from the insert itself, with no second query. It makes the
    // statement produce a row, which is why it is run with open and not exec.
    q.setSql(QStringLiteral(
        "INSERT INTO plati (idoperatiune, codmodplata, nrdocplata, datadocplata, valoareplata, codvaluta, cursschimb, "
        "observatii, idfirma, iddoc, idcasierie, idemicontbanca, idcmlogbonfiscal, dencmmodplatabf, username, "
        "computername, dataprel) VALUES (:pidoperatiune, :pcodmodplata, :pnrdocplata, CAST(:pdatadocplata AS DATE), "
        ":pvaloareplata, :pcodvaluta, :pcursschimb, :pobservatii, :pidfirma, :piddoc, :pidcasierie, :pidemicontbanca, "
        ":pidcmlogbonfiscal, :pdencmmodplatabf, :pusername, :pcomputername, CURRENT_TIMESTAMP) RETURNING idplata"));
    q.setParam(QStringLiteral("pidoperatiune"), p.idOperatiune);
    q.setParam(QStringLiteral("pcodmodplata"), p.codModPlata);
    q.setParam(QStringLiteral("pnrdocplata"), p.nrDocPlata);
    q.setParam(QStringLiteral("pdatadocplata"), p.dataSql);
    q.setParam(QStringLiteral("pvaloareplata"), numarSql(p.valoare));
    q.setParam(QStringLiteral("pcodvaluta"), p.codValuta);
    // An unset rate is sent as an unset variant. Converting it directly would give 0, a real value
    // that says something else.
    q.setParam(QStringLiteral("pcursschimb"), p.cursSchimb.isValid() ? numarSql(p.cursSchimb.toDouble()) : QVariant());
    q.setParam(QStringLiteral("pobservatii"), p.observatii);
    q.setParam(QStringLiteral("pidfirma"), sauNul(p.idFirma));
    q.setParam(QStringLiteral("piddoc"), sauNul(p.idDoc));
    q.setParam(QStringLiteral("pidcasierie"), sauNul(p.idCasierie));
    q.setParam(QStringLiteral("pidemicontbanca"), sauNul(p.idEmiContBanca));
    q.setParam(QStringLiteral("pidcmlogbonfiscal"), sauNul(p.idLogBonFiscal));
    q.setParam(QStringLiteral("pdencmmodplatabf"), sauNul(p.denumireModPlataBf));
    q.setParam(QStringLiteral("pusername"), p.utilizator);
    q.setParam(QStringLiteral("pcomputername"), p.calculator);
    q.open();
    return q.field(0).asInteger();
}

void TutilityFM::adaugaPlataFactura(platform::Database &bd, int idFactura, int idPlata, double valoare)
{
    platform::Query q(bd);
    // The rate is left out so that the column default of 1 applies, and the equivalent is the
    // amount itself. Both kinds of invoice list then subtract the same sum.
    q.setSql(QStringLiteral("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp, echivalent) "
                            "VALUES (:pidfactura, :pidplata, :pvaloareplatafp, :pechivalent)"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.setParam(QStringLiteral("pidplata"), idPlata);
    q.setParam(QStringLiteral("pvaloareplatafp"), numarSql(valoare));
    q.setParam(QStringLiteral("pechivalent"), numarSql(valoare));
    q.exec();
}

void TutilityFM::adaugaPlataFacturaValuta(platform::Database &bd, int idFactura, int idPlata, double valoare,
                                          double curs, const QString &monedaAlternativa, double echivalent)
{
    platform::Query q(bd);
    q.setSql(QStringLiteral("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp, cursschimb, "
                            "monedaalternativa, echivalent) VALUES (:pidfactura, :pidplata, :pvaloareplatafp, "
                            ":pcursschimb, :pmonedaalternativa, :pechivalent)"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.setParam(QStringLiteral("pidplata"), idPlata);
    q.setParam(QStringLiteral("pvaloareplatafp"), numarSql(valoare));
    // A rate of 0 is stored as 1, because the invoice lists skip applications with rate 0 and the
    // invoice would still appear unpaid. The equivalent is stored as received and is not
    // recomputed from the rate.
    q.setParam(QStringLiteral("pcursschimb"), numarSql(curs == 0 ? 1.0 : curs));
    q.setParam(QStringLiteral("pmonedaalternativa"), monedaAlternativa);
    q.setParam(QStringLiteral("pechivalent"), numarSql(echivalent));
    q.exec();
}

// Returns true when the document may be issued: the sum is within the limit or the user accepts
// going over it.
bool TutilityFM::verificaLimitaNumerar(double suma)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select valoarecurenta from setaridiverse where idsetaridiverse = :pidsetaridiverse"));
    q.setParam(QStringLiteral("pidsetaridiverse"), 77);
    q.open();
    // The fraction of the limit is cut off, so 5000.75 counts as 5000. A missing setting gives 0,
    // and then every positive sum brings up the question.
    const int limita = q.isEmpty() ? 0 : int(q.field(0).asFloat());
    // A sum equal to the limit passes without a question.
    if (suma <= limita)
        return true;
    // Only an explicit Yes goes on, and No is the default button. verificaComandaDejaLivrata does
    // the reverse and stops only on No.
    return platform::ui::ask({QStringLiteral("Atentionare"),
                              QStringLiteral("Atentie!\r\nOperatiunea depaseste limita maxima admisa conform legislatiei "
                                             "in vigoare. Limita maxima este ")
                                  + QString::number(limita) + QStringLiteral("\r\n\r\nContinuati emiterea documentului ?"),
                              platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
        == platform::ui::Yes;
}

void TutilityFM::marcheazaFacturaIncasata(bool incasata, int idFactura)
{
    platform::Query q(bd());
    // Removing the mark writes NULL, not 0; the invoice lists treat both as not collected.
    q.setSql(incasata ? QStringLiteral("UPDATE factura SET incasata = 1 WHERE idfactura = :pidfactura")
                      : QStringLiteral("UPDATE factura SET incasata = NULL WHERE idfactura = :pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.exec();
}

QStringList TutilityFM::coloaneFacturiNeincasate()
{
    // The order must follow the rows built in incarcaFacturiDeAchitat: the first heading is for
    // the item's own text, the next ones for its cells, and the last for the cell left empty
    // there.
    return {QStringLiteral("Factura"),    QStringLiteral("idfactura"), QStringLiteral("Data"),
            QStringLiteral("Valoare document"), QStringLiteral("De incasat"), QStringLiteral("Moneda"),
            QStringLiteral("Scadenta"),   QStringLiteral("Se achita")};
}

void TutilityFM::incarcaFacturiEmiseNeincasate(platform::ui::ListView *lista, int idFirma, bool inclusivMarcate)
{
    incarcaFacturiDeAchitat(lista, idFirma, inclusivMarcate, true);
}

void TutilityFM::incarcaFacturiPrimiteNeachitate(platform::ui::ListView *lista, int idFirma, bool inclusivMarcate)
{
    // The last argument picks the received kind, which changes the document types, the column
    // summed as paid and the number of cells in a row.
    incarcaFacturiDeAchitat(lista, idFirma, inclusivMarcate, false);
}

void TutilityFM::incarcaFacturiDeAchitat(platform::ui::ListView *lista, int idFirma, bool inclusivMarcate, bool emise)
{
    // Emptied before the query, so rows of the previous partner do not remain when this one has no
    // invoices.
    lista->clear();
    platform::Query q(bd());
    q.setSql(sqlFacturiDeAchitat(emise, inclusivMarcate));
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    const QChar zecimal = platform::formatSettings().decimalSeparator;
    for (int r = 0; r < q.recordCount(); ++r) {
        const double total = q.fieldAt(r, 3).asFloat();
        // A null sum means no application counts for the invoice, and the whole total is still
        // due.
        const bool arePlati = !q.fieldAt(r, 6).isNull();
        // Goes below zero for an overpaid invoice: a total of 100 with 120 applied shows -20.
        const double rest = arePlati ? total - q.fieldAt(r, 6).asFloat() : total;
        const QDate scadenta = q.fieldAt(r, 5).asDate();
        // Amounts are written without thousand separators but with the decimal separator of the
        // settings. An invoice without a due date gets an empty cell, so the later cells keep
        // their columns.
        QStringList celule{QString::number(q.fieldAt(r, 0).asInteger()),
                           q.fieldAt(r, 2).asDate().toString(QStringLiteral("dd.MM.yyyy")),
                           scrieNumar(total, 2, QChar(), zecimal),
                           scrieNumar(rest, 2, QChar(), zecimal),
                           q.fieldAt(r, 4).asString(),
                           scadenta.isValid() ? scadenta.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                           QString()};
        // Spare cells of the windows that show the conversion columns.
        if (emise)
            celule << QString() << QString() << QString();
        // The invoice number is the item's text and idfactura its first cell. Each row starts
        // unchecked, so nothing is chosen for payment by loading the list.
        lista->addItem(q.fieldAt(r, 1).asString(), celule)->setCheckState(0, Qt::Unchecked);
    }
}

QString TutilityFM::starePlataFactura(bool arePlati, double aplicat, double total, bool emisa)
{
    // The flag is needed apart from the sum: applications that add up to 0 are not the same as
    // none, and go on to the comparison below.
    if (!arePlati)
        return emisa ? QStringLiteral("NEINCASATA") : QStringLiteral("NEACHITATA");
    // Amounts are compared as whole hundredths, so binary noise cannot make a settled invoice look
    // partly paid. 0.1 + 0.2 against 0.3 gives 30 on both sides, and 99.996 against 100 gives
    // 10000 on both, hence "OK".
    const long long a = std::llround(aplicat * 100);
    const long long t = std::llround(total * 100);
    if (a < t)
        return QStringLiteral("ACHITATA PARTIAL");
    if (a == t)
        return QStringLiteral("OK");
    // Reached only when more was applied than the total, by at least one hundredth after rounding.
    return emisa ? QStringLiteral("INCASARE SUPLIMENTARA") : QStringLiteral("ACHITATA SUPLIMENTAR");
}
