// The batch picker: one row per received line with the batch's stock left,
// the product/warehouse/zero-stock filters, and what the invoice window gets
// back through its registry.
#include "catalog/selecteazaLot.h"

#include "catalog/comenziNomenclator.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

namespace {

// Checks the batch picker in two ways: as a window whose filters are set by hand, and through the
// registry call that the invoice window uses. The fixture supplies two ordinary warehouses, one
// marked as working without batches, a product and a receipt note. linie() adds received lines,
// iesire() adds exits tied to one of those lines, and randuri() turns the listed result into short
// texts to compare. Stock is kept per received line, so two lines of the same batch stay apart.
class SelecteazaLotTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        depozit = gestiune(QStringLiteral("D"), QStringLiteral("Depozit"));
        faraLot = gestiune(QStringLiteral("F"), QStringLiteral("Fara lot"));
        company.exec(QStringLiteral("UPDATE gestiune SET faralot = 1 WHERE idgestiune = :g"), {{"g", faraLot}});
        lapte = produs(QStringLiteral("L1"), QStringLiteral("Lapte"), magazin);
        nir = document(QStringLiteral("N"), QStringLiteral("2"), QStringLiteral("101"));
    }

    // A null lot leaves the column out of the insert, while an empty but non-null text is stored.
    // The difference matters, since the picker lists the second and not the first.
    int linie(int idReper, int idGestiune, int idDoc, const QString &lot, const QString &cant,
              const QVariant &expira = QVariant())
    {
        QVariantMap v{{"iddoc", idDoc}, {"idreper", idReper}, {"idgestiune", idGestiune},
                      {"cantrecep", cant}, {"um", "BUC"}};
        if (!lot.isNull())
            v.insert(QStringLiteral("lot"), lot);
        if (expira.isValid())
            v.insert(QStringLiteral("dataexpirare"), expira);
        return company.insertRow(QStringLiteral("reperenir"), v, "idrepernir").toInt();
    }
    // Exits are always of lapte from magazin. idLinie ties the exit to one received line, which
    // decides whose stock goes down when two lines share a batch.
    void iesire(const QString &tabela, int idLinie, const QString &lot, const QString &cant, int idDoc)
    {
        company.insertRow(tabela, {{"iddoc", idDoc}, {"idreper", lapte}, {"idgestiune", magazin},
                                   {"idrepernir", idLinie}, {"lot", lot}, {"cantitate", cant}});
    }
    // "lot=stoclot" of every listed row, ordered.
    QStringList randuri(TselecteazaLotFM *w)
    {
        QStringList l;
        for (int r = 0; r < w->listaLotQ->recordCount(); ++r)
            l << w->listaLotQ->fieldAt(r, w->listaLotQ->fieldIndex(QStringLiteral("lot"))).asString() + "="
                     + QString::number(
                         w->listaLotQ->fieldAt(r, w->listaLotQ->fieldIndex(QStringLiteral("stoclot"))).asFloat());
        // Sorting makes the comparison independent of the window's own row order; the row with the
        // empty batch, "=1", comes first.
        l.sort();
        return l;
    }

    int magazin = 0, depozit = 0, faraLot = 0, lapte = 0, nir = 0;
};

TEST_F(SelecteazaLotTest, StockLeftIsReceivedLessExitsAndReceiptsOfDocumentsNotCancelled)
{
    // Line a1 is left with 5: 10 received, less 4 and plus 1 reversed on the invoice, less 2 on
    // the fiscal receipt. The 6 on the cancelled invoice do not count.
    const int a1 = linie(lapte, magazin, nir, QStringLiteral("A"), QStringLiteral("10"));
    const int a2 = linie(lapte, magazin, nir, QStringLiteral("A"), QStringLiteral("5")); // same batch, own stock
    linie(lapte, magazin, nir, QStringLiteral("B"), QStringLiteral("3"));
    linie(lapte, magazin, nir, QStringLiteral(""), QStringLiteral("1")); // an empty batch text is a batch
    linie(lapte, magazin, nir, QString(), QStringLiteral("7"));           // no batch: never listed
    linie(lapte, faraLot, nir, QStringLiteral("C"), QStringLiteral("4")); // warehouse without batches
    linie(lapte, magazin, document(QStringLiteral("N"), QStringLiteral("A")), QStringLiteral("D"),
          QStringLiteral("4")); // cancelled note
    const int factura = document(QStringLiteral("F"));
    const int anulata = document(QStringLiteral("F"), QStringLiteral("A"));
    iesire(QStringLiteral("repereaviz"), a1, QStringLiteral("A"), QStringLiteral("4"), factura);
    iesire(QStringLiteral("repereaviz"), a1, QStringLiteral("A"), QStringLiteral("-1"), factura); // reversal
    iesire(QStringLiteral("repereaviz"), a1, QStringLiteral("A"), QStringLiteral("6"), anulata);   // cancelled
    iesire(QStringLiteral("reperebonfiscal"), a1, QStringLiteral("A"), QStringLiteral("2"), factura);
    // 5 received less 5 gone leaves 0, so this line drops out of the list although a1, of the same
    // batch, stays.
    iesire(QStringLiteral("repereaviz"), a2, QStringLiteral("A"), QStringLiteral("5"), factura); // a2 used up

    TselecteazaLotFM *w = selecteazaLotFM();
    // Zero means no filter on product or warehouse. The values are set before the window is shown
    // and the list is read.
    w->idReperFiltru = 0;
    w->idGestiuneFiltru = 0;
    w->lotEB->clear();
    w->show();
    w->filtreazaLoturi();
    EXPECT_EQ(randuri(w), (QStringList{"=1", "A=5", "B=3"})) << "a used-up line is hidden by default";
    // Showing zero stock adds a2 as "A=0" beside "A=5". The line without a batch, the cancelled
    // note and the warehouse without batches still stay out.
    w->stocLotZeroCB->setChecked(true);
    w->stocLotZeroCBClick();
    EXPECT_EQ(randuri(w), (QStringList{"=1", "A=0", "A=5", "B=3"}));
    w->lotEB->setText(QStringLiteral("b"));
    EXPECT_EQ(randuri(w), (QStringList{"B=3"})) << "the text is searched in any letter case";
    w->stocLotZeroCB->setChecked(false);
    w->close();
}

TEST_F(SelecteazaLotTest, ProductAndWarehouseFiltersAndTheRowHandedBack)
{
    const int paine = produs(QStringLiteral("P1"), QStringLiteral("Paine"), magazin);
    linie(lapte, magazin, nir, QStringLiteral("L-1"), QStringLiteral("2"), QDate(2025, 3, 5));
    linie(lapte, depozit, nir, QStringLiteral("L-2"), QStringLiteral("2"));
    const int p = linie(paine, magazin, nir, QStringLiteral("P-1"), QStringLiteral("2"), QDate(2025, 1, 9));

    // This fills the registry entry through which ferestreExterne().selecteazaLot() reaches the
    // picker, so it must come before the first call.
    leagaComenziNomenclator();
    QStringList vazute;
    // The hook stands in for the modal loop: it shows the picker, notes the rows and closes it, so
    // the call returns without a user. It serves all three calls below and overwrites vazute each
    // time. The cast holds because the picker is the dialog these calls open.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        auto *w = static_cast<TselecteazaLotFM *>(d);
        w->show();
        vazute = randuri(w);
        w->close();
        return 0;
    });
    // Product and warehouse together leave one row, and the current row is handed back when the
    // window closes, with the date as day.month.year.
    facturaserv::LotAles ales = facturaserv::ferestreExterne().selecteazaLot(QString(), paine, magazin);
    EXPECT_EQ(vazute, (QStringList{"P-1=2"}));
    EXPECT_EQ(ales.lot, "P-1");
    EXPECT_EQ(ales.idReperNir, QString::number(p));
    EXPECT_EQ(ales.dataExpirare, "09.01.2025");

    // With warehouse 0 the product's lines from both warehouses are listed, and "L-" matches both
    // batches.
    ales = facturaserv::ferestreExterne().selecteazaLot(QStringLiteral("L-"), lapte, 0);
    EXPECT_EQ(vazute, (QStringList{"L-1=2", "L-2=2"}));

    // With no row to stand on, the caller gets empty texts, not the values of the earlier call.
    ales = facturaserv::ferestreExterne().selecteazaLot(QStringLiteral("nimic"), 0, 0);
    EXPECT_TRUE(vazute.isEmpty());
    EXPECT_EQ(ales.lot, "");
    EXPECT_EQ(ales.idReperNir, "");
    EXPECT_EQ(ales.dataExpirare, "");
}

} // namespace
