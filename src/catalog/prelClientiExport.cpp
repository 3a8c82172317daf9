// The exports of the partner window: the partner list as shown written to a
// spreadsheet, and the clients and suppliers of a period written into the
// outside accounting program's partner tables.
#include "catalog/prelClienti.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/dbf.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The list's columns written to the sheet, A to L, and the Excel widths of B to I.
struct ColoanaFoaie
{
    // Field name looked up in listaFirmeQ for each partner row.
    const char *camp;
    // The headings are kept apart for the two programs because they are not all identical:
    // nrregcom is spaced differently in Calc.
    const char *titluExcel;
    const char *titluCalc;
    int latime; // 0: not set
};
// The position in this table decides the column: entry i goes to column code 65 + i, so the twelve
// entries fill A (65) to L (76). The loops follow the table's size, but the heading range A5:L5
// and the filter's last column in BitBtn2Click are written out and must be adapted by hand when
// entries are added or moved.
const ColoanaFoaie kColoaneFoaie[] = {
    {"denfirma", "Denumire", "Denumire", 0},
    {"codfiscal", "Cod fiscal", "Cod fiscal", 11},
    {"contanalitic", "Cont analitic", "Cont analitic", 11},
    {"nrregcom", "Nr. Reg.Com.", "Nr. Reg. Com.", 11},
    {"adrfirma", "Adresa", "Adresa", 12},
    {"denjudet", "Judet", "Judet", 12},
    {"dentara", "Tara", "Tara", 10},
    {"datecontact", "Date contact", "Date contact", 11},
    {"istoric", "Istoric", "Istoric", 11},
    {"mesajfirma", "Mesaj pe documente", "Mesaj pe documente", 0},
    {"zona", "Zona", "Zona", 0},
    {"agent", "Agent", "Agent", 0},
};

// The selection of the partners of the period's documents; only the kinds differ.
QString selectFirmeSaga(bool furnizori)
{
    // DISTINCT and the subquery over doc give one row per partner however many documents it has,
    // and both ends of the period count. A partner with NIR documents and other kinds appears in
    // both selections; a document with no tipdoc matches neither condition. The left joins keep
    // partners without a county or country, and LIMIT 1 takes the agent with the lowest
    // idfirmaagent. The caller must set pdatastart and pdataend.
    return QStringLiteral(
               "select DISTINCT f.*, j.denjudet, t.dentara, (SELECT z.zona FROM zona z WHERE z.idzona = f.idzona) AS "
               "zona, (SELECT a.nume || ' ' || a.prenume FROM firmaagent fa JOIN angajat a ON a.idang = fa.idang "
               "WHERE fa.idfirma = f.idfirma ORDER BY fa.idfirmaagent LIMIT 1) AS agent FROM firma f "
               "LEFT OUTER JOIN judet j ON j.codjudet = f.codjudet LEFT JOIN tara t ON t.codtara = f.codtara "
               "WHERE f.idfirma in (select idfirma from doc where datadoc >= :pdatastart and datadoc <= :pdataend "
               "AND tipdoc ")
           + (furnizori ? QStringLiteral("in ('NIR') )") : QStringLiteral("not in ('NIR') )"));
}

// The partner's code in the accounting program: its id with zeros in front up to five digits.
QString codSaga(const QString &idFirma)
{
    // Id 42 becomes 00042, while a longer id such as 123456 is kept whole, since padding does not
    // cut.
    return idFirma.trimmed().rightJustified(5, QLatin1Char('0'));
}

// 0 when the first two characters of the trimmed fiscal code read as a whole
// number (a code without the "RO" of a VAT payer), 1 otherwise.
int esteTva(const QString &codFiscal)
{
    bool numar = false;
    // "RO123456" gives "RO", which is no number, so the result is 1; "12345678" gives 12, so the
    // result is 0. An empty code does not read as a number either and gives 1.
    codFiscal.trimmed().left(2).toInt(&numar);
    return numar ? 0 : 1;
}

} // namespace

// Builds the hidden period panel and hands it to the caller for placing. It also connects BitBtn2,
// which is not created here, so that button must exist before this method runs.
QWidget *TprelClientiFM::construiestePanouPerioada()
{
    perioadaPanel = new QFrame(this);
    perioadaPanel->setFrameShape(QFrame::StyledPanel);
    // The two date boxes are read-only; their text comes from delaEBClick and panalaEBClick,
    // reached by mouse or by key through the handlers connected below.
    delaEB = new QLineEdit(perioadaPanel);
    delaEB->setReadOnly(true);
    panalaEB = new QLineEdit(perioadaPanel);
    panalaEB->setReadOnly(true);
    inFisierDBFSagaBB = new QPushButton(QStringLiteral("In fisier DBF"), perioadaPanel);
    BitBtn11 = new QPushButton(QStringLiteral("In fisier Excel"), perioadaPanel);
    BitBtn13 = new QPushButton(QStringLiteral("Excel"), perioadaPanel);
    BitBtn13->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    renuntaSAGABB = new QPushButton(QStringLiteral("X"), perioadaPanel);
    renuntaSAGABB->setStyleSheet(QStringLiteral("QPushButton { color: red; font-weight: bold; }"));
    platform::Database &bd = principalFM()->facturareDB;
    // The queries have no SQL yet. The grids are bound to them now and stay empty until
    // exportaFirmeSagaDbf sets the text, opens them and names the columns.
    firmeSagaClientiQ = new platform::Query(bd, this);
    firmeSagaFurnizoriQ = new platform::Query(bd, this);
    firmeSagaClientiDBG = new platform::ui::DbGrid(perioadaPanel);
    firmeSagaClientiDBG->setDataset(firmeSagaClientiQ);
    firmeSagaClientiDBG->setToolTip(QStringLiteral("Clienti"));
    firmeSagaFurnizoriDBG = new platform::ui::DbGrid(perioadaPanel);
    firmeSagaFurnizoriDBG->setDataset(firmeSagaFurnizoriQ);
    firmeSagaFurnizoriDBG->setToolTip(QStringLiteral("Furnizori"));
    for (platform::ui::DbGrid *g : {firmeSagaClientiDBG, firmeSagaFurnizoriDBG})
        g->setMaximumHeight(120);

    auto *g = new QGridLayout(perioadaPanel);
    g->addWidget(new QLabel(QStringLiteral("Exporta firmele utilizate in perioada :"), perioadaPanel), 0, 0, 1, 2);
    interfata::adaugaRand(g, 1, QStringLiteral("data inceput :"), delaEB);
    interfata::adaugaRand(g, 2, QStringLiteral("data final :"), panalaEB);
    g->addWidget(inFisierDBFSagaBB, 3, 0);
    g->addWidget(BitBtn11, 3, 1);
    g->addWidget(firmeSagaClientiDBG, 0, 2, 4, 1);
    g->addWidget(firmeSagaFurnizoriDBG, 0, 3, 4, 1);
    g->addWidget(BitBtn13, 0, 4);
    g->addWidget(renuntaSAGABB, 1, 4);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);
    perioadaPanel->setVisible(false);

    for (QLineEdit *caseta : {delaEB, panalaEB}) {
        interfata::laClick(caseta, [this, caseta] { caseta == delaEB ? delaEBClick() : panalaEBClick(); });
        onKeyPress(caseta, [this, caseta](QChar &tasta) {
            // The key is replaced by a null character so that it is not taken as input, and the
            // press then acts like a click on the box.
            tasta = QChar();
            caseta == delaEB ? delaEBClick() : panalaEBClick();
        });
    }
    connect(BitBtn13, &QPushButton::clicked, this, [this] { BitBtn13Click(); });
    // The spreadsheet of the period: the two lists, as the small button writes them.
    connect(BitBtn11, &QPushButton::clicked, this, [this] { BitBtn13Click(); });
    connect(inFisierDBFSagaBB, &QPushButton::clicked, this, [this] { inFisierDBFSagaBBClick(); });
    connect(renuntaSAGABB, &QPushButton::clicked, this, [this] { renuntaSAGABBClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    return perioadaPanel;
}

void TprelClientiFM::SAGAexportlistafirme1Click()
{
    perioadaPanel->setVisible(true);
}

void TprelClientiFM::renuntaSAGABBClick()
{
    // isVisibleTo looks at the panel's own state relative to the form, so the answer does not
    // depend on whether the form itself is on screen.
    perioadaPanel->setVisible(!perioadaPanel->isVisibleTo(this));
}

// Checks that both dates are filled in, moving the focus to the first empty one, and only then
// runs the export. Both text checks come before any table is touched.
void TprelClientiFM::inFisierDBFSagaBBClick()
{
    if (delaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Completati data de inceput pentru exportul listei de firme!"),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        delaEB->setFocus();
        return;
    }
    if (panalaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Completati data de final pentru exportul listei de firme!"),
                              QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
        panalaEB->setFocus();
        return;
    }
    // Clients are exported before suppliers, so an error that arrives here during the second pass
    // leaves the client table already filled.
    try {
        exportaFirmeSagaDbf();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

// Runs the same steps twice, first for clienti and then for furnizori: select the partners of the
// period, empty the target table, copy the rows. The queries stay open afterwards, which is what
// lets the two grids show the exported partners.
void TprelClientiFM::exportaFirmeSagaDbf()
{
    const QString dataStart = utilityFM()->convertesteDataPentruSql(delaEB->text());
    const QString dataFinal = utilityFM()->convertesteDataPentruSql(panalaEB->text());
    for (const bool furnizori : {false, true}) {
        const QString tabela = furnizori ? QStringLiteral("furnizori") : QStringLiteral("clienti");
        platform::Query *q = furnizori ? firmeSagaFurnizoriQ : firmeSagaClientiQ;
        // The query may still be open from an earlier export, so it is closed before its text and
        // parameters change.
        q->close();
        q->setSql(selectFirmeSaga(furnizori));
        q->setParam(QStringLiteral("pdatastart"), dataStart);
        q->setParam(QStringLiteral("pdataend"), dataFinal);

        // The accounting program's table, through its data source; a missing
        // source stops the export before anything of this table is deleted.
        platform::dbf::Table fisier(platform::dbf::dataSourceFolder(QStringLiteral("sagaDBF")), tabela);
        // The table is emptied on each export, so running it again replaces the earlier rows
        // instead of duplicating them.
        fisier.empty();
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            const auto camp = [q](const char *nume) { return q->field(QLatin1String(nume)).asString(); };
            const QString cod = codSaga(camp("idfirma"));
            // The padded code also ends the analytic account: partner 42 gets 4111.00042 as a
            // client and 401.00042 as a supplier, so one partner can stand in both tables under
            // the same code. The address is cut to its first 48 characters.
            QVariantMap valori = {
                {QStringLiteral("cod"), QVariant(cod)},
                {QStringLiteral("denumire"), QVariant(camp("denfirma"))},
                {QStringLiteral("cod_fiscal"), QVariant(camp("codfiscal").trimmed())},
                {QStringLiteral("analitic"), QVariant((furnizori ? QStringLiteral("401.") : QStringLiteral("4111.")) + cod)},
                {QStringLiteral("adresa"), QVariant(camp("adrfirma").left(48))},
                {QStringLiteral("tip_tert"), QVariant(QStringLiteral("I"))},
                {QStringLiteral("tara"), QVariant(camp("codtara"))},
                {QStringLiteral("is_tva"), QVariant(esteTva(camp("codfiscal")))},
            };
            // Only the clienti rows carry these two fields. The county is written as its code from
            // the partner record, not as the joined name.
            if (!furnizori) {
                valori.insert(QStringLiteral("reg_com"), camp("nrregcom"));
                valori.insert(QStringLiteral("judet"), camp("codjudet").trimmed());
            }
            // The error is caught per row, so a partner the table refuses is reported and the loop
            // goes on with the next one.
            try {
                fisier.append(valori);
            } catch (const platform::DbError &e) {
                platform::ui::message(e.message(), QStringLiteral("ATENTIONARE"), platform::ui::Icon::None);
            }
        }
        platform::ui::message(QStringLiteral("A fost completat fisierul \"") + tabela + QStringLiteral("\"  (")
                                  + tabela + QStringLiteral(") !"),
                              QStringLiteral("Mesaj"), platform::ui::Icon::None);
    }
    // The field names are read once both queries have been opened, so the columns are set after
    // the loop and not when the panel is built.
    firmeSagaClientiDBG->setColumns(firmeSagaClientiQ->fieldNames());
    firmeSagaFurnizoriDBG->setColumns(firmeSagaFurnizoriQ->fieldNames());
}

// Writes the partner list to Excel or Calc, whichever was started, with the title in row 1,
// headings in row 5, partners from row 7 and the generation text below them. It walks the window's
// own query, so what is written is the list as currently loaded.
void TprelClientiFM::BitBtn2Click()
{
    if (!listaFirmeQ->isActive())
        return;
    // The progress display exists before the office program is started, so the early exit below
    // has to close it as well.
    office::ProgresExport progres(listaFirmeQ->recordCount());
    office::FoaieDeCalcul f;
    // The order matters: a sheet is requested only if the program started, since the second call
    // is skipped when the first fails.
    if (!f.pornesteProgramul(principalFM()->optiune121 != 0) || !f.obtineFoaia()) {
        progres.inchide();
        return;
    }
    const office::ComenziAutomatizare &k = f.comenzi;
    // Decides the whole path below: the Excel helpers work through the command names in k, while
    // the Calc helpers take only the sheet and the cell.
    const bool excel = f.excelFolosit;
    // Columns are passed as character codes: 65 + 12 - 1 = 76, the letter L.
    const int ultimaColoana = 65 + int(std::size(kColoaneFoaie)) - 1; // L

    if (excel)
        office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, 1, 66,
                                         QStringLiteral("Lista firme existente in nomenclator "), 1, 14,
                                         QStringLiteral("Normal"));
    else
        office::scrieCelulaCalc(f.foaie, 1, 66, QStringLiteral("Lista firme existente in nomenclator "), 14);
    for (int i = 0; i < int(std::size(kColoaneFoaie)); ++i) {
        if (excel) {
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, 5, 65 + i,
                                             QLatin1String(kColoaneFoaie[i].titluExcel), 3, 10, QStringLiteral("Bold"));
        } else {
            office::scrieCelulaCalcIngrosat(f.foaie, 5, 65 + i, QLatin1String(kColoaneFoaie[i].titluCalc), 10,
                                            QStringLiteral("Bold"));
            // Calc headings are coloured cell by cell inside the loop; for Excel the whole heading
            // range is coloured in one call after it.
            f.coloreazaCelulaCalc(5, 65 + i);
        }
    }
    if (excel) {
        office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("A5:L5"), 36);
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("A5:L5"),
                                               QStringLiteral("WrapText"), QStringLiteral("true"));
        for (int i = 0; i < int(std::size(kColoaneFoaie)); ++i) {
            // Entries with width 0 are skipped. For the others the range names the whole column,
            // so i = 1 gives B:B with width 11.
            if (kColoaneFoaie[i].latime > 0) {
                const QString litera = office::calculeazaLiteraColoana(65 + i);
                office::seteazaLatimeColoanaExcel(k.rangeGet, k.valueSet, f.foaie, litera + QLatin1Char(':') + litera,
                                                  kColoaneFoaie[i].latime);
            }
        }
    }

    // Row 6 stays empty between the headings and the first partner; the filter range further down
    // begins there.
    int rand = 7;
    // The loop moves the cursor of the list shown in the window and leaves it past the last
    // partner, which is why first() is called again at the end.
    for (listaFirmeQ->first(); !listaFirmeQ->eof(); listaFirmeQ->next()) {
        for (int i = 0; i < int(std::size(kColoaneFoaie)); ++i) {
            const QString text = listaFirmeQ->field(QLatin1String(kColoaneFoaie[i].camp)).asString();
            // Calc uses one call for each cell, while Excel writes the name in column A with an
            // explicit style and the remaining columns with the plain helper.
            if (!excel)
                office::scrieCelulaCalc(f.foaie, rand, 65 + i, text, 10);
            else if (i == 0)
                office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, 65, text, 2, 10,
                                                 QStringLiteral("Normal"));
            else
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, 65 + i, text, 2, 10);
        }
        // Called once per partner, to match the record count given to the progress display at the
        // start.
        progres.randScris();
        ++rand;
    }
    progres.inchide();

    if (excel) {
        // After the loop rand is the first free row: with three partners in rows 7 to 9 it is 10.
        // The last column is likewise passed as one past L.
        office::autoDimensioneazaColoaneExcel(k.rangeGet, f.foaie, 65, 5, ultimaColoana + 1, rand);
        office::aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, f.foaie,
                                         QStringLiteral("A6:") + office::adresaCelulaExcel(rand, 73));
        // Two rows are left empty under the list: with three partners the generation text goes to
        // row 12.
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand + 2, 65, office::compuneTextDataGenerare(),
                                     2, 10);
        // Excel is shown only at this point, when the cells, widths and filter are in place.
        f.afiseazaExcel();
    } else {
        f.latimiColoaneCalc(1);
        office::scrieCelulaCalc(f.foaie, rand + 2, 65, office::compuneTextDataGenerare(), 10);
    }
    // Puts the window's list back on its first partner after the export.
    listaFirmeQ->first();
    f.elibereaza();
}
