/*
 * Fills the issuing company's data into printed reports, a text block and spreadsheet headers. The
 * issuer is read from the emitent table again on each fill, through the main form's database
 * connection, so nothing is cached between calls. The report fillers find labels by name and skip
 * a missing one; the wrappers for live forms look the form up by name and then run the same kind
 * of filler on it. Identity goes in first, then up to three bank accounts in their stored order.
 * The remaining routines build the series and number of a document or invoice and read one stock
 * option.
 */
#include "common/tiparireEmitent.h"

#include "app/principal.h"
#include "common/office/officeCells.h"
#include "platform/db/query.h"
#include "platform/report/reportform.h"

#include <QFile>
#include <QTextStream>

using namespace platform::report;

namespace {

platform::Database &bd()
{
    return principalFM()->facturareDB;
}

// The label is looked up by name on each call; a form without it is left as it is, so one filler
// can serve forms with different sets of labels.
void scrie(ReportForm *f, const char *eticheta, const QString &text)
{
    if (auto *l = f->component<Label>(QLatin1String(eticheta)))
        l->caption = text;
}

// Fills the five identity labels and the capital; the issuer query stays
// open for the caller.
void completeazaIdentitate(ReportForm *f)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select e.*, j.denjudet from emitent e LEFT OUTER JOIN judet AS j ON e.codjudet=j.codjudet"));
    q.open();
    // Without an issuer row each field reads as empty text, so the labels are emptied rather than
    // left with their design captions.
    const auto camp = [&q](const char *nume) {
        return q.isEmpty() ? QString() : q.field(QLatin1String(nume)).asString();
    };
    scrie(f, "emitentQRL", camp("denemitent"));
    scrie(f, "emCifQRL", camp("codfiscal"));
    scrie(f, "emNrRegQRL", camp("nrregcom"));
    scrie(f, "emJudetQRL", camp("denjudet"));
    scrie(f, "emAdrQRL", camp("adremitent"));
    const QString capital = camp("capitalsocial");
    // A blank share capital, spaces included, prints as a dash; other text goes out untrimmed.
    scrie(f, "emCsQRL", capital.trimmed().isEmpty() ? QStringLiteral("-") : capital);
}

// The filler runs only when a form of that name is found, so the public wrappers below may be
// called while no such report exists.
void completeazaDupaForma(const QString &numeFormular, void (*umple)(ReportForm *))
{
    if (ReportForm *f = findGlobalForm(numeFormular))
        umple(f);
}

} // namespace

QString TtiparireEmitent::compuneTextEmitent()
{
    platform::Query q(principalFM()->facturareDB);
    // The left join keeps an issuer whose county code matches no judet row; only the county text
    // is then empty.
    q.setSql(QStringLiteral("select e.*, j.denjudet from emitent e left join judet j on j.codjudet = e.codjudet "
                            "LIMIT 1"));
    q.open();
    const auto camp = [&q](const char *nume) {
        return q.isEmpty() ? QString() : q.field(QLatin1String(nume)).asString();
    };
    const QString capital = camp("capitalsocial").trimmed();
    return QStringLiteral("\r\n Emitent : ") + camp("denemitent") + QStringLiteral("\r\n CUI     : ")
           + camp("codfiscal") + QStringLiteral("\r\n Nr. R.C.: ") + camp("nrregcom")
           + QStringLiteral("\r\n Adresa  : ") + camp("adremitent") + QStringLiteral("\r\n Judet   : ")
           + camp("denjudet") + QStringLiteral("\r\n Capital social : ")
           + (capital.isEmpty() ? QStringLiteral("-") : capital);
}

// Builds only the text. An account that ends on the tested date still counts as open, and one
// without an end date stays open. The start date is not tested here.
QString TtiparireEmitent::construiesteSelectConturiEmitent(bool cuData, bool doarTiparite)
{
    // WHERE 1 = 1 lets the conditions below be appended with a leading AND, whichever of them
    // apply.
    QString sql = QStringLiteral("SELECT b.*, ecb.*   FROM emicontbanca AS ecb   LEFT JOIN banca AS b ON ecb.idbanca "
                                 "= b.idbanca   WHERE 1 = 1 ");
    sql += cuData ? QStringLiteral(" AND (ecb.enddate IS NULL OR ecb.enddate >= :pdata) ")
                  : QStringLiteral(" AND (ecb.enddate IS NULL OR ecb.enddate >= CURRENT_DATE) ");
    if (doarTiparite)
        sql += QStringLiteral(" AND implicit = '1' ");
    // completeazaEmitentRaport takes accounts by position, so this order decides which one gets
    // the labels and which go to the memo.
    return sql + QStringLiteral(" ORDER BY ecb.ordine ");
}

void TtiparireEmitent::completeazaEmitentRaport(ReportForm *formular)
{
    completeazaIdentitate(formular);
    platform::Query q(bd());
    // With these arguments there is no :pdata left to bind, and only accounts with implicit = '1'
    // come back.
    q.setSql(construiesteSelectConturiEmitent(false, true));
    q.open();
    auto *memo = formular->component<Memo>(QStringLiteral("QRMemo4"));
    int n = 0;
    // Stops after three accounts: row 0 goes to the two labels, rows 1 and 2 to the memo, further
    // rows are ignored. With no account the two labels keep their captions.
    for (q.first(); !q.eof() && n < 3; q.next(), ++n) {
        const QString cont = q.field(QStringLiteral("nrcont")).asString();
        const QString banca = q.field(QStringLiteral("denbanca")).asString();
        if (n == 0) {
            scrie(formular, "emBancaQRL", banca);
            scrie(formular, "emContQRL", cont);
        } else if (memo) {
            // Added after the lines the memo already holds, account number first, then the bank
            // name.
            memo->lines << cont + QLatin1Char(' ') + banca;
        }
    }
}

void TtiparireEmitent::completeazaEmitentBonTransfer()
{
    completeazaDupaForma(QStringLiteral("raportBtMultiFM"), &completeazaEmitentRaport);
}

void TtiparireEmitent::completeazaEmitentBonConsum()
{
    completeazaDupaForma(QStringLiteral("raportBCIFM"), &completeazaEmitentRaport);
}

void TtiparireEmitent::completeazaEmitentBonConsumMultiGestiune()
{
    completeazaDupaForma(QStringLiteral("raportBCIGMFM"), &completeazaEmitentRaport);
}

void TtiparireEmitent::completeazaEmitentModificarePret()
{
    // Uses its own filler, because this report selects its accounts and lays out the memo
    // differently.
    completeazaDupaForma(QStringLiteral("raportPVMPFM"), &completeazaModificarePret);
}

void TtiparireEmitent::completeazaModificarePret(ReportForm *formular)
{
    completeazaIdentitate(formular);
    platform::Query q(bd());
    // The inner join drops accounts without a matching bank, which
    // construiesteSelectConturiEmitent keeps. A null start date fails the comparison with today,
    // so such an account is left out; a null end date means still open.
    q.setSql(QStringLiteral("SELECT ecb.idemicontbanca, b.denbanca || ' - ' || ecb.nrcont AS emicont,   b.denbanca, "
                            "b.idbanca, ecb.nrcont FROM banca AS b, emicontbanca AS ecb WHERE b.idbanca = ecb.idbanca "
                            "AND CURRENT_DATE >= ecb.startdate AND (CURRENT_DATE <= ecb.enddate OR ecb.enddate IS "
                            "NULL) AND implicit = '1' ORDER BY ecb.ordine"));
    q.open();
    auto *memo = formular->component<Memo>(QStringLiteral("QRMemo4"));
    QFile punct(QStringLiteral("punctdelucru.txt"));
    // The memo is cleared only once the file has been opened; otherwise its lines stay and the
    // accounts are added below them. This step has to come before the account loop, whose lines
    // the clear would wipe.
    if (memo && punct.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&punct);
        memo->lines.clear();
        while (!in.atEnd())
            memo->lines << in.readLine();
    }
    int n = 0;
    for (q.first(); !q.eof() && n < 3; q.next(), ++n) {
        const QString cont = q.field(QStringLiteral("nrcont")).asString();
        const QString banca = q.field(QStringLiteral("denbanca")).asString();
        if (n == 0) {
            scrie(formular, "emContQRL", cont);
            scrie(formular, "emBancaQRL", banca);
        } else if (memo) {
            // Two separate lines for an account, so with three accounts the memo gains four lines.
            memo->lines << cont << banca;
        }
    }
}

// The labels are written without a null check, so the caller must pass existing ones.
void TtiparireEmitent::completeazaCampuriEmitent(Label *nume, Label *codFiscal, Label *nrRegCom, Label *adresa,
                                                 Label *judet)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select e.*, j.denjudet from emitent e LEFT OUTER JOIN judet AS j ON e.codjudet=j.codjudet"));
    q.open();
    const auto camp = [&q](const char *n) { return q.isEmpty() ? QString() : q.field(QLatin1String(n)).asString(); };
    nume->caption = camp("denemitent");
    codFiscal->caption = camp("codfiscal");
    nrRegCom->caption = camp("nrregcom");
    adresa->caption = camp("adremitent");
    judet->caption = camp("denjudet");
}

void TtiparireEmitent::compuneSerieNumarDocument(int idDoc, QString &serieNumar, QString &uit)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select nrdoc, serie, nr, uit from doc where iddoc=:ppiddoc"));
    q.setParam(QStringLiteral("ppiddoc"), idDoc);
    q.open();
    const auto camp = [&q](const char *n) { return q.isEmpty() ? QString() : q.field(QLatin1String(n)).asString(); };
    // Series AB with nr 12 gives "Seria AB nr. 12"; a blank series switches to nrdoc, giving
    // "Seria nr. 12". The QString wrappers keep both branches the same type, which the conditional
    // operator needs when Qt's string builder is in use.
    serieNumar = camp("serie").trimmed().isEmpty()
                     ? QString(QStringLiteral("Seria nr. ") + camp("nrdoc"))
                     : QString(QStringLiteral("Seria ") + camp("serie") + QStringLiteral(" nr. ") + camp("nr"));
    uit = camp("uit").trimmed().isEmpty() ? QString() : QString(QStringLiteral("UIT : ") + camp("uit"));
}

void TtiparireEmitent::compuneSerieNumarFactura(int idFactura, QString &serieNumar)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select nrfactura, serie, nr from factura where idfactura=:ppidfactura"));
    q.setParam(QStringLiteral("ppidfactura"), idFactura);
    q.open();
    const auto camp = [&q](const char *n) { return q.isEmpty() ? QString() : q.field(QLatin1String(n)).asString(); };
    // Same rule as for a document, with nrfactura as the fallback number. An unknown id gives
    // "Seria nr. " with nothing after it.
    serieNumar = camp("serie").trimmed().isEmpty()
                     ? QString(QStringLiteral("Seria nr. ") + camp("nrfactura"))
                     : QString(QStringLiteral("Seria ") + camp("serie") + QStringLiteral(" nr. ") + camp("nr"));
}

bool TtiparireEmitent::citesteOptiuneGestiuneStoc()
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select valoarecurenta from setaridiverse where idsetaridiverse=2"));
    q.open();
    // A missing row counts as off, and so does a stored value other than 1.
    return !q.isEmpty() && q.field(QStringLiteral("valoarecurenta")).asInteger() == 1;
}

int TtiparireEmitent::scrieAntetEmitentExcel(const platform::sheet::Command &comandaRange,
                                             const platform::sheet::Command &comandaValue,
                                             const platform::sheet::Variant &foaie, int codColoana, int rand)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT * FROM emitent "));
    q.open();
    const auto camp = [&q](const char *n) { return q.isEmpty() ? QString() : q.field(QLatin1String(n)).asString(); };
    office::scrieTextCelulaExcel(comandaRange, comandaValue, foaie, rand, codColoana, camp("denemitent"), 1, 10);
    office::scrieTextCelulaExcel(comandaRange, comandaValue, foaie, rand + 1, codColoana, camp("codfiscal"), 1, 10);
    office::scrieTextCelulaExcel(comandaRange, comandaValue, foaie, rand + 2, codColoana, camp("nrregcom"), 1, 10);
    // With rand = 5 the texts land in rows 5, 6 and 7, row 8 stays empty and 9 is returned.
    return rand + 4;
}
