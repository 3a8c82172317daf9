/*
 * Exports the documents issued in a period to a spreadsheet, in Excel or in Calc. excelBBClick
 * runs the whole path: it checks the choices, creates the temporary table facturiexcel, has
 * incarcaDocumenteEmise fill it, then reads it back sorted and writes it out with totals. The
 * source rows come from a union with one branch or more per ticked document type. These branches
 * share one order of 16 columns, which the loader reads by position, so a change to one branch
 * must be made in the others and in the loader.
 */
#include "invoicing/listaFacturi.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "invoicing/perioadaCalendar.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sheet/automation.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QCheckBox>

#include <algorithm>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The invoice amounts in RON and in the foreign currency, from the totals row.
const QString kSumeFactura = QStringLiteral(
    "CASE WHEN t.codvaluta = 'RON' THEN t.v5 WHEN t.codvalutaechivalent = 'RON' THEN t.v7 ELSE 0 END, "
    "CASE WHEN t.codvaluta = 'RON' THEN t.v6 WHEN t.codvalutaechivalent = 'RON' THEN t.v8 ELSE 0 END, "
    "CASE WHEN t.codvaluta = 'RON' THEN t.v5 + t.v6 WHEN t.codvalutaechivalent = 'RON' THEN t.v7 + t.v8 END, "
    "CASE WHEN t.codvaluta <> 'RON' THEN t.v5 WHEN t.codvalutaechivalent <> 'RON' THEN t.v7 ELSE 0 END, "
    "CASE WHEN t.codvaluta <> 'RON' THEN t.v6 WHEN t.codvalutaechivalent <> 'RON' THEN t.v8 ELSE 0 END, "
    "CASE WHEN t.codvaluta <> 'RON' THEN t.v5 + t.v6 WHEN t.codvalutaechivalent <> 'RON' THEN t.v7 + t.v8 END, ");

// Builds the union branch for one invoice type and sets the column order for the rest: 0 to 5
// label, number, date, description, company and fiscal code, 6 to 8 RON amounts, 9 to 11 currency
// amounts, then rate, address, state and currency. An EUR invoice of 100 + 19 with a RON
// equivalent of 500 + 95 gives 500, 95, 595 and 100, 19, 119. Both arguments are spliced into the
// SQL, so they must stay fixed texts of the program.
QString parteFactura(const QString &eticheta, const QString &tip)
{
    // The left joins keep an invoice that has no company or totals row; its amounts then come out
    // as 0 or NULL, and the loader stores 0 for NULL.
    return QStringLiteral("SELECT CAST('") + eticheta
           + QStringLiteral("' AS text) AS tipdocument, f.nrfactura, CAST(f.datafactura AS timestamp) AS datafactura, "
                            "CAST(CASE WHEN f.ajunsa = 'A' THEN '** ANULATA **' ELSE f.denfactura END AS text) AS "
                            "descrfactura, fi.denfirma, fi.codfiscal, ")
           + kSumeFactura
           + QStringLiteral("CAST(f.cota AS text) AS cotatva, fi.adrfirma, CAST(f.ajunsa AS text) AS stare, "
                            "CAST(f.codvaluta AS text) AS codvaluta FROM factura AS f "
                            "LEFT JOIN firma AS fi ON fi.idfirma = f.idfirma "
                            "LEFT JOIN totaluri AS t ON t.idfactura = f.idfactura WHERE f.tipdoc = '")
           + tip
           + QStringLiteral("' AND f.ajunsa IN ('9', 'A') AND f.datafactura BETWEEN CAST(:pdatastart AS date) AND "
                            "CAST(:pdatafinal AS date)");
}

// The second argument is the end of the condition on d.docintern, such as "IS NULL" or "= 1". Only
// column 6 carries the document value; the zeros keep the other amounts in their places, so these
// documents add nothing to the total column.
QString parteAviz(const QString &eticheta, const QString &intern)
{
    return QStringLiteral("SELECT CAST('") + eticheta
           + QStringLiteral("' AS text), d.nrdoc, CAST(d.datadoc AS timestamp), CAST(CASE WHEN d.stare = 'A' THEN "
                            "'** ANULAT **' ELSE '' END AS text), fi.denfirma, fi.codfiscal, d.valdoc, 0, 0, 0, 0, 0, "
                            "CAST('' AS text), fi.adrfirma, CAST(d.stare AS text), CAST(d.codvaluta AS text) FROM doc AS d "
                            "LEFT JOIN firma AS fi ON fi.idfirma = d.idfirma WHERE d.tipdoc = 'AE' AND d.docintern ")
           + intern
           + QStringLiteral(" AND d.datadoc BETWEEN CAST(:pdatastart AS date) AND CAST(:pdatafinal AS date)");
}

// A receipt has no split between net and VAT, so it fills only the two total columns: 250 RON goes
// to column 8 and 250 EUR to column 11. In a state other than '1' the row is still listed, with
// zero amounts.
const QString kParteChitanta = QStringLiteral(
    "SELECT CAST('Chitanta' AS text), d.nrdoc, CAST(d.datadoc AS timestamp), CAST(CASE WHEN d.stare = 'A' THEN "
    "'** ANULATA **' ELSE '' END AS text), fi.denfirma, fi.codfiscal, 0, 0, CASE WHEN d.codvaluta = 'RON' AND d.stare "
    "= '1' THEN d.valdoc ELSE 0 END, 0, 0, CASE WHEN d.codvaluta <> 'RON' AND d.stare = '1' THEN d.valdoc ELSE 0 END, "
    "CAST('' AS text), fi.adrfirma, CAST(d.stare AS text), CAST(d.codvaluta AS text) FROM doc AS d LEFT JOIN firma AS "
    "fi ON fi.idfirma = d.idfirma WHERE d.tipdoc = 'C' AND d.datadoc BETWEEN CAST(:pdatastart AS date) AND "
    "CAST(:pdatafinal AS date)");

// Blank documents have no company, so the shared columns carry other things: the user name as
// description, the computer name as company and a fixed text as fiscal code. The moment is cut to
// its date for the comparison; otherwise documents made during the last day of the period would
// fall outside it.
const QString kParteBlanco = QStringLiteral(
    "SELECT CAST(td.descrtipdoc AS text), db.nrdoc, CAST(db.moment AS timestamp), CAST(CASE WHEN db.stare = 'A' THEN "
    "'** ANULATA **' ELSE db.username END AS text), db.computername, CAST('Document Blanco' AS varchar), 0, 0, 0, 0, "
    "0, 0, CAST('' AS text), CAST('' AS varchar), CAST(db.stare AS text), CAST('' AS text) FROM doc_blanco AS db JOIN "
    "tipdoc AS td ON td.tipdoc = db.tipdoc WHERE CAST(db.moment AS date) BETWEEN CAST(:pdatastart AS date) AND "
    "CAST(:pdatafinal AS date)");

// The time is shown only when it is not midnight. Invoice dates cast to timestamp have 00:00:00
// and stay plain dates, while a blank document made at 14:05:09 also shows its hour. A missing
// date gives empty text.
QString dataScurta(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    const QString data = moment.date().toString(QStringLiteral("dd.MM.yyyy"));
    return moment.time() == QTime(0, 0) ? data : data + QLatin1Char(' ') + moment.time().toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

TlistaFacturiFM *listaFacturiFM()
{
    return platform::ui::instance<TlistaFacturiFM>();
}

TlistaFacturiFM::TlistaFacturiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("listaFacturiFM"));
    setWindowTitle(QStringLiteral("Lista Documente EMISE -  Facturi, Avize, Chitante"));
    auto *perioada = new QGroupBox(QStringLiteral("  Lista documentelor in perioada  "), this);
    delaEB = new QLineEdit(perioada);
    panalaEB = new QLineEdit(perioada);
    // The period cannot be typed in, which keeps free text out of the date conversion;
    // leagaPerioadaLaCalendar is given both boxes below.
    for (QLineEdit *e : {delaEB, panalaEB})
        e->setReadOnly(true);
    auto *gp = new QGridLayout(perioada);
    interfata::adaugaRand(gp, 0, QStringLiteral("De la data"), delaEB);
    interfata::adaugaRand(gp, 1, QStringLiteral("Pana la data"), panalaEB);

    auto *documente = new QGroupBox(QStringLiteral("  Pentru documentele  "), this);
    facturiServiciiCB = new QCheckBox(QStringLiteral("Facturi fara Avize"), documente);
    facturiServiciiCB->setChecked(true);
    facturiMarfaCB = new QCheckBox(QStringLiteral("Facturi la Avize"), documente);
    avizeCB = new QCheckBox(QStringLiteral("Avize"), documente);
    chitanteCB = new QCheckBox(QStringLiteral("Chitante"), documente);
    proformeCB = new QCheckBox(QStringLiteral("Facturi Proforme"), documente);
    blancoCB = new QCheckBox(QStringLiteral("Documente Blanco"), documente);
    auto *gd = new QGridLayout(documente);
    const QList<QCheckBox *> tipuri{facturiServiciiCB, facturiMarfaCB, avizeCB, chitanteCB, proformeCB, blancoCB};
    // Fills two columns row by row: index 3, the receipts, lands in row 1, column 1.
    for (int i = 0; i < tipuri.size(); ++i)
        gd->addWidget(tipuri.at(i), i / 2, i % 2);
    excludeAnulateCB = new QCheckBox(QStringLiteral("Exclude documentele anulate"), this);
    firmaEB = new QLineEdit(this);
    excelBB = new QPushButton(QStringLiteral("Obtine lista in Excel"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *firma = new QHBoxLayout;
    firma->addWidget(new QLabel(QStringLiteral("Doar pentru beneficiar :"), this));
    firma->addWidget(firmaEB, 1);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(excelBB);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addWidget(perioada);
    l->addWidget(documente);
    l->addWidget(excludeAnulateCB);
    l->addLayout(firma);
    l->addLayout(butoane);

    leagaPerioadaLaCalendar(this, delaEB, panalaEB);
    connect(excelBB, &QPushButton::clicked, this, [this] { excelBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
}

TlistaFacturiFM::~TlistaFacturiFM() = default;

void TlistaFacturiFM::FormShow()
{
    completeazaPerioadaAzi(delaEB, panalaEB);
}

void TlistaFacturiFM::iesireBBClick()
{
    close();
}

// A temporary table belongs to its database session, so creating, filling and reading it must all
// go through facturareDB. The char columns are padded with blanks, which is why the texts are
// trimmed when read back. On failure it drops the table by name and returns false without telling
// the user.
bool TlistaFacturiFM::creeazaTabelaFacturiExcel()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral(
            "CREATE TEMPORARY TABLE facturiexcel (tipdocument char(50), nrfactura char(25), datafactura timestamp, "
            "descrfactura char(200), denfirma char(150), cif char(15), adrfirma char(180), valoare decimal(15,5), "
            "tva decimal(15,5), total decimal(15,5), valoareValuta decimal(15,5), tvaValuta decimal(15,5), "
            "totalValuta decimal(15,5), cotatva char(250), codvaluta char(5))"));
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        utilityFM()->stergeTabelaTemporara(QStringLiteral("facturiexcel"));
        return false;
    }
}

// Joins one branch per ticked type, and two for the Avize box. With nothing ticked the result is
// empty text, which cannot be run, so excelBBClick checks the boxes first.
QString TlistaFacturiFM::construiesteSelectDocumente() const
{
    const bool firma = !firmaEB->text().trimmed().isEmpty();
    const bool faraAnulate = excludeAnulateCB->isChecked();
    QStringList parti;
    // Works because each branch ends inside its WHERE, so further conditions can be appended. The
    // state column is passed in since its table alias differs between branches. IS DISTINCT FROM
    // keeps rows whose state is NULL, which a plain <> 'A' would lose.
    const auto adauga = [&](QString parte, const QString &stare, bool cuFirma) {
        if (cuFirma && firma)
            parte += QStringLiteral(" AND upper(fi.denfirma) LIKE :pfirma");
        if (faraAnulate)
            parte += QStringLiteral(" AND ") + stare + QStringLiteral(" IS DISTINCT FROM 'A'");
        parti << parte;
    };
    if (facturiServiciiCB->isChecked())
        adauga(parteFactura(QStringLiteral("Factura"), QStringLiteral("FS")), QStringLiteral("f.ajunsa"), true);
    if (facturiMarfaCB->isChecked())
        adauga(parteFactura(QStringLiteral("Factura La Aviz"), QStringLiteral("FM")), QStringLiteral("f.ajunsa"), true);
    // Two branches, so that external and internal documents get different labels in the first
    // column.
    if (avizeCB->isChecked()) {
        adauga(parteAviz(QStringLiteral("Aviz de Expeditie"), QStringLiteral("IS NULL")), QStringLiteral("d.stare"), true);
        adauga(parteAviz(QStringLiteral("Aviz Intern"), QStringLiteral("= 1")), QStringLiteral("d.stare"), true);
    }
    if (chitanteCB->isChecked())
        adauga(kParteChitanta, QStringLiteral("d.stare"), true);
    if (proformeCB->isChecked())
        adauga(parteFactura(QStringLiteral("Factura Proforma"), QStringLiteral("FP")), QStringLiteral("f.ajunsa"), true);
    // This branch joins no company table, so a condition on fi.denfirma would be an SQL error.
    // Blank documents are therefore listed whatever company text is typed.
    if (blancoCB->isChecked())
        adauga(kParteBlanco, QStringLiteral("db.stare"), false);
    return parti.join(QStringLiteral(" union "));
}

// Copies the selected documents into facturiexcel one at a time. All branches use the same names
// for the two dates, so each date is bound once. The table must exist already; a false result can
// leave it partly filled.
bool TlistaFacturiFM::incarcaDocumenteEmise()
{
    platform::Database &db = principalFM()->facturareDB;
    TutilityFM *u = utilityFM();
    platform::Query sel(db);
    sel.setSql(construiesteSelectDocumente());
    sel.setParam(QStringLiteral("pdatastart"), u->convertesteDataPentruSql(delaEB->text()));
    sel.setParam(QStringLiteral("pdatafinal"), u->convertesteDataPentruSql(panalaEB->text()));
    if (!firmaEB->text().trimmed().isEmpty()) {
        QString tipar = firmaEB->text().trimmed().toUpper();
        // Spaces become wildcards: "abc srl" turns into "%ABC%SRL%" and also matches names with
        // other words between the two.
        tipar.replace(QLatin1Char(' '), QLatin1Char('%'));
        sel.setParam(QStringLiteral("pfirma"), QString(QLatin1Char('%') + tipar + QLatin1Char('%')));
    }
    sel.open();
    platform::Query ins(db);
    ins.setSql(QStringLiteral(
        "INSERT INTO facturiexcel (tipdocument, nrfactura, datafactura, descrfactura, denfirma, cif, adrfirma, valoare, "
        "tva, total, valoareValuta, tvaValuta, totalValuta, cotatva, codvaluta) VALUES (:ptipdocument, :pnrfact, "
        "CAST(:pdatafact AS timestamp), :pdescrfact, :pdenfirma, :pcif, :padrfirma, CAST(:pv5 AS numeric), "
        "CAST(:pv6 AS numeric), CAST(:ptotal AS numeric), CAST(:pv7 AS numeric), CAST(:pv8 AS numeric), "
        "CAST(:ptotalvaluta AS numeric), :pcotatva, :pcodvaluta)"));
    for (sel.first(); !sel.eof(); sel.next()) {
        const auto camp = [&](int i) { return sel.field(i); };
        const bool anulat = camp(14).asString().trimmed() == QLatin1String("A");
        // Amounts travel as exact text and are cast to numeric by the database, so they are not
        // rounded through a double. A cancelled document gets "0" everywhere: it stays in the list
        // but does not change the totals.
        const auto suma = [&](int i) {
            return anulat || camp(i).isNull() ? QStringLiteral("0") : camp(i).asExactText();
        };
        ins.setParam(QStringLiteral("ptipdocument"), camp(0).asString());
        ins.setParam(QStringLiteral("pnrfact"), camp(1).asString());
        ins.setParam(QStringLiteral("pdatafact"), camp(2).asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        ins.setParam(QStringLiteral("pdescrfact"), camp(3).asString());
        ins.setParam(QStringLiteral("pdenfirma"), camp(4).asString());
        ins.setParam(QStringLiteral("pcif"), camp(5).asString());
        // The address is column 13 of the union although it comes before the amounts here; the
        // insert binds by name, so only the index has to be right.
        ins.setParam(QStringLiteral("padrfirma"), camp(13).asString());
        ins.setParam(QStringLiteral("pv5"), suma(6));
        ins.setParam(QStringLiteral("pv6"), suma(7));
        ins.setParam(QStringLiteral("ptotal"), suma(8));
        ins.setParam(QStringLiteral("pv7"), suma(9));
        ins.setParam(QStringLiteral("pv8"), suma(10));
        ins.setParam(QStringLiteral("ptotalvaluta"), suma(11));
        ins.setParam(QStringLiteral("pcotatva"), camp(12).asString());
        ins.setParam(QStringLiteral("pcodvaluta"), camp(15).asString());
        // The first failing insert ends the load and names its document, and excelBBClick then
        // stops before starting the spreadsheet program.
        try {
            ins.exec();
        } catch (const platform::DbError &) {
            platform::ui::message(QStringLiteral("Eroare la incarcarea documentelor ! ( nr.document=")
                                      + camp(1).asString() + QStringLiteral(" )"),
                                  QStringLiteral("Mesaj eroare"));
            return false;
        }
    }
    sel.close();
    ins.close();
    return true;
}

// Runs the export from the checks to the finished sheet. Everything that can end it early, such as
// no type, no period, a failed load or an empty result, is settled before the spreadsheet program
// is started.
void TlistaFacturiFM::excelBBClick()
{
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    // The order matters twice below: titluri is matched to it by index, and blancoCB must stay
    // last for the doarBlanco test.
    const QList<QCheckBox *> tipuri{facturiServiciiCB, facturiMarfaCB, avizeCB, chitanteCB, proformeCB, blancoCB};
    if (std::none_of(tipuri.begin(), tipuri.end(), [](QCheckBox *c) { return c->isChecked(); })) {
        platform::ui::message(QStringLiteral("Nu ati selectat nici un tip de document!"), QStringLiteral("Atentie"));
        facturiServiciiCB->setFocus();
        return;
    }
    if (delaEB->text().trimmed().isEmpty() || panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Completati perioada de timp - de la .. pana la!"), QStringLiteral("Atentie"));
        delaEB->setFocus();
        return;
    }
    // Some of the early returns leave the table behind, and creating it again would then fail, so
    // it is dropped first.
    u->stergeTabelaTemporara(QStringLiteral("facturiexcel"));
    // The load runs only if the table was created.
    if (!creeazaTabelaFacturiExcel() || !incarcaDocumenteEmise())
        return;

    platform::Database &db = p->facturareDB;
    // Decides whether the three currency columns are written at all. The loader stores 0 rather
    // than NULL, so a sum different from 0 is the sign of currency amounts. All three columns are
    // tried because a currency receipt fills only the total.
    bool valuta = false;
    for (const char *coloana : {"valoarevaluta", "tvavaluta", "totalvaluta"}) {
        platform::Query s(db);
        s.setSql(QStringLiteral("SELECT sum(%1) AS total FROM facturiexcel WHERE valoarevaluta IS NOT NULL")
                     .arg(QLatin1String(coloana)));
        s.open();
        if (!s.field(0).isNull() && s.field(0).asFloat() != 0) {
            valuta = true;
            break;
        }
    }
    platform::Query q(db);
    // nrfactura is a text column, so numbers sort as text within a type: "10" comes before "9".
    q.setSql(QStringLiteral("SELECT * FROM facturiexcel ORDER BY tipdocument, nrfactura"));
    q.open();
    if (q.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu exista inregistrari."), QStringLiteral("Atentie"), platform::ui::Icon::None);
        q.close();
        u->stergeTabelaTemporara(QStringLiteral("facturiexcel"));
        return;
    }
    office::ProgresExport progres(q.recordCount());
    office::FoaieDeCalcul f;
    // Must come before excelFolosit is read, since that field chooses between the Excel and the
    // Calc calls in the rest of the method. If no sheet is obtained, the progress display is
    // closed before leaving.
    if (!f.pornesteProgramul(p->optiune121 != 0) || !f.obtineFoaia()) {
        progres.inchide();
        return;
    }
    const office::ComenziAutomatizare &k = f.comenzi;
    const bool excel = f.excelFolosit;

    QString titlu = QStringLiteral("Lista ");
    // One title for each entry of tipuri, in the same order.
    const char *const titluri[] = {" - Facturi fara avize ", " - Facturi la avize ", " - Avize ", " - Chitante ",
                                   " - Facturi Proforme ", " - Documente Blanco "};
    for (int i = 0; i < tipuri.size(); ++i)
        if (tipuri.at(i)->isChecked())
            titlu += QLatin1String(titluri[i]);
    titlu += QStringLiteral(" - emise in perioada ") + delaEB->text() + QStringLiteral(" - ") + panalaEB->text();
    if (excel)
        office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, 1, 'B', titlu, 1, 14, QStringLiteral("Normal"));
    else
        office::scrieCelulaCalc(f.foaie, 1, 'B', titlu, 14);

    // True when the last box is ticked and none of those before it, which end() - 1 leaves out of
    // the search.
    const bool doarBlanco = blancoCB->isChecked()
                            && std::none_of(tipuri.begin(), tipuri.end() - 1, [](QCheckBox *c) { return c->isChecked(); });
    QStringList antet{QStringLiteral("Tip document"), QStringLiteral("Nr. document"), QStringLiteral("Data document")};
    // The blank documents get headings that fit what kParteBlanco puts in the shared columns. Both
    // variants have four entries, so the currency code stays in column H and the amounts start at
    // I.
    antet << (doarBlanco ? QStringList{QStringLiteral("Utilizator"), QStringLiteral("Calculator"), QStringLiteral("Blanco"),
                                       QString()}
                         : QStringList{QStringLiteral("Descriere"), QStringLiteral("Beneficiar"),
                                       QStringLiteral("Cod Inreg. Fiscala"), QStringLiteral("Adresa")});
    antet << QStringLiteral("Moneda") << QStringLiteral("Valoare fara TVA")
          << (excel ? QStringLiteral("Valoare TVA") : QStringLiteral("Valoare TVA.")) << QStringLiteral("Total");
    // These take columns L to N and push the VAT rate from L to O, which coloanaCota repeats for
    // the data rows.
    if (valuta)
        antet << QStringLiteral("Valoare fara TVA in Valuta") << QStringLiteral("Valoare TVA in Valuta")
              << QStringLiteral("Total in Valuta");
    antet << QStringLiteral("Cota TVA");
    for (int i = 0; i < antet.size(); ++i) {
        if (excel) {
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, 5, 'A' + i, antet.at(i), 3, 10,
                                             QStringLiteral("Bold"));
        } else {
            office::scrieCelulaCalcIngrosat(f.foaie, 5, 'A' + i, antet.at(i), 10, QStringLiteral("Bold"));
            f.coloreazaCelulaCalc(5, 'A' + i);
        }
    }
    // Column numbers are character codes: 12 headings end at 'L' and 15, with currency, at 'O'.
    const int ultimaColoana = 'A' + int(antet.size()) - 1;
    if (excel) {
        const QString domeniu = QStringLiteral("A5:") + office::calculeazaLiteraColoana(ultimaColoana) + QStringLiteral("5");
        office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, domeniu, 36);
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, domeniu, QStringLiteral("WrapText"),
                                               QStringLiteral("true"));
        for (char c : {'B', 'C', 'D', 'E', 'G', 'H', 'I', 'J', 'K', 'L'})
            office::seteazaLatimeColoanaExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("%1:%1").arg(QLatin1Char(c)),
                                              11);
    }

    // With a comma as separator this gives "0,00###": at least two decimals and at most five, as
    // many as the table columns store.
    const QString formatNumar = QStringLiteral("0") + p->textSeparatorZecimal + QStringLiteral("00###");
    double sume[6] = {0, 0, 0, 0, 0, 0};
    const char *const coloaneSume[] = {"valoare", "tva", "total", "valoarevaluta", "tvavaluta", "totalvaluta"};
    const int numarSume = valuta ? 6 : 3;
    // Data starts two rows under the headings, leaving row 6 empty; the filter range set at the
    // end begins on that row.
    int rand = 7;
    for (q.first(); !q.eof(); q.next()) {
        // The eight texts go to columns A to H, so their order must match the headings.
        const QStringList texte{q.field(QStringLiteral("tipdocument")).asString().trimmed(),
                                q.field(QStringLiteral("nrfactura")).asString().trimmed(),
                                dataScurta(q.field(QStringLiteral("datafactura")).asDateTime()),
                                q.field(QStringLiteral("descrfactura")).asString().trimmed(),
                                q.field(QStringLiteral("denfirma")).asString().trimmed(),
                                q.field(QStringLiteral("cif")).asString().trimmed(),
                                q.field(QStringLiteral("adrfirma")).asString().trimmed(),
                                q.field(QStringLiteral("codvaluta")).asString().trimmed()};
        for (int i = 0; i < texte.size(); ++i) {
            if (excel)
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, 'A' + i, texte.at(i), 2, 10);
            else
                office::scrieCelulaCalc(f.foaie, rand, 'A' + i, texte.at(i), 10);
        }
        // Amount s goes to column 'I' + s, up to K or N. In Excel the number format is set on the
        // cell before the value is written; in Calc the value goes in as text. A NULL amount
        // leaves the cell blank and is not added to the total.
        for (int s = 0; s < numarSume; ++s) {
            const platform::Field v = q.field(QLatin1String(coloaneSume[s]));
            const int coloana = 'I' + s;
            if (excel) {
                if (v.isNull()) {
                    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, coloana, QString(), 1, 10);
                } else {
                    office::seteazaProprietateCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, coloana,
                                                          QStringLiteral("NumberFormat"), formatNumar);
                    office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, coloana, v.asFloat(), 1, 10);
                }
            } else if (!v.isNull()) {
                office::scrieCelulaCalc(f.foaie, rand, coloana, v.asString(), 10);
            }
            if (!v.isNull())
                sume[s] += v.asFloat();
        }
        const int coloanaCota = valuta ? 'O' : 'L';
        const QString cota = q.field(QStringLiteral("cotatva")).asString().trimmed();
        if (excel)
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, coloanaCota, cota, 2, 10);
        else
            office::scrieCelulaCalc(f.foaie, rand, coloanaCota, cota, 10);
        progres.randScris();
        // After the loop rand is the first free row, which takes the totals: three documents fill
        // rows 7 to 9 and the totals go in row 10.
        ++rand;
    }
    if (!excel)
        office::scrieCelulaCalcIngrosat(f.foaie, rand, 'H', QStringLiteral("Total"), 10, QStringLiteral("Bold"));
    // Excel receives the sums as numbers. Calc receives text with two decimals and the configured
    // separator, so 1234.5 is written as "1234,50" when that is a comma.
    for (int s = 0; s < numarSume; ++s) {
        if (excel)
            office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, 'I' + s, sume[s], 1, 10,
                                              QStringLiteral("Bold"));
        else
            office::scrieCelulaCalcIngrosat(f.foaie, rand, 'I' + s, QString::number(sume[s], 'f', 2).replace(
                                                                        QLatin1Char('.'), p->separatorZecimal),
                                            10, QStringLiteral("Bold"));
    }
    progres.inchide();
    if (excel) {
        office::autoDimensioneazaColoaneExcel(k.rangeGet, f.foaie, 'A', 5, ultimaColoana + 1, rand);
        // The last filtered column is computed from the heading count: 'L' + 1 - 5 is 'H' without
        // currency and 'O' + 1 - 5 is 'K' with it. The range runs down to rand, so it takes in the
        // totals row.
        office::aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, f.foaie,
                                         QStringLiteral("A6:") + office::adresaCelulaExcel(rand, ultimaColoana + 1 - 5));
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand + 2, 'A', office::compuneTextDataGenerare(),
                                     2, 10);
        f.afiseazaExcel();
    } else {
        f.latimiColoaneCalc(1);
        office::scrieCelulaCalc(f.foaie, rand + 2, 'A', office::compuneTextDataGenerare(), 10);
    }
    // The query reads facturiexcel, so it is closed before the table is dropped; the spreadsheet
    // objects are released once the last cell is written.
    q.close();
    f.elibereaza();
    u->stergeTabelaTemporara(QStringLiteral("facturiexcel"));
}
