// The layout template store: the readers of the print routines and the
// designer's store operations, activation keeping one active invoice template.
#include "app/principal.h"
#include "common/tiparireSabloane.h"
#include "platform/db/dberror.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with three invoice templates, A active and the other two inactive, plus stored
// properties for A and B. The tests call the static functions of TtiparireSabloane and check the
// outcome either through its own readers or with direct SQL on company.
class TiparireSabloaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The functions under test take no connection argument, so the main form's database has to
        // be tied to the test company before any row is inserted or read.
        company.connect(principalFM()->facturareDB);
        idA = sablon("F", "Formular A", 1);
        idB = sablon("F", "Formular B", 0);
        idSigla = sablon("F", "SIGLAFACTURA", 0);
        // A and B share one field and property with different values, 120.5 and 300, so reading
        // the wrong template shows up at once. A's two rows name different reports, which lets the
        // reader test prove that the report is ignored there.
        company.exec("INSERT INTO setariproprietati (idsablon, numeraport, dencamp, proprietate, valoare) VALUES "
                     "(:pa, 'rapFactServ2007FM', 'nrfactQRL', 'PozitionareStanga', 120.5), "
                     "(:pb, 'rapFactServ2007FM', 'nrfactQRL', 'PozitionareStanga', 300), "
                     "(:pa, 'raportFact2007FM', 'dataQRL', 'PozitionareSus', 40)",
                     {{"pa", idA}, {"pb", idB}});
    }

    // Form instances are global, so they are destroyed here to keep one test's state away from the
    // next.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // The last argument of insertRow names the generated key, which comes back as the new
    // template's id.
    int sablon(const char *tip, const char *denumire, int activ)
    {
        return company
            .insertRow("sablonraport", {{"tipdoc", tip}, {"denumiresablon", denumire}, {"activ", activ}}, "idsablon")
            .toInt();
    }

    // The names are joined, so two active templates would give "X,Y" and fail a comparison with
    // one name. With none active string_agg yields NULL, which the tests expect to read as "".
    QString active() { return company.scalar("SELECT string_agg(denumiresablon, ',') FROM sablonraport WHERE activ = 1"); }

    testsupport::CompanyDatabase company;
    int idA = 0;
    int idB = 0;
    int idSigla = 0;
};

TEST_F(TiparireSabloaneTest, ReadersFindTheActiveTemplateAndItsProperties)
{
    EXPECT_EQ(TtiparireSabloane::citesteSablonFacturaActiv(), idA);
    // A is active, so its 120.5 is returned and not B's 300.
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteProprietateSablonActiv("nrfactQRL", "PozitionareStanga"), 120.5);
    // The report's name is not part of the condition: every invoice form uses the rows.
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteProprietateSablonActiv("dataQRL", "PozitionareSus"), 40);
    // A missing property and a missing field both read as 0, so a caller cannot tell them from a
    // stored 0.
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteProprietateSablonActiv("nrfactQRL", "Width"), 0);
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteProprietateSablonActiv("lipsaQRL", "PozitionareStanga"), 0);

    EXPECT_EQ(TtiparireSabloane::citesteIdSablon("F", "SIGLAFACTURA"), idSigla);
    EXPECT_EQ(TtiparireSabloane::citesteIdSablon("F", "siglafactura"), 0); // the name is compared exactly
    // The document kind is part of the lookup: the same name under another kind gives 0.
    EXPECT_EQ(TtiparireSabloane::citesteIdSablon("AE", "SIGLAFACTURA"), 0);

    // The property rows stay in the table, yet without an active template the property reader
    // finds nothing and returns 0.
    company.exec("UPDATE sablonraport SET activ = 0");
    EXPECT_EQ(TtiparireSabloane::citesteSablonFacturaActiv(), 0);
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteProprietateSablonActiv("nrfactQRL", "PozitionareStanga"), 0);
}

// Activation takes two steps, clearing the old active template and setting the new one, and they
// must succeed or fail together.
TEST_F(TiparireSabloaneTest, OnlyOneInvoiceTemplateIsActiveAndAFailedActivationChangesNothing)
{
    TtiparireSabloane::activeazaSablon(idB);
    EXPECT_EQ(active(), "Formular B");
    EXPECT_TRUE(TtiparireSabloane::esteSablonActiv(idB));
    EXPECT_FALSE(TtiparireSabloane::esteSablonActiv(idA));
    // An id without a row counts as inactive and raises no error.
    EXPECT_FALSE(TtiparireSabloane::esteSablonActiv(9999));

    // A second statement that fails rolls the first one back as well.
    company.exec("CREATE FUNCTION refuzaactivare() RETURNS trigger AS $$ BEGIN "
                 "IF NEW.activ = 1 AND NEW.denumiresablon = 'Formular A' THEN RAISE EXCEPTION 'refuzat'; END IF; "
                 "RETURN NEW; END $$ LANGUAGE plpgsql");
    // The trigger refuses only a row of Formular A that would become active. Clearing B therefore
    // passes and the failure falls on the second step, the case where a missing rollback would
    // show.
    company.exec("CREATE TRIGGER refuzaactivare BEFORE UPDATE ON sablonraport FOR EACH ROW "
                 "EXECUTE FUNCTION refuzaactivare()");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Eroare la activarea sablonului");
        // The error ends in a dialog and no exception leaves the call, otherwise the test would
        // stop here.
        TtiparireSabloane::activeazaSablon(idA);
        EXPECT_EQ(dialogs.seen(), QStringList{": Eroare la activarea sablonului"});
    }
    // Had the first step been kept, no template would be active and this would read "".
    EXPECT_EQ(active(), "Formular B");

    // Deactivation promotes no other template, so having none active is a valid state.
    TtiparireSabloane::dezactiveazaSablon(idB);
    EXPECT_EQ(active(), "");
}

TEST_F(TiparireSabloaneTest, NamesOfNewTemplates)
{
    // This template is not an invoice one; it is here to show that the name check looks across
    // document kinds.
    sablon("ETC", "ETICHETA", 1);
    testsupport::ScriptedDialogs dialogs;
    // The replies are queued in the order of the three refused names below; the accepted fourth
    // name must not open a dialog.
    dialogs.expect("Denumirile continand cuvantul 'sigla' sunt rezervate.", platform::ui::Ok, "Mesaj")
        .expect("Exista un sablon cu aceasta denumire.", platform::ui::Ok, "Mesaj")
        .expect("Exista un sablon cu aceasta denumire.", platform::ui::Ok, "Mesaj");
    EXPECT_FALSE(TtiparireSabloane::verificaDenumireSablon("Noua Sigla"));
    // Outer spaces and letter case are ignored in the comparison, so this equals "Formular A".
    EXPECT_FALSE(TtiparireSabloane::verificaDenumireSablon("  formular a "));
    EXPECT_FALSE(TtiparireSabloane::verificaDenumireSablon("eticheta")); // a template of any kind counts
    EXPECT_TRUE(TtiparireSabloane::verificaDenumireSablon("Formular C"));
    dialogs.verify();

    // Adding does not trim the name, although the check above does. The new template gets kind F
    // and starts inactive, so the current invoice layout is not disturbed.
    const int id = TtiparireSabloane::adaugaSablon(" Formular C ");
    EXPECT_GT(id, idSigla);
    EXPECT_EQ(company.scalar("SELECT tipdoc || '|' || denumiresablon || '|' || activ FROM sablonraport "
                             "WHERE idsablon = :p",
                             {{"p", id}}),
              "F| Formular C |0"); // stored as typed
}

TEST_F(TiparireSabloaneTest, PropertiesOfTheDesigner)
{
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteValoareProprietate(idB, "rapFactServ2007FM", "nrfactQRL",
                                                                  "PozitionareStanga"),
                     300);
    // This reader does filter by report name, unlike the reader for the active template, so
    // another report gives 0.
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteValoareProprietate(idB, "alt", "nrfactQRL", "PozitionareStanga"), 0);
    EXPECT_TRUE(TtiparireSabloane::existaProprietate(idB, "nrfactQRL", "PozitionareStanga"));
    EXPECT_FALSE(TtiparireSabloane::existaProprietate(idB, "nrfactQRL", "Width"));

    // The update takes no report name: template, field and property pick the row. It changes
    // existing rows and never inserts one.
    TtiparireSabloane::actualizeazaValoareProprietate(idB, "nrfactQRL", "PozitionareStanga", 310.25);
    TtiparireSabloane::actualizeazaValoareProprietate(idB, "nrfactQRL", "Width", 50); // missing stays missing
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteValoareProprietate(idB, "rapFactServ2007FM", "nrfactQRL",
                                                                  "PozitionareStanga"),
                     310.25);
    EXPECT_FALSE(TtiparireSabloane::existaProprietate(idB, "nrfactQRL", "Width"));

    // The width typed in the designer is added only in configure mode, to a chosen template lacking it.
    TtiparireSabloane::salveazaProprietateLipsa(false, idB, "cumparatorQRL", "Width", 90);
    // Id 0 stands for no chosen template, so nothing may be stored even in configure mode.
    TtiparireSabloane::salveazaProprietateLipsa(true, 0, "cumparatorQRL", "Width", 90);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setariproprietati WHERE dencamp = 'cumparatorQRL'"), "0");
    TtiparireSabloane::salveazaProprietateLipsa(true, idB, "cumparatorQRL", "Width", 90);
    // The row written with 90 already exists, so 95 is dropped: this call fills gaps and does not
    // update.
    TtiparireSabloane::salveazaProprietateLipsa(true, idB, "cumparatorQRL", "Width", 95);
    // The caller passed no report name, so the stored rapFactServ2007FM is supplied by the
    // function itself.
    EXPECT_EQ(company.scalar("SELECT numeraport || '|' || valoare FROM setariproprietati "
                             "WHERE dencamp = 'cumparatorQRL'"),
              "rapFactServ2007FM|90");

    {
        testsupport::ScriptedDialogs dialogs; // a duplicate row: shown, and the caller goes on
        dialogs.expect("Eroare la salvarea proprietatilor x,y");
        // The row saved above with 90 makes this insert a duplicate, and the explicit one in the
        // next block as well.
        TtiparireSabloane::adaugaProprietateDinCaseta(idB, "cumparatorQRL", "Width", 1);
    }
    {
        testsupport::ScriptedDialogs dialogs; // the save's error goes on to the caller
        dialogs.expect("Eroare la salvarea valorilor");
        EXPECT_THROW(TtiparireSabloane::adaugaValoareProprietate(idB, "rapFactServ2007FM", "cumparatorQRL", "Width", 1),
                     platform::DbError);
    }
    // A valid insert right after two refused ones shows that the connection is still usable.
    TtiparireSabloane::adaugaValoareProprietate(idB, "rapFactServ2007FM", "sediuCQRL", "Width", 77);
    EXPECT_DOUBLE_EQ(TtiparireSabloane::citesteValoareProprietate(idB, "rapFactServ2007FM", "sediuCQRL", "Width"), 77);
}

} // namespace
