// Work points of partners: adding with the duplicate questions, modifying
// without erasing, closing, the refusal to delete a used one, their contact
// persons and the EDI identities of partners and work points.
#include "app/principal.h"
#include "catalog/prelClientiPunctLucru.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Drives the partner work point window through its own controls against a test database, then
// checks the stored rows with SQL. The fixture plants partner LANT SRL, which has no points, and
// partner ALTA, whose point MAGAZIN 1 is there to collide with. The tests fill boxes, call the
// click handlers directly and read back either the tables or the window's open queries. Message
// boxes are answered by a ScriptedDialogs object declared in a block around the click that raises
// them.
class PuncteLucruTest : public ::testing::Test
{
protected:
    // The database is connected and both partners are stored before the window is created. The
    // name filter is typed before show(), so the window opens standing on LANT SRL without a
    // further search.
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        platform::formatSettings() = utilityFM()->setariFormat;
        idFirma = company.insertRow("firma", {{"denfirma", "LANT SRL"}, {"codfiscal", "RO10"}, {"nrregcom", "J1"},
                                              {"adrfirma", "SEDIU"}, {"codtara", "RO"}, {"codjudet", "CJ"}},
                                    "idfirma")
                      .toInt();
        // ALTA does not match the LANT filter, so it stays out of the list. Its point carries LANT
        // SRL's own fiscal code, RO10, which is what triggers the second duplicate question.
        const int alta = company.insertRow("firma", {{"denfirma", "ALTA"}, {"adrfirma", "Z"}}, "idfirma").toInt();
        company.insertRow("firmapunctlucru", {{"idfirma", alta}, {"denfirmapunctlucru", "MAGAZIN 1"},
                                               {"codfiscalpunctlucru", "RO10"}},
                          "idfirmapunctlucru");
        w = prelClientiPunctLucruFM();
        w->Edit1->setText("LANT");
        w->show();
    }
    // TearDown runs before the fixture's members are destroyed, so the windows go while the
    // company database still exists.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    testsupport::CompanyDatabase company;
    TprelClientiPunctLucruFM *w = nullptr;
    int idFirma = 0;
};

TEST_F(PuncteLucruTest, NewPointAsksOnDuplicatesAndModifyingKeepsWhatIsLeftEmpty)
{
    ASSERT_EQ(w->listaFirmeQ->field("idfirma").asInteger(), idFirma);
    w->Button1Click();
    // A partner without points gives the panel its own data.
    EXPECT_EQ(w->denClientEB->text(), "LANT SRL");
    EXPECT_EQ(w->judetLCB->keyValue(), "CJ");
    w->denClientEB->setText("MAGAZIN 1");
    w->sediuEB->setText("Str. Pietii 3");
    // The panel was filled from the partner, whose registry number is J1. Emptying the box drops
    // the registry check and makes the saved column NULL.
    w->regComertEB->clear();
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect("Cu denumirea MAGAZIN 1 este inregistrata firma :\n\n- MAGAZIN 1 (ALTA)\n\nContinuati "
                         "salvarea noului punct de lucru?",
                         platform::ui::No, "Mesaj - Exista un punct de lucru cu acest nume!");
        w->BitBtn1Click();
    }
    // The single row is ALTA's point from SetUp: answering No inserted nothing.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmapunctlucru"), "1");
    {
        // The boxes are not filled again, so this also shows that a refused save leaves the typed
        // data in the panel.
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Cu denumirea MAGAZIN 1");
        dialoguri.answerYes("Pentru Codul de Inregistrare Fiscala RO10"); // no registry number: no third question
        w->BitBtn1Click();
    }
    // In SQL a NULL operand makes the whole || chain NULL, hence the coalesce around the one
    // column expected to be empty.
    EXPECT_EQ(company.scalar("SELECT denfirmapunctlucru || '|' || adrfirmapunctlucru || '|' || codjudetpunctlucru || "
                             "'|' || codtarapunctlucru || '|' || coalesce(nrregcompunctlucru, 'NULL') FROM "
                             "firmapunctlucru WHERE idfirma = :f",
                             {{"f", idFirma}}),
              "MAGAZIN 1|Str. Pietii 3|CJ|RO|NULL");
    ASSERT_EQ(w->listaPunctLucruQ->recordCount(), 1);

    // Modifying with the address emptied keeps the stored address.
    w->modifPunctLucruCB->setChecked(true);
    w->modifPunctLucruCBClick();
    EXPECT_EQ(w->modifPunctLucruCB->text(), "Modific date punct lucru");
    // The name is changed and the address emptied in the same save, so the result shows both rules
    // at once: a filled box overwrites, an empty one does not.
    w->denClientEB->setText("MAGAZIN CENTRAL");
    w->sediuEB->clear();
    w->BitBtn1Click();
    EXPECT_EQ(company.scalar("SELECT denfirmapunctlucru || '|' || adrfirmapunctlucru FROM firmapunctlucru WHERE "
                             "idfirma = :f",
                             {{"f", idFirma}}),
              "MAGAZIN CENTRAL|Str. Pietii 3");
}

TEST_F(PuncteLucruTest, AUsedPointIsOnlyClosedAndContactsAndEdiIdentitiesAreKeptPerPoint)
{
    const int punct = company.insertRow("firmapunctlucru", {{"idfirma", idFirma}, {"denfirmapunctlucru", "DEPOZIT"}},
                                        "idfirmapunctlucru")
                          .toInt();
    // This document row pointing at the work point is what makes it count as used.
    company.insertRow("doc", {{"tipdoc", "AE"}, {"idfirma", idFirma}, {"idfirmapunctlucru", punct}}, "iddoc");
    // The point was inserted behind the window's back, after show(), so the lists must be read
    // again before it can be the current row.
    w->afiseazaListaFirme();
    ASSERT_EQ(w->listaPunctLucruQ->field("idfirmapunctlucru").asInteger(), punct);
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect("Punctul de lucru a fost utilizat! Nu poate fi sters.");
        w->Stergepunctuldelucruselectat1Click();
    }
    w->inchidePunctLucruMIClick();
    EXPECT_EQ(w->listaPunctLucruQ->field("xnuafisa").asString(), "X");
    // The popup handler sets the menu items by the current row, so it has to run before their
    // enabled state is read.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->deschidePunctLucruMI->isEnabled());
    EXPECT_FALSE(w->inchidePunctLucruMI->isEnabled());

    // A contact of the point; an empty box is stored as NULL.
    w->functiaEB->setText(" Sef depozit ");
    w->numeEB->setText("Dan");
    w->telefonEB->clear();
    w->emailEB->clear();
    w->BitBtn2Click();
    // The blanks typed around the function are gone in the stored row, and the contact is tied to
    // the point as well as to the partner.
    EXPECT_EQ(company.scalar("SELECT functia || '|' || numeprenume || '|' || coalesce(telefon, 'NULL') || '|' || "
                             "idfirmapunctlucru FROM firmapersoanecontact"),
              QString("Sef depozit|Dan|NULL|%1").arg(punct));
    EXPECT_EQ(w->persoaneContactQ->recordCount(), 1);

    // EDI identities: one row per pair, updated in place, texts trimmed.
    w->permitePreluareEDICB->setChecked(true);
    w->activeazaEDIFirma(true);
    // The second pass must replace the first: with two inserts the aggregate below would hold
    // three entries instead of two.
    for (const char *gln : {" 5940000000001 ", "5940000000002"}) {
        w->glnEDIEB->setText(gln);
        w->stradaEDIEB->setText("Str. EDI");
        w->salveazaEDIBBClick();
    }
    // The partner's own identity has a NULL idfirmapunctlucru, shown as 'firma' below, while this
    // one carries the point's id, so the two do not overwrite each other.
    w->glnEDIEBPL->setText("5940000000099");
    w->salveazaEDIBBPLClick();
    EXPECT_EQ(company.scalar("SELECT string_agg(gln || '/' || coalesce(idfirmapunctlucru::text, 'firma'), ',' ORDER BY "
                             "gln) FROM firmaedi"),
              QString("5940000000002/firma,5940000000099/%1").arg(punct));
    EXPECT_EQ(w->listaFirmeQ->field("gln").asString(), "5940000000002");
}

} // namespace
