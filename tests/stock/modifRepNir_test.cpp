// The line-correction window of a saved goods-received note, opened from the
// register: the correction interval, a line replaced through the line panel
// with less than was sold from it, a line deleted, a line entered into stock
// later, and the refusals of the checks.
#include "stock/modifRepNir.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/widgets.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "stock/nirVechi.h"
#include "stock/prelNir.h"
#include "stock/nirSalvatFixtura.h"
#include "support/fixturaNir.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using platform::ui::Ok;
using platform::ui::Yes;

// Each test drives the real windows over a test database: it saves notes and sometimes a sale,
// opens the correction window through deschide(), types a line, calls the click handlers directly,
// then compares database rows as text. In those texts columns are parted by "|", rows by ";", and
// a null shows as "~".
class ModifRepNirTest : public NirSalvatTest {
protected:
    void SetUp() override
    {
        NirSalvatTest::SetUp();
        // Numbers here are typed and compared with a decimal comma, such as "10,02" and "60,00",
        // so the platform's format settings are taken from the utility window before any test body
        // runs.
        platform::formatSettings() = utilityFM()->setariFormat;
    }

    // The register on today's notes, on the note given, and the correction
    // window as the register opens it (its modal loop answered at once).
    TmodifRepNirFM *deschide(const QString &nrdoc)
    {
        // The period boxes are emptied before show(), so that no dates left in them decide which
        // notes are listed.
        TnirVechiFM *r = nirVechiFM();
        r->delaEB->clear();
        r->panalaEB->clear();
        r->show();
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
        // form. A note that is not found is therefore reported, but the steps below still run.
        EXPECT_TRUE(r->nirVechiQ->locate(QStringLiteral("nrdoc"), nrdoc));
        testsupport::ModalHookGuard hook([](QDialog *) { return int(QDialog::Accepted); });
        r->AdaugareStergerereperdinNIR1Click();
        TmodifRepNirFM *w = modifRepNirFM();
        // The hook answers in place of the modal loop, so the window is shown and loaded here by
        // hand. Tests that ask Panel1->isVisible() depend on this show(), since a child of a
        // hidden window is never visible.
        w->show();
        w->incarcaNir();
        return w;
    }

    // A line typed into the correction window, box by box in the order an
    // operator fills them; an empty reception rate leaves the box as it is.
    struct LinieTastata
    {
        // The defaults agree with each other: 2 x 5 gives the supplier total of 10, and a price of
        // 8 over 5 is a markup of 60%. A test that changes the quantity must change the total as
        // well, since the save compares them; 4 pieces need 20.
        QString cantitate = QStringLiteral("2");
        QString pretFurnizor = QStringLiteral("5");
        QString totalFurnizor = QStringLiteral("10");
        QString tvaFurnizor = QStringLiteral("19");
        QString tvaReceptie = QStringLiteral("19");
        bool faraTva = false;
        QString pretReceptie = QStringLiteral("8");
    };
    // The markup box is left alone. The caller must fill adaosEB or run calculeazaAdaos()
    // afterwards, because a save without a markup is refused.
    static void tasteaza(TmodifRepNirFM *w, const LinieTastata &l)
    {
        // One quantity goes into both the supplier and the reception box, so these lines never
        // have a difference between invoiced and received pieces.
        w->cant1EB->setText(l.cantitate);
        w->cant2EB->setText(l.cantitate);
        w->pret1EB->setText(l.pretFurnizor);
        w->totalFaraTVAFurnizEB->setText(l.totalFurnizor);
        w->tva1EB->setText(l.tvaFurnizor);
        if (!l.tvaReceptie.isEmpty())
            w->tva2EB->setText(l.tvaReceptie);
        // False does not select the price with VAT; it leaves the radio buttons as the window has
        // them.
        if (l.faraTva)
            w->faraTvaRB->setChecked(true);
        w->pret2EB->setText(l.pretReceptie);
    }

    // Which entry lines an exit was charged to, as "iddoc|poznir|quantity". The path runs from the
    // exit movement through miscarestoc to the entry movement and its note line. Exit quantities
    // are stored negative, hence the sign change. Rows are ordered by note only, so two lines of
    // one note would come in no fixed order.
    QString alocari(int idIesire)
    {
        return randuri(QStringLiteral("SELECT rn.iddoc, rn.poznir, trim_scale(-ms.cantitate_iesire) FROM miscarestoc ms "
                                      "JOIN miscare me ON me.idmiscare = ms.idmiscare_intrare JOIN reperenir rn ON "
                                      "rn.idrepernir = me.idrepernir WHERE ms.idmiscare_iesire = %1 ORDER BY rn.iddoc")
                           .arg(idIesire));
    }
};

TEST_F(ModifRepNirTest, TheCorrectionIntervalDecidesWhetherTheWindowOpens)
{
    salveazaNir(QStringLiteral("1"));
    // Setting 16 holds the number of days in which corrections are allowed. With 3, the two cases
    // below stand on either side of the limit: a note 3 days old still opens, one 4 days old does
    // not.
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 3 WHERE idsetaridiverse = 16"));
    struct Caz
    {
        int zile;
        bool deschide;
    };
    for (const Caz c : {Caz{3, true}, Caz{4, false}}) {
        SCOPED_TRACE(c.zile);
        // The statement has no WHERE and moves every document, which is enough here because the
        // test saves a single note.
        company.exec(QStringLiteral("UPDATE doc SET datadoc = CURRENT_DATE - %1").arg(c.zile));
        testsupport::ScriptedDialogs dialogs;
        if (!c.deschide)
            dialogs.expect(QStringLiteral("Nu puteti modifica NIR-ul selectat.\r\nIntervalul de 3 zile permis pentru "
                                          "corectii s-a depasit!"),
                           Ok, QStringLiteral("Atentionare"));
        TnirVechiFM *r = nirVechiFM();
        // deschide() looks among today's notes and would miss this one, now dated 3 or 4 days
        // back, so the register is given its number instead.
        r->nrNIREB->setText(QStringLiteral("NR21"));
        r->show();
        r->BitBtn2Click();
        // The hook counts the modal windows opened. That count separates a refusal from an
        // opening, as the message alone would not show that the window stayed shut.
        int deschideri = 0;
        testsupport::ModalHookGuard hook([&](QDialog *) {
            ++deschideri;
            return int(QDialog::Accepted);
        });
        r->AdaugareStergerereperdinNIR1Click();
        EXPECT_EQ(deschideri, c.deschide ? 1 : 0);
    }
}

// Product A comes in twice, 10 on each note, and the sale of 6 is charged to the first note.
// Cutting that line to 4 leaves 2 sold pieces without cover, which must move to the second note
// when the stock is rebuilt.
TEST_F(ModifRepNirTest, ALineReplacedWithLessThanWasSoldChargesTheRestToTheNextNote)
{
    const int nir1 = salveazaNir(QStringLiteral("10"), true);
    const int nir2 = salveazaNir(QStringLiteral("10"));
    const int iesire = vinde(QStringLiteral("6"));
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    EXPECT_TEXT(w->nrNirLL->text(), "NR21");
    EXPECT_TEXT(w->tipDocLL->text(), "Factura");
    EXPECT_EQ(w->reperenirQ->recordCount(), 2);

    w->BitBtn3Click();
    EXPECT_TRUE(w->Panel1->isVisibleTo(w));
    // The position offered is the one after the note's two lines, ready for an addition. A
    // replacement has to overwrite it, as done below with 1.
    EXPECT_TEXT(w->pozNirEB->text(), "3");
    w->codEB->setText(QStringLiteral("A1"));
    // setText() moves no focus, so the exit handler that looks up the code and fills in name and
    // product id is called directly.
    w->codEBExit();
    EXPECT_TEXT(w->denEB->text(), "Produs A");
    EXPECT_TEXT(w->idreperEB->text(), QString::number(idProdusA));
    LinieTastata linie;
    linie.cantitate = QStringLiteral("4");
    // 4 x 5, kept in step with the quantity so that the save does not ask about a differing total.
    linie.totalFurnizor = QStringLiteral("20");
    linie.faraTva = true;
    tasteaza(w, linie);
    w->calculeazaAdaos();
    // Both prices are without VAT here, so the markup is (8 - 5) / 5 = 60%.
    EXPECT_TEXT(w->adaosEB->text(), "60,00");
    w->inlocuiesteRB->setChecked(true);
    w->pozNirEB->setText(QStringLiteral("1"));
    testsupport::salveazaPoza(w);
    {
        // No dialog is scripted: this save is expected to go through without a question.
        testsupport::ScriptedDialogs dialogs;
        w->salvBBClick();
    }
    EXPECT_FALSE(w->Panel1->isVisibleTo(w));
    // The replaced line keeps position 1. All 4 pieces are sold, so 0 remain, and its value is 4 x
    // 8 = 32. The other line must come through unchanged.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT poznir, denprodus, trim_scale(cantrecep), trim_scale(stoc_ramas_recep), "
                                       "trim_scale(totalftvarecep) FROM reperenir WHERE iddoc = %1 ORDER BY poznir")
                            .arg(nir1)),
                "1|Produs A|4|0|32;2|Cafea|4|4|16");
    // The exit of 6 is now split, 4 on the corrected line and 2 on the next note.
    EXPECT_TEXT(alocari(iesire), QStringLiteral("%1|1|4;%2|1|2").arg(nir1).arg(nir2));
    // The note's totals are recomputed from both lines. On the reception side 32 + 16 = 48; on the
    // supplier side the new line brings 20 of the 30.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(totvalrecepftva), trim_scale(totvalfurnizftva) FROM totalurinir "
                                    "WHERE iddoc = %1")
                         .arg(nir1)),
                "48|30");
    EXPECT_TEXT(w->valReceptieFaraTVaNouLL->text(), "48,00");
}

TEST_F(ModifRepNirTest, TheChecksStopTheSaveBeforeAnythingIsWritten)
{
    salveazaNir(QStringLiteral("10"), true);
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    // Line ids are compared together with positions, so an inserted line, a renumbering or a line
    // deleted and written again would all show up as a difference.
    const QString inainte = randuri(QStringLiteral("SELECT idrepernir, poznir FROM reperenir ORDER BY 1"));
    struct Caz
    {
        const char *nume;
        // Spoils one thing in a line that is otherwise valid, so the message can come only from
        // the check named.
        std::function<void()> pregateste;
        const char *mesaj;
    };
    // Fills a line that would pass every check, starting from emptied boxes so that nothing
    // spoiled by the previous case remains. It is set to be added at position 1, and the markup of
    // 60 matches the default prices.
    auto completeaza = [w] {
        w->golesteCampuri();
        w->codEB->setText(QStringLiteral("A1"));
        w->codEBExit();
        tasteaza(w, {});
        w->adaosEB->setText(QStringLiteral("60"));
        w->adaugaRB->setChecked(true);
        w->pozNirEB->setText(QStringLiteral("1"));
    };
    // Position 2 holds the other product of the note, which is why replacing it with product A is
    // refused.
    const Caz cazuri[] = {
        {"replacing another product", [&] { w->inlocuiesteRB->setChecked(true); w->pozNirEB->setText("2"); },
         "Produsul care doriti sa il inlocuiti nu este acelasi"},
        {"replacing without a position", [&] { w->inlocuiesteRB->setChecked(true); w->pozNirEB->clear(); },
         "Specificati pozitia in NIR care doriti sa o inlocuiti"},
        {"no name", [&] { w->denEB->clear(); }, "Tastati denumirea produsului! "},
        {"a quantity that is no number", [&] { w->cant2EB->setText("2x"); }, "Cantitatea receptionata nu este corecta"},
        {"no supplier total", [&] { w->totalFaraTVAFurnizEB->clear(); },
         "Total valoare fara TVA la furnizor nu este completata!"},
        {"no reception price", [&] { w->pret2EB->clear(); }, "Pretul la receptie nu este completat"},
        {"no markup", [&] { w->adaosEB->clear(); }, "Completati adaosul comercial !"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // The valid line has to come first, since it would overwrite what the case spoils.
        completeaza();
        c.pregateste();
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QLatin1String(c.mesaj));
        w->salvBBClick();
        dialogs.verify();
        EXPECT_TEXT(randuri(QStringLiteral("SELECT idrepernir, poznir FROM reperenir ORDER BY 1")), inainte);
    }
    // Supplier quantity x price against the supplier total: a cent passes,
    // two cents ask.
    completeaza();
    // 2 x 5 = 10 against 10,02. The question is answered No, which must leave the note as it was.
    w->totalFaraTVAFurnizEB->setText(QStringLiteral("10,02"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo(QStringLiteral("DIFERA de Total Fara TVA la Furnizor"));
        w->salvBBClick();
    }
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idrepernir, poznir FROM reperenir ORDER BY 1")), inainte);
    completeaza();
    w->totalFaraTVAFurnizEB->setText(QStringLiteral("10,01"));
    {
        testsupport::ScriptedDialogs dialogs;
        w->salvBBClick();
    }
    // Adding at position 1 pushes the existing lines down to 2 and 3 instead of overwriting the
    // first.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT poznir, denprodus FROM reperenir ORDER BY poznir")),
                "1|Produs A;2|Produs A;3|Cafea");
}

TEST_F(ModifRepNirTest, DeletingASoldLineAsksAboutTheRebuildAndALineLeftOutEntersStockLater)
{
    // The last argument leaves the note's second line without a product, so that line has no stock
    // movement.
    const int nir1 = salveazaNir(QStringLiteral("10"), true, false);
    salveazaNir(QStringLiteral("10"));
    const int iesire = vinde(QStringLiteral("3"));
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    // The line without a product is out of stock and cannot enter it.
    w->reperenirQ->setRecNo(1);
    // Both calls are made with the same record current and differ only in their argument, yet the
    // answers are opposite. A change to esteLinieInStoc() must keep that difference.
    EXPECT_FALSE(w->esteLinieInStoc(1));
    EXPECT_TRUE(w->esteLinieInStoc(0));

    // The delete works on the current record, so the cursor goes back to the line the sale was
    // charged to. Only a line with exits brings up the question about rebuilding.
    w->reperenirQ->setRecNo(0);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Pentru acest produs s-au efectuat iesiri."))
            .expect(QStringLiteral("Reperul a fost sters din NIR"), Ok, QStringLiteral("SUCCES"));
        w->stergeBBClick();
    }
    // The remaining line moves up from position 2 to 1, so positions stay without gaps.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT poznir, denprodus FROM reperenir WHERE iddoc = %1").arg(nir1)),
                "1|Cafea");
    // With its entry line gone, the whole exit of 3 passes to the second note. Its id is taken as
    // nir1 + 1, which holds only while the two notes are saved one right after the other.
    EXPECT_TEXT(alocari(iesire), QStringLiteral("%1|1|3").arg(nir1 + 1));
    {
        // One line is left now. Deleting it would empty the note, so only the refusal is expected
        // and no question before it.
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("NU puteti sterge toate reperele din NIR!"));
        w->stergeBBClick();
    }

    // A catalogue line taken out of stock enters it again from the menu.
    company.exec(QStringLiteral("DELETE FROM miscare WHERE idrepernir = (SELECT idrepernir FROM reperenir WHERE iddoc = "
                                "%1 AND poznir = 1)")
                     .arg(nir1 + 1));
    TmodifRepNirFM *w2 = deschide(QStringLiteral("NR22"));
    // The menu's popup handler runs before the item's, in the order a user would cause.
    w2->PopupMenu1Popup();
    w2->AdaugapozitiaselectatainSTOC1Click();
    // The count stands beside the sum so that a line entered twice would be noticed: one movement,
    // for the note line's 10 pieces.
    EXPECT_TEXT(rand(QStringLiteral("SELECT count(*), trim_scale(sum(cantitate)) FROM miscare WHERE iddoc = %1")
                         .arg(nir1 + 1)),
                "1|10");
}

TEST_F(ModifRepNirTest, TheVatRatesAndTheMarkupAreCheckedBeforeTheSave)
{
    salveazaNir(QStringLiteral("10"));
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    const QString inainte = randuri(QStringLiteral("SELECT idrepernir, poznir FROM reperenir ORDER BY 1"));
    struct Caz
    {
        const char *nume;
        // Written to setting 4 before the panel is opened for the case; 1 marks a company without
        // VAT.
        int optiune4;
        const char *tvaFurnizor;
        const char *tvaReceptie;
        const char *adaos;
        const char *intrebare; // answered No, or a message
        // The button the dialog must offer as default. The doubtful rates default to No, so that
        // pressing Enter by habit does not save them.
        int implicit;
    };
    // Each case is built to reach its own check. The unknown rate of 7 is used on both sides,
    // because differing supplier and reception rates raise a question of their own. In the last
    // case the prices give (8 - 5) / 5 = 60%, not the 61 typed.
    const Caz cazuri[] = {
        {"company without VAT, reception rate not 0", 1, "19", "19", "60",
         "ATENTIE!\r\nCota de TVA la receptie este  diferita de 0?\r\n  Corect?", platform::ui::No},
        {"supplier rate unknown", 0, "7", "7", "60", "Cota de TVA la FURNIZOR completata ne se regaseste",
         platform::ui::No},
        {"markup that the prices do not give", 0, "19", "19", "61",
         "Calculul adaosului nu se verifica\nDin calcule rezulta Adaos comercial = 60,00%", platform::ui::Ok},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = %1 WHERE idsetaridiverse = 4")
                         .arg(c.optiune4));
        // The button toggles the panel. A refused save leaves it open, so the first click may
        // close it, and the second then opens it afresh.
        w->BitBtn3Click();
        if (!w->Panel1->isVisible())
            w->BitBtn3Click();
        w->codEB->setText(QStringLiteral("A1"));
        w->codEBExit();
        LinieTastata linie;
        linie.tvaFurnizor = QString::fromUtf8(c.tvaFurnizor);
        linie.tvaReceptie = QString::fromUtf8(c.tvaReceptie);
        tasteaza(w, linie);
        w->adaosEB->setText(QString::fromUtf8(c.adaos));
        // No button has this value here, so it still reads -1 if no dialog was asked at all.
        int implicit = -1;
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QString::fromUtf8(c.intrebare), c.implicit == platform::ui::Ok ? Ok : platform::ui::No);
        // A link placed in front of the scripted dialogs: it notes the default button of each
        // request, then passes the request on for the script to check and answer.
        struct Implicit : platform::ui::DialogService
        {
            platform::ui::DialogService *urm;
            int *implicit;
            int ask(const platform::ui::DialogRequest &r) override
            {
                *implicit = r.defaultButton;
                return urm->ask(r);
            }
        } inregistreaza;
        inregistreaza.urm = &dialogs;
        inregistreaza.implicit = &implicit;
        // The service in place is remembered and put back straight after the save. The recorder is
        // a local of this loop pass, and leaving it installed would leave the service pointing at
        // a destroyed object.
        platform::ui::DialogService *anterior = platform::ui::dialogService();
        platform::ui::setDialogService(&inregistreaza);
        w->salvBBClick();
        platform::ui::setDialogService(anterior);
        dialogs.verify();
        EXPECT_EQ(implicit, c.implicit);
        EXPECT_TEXT(randuri(QStringLiteral("SELECT idrepernir, poznir FROM reperenir ORDER BY 1")), inainte);
    }
}

TEST_F(ModifRepNirTest, AProductTypedByHandIsRecordedWithItsLocationGroupAndExpiry)
{
    TprincipalFM *p = principalFM();
    // The options are set on the main window before the correction window is opened. The second
    // half of the test clears option 72 and expects the location box to be hidden.
    p->optiune68 = 1;
    p->optiune72 = 1;
    p->optiune73 = 1;
    // The location belongs to the same idGestiune as the note, and its id is what the saved line
    // must carry.
    const int raft = company
                         .insertRow(QStringLiteral("locgestiune"),
                                    {{"denlocgestiune", "Raft 1"}, {"idgestiune", idGestiune}, {"activa", 1}},
                                    "idlocgestiune")
                         .toInt();
    const int grupa = company
                          .insertRow(QStringLiteral("grupaprodus"), {{"dengrupaprodus", "Ceaiuri"}, {"activ", 1}},
                                     "idgrupaprodus")
                          .toInt();
    const int nir = salveazaNir(QStringLiteral("10"));
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    // The code is typed without running its exit handler, so nothing is looked up and name, unit
    // and prices stay as typed. The figures agree: 3 x 2 = 6 for the supplier total, and (3 - 2) /
    // 2 = 50% markup.
    auto linieNoua = [w](const QString &denumire, bool inCatalog) {
        w->BitBtn3Click();
        if (!w->Panel1->isVisible())
            w->BitBtn3Click();
        w->denEB->setText(denumire);
        w->umLCB->setKeyValue(QStringLiteral("BUC"));
        w->codEB->setText(QStringLiteral("CV1"));
        w->cant1EB->setText(QStringLiteral("3"));
        w->cant2EB->setText(QStringLiteral("3"));
        w->pret1EB->setText(QStringLiteral("2"));
        w->totalFaraTVAFurnizEB->setText(QStringLiteral("6"));
        w->tva1EB->setText(QStringLiteral("19"));
        w->tva2EB->setText(QStringLiteral("19"));
        w->faraTvaRB->setChecked(true);
        w->pret2EB->setText(QStringLiteral("3"));
        w->adaosEB->setText(QStringLiteral("50"));
        w->salveazaProdusCB->setChecked(inCatalog);
    };
    // Recorded in the catalogue, its name with the code, lot and expiry, the
    // location chosen and the group left to the list's first.
    linieNoua(QStringLiteral("Ceai verde"), true);
    EXPECT_TRUE(w->dataExpirareEB->isVisibleTo(w));
    w->afiseazaCodProdusCB->setChecked(true);
    w->lotEB->setText(QStringLiteral("L7"));
    w->lotCB->setChecked(true);
    w->dataExpirareEB->setText(QStringLiteral("31.12.2030"));
    w->dataExpirareCB->setChecked(true);
    w->locatieDBLCB->setKeyValue(QString::number(raft));
    {
        testsupport::ScriptedDialogs dialogs;
        w->salvBBClick();
    }
    // Name and code must both match, which shows that the two tables of the catalogue were written
    // and linked.
    const QString idNou = company.scalar(QStringLiteral(
        "SELECT n.idreper FROM nomenclator n JOIN denreper d ON d.iddenreper = n.iddenreper WHERE d.denreper_ro = "
        "'Ceai verde' AND n.cod = 'CV1'"));
    // The id goes into the queries below as text; an empty one would make them invalid SQL, so the
    // test stops here.
    ASSERT_FALSE(idNou.isEmpty());
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pret), faratva, codvaluta FROM gest_nom WHERE idreper = %1 AND "
                                    "idgestiune = %2")
                         .arg(idNou)
                         .arg(idGestiune)),
                "3|1|RON");
    // The stored name is built in a fixed order: the typed name, then code, lot and expiry, each
    // in brackets. Lot and expiry are also stored in their own columns, the date typed as
    // 31.12.2030 becoming 2030-12-31.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idreper, denprodus, lot, dataexpirare, idlocgestiune, idgrupaprodus FROM "
                                    "reperenir WHERE iddoc = %1 AND poznir = 2")
                         .arg(nir)),
                QStringLiteral("%1|Ceai verde (CV1) (Lot L7) (Data Expirare 31.12.2030)|L7|2030-12-31|%2|%3")
                    .arg(idNou)
                    .arg(raft)
                    .arg(grupa));
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(sum(cantitate)) FROM miscare WHERE idreper = %1").arg(idNou)),
                "3");

    // Not recorded: no product, no stock; a hidden location box stores 0.
    p->optiune72 = 0;
    // The code is the same CV1 as before, under a new name. Left out of the catalogue, the line
    // must not be tied to the product just recorded.
    linieNoua(QStringLiteral("Ceai negru"), false);
    EXPECT_FALSE(w->locatieDBLCB->isVisibleTo(w));
    {
        testsupport::ScriptedDialogs dialogs;
        w->salvBBClick();
    }
    // The search is for the bare name, so it also shows that the code, lot and expiry ticked for
    // the previous line were not carried over. The product id is null and there is no movement.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idreper, idlocgestiune, (SELECT count(*) FROM miscare m WHERE m.idrepernir "
                                    "= r.idrepernir) FROM reperenir r WHERE denprodus = 'Ceai negru'")),
                "~|0|0");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM denreper WHERE denreper_ro = 'Ceai negru'")), "0");
}

TEST_F(ModifRepNirTest, ANoteOfACompanyThatDoesNotPayVatKeepsTheSupplierPricesWithVat)
{
    const int nir = salveazaNir(QStringLiteral("10"));
    // The flag is set on the saved note before the window loads it.
    company.exec(QStringLiteral("UPDATE doc SET neplatitortva = 1 WHERE iddoc = %1").arg(nir));
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    struct Caz
    {
        const char *adaos;
        bool pretInCatalog;
        const char *asteptat; // pretftvafurniz|totalftvafurniz|totaltvafurniz|adaosunitar|totalftvarecep|faratvafurniz|neplatitortva
    };
    // Supplier prices take in their 19% VAT: 5 becomes 5.95 and 10 becomes 11.9, with the separate
    // VAT total at 0. The unit markup is 8 - 5.95 = 2.05. With a markup the reception value is 2 x
    // 8 = 16.
    const Caz cazuri[] = {
        {"30", true, "5.95|11.9|0|2.05|16|0|1"},
        // Without markup the reception value is the supplier's, with its VAT.
        {"0", false, "5.95|11.9|0|2.05|11.9|0|1"},
    };
    // The note's own line holds position 1; each case adds one more, at 2 and then 3, and reads
    // back that position.
    int pozitie = 1;
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.adaos);
        ++pozitie;
        w->BitBtn3Click();
        if (!w->Panel1->isVisible())
            w->BitBtn3Click();
        w->codEB->setText(QStringLiteral("A1"));
        w->codEBExit();
        EXPECT_TEXT(w->tva2EB->text(), "0");
        EXPECT_TRUE(w->actualizeazaPretCB->isVisibleTo(w));
        w->actualizeazaPretCB->setChecked(c.pretInCatalog);
        LinieTastata linie;
        linie.tvaReceptie.clear(); // the company's 0 stays
        linie.faraTva = true;
        tasteaza(w, linie);
        w->adaosEB->setText(QString::fromUtf8(c.adaos));
        {
            testsupport::ScriptedDialogs dialogs;
            // The supplier's 19 against a reception rate of 0 raises two questions, first about
            // the difference and then about a rate that is not in the list. Both need a Yes for
            // the save to go on.
            dialogs.answerYes(QStringLiteral("TVA la furnizor difera de TVA-ul la beneficiar! Corect?"))
                .answerYes(QStringLiteral("Cota de TVA la RECEPTIE completata ne se regaseste"));
            if (c.pretInCatalog)
                dialogs.expect(QStringLiteral("Pretul produsului a fost actualizat in nomenclator!"));
            w->salvBBClick();
        }
        EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pretftvafurniz), trim_scale(totalftvafurniz), "
                                        "trim_scale(totaltvafurniz), trim_scale(adaosunitar), trim_scale(totalftvarecep), "
                                        "faratvafurniz, neplatitortva FROM reperenir WHERE iddoc = %1 AND poznir = %2")
                             .arg(nir)
                             .arg(pozitie)),
                    QString::fromUtf8(c.asteptat));
    }
    // The first case, which had the box ticked, wrote the reception price of 8 to the catalogue,
    // marked as without VAT.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pret), faratva FROM gest_nom WHERE idreper = %1 AND idgestiune "
                                    "= %2")
                         .arg(idProdusA)
                         .arg(idGestiune)),
                "8|1");
}

TEST_F(ModifRepNirTest, TheExpiryDateChangesOnlyWithADateConfirmed)
{
    const int nir = salveazaNir(QStringLiteral("10"));
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    struct Caz
    {
        bool ok;
        const char *asteptat;
    };
    // The order matters. The first case stores a date; the second picks another one and cancels,
    // so the stored date must still be the first.
    for (const Caz c : {Caz{true, "2031-03-05"}, Caz{false, "2031-03-05"}}) {
        SCOPED_TRACE(c.ok);
        // Stands in for the user at the calendar: it selects a day in both cases, but presses OK
        // only in the first. The value returned is what the caller gets as the modal result.
        testsupport::ModalHookGuard hook([&](QDialog *d) {
            auto *cal = qobject_cast<TcalendarFM *>(d);
            EXPECT_NE(cal, nullptr);
            cal->MonthCalendar1->setSelectedDate(c.ok ? QDate(2031, 3, 5) : QDate(2032, 1, 1));
            if (c.ok)
                cal->okBBClick();
            return int(c.ok ? QDialog::Accepted : QDialog::Rejected);
        });
        w->reperenirQ->setRecNo(0);
        w->Modificadataexpirareproduslapozitiaselectata1Click();
        EXPECT_TEXT(rand(QStringLiteral("SELECT dataexpirare FROM reperenir WHERE iddoc = %1").arg(nir)),
                    QString::fromUtf8(c.asteptat));
    }
}

TEST_F(ModifRepNirTest, ALineWithoutAProductEntersStockWithAProductMadeFromIt)
{
    const int nir = salveazaNir(QStringLiteral("10"), true, false);
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    // Row counts of the three catalogue tables and of the stock movements in one text, so that a
    // refusal that left behind even one of them would be seen.
    const QString catalog = QStringLiteral("SELECT (SELECT count(*) FROM denreper), (SELECT count(*) FROM nomenclator), "
                                           "(SELECT count(*) FROM gest_nom), (SELECT count(*) FROM miscare)");
    const QString inainte = rand(catalog);
    w->reperenirQ->setRecNo(1);
    ASSERT_FALSE(w->esteLinieInStoc(1));
    const QString intrebare = QStringLiteral("Produsul selectat nu se regaseste in nomenclator. Doriti salvarea automata");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo(intrebare);
        w->AdaugapozitiaselectatainSTOC1Click();
    }
    EXPECT_TEXT(rand(catalog), inainte);
    w->reperenirQ->setRecNo(1);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        w->AdaugapozitiaselectatainSTOC1Click();
    }
    // The new product is made from the line itself: its name, unit, VAT rate, price and
    // idgestiune. The inner joins give no row at all if a catalogue record or the movement is
    // missing. The 1 in the middle is the comparison of idgestiune holding true.
    EXPECT_TEXT(rand(QStringLiteral("SELECT d.denreper_ro, n.um, c.cotatva, n.codvaluta, trim_scale(gn.pret), "
                                    "gn.idgestiune = r.idgestiune, trim_scale(m.cantitate), trim_scale(r.stoc_ramas_recep) "
                                    "FROM reperenir r JOIN nomenclator n ON n.idreper = r.idreper JOIN denreper d ON "
                                    "d.iddenreper = n.iddenreper LEFT JOIN cotatva c ON c.idcotatva = n.idcotatva JOIN "
                                    "gest_nom gn ON gn.idreper = n.idreper JOIN miscare m ON m.idrepernir = r.idrepernir "
                                    "WHERE r.iddoc = %1 AND r.poznir = 2")
                         .arg(nir)),
                "Cafea|BUC|19.00|RON|4|1|4|4");
}

TEST_F(ModifRepNirTest, ALineOfANoteInEuroKeepsItsCurrencyPricesAndRate)
{
    const int nir = salveazaNir(QStringLiteral("10"));
    // The currency is changed on the invoice before the window is opened; the currency boxes are
    // then expected to show.
    company.exec(QStringLiteral("UPDATE factura SET codvaluta = 'EUR'"));
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    w->BitBtn3Click();
    EXPECT_TRUE(w->pretValutaFEB->isVisibleTo(w));
    w->codEB->setText(QStringLiteral("A1"));
    w->codEBExit();
    LinieTastata linie;
    linie.faraTva = true;
    tasteaza(w, linie);
    w->adaosEB->setText(QStringLiteral("60"));
    // Not a number. The save must fail with the offending text in its message and leave the note
    // with its single line.
    w->pretValutaFEB->setText(QStringLiteral("1,5x"));
    w->pretValutaREB->setText(QStringLiteral("1,6"));
    w->cursSchimbEB->setText(QStringLiteral("5"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Eroare la adaugarea unui nou reper in NIR!\r\n1,5x"));
        w->salvBBClick();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM reperenir WHERE iddoc = %1").arg(nir)), "1");
    // Only this box is corrected. The failed save is expected to keep everything else typed, so
    // the second attempt can succeed as it stands.
    w->pretValutaFEB->setText(QStringLiteral("1"));
    {
        testsupport::ScriptedDialogs dialogs;
        w->salvBBClick();
    }
    // At a rate of 5 the currency prices match those in lei: 1 x 5 = 5 for the supplier and 1.6 x
    // 5 = 8 at reception.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pretvaluta), trim_scale(pretvalutareceptie), "
                                    "trim_scale(cursschimb) FROM reperenir WHERE iddoc = %1 AND poznir = 2")
                         .arg(nir)),
                "1|1.6|5");
}

TEST_F(ModifRepNirTest, ANameTheCatalogueKnowsIsSavedAsThatProduct)
{
    const int nir = salveazaNir(QStringLiteral("10"));
    TmodifRepNirFM *w = deschide(QStringLiteral("NR21"));
    w->BitBtn3Click();
    // Typed in lower case and without a code or its exit handler, so the save alone has to find
    // the product by name.
    w->denEB->setText(QStringLiteral("produs a"));
    w->umLCB->setKeyValue(QStringLiteral("BUC"));
    LinieTastata linie;
    linie.faraTva = true;
    tasteaza(w, linie);
    w->adaosEB->setText(QStringLiteral("60"));
    {
        testsupport::ScriptedDialogs dialogs;
        w->salvBBClick();
    }
    // The line takes the catalogue's id and spelling instead of the typed one, and enters stock
    // with one movement.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idreper, denprodus, (SELECT count(*) FROM miscare m WHERE m.idrepernir = "
                                    "r.idrepernir) FROM reperenir r WHERE iddoc = %1 AND poznir = 2")
                         .arg(nir)),
                QStringLiteral("%1|Produs A|1").arg(idProdusA));
}

} // namespace
