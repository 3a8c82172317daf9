/*
 * Both layouts share one template that starts the spreadsheet program, gathers (price, name) pairs
 * and hands each pair to a layout lambda. The lambda writes its cells and returns the row where
 * the next product starts, so the layout alone decides the spacing. FoaieDeCalcul holds which
 * program was started, and the cell writing and the closing steps branch on it.
 */
#include "common/office/officeListaPreturi.h"

#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "platform/db/query.h"

#include <QList>
#include <QPair>

namespace office {

namespace {

const QString kMesajLipsa = QStringLiteral(
    "Nu aveti instalat nici un editor de texte WORD Microsoft sau OpenOffice(free) !\r\n"
    "Instalati unul din cele doua editoare de texte si incercati din nou. ");

// One cell: the text, its size and whether it is bold.
void scrie(FoaieDeCalcul &f, int rand, int codColoana, const QString &text, int marime, bool ingrosat)
{
    const QString stil = ingrosat ? QStringLiteral("Bold") : QStringLiteral("Normal");
    if (f.excelFolosit)
        scrieTextCelulaExcelStil(f.comenzi.rangeGet, f.comenzi.valueSet, f.foaie, rand, codColoana, text, 1, marime,
                                 stil);
    else
        scrieCelulaCalcIngrosat(f.foaie, rand, codColoana, text, marime, stil);
}

// (price, name) of the one product, or of every row of the dataset.
QList<QPair<QString, QString>> produse(platform::Query *setDate, const QString &pret, const QString &denumire)
{
    QList<QPair<QString, QString>> lista;
    // A price that is not blank wins even when a dataset is passed; the dataset is then not moved.
    if (!pret.trimmed().isEmpty()) {
        lista.append({pret, denumire});
        return lista;
    }
    // A null or closed dataset gives an empty list, so the export goes on without writing any
    // product.
    if (!setDate || !setDate->isActive())
        return lista;
    for (setDate->first(); !setDate->eof(); setDate->next())
        lista.append({setDate->field(QStringLiteral("pretcutva")).asString(),
                      setDate->field(QStringLiteral("denreper_ro")).asString()});
    return lista;
}

template <class Scriere>
void exportaOfficeListaPreturi(platform::Query *setDate, const QString &pret, const QString &denumire, int ultimaColoana, Scriere scriere)
{
    FoaieDeCalcul f;
    // The sheet is asked for only once the program has started; if either step fails, nothing is
    // written.
    if (!f.pornesteProgramul(false, kMesajLipsa) || !f.obtineFoaia())
        return;
    int rand = 5;
    for (const auto &p : produse(setDate, pret, denumire))
        rand = scriere(f, rand, p.first, p.second);
    if (f.excelFolosit) {
        // Columns go as letter codes, 65 for A. The row passed is the one where the next product
        // would start: two products give 7 side by side and 11 stacked.
        autoDimensioneazaColoaneExcel(f.comenzi.rangeGet, f.foaie, 65, 1, ultimaColoana, std::max(rand, 5));
        f.afiseazaExcel();
    } else {
        f.latimiColoaneCalc(-1);
    }
    f.elibereaza();
}

} // namespace

void exportaListaPreturiPretLangaDenumire(platform::Query *setDate, const QString &pret, const QString &denumire)
{
    exportaOfficeListaPreturi(setDate, pret, denumire, 67, [](FoaieDeCalcul &f, int rand, const QString &p, const QString &den) {
        scrie(f, rand, 65, p, 26, true);
        scrie(f, rand, 66, QStringLiteral("RON"), 12, false);
        scrie(f, rand, 67, den, 12, false);
        return rand + 1;
    });
}

void exportaListaPreturiPretSubDenumire(platform::Query *setDate, const QString &pret, const QString &denumire)
{
    exportaOfficeListaPreturi(setDate, pret, denumire, 66, [](FoaieDeCalcul &f, int rand, const QString &p, const QString &den) {
        scrie(f, rand, 65, den, 12, false);
        scrie(f, rand + 1, 65, p, 26, true);
        scrie(f, rand + 1, 66, QStringLiteral("RON"), 12, false);
        // Name row, price row and an empty row: a product at row 5 fills 5 and 6, and the next
        // starts at 8.
        return rand + 3;
    });
}

} // namespace office
