// Countries, sales zones and the zone-county links: what each window writes,
// what it refuses, and the zone the partners of a linked county receive.
#include "app/principal.h"
#include "catalog/asociereZonaJudet.h"
#include "catalog/prelTara.h"
#include "catalog/preluareZona.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace {

// Drives the windows for countries, sales zones and zone-county links through their controls and
// click handlers, then reads the tables back with SQL. SetUp connects the main module to the
// test's own database, marks a user as connected and copies the format settings before a window is
// asked for. A test fills edit boxes or ticks rows, calls the handler and checks what was written.
// Deletions act on the current row of the window's query, so each is preceded by a locate under
// ASSERT_TRUE; otherwise another row could be deleted.
class ZoneTariTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        platform::formatSettings() = utilityFM()->setariFormat;
    }
    // Runs before the fixture's members are destroyed, so the windows go while the database object
    // still exists, and the next test starts with new ones.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    int firma(const QVariantMap &valori) { return company.insertRow("firma", valori, "idfirma").toInt(); }
    QString zonaFirmei(int id)
    {
        // The inner select gives NULL when the company has no zone, and coalesce turns that into
        // the text "NULL", which cannot be mistaken for an empty zone name.
        return company.scalar("SELECT coalesce((SELECT zona FROM zona z WHERE z.idzona = f.idzona), 'NULL') FROM "
                              "firma f WHERE idfirma = :id",
                              {{"id", id}});
    }
    void bifeaza(platform::ui::ListView *lista, const QString &text)
    {
        // Adds ticks without clearing others. A text that is not in the list ticks nothing and
        // raises no error, so a misspelt name only shows up in the later checks.
        for (int r = 0; r < lista->itemCount(); ++r) {
            if (lista->text(r, 0) == text)
                lista->item(r)->setCheckState(0, Qt::Checked);
        }
    }

    testsupport::CompanyDatabase company;
};

TEST_F(ZoneTariTest, CountriesAreAddedOnceInAnyCaseAndDeletedOnlyWithoutPartners)
{
    TprelTaraFM *w = prelTaraFM();
    w->show();
    // The order matters, since all cases use the same window and table: "de" is refused because
    // "De" was added just before it. "ro" clashes with RO, which is in the table from the start.
    // The quote and dashes in the last code have to be stored as plain text.
    const struct
    {
        const char *cod;
        const char *ro;
        const char *en;
        const char *mesaj; // nullptr: added
    } cazuri[] = {
        {"De", " GERMANIA ", "Germany", nullptr},
        {"de", "GERMANIA 2", "Germany", "Acest cod de tara exista"},
        {"ro", "ROMANIA", "Romania", "Acest cod de tara exista"},
        {"FR", "", "France", "Completati toate cele trei campuri solicitate."},
        {"IT'; --", "ITALIA", "Italy", nullptr},
    };
    for (const auto &c : cazuri) {
        w->codtaraEB->setText(c.cod);
        w->denRoEB->setText(c.ro);
        w->denEnEB->setText(c.en);
        testsupport::ScriptedDialogs dialoguri;
        // Only refused cases script a message; an added country is saved without a dialog.
        if (c.mesaj)
            dialoguri.expect(c.mesaj, platform::ui::Ok, "Mesaj");
        w->adaugaBBClick();
    }
    // Three rows: the two added and the existing RO. " GERMANIA " was saved without its outer
    // spaces, and the code kept the case it was typed in.
    EXPECT_EQ(company.scalar("SELECT string_agg(codtara || '=' || dentara, ',' ORDER BY codtara) FROM tara"),
              "De=GERMANIA,IT'; --=ITALIA,RO=ROMANIA");
    // After the last addition the window remembers the new code, and its query stands on that row.
    EXPECT_EQ(w->codTaraAdaugat, "IT'; --");
    EXPECT_EQ(w->taraQ->field("codtara").asString(), "IT'; --");

    // Two partners of Germany block its deletion and are named one per line.
    firma({{"denfirma", "BMW AG"}, {"codtara", "De"}});
    firma({{"denfirma", "SAP SE"}, {"codtara", "De"}});
    ASSERT_TRUE(w->taraQ->locate("codtara", "De"));
    {
        testsupport::ScriptedDialogs dialoguri;
        // With partners present the refusal comes at once, without the question that the deletion
        // of ITALIA asks below.
        dialoguri.expect("Exista in baza de date firme care apartin acestei tari.\n  BMW AG\n  SAP SE\n");
        w->StergeTara1Click();
    }
    ASSERT_TRUE(w->taraQ->locate("codtara", "IT'; --"));
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Vreti sa stergeti ITALIA");
        w->StergeTara1Click();
    }
    // Of De, RO and the added Italian code, only the last was deleted.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM tara"), "2");
}

TEST_F(ZoneTariTest, ZonesAreSavedRenamedAndDeletedWithTheirPartnersAndLinks)
{
    TpreluareZonaFM *w = preluareZonaFM();
    w->show();
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect("Nu ati completat ZONA - Regiunea!", platform::ui::Ok, "Atentionare");
        // Three spaces count as an empty zone name.
        w->gn2EB->setText("   ");
        w->gnokBBClick();
    }
    for (const char *zona : {" NORD ", "SUD"}) {
        w->gn2EB->setText(zona);
        w->gnokBBClick();
    }
    EXPECT_EQ(w->zonaQ->field("zona").asString(), "SUD");
    ASSERT_TRUE(w->zonaQ->locate("zona", "NORD"));
    // While this box is ticked, saving renames the current row, NORD, instead of adding a zone.
    // Left ticked, it would turn later saves into renames too.
    w->modificaCB->setChecked(true);
    w->gn2EB->setText("NORD-EST");
    w->gnokBBClick();
    w->modificaCB->setChecked(false);
    EXPECT_EQ(company.scalar("SELECT string_agg(zona, ',' ORDER BY zona) FROM zona"), "NORD-EST,SUD");

    const QString idNord = company.scalar("SELECT idzona FROM zona WHERE zona = 'NORD-EST'");
    // The partner and both links are written straight to the tables, so the deletion has something
    // to clean up in each.
    const int f = firma({{"denfirma", "A"}, {"codjudet", "IS"}, {"idzona", idNord}});
    company.exec("INSERT INTO zonajudet (idzona, codjudet) VALUES (:z, 'IS'), (:z, 'BT')", {{"z", idNord}});
    ASSERT_TRUE(w->zonaQ->locate("zona", "NORD-EST"));
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect("Zona a fost stearsa!");
        w->Stergezonaselectata1Click();
    }
    // The partner itself stays and only loses its zone, while both link rows disappear and SUD is
    // untouched.
    EXPECT_EQ(zonaFirmei(f), "NULL");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM zonajudet"), "0");
    EXPECT_EQ(company.scalar("SELECT string_agg(zona, ',') FROM zona"), "SUD");
}

TEST_F(ZoneTariTest, LinkingGivesPartnersTheirCountysZoneAndUnlinkingTakesItFromAll)
{
    company.exec("INSERT INTO zona (zona) VALUES ('MOLDOVA'), ('NORD'), ('TRANSILVANIA')");
    const int iasi = firma({{"denfirma", "DIN IASI"}, {"codjudet", "IS"}});
    const int cluj = firma({{"denfirma", "DIN CLUJ"}, {"codjudet", "CJ"}});
    // The county is in lower case with spaces around it and a zone is already set, to show that
    // the match ignores both and that the old zone does not protect the partner.
    const int manual = firma({{"denfirma", "CLUJ MANUAL"}, {"codjudet", " cj "},
                              {"idzona", company.scalar("SELECT idzona FROM zona WHERE zona = 'MOLDOVA'")}});
    // Arad is never linked, so its partner must still have no zone at the end.
    const int arad = firma({{"denfirma", "DIN ARAD"}, {"codjudet", "AR"}});

    TasociereZonaJudetFM *w = asociereZonaJudetFM();
    w->show();
    bifeaza(w->listaZonaLV, "MOLDOVA");
    bifeaza(w->listaJudetLV, "IASI");
    w->salveazaBBClick();
    // Linked zones and counties leave the "only unlinked" lists.
    EXPECT_EQ(w->listaZonaLV->itemCount(), 2);
    EXPECT_EQ(w->listaJudetLV->itemCount(), 41);

    // Cluj linked to two zones: its partners end with the zone that sorts last.
    w->zonaNeasociateCB->setChecked(false);
    // Refills the list under the changed setting. It runs before the ticks are set, since they
    // belong to the rows of the list.
    w->incarcaZone();
    for (const char *zona : {"NORD", "TRANSILVANIA"})
        bifeaza(w->listaZonaLV, zona);
    // Two ticked zones and one ticked county give two links, which makes three with MOLDOVA-IASI.
    bifeaza(w->listaJudetLV, "CLUJ");
    w->salveazaBBClick();
    EXPECT_EQ(zonaFirmei(iasi), "MOLDOVA");
    EXPECT_EQ(zonaFirmei(cluj), "TRANSILVANIA");
    EXPECT_EQ(zonaFirmei(manual), "TRANSILVANIA");
    EXPECT_EQ(zonaFirmei(arad), "NULL");

    // A partner's zone set by hand is overwritten by the next save, even with nothing ticked.
    company.exec("UPDATE firma SET idzona = (SELECT idzona FROM zona WHERE zona = 'NORD') WHERE idfirma = :f",
                 {{"f", iasi}});
    w->salveazaBBClick();
    EXPECT_EQ(zonaFirmei(iasi), "MOLDOVA");

    // Deleting the link NORD-CLUJ takes the zone from every Cluj partner.
    ASSERT_TRUE(w->asocieriQ->locate("zona", "NORD"));
    // The Cluj partners had TRANSILVANIA, whose link remains, yet removing NORD empties their
    // zone. Iasi, in another county, keeps its own.
    w->Stergeasociereaselectata1Click();
    EXPECT_EQ(zonaFirmei(cluj), "NULL");
    EXPECT_EQ(zonaFirmei(iasi), "MOLDOVA");
    // Three links less the deleted one.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM zonajudet"), "2");
}

} // namespace
