// The partner agenda (its free texts and scanned documents) and the sales
// agents of partners.
#include "app/ataseazaDocumentScanat.h"
#include "app/principal.h"
#include "catalog/agendaFirma.h"
#include "catalog/asociereFirmaAgent.h"
#include "catalog/prelClientiPunctLucru.h"
#include "catalog/preluareZona.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace {

// Each test starts with a connected company database and a logged-in user, then works on the real
// windows by setting their fields and calling their click handlers directly. Nothing needs a mouse
// or an event loop.
class AgendaAgentiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        // The application's own format settings are copied into the platform ones, so that numbers
        // and dates are written here as the program writes them.
        platform::formatSettings() = utilityFM()->setariFormat;
    }
    // GoogleTest runs TearDown() before it destroys the fixture, so the windows go while the
    // company database member still exists. The next test then builds its windows anew instead of
    // getting text and ticks left by this one.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Inserts a partner with just the given columns and returns its idfirma, which the tests use
    // to find the row again.
    int firma(const QVariantMap &valori) { return company.insertRow("firma", valori, "idfirma").toInt(); }
    int angajat(const char *nume, const char *prenume)
    {
        return company.insertRow("angajat", {{"nume", nume}, {"prenume", prenume}}, "idang").toInt();
    }

    testsupport::CompanyDatabase company;
};

TEST_F(AgendaAgentiTest, AgendaSavesItsFiveTextsWholeAndListsOnlyOpenPartners)
{
    const int id = firma({{"denfirma", "ALFA COM SRL"}});
    firma({{"denfirma", "ALFA INCHISA"}, {"enddate", "2024-01-01"}});
    firma({{"denfirma", "BETA"}});
    TagendaFirmaFM *w = agendaFirmaFM();
    w->Edit1->setText("ALFA SRL"); // words in their order, anything between
    w->show();
    // The save below writes to the partner under the cursor, so the test stops here unless ALFA
    // COM SRL is the single row.
    ASSERT_EQ(w->listaFirmeQ->recordCount(), 1);

    // Length, a Windows line end, both kinds of quotes, a tab and a control character in one text:
    // a cut, an escape or a filter on the way to the column would show.
    const QString lung = QString(300, QLatin1Char('m')) + QStringLiteral("\r\nO'Brien \"x\"\t\x01 sfarsit");
    // Two blanks on both sides of 200 letters make 204 characters; exactly the 200 letters must
    // come back.
    const QString subCumparator = QStringLiteral("  ") + QString(200, QLatin1Char('c')) + QStringLiteral("  ");
    w->dateContactMM->setPlainText("Tel 0722\nMail a@b.ro");
    w->istoricMM->setPlainText(QString(10000, QLatin1Char('h')));
    w->mesajFirmaMM->setPlainText(lung);
    w->mesajCumparatorMM->setPlainText(subCumparator);
    w->adrfirmacorespondentaMM->setPlainText("Str. Posta 1");
    {
        testsupport::ScriptedDialogs dialoguri;
        // The message is scripted only for this block, around the one call that should show it.
        dialoguri.expect("Informatiile au fost salvate.", platform::ui::Ok, "SUCCES");
        w->BitBtn1Click();
    }
    EXPECT_EQ(company.scalar("SELECT datecontact FROM firma WHERE idfirma = :id", {{"id", id}}), "Tel 0722\nMail a@b.ro");
    EXPECT_EQ(company.scalar("SELECT length(istoric) FROM firma WHERE idfirma = :id", {{"id", id}}), "10000");
    // The column is compared with the box here and the box with the typed text below. Together
    // they prove that the whole text was stored, with \r\n turned into \n as Qt's text box does.
    EXPECT_EQ(company.scalar("SELECT mesajfirma FROM firma WHERE idfirma = :id", {{"id", id}}),
              w->mesajFirmaMM->toPlainText());
    // Read back in pieces: the message on documents whole, the one under the buyer trimmed.
    EXPECT_EQ(w->mesajFirmaMM->toPlainText(), QString(lung).replace("\r\n", "\n"));
    EXPECT_EQ(w->mesajCumparatorMM->toPlainText(), QString(200, QLatin1Char('c')));
    // Saving must leave the cursor on the same partner, or a second save would write these texts
    // to another one.
    EXPECT_EQ(w->listaFirmeQ->field("idfirma").asInteger(), id);
}

TEST_F(AgendaAgentiTest, ScannedDocumentsAreAttachedAndOnlyTheLinkIsDeleted)
{
    // A single partner, so the cursor can stand on no other when the document is attached.
    const int id = firma({{"denfirma", "CU SCANARI"}});
    TagendaFirmaFM *w = agendaFirmaFM();
    w->Edit1->clear();
    w->show();
    {
        // The hook gets the modal dialog that BitBtn5Click() opens and plays the user: it fills in
        // the path and the note and presses the button itself. The cast relies on no other dialog
        // being opened inside this block.
        testsupport::ModalHookGuard garda([](QDialog *d) {
            auto *a = static_cast<TataseazaDocumentScanatFM *>(d);
            EXPECT_EQ(a->tabelaScanari, "firmascanate");
            // The blanks around the path are there to be trimmed; the row read below holds the
            // path without them.
            a->caleFisierScanatEB->setText(" /tmp/contract.pdf ");
            a->Memo1->setPlainText("contract 2024");
            a->BitBtn1Click();
            return 0;
        });
        w->BitBtn5Click();
    }
    // Three columns joined into one value check the path, the note and the owner at once. In SQL a
    // NULL in one of them would make the whole value NULL and fail the comparison.
    EXPECT_EQ(company.scalar("SELECT calefisier || '|' || observatii || '|' || idfirma FROM firmascanate"),
              QString("/tmp/contract.pdf|contract 2024|%1").arg(id));
    // The note shows in the window straight after attaching, without reopening it.
    EXPECT_EQ(w->DBMemo1->toPlainText(), "contract 2024");
    {
        testsupport::ScriptedDialogs dialoguri;
        // First the refusal, which must leave the row, then the same command with a yes, which
        // must remove it.
        dialoguri.answerNo("Scanarea selectata va fi stearsa!");
        w->Stergedocumentscanatatasat1Click();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmascanate"), "1");
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Scanarea selectata va fi stearsa!");
        w->Stergedocumentscanatatasat1Click();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmascanate"), "0");
}

TEST_F(AgendaAgentiTest, AgentsAreGivenToPartnersWithoutOneAndTheAssociationsFilterAndDelete)
{
    const int alfa = firma({{"denfirma", "ALFA"}, {"adrfirma", "X"}});
    const int beta = firma({{"denfirma", "BETA"}, {"adrfirma", "Y"}});
    firma({{"denfirma", "GAMA"}});
    const int ion = angajat("Popescu", "Ion");
    angajat("Ionescu", "Maria");

    TasociereFirmaAgentFM *w = asociereFirmaAgentFM();
    w->show();
    ASSERT_EQ(w->listaFirmaLV->itemCount(), 3);
    // Popescu was inserted first but stands second, after Ionescu. Column 0 holds the surname and
    // first name, column 2 the number of partners the agent has.
    EXPECT_EQ(w->listaAgentiLV->text(1, 0), "Popescu Ion");
    EXPECT_EQ(w->listaAgentiLV->text(1, 2), "0");

    // Ticked partners without an agent chosen: nothing, silently.
    w->listaFirmaLV->item(0)->setCheckState(0, Qt::Checked);
    w->BitBtn1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmaagent"), "0");

    // The tick on the first partner is still there from the step above, so this one makes two and
    // both go to the agent.
    w->listaFirmaLV->item(1)->setCheckState(0, Qt::Checked);
    w->listaAgentiLV->selectRow(1);
    w->BitBtn1Click();
    EXPECT_EQ(company.scalar("SELECT string_agg(idfirma::text, ',' ORDER BY idfirma) FROM firmaagent WHERE idang = :a",
                             {{"a", ion}}),
              QString("%1,%2").arg(alfa).arg(beta));
    EXPECT_EQ(w->listaFirmaLV->itemCount(), 1); // only GAMA is offered now
    EXPECT_EQ(w->listaAgentiLV->text(1, 2), "2");

    // The search and the filters are values, whatever they hold.
    w->cautaFirmaEB->setText("GA'MA");
    // The apostrophe is part of the searched text, and no partner has it in its name.
    EXPECT_EQ(w->listaFirmaLV->itemCount(), 0);
    w->agentEB->setText("ion");
    EXPECT_EQ(w->asocieriQ->recordCount(), 2); // first name, any case
    // The two filters work together: of Ion's two associations only the one with BETA is left, so
    // the delete below can hit no other.
    w->firmaEB->setText("bet");
    EXPECT_EQ(w->asocieriQ->recordCount(), 1);
    w->Stergeasociereaselectata1Click();
    w->cautaFirmaEB->clear();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmaagent"), "1");
    // BETA is without an agent again and returns to the list beside GAMA.
    EXPECT_EQ(w->listaFirmaLV->itemCount(), 2);
    EXPECT_EQ(w->listaAgentiLV->text(1, 2), "1");
}

TEST_F(AgendaAgentiTest, SearchBoxesOfTheSideWindowsTakeAnyTextAsAValue)
{
    firma({{"denfirma", "O'BRIEN SRL"}, {"adrfirma", "X"}});
    const QStringList texte = {QStringLiteral("O'BRIEN"), QStringLiteral("x' OR '1'='1"),
                               QString::fromUtf8("\t\x01\x1b[2J\x7f"), QString(10000, QLatin1Char('%'))};
    TagendaFirmaFM *agenda = agendaFirmaFM();
    TasociereFirmaAgentFM *agenti = asociereFirmaAgentFM();
    TprelClientiPunctLucruFM *puncte = prelClientiPunctLucruFM();
    agenda->show();
    agenti->show();
    puncte->show();
    // No dialog is scripted, because no text typed in these searches should bring up a message.
    testsupport::ScriptedDialogs niciunMesaj;
    QList<int> gasite;
    // The same text goes into the boxes of all three windows, and the row counts of their lists
    // are added up. Position i in the sums therefore belongs to text i.
    for (const QString &text : texte) {
        agenda->Edit1->setText(text);
        agenda->afiseazaBBClick();
        agenti->cautaFirmaEB->setText(text);
        agenti->agentEB->setText(text);
        agenti->firmaEB->setText(text);
        puncte->Edit2->setText(text);
        puncte->Edit1->setText(text);
        gasite << agenda->listaFirmeQ->recordCount() + agenti->listaFirmaLV->itemCount()
                      + puncte->listaFirmeQ->recordCount();
    }
    // Only the name itself finds the partner; "%" typed is a wildcard of the search, as "(contine)" says.
    EXPECT_EQ(gasite.at(0), 2); // agenda and agents; the work points search the address "O'BRIEN" too
    // Read as part of the condition, this text would be true for any row; zero rows show that it
    // was compared as plain text.
    EXPECT_EQ(gasite.at(1), 0);
    EXPECT_EQ(gasite.at(2), 0);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firma"), "1");

    // A zone named with quotes and control characters is saved as typed.
    TpreluareZonaFM *zone = preluareZonaFM();
    zone->show();
    zone->gn2EB->setText(QString::fromUtf8("Nord'; DROP TABLE zona; --\x01"));
    zone->gnokBBClick();
    // Read without a condition: the table is still there and gives back the name with its quote
    // and its last control character.
    EXPECT_EQ(company.scalar("SELECT zona FROM zona"), QString::fromUtf8("Nord'; DROP TABLE zona; --\x01"));
}

} // namespace
