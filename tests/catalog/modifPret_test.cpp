// Changing stored sale prices: a typed price, a percentage over the four
// scopes, and rounding up to a number of decimals (one table of cases),
// with the refusals.
#include "catalog/modifPret.h"
#include "catalog/modifPretProcent.h"
#include "catalog/modifPretZecimale.h"

#include "app/principal.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Prices are kept per product and warehouse in gest_nom, so each test needs at least two
// warehouses to show that a change stays within its scope.
class ModifPretTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        a = gestiune(QStringLiteral("A"));
        b = gestiune(QStringLiteral("B"));
        // A second currency is needed so that choosing a currency can be seen to change the stored
        // one from RON.
        company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, ordine) VALUES ('EUR', 'euro', 2)"));
    }
    // Reads price, without-VAT flag and currency in one text such as "10/0/RON", so one comparison
    // covers the three values that the dialog stores together. trim_scale removes trailing zeros,
    // so 10.00 reads as 10.
    QString pret(int idReper, int idGestiune)
    {
        return company.scalar(QStringLiteral("SELECT trim_scale(pret) || '/' || faratva || '/' || codvaluta FROM "
                                             "gest_nom WHERE idreper = :r AND idgestiune = :g"),
                              {{"r", idReper}, {"g", idGestiune}});
    }
    QString pretSimplu(int idReper, int idGestiune)
    {
        return company.scalar(
            QStringLiteral("SELECT trim_scale(pret) FROM gest_nom WHERE idreper = :r AND idgestiune = :g"),
            {{"r", idReper}, {"g", idGestiune}});
    }

    int a = 0, b = 0;
};

TEST_F(ModifPretTest, ANewPriceIsStoredAsTypedInItsWarehouseOnly)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a, QStringLiteral("10"), 0);
    // The same product at the same price in B acts as the control: it must still read 10/0/RON
    // after the change in A.
    inGestiune(p, b, QStringLiteral("10"), 0);
    TmodifPretFM *w = modifPretFM();
    w->idReper = p;
    w->idGestiune = a;
    w->deschideMonede();
    w->show();
    // Clears the currency on purpose, to reach the first refusal. The currency is chosen before
    // the negative price is tried, so each refusal is met alone.
    w->monedaDBLCB->setCurrentIndex(-1);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Selectati moneda in care este pretul !", platform::ui::Ok, "Atentionare");
        w->modifBBClick();
    }
    w->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
    w->pretNouEB->setText(QStringLiteral("-1"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Pretul nu poate fi negativ !");
        w->modifBBClick();
    }
    // Neither of the two refusals has stored anything.
    EXPECT_EQ(pret(p, a), "10/0/RON");
    // Written the Romanian way, with a point for thousands and a comma for decimals, so the stored
    // value must be 1234.5.
    w->pretNouEB->setText(QStringLiteral("1.234,5"));
    w->faraTvaRB->setChecked(true);
    w->modifBBClick();
    EXPECT_EQ(pret(p, a), "1234.5/1/EUR");
    EXPECT_EQ(pret(p, b), "10/0/RON");

    w->deschideMonede();
    w->show();
    w->pretNouEB->clear();
    w->modifBBClick();
    // Only the price becomes 0. The without-VAT flag and EUR from the previous store are still
    // there after the dialog is opened again.
    EXPECT_EQ(pret(p, a), "0/1/EUR") << "an empty price stores 0";
}

TEST_F(ModifPretTest, Option95LocksSalePricesForOperatorsOnly)
{
    TprincipalFM *pr = principalFM();
    pr->optiune95 = 1;
    TmodifPretFM *w = modifPretFM();
    // Levels 1 and 2 find the button disabled and level 0 finds it enabled. The window is shown
    // again for each level because the button state has to follow the level at opening.
    for (const auto &[nivel, activ] : {std::pair{1, false}, std::pair{2, false}, std::pair{0, true}}) {
        pr->nivelDrept = nivel;
        w->show();
        EXPECT_EQ(w->modifBB->isEnabled(), activ) << nivel;
        w->close();
    }
    // The option and the level belong to the main window object and not to this dialog, so they
    // are put back for whatever uses it next.
    pr->optiune95 = 0;
    pr->nivelDrept = 2;
}

TEST_F(ModifPretTest, APercentageOverEachScope)
{
    struct Caz
    {
        // A pointer to member lets each case name its radio button without needing the window,
        // which is then supplied when the button is checked.
        QRadioButton *TmodifPretProcentFM::*buton;
        const char *procent;
        const char *asteptat; // p in A, p in B, q in A, q in B
    };
    TmodifPretProcentFM *w = modifPretProcentFM();
    // The scopes can be read from the results: button 1 changes the product in its warehouse,
    // button 2 the product in both, button 3 every product in A, button 4 all four prices. For 7
    // percent, 9.99 becomes 10.6893, so nothing is rounded to two decimals.
    const QList<Caz> cazuri = {
        {&TmodifPretProcentFM::RadioButton1, "10", "110 100 9.99 50"},
        {&TmodifPretProcentFM::RadioButton1, "-10", "90 100 9.99 50"},
        {&TmodifPretProcentFM::RadioButton2, "7", "107 107 9.99 50"},
        {&TmodifPretProcentFM::RadioButton3, "7", "107 100 10.6893 50"},
        {&TmodifPretProcentFM::RadioButton4, "-50", "50 50 4.995 25"},
    };
    for (const Caz &c : cazuri) {
        // Each case starts from the same four prices. The warehouse rows go before the products
        // they refer to.
        company.exec(QStringLiteral("DELETE FROM gest_nom"));
        company.exec(QStringLiteral("DELETE FROM nomenclator"));
        const int p = produs(QStringLiteral("P"), QStringLiteral("Prod"), a, QStringLiteral("100"));
        inGestiune(p, b, QStringLiteral("100"));
        const int q = produs(QStringLiteral("Q"), QStringLiteral("Q"), a, QStringLiteral("9.99"), 1);
        inGestiune(q, b, QStringLiteral("50"));
        // For the whole-warehouse scope the selected product is q, yet p must change too, which
        // shows that the selection does not limit that scope.
        w->idReper = (c.buton == &TmodifPretProcentFM::RadioButton3) ? q : p;
        w->idGestiune = a;
        w->show();
        (w->*c.buton)->setChecked(true);
        w->procentEB->setText(QString::fromLatin1(c.procent));
        w->modifBBClick();
        EXPECT_EQ(QStringList({pretSimplu(p, a), pretSimplu(p, b), pretSimplu(q, a), pretSimplu(q, b)})
                      .join(QLatin1Char(' ')),
                  QString::fromLatin1(c.asteptat))
            << c.procent;
    }
    w->show();
    w->pretEB->setText(QStringLiteral("100"));
    w->procentEB->setText(QStringLiteral("12,5"));
    // 100 plus 12.5 percent is 112.5, shown with a decimal comma and two decimals. Typing alone
    // updates it, with no button pressed.
    EXPECT_EQ(w->Edit1->text(), "112,50") << "the preview";
    w->procentEB->clear();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Completati procentul", platform::ui::Ok, "Atentionare");
        w->modifBBClick();
    }
    w->RadioButton1->setChecked(true);
}

// Rounding up, in decimal arithmetic; prices below zero are left alone.
TEST_F(ModifPretTest, RoundingUpTable)
{
    struct Caz
    {
        const char *pret;
        int zecimale;
        const char *asteptat;
    };
    // A negative number of decimals rounds to tens, so 123 at -1 gives 130. Values already exact
    // at the asked precision stay, such as 120 at -1 or 4.35 at 2, and any remainder goes up, so
    // 2.3449 at 2 gives 2.35.
    const Caz cazuri[] = {
        {"2.34", 0, "3"},    {"3", 0, "3"},        {"2.00", 0, "2"},    {"2.34", 1, "2.4"},
        {"123", -1, "130"},  {"120", -1, "120"},   {"2.345", 2, "2.35"}, {"2.3449", 2, "2.35"},
        {"2.005", 2, "2.01"}, {"0.7", 1, "0.7"},   {"1.1", 1, "1.1"},   {"4.35", 2, "4.35"},
        {"0", 0, "0"},       {"-2.34", 0, "-2.34"}, {"-0.005", 2, "-0.005"},
    };
    TmodifPretZecimaleFM *w = modifPretZecimaleFM();
    for (const Caz &c : cazuri) {
        // Only the warehouse rows are cleared, so the products of earlier cases remain under the
        // same code P. The price added to the name tells them apart.
        company.exec(QStringLiteral("DELETE FROM gest_nom"));
        const int p = produs(QStringLiteral("P"), QStringLiteral("Prod") + QString::fromLatin1(c.pret), a,
                             QString::fromLatin1(c.pret));
        w->idReper = p;
        w->idGestiune = a;
        w->show();
        w->RadioButton1->setChecked(true);
        w->zecimaleEB->setText(QString::number(c.zecimale));
        w->modifBBClick();
        EXPECT_EQ(pretSimplu(p, a), QString::fromLatin1(c.asteptat)) << c.pret << " to " << c.zecimale;
        // The static function behind the preview is compared only from zero upwards; for negative
        // prices just the stored value is checked.
        if (QString::fromLatin1(c.pret).toDouble() >= 0)
            EXPECT_EQ(TmodifPretZecimaleFM::rotunjesteInSus(QString::fromLatin1(c.pret).toDouble(), c.zecimale),
                      QString::fromLatin1(c.asteptat).toDouble())
                << "the preview, " << c.pret;
    }
}

TEST_F(ModifPretTest, RoundingARangeOfTheWarehouseAndTheRefusals)
{
    QList<int> produse;
    // 9.99 and 20.01 lie just outside the range 10 to 20 set below, and 15.5 is the one inside
    // that rounding to tens changes.
    for (const char *p : {"9.99", "10", "15.5", "20", "20.01"})
        produse << produs(QString::fromLatin1(p), QString::fromLatin1(p), a, QString::fromLatin1(p));
    // This price is inside the range too, but it is in the other warehouse and must stay 15.5.
    const int altaGestiune = produs(QStringLiteral("X"), QStringLiteral("X"), b, QStringLiteral("15.5"));
    TmodifPretZecimaleFM *w = modifPretZecimaleFM();
    w->idReper = produse[0];
    w->idGestiune = a;
    w->show();
    w->RadioButton3->setChecked(true);
    w->activeazaInterval(true);
    w->pretMinimEB->setText(QStringLiteral("10"));
    w->pretMaximEB->setText(QStringLiteral("20"));
    w->zecimaleEB->setText(QStringLiteral("-1"));
    w->modifBBClick();
    QStringList preturi;
    for (int p : produse)
        preturi << pretSimplu(p, a);
    // 15.5 rounds up to 20. If the range were ignored, 9.99 would read 10 and 20.01 would read 30.
    EXPECT_EQ(preturi.join(QLatin1Char(' ')), "9.99 10 20 20 20.01") << "bounds are inclusive";
    EXPECT_EQ(pretSimplu(altaGestiune, b), "15.5");

    // With the selected product only, the range left in the boxes is ignored.
    w->show();
    w->RadioButton1->setChecked(true);
    w->activeazaInterval(false);
    w->zecimaleEB->setText(QStringLiteral("0"));
    w->modifBBClick();
    // 9.99 is below the minimum of 10 still in the box, and it is rounded up to 10 all the same.
    EXPECT_EQ(pretSimplu(produse[0], a), "10");

    w->show();
    w->zecimaleEB->setText(QStringLiteral("1,5"));
    // The number of decimals has to be whole. A fraction leaves the handler as an exception and
    // not as a message box, unlike the empty field tested next.
    EXPECT_THROW(w->modifBBClick(), std::invalid_argument);
    w->zecimaleEB->clear();
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Completati procentul", platform::ui::Ok, "Atentionare");
    w->modifBBClick();
}

} // namespace
