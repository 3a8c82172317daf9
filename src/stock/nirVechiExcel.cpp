// The register's detailed list in a spreadsheet: the notes of the window's
// filters with their totals and their supplier documents, one row per
// supplier document, through a session temporary table.
#include "stock/nirVechi.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "stock/sqlCuParametri.h"

#include <QLineEdit>
#include <QRadioButton>

#include <iterator>

namespace {

// The name handed to the call that drops the table. The create, insert and select statements below
// spell the same name out in their text, so all four must change together.
const QString kTabelaNirVechiExcel = QStringLiteral("listanirexcel");

// A column of the sheet: caption, the table's column, summed or text.
struct ColoanaFoaie
{
    // The letter is the column in the sheet and also the test used in the fill loop: B and M are
    // read as dates, and F is where the amounts begin.
    char litera;
    const char *titlu;
    // Must be a column of listanirexcel, because the fill loop looks up the field by this name.
    const char *camp;
    // A summed column is added to the totals row and goes into Excel as a number; the others are
    // written as trimmed text.
    bool suma;
};

// The order matters beyond the layout: the fill loop can stop partway through a row, so what
// stands to the right of an empty amount is skipped with it. Moving a text column behind the
// amounts would blank it on such rows. The index in this list is also the index in the array of
// sums.
const ColoanaFoaie kColoaneFoaie[] = {
    {'A', "Nr. NIR", "nrdoc", false},
    {'B', "Data document", "datadoc", false},
    {'C', "Gestiunea", "den", false},
    {'D', "Furnizor", "denfirma", false},
    {'E', "CIF Furnizor", "codfiscal", false},
    {'F', "Total furnizor fara TVA", "totvalfurnizftva", true},
    {'G', "Total adaos", "totaladaos", true},
    {'H', "Total TVA", "totaltva", true},
    {'I', "Total receptie fara TVA", "totvalrecepftva", true},
    {'J', "Total receptie cu TVA", "totvalrecepcutva", true},
    {'K', "Tip document", "descrtipfact", false},
    {'L', "Doc. furnizor", "nrfactura", false},
    {'M', "Data", "datafactura", false},
    {'N', "Valoare fara TVA", "v5", true},
    {'O', "Valoare TVA", "v6", true},
    {'P', "Total", "total", true},
    {'Q', "Moneda furnizor", "codvalutafactura", false},
};

} // namespace

// Creates the session table the export reads from and returns false when that fails. A table of
// the same name left in the session makes the create fail, so the caller drops it first.
bool TnirVechiFM::creeazaTabelaListaNirExcel()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        // ordine keeps the rows in the order of the fill.
        q.setSql(QStringLiteral(
            "create temporary table listanirexcel(nrdoc CHAR(50), iddoc integer, idfirma integer, stare CHAR(1), "
            "datadoc DATE, valdoc NUMERIC(15,3), obsnir VARCHAR(254), idang integer, adrfirma CHAR(180), "
            "denjudet CHAR(15), codfiscal CHAR(15), denfirma CHAR(150), totvalfurnizftva NUMERIC(15,3), "
            "totaladaos NUMERIC(15,3), totaltva NUMERIC(15,3), totvalrecepftva NUMERIC(15,3), "
            "totvalrecepcutva NUMERIC(15,3), nrfactura CHAR(30), descrtipfact CHAR(30), datafactura DATE, "
            "v5 NUMERIC(15,3), v6 NUMERIC(15,3), total NUMERIC(15,3), codvalutafactura CHAR(5), den CHAR(80), "
            "ordine serial)"));
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        // The failure is passed on only as false; BitBtn1Click then stops before the fill and
        // before a spreadsheet program is started.
        utilityFM()->stergeTabelaTemporara(kTabelaNirVechiExcel);
        return false;
    }
}

// Builds one INSERT ... SELECT from the filters of the window and runs it with bound parameters.
// The outer joins keep a note that has no supplier document, with those columns NULL, and a note
// with two linked documents gives two rows. Returns false after showing the database error.
bool TnirVechiFM::incarcaListaNirExcel()
{
    // The remarks are cut to 253 characters to fit their VARCHAR(254) column. The supplier's name
    // is filled only for state '2'; state 'A' puts '** ANULAT **' in its place and other states
    // leave it blank. The column ordine is not in the list, so its serial default numbers the rows
    // as they arrive.
    QString sql = QStringLiteral(
        "INSERT INTO listanirexcel (nrdoc, iddoc, idfirma, stare, datadoc, valdoc, obsnir, idang, adrfirma, denjudet, "
        "codfiscal, denfirma, totvalfurnizftva, totaladaos, totaltva, totvalrecepftva, totvalrecepcutva, nrfactura, "
        "descrtipfact, datafactura, v5, v6, total, codvalutafactura, den) (SELECT d.nrdoc, d.iddoc, d.idfirma, "
        "d.stare, d.datadoc, d.valdoc, substr(d.obsnir, 1, 253), d.idang, f.adrfirma, j.denjudet, f.codfiscal, "
        "CASE WHEN d.stare = '2' THEN f.denfirma WHEN d.stare = 'A' THEN '** ANULAT **' ELSE '' END, "
        "t.totvalfurnizftva, t.totaladaos, t.totaltva, t.totvalrecepftva, t.totvalrecepcutva, fact.nrfactura, "
        "tf.descrtipfact, fact.datafactura, tot.v5, tot.v6, tot.total, fact.codvaluta, g.den\n"
        "FROM doc d LEFT OUTER JOIN firma f ON f.idfirma = d.idfirma LEFT OUTER JOIN gestiune g ON g.idgestiune = "
        "d.idgestiune LEFT OUTER JOIN judet j ON j.codjudet = f.codjudet LEFT OUTER JOIN totalurinir t ON t.iddoc = "
        "d.iddoc LEFT OUTER JOIN doc_factura df ON df.iddoc = d.iddoc LEFT OUTER JOIN factura fact ON "
        "fact.idfactura = df.idfactura LEFT OUTER JOIN totaluri tot ON tot.idfactura = fact.idfactura "
        "LEFT OUTER JOIN tipfactura tf ON fact.tipdoc = tf.tipfactura\nWHERE d.tipdoc='NIR'");
    // The returned text is appended straight after the WHERE condition, so it has to be empty or
    // continue that condition.
    sql += compuneFiltruGestiuniBifate();
    sqlstoc::Parametri parametri;
    auto tipar = [](QLineEdit *e) { return sqlstoc::tiparContine(e->text()); };
    // A search by number stands alone: the period, supplier, remarks and product filters are not
    // applied with it.
    if (cautareDupaNumar) {
        sql += QStringLiteral(" AND UPPER(d.nrdoc) LIKE UPPER(:pnrdoc) ");
        parametri << qMakePair(QStringLiteral("pnrdoc"), tipar(nrNIREB));
    } else {
        // Both ends of the period are included. When the period is on the supplier document's
        // date, a note without such a document drops out, since a comparison with NULL is not
        // true.
        sql += dataNIRRB->isChecked()
                   ? QStringLiteral(" and d.datadoc >= CAST(:pdela AS DATE) and d.datadoc <= CAST(:ppanala AS DATE) ")
                   : QStringLiteral(" and fact.datafactura >= CAST(:pdela AS DATE) and fact.datafactura <= "
                                    "CAST(:ppanala AS DATE) ");
        parametri << qMakePair(QStringLiteral("pdela"), utilityFM()->convertesteDataPentruSql(delaEB->text().trimmed()))
                  << qMakePair(QStringLiteral("ppanala"), utilityFM()->convertesteDataPentruSql(panalaEB->text().trimmed()));
        if (!beneficiarEB->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND upper(f.denfirma) LIKE upper(:pdenfirma)");
            parametri << qMakePair(QStringLiteral("pdenfirma"), tipar(beneficiarEB));
        }
        if (!observatiiEB->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND upper(d.obsnir) LIKE upper(:pobs)");
            parametri << qMakePair(QStringLiteral("pobs"), tipar(observatiiEB));
        }
        // Spaces in the typed name become '%', so "lapte praf" also finds "LAPTE 1L PRAF". The
        // subquery picks note ids, so a note with several matching lines is not repeated.
        if (!denProdusEB->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND d.iddoc IN (SELECT iddoc FROM reperenir WHERE upper(denprodus) LIKE "
                                  "replace(upper(:pdenprodus), ' ', '%') )");
            parametri << qMakePair(QStringLiteral("pdenprodus"), tipar(denProdusEB));
        }
    }
    // The bracket closes the SELECT opened in the INSERT. This sorting decides the values of
    // ordine, and through them the order of the rows in the sheet.
    sql += dataNIRRB->isChecked() ? QStringLiteral(" order by d.nrdoc ) ")
                                  : QStringLiteral(" order by fact.datafactura desc, d.nrdoc ) ");
    try {
        sqlstoc::executa(principalFM()->facturareDB, sql, parametri);
        return true;
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la incarcarea datelor!\r\n") + e.message(),
                              QStringLiteral("Mesaj eroare"), platform::ui::Icon::Warning);
        return false;
    }
}

// Runs the whole export: rebuild and fill the temporary table, read it back, start Excel or Calc,
// then write the title in row 1, the captions in row 5, the data from row 7 and the totals below.
// Each step that fails ends the method, so the sheet is touched only when there are rows to show.
void TnirVechiFM::BitBtn1Click()
{
    if (!perioadaCompletata())
        return;
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    // The early returns below can leave the table behind, and it lives as long as the session.
    // Dropping it here lets the next press create it again.
    u->stergeTabelaTemporara(kTabelaNirVechiExcel);
    if (!creeazaTabelaListaNirExcel())
        return;
    if (!incarcaListaNirExcel())
        return;
    platform::Query q(p->facturareDB);
    q.setSql(QStringLiteral("select * from listanirexcel order by ordine"));
    q.open();
    // Tested before a spreadsheet program is started, so an empty result ends with a message and
    // no empty sheet.
    if (q.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu exista inregistrari."), QStringLiteral("Mesaj"));
        q.close();
        return;
    }
    office::FoaieDeCalcul f;
    if (!f.pornesteProgramul(
            p->optiune121 != 0,
            QStringLiteral("Nu aveti instalat nici un editor de texte Microsoft Excel sau OpenOffice(free) !\r\n"
                           "Instalati unul din cele doua editoare de texte si incercati din nou. ")))
        return;
    if (!f.obtineFoaia())
        return;
    // References into f, not copies: they are usable only while f lives and before it is released
    // at the end. The flag excel chooses between the two families of write calls all the way down.
    const office::ComenziAutomatizare &k = f.comenzi;
    const bool excel = f.excelFolosit;
    const platform::sheet::Variant &foaie = f.foaie;

    // The title names the criterion that was really applied, the searched number or the period, in
    // step with the branch taken in incarcaListaNirExcel.
    QString titlu = cautareDupaNumar ? QString(QStringLiteral("Lista NIR-urilor care contin in serie ")
                                               + nrNIREB->text().trimmed())
                                     : QString(QStringLiteral("Lista NIR-urilor intocmite in perioada ") + delaEB->text()
                                               + QStringLiteral(" - ") + panalaEB->text());
    titlu += compuneTextGestiuniBifate();
    if (excel)
        office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, foaie, 1, 'B', titlu, 1, 14, QStringLiteral("Normal"));
    else
        office::scrieCelulaCalc(foaie, 1, 'B', titlu, 14);

    // Calc captions are coloured one cell at a time inside the loop, while Excel gets its colours
    // by range after it.
    for (const ColoanaFoaie &c : kColoaneFoaie) {
        QString text = QLatin1String(c.titlu);
        if (!excel && c.litera == 'G')
            text = QStringLiteral("Total Adaos");
        if (excel) {
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, foaie, 5, c.litera, text, 3, 10,
                                             QStringLiteral("Bold"));
        } else {
            office::scrieCelulaCalcIngrosat(foaie, 5, c.litera, text, 10, QStringLiteral("Bold"));
            f.coloreazaCelulaCalc(5, c.litera);
        }
    }
    if (excel) {
        office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, foaie, QStringLiteral("A5:J5"), 36);
        office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, foaie, QStringLiteral("K5:Q5"), 20);
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, foaie, QStringLiteral("K5:Q5"),
                                               QStringLiteral("WrapText"), QStringLiteral("true"));
        const QList<QPair<char, int>> latimi{{'B', 11}, {'C', 11}, {'D', 11}, {'E', 12}, {'F', 12}, {'G', 10}, {'H', 11}};
        for (const auto &l : latimi)
            office::seteazaLatimeColoanaExcel(k.rangeGet, k.valueSet, foaie,
                                              QStringLiteral("%1:%1").arg(QLatin1Char(l.first)), l.second);
    }

    // One sum for each entry of kColoaneFoaie, at the same index; the places of the text columns
    // stay 0 and are not written.
    double sume[std::size(kColoaneFoaie)] = {};
    // The counter moves with the query, so after the loop it stands on the first free row. With
    // three records the data fill rows 7 to 9 and the totals go to row 10.
    int rand = 7;
    for (q.first(); !q.eof(); q.next(), ++rand) {
        const bool anulat = q.field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A");
        for (size_t i = 0; i < std::size(kColoaneFoaie); ++i) {
            const ColoanaFoaie &c = kColoaneFoaie[i];
            const platform::Field v = q.field(QLatin1String(c.camp));
            // A cancelled note shows in Excel only who and when; an empty
            // amount leaves the rest of its row empty.
            if (c.litera >= 'F' && excel && anulat)
                break;
            // A note without a supplier document shows the case: F to J get the note's totals, K
            // to M are written empty, and the NULL in N ends the row. Leaving before the sum is
            // touched also keeps such cells out of the totals.
            if (c.suma && v.isNull())
                break;
            // NULL is turned into an empty text first, so a missing date is not formatted.
            QString text;
            if (v.isNull())
                text.clear();
            else if (QByteArray("BM").contains(c.litera))
                text = v.asDate().toString(QStringLiteral("dd.MM.yyyy"));
            else
                text = v.asString().trimmed();
            // Excel receives the number itself. Calc receives text, in which the point has to
            // become the configured decimal separator.
            if (c.suma) {
                sume[i] += v.asFloat();
                if (excel)
                    office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, foaie, rand, c.litera, v.asFloat(), 2, 10);
                else
                    office::scrieCelulaCalc(foaie, rand, c.litera,
                                            QString(text).replace(QLatin1Char('.'), p->separatorZecimal), 10);
            } else if (excel) {
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, foaie, rand, c.litera, text, 2, 10);
            } else {
                office::scrieCelulaCalc(foaie, rand, c.litera, text, 10);
            }
        }
    }
    // The totals row.
    if (excel)
        office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, foaie, rand, 'E', QStringLiteral("Total"), 2, 10,
                                         QStringLiteral("Bold"));
    else
        office::scrieCelulaCalcIngrosat(foaie, rand, 'E', QStringLiteral("Total"), 10, QStringLiteral("Bold"));
    // Totals are written for the summed columns only, on the row the fill loop ended on.
    for (size_t i = 0; i < std::size(kColoaneFoaie); ++i) {
        const ColoanaFoaie &c = kColoaneFoaie[i];
        if (!c.suma)
            continue;
        // For Calc the sum is printed with 15 significant digits, which hides the residue of
        // binary addition: 0.1 + 0.2 comes out as 0.3 and not 0.30000000000000004.
        if (excel)
            office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, foaie, rand, c.litera, sume[i], 2, 10,
                                              QStringLiteral("Bold"));
        else
            office::scrieCelulaCalcIngrosat(foaie, rand, c.litera,
                                            QString::number(sume[i], 'g', 15).replace(QLatin1Char('.'), p->separatorZecimal),
                                            10, QStringLiteral("Bold"));
    }
    if (excel) {
        office::autoDimensioneazaColoaneExcel(k.rangeGet, foaie, 'A', 5, 'R', rand);
        office::aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, foaie, QStringLiteral("B6:M%1").arg(rand));
        // The separator is put into the format text, so a comma gives "0,00".
        const QString format = QStringLiteral("0") + p->textSeparatorZecimal + QStringLiteral("00");
        // These two ranges are the summed columns, F to J and N to P, and they reach down to the
        // totals row. A change of the summed columns in kColoaneFoaie has to be repeated here.
        for (const QString &domeniu : {QStringLiteral("F7:J%1").arg(rand), QStringLiteral("N7:P%1").arg(rand)}) {
            office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, foaie, domeniu, QStringLiteral("NumberFormat"),
                                                   format);
            office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, foaie, domeniu,
                                                   QStringLiteral("HorizontalAlignment"), QStringLiteral("1"));
        }
        // The generation note stands two rows under the totals, with an empty row between.
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, foaie, rand + 2, 'A', office::compuneTextDataGenerare(), 2,
                                     10);
        f.afiseazaExcel();
    } else {
        f.latimiColoaneCalc(1);
        office::scrieCelulaCalc(foaie, rand + 2, 'A', office::compuneTextDataGenerare(), 10);
    }
    // The spreadsheet is let go first, then the query is closed before the table it reads from is
    // dropped.
    f.elibereaza();
    q.close();
    u->stergeTabelaTemporara(kTabelaNirVechiExcel);
}
