// Commands on the current partner of the partner window: delete, close and
// reopen, the warning at sale (and the invoice window that shows it), bank
// accounts, the single-field corrections with their guard, and the periods
// of VAT on collection with the invoices they mark.
#include "app/principal.h"
#include "catalog/modifAdr.h"
#include "catalog/modifCif.h"
#include "catalog/modifContAnaliticFirma.h"
#include "catalog/modifDenFirma.h"
#include "catalog/modifNrRegCom.h"
#include "catalog/modifZonaFirma.h"
#include "catalog/prelClienti.h"
#include "catalog/prelClientiDataTVALaIncasare.h"
#include "common/utility.h"
#include "invoicing/facturaServ.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

namespace {

// The tests share one partner window, opened in SetUp, and follow one pattern: insert rows
// directly in the tables, bring the list onto the partner with pe(), run a command handler under
// scripted dialogs, then read the column back with camp().
class ComenziFirmaTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        // The option is set before the window is opened, so that the tests do not depend on a
        // value left there earlier.
        principalFM()->optiune175 = 0;
        w = prelClientiFM();
        w->show();
    }

    int firma(const QVariantMap &valori) { return company.insertRow("firma", valori, "idfirma").toInt(); }
    // Adds the given number of documents and of issued invoices for a partner. The two are counted
    // apart by the guard, so the tests set them separately. The value 9 in ajunsa makes the
    // invoice count as issued, while one with 0 does not stop a deletion.
    void documente(int idFirma, int doc, int facturi)
    {
        for (int i = 0; i < doc; ++i)
            company.insertRow("doc", {{"tipdoc", "AE"}, {"idfirma", idFirma}, {"datadoc", "2024-01-02"}}, "iddoc");
        for (int i = 0; i < facturi; ++i)
            company.insertRow("factura", {{"tipdoc", "FS"}, {"idfirma", idFirma}, {"ajunsa", "9"}}, "idfactura");
    }
    // Loads the list again before searching, because rows inserted directly in the tables are not
    // in it yet. ASSERT_TRUE in a helper leaves just the helper: the test goes on after a failed
    // search.
    void pe(int idFirma)
    {
        w->afiseazaBBClick();
        ASSERT_TRUE(w->listaFirmeQ->locate("idfirma", idFirma));
    }
    // Reads one SQL expression for a partner. The expression becomes part of the statement text
    // and the id alone is bound, so it must be valid SQL over firma. Columns that may be NULL are
    // wrapped in coalesce by the callers, to make NULL visible as text.
    QString camp(int idFirma, const QString &expresie)
    {
        return company.scalar("SELECT " + expresie + " FROM firma WHERE idfirma = :id", {{"id", idFirma}});
    }

    TprelClientiFM *w = nullptr;
};

TEST_F(ComenziFirmaTest, APartnerNamedByADocumentOrAnIssuedInvoiceCannotBeDeleted)
{
    const int cuDoc = firma({{"denfirma", "CU AVIZ"}});
    documente(cuDoc, 1, 0);
    const int cuFactura = firma({{"denfirma", "CU FACTURA"}});
    documente(cuFactura, 0, 1);
    const int libera = firma({{"denfirma", "LIBERA"}});
    // The account is there to show that deleting the partner takes its bank accounts along.
    company.insertRow("contbanca", {{"idfirma", libera}, {"nrcont", "RO49AAAA1B31007593840000"}}, "idcontbanca");
    company.insertRow("factura", {{"idfirma", libera}, {"ajunsa", "0"}}, "idfactura"); // received: no matter

    // One document alone and one issued invoice alone must each be enough for the refusal.
    for (int id : {cuDoc, cuFactura}) {
        pe(id);
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect("Au fost emise documente pentru aceasta firma. \nNu poate fi stearsa o firma pentru care "
                         "s-au emis documente.");
        w->StergeFirma1Click();
    }
    pe(libera);
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerNo("Sigur doriti stergerea firmei : LIBERA ? ");
        w->StergeFirma1Click();
    }
    // Still three partners after two refusals and one No.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firma"), "3");
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Sigur doriti stergerea firmei : LIBERA ? ");
        w->StergeFirma1Click();
    }
    EXPECT_EQ(company.scalar("SELECT string_agg(denfirma, ',' ORDER BY denfirma) FROM firma"), "CU AVIZ,CU FACTURA");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM contbanca"), "0");
}

TEST_F(ComenziFirmaTest, ClosingHidesThePartnerAndReopeningShowsItAgain)
{
    const int id = firma({{"denfirma", "DE INCHIS"}});
    firma({{"denfirma", "ALTA"}});
    pe(id);
    // The menu is prepared for the current partner: an open one can be closed but not reopened.
    // After the closing the same check is made the other way round.
    w->PopupMenu2Popup();
    EXPECT_TRUE(w->InchideFirma1->isVisible());
    EXPECT_FALSE(w->DeschideFirma1->isVisible());
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Firma DE INCHIS va fi inchisa cu data de azi. Continuati operatia de inchidere?");
        w->InchideFirma1Click();
    }
    // The comparison is done by the database, so today's date is the server's. A true result is
    // read back as "1".
    EXPECT_EQ(camp(id, "enddate = current_date"), "1");
    // The list was loaded again by the command itself, without the closed partners, so the search
    // has to fail.
    EXPECT_FALSE(w->listaFirmeQ->locate("idfirma", id));
    // With closed partners included, pe() can find the row again and the reopen command has
    // something to work on.
    w->firmeInchiseCB->setChecked(true);
    pe(id);
    w->PopupMenu2Popup();
    EXPECT_TRUE(w->DeschideFirma1->isVisible());
    EXPECT_FALSE(w->InchideFirma1->isVisible());
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Firma DE INCHIS va fi deschisa. Continuati operatia de deschidere?");
        w->DeschideFirma1Click();
    }
    // Reopening empties the end date, it does not set another one.
    EXPECT_EQ(camp(id, "coalesce(enddate::text, 'NULL')"), "NULL");
}

TEST_F(ComenziFirmaTest, ABlockedPartnerIsFlaggedAtSaleInTheInvoiceWindow)
{
    const int id = firma({{"denfirma", "RAU PLATNIC SRL"}, {"codfiscal", "RO77"}});
    pe(id);
    EXPECT_TRUE(w->firmaBlocataPanel->isHidden());
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Pentru firma RAU PLATNIC SRL va apare mesaj de atentionare FIRMA BLOCATA LA VANZARE.");
        w->afiseazaBlocataMIClick();
    }
    EXPECT_EQ(camp(id, "blocata"), "1");
    // The list is back on the partner: the red panel and the unblock command follow.
    EXPECT_EQ(w->idFirmaCurenta, id);
    EXPECT_FALSE(w->firmaBlocataPanel->isHidden());
    EXPECT_TRUE(w->nuAfiseazaBlocataMI->isEnabled());
    EXPECT_FALSE(w->afiseazaBlocataMI->isEnabled());
    // A click on the red panel just hides it. The partner stays blocked in the table, as the
    // warning in the invoice window shows next.
    w->firmaBlocataPanelClick();
    EXPECT_TRUE(w->firmaBlocataPanel->isHidden());

    // The invoice window warns when the blocked partner is chosen as buyer.
    TfacturaServFM *f = facturaServFM();
    f->dataEB->setText(QStringLiteral("15.01.2024"));
    {
        // No dialog is scripted here, because the warning comes as a panel and not as a message.
        testsupport::ScriptedDialogs faraMesaje;
        f->Edit1->setText(QStringLiteral("RAU PLATNIC"));
        f->afiseazaBBClick();
    }
    // The panel depends on the current partner, so the test first makes sure that the search
    // landed on the blocked one.
    ASSERT_EQ(f->listaFirmeQ->field("idfirma").asInteger(), id);
    // This window is not shown by the test, so isVisible would be false for a panel that is
    // switched on. isHidden looks at the panel's own state.
    EXPECT_FALSE(f->firmaBlocataPanel->isHidden());

    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Pentru firma RAU PLATNIC SRL NU va apare mesaj de atentionare");
        w->nuAfiseazaBlocataMIClick();
    }
    // Unblocking writes NULL and not 0, and the coalesce makes the difference visible.
    EXPECT_EQ(camp(id, "coalesce(blocata::text, 'NULL')"), "NULL");
    {
        testsupport::ScriptedDialogs faraMesaje;
        // The invoice window still holds the rows it read earlier. Loading them again brings in
        // the change made from the partner window.
        f->afiseazaBBClick();
    }
    EXPECT_TRUE(f->firmaBlocataPanel->isHidden());
}

TEST_F(ComenziFirmaTest, BankAccountsAreAddedOnceAndAPrintedOneIsDeletedOnlyAfterTheQuestion)
{
    const int id = firma({{"denfirma", "CU CONT"}});
    // The bank must exist before the account panel is opened, since the account is saved with a
    // bank chosen from the list.
    company.exec("INSERT INTO banca (denbanca) VALUES ('BANCA TEST')");
    pe(id);
    w->adaugContBBClick();
    // ASSERT is used because the entries below make no sense if the panel did not open.
    ASSERT_FALSE(w->GroupBox2->isHidden());
    w->bancaLCB->setCurrentIndex(0);
    w->contEB->setText("RO49AAAA1B31007593840000");
    w->salvezContBBClick();
    EXPECT_EQ(company.scalar("SELECT nrcont FROM contbanca WHERE idfirma = :id", {{"id", id}}),
              "RO49AAAA1B31007593840000");
    // The account list shows the new row without being loaded again by the test.
    EXPECT_EQ(w->conturiBancaQ->recordCount(), 1);

    // The row carries just the account number, without partner or invoice, so the link to printed
    // documents is made through the number itself.
    company.exec("INSERT INTO fact_contbanca (nrcont) VALUES ('RO49AAAA1B31007593840000')");
    {
        testsupport::ScriptedDialogs dialoguri;
        // Being printed does not forbid the deletion, it adds a question: No keeps the account,
        // and Yes, given below, deletes it.
        dialoguri.answerNo("Acest cont bancar este afisat pe facturi/avize deja emise!");
        w->StergeContBancar1Click();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM contbanca"), "1");
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Acest cont bancar este afisat pe facturi/avize deja emise!");
        w->StergeContBancar1Click();
    }
    EXPECT_EQ(company.scalar("SELECT count(*) FROM contbanca"), "0");
}

TEST_F(ComenziFirmaTest, EachCorrectionWritesItsOneColumnBehindTheGuardOfSixDocuments)
{
    company.exec("INSERT INTO zona (zona) VALUES ('EST')");
    // Each column starts with a known old value, so that a correction which writes nothing is
    // noticed.
    const int id = firma({{"denfirma", "VECHE"}, {"codfiscal", "RO1"}, {"nrregcom", "J1"}, {"adrfirma", "A"},
                          {"localitatea", "X"}, {"codjudet", "CJ"}, {"contanalitic", "C1"}});
    firma({{"denfirma", "ALTA"}, {"nrregcom", "J2/2"}});
    // Ten rows in total and still no question, so the guard does not add the two kinds together.
    documente(id, 5, 5); // five of each: no question

    // One correction: the command that opens the window, what the user does in it, and the SQL
    // expression whose value is compared with the expected text afterwards.
    struct Caz
    {
        std::function<void()> comanda;
        // Runs while the command is still waiting for its window, so it has to fill in the fields
        // and press save itself.
        std::function<void(QDialog *)> utilizator;
        const char *verificare;
        const char *asteptat;
    };
    const Caz cazuri[] = {
        {[&] { w->CorecteazaDenumirea1Click(); },
         [](QDialog *d) {
             // The cast is not checked at run time: each case has to name the window class that
             // its command really opens.
             auto *f = static_cast<TmodifDenFirmaFM *>(d);
             EXPECT_EQ(f->modifDenFirmaEB->text(), "VECHE");
             // The quotes must survive into the table unchanged, while the blanks around the name
             // are cut.
             f->modifDenFirmaEB->setText("  NOUA 'SRL'  ");
             f->salvezBBClick();
         },
         "denfirma", "NOUA 'SRL'"},
        {[&] { w->CorecteazaAdresa1Click(); },
         [](QDialog *d) {
             auto *f = static_cast<TmodifAdrFM *>(d);
             f->judetDBLCB->setKeyValue("B");
             f->modifAdrEB->setText(" Str. Noua ");
             // With county B the place must be one of the sectors, written without a space:
             // "SECTOR 2" is refused and "SECTOR2" passes. The window stays usable after the
             // refusal, so the same fields are corrected and saved again.
             f->modifLocalitateaEB->setText("SECTOR 2");
             {
                 testsupport::ScriptedDialogs dialoguri;
                 dialoguri.expect("Pentru BUCURESTI se trece unul dintre sectoarele");
                 f->salvezBBClick();
             }
             f->modifLocalitateaEB->setText("SECTOR2");
             f->salvezBBClick();
         },
         "adrfirma || '|' || localitatea || '|' || codjudet", "Str. Noua|SECTOR2|B"},
        {[&] { w->CorecteazaNrRegCom1Click(); },
         [](QDialog *d) {
             auto *f = static_cast<TmodifNrRegComFM *>(d);
             // The lower-case "j2/2" finds ALTA's "J2/2", so the search for duplicates ignores
             // case. A duplicate is a question and not a refusal: after Yes the number is stored
             // just as typed.
             f->nrRegComEB->setText("j2/2");
             testsupport::ScriptedDialogs dialoguri;
             dialoguri.expect("Pentru Nr. Registrul Comertului j2/2 este inregistrata firma :\n\n- ALTA\n\n"
                              "Continuati salvarea?",
                              platform::ui::Yes, "Mesaj - Nr.RegistrulComertului existent!");
             f->salvezBBClick();
         },
         "nrregcom", "j2/2"},
        {[&] { w->CorecteazaCif1Click(); },
         [](QDialog *d) {
             auto *f = static_cast<TmodifCifFM *>(d);
             f->cifNouEB->setText(" RO2 ");
             f->salvezBBClick();
         },
         "codfiscal", "RO2"},
        {[&] { w->ContAnalitic1Click(); },
         [](QDialog *d) {
             auto *f = static_cast<TmodifContAnaliticFirmaFM *>(d);
             // Blanks count as no account: the column becomes NULL and not an empty text.
             f->contAnaliticNouEB->setText("   ");
             f->salvezBBClick();
         },
         "coalesce(contanalitic, 'NULL')", "NULL"},
        {[&] { w->SchimbaZona1Click(); },
         [](QDialog *d) {
             auto *f = static_cast<TmodifZonaFirmaFM *>(d);
             f->zonaDBLCB->setCurrentIndex(0);
             // The partner keeps the id of the zone, so the check below looks up its name through
             // a subquery tied to the firma row that camp() reads.
             f->salvezBBClick();
         },
         "(SELECT zona FROM zona z WHERE z.idzona = firma.idzona)", "EST"},
    };
    for (const Caz &c : cazuri) {
        // The list is loaded again before each case, so every window opens on the values left by
        // the cases before it.
        pe(id);
        bool deschisa = false;
        // Receives the dialog that the command opens and plays the user's part. The guard is
        // declared inside the loop, so each case has its own hook.
        testsupport::ModalHookGuard garda([&](QDialog *d) {
            deschisa = true;
            c.utilizator(d);
            return 0;
        });
        c.comanda();
        // Without this check a command that opens nothing would show up just as a wrong column
        // value.
        EXPECT_TRUE(deschisa) << c.verificare;
        EXPECT_EQ(camp(id, c.verificare), c.asteptat) << c.verificare;
    }
    // The first correction is still in place after the other five, so none of them wrote the old
    // name back.
    EXPECT_EQ(camp(id, "denfirma"), "NOUA 'SRL'");

    // A sixth issued invoice brings the question before the four identity corrections; No stops them.
    documente(id, 0, 1);
    pe(id);
    // Should a window open in spite of No, the hook reports a failure and returns, and the test
    // does not hang.
    testsupport::ModalHookGuard garda([](QDialog *) -> int {
        ADD_FAILURE() << "no correction window after No";
        return 0;
    });
    for (const auto &comanda : std::vector<std::function<void()>>{
             [&] { w->CorecteazaDenumirea1Click(); }, [&] { w->CorecteazaAdresa1Click(); },
             [&] { w->CorecteazaNrRegCom1Click(); }, [&] { w->CorecteazaCif1Click(); }}) {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerNo("Au fost emise mai mult de 5 documente pentru aceasta firma.");
        comanda();
    }
}

TEST_F(ComenziFirmaTest, VatOnCollectionPeriodsMarkAndUnmarkThePartnersDeliveryNoteInvoices)
{
    const int id = firma({{"denfirma", "TVA INCASARE"}});
    const int alta = firma({{"denfirma", "ALTA"}});
    const auto factura = [&](int idFirma, const char *tip, const char *data) {
        return company.insertRow("factura", {{"idfirma", idFirma}, {"tipdoc", tip}, {"datafactura", data}},
                                 "idfactura");
    };
    // The dates surround both ends of the period 2024-03-01 to 2024-06-30: the day before it, its
    // first day, its last day and the day after. The last two invoices fall inside it but have
    // another type or another partner, so they must stay unmarked.
    const QString inainte = factura(id, "FM", "2024-02-29");
    const QString laStart = factura(id, "FM", "2024-03-01");
    const QString laFinal = factura(id, "FM", "2024-06-30");
    const QString dupaFinal = factura(id, "FM", "2024-07-01");
    const QString altTip = factura(id, "FS", "2024-04-01");
    const QString altaFirma = factura(alta, "FM", "2024-04-01");
    // Lists the marked invoices of both partners by id. The expected lists are written in the
    // order of insertion, so the comparison relies on ids that grow with it.
    const auto marcate = [&] {
        return company.scalar("SELECT string_agg(idfactura::text, ',' ORDER BY idfactura) FROM factura WHERE "
                              "tvalaincasare = 1");
    };

    pe(id);
    // Builds the user's part for the date window: pick the given day, confirm, and expect the
    // success message.
    const auto cuData = [](QDate data) {
        return [data](QDialog *d) {
            auto *f = static_cast<TprelClientiDataTVALaIncasareFM *>(d);
            f->CalendarX->setSelectedDate(data);
            testsupport::ScriptedDialogs dialoguri;
            dialoguri.expect("Operatiune reusita!\r\n", platform::ui::Ok, "Atentie");
            f->BitBtn1Click();
            return 0;
        };
    };
    {
        testsupport::ModalHookGuard garda(cuData(QDate(2024, 3, 1)));
        // False opens a period. It has no end yet, so the invoices from March 1 onwards are
        // marked, the one of July 1 included.
        w->TvaIncasare1Click(false);
    }
    EXPECT_EQ(marcate(), QStringList({laStart, laFinal, dupaFinal}).join(","));
    EXPECT_EQ(w->firmaTvaLaIncasareQ->recordCount(), 1);
    {
        testsupport::ModalHookGuard garda(cuData(QDate(2024, 6, 30)));
        // True closes the period that is open. The invoice of July 1 loses its mark, while that of
        // June 30 keeps it, because the last day belongs to the period.
        w->TvaIncasare1Click(true);
    }
    EXPECT_EQ(marcate(), QStringList({laStart, laFinal}).join(","));
    // A single row with both dates: closing completes the row made at the start and does not add
    // another.
    EXPECT_EQ(company.scalar("SELECT datastart || '/' || dataend FROM firmatvalaincasare"), "2024-03-01/2024-06-30");
    // These three ids appear in no expected list; it is their absence from marcate() that is
    // checked.
    Q_UNUSED(inainte);
    Q_UNUSED(altTip);
    Q_UNUSED(altaFirma);
}

} // namespace
