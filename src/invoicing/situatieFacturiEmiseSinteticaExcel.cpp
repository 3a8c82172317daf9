// The spreadsheets of the synthetic situation: the client grid (three lines
// per client), and the selected client's invoices or collections.
#include "invoicing/situatieFacturiEmiseSintetica.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/office/officeCells.h"
#include "common/office/officeProgress.h"
#include "common/utility.h"
#include "invoicing/situatieFacturiEmiseFoaie.h"
#include "platform/db/query.h"

#include <QLineEdit>

namespace {

// One sheet column; its place in the list gives the letter, so index 0 goes to A and index 3 to D.
// The two headings are separate because Excel and Calc texts can differ, as in "Scadenta" and
// "Scadent".
struct Coloana
{
    const char *camp;
    const char *antetExcel;
    const char *antetCalc;
};

// One list of the window with its title lines and columns; `numar` is the
// column written as a number in Excel.
void exporta(platform::Query *lista, const QString &titlu, const QString &client, const QList<Coloana> &coloane, int numar,
             const QString &formatColoana)
{
    TprincipalFM *p = principalFM();
    // An inactive list counts as zero records and still gives a sheet with title and headings;
    // qMax keeps the progress total at 1 or more.
    const int n = lista->isActive() ? lista->recordCount() : 0;
    office::ProgresExport progres(qMax(1, n));
    office::FoaieDeCalcul f;
    // A sheet is requested only once the program has started; if either step fails, the progress
    // display is closed before leaving.
    if (!f.pornesteProgramul(p->optiune121 != 0) || !f.obtineFoaia()) {
        progres.inchide();
        return;
    }
    const office::ComenziAutomatizare &k = f.comenzi;
    if (f.excelFolosit) {
        paginaSituatie(f);
        office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 1, 'A', titlu, 2, 14);
        // A null client, not merely an empty one, marks an export without a client line, and row 2
        // then stays untouched.
        if (!client.isNull())
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 2, 'A', client, 2, 14);
        for (int i = 0; i < coloane.size(); ++i)
            office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, 5, 'A' + i,
                                         QString::fromLatin1(coloane.at(i).antetExcel), 2, 10);
        antetSituatie(f, QStringLiteral("A5:E5"), 10);
    } else {
        office::scrieCelulaCalcIngrosat(f.foaie, 1, 'A', titlu, 16, QStringLiteral("Bold"));
        if (!client.isNull())
            office::scrieCelulaCalcIngrosat(f.foaie, 2, 'A', client, 16, QStringLiteral("Bold"));
        for (int i = 0; i < coloane.size(); ++i) {
            office::scrieCelulaCalcIngrosat(f.foaie, 5, 'A' + i, QString::fromLatin1(coloane.at(i).antetCalc),
                                            client.isNull() ? 10 : 8, QStringLiteral("Bold"));
            f.coloreazaCelulaCalc(5, 'A' + i);
        }
    }
    // Data starts at row 7, two below the headings, and r moves on once per record, so after three
    // records it stands at 10.
    int r = 7;
    if (lista->isActive()) {
        int idFirmaAnterior = -1;
        for (lista->first(); !lista->eof(); lista->next(), ++r) {
            // The client grid names each client only on its first line in Excel.
            const bool grila = lista->hasField(QStringLiteral("ordine"));
            // Outside the client grid the id stays 0, which has no effect because the repeat test
            // below also needs grila.
            const int idFirma = grila ? lista->field(QStringLiteral("idfirma")).asInteger() : 0;
            for (int i = 0; i < coloane.size(); ++i) {
                const QString camp = QString::fromLatin1(coloane.at(i).camp);
                if (!f.excelFolosit) {
                    // Calc gets text in every cell, repeated client names included; the number and
                    // repeat rules below apply to Excel alone.
                    office::scrieCelulaCalc(f.foaie, r, 'A' + i, textCampSituatie(*lista, camp), 9);
                } else if (i == numar || (grila && i == numar + 1)) {
                    // The grid has two amounts side by side, so with numar 3 both D and E are
                    // written as numbers; the other lists have one such column.
                    office::scrieNumarCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'A' + i,
                                                  lista->field(camp).asFloat(), 1, 10);
                } else if (!(grila && i < 2 && idFirma == idFirmaAnterior)) {
                    // Columns A and B are skipped when the client is the same as on the previous
                    // line: three lines in rows 7 to 9 fill them in row 7 alone. This relies on a
                    // client's lines being adjacent.
                    office::scrieTextCelulaExcel(k.rangeGet, k.valueSet, f.foaie, r, 'A' + i,
                                                 textCampSituatie(*lista, camp), 2, 10);
                }
            }
            idFirmaAnterior = idFirma;
            progres.randScris();
        }
    }
    progres.inchide();
    if (f.excelFolosit) {
        // formatColoana has to cover the columns written as numbers above. With a comma as
        // separator the format is "0,00".
        office::seteazaProprietateDomeniuExcel(k.rangeGet, k.valueSet, f.foaie, formatColoana, QStringLiteral("NumberFormat"),
                                               QStringLiteral("0") + p->textSeparatorZecimal + QStringLiteral("00"));
        f.afiseazaExcel();
        if (lista->isActive())
            lista->first();
    } else {
        // r is already one past the last record, so three records put this line in row 12 and an
        // empty list puts it in row 9.
        office::scrieCelulaCalc(f.foaie, r + 2, 'A', office::compuneTextDataGenerare(), 9);
    }
    f.elibereaza();
}

} // namespace

// Passing 3 for numar makes Facturat and Incasat numeric, which matches the format range D:E;
// moving either column means changing both values.
void TsituatieFacturiEmiseSinteticaFM::BitBtn3Click()
{
    exporta(situatieQ,
            QStringLiteral("Situatie rulaje in perioada ") + delaEB->text() + QStringLiteral(" - ") + panalaEB->text(),
            QString(),
            {{"codfiscal", "Cod fiscal", "Cod fiscal"},
             {"denfirma", "Firma", "Firma"},
             {"denumire", "", ""},
             {"facturat", "Facturat", "Facturat"},
             {"incasat", "Incasat", "Incasat"}},
            3, QStringLiteral("D:E"));
    // The export walks the window's own query to its end, so it is put back on the first record
    // whichever program was used.
    if (situatieQ->isActive())
        situatieQ->first();
}

// The client named in the sheet is the one on the current row of situatieQ; the rows are whatever
// incasariQ or facturiQ holds at that moment.
void TsituatieFacturiEmiseSinteticaFM::exportaLista(bool incasari)
{
    const QString client = QStringLiteral("Firma ")
        + (situatieQ->isActive() && !situatieQ->isEmpty() ? textCampSituatie(*situatieQ,
                                                                             QStringLiteral("denfirma")) : QString());
    // Amounts sit at index 3 for collections (column D) and index 2 for invoices (column C); numar
    // and the format range have to agree with that order.
    if (incasari)
        exporta(incasariQ,
                QStringLiteral("Incasari facturi in perioada ") + incasaridelaEB->text() + QStringLiteral(" - ")
                    + incasaripanalaEB->text(),
                client,
                {{"descmodplata", "Mod plata", "Mod Plata"},
                 {"nrdocplata", "Nr. document", "Nr. document"},
                 {"datadocplata", "Data", "Data"},
                 {"valoareplata", "Valoare", "Valoare"},
                 {"codvaluta", "Moneda", "Moneda"},
                 {"denstatus", "Status", "Status"},
                 {"datastatus", "Data Status", "Data status"},
                 {"operatiune", "Operatiune", "Operatiune"}},
                3, QStringLiteral("D:D"));
    else
        exporta(facturiQ,
                QStringLiteral("Facturi emise in perioada ") + facturidelaEB->text() + QStringLiteral(" - ")
                    + facturipanalaEB->text(),
                client,
                {{"nrfactura", "Numar document", "Nr. document"},
                 {"datafactura", "Data", "Data"},
                 {"total", "Valoare", "Valoare"},
                 {"codvaluta", "Moneda", "Moneda"},
                 {"datascadenta", "Scadenta", "Scadent"},
                 {"denstatus", "Status", "Status"},
                 {"datastatus", "Data status", "Data status"},
                 {"descrtipfact", "Tip document", "Tip document"},
                 {"xincasata", "Marcata ca incasata", "Marcata ca incasata"}},
                2, QStringLiteral("C:C"));
}

void TsituatieFacturiEmiseSinteticaFM::excelBBClick()
{
    exportaLista(false);
}

void TsituatieFacturiEmiseSinteticaFM::BitBtn1Click()
{
    exportaLista(true);
}
