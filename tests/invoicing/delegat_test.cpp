// Delegates: the picker offers the delegates of a partner (or all of them),
// searches by name, hides removed ones and returns the delegate with the
// vehicle chosen; the identity-card and name corrections check their boxes;
// the delegate of an issued document is changed in one transaction.
#include "invoicing/delegat.h"

#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/comenziDelegat.h"
#include "invoicing/modifNumeDeleg.h"
#include "invoicing/modifbi.h"
#include "invoicing/schimbaDelegat.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

// Exercises the delegate picker, the two correction windows opened from it and the window that
// changes the delegate of an issued document. The fixture stores three delegates, two vehicles and
// three dispatch rows, and the tests call the windows' handlers directly, then compare the public
// fields and the database. Windows that open modally are worked inside a hook, which runs while
// the calling handler waits. Message boxes are scripted beforehand, so an expectation has to be in
// place before the handler that raises it. The derived fixture further down adds dispatch rows of
// invoices on top of the same data.
class DelegatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        platform::formatSettings() = utilityFM()->setariFormat;
        // ION and VASILE both belong to partner 5, but VASILE is marked as removed by the last
        // argument. MARIA belongs to partner 6 and is the one with a given name. The list, filter
        // and name tests all rely on this mix.
        ion = delegat("ION", QVariant(), "AB", "111111", {5});
        maria = delegat("MARIA", "ANA", "CD", "222222", {6});
        vasile = delegat("VASILE", QVariant(), "EF", "333333", {5}, 1);
        duba = company.insertRow("mijloctransp", {{"denmijltr", "DUBA"}}, "idmijltr");
        auto_ = company.insertRow("mijloctransp", {{"denmijltr", "AUTO"}}, "idmijltr");
        // Documents 1 and 2 repeat the same vehicle and plate, and document 3 has a vehicle
        // without a plate. ION therefore has three dispatch rows but just one vehicle to offer.
        company.exec("INSERT INTO expediere (iddoc, iddelegat, idmijltr, nrtransp) VALUES (1, :d, :m, 'B12ABC'), "
                     "(2, :d, :m, 'B12ABC'), (3, :d, :a, NULL)",
                     {{"d", ion}, {"m", duba}, {"a", auto_}});
        w = delegatFM();
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Inserts a delegate, links it to the given partners and returns its id as text. An invalid
    // QVariant means that the value was not given and is stored as NULL.
    QString delegat(const char *nume, const QVariant &prenume, const char *serie, const char *nr,
                    std::initializer_list<int> firme, const QVariant &nuafisa = QVariant())
    {
        // A null that still carries its type, so the column gets NULL and not an empty string. The
        // difference matters where the name is put together and where delegates are matched.
        const QVariant nul(QMetaType(QMetaType::QString));
        const QString id = company.insertRow(
            "delegat",
            {{"nume", nume},
             {"prenume", prenume.isValid() ? prenume : nul},
             {"seriebi", serie},
             {"nrbi", nr},
             {"nuafisa", nuafisa.isValid() ? nuafisa : QVariant(QMetaType(QMetaType::Int))}},
            "iddelegat");
        for (int f : firme)
            company.exec("INSERT INTO firmadelegat (idfirma, iddelegat) VALUES (:f, :d)", {{"f", f}, {"d", id}});
        return id;
    }
    // Reads the names row by row by position, in the order in which the list shows them, so a
    // comparison checks the sorting too.
    QStringList numeListate() const
    {
        QStringList nume;
        for (int r = 0; r < w->delegatQ->recordCount(); ++r)
            nume << w->delegatQ->fieldAt(r, w->delegatQ->fieldIndex("nume")).asString();
        return nume;
    }

    testsupport::CompanyDatabase company;
    TdelegatFM *w = nullptr;
    QString ion, maria, vasile, duba, auto_;
};

TEST_F(DelegatTest, PickerOffersThePartnersDelegatesAndReturnsDelegateAndVehicle)
{
    // The filter is set before show(), which opens the list with it.
    w->seteazaFiltruFirma("5");
    w->show();
    EXPECT_EQ(numeListate(), QStringList{"ION"}); // the removed delegate of the partner is hidden
    EXPECT_FALSE(w->CheckBox1->isHidden());
    // Only dispatch rows with a plate number give vehicles, each once.
    ASSERT_EQ(w->mijlTranspDelegQR->recordCount(), 1);
    // No row was chosen, so OK takes the first delegate and its first vehicle.
    w->okBBClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->numeDelegat, "ION "); // no given name: the name and one blank
    EXPECT_EQ(w->prenumeDelegat, "");
    EXPECT_EQ(w->serieBuletin, "AB");
    EXPECT_EQ(w->nrBuletin, "111111");
    EXPECT_EQ(w->idMijlocTransport, duba.toInt());
    EXPECT_EQ(w->nrTransport, "B12ABC");
    // Closing resets the picker.
    EXPECT_EQ(w->filtruDelegati, "");
    EXPECT_FALSE(w->delegatQ->isActive());

    // Closed without OK: the card data is emptied, the vehicle of the last OK stays.
    w->show();
    // Closing without OK has to clear the card data, or a caller would take ION for a new choice.
    w->close();
    EXPECT_EQ(w->numeDelegat, "");
    EXPECT_EQ(w->nrBuletin, "");
    EXPECT_EQ(w->nrTransport, "B12ABC");
}

TEST_F(DelegatTest, PartnerWithoutDelegatesShowsAllAndRemovedOnesOnlyOnRequestInRed)
{
    // No link row names partner 99. The picker then falls back to the whole list and hides the
    // partner check box, which would have nothing to filter.
    w->seteazaFiltruFirma("99");
    w->show();
    EXPECT_EQ(numeListate(), (QStringList{"ION", "MARIA"}));
    EXPECT_TRUE(w->CheckBox1->isHidden());
    EXPECT_FALSE(w->eliminatiCB->isHidden());

    w->eliminatiCB->setChecked(true);
    // Ticking the box from code is followed by an explicit call of its click handler, which
    // reopens the list.
    w->eliminatiCBClick();
    EXPECT_EQ(numeListate(), (QStringList{"ION", "MARIA", "VASILE"}));
    QFont font;
    QColor culoare = Qt::black;
    // Row 2 is VASILE, the removed one. The colour starts as black, so red can come only from the
    // handler, and the second call on row 0 shows that other rows are left alone.
    w->DBGrid1DrawColumnCell(2, font, culoare);
    EXPECT_EQ(culoare, QColor(Qt::red));
    culoare = Qt::black;
    w->DBGrid1DrawColumnCell(0, font, culoare);
    EXPECT_EQ(culoare, QColor(Qt::black));

    // The delegate with a given name comes back with it.
    w->delegatQ->setRecNo(1);
    w->okBBClick();
    EXPECT_EQ(w->numeDelegat, "MARIA ANA");
    EXPECT_EQ(w->idMijlocTransport, 0); // never dispatched with a plate
    EXPECT_EQ(w->nrTransport, "");
}

TEST_F(DelegatTest, SearchNarrowsTheListInCapitalsAndNeverShowsRemovedDelegates)
{
    w->show();
    ScriptedDialogs dialogs; // no message for any key
    // The blank is dropped and the letters are raised, so "v a" searches for VA. VASILE would
    // match, and is missing because it is removed.
    QTest::keyClicks(w->Edit1, "v a");
    EXPECT_EQ(w->Edit1->text(), "VA");
    EXPECT_TRUE(numeListate().isEmpty()); // VASILE is removed
    w->Edit1->clear();
    // "RI" stands inside MARIA, so the search looks at the whole name and not just at its
    // beginning.
    QTest::keyClicks(w->Edit1, "ri");
    EXPECT_EQ(numeListate(), QStringList{"MARIA"});
    w->eliminatiCB->setChecked(true);
    w->eliminatiCBClick();
    // The text becomes RIX, which no name contains. The list stays empty even with removed
    // delegates allowed.
    QTest::keyClicks(w->Edit1, "x");
    EXPECT_TRUE(numeListate().isEmpty());
    EXPECT_FALSE(w->mijlTranspDelegQR->isActive() && !w->mijlTranspDelegQR->isEmpty());
    w->okBBClick();
    // OK on an empty list gives the single blank that stands between name and given name, both
    // empty here. A caller testing for an empty name has to allow for it.
    EXPECT_EQ(w->numeDelegat, " ");
    EXPECT_EQ(w->serieBuletin, "");
    EXPECT_EQ(w->idMijlocTransport, 0);

    // A double click empties the search and shows the whole list again.
    w->show();
    w->eliminatiCB->setChecked(true);
    w->eliminatiCBClick();
    QTest::keyClicks(w->Edit1, "ION");
    w->Edit1DblClick();
    // VASILE is back as well, since the box for removed delegates was ticked before the search
    // began.
    EXPECT_EQ(numeListate(), (QStringList{"ION", "MARIA", "VASILE"}));
    // A letter in the grid moves to the first name beginning with it.
    QChar tasta('m');
    // A small "m" finds MARIA, so the letter's case does not matter in the grid.
    w->DBGrid1KeyPress(tasta);
    EXPECT_EQ(w->delegatQ->field("nume").asString(), "MARIA");
}

TEST_F(DelegatTest, RemovingADelegateHidesItAfterConfirmation)
{
    w->seteazaFiltruFirma("6");
    w->show();
    {
        // The first script lives in its own block, so it is gone before the second one takes over
        // the dialogs. Cancel must leave the column as it was, here NULL read as 0.
        ScriptedDialogs dialogs;
        dialogs.expect("Va fi scos din lista curenta delegatul MARIA ANA.", platform::ui::Cancel, "Mesaj");
        w->ScoateDelegatul1Click();
        dialogs.verify();
        EXPECT_EQ(company.scalar("SELECT coalesce(nuafisa, 0) FROM delegat WHERE iddelegat = :d", {{"d", maria}}), "0");
    }
    ScriptedDialogs dialogs;
    dialogs.expect("Va fi scos din lista curenta delegatul MARIA ANA.", platform::ui::Ok);
    w->ScoateDelegatul1Click();
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT nuafisa FROM delegat WHERE iddelegat = :d", {{"d", maria}}), "1");
    // MARIA was the single delegate of partner 6. The reopened list stays empty and does not fall
    // back to all delegates, as it does for a partner without any.
    EXPECT_EQ(numeListate(), QStringList{}); // the partner's list, reopened without it
}

TEST_F(DelegatTest, IdentityCardCorrectionChecksItsBoxesAndSavesBoth)
{
    w->show();
    w->delegatQ->setRecNo(0); // ION
    // The hook takes the place of the modal loop. Everything in it runs inside
    // Modificarebuletin1Click below, and the handler saves after the hook returns.
    ModalHookGuard hook([&](QDialog *d) {
        auto *m = modifbiFM();
        EXPECT_EQ(d, m);
        EXPECT_EQ(m->Label4->text(), "ION ");
        m->show();
        EXPECT_EQ(m->serieEB->text(), ""); // the current values are not shown
        {
            ScriptedDialogs dialogs;
            dialogs.expect("Numai caractere !", platform::ui::Ok, "Mesaj");
            dialogs.expect("Numarul accepta numai CIFRE !", platform::ui::Ok, "Mesaj");
            // Traced by key: x gives X, 1 raises the first message, the blank is ignored, y gives
            // Y, and z comes when two letters are already there.
            QTest::keyClicks(m->serieEB, "x1 yz"); // "1" refused; blank and the third letter dropped
            // The keys 9 8 7 6 5 4 fill the six places, the letter a raises the message, the blank
            // is ignored, and the last 3 and 2 no longer fit.
            QTest::keyClicks(m->nrEB, "98a76 5432");
            dialogs.verify();
        }
        EXPECT_EQ(m->serieEB->text(), "XY");
        EXPECT_EQ(m->nrEB->text(), "987654");
        // Values that typing could not produce are set from code, so the checks of the save button
        // itself are reached. "98765" fails on its length, while "98-765" has six characters and
        // gets as far as the check for digits.
        struct Caz
        {
            const char *serie;
            const char *numar;
            const char *mesaj;
        } refuzuri[] = {
            {" ", "987654", "Completati seria buletinului."},
            {"XY", "98765", "Numarul buletinului trebuie sa fie din 6 cifre."},
            {"XY", "98-765", "Numarul trebuie sa contina numai cifre."},
        };
        for (const Caz &c : refuzuri) {
            m->serieEB->setText(c.serie);
            m->nrEB->setText(c.numar);
            ScriptedDialogs dialogs;
            dialogs.expect(c.mesaj, platform::ui::Ok, "Mesaj");
            m->BitBtn1Click();
            dialogs.verify();
            // A refusal keeps the window open, so the next row can be tried in the same one.
            EXPECT_TRUE(m->isVisible());
        }
        m->serieEB->setText("XY");
        m->nrEB->setText("987654");
        m->BitBtn1Click();
        EXPECT_FALSE(m->isVisible());
        return 0;
    });
    w->Modificarebuletin1Click();
    EXPECT_EQ(company.scalar("SELECT seriebi || nrbi FROM delegat WHERE iddelegat = :d", {{"d", ion}}), "XY987654");
    // MARIA's card is unchanged, so the update was limited to the chosen delegate.
    EXPECT_EQ(company.scalar("SELECT seriebi || nrbi FROM delegat WHERE iddelegat = :d", {{"d", maria}}), "CD222222");
    EXPECT_EQ(w->delegatQ->field("seriebi").asString(), "XY"); // list reopened on the same delegate
}

TEST_F(DelegatTest, NameCorrectionRefusesAnEmptyNameAndKeepsTheGivenName)
{
    w->show();
    w->delegatQ->setRecNo(1); // MARIA ANA
    ModalHookGuard hook([&](QDialog *) {
        auto *m = modifNumeDelegFM();
        m->show();
        EXPECT_EQ(m->Label2->text(), "CD 222222");
        EXPECT_EQ(m->numeEB->text(), "MARIA");
        // Blanks alone count as an empty name.
        m->numeEB->setText("   ");
        ScriptedDialogs dialogs;
        dialogs.expect("Completati numele.", platform::ui::Ok, "Mesaj");
        m->BitBtn1Click();
        dialogs.verify();
        EXPECT_TRUE(m->isVisible());
        // The outer blanks are cut on saving and the inner one stays, giving "POPA MARIA". The
        // given name ANA is not part of this window's work and must survive.
        m->numeEB->setText(" POPA MARIA ");
        m->BitBtn1Click();
        EXPECT_FALSE(m->isVisible());
        return 0;
    });
    w->Modificarenumeprenume1Click();
    EXPECT_EQ(company.scalar("SELECT nume || '/' || prenume FROM delegat WHERE iddelegat = :d", {{"d", maria}}),
              "POPA MARIA/ANA");
    EXPECT_EQ(w->delegatQ->field("nume").asString(), "POPA MARIA");
}

TEST_F(DelegatTest, MainMenuCommandOpensTheWholeListWithItsExitButton)
{
    // Connects the delegate commands to the main window. Without it executaComanda further down
    // would have no picker to open.
    leagaComenziDelegat();
    principalFM()->esteConectat = true;
    bool deschis = false;
    // The checks are made inside the hook, because the exit button is visible only while the
    // command has the picker open.
    ModalHookGuard hook([&](QDialog *d) {
        deschis = d == w;
        EXPECT_FALSE(w->iesireBB->isHidden());
        w->show();
        EXPECT_EQ(numeListate(), (QStringList{"ION", "MARIA"}));
        w->iesireBBClick();
        return 0;
    });
    // A filter left from earlier use. Both ION and MARIA are expected in the list, so the command
    // has to clear it before opening.
    w->filtruDelegati = QStringLiteral("idfirma=6");
    principalFM()->executaComanda("ModificariDelegati1");
    // Guards against a command that opens nothing, in which case the checks in the hook would not
    // have run at all.
    EXPECT_TRUE(deschis);
    EXPECT_TRUE(w->iesireBB->isHidden());
}

// Adds two invoice dispatch rows with the same delegate and vehicle, so a rewrite that reaches too
// far shows up in the second. The window is opened for invoice 77 of partner 5.
class SchimbaDelegatTest : public DelegatTest
{
protected:
    void SetUp() override
    {
        DelegatTest::SetUp();
        company.exec("INSERT INTO expediere (idfactura, iddelegat, idmijltr, nrtransp) VALUES (77, :d, :m, 'OLD'), "
                     "(78, :d, :m, 'OTHER')",
                     {{"d", ion}, {"m", duba}});
        s = schimbaDelegatFM();
        // -1 means no document id, so the row is found by the invoice. The note test later sets a
        // real id here.
        s->idDoc = -1;
        s->idFactura = 77;
        s->idFirma = 5;
        s->nrDocument = QStringLiteral("F 12");
        s->show();
    }
    // Gives a dispatch row as "delegate/vehicle/plate". The column name is placed into the SQL
    // text because a name cannot be bound as a parameter, while the id is bound.
    QString expediere(const char *cheie, int id)
    {
        return company.scalar(QStringLiteral("SELECT iddelegat || '/' || idmijltr || '/' || nrtransp FROM expediere "
                                             "WHERE %1 = :i")
                                  .arg(cheie),
                              {{"i", id}});
    }

    TschimbaDelegatFM *s = nullptr;
};

TEST_F(SchimbaDelegatTest, NewDelegateIsAddedAndTheInvoiceDispatchRowRewritten)
{
    // AUTO comes before DUBA by name, although DUBA was inserted first.
    EXPECT_EQ(s->transportLCB->keyValue(), auto_); // first means of transport by name
    s->numeDelegEB->setText("GIGI");
    s->serieBuletinEB->setText("XY");
    s->nrBuletinEB->setText("");
    s->transportLCB->setKeyValue(duba);
    s->nrTranspEB->setText(" B 99 XYZ ");
    {
        ScriptedDialogs dialogs;
        // Answering No comes first and must leave the old row whole, even though the boxes are
        // already filled.
        dialogs.answerNo("Schimbati delegatul pentru documentul F 12?");
        s->BitBtn1Click();
        dialogs.verify();
        EXPECT_EQ(expediere("idfactura", 77), ion + "/" + duba + "/OLD");
    }
    ScriptedDialogs dialogs;
    dialogs.answerYes("Schimbati delegatul pentru documentul F 12?");
    s->BitBtn1Click();
    dialogs.verify();
    // The stored form of a typed delegate: an empty card number becomes NULL, while the missing
    // given name is an empty string.
    const QString gigi = company.scalar("SELECT iddelegat FROM delegat WHERE nume = 'GIGI' AND seriebi = 'XY' AND "
                                        "nrbi IS NULL AND prenume = ''");
    ASSERT_FALSE(gigi.isEmpty());
    // All blanks are taken out of the plate, so " B 99 XYZ " is stored as B99XYZ.
    EXPECT_EQ(expediere("idfactura", 77), gigi + "/" + duba + "/B99XYZ");
    EXPECT_EQ(expediere("idfactura", 78), ion + "/" + duba + "/OTHER");
    EXPECT_FALSE(s->isVisible());
    // Not linked to the partner by this change.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmadelegat WHERE iddelegat = :d", {{"d", gigi}}), "0");

    // A document without a dispatch row: nothing changes, the window closes as after a change.
    s->show();
    // Set after show(), so the save uses the value the field has at that moment.
    s->idFactura = 999;
    dialogs.answerYes("Schimbati delegatul pentru documentul F 12?");
    s->BitBtn1Click();
    dialogs.verify();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(company.scalar("SELECT count(*) FROM expediere WHERE idfactura = 999"), "0");
    EXPECT_EQ(expediere("idfactura", 77), gigi + "/" + duba + "/B99XYZ");
}

TEST_F(SchimbaDelegatTest, PickedDelegateIsFoundNotAddedAgainAndANoteGoesByItsDocument)
{
    ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, delegatFM());
        // The window passes its own partner to the picker as a filter, seen here before the picker
        // is shown.
        EXPECT_EQ(delegatFM()->filtruDelegati, "idfirma=5");
        d->show();
        delegatFM()->okBBClick();
        return 0;
    });
    s->BitBtn3Click();
    EXPECT_EQ(s->numeDelegEB->text(), "ION "); // the picker's trailing blank
    EXPECT_EQ(s->nrTranspEB->text(), "B12ABC");
    EXPECT_EQ(s->transportLCB->keyValue(), duba);
    // With a document id set, the row is chosen by it, although the invoice 77 is still set as
    // well.
    s->idDoc = 2;
    const QString delegati = company.scalar("SELECT count(*) FROM delegat");
    ScriptedDialogs dialogs;
    dialogs.answerYes("Schimbati delegatul pentru documentul F 12?");
    s->BitBtn1Click();
    dialogs.verify();
    // The typed text "ION " ends in a blank and the stored given name is NULL. The delegate must
    // still be recognised, otherwise each change would add another ION.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM delegat"), delegati);
    EXPECT_EQ(expediere("iddoc", 2), ion + "/" + duba + "/B12ABC");
    EXPECT_EQ(expediere("idfactura", 77), ion + "/" + duba + "/OLD"); // the invoice row is not touched
}

TEST_F(SchimbaDelegatTest, FailedRewriteRollsBackTheNewDelegateAndKeepsTheWindowOpen)
{
    // The trigger lets the new delegate be inserted and refuses the change of the dispatch row.
    // The save fails halfway, which is the case the transaction is there for.
    company.exec("CREATE FUNCTION refuza_expediere() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                 "'expediere blocata'; END $$");
    company.exec("CREATE TRIGGER refuza BEFORE UPDATE ON expediere FOR EACH ROW EXECUTE FUNCTION refuza_expediere()");
    const QString delegati = company.scalar("SELECT count(*) FROM delegat");
    s->numeDelegEB->setText("NOU");
    s->nrTranspEB->setText("B1");
    ScriptedDialogs dialogs;
    dialogs.answerYes("Schimbati delegatul pentru documentul F 12?");
    // Just the fixed beginning of the message is given here. The server's own text follows it and
    // is looked for below.
    dialogs.expect("Eroare la modificarea delegatului.\r\n", platform::ui::Ok, "");
    s->BitBtn1Click();
    dialogs.verify();
    EXPECT_TRUE(dialogs.seen().last().contains("expediere blocata"));
    // The count is back to what it was, so the delegate NOU went away together with the failed
    // change.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM delegat"), delegati);
    EXPECT_EQ(expediere("idfactura", 77), ion + "/" + duba + "/OLD");
    EXPECT_TRUE(s->isVisible());
}

} // namespace
