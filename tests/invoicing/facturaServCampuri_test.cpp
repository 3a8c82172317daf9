// The line-entry fields of the invoice window while a line is prepared: the
// minimum-stock and markup labels, the numbers rewritten when a field is
// left, the length limit of the name, the reverse-charge mark and the
// customer display that warns once.
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "common/utilityAfisajClient.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixture on top of the product-list fixture: it adds a shop warehouse, the invoice window with a
// fixed date and the scripted dialogs. Most checks start by changing a field's text, because that
// change is what makes the window recompute its labels.
class FacturaServCampuriTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        TprincipalFM *p = principalFM();
        // These options start switched off, and a test turns on the one it needs, so no label or
        // warning comes from another option.
        p->optiune45 = p->optiune95 = p->optiune176 = p->optiune177 = p->optiune178 = 0;
        p->optiune133 = 2;
        p->optiune29 = 3;
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        w = facturaServFM();
        w->dataEB->setText(QStringLiteral("10.02.2024"));
        w->ofertaCB->setChecked(false);
    }
    // The options are put back before the base class takes down what it set up.
    void TearDown() override
    {
        TprincipalFM *p = principalFM();
        p->optiune176 = p->optiune177 = p->optiune178 = 0;
        p->optiune29 = 0;
        NomenclatorTest::TearDown();
    }

    // One script serves the whole test, so a message must be announced before the step that raises
    // it, and verify() follows that step.
    testsupport::ScriptedDialogs dialoguri;
    TfacturaServFM *w = nullptr;
    int magazin = 0;
};

TEST_F(FacturaServCampuriTest, MinimumStockLabelAndWarningWhenTheStockIsNotAboveTheMinimum)
{
    const int id = produs(QStringLiteral("P1"), QStringLiteral("FAINA"), magazin);
    const int faraMinim = produs(QStringLiteral("P2"), QStringLiteral("ZAHAR"), magazin);
    company.exec(QStringLiteral("UPDATE gest_nom SET stocminim = 1250 WHERE idreper = CAST(:r AS integer)"),
                 {{"r", id}});
    // A missing minimum is treated as 0, which the last two cases rely on.
    company.exec(QStringLiteral("UPDATE gest_nom SET stocminim = NULL WHERE idreper = CAST(:r AS integer)"),
                 {{"r", faraMinim}});
    struct Caz
    {
        // Option 176 shows the label alone; option 178 shows the label and also the message.
        int idReper, optiune176, optiune178;
        QString stoc;
        QString eticheta; // empty: hidden
        bool mesaj;
    };
    // The label appears when the stock is at or below the minimum. With 1250 as the minimum, 1.250
    // shows it and 1.251 does not; with no minimum, a stock of 0 shows it and 3 does not.
    const QList<Caz> cazuri = {
        {id, 1, 0, QStringLiteral("1.250"), QStringLiteral("STOC MINIM 1.250,00"), false}, // equal: shown
        {id, 1, 0, QStringLiteral("1.251"), QString(), false},
        {id, 0, 1, QStringLiteral("12"), QStringLiteral("STOC MINIM 1.250,00"), true},
        {id, 0, 0, QStringLiteral("12"), QString(), false},
        {faraMinim, 1, 0, QStringLiteral("0"), QStringLiteral("STOC MINIM 0,00"), false},
        {faraMinim, 1, 0, QStringLiteral("3"), QString(), false},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.stoc.toStdString() + " 176=" + std::to_string(c.optiune176));
        principalFM()->optiune176 = c.optiune176;
        principalFM()->optiune178 = c.optiune178;
        // Emptied first, so that the later setText() is a real change even when the box already
        // held the same stock.
        w->stocEB->clear();
        w->descrServEB->setText(QStringLiteral("FAINA"));
        w->idreperEB->setText(QString::number(c.idReper));
        // Product, warehouse and name must be in place before the stock is written, since the
        // check runs on that change and the message quotes the name.
        w->idGestEB->setText(QString::number(magazin));
        if (c.mesaj)
            dialoguri.expect(QStringLiteral("ATENTIONARE STOC MINIM!\r\nLa produsul FAINA Stocul este sub STOCUL "
                                            "MINIM STOC MINIM 1.250,00"),
                             platform::ui::Ok, QStringLiteral("Atentionare"));
        w->stocEB->setText(c.stoc);
        dialoguri.verify();
        EXPECT_EQ(w->stocMinimLL->isVisibleTo(w), !c.eticheta.isEmpty());
        if (!c.eticheta.isEmpty())
            EXPECT_EQ(w->stocMinimLL->text(), c.eticheta);
    }
}

TEST_F(FacturaServCampuriTest, MarkupLabelOverTheNewestSupplierPrice)
{
    const int id = produs(QStringLiteral("P1"), QStringLiteral("FAINA"), magazin);
    const int nou = produs(QStringLiteral("P2"), QStringLiteral("NOU"), magazin);
    // The receipt at 800 has the higher document number and is inserted last. A markup taken over
    // the 500 one would come out as 100 % instead of 25 %.
    for (const auto &[iddoc, pret] : {std::pair{10, 500}, std::pair{11, 800}})
        company.insertRow(QStringLiteral("reperenir"),
                          {{"iddoc", iddoc}, {"idreper", id}, {"idgestiune", magazin}, {"pretftvafurniz", pret}});
    struct Caz
    {
        int optiune177, idReper;
        QString pret, cota;
        bool cuTva;
        QString eticheta;
    };
    // A price with VAT is first reduced: 1.190 / 1,19 = 1.000, then (1.000 - 800) / 800 = 25 %.
    // Without a VAT rate a dash is shown, even for a price that excludes VAT, and a product never
    // received gives 0,00.
    const QList<Caz> cazuri = {
        {1, id, QStringLiteral("1.190"), QStringLiteral("19"), true, QStringLiteral("Adaos 25,00 %")},
        {1, id, QStringLiteral("1.000"), QStringLiteral("19"), false, QStringLiteral("Adaos 25,00 %")},
        {1, id, QStringLiteral("1.000"), QString(), false, QStringLiteral("Adaos - %")},
        {1, nou, QStringLiteral("10"), QStringLiteral("19"), false, QStringLiteral("Adaos 0,00 %")}, // never received
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.pret.toStdString() + " " + c.cota.toStdString());
        principalFM()->optiune177 = c.optiune177;
        w->idreperEB->setText(QString::number(c.idReper));
        w->tvaEB->setText(c.cota);
        (c.cuTva ? w->cuTvaRB : w->faraTvaRB)->setChecked(true);
        // The price comes last and is cleared first, so its change recomputes the label with the
        // rate and the VAT choice of this case.
        w->pretEB->clear();
        w->pretEB->setText(c.pret);
        EXPECT_TRUE(w->adaosLL->isVisibleTo(w));
        EXPECT_EQ(w->adaosLL->text(), c.eticheta);
    }
    // Switching the option off does not hide the label by itself; the next price change does.
    principalFM()->optiune177 = 0;
    w->pretEB->setText(QStringLiteral("5"));
    EXPECT_FALSE(w->adaosLL->isVisibleTo(w));
}

TEST_F(FacturaServCampuriTest, LeavingANumberFieldRewritesItAndANegativeQuantityAsksForTheReversal)
{
    struct Caz
    {
        // A pointer to a member names the box to test; it is applied to the window inside the
        // loop.
        QLineEdit *TfacturaServFM::*camp;
        QString tastat, ramas;
    };
    // A fractional quantity gets thousands grouping and three decimals, while a whole one stays as
    // typed. The price is rounded, 12,3456 to 12,35, and the VAT rate is filled up to two
    // decimals.
    const QList<Caz> cazuri = {
        {&TfacturaServFM::cantEB, QStringLiteral("1234,5"), QStringLiteral("1.234,500")},
        {&TfacturaServFM::cantEB, QStringLiteral("2"), QStringLiteral("2")},
        {&TfacturaServFM::pretEB, QStringLiteral("12,3456"), QStringLiteral("12,35")},
        {&TfacturaServFM::tvaEB, QStringLiteral("5,5"), QStringLiteral("5,50")},
        {&TfacturaServFM::tvaEB, QStringLiteral("abc"), QStringLiteral("abc")}, // unreadable: kept
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.tastat.toStdString());
        QLineEdit *camp = w->*c.camp;
        // Setting text moves no focus, so the matching exit handler is called by hand below.
        camp->setText(c.tastat);
        if (camp == w->cantEB)
            w->cantEBExit();
        else if (camp == w->pretEB)
            w->pretEBExit();
        else
            w->tvaEBExit();
        EXPECT_EQ(camp->text(), c.ramas);
    }

    // A negative quantity stays negative and the reversal is proposed.
    w->idreperEB->setText(QString::number(produs(QStringLiteral("P1"), QStringLiteral("FAINA"), magazin)));
    w->cantEB->setText(QStringLiteral("-2"));
    // Answering No declines the reversal and must leave the quantity at -2.
    dialoguri.answerNo(QStringLiteral("este STORNO la o factura emisa anterior"));
    w->cantEBExit();
    EXPECT_EQ(w->cantEB->text(), QStringLiteral("-2"));
}

TEST_F(FacturaServCampuriTest, NameRefusesAKeyOnceItHoldsTheLongestNameButBackspaceShortensIt)
{
    w->descrServEB->setText(QString(250, QLatin1Char('a')));
    w->descrServEB->setFocus();
    // The caret goes to the end with nothing selected; a selection would be replaced by the typed
    // key, and the text would not grow past the limit.
    w->descrServEB->end(false);
    dialoguri.expect(QStringLiteral("S-a atins lungimea maxima de 250 de caractere."));
    QTest::keyClicks(w->descrServEB, QStringLiteral("b"));
    dialoguri.verify();
    EXPECT_EQ(w->descrServEB->text(), QString(250, QLatin1Char('a')));
    QTest::keyClick(w->descrServEB, Qt::Key_Backspace);
    EXPECT_EQ(w->descrServEB->text().size(), 249);
    // At 249 characters there is room for one more, so the same key that was refused is now
    // accepted.
    QTest::keyClicks(w->descrServEB, QStringLiteral("b"));
    EXPECT_TRUE(w->descrServEB->text().endsWith(QLatin1Char('b')));
}

TEST_F(FacturaServCampuriTest, ReverseChargeCommandShowsTheTickedMarkAndZeroVatThenHidesIt)
{
    // The command toggles the mark, so the test starts from a known hidden and unticked state.
    w->repereTaxareInversaCB->setVisible(false);
    w->repereTaxareInversaCB->setChecked(false);
    w->tvaEB->setText(QStringLiteral("19"));
    w->RepercuTAXAREINVERSA1->trigger();
    EXPECT_TRUE(w->repereTaxareInversaCB->isVisibleTo(w));
    EXPECT_TRUE(w->repereTaxareInversaCB->isChecked());
    EXPECT_EQ(w->tvaEB->text(), QStringLiteral("0"));
    w->RepercuTAXAREINVERSA1->trigger();
    EXPECT_FALSE(w->repereTaxareInversaCB->isVisibleTo(w));
    EXPECT_FALSE(w->repereTaxareInversaCB->isChecked());
    // Turning the mark off does not bring back the 19 that was there before; the rate stays 0.
    EXPECT_EQ(w->tvaEB->text(), QStringLiteral("0"));
}

TEST_F(FacturaServCampuriTest, CustomerDisplayThatCannotBeOpenedWarnsOnceThenStaysSilent)
{
    // An empty folder stands for the port devices, so opening COM9 must fail on any computer.
    QTemporaryDir porturi; // no port device in it
    afisajClient::dosarPorturi = porturi.path();
    principalFM()->optiune140 = 1;
    w->existaAfisajClient = true;
    w->portAfisajClient = QStringLiteral("COM9");
    w->afisajClientDisponibil = true;
    // The name box is marked as the highlighted field, so its changes go to the display although
    // it has no focus.
    w->controlEvidentiat = w->descrServEB;

    // A change of a field that is neither focused nor highlighted writes nothing.
    w->cantEB->setText(QStringLiteral("3"));
    // A failed attempt would clear this flag, so its staying set shows that the display was not
    // tried.
    EXPECT_TRUE(w->afisajClientDisponibil);

    dialoguri.expect(QStringLiteral("Afisajul client este deconectat!"));
    w->descrServEB->setText(QStringLiteral("FAINA"));
    dialoguri.verify();
    // The first failure clears the flag, and later writes, including the direct call below, stop
    // there without another message.
    EXPECT_FALSE(w->afisajClientDisponibil);
    // Unexpected further warnings would fail the test.
    w->descrServEB->setText(QStringLiteral("FAINA ALBA"));
    w->scrieCampPeAfisaj(w->pretEB, true);
    EXPECT_FALSE(w->afisajClientDisponibil);

    w->existaAfisajClient = false;
    principalFM()->optiune140 = 0;
    // The folder setting outlives the window and the temporary folder, so it is cleared for the
    // tests that follow.
    afisajClient::dosarPorturi.clear();
}

} // namespace
