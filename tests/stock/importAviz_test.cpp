// "Importa continut AVIZ": pasted lines checked, corrected from the
// catalogue, matched, and handed to the delivery note with the prices
// without VAT computed; a matched product missing from the chosen warehouse
// is added to it only when the operator says so.
#include "avizExp2Fixtura.h"

#include "stock/importAviz.h"
#include "support/poza.h"

#include <QAction>
#include <QMenu>

namespace {

class ImportAvizTest : public AvizTest
{
protected:
    TimportAvizFM *w = nullptr;

    void stagiaza(const QStringList &structura, const QString &text, bool cuTva)
    {
        w->show();
        w->structuraFisierLV->clear();
        for (const QString &c : structura)
            for (int r = 0; r < w->coloaneLV->itemCount(); ++r)
                if (w->coloaneLV->text(r, 0) == c) {
                    w->coloaneLV->selectRow(r);
                    w->addBBClick();
                }
        ASSERT_EQ(w->structuraFisierLV->itemCount(), structura.size());
        w->deImportatMemo->setPlainText(text);
        (cuTva ? w->cuTVARB : w->faraTVARB)->setChecked(true);
        w->BitBtn1Click();
        w->BitBtn2Click();
        w->gestiuneaDBLCB->setKeyValue(QString::number(idGestiune));
        w->inMonedaDBLCB->setKeyValue(QStringLiteral("RON"));
        w->inUMDBLCB->setKeyValue(QStringLiteral("BUC"));
        w->inCotaTVADBLCB->setKeyValue(QString::number(idTva19));
        w->confirmCB->setChecked(true);
        w->confirmCBClick();
    }
    QString linie(int r)
    {
        QStringList t;
        for (int c = 0; c < 16; ++c)
            t << f->ListView1->text(r, c);
        return t.join(QLatin1Char('|'));
    }
};

TEST_F(ImportAvizTest, PastedLinesReachTheNoteWithPricesWithoutVat)
{
    principalFM()->optiune3 = 2;
    const int idFaraGestiune = produs(QStringLiteral("C3"), QStringLiteral("Produs C"), 0, QStringLiteral("5"));
    w = importAvizFM();
    testsupport::ScriptedDialogs d;
    int aratari = 0;
    testsupport::ModalHookGuard hook([&](QDialog *dialog) {
        EXPECT_EQ(dialog, w);
        ++aratari;
        // A code written otherwise, an unknown product, one missing from the warehouse.
        stagiaza({"Cod", "Denumire produs", "Cantitate", "Pret"},
                 QStringLiteral("a1 @alt nume@1.9@147.50\nZZ@Nou@2@10\nC3@Produs C@1@1,19\n"), true);
        EXPECT_TRUE(w->mesajLL->isVisibleTo(w));
        EXPECT_TRUE(w->executaImportBB->isVisibleTo(w));
        testsupport::salveazaPoza(w);
        d.expect(QStringLiteral("Produsul Produs C nu exista in gestiunea Magazie"), platform::ui::Cancel);
        w->executaImportBBClick();
        EXPECT_TRUE(w->isVisible());
        d.expect(QStringLiteral("Produsul Produs C nu exista in gestiunea Magazie"), platform::ui::Yes);
        d.expect(QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES."));
        w->executaImportBBClick();
        EXPECT_FALSE(w->isVisible());
        return 0;
    });
    f->ImportacontinutAVIZ1->setEnabled(true);
    f->ImportacontinutAVIZ1->trigger();
    d.verify();
    EXPECT_EQ(aratari, 1);

    ASSERT_EQ(f->ListView1->itemCount(), 3);
    // Nr | name | code | unit | qty | coef x3 | price w/o VAT | value | warehouse | id | product | price | rate | flag
    EXPECT_TEXT(linie(0), QStringLiteral("1|Produs A|A1|BUC|1,9||||123,950|235,50|Magazie|%1|%2|147,50|19|0")
                              .arg(idGestiune)
                              .arg(idProdusA));
    EXPECT_TEXT(linie(1), QStringLiteral("2|Nou|ZZ|BUC|2||||8,403|16,81||%1||10|19|0").arg(idGestiune));
    EXPECT_TEXT(linie(2), QStringLiteral("3|Produs C|C3|BUC|1||||1,000|1,00|Magazie|%1|%2|1,19|19|0")
                              .arg(idGestiune)
                              .arg(idFaraGestiune));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT pret || '|' || faratva || '|' || codvaluta FROM gest_nom WHERE idreper = %1")
                                 .arg(idFaraGestiune)),
              QStringLiteral("1.190000000|0|RON"));
    EXPECT_TRUE(w->deImportatMemo->toPlainText().isEmpty());
}

} // namespace
