// The spreadsheets of the collection situation: the list with partner
// subtotals, collections under their invoices and a general total; and every
// collection that no invoice holds, with its status history.
#include "invoicing/situatieFacturiEmise.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "invoicing/situatieFacturiEmiseFoaie.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

using platform::ui::Icon;

namespace {

// Exports query rows to a spreadsheet through office automation, with one layout for Calc and a
// richer one for Excel, chosen by what FoaieDeCalcul managed to start. Both exports run the same
// way: open the query, stop with a message if it is empty, start the program, write the title in
// row 1, the headings in row 5 and the data from row 7, then release the sheet. A running row
// counter carries the position through nested details, so each written or skipped row has to
// advance it. The progress window must be closed on all the paths that leave after it is created.
double numar(const platform::Query &q, const char *camp)
{
    // A column absent from the result counts as 0.0 instead of being read through a negative
    // index, so sums can go on.
    const int c = q.fieldIndex(QLatin1String(camp));
    return c < 0 ? 0.0 : q.field(c).asFloat();
}

// Gives amounts as text in the general number format of utilityFM, for the cells that are written
// as text and not as numbers.
QString textNumar(double v)
{
    return utilityFM()->formateazaNumarGeneral(v);
}

} // namespace

// Exports the snapshot table, not the grid, so it must use the connection on which the situation
// was built. The query's order by denfirma keeps a partner's invoices together, and the Excel
// subtotals depend on that, because a change of idfirma closes a group.
void TsituatieFacturiEmiseFM::excelBBClick()
{
    TprincipalFM *p = principalFM();
    platform::Query q(p->facturareDB);
    q.setSql(QStringLiteral("select * from situatieIncasariTMP order by denfirma, datafactura, nrfactura"));
    q.open();
    if (q.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu exista date pentru acest criteriu de selectie."), QStringLiteral("Mesaj"),
                              Icon::Warning);
        return;
    }
    office::ProgresExport progres(q.recordCount());
    office::FoaieDeCalcul f;
    // The sheet is requested only if the program has started, since || stops at the first failure.
    // Either failure closes the progress window and leaves quietly.
    if (!f.pornesteProgramul(p->optiune121 != 0) || !f.obtineFoaia()) {
        progres.inchide();
        return;
    }
    const office::ComenziAutomatizare &k = f.comenzi;
    const bool excel = f.excelFolosit;

    platform::Query incasari(p->facturareDB);
    // One row per link of the invoice, with the part attached to that invoice (valoareplatafp) and
    // not the full payment. The two subqueries pick the newest status and its date by the same
    // ordering, so they describe the same record. The left joins keep a link even when its payment
    // method or status is missing.
    QString sqlIncasari = QStringLiteral(
        "SELECT trim(p.nrdocplata) || ' ' || COALESCE(trim(p.dencmmodplatabf), '') AS nrdocplata, p.datadocplata, "
        "fp.valoareplatafp AS valoareplata, p.codvaluta, m.descmodplata, "
        "(SELECT s.denstatus FROM statusdoc sd LEFT JOIN status s ON s.idstatus = sd.idstatus WHERE sd.idplata = p.idplata "
        "ORDER BY sd.data DESC, sd.moment DESC LIMIT 1) AS denstatus, "
        "(SELECT sd.data FROM statusdoc sd WHERE sd.idplata = p.idplata ORDER BY sd.data DESC, sd.moment DESC LIMIT 1) "
        "AS datastatus, fp.cursschimb, fp.echivalent, f.codvaluta AS codvalutafactura "
        "FROM factura_plati fp LEFT JOIN plati p ON p.idplata = fp.idplata "
        "LEFT JOIN modplata m ON m.codmodplata = p.codmodplata LEFT JOIN factura f ON f.idfactura = fp.idfactura "
        "WHERE fp.idfactura = :pidfactura");
    // Both ends of the period are included. The condition narrows the detail rows alone: the
    // collected amounts on the invoice rows come ready from the snapshot. Since it tests a column
    // of plati, it also drops links without a payment, which the left join would have kept.
    if (doarIncasarileDinPerioadaCB->isChecked()) {
        sqlIncasari += QStringLiteral(" AND p.datadocplata >= CAST(:pdatastart AS DATE) AND p.datadocplata <= "
                                      "CAST(:pdatafinal AS DATE)");
        incasari.setParam(QStringLiteral("pdatastart"), utilityFM()->convertesteDataPentruSql(delaEB->text().trimmed()));
        incasari.setParam(QStringLiteral("pdatafinal"), utilityFM()->convertesteDataPentruSql(panalaEB->text().trimmed()));
    }
    incasari.setSql(sqlIncasari);

    QString titlu;
    if (modLista == 0 || modLista == 2) {
        titlu = QStringLiteral("Situatia incasarilor facturilor din perioada ") + delaEB->text() + QStringLiteral(" - ")
            + panalaEB->text();
    } else if (modLista == 1) {
        // The tests overwrite one another, so the last one that applies wins: with number 15 and a
        // partner both filled in, the title names just the partner. The general title remains only
        // when both are blank.
        const QString nr = Edit1->text().trimmed();
        const QString firma = denFirmaEB->text().trimmed();
        if (nr.isEmpty() && firma.isEmpty())
            titlu = QStringLiteral("Situatia completa a incasarilor ");
        if (!nr.isEmpty())
            titlu = QStringLiteral("Situatia incasarilor facturilor avand numarul ") + nr;
        if (!firma.isEmpty())
            titlu = QStringLiteral("Situatia incasarilor facturilor de la firma ") + firma;
    }
    if (doarIncasarileDinPerioadaCB->isChecked())
        titlu += QStringLiteral(" doar incasarile din perioada specificata");

    const QString separator = p->textSeparatorZecimal;
    // The order is shared with the headings of both layouts and with the fixed bound 19 in the
    // loops, so a column added here must be added there too. The entry "incasata" at index 15
    // stands under the empty heading.
    static const char *const coloane[] = {"denfirma", "codfiscal", "judet", "nrfactura", "datafactura", "denfactura",
                                          "datascadenta", "codvaluta", "valfaratva", "valtva", "valoare", "valoareplata",
                                          "restplata", "stareincasare", "denstatus", "incasata", "username", "agent",
                                          "descmodplata"};

    if (!excel) {
        // In Calc the zone column exists only when there are zones, and this offset of 0 or 1
        // moves the other columns. Thus denfirma is in A without zones and in B with them.
        const int zone = existaZone ? 1 : 0;
        office::scrieCelulaCalcIngrosat(f.foaie, 1, 'A', titlu, 16, QStringLiteral("Bold"));
        if (existaZone)
            office::scrieCelulaCalcIngrosat(f.foaie, 2, 'A', QStringLiteral("Zona : ") + textZoneSelectate(), 16,
                                            QStringLiteral("Bold"));
        QStringList antet;
        if (existaZone)
            antet << QStringLiteral("Zona");
        antet << QStringLiteral("Denumire firma") << QStringLiteral("CIF") << QStringLiteral("Judet")
              << QStringLiteral("Nr.factura") << QStringLiteral("Data factura") << QStringLiteral("Descriere factura")
              << QStringLiteral("Data scadenta") << QStringLiteral("Moneda") << QStringLiteral("Val.fara TVA")
              << QStringLiteral("Val.TVA") << QStringLiteral("Total de plata") << QStringLiteral("Val.incasata")
              << QStringLiteral("Rest de incasat") << QStringLiteral("Stare") << QStringLiteral("STATUS") << QString()
              << QStringLiteral("User") << QStringLiteral("Agent") << QStringLiteral("Mod Plata");
        for (int i = 0; i < antet.size(); ++i) {
            office::scrieCelulaCalcIngrosat(f.foaie, 5, 'A' + i, antet.at(i), 8, QStringLiteral("Bold"));
            f.coloreazaCelulaCalc(5, 'A' + i);
        }
        // Row 6 stays blank between the headings and the data.
        int rand = 7;
        for (q.first(); !q.eof(); q.next()) {
            if (existaZone)
                office::scrieCelulaCalc(f.foaie, rand, 'A', textCampSituatie(q, "zona"), 9);
            for (int i = 0; i < 19; ++i)
                office::scrieCelulaCalc(f.foaie, rand, 'A' + zone + i, textCampSituatie(q, coloane[i]), 9);
            // The query is reused for each invoice with a new id. Rows advance before a collection
            // is written, and one blank row follows a non-empty group: an invoice on row 7 with
            // two collections uses 8 and 9, skips 10, and the next invoice starts on 11. Without
            // collections the next one is on 8.
            if (detaliiCB->isChecked()) {
                incasari.setParam(QStringLiteral("pidfactura"), textCampSituatie(q, "idfactura").toInt());
                incasari.open();
                for (incasari.first(); !incasari.eof(); incasari.next()) {
                    ++rand;
                    const char *const c[] = {"descmodplata", "nrdocplata", "datadocplata", "valoareplata", "codvaluta",
                                             "denstatus", "datastatus"};
                    for (int i = 0; i < 7; ++i)
                        office::scrieCelulaCalc(f.foaie, rand, 'C' + zone + i, textCampSituatie(incasari, c[i]), 9);
                }
                if (!incasari.isEmpty())
                    ++rand;
                // Closed after the isEmpty test, which needs the open result, and before the next
                // invoice sets its parameter.
                incasari.close();
            }
            progres.randScris();
            ++rand;
        }
        progres.inchide();
        f.latimiColoaneCalc(0);
        // The counter already points to the first free row, so adding 2 leaves two blank rows
        // above the generation note: last data on 11 means a counter of 12 and the note on 14.
        office::scrieCelulaCalc(f.foaie, rand + 2, 'A', office::compuneTextDataGenerare(), 9);
        f.elibereaza();
        return;
    }

    // Excel.
    paginaSituatie(f);
    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 1, 'A', titlu, 2, 16);
    if (existaZone)
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 2, 'A',
                                     QStringLiteral("Zona : ") + textZoneSelectate(), 2, 12);
    // Unlike Calc, Excel always reserves column A for the zone, with an empty heading if there are
    // none. The letters used below for formats, sums and details can therefore be fixed.
    const QStringList antet{existaZone ? QStringLiteral("Zona") : QString(),
                            QStringLiteral("Denumire firma"),
                            QStringLiteral("CIF"),
                            QStringLiteral("Judet"),
                            QStringLiteral("Nr. factura"),
                            QStringLiteral("Data factura"),
                            QStringLiteral("Descriere factura"),
                            QStringLiteral("Data scadenta"),
                            QStringLiteral("Moneda"),
                            QStringLiteral("Val. fara TVA"),
                            QStringLiteral("Val. TVA"),
                            QStringLiteral("Total de plata"),
                            QStringLiteral("Val. incasata"),
                            QStringLiteral("Rest de Incasat"),
                            QStringLiteral("Stare"),
                            QStringLiteral("STATUS"),
                            QString(),
                            QStringLiteral("User"),
                            QStringLiteral("Agent"),
                            QStringLiteral("Mod Plata")};
    for (int i = 0; i < antet.size(); ++i)
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 5, 'A' + i, antet.at(i), 2, 10);
    // Shortens the calls that set one property on a range of this sheet.
    auto domeniu = [&](const QString &adresa, const QString &proprietate, const QString &valoare) {
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, adresa, proprietate, valoare);
    };
    antetSituatie(f, QStringLiteral("A5:N5"), 8);
    // Width 0 hides column A when there are no zones, without shifting the rest. Columns not
    // listed here, such as O and S, keep their width.
    const QList<QPair<char, int>> latimi{{'A', existaZone ? 9 : 0}, {'B', 15}, {'C', 8}, {'D', 6},  {'E', 13},
                                         {'F', 9},                  {'G', 7},  {'H', 9}, {'I', 5},  {'J', 10},
                                         {'K', 6},                  {'L', 10}, {'M', 10}, {'N', 12}, {'P', 12},
                                         {'Q', 12},                 {'R', 12}};
    for (const auto &l : latimi)
        office::seteazaLatimeColoanaExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("%1:%1").arg(QLatin1Char(l.first)),
                                          l.second);
    // The decimal sign comes from the configured separator; with a comma the format becomes 0,00.
    // It is applied to the five amount columns J to N.
    const QString formatNumar = QStringLiteral("0") + separator + QStringLiteral("00");
    for (char c : {'J', 'K', 'L', 'M', 'N'})
        domeniu(QStringLiteral("%1:%1").arg(QLatin1Char(c)), QStringLiteral("NumberFormat"), formatNumar);

    // r is the next row to write, and an idFirma of 0 means that no partner has been met yet.
    int r = 7;
    int idFirma = 0;
    QString denFirma, codFiscal, judet, zonaUltima;
    int primulRand = 7;
    double sumaValoare = 0, sumaIncasat = 0, totalRest = 0, totalIncasat = 0;
    // Writes the partner's subtotal on row s. It captures by reference, so it uses the names, zone
    // and sums as they stand at the call and must run before they pass to the next partner. The
    // remainder is derived from the two sums: invoices of 100 and 50 with 30 collected give 150 in
    // L, 30 in M and 120 in N. M is left empty when nothing was collected.
    auto subtotal = [&](int s, bool ingrosatZona) {
        const QString rangeRand = QStringLiteral("A%1:N%1").arg(s);
        office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, rangeRand, 19);
        office::traseazaBorduriExcel(k.rangeGet, k.valueSet, f.foaie, rangeRand, 3, 3, 3, 1);
        if (ingrosatZona)
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, s, 'A', zonaUltima, 2, 10,
                                             QStringLiteral("Bold"));
        else
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, s, 'A', zonaUltima, 2, 10);
        const QStringList t{denFirma, codFiscal, judet, codFiscal};
        for (int i = 0; i < t.size(); ++i)
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, s, 'B' + i, t.at(i), 2, 10,
                                             QStringLiteral("Bold"));
        office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, s, 'L', textNumar(sumaValoare), 1, 10,
                                         QStringLiteral("Bold"));
        if (sumaIncasat != 0)
            office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, s, 'M', sumaIncasat, 1, 10,
                                              QStringLiteral("Bold"));
        office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, s, 'N', sumaValoare - sumaIncasat, 1, 10,
                                          QStringLiteral("Bold"));
    };
    for (q.first(); !q.eof(); q.next()) {
        const int id = textCampSituatie(q, "idfirma").toInt();
        // A new idfirma closes the previous group; the test for a positive id skips the first
        // invoice, and a search by number (modLista 1) has no subtotals. If the last invoice was
        // on row 9, r is 10 here: the subtotal goes on 10, row 11 stays blank and the new partner
        // starts on 12.
        if (id != idFirma && idFirma > 0 && modLista != 1) {
            ++r;
            subtotal(r - 1, true);
            sumaValoare = sumaIncasat = 0;
            ++r;
            primulRand = r;
        }
        // The partner's texts change only after the subtotal above has used the old ones.
        if (id != idFirma) {
            if (idFirma == 0)
                primulRand = r;
            idFirma = id;
            denFirma = textCampSituatie(q, "denfirma");
            codFiscal = textCampSituatie(q, "codfiscal");
            judet = textCampSituatie(q, "judet");
        }
        // The first two sums belong to the partner and are reset with each subtotal; the other two
        // run to the end of the list for the general total.
        sumaValoare += numar(q, "valoare");
        sumaIncasat += numar(q, "valoareplata");
        totalRest += numar(q, "restplata");
        totalIncasat += numar(q, "valoareplata");

        // Read after the subtotal, which still needs the zone of the previous invoice, and reused
        // for the detail rows of this one.
        zonaUltima = textCampSituatie(q, "zona");
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'A', zonaUltima, 2, 10);
        for (int i = 0; i < 19; ++i) {
            // Index 0 falls on B, so 8 to 10 are J to L (net, VAT, total) and are written as
            // numbers, while 11 and 12 are M and N (collected, remainder) and go in as formatted
            // text.
            const int col = 'B' + i;
            if (col >= 'J' && col <= 'L')
                office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, col, numar(q, coloane[i]), 1, 10);
            else if (col == 'M' || col == 'N')
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, col, textNumar(numar(q, coloane[i])), 1,
                                             10);
            else
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, col,
                                             textCampSituatie(q, coloane[i]), col == 'I' ? 1 : 2, 10);
        }
        // Rows are counted as in the Calc layout, including the blank one after a non-empty group.
        // The details sit under the invoice's own columns, from D to I, so here G holds an amount
        // and not a description.
        if (detaliiCB->isChecked()) {
            incasari.setParam(QStringLiteral("pidfactura"), textCampSituatie(q, "idfactura").toInt());
            incasari.open();
            for (incasari.first(); !incasari.eof(); incasari.next()) {
                ++r;
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'A', zonaUltima, 2, 10);
                office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("C%1:I%1").arg(r), 35);
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'D',
                                             textCampSituatie(incasari, "descmodplata"), 2, 10);
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'E',
                                             textCampSituatie(incasari, "nrdocplata"), 2, 10);
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'F',
                                             textCampSituatie(incasari, "datadocplata"), 2, 10);
                office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'G', numar(incasari, "valoareplata"), 2,
                                              10);
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'H',
                                             textCampSituatie(incasari, "codvaluta"), 2, 10);
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'I',
                                             textCampSituatie(incasari, "denstatus") + QStringLiteral(" ")
                                                 + textCampSituatie(incasari, "datastatus"),
                                             1, 10);
                const int cc = incasari.fieldIndex(QStringLiteral("cursschimb"));
                // A NULL rate becomes 0 and so counts as different from 1: the equivalent is then
                // written as well. At a rate of exactly 1, the one stored when a collection is
                // attached from this form, columns J to M stay empty.
                const double curs = incasari.field(cc).isNull() ? 0.0 : incasari.field(cc).asFloat();
                if (curs != 1) {
                    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'J', QStringLiteral("Echivalent"), 1,
                                                 10);
                    // The format allows two to five decimals, so a rate of 4.9765 is not cut to
                    // 4.98. It applies to the whole of column K, which also holds the VAT amounts;
                    // a value of 19 still shows two decimals.
                    domeniu(QStringLiteral("K:K"), QStringLiteral("NumberFormat"),
                            QStringLiteral("0") + separator + QStringLiteral("00###"));
                    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'K',
                                                 textCampSituatie(incasari, "cursschimb"), 1, 10);
                    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'L',
                                                 textCampSituatie(incasari, "echivalent"), 1, 10);
                    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'M',
                                                 textCampSituatie(incasari, "codvalutafactura"), 1, 10);
                }
            }
            if (!incasari.isEmpty())
                ++r;
            incasari.close();
        }
        progres.randScris();
        ++r;
    }
    progres.inchide();
    // The loop writes a subtotal only when the partner changes, so the last group has to be closed
    // here. The empty result was turned away at the start, which guarantees that there is a
    // partner to name.
    if (modLista != 1) {
        ++r;
        subtotal(r - 1, false);
    }
    // The total takes the free row and r moves one past it: with a last subtotal on row 21, r is
    // 22 on arrival, the total goes on 22 and r ends at 23.
    ++r;
    const int t = r - 1;
    office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, t, 'I', QStringLiteral("TOTAL GENERAL"), 2, 10,
                                     QStringLiteral("Bold"));
    office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, t, 'N', textNumar(totalRest), 1, 10,
                                     QStringLiteral("Bold"));
    office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, t, 'M', totalIncasat, 1, 10, QStringLiteral("Bold"));
    // The grand total is built from the other two figures, not by adding up valoare: a remainder
    // of 120 and 30 collected give 150. This keeps the three cells of the row consistent with one
    // another.
    office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, f.foaie, t, 'L', totalRest + totalIncasat, 1, 10,
                                      QStringLiteral("Bold"));
    Q_UNUSED(primulRand);
    // The filter starts on the blank row 6, directly under the headings, and its range reaches
    // past the total row.
    office::aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("A6:O%1").arg(r));
    f.afiseazaExcel();
    f.elibereaza();
}

// Independent of the window's filters and snapshot: it reads the payments with idoperatiune 1 that
// have no row at all in factura_plati, so a payment attached even in part is left out. The inner
// joins also require a known payment method and partner.
void TsituatieFacturiEmiseFM::GenereazainfisierExceltoateincasarileneatasatelaofacturapentrutoatefirmele1Click()
{
    TprincipalFM *p = principalFM();
    platform::Query q(p->facturareDB);
    q.setSql(QStringLiteral("SELECT fi.denfirma, fi.codfiscal, m.descmodplata, p.datadocplata, p.valoareplata, p.codvaluta, "
                            "p.idplata FROM plati p JOIN modplata m ON m.codmodplata = p.codmodplata "
                            "JOIN firma fi ON fi.idfirma = p.idfirma WHERE p.idoperatiune = 1 AND NOT EXISTS "
                            "(SELECT 1 FROM factura_plati fp WHERE fp.idplata = p.idplata) "
                            "ORDER BY fi.denfirma, p.datadocplata"));
    q.open();
    if (q.isEmpty()) {
        platform::ui::message(QStringLiteral("Nu exista date pentru acest criteriu de selectie."), QStringLiteral("Mesaj"),
                              Icon::Warning);
        return;
    }
    office::ProgresExport progres(q.recordCount());
    office::FoaieDeCalcul f;
    if (!f.pornesteProgramul(p->optiune121 != 0) || !f.obtineFoaia()) {
        progres.inchide();
        return;
    }
    const office::ComenziAutomatizare &k = f.comenzi;
    const QString titlu = QStringLiteral("Situatia INCASARILOR neatasate la facturi");
    const QStringList antet{QStringLiteral("Denumire firma"), QStringLiteral("CIF"), QStringLiteral("Mod plata"),
                            QStringLiteral("Data"), QStringLiteral("Valoare"), QStringLiteral("Moneda")};
    // Same order as the six headings; index 4, the amount, is singled out in the Excel loop.
    const char *const coloane[] = {"denfirma", "codfiscal", "descmodplata", "datadocplata", "valoareplata", "codvaluta"};
    // The Calc layout lists the collections alone, one row each; the status history is written
    // only in the Excel layout.
    if (!f.excelFolosit) {
        office::scrieCelulaCalcIngrosat(f.foaie, 1, 'A', titlu, 16, QStringLiteral("Bold"));
        for (int i = 0; i < antet.size(); ++i) {
            office::scrieCelulaCalcIngrosat(f.foaie, 5, 'A' + i, antet.at(i), 8, QStringLiteral("Bold"));
            f.coloreazaCelulaCalc(5, 'A' + i);
        }
        int rand = 7;
        for (q.first(); !q.eof(); q.next(), ++rand) {
            for (int i = 0; i < 6; ++i)
                office::scrieCelulaCalc(f.foaie, rand, 'A' + i, textCampSituatie(q, coloane[i]), 9);
            progres.randScris();
        }
        progres.inchide();
        f.latimiColoaneCalc(0);
        office::scrieCelulaCalc(f.foaie, rand + 2, 'A', office::compuneTextDataGenerare(), 9);
        f.elibereaza();
        return;
    }
    paginaSituatie(f);
    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 1, 'A', titlu, 2, 16);
    for (int i = 0; i < antet.size(); ++i)
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 5, 'A' + i, antet.at(i), 2, 10);
    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 5, 'G', QStringLiteral("STATUS"), 2, 10);
    antetSituatie(f, QStringLiteral("A5:N5"), 8);
    platform::Query statusuri(p->facturareDB);
    // Oldest status first, with moment deciding between those of the same day. The statement is
    // set once, and the loop changes just the collection id.
    statusuri.setSql(QStringLiteral("SELECT s.denstatus, sd.data, sd.observatii FROM statusdoc sd JOIN status s ON "
                                    "s.idstatus = sd.idstatus WHERE sd.idplata = :pidplata ORDER BY sd.data, sd.moment"));
    int r = 7;
    for (q.first(); !q.eof(); q.next()) {
        for (int i = 0; i < 6; ++i) {
            // The amount goes into E as a number, so that Excel can calculate with it; the other
            // five values are written as text.
            if (i == 4)
                office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'E', numar(q, "valoareplata"), 1, 10);
            else
                office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'A' + i,
                                             textCampSituatie(q, coloane[i]), i == 5 ? 1 : 2, 10);
        }
        statusuri.setParam(QStringLiteral("pidplata"), textCampSituatie(q, "idplata").toInt());
        statusuri.open();
        // The history starts on the collection's own row, in columns G to I, and grows downwards
        // with its own counter, while A to F are filled on the first row alone.
        int rs = r;
        for (statusuri.first(); !statusuri.eof(); statusuri.next(), ++rs) {
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rs, 'G',
                                         textCampSituatie(statusuri, "denstatus"), 1, 10);
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rs, 'H',
                                         textCampSituatie(statusuri, "data"), 1, 10);
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, rs, 'I',
                                         textCampSituatie(statusuri, "observatii"), 1, 10);
        }
        // Moves below whichever is longer, the collection or its history. Starting from row 7,
        // three statuses leave rs at 10 and the next collection on 10; with none, rs is still 7
        // and r + 1 gives 8, so the row just written is not overwritten.
        r = qMax(r + 1, rs);
        statusuri.close();
        progres.randScris();
    }
    progres.inchide();
    // By now r is the first free row, so the range from the blank row 6 takes in the last history
    // rows too. The sheet is shown when all the cells are in place, and released last.
    office::aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, f.foaie, QStringLiteral("A6:F%1").arg(r));
    f.afiseazaExcel();
    f.elibereaza();
}
