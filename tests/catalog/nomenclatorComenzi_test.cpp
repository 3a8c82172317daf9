// Commands of the catalogue list's menu: flags of the current product, copying
// products to other warehouses, deleting/excluding from the list, and the
// price and settings dialogs opened preset from the current row.
#include "catalog/nomenclator.h"

#include "catalog/modifPret.h"
#include "catalog/modifStocMinim.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace {

// Commands work on the current row of the list for the chosen warehouse, so tests create their
// products first, then open the window on a warehouse and, where it matters, move to a row.
class NomenclatorComenziTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        a = gestiune(QStringLiteral("A"), QStringLiteral("A Magazin"));
        b = gestiune(QStringLiteral("B"), QStringLiteral("B Depozit"));
    }
    TnomenclatorFM *deschide(int idGestiune)
    {
        TnomenclatorFM *w = nomenclatorFM();
        w->show();
        EXPECT_TRUE(w->gestLCB->setKeyValue(QString::number(idGestiune)));
        // Called by hand after the key is set, so that the list is loaded for the new warehouse
        // before the test reads it.
        w->gestLCBSchimbat();
        return w;
    }
    // Triggers the action found by its object name in the popup menu, so the link between the menu
    // entry and its handler is tested too. ASSERT_NE leaves only this helper when the name is not
    // found; the calling test goes on.
    void comanda(TnomenclatorFM *w, const char *nume)
    {
        QAction *a = w->PopupMenu1->findChild<QAction *>(QString::fromLatin1(nume));
        ASSERT_NE(a, nullptr) << nume;
        a->trigger();
    }
    // One character for each flag, in the order weighed, without stock, without discount. NULL
    // reads as "-", which keeps it distinct from a stored 0.
    QString flaguri(int idReper)
    {
        return company.scalar(
            QStringLiteral("SELECT COALESCE(cantaribil::text, '-') || COALESCE(farastoc::text, '-') || "
                           "COALESCE(faradiscount::text, '-') FROM nomenclator WHERE idreper = :r"),
            {{"r", idReper}});
    }

    int a = 0, b = 0;
};

TEST_F(NomenclatorComenziTest, FlagCommandsWriteOneOrNullNeverZero)
{
    // The first flag starts as 0, a value the commands do not write, so switching it off later
    // must turn it into NULL and not bring the 0 back.
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a, QStringLiteral("1"), 0, {{"cantaribil", 0}});
    TnomenclatorFM *w = deschide(a);
    ASSERT_EQ(w->repereQ->recordCount(), 1);
    EXPECT_EQ(flaguri(p), "0--");
    w->Produscantaribil1Click();
    w->ProdusFARASTOC1Click();
    w->nupermiteDiscountMIClick();
    EXPECT_EQ(flaguri(p), "111");
    EXPECT_EQ(w->repereQ->field(QStringLiteral("xfarastoc")).asString().trimmed(), "X") << "the list follows";
    w->Produscantaribil1Click();
    w->ProdusCUSTOC1Click();
    w->permiteDiscountMIClick();
    // All three are NULL again, including the one that began as 0.
    EXPECT_EQ(flaguri(p), "---");
    // The lot requirement is kept on the warehouse row in gest_nom and not on the product, so it
    // is read from there. It follows the same rule of 1 or NULL.
    w->CompleteazaOBLIGATORIULOTlaprodus1Click();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT lotobligatoriu FROM gest_nom WHERE idreper = :r"), {{"r", p}}), "1");
    w->NUcompleteazaOBLIGATORIULOTlaprodus1Click();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COALESCE(lotobligatoriu::text, '-') FROM gest_nom WHERE idreper "
                                            "= :r"),
                             {{"r", p}}),
              "-");
    w->close();
}

TEST_F(NomenclatorComenziTest, CopyingToOtherWarehousesAddsWhatIsMissingOnce)
{
    const int c = gestiune(QStringLiteral("C"), QStringLiteral("C Inchisa"));
    // A warehouse with a closing date is still offered by the first command and still filled by
    // the second.
    company.exec(QStringLiteral("UPDATE gestiune SET desfiintare = '2020-01-01' WHERE idgestiune = :g"), {{"g", c}});
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a, QStringLiteral("7"));
    const int q = produs(QStringLiteral("Q"), QStringLiteral("Q"), b, QStringLiteral("9"));
    // Created with warehouse 0 and so in neither A, B nor C. It must not show up in any of the
    // results below.
    produs(QStringLiteral("O"), QStringLiteral("Orfan"), 0);
    // Gives product code, warehouse code and price for each warehouse row, so "PA=7" is product P
    // in warehouse A at 7.
    auto randuri = [&] {
        return company.scalar(QStringLiteral(
            "SELECT string_agg(n.cod || g.cod || '=' || trim_scale(gn.pret), ' ' ORDER BY n.cod, g.cod) FROM gest_nom "
            "gn JOIN nomenclator n ON n.idreper = gn.idreper JOIN gestiune g ON g.idgestiune = gn.idgestiune"));
    };
    TnomenclatorFM *w = deschide(a);
    {
        testsupport::ScriptedDialogs dialogs;
        // One question comes for each warehouse other than the selected one. Yes for B and No for
        // C show that each answer counts for its own warehouse only.
        dialogs.answerYes("Doriti actualizarea nomenclatorului in gestiunea B Depozit")
            .answerNo("Doriti actualizarea nomenclatorului in gestiunea C Inchisa")
            .expect("Operatiune efectuata cu SUCCES!", platform::ui::Ok, "SUCCES");
        w->Adaugaproduseledingestiuneaselectatasiincelelaltegestiuni1Click();
    }
    // P is copied from A to B with its price of 7, C is skipped, and Q is not brought back from B
    // to A, since the copy goes only outwards from the selected warehouse.
    EXPECT_EQ(randuri(), "PA=7 PB=7 QB=9") << "the source's price";
    for (int i = 0; i < 2; ++i) {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Operatiune efectuata cu SUCCES!");
        w->Adaugaproduseleintoategestiunile1Click();
    }
    // This command fills every missing pair of P and Q with a price of 0, not the source's price,
    // and leaves existing prices alone: PB stays 7 and QB stays 9.
    EXPECT_EQ(randuri(), "PA=7 PB=7 PC=0 QA=0 QB=9 QC=0") << "a second run adds nothing";
    Q_UNUSED(p);
    Q_UNUSED(q);
    w->close();
}

TEST_F(NomenclatorComenziTest, DeletingExcludingAndShowingAgainFromTheList)
{
    produs(QStringLiteral("P"), QStringLiteral("Prod"), a);
    produs(QStringLiteral("Q"), QStringLiteral("Q"), a);
    TnomenclatorFM *w = deschide(a);
    ASSERT_EQ(w->repereQ->recordCount(), 2);
    // Both menu commands act on the current row, so Q is selected to be the excluded one. P is
    // then the only row left and becomes the one deleted.
    ASSERT_TRUE(w->repereQ->locate(QStringLiteral("cod"), QStringLiteral("Q")));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Doriti sa excludeti din lista reperul").expect("Produsul a fost exclus din lista.");
        comanda(w, "Excludereperuldinlistapentrureperelecarenupotfisterse1");
    }
    EXPECT_EQ(w->repereQ->recordCount(), 1) << "an excluded product leaves the list";
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Doriti sa stergeti de la gestiunea A Magazin reperul");
        comanda(w, "Stergereperdinnomenclator1");
    }
    EXPECT_EQ(w->repereQ->recordCount(), 0);
    // P is gone from the catalogue itself and not just from the warehouse, while Q is only hidden
    // and still has its row.
    EXPECT_EQ(numarRanduri(QStringLiteral("nomenclator")), "1");
    // Brings back the excluded product Q, so the list goes from empty to one row.
    comanda(w, "AfiseazaTOATErepereexclusedinlista1");
    EXPECT_EQ(w->repereQ->recordCount(), 1);
    w->close();
}

TEST_F(NomenclatorComenziTest, PriceAndStockDialogsArePresetFromTheCurrentRow)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a, QStringLiteral("1234.5"), 1);
    company.exec(QStringLiteral("UPDATE gest_nom SET stocminim = 3 WHERE idreper = :r"), {{"r", p}});
    TnomenclatorFM *w = deschide(a);
    QStringList vazut;
    // The hook receives each dialog the commands open and acts as the user. The cast decides which
    // dialog it is, so one hook serves both commands.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        if (auto *pret = qobject_cast<TmodifPretFM *>(d)) {
            vazut << pret->codEB->text() << pret->denEB->text() << pret->pretEB->text()
                  << (pret->faraTvaRB->isChecked() ? "fara" : "cu") << pret->monedaDBLCB->keyValue();
            pret->pretNouEB->setText(QStringLiteral("99"));
            // The new price is typed before the dialog is shown and is still there when it is
            // stored, as the 99 read back below proves.
            pret->show();
            pret->modifBBClick();
        } else if (auto *stoc = qobject_cast<TmodifStocMinimFM *>(d)) {
            vazut << stoc->stocMinimNouEB->text() << stoc->stocMaximNouEB->text() << stoc->stocMinimEB->text()
                  << stoc->stocMaximEB->text();
        }
        return 0;
    });
    comanda(w, "Modificapretul1");
    // The stored 1234.5 appears in the Romanian format as 1.234,50, and the flag 1 given to
    // produs() selects the option without VAT.
    EXPECT_EQ(vazut, (QStringList{"P", "Prod", "1.234,50", "fara", "RON"}));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT trim_scale(pret) FROM gest_nom WHERE idreper = :r"), {{"r", p}}),
              "99");
    EXPECT_EQ(w->repereQ->field(QStringLiteral("pret")).asFloat(), 99.0) << "the list is read again";
    // Emptied so that the next comparison holds only what the stock dialog adds.
    vazut.clear();
    comanda(w, "SeteazaSTOCMINIMdeatentionare1");
    // The new minimum starts from the stored 3. No maximum was ever set, so its new value starts
    // at 0 while the box with the current one stays empty.
    EXPECT_EQ(vazut, (QStringList{"3", "0", "3", ""}));
    w->close();
}

} // namespace
