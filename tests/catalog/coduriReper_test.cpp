// Partners' codes of products and alternative codes: storing trimmed (the
// alternative ones upper-cased), one code per product and partner, a code for
// every partner, the filters of the product list, and the partner commands
// that need no other window.
#include "catalog/asociazaCodInternCodFirma.h"
#include "catalog/nomenclatorCodAlternativ.h"

#include "platform/db/query.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QAction>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Each test starts with two products, S1 and P1, in one stock place, two open partners, ALFA and
// BETA, and VECHE, which is closed because its enddate is filled. The tests drive the window's own
// handlers directly and then read the tables with SQL, so they check what was stored and not just
// what the window shows.
class CoduriReperTest : public NomenclatorTest
{
protected:
    // The base SetUp has to run first, because the helpers and the company database used below
    // come from it.
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        const int g = gestiune(QStringLiteral("M"));
        surub = produs(QStringLiteral("S1"), QStringLiteral("Surub"), g);
        piulita = produs(QStringLiteral("P1"), QStringLiteral("Piulita"), g);
        alfa = company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALFA SRL"}}, "idfirma").toInt();
        beta = company.insertRow(QStringLiteral("firma"), {{"denfirma", "BETA SRL"}}, "idfirma").toInt();
        inchisa = company.insertRow(QStringLiteral("firma"), {{"denfirma", "VECHE SRL"}, {"enddate", "2020-01-01"}},
                                    "idfirma")
                      .toInt();
    }
    // Gives the whole code table as one string, such as "ALFA SRL:S1=AB-13". Sorting by partner
    // and product keeps the text stable, and since string_agg over no rows gives NULL, COALESCE
    // turns an empty table into "-".
    QString coduri()
    {
        return company.scalar(QStringLiteral(
            "SELECT COALESCE(string_agg(f.denfirma || ':' || n.cod || '=' || c.codreperfirma, ' ' ORDER BY "
            "f.denfirma, n.cod), '-') FROM nomenclatorcodreperfirma c JOIN firma f ON f.idfirma = c.idfirma JOIN "
            "nomenclator n ON n.idreper = c.idreper"));
    }
    // Saves a code for the current product and the current partner, so the caller must first have
    // both lists on the right row. Saving locks the panel again, which is why each call starts by
    // unlocking it.
    void salveaza(TasociazaCodInternCodFirmaFM *w, const QString &cod, bool toate = false)
    {
        w->permiteModificareCB->setChecked(true);
        // setChecked does not emit clicked in Qt, so the click handler is called by hand.
        w->permiteModificareCBClick();
        // Set on each call, so that a save for every partner does not carry over into the next
        // one.
        w->codToateFirmeleCB->setChecked(toate);
        w->codReperFirmaEB->setText(cod);
        w->salveazaAsociereBBClick();
        EXPECT_FALSE(w->salveazaAsociereBB->isEnabled()) << "the panel is locked again";
    }

    int surub = 0, piulita = 0, alfa = 0, beta = 0, inchisa = 0;
};

TEST_F(CoduriReperTest, OneCodePerProductAndPartnerStoredTrimmed)
{
    TasociazaCodInternCodFirmaFM *w = asociazaCodInternCodFirmaFM();
    w->show();
    ASSERT_EQ(w->listaFirmeQ->recordCount(), 2) << "closed partners are left out";
    // Both lists are positioned before the save, because the pair is taken from their current
    // rows.
    ASSERT_TRUE(w->listaFirmeQ->locate(QStringLiteral("idfirma"), alfa));
    ASSERT_TRUE(w->nomenclatorQ->locate(QStringLiteral("cod"), QStringLiteral("S1")));
    salveaza(w, QStringLiteral("  ab 12  "));
    ASSERT_TRUE(w->nomenclatorQ->locate(QStringLiteral("cod"), QStringLiteral("S1")));
    // The second save for the same pair must replace the first. If it added a row, coduri() would
    // show two entries for ALFA SRL:S1.
    salveaza(w, QStringLiteral("AB-13"));
    EXPECT_EQ(coduri(), "ALFA SRL:S1=AB-13");
    EXPECT_EQ(w->codReperFirmaEB->text(), "AB-13");

    // S1 has a code by now and P1 has none, so each of the two filters must return exactly one
    // product.
    w->cuAsocieriRB->setChecked(true);
    w->incarcaListaProduse();
    EXPECT_EQ(w->nomenclatorQ->recordCount(), 1);
    w->faraAsocieriRB->setChecked(true);
    w->incarcaListaProduse();
    EXPECT_EQ(w->nomenclatorQ->recordCount(), 1);
    EXPECT_EQ(w->nomenclatorQ->field(QStringLiteral("cod")).asString(), "P1");
    w->toateRB->setChecked(true);
    // "sur" finds "Surub" although the case differs. With the list down to that one row, the saves
    // that follow act on S1 without another locate.
    w->denEB->setText(QStringLiteral("sur"));
    w->incarcaListaProduse();
    ASSERT_EQ(w->nomenclatorQ->recordCount(), 1);
    // A code made of blanks counts as empty, so the row of the pair is deleted and not kept with
    // an empty text.
    salveaza(w, QStringLiteral("   "));
    EXPECT_EQ(coduri(), "-") << "an empty code removes the pair's code";

    // One save writes three rows, including one for VECHE, which the partner list on screen leaves
    // out.
    salveaza(w, QStringLiteral("5941"), true);
    EXPECT_EQ(coduri(), "ALFA SRL:S1=5941 BETA SRL:S1=5941 VECHE SRL:S1=5941") << "closed partners too";
    // An empty code together with the tick for every partner removes the three rows in one go.
    salveaza(w, QString(), true);
    EXPECT_EQ(coduri(), "-");
    w->denEB->clear();
    w->close();
}

TEST_F(CoduriReperTest, PartnerCommandsCloseReopenAndDeleteOnlyWithoutDocuments)
{
    // The limit is "more than five": five documents give false and the sixth, added below, gives
    // true.
    for (int i = 0; i < 5; ++i)
        company.insertRow(QStringLiteral("doc"), {{"idfirma", beta}, {"tipdoc", "F"}});
    // For deletion there is no such limit: this single issued invoice is enough to have ALFA
    // refused.
    company.insertRow(QStringLiteral("factura"), {{"idfirma", alfa}, {"ajunsa", "9"}});
    TasociazaCodInternCodFirmaFM *w = asociazaCodInternCodFirmaFM();
    EXPECT_FALSE(w->verificaDocumenteEmiseFirma(beta)) << "five documents are not many";
    company.insertRow(QStringLiteral("doc"), {{"idfirma", beta}, {"tipdoc", "F"}});
    EXPECT_TRUE(w->verificaDocumenteEmiseFirma(beta));

    w->show();
    ASSERT_TRUE(w->listaFirmeQ->locate(QStringLiteral("idfirma"), alfa));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Au fost emise documente pentru aceasta firma.");
        w->StergeFirmadacanuaufostemisedocumentepentruaceastafirma1Click();
    }
    // Finding ALFA again proves that the refusal left it in place, and it puts the list on the
    // partner that is closed next.
    ASSERT_TRUE(w->listaFirmeQ->locate(QStringLiteral("idfirma"), alfa));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Firma ALFA SRL va fi inchisa cu data de azi.");
        w->Inchidefirma1Click();
    }
    EXPECT_EQ(w->listaFirmeQ->recordCount(), 1) << "a closed partner leaves the list";
    // The tick takes effect when the list is loaded again, hence the explicit call after it.
    w->firmeInchiseCB->setChecked(true);
    w->afiseazaBBClick();
    ASSERT_TRUE(w->listaFirmeQ->locate(QStringLiteral("idfirma"), inchisa));
    // The popup handler decides which commands are visible for the current partner. It is called
    // directly because no menu is opened here.
    w->PopupMenu2Popup();
    EXPECT_TRUE(w->Deschidefirma1->isVisible());
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("Firma VECHE SRL va fi deschisa.");
        w->Deschidefirma1Click();
    }
    ASSERT_TRUE(w->listaFirmeQ->locate(QStringLiteral("idfirma"), inchisa));
    {
        testsupport::ScriptedDialogs dialogs;
        // VECHE has neither documents nor invoices, so the command asks for confirmation where it
        // refused for ALFA.
        dialogs.answerYes("Sigur doriti stergerea firmei : VECHE SRL ? ");
        w->StergeFirmadacanuaufostemisedocumentepentruaceastafirma1Click();
    }
    // One string shows the three outcomes: ALFA is closed, BETA is untouched and VECHE, reopened a
    // moment ago, is gone.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(denfirma || CASE WHEN enddate IS NULL THEN '' ELSE "
                                            "'/inchisa' END, ',' ORDER BY denfirma) FROM firma")),
              "ALFA SRL/inchisa,BETA SRL");
    w->firmeInchiseCB->setChecked(false);
    w->close();
}

TEST_F(CoduriReperTest, AlternativeCodesUpperCasedAndTheModeMustBeChosen)
{
    TnomenclatorCodAlternativFM *w = nomenclatorCodAlternativFM();
    // The window works on the product given here, so the id is set before it is shown.
    w->idReper = surub;
    w->show();
    w->codAlternativEB->setText(QStringLiteral("  abc 1 "));
    w->denumireAlternativaEB->setText(QStringLiteral(" surub mic "));
    {
        testsupport::ScriptedDialogs dialogs;
        // With neither mode ticked the save stops at the message. The typed texts stay in the
        // fields, and the next save stores them without their being entered again.
        dialogs.expect("Bifati una din optiunile Adauga sau Modifica", platform::ui::Ok, "Mesaj");
        w->salveazaBBClick();
    }
    w->adaugaCB->setChecked(true);
    w->adaugaCBClick();
    w->salveazaBBClick();
    // Just the code changes. The name is still in its field, so the second row is stored as X2
    // with SURUB MIC.
    w->codAlternativEB->setText(QStringLiteral("x2"));
    w->salveazaBBClick(); // the mode stays: a second code
    EXPECT_EQ(w->nomenclatorCodAlternativQ->recordCount(), 2);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(codalternativ || '|' || denreperalternativ, ',' ORDER BY "
                                            "codalternativ) FROM nomenclatorcodalternativ")),
              "ABC 1|SURUB MIC,X2|SURUB MIC");
    // Modify works on the current row, so the list is put on X2 first; ABC 1 must come out
    // unchanged.
    ASSERT_TRUE(w->nomenclatorCodAlternativQ->locate(QStringLiteral("codalternativ"), QStringLiteral("X2")));
    w->modificaCB->setChecked(true);
    w->modificaCBClick();
    // The two modes exclude each other: choosing Modify takes the tick off Add.
    EXPECT_FALSE(w->adaugaCB->isChecked());
    w->codAlternativEB->setText(QStringLiteral("y3"));
    w->denumireAlternativaEB->clear();
    w->salveazaBBClick();
    // The name was cleared and may be NULL. Without COALESCE the joined text would be NULL too,
    // and string_agg would skip the row instead of showing "Y3|".
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(codalternativ || '|' || COALESCE(denreperalternativ, "
                                            "''), ',' ORDER BY codalternativ) FROM nomenclatorcodalternativ")),
              "ABC 1|SURUB MIC,Y3|");
    // After this call no mode is chosen any more, so the next save brings back the message from
    // the beginning.
    w->BitBtn1Click();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Bifati una din optiunile Adauga sau Modifica");
        w->salveazaBBClick();
    }
    // The delete command removes the current row, here the first of two, so one must remain.
    w->nomenclatorCodAlternativQ->first();
    w->STERGEcodulalternativselectat1Click();
    EXPECT_EQ(numarRanduri(QStringLiteral("nomenclatorcodalternativ")), "1");
    w->close();
}

} // namespace
