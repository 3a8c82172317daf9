// Discount coefficients by product, warehouse and partner, and by product
// group and partner: storing for the ticked partners or for every partner or
// product, the refusal of an association that exists, the date commands, and
// the lookup the documents make of what was stored.
#include "catalog/modifCoeficientGrupaProdusFirma.h"
#include "catalog/modifCoeficientProdusGestFirma.h"

#include "app/calendar.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>

namespace {

// Two products, two partners and two discounts of different size give enough combinations to see
// which stored row the lookup picks. The percents are negative because they are reductions.
class ModifCoeficientTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        ceai = produs(QStringLiteral("C1"), QStringLiteral("Ceai verde"), magazin);
        cafea = produs(QStringLiteral("K1"), QStringLiteral("Cafea"), magazin);
        // The ids are appended in this order, so firme[0] is ALFA and firme[1] is BETA, matching
        // the first two rows of the partner list that the tests tick by position.
        for (const char *den : {"ALFA SRL", "BETA SRL"})
            firme << company
                         .insertRow(QStringLiteral("firma"),
                                    {{"denfirma", den}, {"codfiscal", "RO1"}, {"codjudet", "AB"}, {"adrfirma", "Str. 1"}},
                                    "idfirma")
                         .toInt();
        reducere5 = company.insertRow(QStringLiteral("coeficienti"), {{"descrcoef", "Reducere 5"}, {"procent", "-5"}},
                                      "idcoef")
                        .toInt();
        reducere10 = company.insertRow(QStringLiteral("coeficienti"),
                                       {{"descrcoef", "Reducere 10"}, {"procent", "-10"}}, "idcoef")
                         .toInt();
    }

    int magazin = 0, ceai = 0, cafea = 0, reducere5 = 0, reducere10 = 0;
    QList<int> firme;
};

// Writes each row as product/warehouse/partner/percent/end date. The cast to float drops trailing
// zeros, so -10.00 reads as -10, and a missing end date reads as "-".
QString asocieri(testsupport::CompanyDatabase &company)
{
    return company.scalar(QStringLiteral(
        "SELECT string_agg(idreper || '/' || idgest || '/' || idfirma || '/' || c.procent::float || '/' || "
        "COALESCE(dataend::text, '-'), ' ' ORDER BY idreper, idfirma) FROM coefreperegestfirma cr JOIN coeficienti c "
        "ON c.idcoef = cr.idcoef"));
}

TEST_F(ModifCoeficientTest, StoresForTickedPartnersAndReportsAnAssociationThatExists)
{
    TmodifCoeficientProdusGestFirmaFM *w = modifCoeficientProdusGestFirmaFM();
    // Typed before the window is shown, so the list must already be narrowed to the tea when it
    // opens, in spite of the lower-case letter.
    w->codEB->setText(QStringLiteral("c1"));
    w->show();
    ASSERT_EQ(w->nomenclatorQ->recordCount(), 1) << "only the code filter typed";
    // -10 is below -5, so the 10 percent reduction is preselected and is the one stored by the
    // steps that do not choose a coefficient.
    EXPECT_EQ(w->coeficientiDBLCB->keyValue(), QString::number(reducere10)) << "the lowest percent first";
    w->modifBBClick(); // nothing ticked: nothing stored, nothing said
    EXPECT_EQ(numarRanduri(QStringLiteral("coefreperegestfirma")), "0");

    w->listaFirmeLV->item(0)->setCheckState(0, Qt::Checked);
    w->dataEB->setText(QStringLiteral("31.12.2024"));
    w->modifBBClick();
    // The end date is emptied after a successful store. The next store therefore has no end date
    // unless one is typed again, which is why BETA ends with "-" below.
    EXPECT_EQ(w->dataEB->text(), "");
    // ALFA remains ticked from the step before, so this store meets one existing association and
    // one new one.
    w->listaFirmeLV->item(1)->setCheckState(0, Qt::Checked);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Asocierea deja exista!", platform::ui::Ok, "Atentionare");
        w->modifBBClick(); // ALFA exists, BETA is still stored
    }
    const QString p = QString::number(ceai), g = QString::number(magazin);
    // ALFA keeps its first row with 2024-12-31, not doubled or overwritten by the second store,
    // and BETA is added with the same -10 percent and no end date.
    EXPECT_EQ(asocieri(company), QStringLiteral("%1/%2/%3/-10/2024-12-31 %1/%2/%4/-10/-")
                                     .arg(p, g, QString::number(firme[0]), QString::number(firme[1])));

    // With both boxes ticked a single general row is wanted for all partners and all products, in
    // place of one row for each tick.
    w->toateFirmeleCB->setChecked(true);
    w->toateProduseleCB->setChecked(true);
    w->coeficientiDBLCB->setKeyValue(QString::number(reducere5));
    w->modifBBClick();
    {
        testsupport::ScriptedDialogs dialogs;
        // The same general association is stored a second time unchanged, and the refusal has its
        // own text, different from the one for a single partner.
        dialogs.expect("Exista deja asocierea la Toate firmele ");
        w->modifBBClick();
    }
    // The general row belongs to no real product or partner, so the list has to give it these two
    // names for the user to recognise it.
    EXPECT_TRUE(w->listaAsocieriQ->locate(QStringLiteral("denreper_ro"), QStringLiteral("Toate Produsele")));
    EXPECT_EQ(w->listaAsocieriQ->field(QStringLiteral("denfirma")).asString(), "Toate Firmele");
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));

    // A product's own row wins over every product's; then the partner's own row.
    EXPECT_EQ(utilityFM()->citesteCoeficientAplicabil(ceai, firme[0], magazin).toInt(), reducere10);
    // The coffee has no row of its own, so the general row with 5 percent applies, although ALFA
    // has a 10 percent row for the tea.
    EXPECT_EQ(utilityFM()->citesteCoeficientAplicabil(cafea, firme[0], magazin).toInt(), reducere5);
    EXPECT_EQ(utilityFM()->citesteCoeficientAplicabil(ceai, 999, magazin).toInt(), reducere5)
        << "another partner falls back to the row for every product and partner";
    // Both boxes are put back before closing, so the window is not left in the mode for all
    // partners and all products.
    w->toateFirmeleCB->setChecked(false);
    w->toateProduseleCB->setChecked(false);
    w->close();
}

TEST_F(ModifCoeficientTest, DateCommandsAndDeleteAskFirst)
{
    // The row is inserted directly, with an end date, so that the test of the commands does not
    // depend on the store button.
    company.exec(QStringLiteral("INSERT INTO coefreperegestfirma (idcoef, idreper, idgest, idfirma, dataend) VALUES "
                                "(:c, :r, :g, :f, '2024-06-30')"),
                 {{"c", reducere5}, {"r", ceai}, {"g", magazin}, {"f", firme[0]}});
    TmodifCoeficientProdusGestFirmaFM *w = modifCoeficientProdusGestFirmaFM();
    w->show();
    w->incarcaListaAsocieri();
    ASSERT_EQ(w->listaAsocieriQ->recordCount(), 1);
    testsupport::ScriptedDialogs dialogs;
    // Answers are listed in the order of the commands below. Making permanent and deleting are
    // each tried with No first, to see that the row is unchanged, and then with Yes.
    dialogs.answerNo("PERMANENTA in timp")
        .answerYes("PERMANENTA in timp")
        .answerYes("Doriti modificarea datei de valabilitate a asocierii?")
        .answerNo("Doriti stegerea asocierii selectate?")
        .answerYes("Doriti stegerea asocierii selectate?");
    w->Permanentfaradata1Click();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT dataend FROM coefreperegestfirma")), "2024-06-30");
    w->Permanentfaradata1Click();
    // A permanent association is a NULL end date. COALESCE turns it into a word, so it cannot be
    // confused with an empty result.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COALESCE(dataend::text, 'nelimitat') FROM coefreperegestfirma")),
              "nelimitat");
    // The date has to be chosen before the command runs, because the hook below returns at once
    // and nobody picks a day in the dialog.
    calendarFM()->MonthCalendar1->setSelectedDate(QDate(2025, 2, 1));
    testsupport::ModalHookGuard hook([](QDialog *) { return 0; });
    // The end date is empty at this point, so 2025-02-01 in the row can only come from the
    // calendar's selected day.
    w->Schimbadatadevalabilitate1Click();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT dataend FROM coefreperegestfirma")), "2025-02-01");
    w->Stergeasocierea1Click();
    EXPECT_EQ(numarRanduri(QStringLiteral("coefreperegestfirma")), "1");
    w->Stergeasocierea1Click();
    EXPECT_EQ(numarRanduri(QStringLiteral("coefreperegestfirma")), "0");
    dialogs.verify();
    w->close();
}

TEST_F(ModifCoeficientTest, GroupCoefficientsStoreEachPartnerAndNameTheOneThatExists)
{
    // A coefficient here belongs to a product group, not to a product and a warehouse, so the test
    // needs a group of its own.
    const int grupa = company.insertRow(QStringLiteral("grupaprodus"),
                                        {{"codgrupaprodus", "B"}, {"dengrupaprodus", "Bauturi"}}, "idgrupaprodus")
                          .toInt();
    // BETA already has the group at -5 percent. The new store uses -10, so the percent tells
    // whether this row was kept or replaced.
    company.exec(QStringLiteral("INSERT INTO coefgrupafirma (idcoef, idgrupaprodus, idfirma) VALUES (:c, :g, :f)"),
                 {{"c", reducere5}, {"g", grupa}, {"f", firme[1]}});
    TmodifCoeficientGrupaProdusFirmaFM *w = modifCoeficientGrupaProdusFirmaFM();
    w->show();
    EXPECT_EQ(w->coeficientiDBLCB->keyValue(), "") << "nothing preselected";
    ASSERT_EQ(w->listaFirmeLV->itemCount(), 2);
    w->listaFirmeLV->item(0)->setCheckState(0, Qt::Checked);
    w->listaFirmeLV->item(1)->setCheckState(0, Qt::Checked);
    w->dataEndEB->setText(QStringLiteral("31.12.2024"));
    {
        testsupport::ScriptedDialogs dialogs;
        // Both partners are ticked, but the message names only the pair that already exists, as
        // partner and then group.
        dialogs.expect("Asocierea deja exista!\r\nBETA SRL - Bauturi\r\n", platform::ui::Ok, "Atentionare");
        w->BitBtn1Click();
    }
    // ALFA is stored at -10 with the typed end date, and BETA keeps -5 and no dates. One refused
    // partner does not stop the others.
    EXPECT_EQ(company.scalar(QStringLiteral(
                  "SELECT string_agg(f.denfirma || ':' || c.procent::float || ':' || COALESCE(cg.datastart::text, "
                  "'-') || ':' || COALESCE(cg.dataend::text, '-'), ' ' ORDER BY f.denfirma) FROM coefgrupafirma cg "
                  "JOIN firma f ON f.idfirma = cg.idfirma JOIN coeficienti c ON c.idcoef = cg.idcoef")),
              "ALFA SRL:-10:-:2024-12-31 BETA SRL:-5:-:-")
        << "no coefficient chosen: the first of the list; an empty start date stays empty";
    EXPECT_EQ(w->dataEndEB->text(), "");
    EXPECT_EQ(w->listaAsocieriQ->recordCount(), 2);
    w->grupaEB->setText(QStringLiteral("baut"));
    w->denFirmaEB->setText(QStringLiteral("alfa"));
    // These two filters are applied by an explicit reload. "baut" finds Bauturi and "alfa" finds
    // ALFA SRL, leaving the one row that the delete below acts on.
    w->incarcaListaAsocieri();
    ASSERT_EQ(w->listaAsocieriQ->recordCount(), 1) << "lower-case filters find any case";
    w->Stergeasociereaselectata1Click();
    // The row of BETA remains: the filter hid it, and the delete took only the selected
    // association.
    EXPECT_EQ(numarRanduri(QStringLiteral("coefgrupafirma")), "1");
    w->grupaEB->clear();
    w->denFirmaEB->clear();
    w->close();
}

} // namespace
