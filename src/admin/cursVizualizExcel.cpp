// The rates of the period of the date boxes written into a new workbook of
// the spreadsheet program: copied again from the listing's tables into a
// temporary table, then row by row in date and currency order.
#include "admin/cursVizualiz.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sheet/automation.h"
#include "platform/sheet/workbook.h"

#include <QDate>
#include <QLineEdit>

namespace {

// Sheet layout: title in row 1, headers in row 5, an empty row 6 where the filter starts, data
// from row 7. The header range in excelBBClick spells out the 5 in its text, so moving the header
// row means changing both places.
constexpr int kRandTitlu = 1;
constexpr int kRandAntet = 5;
constexpr int kRandFiltru = 6;
constexpr int kPrimulRand = 7;

// Excel's day number of a date (1900 date system).
double numarZi(const QDate &data)
{
    // Counting from 30 December 1899 makes 1 January 2000 day 36526. Excel counts a 29 February
    // 1900 that never existed, so the numbers agree with its calendar from 1 March 1900 (day 61)
    // onwards. An invalid date gives 0, as daysTo does.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(data));
}

} // namespace

// Removes the work table if there is one. Database errors are swallowed, since this is only
// preparation and the creation that follows reports its own result.
void TcursVizualizBaza::stergeTabelaCursExcel()
{
    try {
        platform::Query q(principalFM()->facturareDB, this);
        q.setSql(QStringLiteral("drop table if exists cursexcel "));
        q.exec();
    } catch (const platform::DbError &) {
    }
}

// Creates the work table and returns false on a database error. A temporary table belongs to its
// database session, so each step of the export has to go through the same facturareDB connection.
bool TcursVizualizBaza::creeazaTabelaCursExcel()
{
    try {
        platform::Query q(principalFM()->facturareDB, this);
        // The closing parenthesis is part of either ending: the group variant adds its column
        // before closing, the plain one closes at once.
        q.setSql(QStringLiteral("create temporary table cursexcel (datacurs DATE, moneda CHAR(3), descrmoneda CHAR(15), "
                                "valoare DECIMAL(15, 4), codreferinta CHAR(3)")
                 + (m_peGrupe ? QStringLiteral(", dengrupacurs CHAR(30))") : QStringLiteral(")")));
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        return false;
    }
}

// Copies the listing's rows into cursexcel, for the period now in the date boxes rather than the
// one last shown in the grid. It relies on selectCursPerioada having been set by FormShow.
bool TcursVizualizBaza::incarcaTabelaCursExcel()
{
    // The dates are converted first: a box that holds no date stops the export here.
    const QString dela = utilityFM()->convertesteDataPentruSql(delaEB->text().trimmed());
    const QString panala = utilityFM()->convertesteDataPentruSql(panalaEB->text().trimmed());
    try {
        platform::Query q(principalFM()->facturareDB, this);
        // Values are matched by position, not by name: codvaluta goes to moneda, datacurs to
        // datacurs, valoare to valoare, descrvaluta to descrmoneda, then codreferinta and, for
        // groups, dengrupacurs. This list must keep the order of the SELECT built in FormShow.
        q.setSql(QStringLiteral("insert into cursexcel (moneda, datacurs, valoare, descrmoneda, codreferinta")
                 + (m_peGrupe ? QStringLiteral(", dengrupacurs) ") : QStringLiteral(") ")) + selectCursPerioada);
        q.setParam(QStringLiteral("pdela"), dela);
        q.setParam(QStringLiteral("ppanala"), panala);
        q.exec();
        return true;
    } catch (const platform::DbError &) {
        return false;
    }
}

// Runs the export in a fixed order: work table, row count, Excel sheet, headers, data, then filter
// and formats. The formatting steps need the row number that the data loop ends with, so they
// cannot come before it.
void TcursVizualizBaza::excelBBClick()
{
    // The table is not dropped when an export ends, so one may remain from an earlier run. It must
    // go first, also because the plain and the group variants use the same table name with
    // different columns.
    stergeTabelaCursExcel();
    if (!creeazaTabelaCursExcel()) {
        stergeTabelaCursExcel();
        return;
    }
    if (!incarcaTabelaCursExcel()) {
        interfata::mesaj(QStringLiteral("Eroare la incarcarea datelor"), QStringLiteral("Mesaj"));
        return;
    }
    platform::Query citire(principalFM()->facturareDB, this);
    citire.setSql(QStringLiteral("select * from cursexcel order by datacurs, descrmoneda "));
    citire.open();
    // Tested before Excel is started, so an empty period ends with a message alone. It also
    // guarantees at least one data row for the cell ranges computed further down.
    if (citire.isEmpty()) {
        interfata::mesaj(QStringLiteral("Nu exista inregistrari."), QStringLiteral("Atentie"),
                         platform::ui::Icon::None);
        citire.close();
        return;
    }
    // The row count is the total for the progress display, which advances by one for each row
    // written.
    int numar = 0;
    {
        platform::Query q(principalFM()->facturareDB, this);
        q.setSql(QStringLiteral("select count(*) AS cate from cursexcel "));
        q.open();
        numar = q.field(QStringLiteral("cate")).asInteger();
        q.close();
    }

    office::ProgresExport progres(numar);
    office::FoaieDeCalcul foaie;
    // This export writes to Excel alone; a program that cannot start is reported as such.
    foaie.aplicatie = platform::sheet::createObject(QStringLiteral("Excel.Application"));
    foaie.excelFolosit = true;
    foaie.obtineFoaia();
    // Both names are references into foaie, so they are usable only while it lives and before
    // elibereaza at the end.
    const office::ComenziAutomatizare &c = foaie.comenzi;
    const platform::sheet::Variant &f = foaie.foaie;

    QStringList antet{QStringLiteral("Data curs"), QStringLiteral("Moneda"), QStringLiteral("Descriere moneda"),
                      QStringLiteral("Valoare"), QStringLiteral("Moneda referinta")};
    // Widths run parallel to the headers: the entry at index i is for the header at index i, hence
    // the paired additions for the group variant.
    QList<int> latimi{15, 18, 26, 18, 18};
    if (m_peGrupe) {
        antet << QStringLiteral("Grupa curs schimb");
        latimi << 18;
    }
    // Columns are handled as character codes. Five headers give 'A' + 5 - 1, which is 'E'; the
    // group variant has six and ends at 'F'.
    const int ultimaColoana = 'A' + static_cast<int>(antet.size()) - 1;
    const QString literaFinala = office::calculeazaLiteraColoana(ultimaColoana);

    // The title repeats the dates as they stand in the boxes, not in the converted form used for
    // the query.
    office::scrieTextCelulaExcel(c.rangeGet, c.valueSet, f, kRandTitlu, 'A',
                                 QStringLiteral("Cursul Valutar in perioada ") + delaEB->text() + QStringLiteral(" - ")
                                     + panalaEB->text(),
                                 platform::sheet::xl::AlignLeft, 14);
    for (int i = 0; i < antet.size(); ++i)
        office::scrieTextCelulaExcel(c.rangeGet, c.valueSet, f, kRandAntet, 'A' + i, antet.at(i),
                                     platform::sheet::xl::AlignLeft, 12);
    const QString domeniuAntet = QStringLiteral("A5:") + literaFinala + QStringLiteral("5");
    f.get(QStringLiteral("Range"), {domeniuAntet}).get(QStringLiteral("Font")).set(QStringLiteral("Bold"), true);
    office::coloreazaDomeniuExcel(c.rangeGet, c.valueSet, f, domeniuAntet, 36);
    // A whole column is addressed as its letter twice, such as "C:C" for index 2.
    for (int i = 0; i < latimi.size(); ++i) {
        const QString litera = office::calculeazaLiteraColoana('A' + i);
        office::seteazaLatimeColoanaExcel(c.rangeGet, c.valueSet, f, litera + QLatin1Char(':') + litera, latimi.at(i));
    }

    // Dates and rates go in as the spreadsheet reads them, day numbers and
    // numbers, shown through the number formats set below.
    int rand = kPrimulRand;
    // After the loop rand is the first free row. Three records fill rows 7 to 9 and leave rand at
    // 10, so the filter below covers A6 to row 10, while the cell formats stop at rand - 1, row 9.
    for (citire.first(); !citire.eof(); citire.next(), ++rand) {
        office::scrieNumarCelulaExcel(c.rangeGet, c.valueSet, f, rand, 'A',
                                      numarZi(citire.field(QStringLiteral("datacurs")).asDate()),
                                      platform::sheet::xl::AlignLeft, 10);
        // The text columns of cursexcel are fixed-width CHAR, so padding blanks are trimmed before
        // the text is written.
        office::scrieTextCelulaExcel(c.rangeGet, c.valueSet, f, rand, 'B',
                                     citire.field(QStringLiteral("moneda")).asString().trimmed(), platform::sheet::xl::AlignLeft,
                                     10);
        office::scrieTextCelulaExcel(c.rangeGet, c.valueSet, f, rand, 'C',
                                     citire.field(QStringLiteral("descrmoneda")).asString().trimmed(),
                                     platform::sheet::xl::AlignLeft, 10);
        office::scrieNumarCelulaExcel(c.rangeGet, c.valueSet, f, rand, 'D',
                                      citire.field(QStringLiteral("valoare")).asFloat(),
                                      platform::sheet::xl::AlignLeft, 10);
        office::scrieTextCelulaExcel(c.rangeGet, c.valueSet, f, rand, 'E',
                                     citire.field(QStringLiteral("codreferinta")).asString().trimmed(),
                                     platform::sheet::xl::AlignLeft, 10);
        // Column F exists only for the group variant; the plain work table has no dengrupacurs
        // field to read.
        if (m_peGrupe)
            office::scrieTextCelulaExcel(c.rangeGet, c.valueSet, f, rand, 'F',
                                         citire.field(QStringLiteral("dengrupacurs")).asString().trimmed(),
                                         platform::sheet::xl::AlignLeft, 10);
        progres.randScris();
    }
    progres.inchide();

    // The filter runs from the empty row under the headers to one row past the data.
    office::aplicaFiltruAutomatExcel(c.rangeGet, c.valueSet, f,
                                     QStringLiteral("A%1:").arg(kRandFiltru) + literaFinala + QString::number(rand));
    office::seteazaProprietateDomeniuExcel(c.rangeGet, c.valueSet, f, QStringLiteral("A:A"),
                                           QStringLiteral("NumberFormat"), QStringLiteral("[$-409]d-mmm-yyyy;@"));
    // The format is built with the program's decimal separator: with a comma it reads 0,0000 and
    // shows 1.5 as 1,5000. The four decimals match the DECIMAL(15, 4) of the work table.
    office::seteazaProprietateDomeniuExcel(c.rangeGet, c.valueSet, f, QStringLiteral("D:D"),
                                           QStringLiteral("NumberFormat"),
                                           QStringLiteral("0") + principalFM()->textSeparatorZecimal
                                               + QStringLiteral("0000"));
    // The written cells carry formats of their own: they take the column's number format too.
    office::seteazaProprietateDomeniuExcel(c.rangeGet, c.valueSet, f, QStringLiteral("A%1:A%2").arg(kPrimulRand).arg(rand - 1),
                                           QStringLiteral("NumberFormat"), QStringLiteral("[$-409]d-mmm-yyyy;@"));
    office::seteazaProprietateDomeniuExcel(c.rangeGet, c.valueSet, f, QStringLiteral("D%1:D%2").arg(kPrimulRand).arg(rand - 1),
                                           QStringLiteral("NumberFormat"),
                                           QStringLiteral("0") + principalFM()->textSeparatorZecimal
                                               + QStringLiteral("0000"));
    for (const char *coloana : {"A:A", "B:B", "C:C", "D:D", "E:E"})
        office::seteazaProprietateDomeniuExcel(c.rangeGet, c.valueSet, f, QLatin1String(coloana),
                                               QStringLiteral("HorizontalAlignment"), QStringLiteral("3"));
    // Called only after the data and formats are in place; the sheet's objects are released last
    // because the calls above still work through them.
    foaie.afiseazaExcel();
    citire.close();
    foaie.elibereaza();
}
