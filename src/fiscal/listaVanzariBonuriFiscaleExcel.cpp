// The receipt sales report in a spreadsheet: title, header, one row per row of
// vanzariexcel with the sale values worked out, totals and, in Excel, formats,
// colours, a filter and the note on rows repeated per entry lot.
#include "fiscal/listaVanzariBonuriFiscale.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidgetItem>

#include <cmath>
#include <optional>

namespace {

// Decides whether a column takes part in a run: the lambda ales asks the form's cuLoturi,
// cuPreturi, cuBon or cuClient for the matching group, while Baza and Mereu fall to its default
// and are always written.
enum class Grup { Baza, Loturi, Preturi, Bon, Client, Mereu };
// How a cell gets its content. Text, Numar, Data and Moment read the field named in camp;
// ValoareNeta, ValoareTva and TotalRand come from valoriVanzare; Stare is derived from
// idcmlogbonfiscal and has no caption.
enum class Fel { Text, Numar, Data, Moment, ValoareNeta, ValoareTva, TotalRand, Stare };

struct Coloana
{
    Grup grup;
    const char *captie;
    const char *captieCalc; // nullptr: the same caption
    // Null for the computed kinds and for Stare, whose branches never read it. A new column of
    // kind Text, Numar, Data or Moment needs a field name here.
    const char *camp;
    Fel fel;
    // Used in Excel alone: the cell gets the number format with two to five decimals, even when it
    // is left empty.
    bool formatN;
    int culoare; // Excel ColorIndex of the cell, 0 none
    bool ingrosat;
    bool rotunjitExcel; // shown rounded to 2 decimals in Excel
};

// The order here is the order on the sheet, for captions and data alike. ValoareNeta, ValoareTva
// and TotalRand must stay adjacent and in this order, since the totals go to colNeta, colNeta + 1
// and colNeta + 2, and the column before them receives the word TOTAL. Stare must stay last: the
// header skips it without advancing, so a column after it would sit one place to the right of its
// caption.
const Coloana kColoane[] = {
    {Grup::Baza, "Cod", nullptr, "cod", Fel::Text, false, 0, false, false},
    {Grup::Baza, "Denumire Produs", nullptr, "denprodus", Fel::Text, false, 0, false, false},
    {Grup::Baza, "Cantitate Document Iesire", nullptr, "cantitate", Fel::Numar, true, 20, false, false},
    {Grup::Baza, "UM Document Iesire", nullptr, "um", Fel::Text, false, 0, false, false},
    {Grup::Baza, "La factura", nullptr, "nrdocfactura", Fel::Text, false, 0, false, false},
    {Grup::Baza, "din data", nullptr, "datadocfactura", Fel::Text, false, 0, false, false},
    {Grup::Baza, "Moment bon", nullptr, "momentbonfiscal", Fel::Moment, false, 0, false, false},
    {Grup::Baza, "IP", nullptr, "ipname", Fel::Text, false, 0, false, false},
    {Grup::Baza, "Calculator", nullptr, "computername", Fel::Text, false, 0, false, false},
    {Grup::Baza, "Gestiunea", nullptr, "gestiunea", Fel::Text, false, 0, false, false},
    {Grup::Baza, "GrupaProdus", nullptr, "dengrupaprodus", Fel::Text, false, 0, false, false},
    {Grup::Loturi, "Document intrare", nullptr, "nrdoc_intrare", Fel::Text, false, 36, false, false},
    {Grup::Loturi, "Data intrare", nullptr, "datadoc_intrare", Fel::Data, false, 36, false, false},
    {Grup::Loturi, "Pret Furnizor fara TVA", nullptr, "pretftvafurniz", Fel::Numar, true, 36, false, true},
    {Grup::Loturi, "Pret Receptie fara TVA", nullptr, "pretftvarecep", Fel::Numar, true, 36, false, true},
    {Grup::Loturi, "Cantitate miscare (scazuta de pe doc intrare)", nullptr, "cantitate_iesire", Fel::Numar, true, 0,
     false, false},
    {Grup::Loturi, "Stoc Ramas la doc intrare", "Stoc ramas la doc intrare", "stoc_ramas", Fel::Numar, true, 0, false,
     false},
    {Grup::Loturi, "Valoare scazuta din STOC (vanzare) la pret intrare fara TVA", nullptr, "valiesirelapretintrare",
     Fel::Numar, true, 0, true, false},
    {Grup::Preturi, "Moneda vanzare", nullptr, "codvaluta", Fel::Text, true, 0, true, false},
    {Grup::Preturi, "Valoare vanzare fara TVA", nullptr, nullptr, Fel::ValoareNeta, true, 0, true, false},
    {Grup::Preturi, "Valoare TVA la vanzare", "Valoare TVA la Vanzare", nullptr, Fel::ValoareTva, true, 0, true, false},
    {Grup::Preturi, "Total cu TVA vanzare", "Total cu TVA la Vanzare", nullptr, Fel::TotalRand, true, 0, true, false},
    {Grup::Preturi, "Pret fara TVA vanzare", nullptr, "pretfaratva", Fel::Numar, true, 20, false, false},
    {Grup::Preturi, "Cota TVA", nullptr, "tva", Fel::Numar, true, 20, false, false},
    {Grup::Preturi, "Pret cu TVA vazare", "Pret cu TVA vanzare", "pretcutva", Fel::Numar, true, 20, false, false},
    {Grup::Preturi, "Coeficient", nullptr, "coeficient", Fel::Numar, true, 20, false, false},
    {Grup::Preturi, "Descriere Coeficient", nullptr, "descrcoef", Fel::Text, false, 20, false, false},
    {Grup::Preturi, "PretFinal fara TVA", nullptr, "pretfinalfaratva", Fel::Numar, true, 20, false, false},
    {Grup::Preturi, "PretFinal cu TVA", nullptr, "pretfinalcutva", Fel::Numar, true, 20, false, false},
    {Grup::Bon, "Tip document iesire", "Tip document", "descrtipdoc", Fel::Text, false, 0, false, false},
    {Grup::Bon, "Nr.document iesire", "Nr.document", "nrdoc", Fel::Text, false, 20, false, false},
    {Grup::Bon, "Data document iesire", "Data document", "datadoc", Fel::Data, false, 20, false, false},
    {Grup::Client, "CIF Client", nullptr, "codfiscal", Fel::Text, false, 0, false, false},
    {Grup::Client, "Firma Client", nullptr, "denfirma", Fel::Text, false, 0, false, false},
    {Grup::Client, "Adresa", nullptr, "adrfirma", Fel::Text, false, 0, false, false},
    {Grup::Bon, "Moment vanzare", nullptr, "momentraspuns", Fel::Moment, false, 0, false, false},
    {Grup::Mereu, "", nullptr, nullptr, Fel::Stare, false, 0, false, false},
};

double r2(double v)
{
    return utilityFM()->rotunjesteValoare(v, 2);
}

// Gives no value for an empty name, a field the query doesn't have or a null, so callers can tell
// a missing number from a real 0 and leave the cell empty.
std::optional<double> numarListaVanzariBonuriFiscaleExcel(const platform::Query &q, const QString &camp)
{
    if (camp.isEmpty() || !q.hasField(camp) || q.field(camp).isNull())
        return std::nullopt;
    return q.field(camp).asFloat();
}

// A number as the program writes it as text, with the decimal separator in force.
QString textNumar(double v)
{
    // Up to 15 significant digits without trailing zeros: 12.50 becomes 12,5 when the separator is
    // a comma.
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), principalFM()->separatorZecimal);
}

// The sale values of a row: net, VAT and their sum.
struct ValoriVanzare
{
    // Left empty when they can't be worked out, which gives an empty cell; total then counts the
    // missing part as 0.
    std::optional<double> neta, tva;
    double total = 0;
};

// Works from the price with VAT, splitting price times quantity into net and VAT. With price
// 11.90, quantity 2 and rate 19, the gross is 23.80, net is 23.80 / 1.19 = 20.00, VAT is 23.80 *
// 19 / 119 = 3.80 and the total 23.80. It reads pretfinalfaratva without checking that the field
// exists, so call it only when the price columns were chosen.
ValoriVanzare valoriVanzare(const platform::Query &q, bool cuLoturi)
{
    // With lots, a row carries just the quantity taken from its own entry document. A sale of 5
    // split into 3 and 2 is thus valued as 3 and 2, not as 5 twice. The document quantity is used
    // when there are no lots or the lot quantity is null.
    std::optional<double> cant = cuLoturi ? numarListaVanzariBonuriFiscaleExcel(q, QStringLiteral("cantitate_iesire")) : std::nullopt;
    if (!cant)
        cant = numarListaVanzariBonuriFiscaleExcel(q, QStringLiteral("cantitate"));
    // The final prices replace the plain ones as a pair, decided by the final net price alone. If
    // the final price with VAT is then null, the row gets no values instead of mixing the two
    // pairs.
    const bool cuFinal = !q.field(QStringLiteral("pretfinalfaratva")).isNull();
    const std::optional<double> faraTva = numarListaVanzariBonuriFiscaleExcel(q, cuFinal ? QStringLiteral("pretfinalfaratva") : QStringLiteral("pretfaratva"));
    const std::optional<double> pret = numarListaVanzariBonuriFiscaleExcel(q, cuFinal ? QStringLiteral("pretfinalcutva") : QStringLiteral("pretcutva"));
    const std::optional<double> cota = numarListaVanzariBonuriFiscaleExcel(q, QStringLiteral("tva"));
    ValoriVanzare v;
    // The net price has to be present but doesn't enter the arithmetic; both amounts come from the
    // price with VAT.
    if (cant && faraTva && pret) {
        const double r = cota.value_or(0);
        // A null rate counts as 0 here, so net equals the gross amount and the VAT cell stays
        // empty.
        v.neta = r2(*pret * *cant / (1 + r / 100));
        if (cota)
            v.tva = r2(*pret * *cant * r / (100 + r));
    }
    // Adds the already rounded parts, so net plus VAT matches the total shown on the row.
    v.total = v.neta.value_or(0) + v.tva.value_or(0);
    return v;
}

} // namespace

// Expects q to be open on the ordered rows, with the boxes unchanged since the table was filled,
// because the columns are chosen from the boxes again here. Columns are numbered from the code of
// 'A' and can run past 'Z' when several groups are chosen, so turn them into letters through the
// office helpers, not by a cast to a character.
void TlistaVanzariBonuriFiscaleFM::scrieFoaieDeCalcul(platform::Query &q)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    const auto ales = [this](Grup g) {
        switch (g) {
        case Grup::Loturi:
            return cuLoturi();
        case Grup::Preturi:
            return cuPreturi();
        case Grup::Bon:
            return cuBon();
        case Grup::Client:
            return cuClient();
        default:
            return true;
        }
    };
    const bool loturi = cuLoturi();
    const bool preturi = cuPreturi();
    const bool faraBonInclus = salveazaFaraBonFiscalCB->isChecked();

    // Counts the whole table, including rows without a receipt that the loop may skip, so it is an
    // upper limit for the progress steps.
    int numarRanduri = 0;
    {
        platform::Query c(p->facturareDB);
        c.setSql(QStringLiteral("select count(*) AS cate from vanzariexcel "));
        c.open();
        numarRanduri = c.field(QStringLiteral("cate")).asInteger();
    }
    office::ProgresExport progres(numarRanduri);
    office::FoaieDeCalcul f;
    if (!f.pornesteProgramul(
            p->optiune121 != 0,
            QStringLiteral("Nu aveti instalat nici un editor de texte Microsoft Excel sau OpenOffice(free) !\r\n"
                           "Instalati unul din cele doua editoare de texte si incercati din nou. ")))
        return;
    if (!f.obtineFoaia())
        return;
    const office::ComenziAutomatizare &k = f.comenzi;
    // Read after the program has started. From here on it selects between the Excel and the Calc
    // helpers, which take different arguments.
    const bool excel = f.excelFolosit;
    const platform::sheet::Variant &foaie = f.foaie;
    // Writes titles and captions in either program. The alignment has no effect in Calc, where
    // bold is the one style told apart.
    const auto text = [&](int rand, int col, const QString &t, int aliniere, int dimensiune, const QString &stil) {
        if (excel)
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, foaie, rand, col, t, aliniere, dimensiune, stil);
        else if (stil == QLatin1String("Bold"))
            office::scrieCelulaCalcIngrosat(foaie, rand, col, t, dimensiune, stil);
        else
            office::scrieCelulaCalc(foaie, rand, col, t, dimensiune);
    };

    // Title and subtitle.
    text(5, 'A',
         QStringLiteral("Situatie produse / servicii livrate in perioada ") + delaEB->text() + QStringLiteral(" - ")
             + panalaEB->text(),
         2, 12, QStringLiteral("Bold"));
    QString subtitlu = QStringLiteral("situatie obtinuta pe baza ") + QStringLiteral(" bonurilor fiscale emise");
    // The rates are named only if the list is enabled and at least one is checked; otherwise the
    // subtitle ends without a rate.
    if (ListView1->isEnabled() && ListView1->itemCount() > 0) {
        QStringList cote;
        for (int i = 0; i < ListView1->itemCount(); ++i)
            if (ListView1->item(i)->checkState(0) == Qt::Checked)
                cote << ListView1->text(i, 0);
        if (!cote.isEmpty())
            subtitlu += QStringLiteral(" cota TVA ") + cote.join(QStringLiteral(", "));
    }
    text(6, 'A', subtitlu, 2, 12, QStringLiteral("Bold"));

    // Header.
    int col = 'A';
    // Stays 0 unless the price group is chosen; the totals that use it are written under the same
    // condition.
    int colNeta = 0;
    for (const Coloana &c : kColoane) {
        if (!ales(c.grup) || c.fel == Fel::Stare)
            continue;
        if (c.fel == Fel::ValoareNeta)
            colNeta = col;
        const QString captie = QLatin1String(!excel && c.captieCalc ? c.captieCalc : c.captie);
        text(8, col, captie, 3, 9, QStringLiteral("Bold"));
        if (!excel)
            f.coloreazaCelulaCalc(8, col);
        ++col;
    }
    // The last column with a caption. With no optional group the eleven base columns fill A to K,
    // so this is 'K' and the status text goes in L.
    const int ultimaCaptie = col - 1;
    if (excel) {
        const QString antet = QStringLiteral("A8:") + office::calculeazaLiteraColoana(ultimaCaptie + 1) + QStringLiteral("8");
        office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, foaie, antet, 36);
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, foaie, antet, QStringLiteral("WrapText"),
                                               QStringLiteral("true"));
    }

    // At least two and at most five decimals: 12.5 shows as 12.50 and 3.14159 in full, with the
    // separator in force.
    const QString formatN = QStringLiteral("0") + p->textSeparatorZecimal + QStringLiteral("00###");
    const QString formatD = QStringLiteral("[$-409]d-mmm-yyyy;@");
    double totalNeta = 0, totalTva = 0, totalCuTva = 0;
    // Captions are in row 8 and data starts in row 10; row 9 stays empty and is where the filter
    // range begins.
    int rand = 10;
    int ultimaColoana = 'A';
    for (q.first(); !q.eof(); q.next()) {
        // Skipped before anything is written or added up, so such a row leaves no gap on the sheet
        // and doesn't enter the totals.
        if (q.field(QStringLiteral("idcmlogbonfiscal")).isNull() && !faraBonInclus)
            continue;
        // Without the price group the values stay empty and the price fields are not touched.
        const ValoriVanzare v = preturi ? valoriVanzare(q, loturi) : ValoriVanzare();
        col = 'A';
        for (const Coloana &c : kColoane) {
            if (!ales(c.grup))
                continue;
            const QString stil = c.ingrosat ? QStringLiteral("Bold") : QStringLiteral("Normal");
            std::optional<double> valoare;
            QString textCelula;
            bool esteNumar = false;
            switch (c.fel) {
            case Fel::Text:
                textCelula = q.field(QLatin1String(c.camp)).asString().trimmed();
                break;
            case Fel::Moment:
                textCelula = q.field(QLatin1String(c.camp)).asString().trimmed();
                if (excel)
                    textCelula.prepend(QLatin1Char(' '));
                break;
            case Fel::Data: {
                const platform::Field d = q.field(QLatin1String(c.camp));
                textCelula = d.isNull() ? QString() : d.asDate().toString(QStringLiteral("dd.MM.yyyy"));
                break;
            }
            case Fel::Numar:
                esteNumar = true;
                valoare = numarListaVanzariBonuriFiscaleExcel(q, QLatin1String(c.camp));
                // Calc gets the stored precision instead: 3.4567 is written as 3.46 in Excel and
                // as 3.4567 in Calc.
                if (valoare && excel && c.rotunjitExcel)
                    valoare = r2(*valoare);
                break;
            case Fel::ValoareNeta:
                esteNumar = true;
                valoare = v.neta;
                break;
            case Fel::ValoareTva:
                esteNumar = true;
                valoare = v.tva;
                break;
            case Fel::TotalRand:
                esteNumar = true;
                // Rounding again removes the binary residue of adding two rounded amounts; for
                // Calc this happens when the text is made.
                valoare = excel ? r2(v.total) : v.total;
                break;
            case Fel::Stare: {
                // Null means no receipt was issued, a negative id means a receipt without a stock
                // movement, and other ids leave the cell empty. The first text can appear only
                // when rows without a receipt are included.
                const platform::Field s = q.field(QStringLiteral("idcmlogbonfiscal"));
                textCelula = s.isNull() ? QStringLiteral("NU S-A EMIS BON")
                             : s.asInteger() < 0 ? QStringLiteral("S-A EMIS DOAR BON - NU S-A SCAZUT DIN GESTIUNE")
                                                 : QString();
                break;
            }
            }
            if (excel) {
                // A number with no value falls to the text branch and is written as an empty
                // string, not as 0.
                if (esteNumar && valoare)
                    office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, foaie, rand, col, *valoare, 1, 9, stil);
                else
                    office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, foaie, rand, col, textCelula, 1, 9, stil);
                if (c.formatN)
                    office::seteazaProprietateCelulaExcel(k.rangeGet, k.valueSet, foaie, rand, col,
                                                          QStringLiteral("NumberFormat"), formatN);
                if (c.fel == Fel::Data)
                    office::seteazaProprietateCelulaExcel(k.rangeGet, k.valueSet, foaie, rand, col,
                                                          QStringLiteral("NumberFormat"), formatD);
                if (c.culoare) {
                    const QString celula = office::adresaCelulaExcel(rand, col);
                    office::coloreazaDomeniuExcel(k.rangeGet, k.valueSet, foaie, celula + QLatin1Char(':') + celula,
                                                  c.culoare);
                }
            } else {
                // Calc cells receive numbers as text. Fields keep their precision, while the
                // computed sale values are rounded to 2 decimals.
                if (esteNumar)
                    textCelula = valoare ? textNumar(c.fel == Fel::Numar ? *valoare : r2(*valoare)) : QString();
                office::scrieCelulaCalc(foaie, rand, col, textCelula, 9);
            }
            ++col;
        }
        // Includes the status column, so it is one past the last caption once a row has been
        // written.
        ultimaColoana = col - 1;
        // Sums the rounded row amounts, so the totals agree with adding up the column by hand.
        // Rows without a value add 0.
        totalNeta += v.neta.value_or(0);
        totalTva += v.tva.value_or(0);
        totalCuTva += v.total;
        progres.randScris();
        ++rand;
    }
    progres.inchide();

    // Totals, in the row after the last data row.
    const int randTotal = rand;
    if (preturi) {
        // The same order as the three value columns in kColoane. Rounding drops the error gathered
        // over many additions.
        const double totaluri[] = {r2(totalNeta), r2(totalTva), r2(totalCuTva)};
        if (excel) {
            office::scrieTextCelulaExcelStil(k.rangeGet, k.valueSet, foaie, randTotal, colNeta - 1,
                                             QStringLiteral("TOTAL"), 1, 9, QStringLiteral("Bold"));
            for (int i = 0; i < 3; ++i) {
                office::scrieNumarCelulaExcelStil(k.rangeGet, k.valueSet, foaie, randTotal, colNeta + i, totaluri[i], 1,
                                                  9, QStringLiteral("Bold"));
                office::seteazaProprietateCelulaExcel(k.rangeGet, k.valueSet, foaie, randTotal, colNeta + i,
                                                      QStringLiteral("NumberFormat"), formatN);
            }
        } else {
            office::scrieCelulaCalc(foaie, randTotal, colNeta - 1, QStringLiteral("TOTAL"), 9);
            for (int i = 0; i < 3; ++i)
                office::scrieCelulaCalc(foaie, randTotal, colNeta + i, textNumar(totaluri[i]), 9);
        }
    }
    if (excel) {
        // With no data row ultimaColoana is still 'A', and the captions then give the width.
        const int ultima = qMax(ultimaColoana, ultimaCaptie);
        office::autoDimensioneazaColoaneExcel(k.rangeGet, foaie, 'A', 8, ultima + 1, randTotal);
        // Excel treats the first row of a filter range as its heading, so the drop-downs sit in
        // the empty row 9, under the captions. The range also takes in the totals row.
        office::aplicaFiltruAutomatExcel(k.rangeGet, k.valueSet, foaie,
                                         QStringLiteral("A9:") + office::adresaCelulaExcel(randTotal, ultima));
        // Lots can repeat a sale line, once per entry document, so the warning is added under the
        // totals for such runs.
        if (loturi)
            office::scrieTextCelulaExcel(
                k.rangeGet, k.valueSet, foaie, randTotal + 1, 'B',
                QStringLiteral("ATENTIE - datorita optiunii selectate, pret receptie, anumite inregistrari pot sa apara "
                               "de mai multe ori, functie de corespondenta dintre iesire si intrare."),
                1, 9);
        f.afiseazaExcel();
    } else {
        f.latimiColoaneCalc(0);
        // Leaves one empty row between the totals and the generation line.
        office::scrieCelulaCalc(foaie, randTotal + 2, 'A', office::compuneTextDataGenerare(), 9);
    }
    f.elibereaza();
    // The query reads vanzariexcel, so it is closed before the table is dropped.
    q.close();
    u->stergeTabelaTemporara(QStringLiteral("vanzariexcel"));
}
