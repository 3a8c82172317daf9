// Quantity bonuses: the refusals, one row per ticked partner in one
// transaction, the bonus for every partner after the question, the delete,
// and the lookup the documents make of what was stored.
#include "catalog/prelBonusReperCantitateFirma.h"

#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Sets up one product and three partners the window may offer, then drives the window by its
// boxes, ticks and handlers. The tests read the result from reperebonus and, for what a document
// would get, through citesteBonusCantitate. The partners are created in name order, so while the
// full list is shown, row r is the partner with the id firme[r]; a filter breaks that match.
class PrelBonusTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        const int g = gestiune(QStringLiteral("M"));
        apa = produs(QStringLiteral("A1"), QStringLiteral("Apa plata"), g);
        for (const char *den : {"ALFA SRL", "BETA SRL", "GAMA SRL"})
            firme << company
                         .insertRow(QStringLiteral("firma"),
                                    {{"denfirma", den}, {"codfiscal", "RO1"}, {"codjudet", "AB"}, {"adrfirma", "Str. 1"}},
                                    "idfirma")
                         .toInt();
        // Closed, and without a county: neither is offered.
        company.insertRow(QStringLiteral("firma"), {{"denfirma", "VECHE SRL"}, {"codfiscal", "RO2"}, {"codjudet", "AB"},
                                                    {"adrfirma", "x"}, {"enddate", "2020-01-01"}});
        company.insertRow(QStringLiteral("firma"), {{"denfirma", "FARA JUDET"}, {"codfiscal", "RO3"}, {"adrfirma", "x"}});
    }

    // Opens the window with valid input for a save, with no end date and no partner ticked, so a
    // test changes just what it is about.
    TprelBonusReperCantitateFirmaFM *deschide()
    {
        TprelBonusReperCantitateFirmaFM *w = prelBonusReperCantitateFirmaFM();
        w->show();
        w->cantitateVandutaEB->setText(QStringLiteral("10"));
        w->cantitateBonusEB->setText(QStringLiteral("1,5"));
        w->dataStartEB->setText(QStringLiteral("01.03.2024"));
        w->dataFinalEB->clear();
        return w;
    }
    // The row is a position in the list as it is shown now, not the id of a partner.
    void bifeaza(TprelBonusReperCantitateFirmaFM *w, int rand)
    {
        w->listaFirmeLV->item(rand)->setCheckState(0, Qt::Checked);
    }
    QString bonusuri()
    {
        // A bonus for every partner has no idfirma, so the join finds no name. Without COALESCE
        // the whole text of that row would be NULL and string_agg would skip it. An open end date
        // leaves nothing after the last dash, as in "*:10/1.5 2024-03-01-".
        return company.scalar(QStringLiteral(
            "SELECT string_agg(COALESCE(f.denfirma, '*') || ':' || rb.marjacantitate::float || '/' || "
            "rb.bonuscantitate::float || ' ' || rb.datastart || '-' || COALESCE(rb.datafinal::text, ''), ', ' ORDER "
            "BY f.denfirma) FROM reperebonus rb LEFT JOIN firma f ON f.idfirma = rb.idfirma"));
    }

    int apa = 0;
    QList<int> firme;
};

TEST_F(PrelBonusTest, RefusesMissingValuesAndStoresOneRowPerTickedPartner)
{
    TprelBonusReperCantitateFirmaFM *w = deschide();
    // This has to stop the test, since the rows ticked later are addressed by position.
    ASSERT_EQ(w->listaFirmeLV->itemCount(), 3) << "open partners with fiscal code, county and address";
    struct Caz
    {
        QLineEdit *camp;
        const char *mesaj;
    };
    const QList<Caz> cazuri = {
        {w->cantitateVandutaEB, "Completati cantitatea vanduta pentru care se aplica promotia!"},
        {w->cantitateBonusEB, "Completati cantitatea acordata ca bonus !"},
        {w->dataStartEB, "Completati data de start!"},
    };
    for (const Caz &c : cazuri) {
        // The old value is put back after each refusal, so the next case has a single missing
        // field. A blank counts as missing.
        const QString inainte = c.camp->text();
        c.camp->setText(QStringLiteral(" "));
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(c.mesaj, platform::ui::Ok, "ATENTIONARE");
        w->adaugaBBClick();
        c.camp->setText(inainte);
    }
    EXPECT_EQ(numarRanduri(QStringLiteral("reperebonus")), "0");

    bifeaza(w, 0);
    bifeaza(w, 2);
    w->dataFinalEB->setText(QStringLiteral("31.12.2024"));
    w->adaugaBBClick();
    EXPECT_EQ(bonusuri(), "ALFA SRL:10/1.5 2024-03-01-2024-12-31, GAMA SRL:10/1.5 2024-03-01-2024-12-31");
    // The product list counts the bonuses of its current row, so it must be read again after the
    // save.
    EXPECT_EQ(w->listaMatQ->field(QStringLiteral("arebonus")).asInteger(), 2);
    EXPECT_EQ(w->repereBonusQ->recordCount(), 2);

    // What the invoice reads back for a partner and a date.
    double bonus = 0, marja = 0;
    // The date lies within March to December 2024 and ALFA was ticked. The two calls below change
    // one condition each: BETA has no bonus, and 01.01.2025 is the day after the end.
    EXPECT_TRUE(utilityFM()->citesteBonusCantitate(QStringLiteral("15.06.2024"), apa, firme[0], bonus, marja));
    EXPECT_EQ(bonus, 1.5);
    EXPECT_EQ(marja, 10);
    EXPECT_FALSE(utilityFM()->citesteBonusCantitate(QStringLiteral("15.06.2024"), apa, firme[1], bonus, marja));
    EXPECT_FALSE(utilityFM()->citesteBonusCantitate(QStringLiteral("01.01.2025"), apa, firme[0], bonus, marja));
    w->close();
}

TEST_F(PrelBonusTest, AFailedInsertLeavesNoneOfTheTickedPartners)
{
    // The row for BETA alone is refused, while ALFA and GAMA would be accepted. A count of 0
    // therefore shows that one failure takes the other rows with it.
    company.exec(QStringLiteral("ALTER TABLE reperebonus ADD CONSTRAINT nu_beta CHECK (idfirma <> %1)").arg(firme[1]));
    TprelBonusReperCantitateFirmaFM *w = deschide();
    for (int r = 0; r < 3; ++r)
        bifeaza(w, r);
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Eroare la salvarea noilor asocieri.\r\n", platform::ui::Ok, "Eroare salvare");
    w->adaugaBBClick();
    dialogs.verify();
    EXPECT_EQ(numarRanduri(QStringLiteral("reperebonus")), "0");
    w->close();
}

TEST_F(PrelBonusTest, NoPartnerTickedAsksBeforeABonusForEveryPartner)
{
    TprelBonusReperCantitateFirmaFM *w = deschide();
    {
        testsupport::ScriptedDialogs dialogs;
        // Answering no must write nothing and keep the input, so the second attempt below can save
        // without filling the boxes again.
        dialogs.answerNo("Nu ati bifat nici o firma. Aplicati bonusul pentru toate firmele ?");
        w->adaugaBBClick();
    }
    EXPECT_EQ(numarRanduri(QStringLiteral("reperebonus")), "0");
    EXPECT_EQ(w->cantitateVandutaEB->text(), "10") << "the input stays";
    {
        testsupport::ScriptedDialogs dialogs;
        // The beginning of the question is enough for the script to recognise it.
        dialogs.answerYes("Nu ati bifat nici o firma.");
        w->adaugaBBClick();
    }
    EXPECT_EQ(bonusuri(), "*:10/1.5 2024-03-01-");
    double bonus = 0, marja = 0;
    EXPECT_TRUE(utilityFM()->citesteBonusCantitate(QStringLiteral("01.01.2030"), apa, firme[2], bonus, marja))
        << "no end date: the bonus never ends, for every partner";

    // February has no 31st. The question still comes first, so it needs an answer before the date
    // is converted and the exception is thrown. The one row counted afterwards is the earlier
    // bonus.
    w->dataStartEB->setText(QStringLiteral("31.02.2024"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Nu ati bifat nici o firma.");
        EXPECT_THROW(w->adaugaBBClick(), std::invalid_argument) << "a bad date stops before anything is written";
    }
    EXPECT_EQ(numarRanduri(QStringLiteral("reperebonus")), "1");

    // The delete works on the current row of repereBonusQ. The count in the product list must fall
    // back to 0 with it.
    w->repereBonusQ->first();
    w->Stergeasociereaselectata1Click();
    EXPECT_EQ(numarRanduri(QStringLiteral("reperebonus")), "0");
    EXPECT_EQ(w->listaMatQ->field(QStringLiteral("arebonus")).asInteger(), 0);
    w->close();
}

TEST_F(PrelBonusTest, PartnerFiltersEnableShowAllWhichKeepsItsTick)
{
    TprelBonusReperCantitateFirmaFM *w = deschide();
    // Without a filter there is nothing for the box to override, so it starts disabled.
    EXPECT_FALSE(w->afiseazaToateFirmeleCB->isEnabled());
    w->Edit1->setText(QStringLiteral("bet"));
    w->EditKeyUp();
    EXPECT_TRUE(w->afiseazaToateFirmeleCB->isEnabled());
    ASSERT_EQ(w->listaFirmeLV->itemCount(), 1);
    EXPECT_EQ(w->listaFirmeLV->text(0, 0), "BETA SRL");
    // The text "bet" is still in the filter, but the tick overrides it and all three partners come
    // back.
    w->afiseazaToateFirmeleCB->setChecked(true);
    w->EditKeyUp();
    EXPECT_EQ(w->listaFirmeLV->itemCount(), 3);
    // Clearing the filter disables the box without unticking it, so the choice is still there when
    // the next filter is typed.
    w->Edit1->clear();
    w->EditKeyUp();
    EXPECT_FALSE(w->afiseazaToateFirmeleCB->isEnabled());
    EXPECT_TRUE(w->afiseazaToateFirmeleCB->isChecked());
    w->afiseazaToateFirmeleCB->setChecked(false);
    w->close();
}

} // namespace
