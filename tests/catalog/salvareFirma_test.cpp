// Saving a partner from the detail panel of the partner window: every check
// with its message, the duplicate questions, the rows written for a new
// partner and for a completion, and hostile texts in the boxes.
#include "catalog/prelClienti.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Exercises saving a partner from the detail panel, from typed boxes to the rows in firma and
// firmapersoanecontact. Tests usually call completeaza() to get a form that passes the checks,
// change what they are about, then call BitBtn1Click() and look at the messages, the tables and
// the panel. Partners that must exist beforehand are inserted straight into the database. The main
// window's option 153 is shared state that decides whether contact data is compulsory, so it is
// reset around each test.
class SalvareFirmaTest : public ::testing::Test
{
protected:
    // With option 153 at 0 a partner can be saved without a contact; the test that needs the
    // stricter rule raises it itself.
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        principalFM()->optiune175 = 0;
        principalFM()->optiune153 = 0;
        platform::formatSettings() = utilityFM()->setariFormat;
        w = prelClientiFM();
        w->show();
    }
    // Option 153 is put back here too, so that a test which stops halfway through its cases does
    // not leave the contact rule switched on.
    void TearDown() override
    {
        principalFM()->optiune153 = 0;
        platform::ui::destroyAllInstances();
    }

    // Writes past the window's checks, so it can plant partners that are incomplete or duplicate
    // one another. Columns left out of the map are not set.
    int firma(const QVariantMap &valori) { return company.insertRow("firma", valori, "idfirma").toInt(); }
    // The table name is joined into the text because an SQL identifier cannot be a bound
    // parameter; callers pass fixed names.
    int numar(const QString &tabela) { return company.scalar("SELECT count(*) FROM " + tabela).toInt(); }

    // A new partner typed completely, as the checks want it.
    void completeaza()
    {
        // The preparation comes first and the boxes are filled over it. No country is set here,
        // yet saved rows carry RO, so that value comes from the prepared form.
        w->pregatesteFirmaNoua();
        w->codFiscalEB->setText("RO123456");
        w->denClientEB->setText("ALFA SRL");
        w->regComertEB->setText("J12/34/2020");
        w->sediuEB->setText("Str. Lunga 1");
        w->localitateaEB->setText("CLUJ-NAPOCA");
        w->judetLCB->setKeyValue("CJ");
        // The contact boxes end up empty, so a test that fills one of them starts from a partner
        // without any contact data.
        for (QLineEdit *e : {w->functiaEB, w->numeEB, w->telefonEB, w->emailEB})
            e->clear();
    }

    testsupport::CompanyDatabase company;
    TprelClientiFM *w = nullptr;
};

TEST_F(SalvareFirmaTest, EachFailingCheckShowsItsMessageFocusesItsBoxAndWritesNothing)
{
    // One way to spoil a complete form: strica makes the change, mesaj is the message it must
    // raise, and focus is asked after the click for the box that must hold the cursor. Cases that
    // leave out optiune153 run with it at 0.
    struct Caz
    {
        const char *mesaj;
        std::function<void()> strica;
        std::function<QWidget *()> focus;
        int optiune153 = 0;
    };
    // Each case must fail on its own check and no earlier one, so it alters just what that check
    // reads. Blanks alone count as empty: the name and address cases type spaces instead of
    // clearing the box.
    const Caz cazuri[] = {
        {"Completati Denumirea Firmei!", [&] { w->denClientEB->setText("   "); }, [&] { return w->denClientEB; }},
        {"Completati CIF-ul Firmei", [&] { w->codFiscalEB->clear(); }, [&] { return w->codFiscalEB; }},
        {"Completati adresa Firmei!", [&] { w->sediuEB->setText(" "); }, [&] { return w->sediuEB; }},
        {"Alegeti tara!", [&] { w->taraLCB->setCurrentIndex(-1); }, [&] { return w->taraLCB; }},
        {"Completati numele persoanei de contact!", [&] { w->functiaEB->setText("Director"); },
         [&] { return w->numeEB; }},
        {"Completati localitatea", [&] { w->localitateaEB->clear(); }, [&] { return w->localitateaEB; }},
        {"Pentru BUCURESTI se trece unul dintre sectoarele",
         [&] {
             // Both parts are needed: the sector rule applies for county B, and it is the blank in
             // "SECTOR 1" that makes the town fail.
             w->judetLCB->setKeyValue("B");
             w->localitateaEB->setText("SECTOR 1");
         },
         [&] { return w->localitateaEB; }},
        {"Completati datele persoanei de contact! (optiunea 153", [] {}, [&] { return w->functiaEB; }, 1},
        {"Completati telefonul persoanei de contact! (optiunea 153",
         [&] {
             // Function and name are given so that the check for missing contact data passes; the
             // phone is still empty from completeaza(), so the next check stops the save.
             w->functiaEB->setText("Sef");
             w->numeEB->setText("Ion");
         },
         [&] { return w->telefonEB; }, 1},
    };
    for (const Caz &c : cazuri) {
        // A failed save leaves the panel open with the spoiled values, so the form is completed
        // afresh before every case.
        completeaza();
        principalFM()->optiune153 = c.optiune153;
        c.strica();
        // QApplication::focusWidget() returns null while the application has no active window, so
        // the focus check below depends on this call.
        QApplication::setActiveWindow(w);
        {
            testsupport::ScriptedDialogs dialoguri;
            dialoguri.expect(c.mesaj, platform::ui::Ok, "Mesaj");
            w->BitBtn1Click();
        }
        // No partner is planted in this test, so zero means that neither this case nor an earlier
        // one wrote anything. The message is added to tell which case failed.
        EXPECT_EQ(numar("firma"), 0) << c.mesaj;
        EXPECT_EQ(numar("firmapersoanecontact"), 0) << c.mesaj;
        EXPECT_EQ(QApplication::focusWidget(), c.focus()) << c.mesaj;
        EXPECT_FALSE(w->panelJos->isHidden()) << c.mesaj;
    }
    // A sector written as one word passes the Bucharest rule.
    completeaza();
    principalFM()->optiune153 = 0;
    w->judetLCB->setKeyValue("B");
    w->localitateaEB->setText("SECTOR1");
    w->BitBtn1Click();
    EXPECT_EQ(company.scalar("SELECT localitatea || '/' || codjudet FROM firma"), "SECTOR1/B");
}

TEST_F(SalvareFirmaTest, NewPartnerIsSavedWithItsFirstContactAndTheListStandsOnIt)
{
    // A second partner in the list makes the later check on the current row meaningful: the list
    // must move to the new one, not merely have a single row.
    firma({{"denfirma", "ZETA"}, {"codfiscal", "RO9"}});
    company.exec("INSERT INTO zona (zona) VALUES ('NORD'), ('VEST')");
    // VEST is linked to county CJ and NORD to none, so picking CJ has exactly one zone to bring
    // up.
    company.exec("INSERT INTO zonajudet (idzona, codjudet) SELECT idzona, 'CJ' FROM zona WHERE zona = 'VEST'");
    w->afiseazaBBClick();
    w->adaugFirmaBBClick(); // the list's row change closed the panel: open it again
    ASSERT_FALSE(w->panelJos->isHidden());
    completeaza();
    // The zones were inserted after SetUp had shown the window, so the zone list is prepared again
    // before a county is picked.
    w->pregatesteZone();
    // completeaza() already left the county at CJ. Passing through AB, which has no zone link,
    // makes the return to CJ a real change.
    w->judetLCB->setKeyValue("AB");
    w->judetLCB->setKeyValue("CJ"); // the zone follows the county's link
    EXPECT_EQ(w->zonaDBLCB->currentText(), "VEST");
    w->functiaEB->setText(" Director ");
    w->numeEB->setText("Ion Pop");
    w->BitBtn1Click();

    EXPECT_EQ(company.scalar("SELECT denfirma || '|' || codfiscal || '|' || nrregcom || '|' || adrfirma || '|' || "
                             "localitatea || '|' || codjudet || '|' || codtara || '|' || "
                             "(SELECT zona FROM zona z WHERE z.idzona = f.idzona) FROM firma f WHERE denfirma = "
                             "'ALFA SRL'"),
              "ALFA SRL|RO123456|J12/34/2020|Str. Lunga 1|CLUJ-NAPOCA|CJ|RO|VEST");
    // The inner SELECT follows idfirma back to the partner, which shows that the contact was
    // stored with the id just given to ALFA SRL.
    EXPECT_EQ(company.scalar("SELECT functia || '|' || numeprenume || '|' || coalesce(telefon, 'NULL') || '|' || "
                             "(SELECT denfirma FROM firma f WHERE f.idfirma = p.idfirma) FROM firmapersoanecontact p"),
              "Director|Ion Pop|NULL|ALFA SRL");
    EXPECT_EQ(w->listaFirmeQ->field("denfirma").asString(), "ALFA SRL");
    EXPECT_EQ(w->idFirmaCurenta, w->listaFirmeQ->field("idfirma").asInteger());
    // A successful save closes the panel and brings the add button back, the opposite of a failed
    // check, which leaves the panel open.
    EXPECT_TRUE(w->panelJos->isHidden());
    EXPECT_FALSE(w->adaugFirmaBB->isHidden());
    // A foreign partner keeps no county and no zone.
    w->adaugFirmaBBClick();
    completeaza();
    company.exec("INSERT INTO tara (codtara, dentara, descreng) VALUES ('DE', 'GERMANIA', 'GERMANY')");
    // The country was added after the query had been opened, so the query is reopened and handed
    // to the combo again before DE can be chosen.
    w->taraQ->close();
    w->taraQ->open();
    w->taraLCB->setDataset(w->taraQ, "codtara", "dentara");
    w->taraLCB->setKeyValue("DE");
    // The close-up handler is called by hand, as a user picking from the list would cause it;
    // after it the zone box is hidden.
    w->taraLCBCloseUp();
    EXPECT_TRUE(w->zonaDBLCB->isHidden());
    w->denClientEB->setText("GMBH");
    w->codFiscalEB->setText("DE777");
    // ALFA SRL has just been saved with the registry number that completeaza() types, so keeping
    // it would raise the duplicate question. Name and fiscal code are changed for the same reason.
    w->regComertEB->clear();
    w->BitBtn1Click();
    // completeaza() had set county CJ, so the NULL here comes from the save itself and not from an
    // empty box.
    EXPECT_EQ(company.scalar("SELECT codtara || '|' || coalesce(codjudet, 'NULL') || '|' || "
                             "coalesce(idzona::text, 'NULL') FROM firma WHERE denfirma = 'GMBH'"),
              "DE|NULL|NULL");
}

TEST_F(SalvareFirmaTest, DuplicatesAreFoundIgnoringCaseBlanksAndTheROPrefixAndTheUserDecides)
{
    // By name only this partner matches ALFA SRL. By fiscal code all three do: "ro 123456",
    // "123456" and "RO123456" each come down to 123456 without case, blanks and prefix.
    firma({{"denfirma", "Alfa Srl"}, {"codfiscal", "ro 123456"}, {"adrfirma", "Str. Veche"}, {"codjudet", "CJ"}});
    firma({{"denfirma", "BETA"}, {"codfiscal", "123456"}, {"nrregcom", "J1"}});
    firma({{"denfirma", "GAMA"}, {"codfiscal", "RO123456"}, {"enddate", "2020-01-01"}}); // closed ones count too

    completeaza();
    {
        testsupport::ScriptedDialogs dialoguri;
        // The message shows the partner as stored, not as compared, and gives the county by name:
        // code CJ appears as CLUJ.
        dialoguri.expect("Cu denumirea ALFA SRL este inregistrata firma :\n\n- Alfa Srl\n\tCod Inregistrare Fiscala "
                         "ro 123456\n\tAdresa Str. Veche - CLUJ\n\nContinuati salvarea noii firme?",
                         platform::ui::No, "Mesaj - Exista o firma cu acest nume!");
        w->BitBtn1Click();
    }
    EXPECT_EQ(numar("firma"), 3);

    completeaza();
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Cu denumirea ALFA SRL");
        dialoguri.expect("Pentru Codul de Inregistrare Fiscala RO123456 exista firmele: \n\n- Alfa Srl\n", platform::ui::No,
                         "Mesaj - Cod de Inregistrare Fiscala existent!");
        w->BitBtn1Click();
        // Both questions must have been asked before entry 1 is read below, so a shorter list
        // stops the test here instead of being indexed past its end.
        ASSERT_EQ(dialoguri.seen().size(), 2);
        EXPECT_TRUE(dialoguri.seen().at(1).contains("- BETA\n\tNr.Reg. Comertului J1\n"));
        // The total counts every match, 3, although the text lists two of them.
        EXPECT_TRUE(dialoguri.seen().at(1).contains("Total firme gasite 3\n\n"));
        EXPECT_FALSE(dialoguri.seen().at(1).contains("GAMA")); // only the first two are listed
    }
    EXPECT_EQ(numar("firma"), 3);

    completeaza();
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerYes("Cu denumirea ALFA SRL");
        // No third question follows: the typed J12/34/2020 belongs to none of the planted
        // partners, and BETA's number is J1.
        dialoguri.answerYes("Pentru Codul de Inregistrare Fiscala RO123456");
        w->BitBtn1Click();
    }
    EXPECT_EQ(numar("firma"), 4);
}

TEST_F(SalvareFirmaTest, CompletionWritesOnlyTheIdentityFieldsAndAsksOnTheRegistryNumber)
{
    // Registry number, address and county are missing, and those are the fields this completion
    // fills in. The town is present, so it can show that it is left alone.
    const int id = firma({{"denfirma", "INCOMPLETA"}, {"codfiscal", "RO55"}, {"codtara", "RO"},
                          {"localitatea", "ARAD"}});
    firma({{"denfirma", "ALTA"}, {"nrregcom", "J02/5/2001"}});
    w->afiseazaBBClick();
    // modifBBClick() works on the list's current row, so the list is first placed on the
    // incomplete partner.
    ASSERT_TRUE(w->listaFirmeQ->locate("idfirma", id));
    w->modifBBClick();
    EXPECT_TRUE(w->GroupBox1->title().contains("Modificare Firma"));
    EXPECT_EQ(w->BitBtn1->text(), "Salvez modificarile");
    // The box of the stored fiscal code is locked while that of the missing registry number is
    // open; the name cannot be edited either.
    EXPECT_TRUE(w->codFiscalEB->isReadOnly());
    EXPECT_FALSE(w->regComertEB->isReadOnly());
    EXPECT_TRUE(w->denClientEB->isReadOnly());
    // Lower case and a trailing blank still match J02/5/2001. The text is stored as typed, blank
    // included, which is why the message has two blanks before "este" and the saved value ends in
    // one.
    w->regComertEB->setText("j02/5/2001 ");
    w->sediuEB->setText("Bd. Revolutiei 2");
    w->judetLCB->setKeyValue("AR");
    w->localitateaEB->setText("ALTA LOCALITATE"); // not written by a completion
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect("Pentru Nr Registrul Comertului j02/5/2001  este inregistrata firma :\n\n- ALTA\n\n"
                         "Continuati sa salvati modificarile ?",
                         platform::ui::Yes, "Mesaj - Nr.RegistrulComertului existent!");
        w->BitBtn1Click();
    }
    EXPECT_EQ(company.scalar("SELECT denfirma || '|' || codfiscal || '|' || nrregcom || '|' || adrfirma || '|' || "
                             "codjudet || '|' || localitatea FROM firma WHERE idfirma = :id",
                             {{"id", id}}),
              "INCOMPLETA|RO55|j02/5/2001 |Bd. Revolutiei 2|AR|ARAD");
    EXPECT_EQ(w->listaFirmeQ->field("idfirma").asInteger(), id);
}

TEST_F(SalvareFirmaTest, HostileTextsAreSavedExactlyOrRefusedWholeAndSearchesStayParameters)
{
    const QString ghilimele = QStringLiteral("O'Brien \"&\" '); DROP TABLE firma; --");
    // A tab, other control characters and a letter outside ASCII in one text, so that dropping or
    // converting any of them breaks the comparison below.
    const QString control = QString::fromUtf8("A\tB\x01\x1b[0m\x7f\u0103");
    const QString lung(10000, QLatin1Char('x'));

    // Quotes and control characters are stored as typed.
    for (const QString &text : {ghilimele, control}) {
        completeaza();
        w->denClientEB->setText(text);
        w->codFiscalEB->setText(text);
        w->regComertEB->setText(text);
        w->sediuEB->setText(text);
        w->numeEB->setText(text);
        // No answer is scripted. The second text differs from the first in name, fiscal code and
        // registry number, so no duplicate question is due either.
        testsupport::ScriptedDialogs niciunMesaj;
        w->BitBtn1Click();
        // The text is bound as a parameter, so the count is 1 only if all three columns hold
        // exactly what was typed.
        EXPECT_EQ(company.scalar("SELECT count(*) FROM firma WHERE denfirma = :t AND codfiscal = :t AND adrfirma = :t",
                                 {{"t", text}}),
                  "1");
        EXPECT_EQ(company.scalar("SELECT count(*) FROM firmapersoanecontact WHERE numeprenume = :t", {{"t", text}}), "1");
    }
    // 10 kB: the name box keeps its 150 characters; an address too long for its
    // column is refused whole, the contact with it, and the panel stays open.
    w->adaugFirmaBBClick();
    ASSERT_FALSE(w->panelJos->isHidden());
    completeaza();
    w->denClientEB->setText(lung);
    // The registry number is emptied so that the long address is the only thing left to stop this
    // save.
    w->regComertEB->clear();
    EXPECT_EQ(w->denClientEB->text().size(), 150);
    w->sediuEB->setText(lung);
    w->numeEB->setText("Ion");
    {
        testsupport::ScriptedDialogs dialoguri;
        // The title is "Atentie" and not "Mesaj" as for the form checks: the form passed, and the
        // insert itself failed.
        dialoguri.expect("Inserare firma nerealizata!\r\n", platform::ui::Ok, "Atentie");
        w->BitBtn1Click();
    }
    // Two partners and two contacts remain from the loop above. An unchanged contact count shows
    // that the failed save left no contact without its partner.
    EXPECT_EQ(numar("firma"), 2);
    EXPECT_EQ(numar("firmapersoanecontact"), 2);
    EXPECT_FALSE(w->panelJos->isHidden());

    // Every search box takes the same texts as values.
    testsupport::ScriptedDialogs niciunMesaj;
    for (const QString &text : {ghilimele, control, lung}) {
        // Three texts in six boxes give 18 searches, with one box filled at a time so that each
        // text reaches its own condition. Nothing is checked inside the loop; the counts after it
        // show that the table survived.
        for (QLineEdit *caseta : {w->Edit1, w->Edit2, w->cautaPersoanaContactEB, w->cautaTelefonEB, w->cautaEmailEB,
                                  w->cautaCardEB}) {
            for (QLineEdit *e : {w->Edit1, w->Edit2, w->cautaPersoanaContactEB, w->cautaTelefonEB, w->cautaEmailEB,
                                 w->cautaCardEB})
                e->clear();
            caseta->setText(text);
            w->afiseazaBBClick();
        }
    }
    for (QLineEdit *e : {w->Edit1, w->Edit2, w->cautaPersoanaContactEB, w->cautaTelefonEB, w->cautaEmailEB,
                         w->cautaCardEB})
        e->clear();
    // Upper case finds the stored O'Brien, and the apostrophe is treated as part of the name.
    w->Edit1->setText("O'BRIEN");
    w->afiseazaBBClick();
    EXPECT_EQ(w->listaFirmeQ->recordCount(), 1);
    EXPECT_EQ(numar("firma"), 2);
}

TEST_F(SalvareFirmaTest, WindowFitsA1366By768ScreenWithTheNewPartnerPanelOpen)
{
    // A few partners so the picture shows a list; with MERIVALTO_ECRAN set the
    // window is saved as a picture for the documentation.
    const int alfa = firma({{"denfirma", "ALFA DISTRIBUTIE SRL"}, {"codfiscal", "RO14399840"},
                            {"nrregcom", "J12/1234/2001"}, {"adrfirma", "Str. Memorandumului 28"},
                            {"localitatea", "CLUJ-NAPOCA"}, {"codjudet", "CJ"}, {"codtara", "RO"}});
    firma({{"denfirma", "BETA CONSTRUCT SA"}, {"codfiscal", "RO2816464"}, {"nrregcom", "J40/372/1991"},
           {"adrfirma", "Bd. Unirii 12"}, {"localitatea", "SECTOR3"}, {"codjudet", "B"}, {"codtara", "RO"},
           {"blocata", 1}});
    firma({{"denfirma", "POPESCU ION"}, {"codfiscal", "1800101123456"}, {"adrfirma", "Str. Florilor 3"},
           {"localitatea", "IASI"}, {"codjudet", "IS"}, {"codtara", "RO"}});
    company.insertRow("firmapunctlucru", {{"idfirma", alfa}, {"denfirmapunctlucru", "ALFA DEPOZIT"},
                                          {"adrfirmapunctlucru", "Calea Turzii 200"}},
                      "idfirmapunctlucru");
    company.insertRow("firmapersoanecontact", {{"idfirma", alfa}, {"functia", "Director"},
                                               {"numeprenume", "Ana Pop"}, {"telefon", "0722000111"}},
                      "idfirmapersoanecontact");
    // show() does nothing on a window that is already visible, so it is hidden first to be opened
    // again with the new rows in place.
    w->hide();
    w->show();
    // 740 leaves 28 of the screen's 768 pixels free in height.
    w->resize(1366, 740);
    // The layout's minimum is checked as well as the real size, because a window whose contents
    // need more room cannot be shrunk to fit the screen.
    EXPECT_LE(w->minimumSizeHint().width(), 1366);
    EXPECT_LE(w->minimumSizeHint().height(), 740);
    EXPECT_LE(w->width(), 1366);
    EXPECT_FALSE(w->panelJos->isHidden());
    // These values are not saved; they fill the panel for the picture.
    w->codFiscalEB->setText("RO123456");
    w->denClientEB->setText("GAMA SERVICE SRL");
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));
}

} // namespace
