// The spreadsheet of the delivery-note lines not yet invoiced: a title block,
// one header row, the rows of the chosen mode and a closing block, in Excel
// (numbers as numbers) or in Calc (every value as text, one row lower).
#include "stock/listaAvizeNefacturate.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

#include <iterator>
#include <optional>

namespace {

// The SQL texts of both source files spell this name out, so changing it here alone would leave
// the drop aimed at another table.
const QString kTabela = QStringLiteral("vanzariexcel");

// Writes the cells of one export on the program that was started.
class Scriitor
{
public:
    // The sheet's program must already be started, because its kind and its commands are taken
    // over here once. The object keeps references into f and must not outlive it. With a comma as
    // separator the format is "0,00###": at least two decimals and at most five, so 1.5 shows as
    // 1,50.
    explicit Scriitor(office::FoaieDeCalcul &f)
        : f(f)
        , k(f.comenzi)
        , excel(f.excelFolosit)
        , format(QStringLiteral("0") + principalFM()->textSeparatorZecimal + QStringLiteral("00###"))
    {
    }

    // coloana is the character code of the column letter, which lets callers write 'A' + i. The
    // alignment reaches Excel only; the Calc calls take no such argument.
    void text(int rand, int coloana, const QString &valoare, int aliniere, int dimensiune, bool ingrosat = false)
    {
        if (excel && ingrosat)
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, rand, coloana, valoare, aliniere,
                                             dimensiune, QStringLiteral("Bold"));
        else if (excel)
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, coloana, valoare, aliniere, dimensiune);
        else if (ingrosat)
            office::scrieCelulaCalcIngrosat(f.foaie, rand, coloana, valoare, dimensiune, QStringLiteral("Bold"));
        else
            office::scrieCelulaCalc(f.foaie, rand, coloana, valoare, dimensiune);
    }
    // A number: a number cell in Excel (a missing one an empty text), its text in Calc.
    void numar(int rand, int coloana, const platform::Field &valoare, bool ingrosatCalc = false)
    {
        // ingrosatCalc affects this branch only; in Excel the number is written in the plain style
        // whatever it says.
        if (!excel) {
            text(rand, coloana, textNumar(valoare), 1, 9, ingrosatCalc);
            return;
        }
        // Keeps a missing value apart from a real zero. Prices are null when a line's faratva is
        // neither 0 nor 1.
        if (valoare.isNull())
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, coloana, QString(), 1, 9);
        else
            office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, coloana, valoare.asFloat(), 1, 9);
    }
    // Excel: the column's number format, the cell's fill.
    void formatNumar(int coloana)
    {
        if (!excel)
            return;
        // The format goes to the whole column: 'D' gives the range "D:D".
        const QString litera = office::calculeazaLiteraColoana(coloana);
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, litera + QLatin1Char(':') + litera,
                                               QStringLiteral("NumberFormat"), format);
    }
    void umple(int rand, int coloana, int culoare)
    {
        if (excel)
            office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, office::adresaCelulaExcel(rand, coloana),
                                          culoare);
    }
    void formatData(int rand, int coloana)
    {
        // The format shows a date value such as 5 March 2024 as 5-Mar-2024, with English month
        // names whatever the regional settings.
        if (excel)
            office::seteazaProprietateCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rand, coloana,
                                                  QStringLiteral("NumberFormat"),
                                                  QStringLiteral("[$-409]d-mmm-yyyy;@"));
    }

    static QString textNumar(const platform::Field &valoare)
    {
        if (valoare.isNull())
            return QString();
        return textNumar(valoare.asFloat());
    }
    static QString textNumar(double valoare)
    {
        // QString::number writes a point in any locale, so the program's own separator is put in
        // afterwards. Fifteen significant digits hide binary rounding noise, and trailing zeros
        // are dropped: 12.50 becomes "12,5" with a comma as separator.
        return QString::number(valoare, 'g', 15).replace(QLatin1Char('.'), principalFM()->separatorZecimal);
    }
    static QString textCamp(const platform::Field &valoare)
    {
        // The trim removes the blanks that pad the CHAR columns of the temporary table.
        return valoare.isNull() ? QString() : valoare.asString().trimmed();
    }
    static QString textData(const platform::Field &valoare)
    {
        return valoare.isNull() ? QString() : valoare.asDate().toString(QStringLiteral("dd.MM.yyyy"));
    }

    office::FoaieDeCalcul &f;
    const office::ComenziAutomatizare &k;
    const bool excel;
    const QString format;
};

} // namespace

// Runs the whole export: check the dates, build and load the table, open the rows, start the
// spreadsheet program, then write from top to bottom with rand as the next free row. The program
// is started only after rows are known to exist, so an empty result ends with a message and no
// sheet.
void TlistaAvizeNefacturateFM::excelBBClick()
{
    if (!verificaPerioada())
        return;
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    // An export that stopped early can leave its table on this connection, and creating it again
    // would then fail.
    u->stergeTabelaTemporara(kTabela);
    // The order matters: loading is attempted only when the table was created.
    if (!creeazaTabelaVanzariExcel() || !incarcaLiniiAvize())
        return;

    const bool cumulat = cumulatCB->isChecked();
    // The cumulated mode wins if both boxes are ticked, because its rows carry no note line whose
    // invoices could be looked up.
    const bool cuFacturi = !cumulat && detaliiFacturareCB->isChecked();
    const bool toateFacturile = detaliiFacturareCompletCB->isChecked();
    platform::Query randuri(p->facturareDB);
    // The prices and the currency are part of the grouping, so a product sold at two prices gives
    // two rows and amounts in different currencies are never added. Two lines with 6 and 4
    // remaining at 100 and 119 become one row with 10, 1000 and 1190. The detailed rows are sorted
    // by client first, which keeps each client's lines together.
    randuri.setSql(cumulat ? QStringLiteral(
                                 "SELECT dengestiune, cod, denprodus, pretfaratva, pretcutva, codvaluta, um, "
                                 "sum(cantitate_ramasa) AS cantitate_ramasa, sum(cantitate_ramasa * pretfaratva) AS "
                                 "valoarefaratva, sum(cantitate_ramasa * pretcutva) AS valoarecutva FROM vanzariexcel "
                                 "GROUP BY dengestiune, cod, denprodus, pretfaratva, pretcutva, codvaluta, um "
                                 "ORDER BY dengestiune, denprodus, cod")
                           : QStringLiteral("SELECT * FROM vanzariexcel ORDER BY denfirma, denprodus, cod, datadoc, nrdoc"));
    randuri.open();
    if (randuri.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu exista inregistrari."), QStringLiteral("Atentie"),
                              platform::ui::Icon::Information);
        randuri.close();
        u->stergeTabelaTemporara(kTabela);
        return;
    }

    platform::Query facturi(p->facturareDB);
    // Finds the lines that point back to one note line through i_idreperaviz. A line that belongs
    // to a document is left out when that document is tied to a cancelled invoice, and a line
    // without a document when its own invoice is cancelled. The test for a non-null df.iddoc
    // inside NOT IN is needed: a single null in that list would keep the condition from ever being
    // true. IS DISTINCT FROM lets an invoice with a null ajunsa count as not cancelled.
    QString sqlFacturi = QStringLiteral(
        "SELECT nom.cod, ra.denprodus, ra.um, ra.cantitate, CASE WHEN ra.faratva = 1 THEN ra.pretfaratva ELSE "
        "round(ra.pretfaratva / (1 + ra.cotatva / 100), ra.nrzecimalepu) END AS pretfaratva, CASE WHEN ra.faratva = 0 "
        "THEN ra.pretfaratva ELSE round(ra.pretfaratva * (1 + ra.cotatva / 100), ra.nrzecimalepu) END AS pretcutva, "
        "ra.cotatva, fa.nrfactura, fa.datafactura, to_char(fa.datafactura, 'DD.MM.YYYY') AS cdatafactura, fa.codvaluta "
        "FROM repereaviz ra LEFT JOIN factura fa ON fa.idfactura = ra.idfactura AND fa.ajunsa IS DISTINCT FROM 'A' "
        "LEFT JOIN nomenclator nom ON nom.idreper = ra.idreper WHERE ra.i_idreperaviz = :pidreperaviz AND "
        "((ra.iddoc IS NOT NULL AND ra.iddoc NOT IN (SELECT df.iddoc FROM doc_factura df JOIN factura fx ON "
        "fx.idfactura = df.idfactura WHERE fx.ajunsa = 'A' AND df.iddoc IS NOT NULL)) OR (ra.iddoc IS NULL AND "
        "ra.idfactura NOT IN (SELECT fy.idfactura FROM factura fy WHERE fy.ajunsa = 'A')))");
    // Besides later invoices, this also removes lines for which the left join found no invoice,
    // since comparing a null date is never true. Without the limit those lines stay, with empty
    // invoice columns.
    if (!toateFacturile)
        sqlFacturi += QStringLiteral(" AND fa.datafactura <= CAST(:pdatafinal AS DATE)");
    sqlFacturi += QStringLiteral(" ORDER BY fa.datafactura");
    facturi.setSql(sqlFacturi);
    // Bound under the same condition that added the placeholder to the text; the two must change
    // together.
    if (!toateFacturile)
        facturi.setParam(QStringLiteral("pdatafinal"), u->convertesteDataPentruSql(panalaEB->text().trimmed()));

    platform::Query numar(p->facturareDB);
    numar.setSql(QStringLiteral("SELECT count(*) AS cate FROM vanzariexcel"));
    numar.open();
    // Held in an optional so that the progress display can be ended early, both when the program
    // does not start and before the closing block.
    std::optional<office::ProgresExport> progres;
    progres.emplace(numar.field(QStringLiteral("cate")).asInteger());

    office::FoaieDeCalcul f;
    // The sheet is requested only if the program started. Either failure ends the progress display
    // before leaving.
    if (!f.pornesteProgramul(p->optiune121 != 0,
                              QStringLiteral("Nu aveti instalat nici un editor de texte Microsoft Excel sau OpenOffice(free) !\r\n"
                                             "Instalati unul din cele doua editoare de texte si incercati din nou."))
        || !f.obtineFoaia()) {
        progres.reset();
        randuri.close();
        return;
    }
    // Created only now because it copies which program is in use from f.
    Scriitor s(f);
    const bool excel = s.excel;

    // ---- title block
    int rand = 3;
    QString titlu = QStringLiteral("Situatie produse / servicii livrate pe baza de avize, nefacturate, in perioada ")
        + delaEB->text() + QStringLiteral(" - ") + panalaEB->text();
    if (cumulat)
        titlu += QStringLiteral(" cumulat pe cantitati si preturi");
    s.text(rand, 'A', titlu, 2, 12, true);
    rand += 2;
    if (filtruNumarActiv())
        s.text(rand++, 'A',
               QStringLiteral("Documente in intervalul de numere ") + delanumarulEB->text() + QStringLiteral(" - ")
                   + lanumarulEB->text(),
               2, 12, true);
    s.text(rand++, 'A',
           toateFacturile ? QStringLiteral("Facturile sunt afisate TOATE")
                          : QStringLiteral("Facturile sunt afisate in limita intervalului de date selectat "),
           2, 12, true);
    // The header's position depends on the optional line above it. Without a number filter the
    // title is on row 3, the invoice note on 5 and the header on 7; with the filter the note moves
    // to 6 and the header to 8. One more row is skipped before the data, which then starts at 9 or
    // 10.
    const int antet = ++rand;

    // ---- header row
    struct Titlu
    {
        const char *excel;
        const char *calc;
        // Used for Calc only, where header cells are coloured one at a time. Excel colours the
        // whole header as one range further down.
        bool culoareCalc;
    };
    // The order of the entries is the order of the columns from A on. The data rows below use
    // fixed letters, so inserting a title here means shifting those letters as well.
    static const Titlu kCumulat[] = {
        {"Gestiune", "Gestiune", true},
        {"Cod", "Cod", true},
        {"Denumire Produs", "Denumire Produs", true},
        {"Cantitate Nefacturata", "Cantitate", true},
        {"UM", "UM", true},
        {"Pret fara TVA", "Pret fara TVA", true},
        {"Pret cu TVA", "Pret cu TVA", true},
        {"Valoare fara TVA", "Valoare fara TVA", true},
        {"Valoare cu TVA", "Valoare cu TVA", true},
        {"Moneda vanzare", "Moneda", true},
    };
    // The same rule holds here, and the invoice rows use these columns too: their quantity goes
    // under E, and their number and date under J and K.
    static const Titlu kDetaliat[] = {
        {"Gestiune", "Gestiune", true},
        {"Cod", "Cod", true},
        {"Denumire Produs", "Denumire Produs", true},
        {"Cantitate Document Iesire", "Cantitate Document Iesire", true},
        {"Cantitate Nefacturata", "Cantitate Nefacturata", true},
        {"UM", "UM", false},
        {"Pret fara TVA", "Pret fara TVA", false},
        {"Pret cu TVA", "Pret cu TVA", false},
        {"Moneda vanzare", "Moneda vanzare", false},
        {"Nr. Document", "Nr.document", true},
        {"Data", "Data document", true},
        {"CIF Client", "CIF Client", true},
        {"Firma Client", "Firma Client", true},
        {"Adresa", "Adresa", true},
    };
    const Titlu *titluri = cumulat ? kCumulat : kDetaliat;
    const int numarColoane = cumulat ? int(std::size(kCumulat)) : int(std::size(kDetaliat));
    // Ten titles end at 'J' and fourteen at 'N'. This bounds the header range, the column fitting
    // and the filter.
    const int ultimaColoana = 'A' + numarColoane - 1;
    for (int i = 0; i < numarColoane; ++i) {
        if (excel) {
            s.text(antet, 'A' + i, QLatin1String(titluri[i].excel), 3, 9, true);
        } else {
            s.text(antet, 'A' + i, QLatin1String(titluri[i].calc), 1, 9, true);
            if (titluri[i].culoareCalc)
                f.coloreazaCelulaCalc(antet, 'A' + i);
        }
    }
    if (excel) {
        // With the header on row 8 in the detailed mode this is "A8:N8".
        const QString domeniu = office::adresaCelulaExcel(antet, 'A') + QLatin1Char(':')
            + office::adresaCelulaExcel(antet, ultimaColoana);
        office::coloreazaDomeniuExcel(f.comenzi.rangeGet, f.comenzi.valueSet, f.foaie, domeniu, 36);
        office::seteazaProprietateDomeniuExcel(f.comenzi.rangeGet, f.comenzi.valueSet, f.foaie, domeniu,
                                               QStringLiteral("WrapText"), QStringLiteral("true"));
    }

    // ---- data rows
    rand = antet + 2;
    // Reads from the current record of randuri, so its result changes with each step of the loop.
    auto camp = [&](const char *nume) { return randuri.field(QLatin1String(nume)); };
    for (randuri.first(); !randuri.eof(); randuri.next()) {
        if (cumulat) {
            s.text(rand, 'A', Scriitor::textCamp(camp("dengestiune")), 1, 9);
            s.text(rand, 'B', Scriitor::textCamp(camp("cod")), 1, 9);
            s.text(rand, 'C', Scriitor::textCamp(camp("denprodus")), 1, 9);
            s.numar(rand, 'D', camp("cantitate_ramasa"));
            s.umple(rand, 'D', 20);
            s.formatNumar('D');
            // Passing excel as the last argument makes the text bold in Excel and plain in Calc.
            // The currency columns do the same.
            s.text(rand, 'E', Scriitor::textCamp(camp("um")), 1, 9, excel);
            s.formatNumar('E');
            int coloana = 'F';
            // Fills F to I; the names must stay in the order of the titles for those four columns.
            // The letter advances only after both the value and the format are written.
            for (const char *nume : {"pretfaratva", "pretcutva", "valoarefaratva", "valoarecutva"}) {
                s.numar(rand, coloana, camp(nume));
                s.formatNumar(coloana++);
            }
            s.text(rand, 'J', Scriitor::textCamp(camp("codvaluta")), 1, 9, excel);
            s.formatNumar('J');
            ++rand;
        } else {
            s.text(rand, 'A', Scriitor::textCamp(camp("dengestiune")), 1, 9);
            s.text(rand, 'B', Scriitor::textCamp(camp("cod")), 1, 9);
            s.text(rand, 'C', Scriitor::textCamp(camp("denprodus")), 1, 9);
            // The last argument of numar makes both quantities bold in Calc.
            for (auto [coloana, nume] : {std::pair{'D', "cantitate"}, std::pair{'E', "cantitate_ramasa"}}) {
                s.numar(rand, coloana, camp(nume), true);
                s.umple(rand, coloana, 20);
                s.formatNumar(coloana);
            }
            s.text(rand, 'F', Scriitor::textCamp(camp("um")), 1, 9, excel);
            s.formatNumar('F');
            s.numar(rand, 'G', camp("pretfaratva"));
            s.formatNumar('G');
            s.numar(rand, 'H', camp("pretcutva"));
            s.formatNumar('H');
            s.text(rand, 'I', Scriitor::textCamp(camp("codvaluta")), 1, 9, excel);
            s.formatNumar('I');
            s.text(rand, 'J', Scriitor::textCamp(camp("nrdoc")), 1, 9);
            s.umple(rand, 'J', 20);
            s.text(rand, 'K', Scriitor::textData(camp("datadoc")), 1, 9);
            s.umple(rand, 'K', 20);
            s.formatData(rand, 'K');
            // Kept for the invoice rows below, which repeat the client so that filtering the sheet
            // by client keeps them together with their note line.
            const QString codFiscal = Scriitor::textCamp(camp("codfiscal"));
            const QString firma = Scriitor::textCamp(camp("denfirma"));
            s.text(rand, 'L', codFiscal, 1, 9);
            s.text(rand, 'M', firma, 1, 9);
            s.text(rand, 'N', Scriitor::textCamp(camp("adrfirma")), 1, 9);
            ++rand;
            if (cuFacturi) {
                // The same query is reused for each note line: it is closed, given the new line's
                // id and opened again.
                facturi.close();
                facturi.setParam(QStringLiteral("pidreperaviz"), camp("idreperaviz").asInteger());
                facturi.open();
                double facturat = 0;
                int linii = 0;
                // Moves the record, the sheet row and the line count together, so afterwards rand
                // is the first row below the invoices.
                for (facturi.first(); !facturi.eof(); facturi.next(), ++rand, ++linii) {
                    const platform::Field cantitate = facturi.field(QStringLiteral("cantitate"));
                    facturat += cantitate.asFloat();
                    s.text(rand, 'E', Scriitor::textNumar(cantitate), 1, 9);
                    s.text(rand, 'F', Scriitor::textCamp(facturi.field(QStringLiteral("um"))), 1, 9);
                    s.numar(rand, 'G', facturi.field(QStringLiteral("pretfaratva")));
                    s.formatNumar('G');
                    s.numar(rand, 'H', facturi.field(QStringLiteral("pretcutva")));
                    s.formatNumar('H');
                    s.text(rand, 'I', Scriitor::textCamp(facturi.field(QStringLiteral("codvaluta"))), 1, 9, excel);
                    s.formatNumar('I');
                    s.text(rand, 'J', Scriitor::textCamp(facturi.field(QStringLiteral("nrfactura"))), excel ? 3 : 1, 9);
                    s.umple(rand, 'J', 36);
                    s.text(rand, 'K', Scriitor::textCamp(facturi.field(QStringLiteral("cdatafactura"))), 1, 9);
                    s.formatData(rand, 'K');
                    s.umple(rand, 'K', 36);
                    s.text(rand, 'L', codFiscal, 1, 9);
                    s.text(rand, 'M', firma, 1, 9);
                }
                // One invoice needs no total. With a note line on row 10 and invoices of 4 and 3
                // on rows 11 and 12, row 13 shows 7, row 14 stays empty and the next note line
                // goes on row 15. With no invoices at all the next note line follows directly on
                // row 11.
                if (linii > 1) {
                    s.text(rand, 'D', QStringLiteral("Total Facturat"), 1, 9, true);
                    if (excel)
                        office::scrieNumarCelulaExcelStil(f.comenzi.rangeGet, f.comenzi.valueSet, f.foaie, rand, 'E',
                                                          facturat, 1, 9, QStringLiteral("Bold"));
                    else
                        s.text(rand, 'E', Scriitor::textNumar(facturat), 1, 9, true);
                    ++rand;
                }
                if (linii > 0)
                    ++rand;
            }
        }
        // Counts records of randuri, not sheet rows, so invoice and total rows do not advance the
        // progress.
        progres->randScris();
    }
    progres.reset();

    // ---- closing block
    if (excel) {
        // Starting at the header keeps the long title lines above it from widening column A.
        office::autoDimensioneazaColoaneExcel(f.comenzi.rangeGet, f.foaie, 'A', antet, ultimaColoana, rand);
        // The filter starts on the empty row between the header and the data, so its buttons sit
        // there instead of covering the captions.
        office::aplicaFiltruAutomatExcel(f.comenzi.rangeGet, f.comenzi.valueSet, f.foaie,
                                         office::adresaCelulaExcel(antet + 1, 'A') + QLatin1Char(':')
                                             + office::adresaCelulaExcel(rand, ultimaColoana));
    } else {
        f.latimiColoaneCalc(0);
    }
    // rand is already the first free row, so two empty rows separate the data from the notes.
    int final = rand + 2;
    s.text(final++, 'A',
           QStringLiteral("Pe coloana cantitate_ramasa este afisata valoarea ramasa de facturat care era la data ")
               + panalaEB->text(),
           2, 9);
    if (toateFacturile)
        s.text(final++, 'A',
               QStringLiteral("Sunt afisate toate facturile emise la aviz pana in prezent indiferent de intevalul "
                              "selectat pentru raport"),
               2, 9);
    // Leaves one empty row after the notes. With rand at 20 the first note is on row 22 and this
    // text on row 24, or on 25 when the second note is written as well.
    s.text(final + 1, 'A', office::compuneTextDataGenerare(), 2, 9);
    if (excel)
        f.afiseazaExcel();
    // Must come after the last write, since s works through references into f.
    f.elibereaza();
    // randuri reads the temporary table, so it is closed before the table is dropped.
    randuri.close();
    facturi.close();
    u->stergeTabelaTemporara(kTabela);
}
