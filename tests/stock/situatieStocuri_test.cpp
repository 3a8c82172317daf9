// The stock situation window over delivery notes saved by their real save:
// the rebuild leaves what the saves charged as it is, the stock list at a
// date with its valuations, and the stock card of a product.
#include "avizExp2Fixtura.h"

#include "stock/coloaneFisierStoc.h"
#include "stock/motorStoc.h"
#include "stock/situatieStocuri.h"
#include "stock/situatieStocuriUserStoc.h"
#include "stock/comenziStoc.h"
#include "support/poza.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>

namespace {

class SituatieStocuriTest : public AvizTest
{
protected:
    void SetUp() override
    {
        AvizTest::SetUp();
        company.exec(QStringLiteral("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) VALUES (%1, 1, "
                                    "'2020-01-01')")
                         .arg(idGestiune));
        company.exec(QStringLiteral("UPDATE reperenir SET pretftvarecep = 8, pretctvarecep = 9.52, cotatvarecep = 19, "
                                    "pretftvafurniz = 7, codvaluta = 'RON'"));
        // A second, newer receipt of A at another price.
        nirA2 = receptieLa(idProdusA, QStringLiteral("5"), QStringLiteral("2021-03-01"), QStringLiteral("9"));
        principalFM()->optiune29 = 2;
        s = situatieStocuriFM();
    }

    int receptieLa(int idReper, const QString &cantitate, const QString &data, const QString &pret)
    {
        const int idDoc = document(QStringLiteral("NIR"), QStringLiteral("2"), QStringLiteral("NIR2"), data);
        const int idLinie =
            company
                .insertRow(QStringLiteral("reperenir"),
                           {{"iddoc", idDoc}, {"idreper", idReper}, {"idgestiune", idGestiune}, {"cantrecep", cantitate},
                            {"stoc_ramas_recep", cantitate}, {"um", "BUC"}, {"pretftvarecep", pret},
                            {"pretctvarecep", pret}, {"cotatvarecep", "0"}, {"pretftvafurniz", pret},
                            {"codvaluta", "RON"}},
                           "idrepernir")
                .toInt();
        company.insertRow(QStringLiteral("miscare"),
                          {{"iddoc", idDoc}, {"idgestiune", idGestiune}, {"idreper", idReper}, {"cantitate", cantitate},
                           {"um", "BUC"}, {"datadoc", data}, {"idtipmiscare", 1}, {"idrepernir", idLinie}});
        return idLinie;
    }

    // A note of one product line taken from the batch chosen, saved by the window.
    void salveazaAviz(int idReper, const QString &cod, const QString &cantitate, int idRepernir)
    {
        notaNoua();
        alegeClient();
        linieProdus(idReper, cod, QStringLiteral("Produs"), cantitate, QStringLiteral("10"), true,
                    QStringLiteral("100"), idRepernir);
        f->tiparesteAvizSalvat = [](int) {};
        testsupport::ScriptedDialogs dialogs;
        f->ok1CB->click();
        f->salvezBB->click();
        dialogs.verify();
    }

    // Every charge and every balance, in a stable order.
    QString stareStoc()
    {
        return randuri(QStringLiteral("SELECT idmiscare_intrare, idmiscare_iesire, cantitate_iesire, stoc_ramas, "
                                      "idmetodastoc FROM miscarestoc ORDER BY 1, 2"))
               + QLatin1Char('#')
               + randuri(QStringLiteral("SELECT idrepernir, stoc_ramas_recep FROM reperenir ORDER BY 1"));
    }

    void arata()
    {
        s->show();
        QApplication::processEvents();
    }

    // The rows of the stock list: product|warehouse|stock|price|value.
    QStringList randuriStoc()
    {
        QStringList r;
        for (int i = 0; i < s->stocLV->itemCount(); ++i)
            r << QStringList{s->stocLV->text(i, TsituatieStocuriFM::cProdus),
                             s->stocLV->text(i, TsituatieStocuriFM::cGestiune),
                             s->stocLV->text(i, TsituatieStocuriFM::cStoc),
                             s->stocLV->text(i, TsituatieStocuriFM::cPretFaraTva),
                             s->stocLV->text(i, TsituatieStocuriFM::cValoare),
                             s->stocLV->text(i, TsituatieStocuriFM::cDocument)}
                     .join(QLatin1Char('|'));
        return r;
    }

    TsituatieStocuriFM *s = nullptr;
    int nirA2 = 0;
};

TEST_F(SituatieStocuriTest, RebuildOfNotesSavedInDateOrderChangesNothing)
{
    // The batches taken in the order the oldest entry first would take them:
    // 15 and 5 from the first receipt of A, 3 from the second, 2.5 of B.
    salveazaAviz(idProdusA, QStringLiteral("A1"), QStringLiteral("15"), nirA);
    salveazaAviz(idProdusA, QStringLiteral("A1"), QStringLiteral("5"), nirA);
    salveazaAviz(idProdusA, QStringLiteral("A1"), QStringLiteral("3"), nirA2);
    salveazaAviz(idProdusB, QStringLiteral("B1"), QStringLiteral("2,5"), nirB);
    EXPECT_EQ(randuri(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir ORDER BY idrepernir")),
              "0.00000000;17.50000000;2.00000000");
    const QString saved = stareStoc();

    // The engine's rebuild keeping the chosen batches, from any date: nothing moves.
    for (const QDate &d : {QDate(2001, 1, 1), QDate::currentDate()}) {
        platform::Transaction t(principalFM()->facturareDB);
        MotorStoc(principalFM()->facturareDB, true).refaStocGestiune(idGestiune, d, false);
        t.commit();
        EXPECT_EQ(stareStoc(), saved);
    }

    arata();
    s->conformSetariRB->click();
    s->laNivelDeFirmaCB->click(); // unticked: the rebuild group shows
    ASSERT_TRUE(s->GroupBox2->isVisible());
    s->reperSelectatCB->setChecked(false);
    s->dataRefaStocEB->setText(QStringLiteral("01.01.2001"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Va recomandam sa efectuati un backup al datelor"));
        dialogs.expect(QStringLiteral("Stocurile au fost refacute cu SUCCES pentru TOATE PRODUSELE din "
                                      "gestiunea/gestiunile bifata/bifate"),
                       platform::ui::Ok, QStringLiteral("SUCCES"));
        s->BitBtn4->click();
        dialogs.verify();
    }
    // Including the chosen batches: the same lines and quantities, now
    // charged oldest entry first (method 1).
    QString fifo = saved;
    fifo.replace(QStringLiteral("|4;"), QStringLiteral("|1;")).replace(QStringLiteral("|4#"), QStringLiteral("|1#"));
    EXPECT_EQ(stareStoc(), fifo);

    // The rebuild of the selected product needs a selected row.
    s->reperSelectatCB->setChecked(true);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Selectati produsul pentru care doriti refacerea de stoc"));
        s->BitBtn4->click();
        dialogs.verify();
    }
    s->close();
}

TEST_F(SituatieStocuriTest, StockListAtADateWithItsValuationsAndTheStockCard)
{
    salveazaAviz(idProdusA, QStringLiteral("A1"), QStringLiteral("20"), nirA);
    salveazaAviz(idProdusA, QStringLiteral("A1"), QStringLiteral("3"), nirA2);
    arata();
    EXPECT_FALSE(s->GroupBox2->isVisible());
    EXPECT_FALSE(s->laNivelDeFirmaCB->isVisible());
    EXPECT_FALSE(s->furnizorEB->isVisible());
    EXPECT_EQ(s->dataRefaStocEB->text(), "01.01.2001");
    ASSERT_EQ(s->gestiuniLV->itemCount(), 1);

    // Catalogue price, no warehouse ticked: every warehouse is ticked.
    s->ordonareProdusCB->setChecked(true);
    s->BitBtn3->click();
    EXPECT_EQ(s->gestiuniLV->item(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(randuriStoc(), QStringList({"Produs A|Magazie|2|10|20|", "Produs B|Magazie|20|100|2000|"}));

    // Last entry price at the date: A's newest receipt (9), B's only one (8).
    s->pretIntrareRB->click();
    EXPECT_EQ(randuriStoc(), QStringList({"Produs A|Magazie|2|9|18|", "Produs B|Magazie|20|8|160|"}));
    // At a date before the second receipt of A the first one's price counts.
    s->dataEB->setText(QStringLiteral("31.12.2020"));
    s->BitBtn3->click();
    EXPECT_EQ(randuriStoc(), QStringList({"Produs A|Magazie|20|8|160|", "Produs B|Magazie|20|8|160|"}));
    // The price with VAT comes from the same receipt as the price without.
    EXPECT_EQ(s->stocLV->text(0, TsituatieStocuriFM::cPretCuTva), "9,52");
    s->dataEB->setText(azi);

    // Batch by batch: what is left of each receipt at its own price.
    s->conformSetariRB->click();
    EXPECT_TRUE(s->laNivelDeFirmaCB->isChecked());
    EXPECT_EQ(s->stocLV->itemCount(), 0);
    s->laNivelDeFirmaCB->click();
    s->BitBtn3->click();
    EXPECT_EQ(randuriStoc(), QStringList({"Produs A|Magazie|2|9|18|NIR2", "Produs B|Magazie|20|8|160|NIR1"}));
    // The company-level view spreads the stock over the newest receipts.
    s->laNivelDeFirmaCB->click();
    s->BitBtn3->click();
    EXPECT_EQ(randuriStoc(), QStringList({"Produs A|Magazie|2,00|9|18,00|NIR2", "Produs B|Magazie|20,00|8|160,00|NIR1"}));
    s->laNivelDeFirmaCB->click();
    s->BitBtn3->click();

    // The stock card of A: opening stock, the two receipts and the note, closing stock, totals.
    s->dataStartEB->setText(QStringLiteral("01.01.2019"));
    s->stocLV->selectRow(0);
    s->CheckBox1->setChecked(true);
    QStringList fisa;
    for (int i = 0; i < s->fisaMagazieLV->itemCount(); ++i)
        fisa << QStringList{s->fisaMagazieLV->text(i, 3), s->fisaMagazieLV->text(i, 4), s->fisaMagazieLV->text(i, 5),
                            s->fisaMagazieLV->text(i, 6)}
                    .join(QLatin1Char('|'));
    EXPECT_EQ(fisa, QStringList({"01.01.2020|INTRARE|20|BUC", "01.03.2021|INTRARE|5|BUC",
                                 azi + QStringLiteral("|IESIRE|-20|BUC"), azi + QStringLiteral("|IESIRE|-3|BUC"), "||------------|----------",
                                 QStringLiteral("Stoc final la ") + azi + QStringLiteral("||2|BUC"),
                                 "TOTAL|Intrat|25,00|BUC", "|Iesit|-23,00|BUC", "DIFERENTA||2,00|BUC"}));

    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty()) {
        s->resize(1300, 760);
        QApplication::processEvents();
        s->grab().save(QString::fromLocal8Bit(ecran));
    }

    // A row with negative stock is drawn on red.
    s->stocLV->setText(0, TsituatieStocuriFM::cStoc, QStringLiteral("-3"));
    s->coloreazaRand(0);
    EXPECT_EQ(s->stocLV->item(0)->background(0).color(), QColor(255, 0, 0));
    s->close();
}

TEST_F(SituatieStocuriTest, StockFileColumnsAreResetOnceAndTicksStored)
{
    arata();
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, coloaneFisierStocFM());
        coloaneFisierStocFM()->show();
        return 0;
    });
    s->Seteazacoloanelecaresaaparainfisierulgenerat1->trigger();
    EXPECT_EQ(randuri("SELECT idcoloana, coloana, COALESCE(vizibila, 0) FROM coloanefisierstoc WHERE idcoloana IN (0, "
                      "3, 17, 18, 28) ORDER BY 1"),
              "0|Produs|1;3|idgestiune|1;17|idrepernir|0;18|LOT|0;28|CotaTVANomenclator|1");
    TcoloaneFisierStocFM *c = coloaneFisierStocFM();
    ASSERT_EQ(c->coloaneFisierStocLV->itemCount(), 29);
    c->coloaneFisierStocLV->item(0)->setCheckState(0, Qt::Unchecked); // the keyboard: the list only
    EXPECT_EQ(company.scalar("SELECT vizibila FROM coloanefisierstoc WHERE idcoloana = 0"), "1");
    c->salveazaBifa(0);
    EXPECT_EQ(company.scalar("SELECT vizibila FROM coloanefisierstoc WHERE idcoloana = 0"), "");
    // As many rows as columns: never reset.
    s->Seteazacoloanelecaresaaparainfisierulgenerat1->trigger();
    EXPECT_EQ(company.scalar("SELECT vizibila FROM coloanefisierstoc WHERE idcoloana = 0"), "");
    c->close();
    s->close();
}

TEST_F(SituatieStocuriTest, WarehouseLevelWindowListsTheWarehousesTheUserMaySeeWithLiveSearch)
{
    // The user may see the stock of the shop and of a warehouse closed long ago.
    const int inchisa = gestiune(QStringLiteral("G9"), QStringLiteral("Depozit inchis"));
    company.exec(QStringLiteral("UPDATE gestiune SET desfiintare = '2001-01-01' WHERE idgestiune = %1").arg(inchisa));
    for (int g : {idGestiune, inchisa})
        company.exec(QStringLiteral("INSERT INTO dreptgestiuneuserstoc (username, idgestiune) VALUES ('%1', %2)")
                         .arg(principalFM()->numeUtilizator)
                         .arg(g));
    leagaComenziStoc();
    principalFM()->executaComanda(QStringLiteral("StocuricantitativelaniveldeGESTIUNE1"));
    TsituatieStocuriUserStocFM *u = situatieStocuriUserStocFM();
    ASSERT_TRUE(u->isVisible());
    EXPECT_FALSE(u->isModal());
    EXPECT_EQ(u->gestiuniLV->itemCount(), 2);
    EXPECT_FALSE(u->conformSetariRB->isEnabled());
    EXPECT_FALSE(u->furnizorEB->isVisible());
    EXPECT_EQ(u->stocLV->columnCount(), 26);

    u->afiseazaBB->click();
    EXPECT_EQ(u->stocLV->itemCount(), 2);
    EXPECT_EQ(u->stocLV->text(0, 0), "Produs A");
    EXPECT_EQ(u->stocLV->text(0, 5), "25");
    testsupport::salveazaPoza(u);
    // Typing in the code with live search reloads the list at every change.
    u->cautaInTimpRealCB->click();
    u->codProdusEB->setText(QStringLiteral("b"));
    ASSERT_EQ(u->stocLV->itemCount(), 1);
    EXPECT_EQ(u->stocLV->text(0, 1), "B1");
    u->cautaInTimpRealCB->click();
    u->codProdusEB->setText(QStringLiteral("zz"));
    EXPECT_EQ(u->stocLV->itemCount(), 1) << "without live search nothing reloads";

    // A user who may see no warehouse gets an empty list, without an error.
    company.exec(QStringLiteral("DELETE FROM dreptgestiuneuserstoc"));
    u->close();
    u->show();
    EXPECT_EQ(u->gestiuniLV->itemCount(), 0);
    u->codProdusEB->clear();
    u->afiseazaBB->click();
    EXPECT_EQ(u->stocLV->itemCount(), 0);
    u->close();
}

} // namespace
