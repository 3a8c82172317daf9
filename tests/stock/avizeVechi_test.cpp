// The register of issued delivery notes: its searches, columns, sort and
// menu, and the commands that change a saved note: cancel and delete give
// the stock back as if the note had never been saved, a note made into an
// invoice is protected, a failure midway leaves every row as it was, the
// stock movements go out and in, the flags, the date and the duplicate.
#include "avizExp2Fixtura.h"

#include "app/calendar.h"
#include "common/utility.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "admin/dictionar.h"
#include "common/tiparireFisiere.h"
#include "invoicing/schimbaFormatAviz.h"
#include "stock/anulareAviz.h"
#include "stock/avizeVechi.h"
#include "stock/schFirmaAviz.h"
#include "stock/stocLaData.h"
#include "taxauthority/anafPrelRoTransport.h"
#include "taxauthority/modifUITFactura.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QMenu>

#include <functional>
#include <stdexcept>
#include <vector>

using testsupport::ScriptedDialogs;

namespace {

// Saves real notes through the entry window f, runs the register's commands on them and compares
// the database before and after. aviz makes a note, selecteaza lists today's notes and moves the
// register w onto one, and the command then acts on that current row, so a command called without
// selecteaza would act on whatever row is current. stocA and toateRandurile take the snapshots
// compared around a command, and camp reads the current row as the register shows it. Messages are
// answered by ScriptedDialogs, and modal windows by a hook the test sets.
class AvizeVechiTest : public AvizTest
{
protected:
    void SetUp() override
    {
        AvizTest::SetUp();
        w = avizeVechiFM();
    }

    // A note of product A saved through the entry window; its iddoc.
    int aviz(const QString &cantitate, const QString &observatii = QString())
    {
        notaNoua();
        alegeClient();
        // The text goes into the note's remarks, which the register can search; an empty one is
        // written as well, so that nothing remains from an earlier note.
        f->Memo1->setPlainText(observatii);
        f->numeDelegEB->setText(QStringLiteral("Ionescu"));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), cantitate, QStringLiteral("10"), true,
                    QStringLiteral("20"), nirA);
        // A typed line that takes nothing from stock. It adds 50 to the value, so 3 pieces at 10
        // make a note of 80 without VAT, and its presence shows which commands must leave such
        // lines alone.
        linieText(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("50"));
        f->ok1CB->click();
        f->salvezBB->click();
        return company.scalar(QStringLiteral("SELECT max(iddoc) FROM doc WHERE tipdoc = 'AE'")).toInt();
    }
    // Today's notes in the register, on the note.
    void selecteaza(int idDoc)
    {
        // Today at both ends covers the notes a test has just saved. The search rereads the list,
        // so changes made directly in the database show up after it.
        w->delaEB->setText(azi);
        w->panalaEB->setText(azi);
        w->BitBtn3Click();
        ASSERT_TRUE(w->avizeVechiQ->locate(QStringLiteral("iddoc"), idDoc));
    }
    QString stocA()
    {
        // The date lies far beyond any movement made by these tests, so none of them is left out
        // of the stock for being too late.
        const auto s = StocLaData::principal().citesteStocCantitativLaData(idProdusA, idGestiune, QDate(2100, 1, 1), true);
        // No row means there is no stock, given as 0 so that callers have a number to compare.
        return s.isEmpty() ? QStringLiteral("0") : s.first().stoc.text();
    }
    QString camp(const char *nume) { return w->avizeVechiQ->field(QLatin1String(nume)).asExactText(); }
    // Every row a note, its stock and its series live in.
    QString toateRandurile()
    {
        QStringList r;
        // Sorted by the first two columns, because the database promises no order of its own and
        // an update may change the order in which rows come back. Two snapshots are then equal
        // exactly when the rows are.
        for (const char *t : {"doc", "repereaviz", "miscare", "miscarestoc", "reperenir", "seriedoc", "expediere",
                              "fact_contbanca", "doc_factura"})
            r << QString::fromLatin1(t) + QLatin1Char('=')
                     + randuri(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)));
        return r.join(QLatin1Char('\n'));
    }
    // An invoice made from the note, as its link rows stand.
    void facturaLaAviz(int idDoc, const QString &nr)
    {
        // A factura row joined to the note through doc_factura. The commands that protect an
        // invoiced note report the invoice by the number and date given here.
        const QString idFactura = company.insertRow(
            QStringLiteral("factura"), {{"nrfactura", nr}, {"datafactura", aziSql}, {"tipdoc", "FM"}, {"ajunsa", "9"}},
            "idfactura");
        company.exec(QStringLiteral("INSERT INTO doc_factura (iddoc, idfactura) VALUES (%1, %2)").arg(idDoc).arg(idFactura));
    }

    TavizeVechiFM *w = nullptr;
};

// Takes the list through its ways of searching and then its sorting. Two notes that differ in
// quantity and remarks are enough for each search to tell them apart.
TEST_F(AvizeVechiTest, SearchesFiltersColumnsAndSort)
{
    const int av11 = aviz(QStringLiteral("3"), QStringLiteral("livrare urgenta"));
    const int av12 = aviz(QStringLiteral("4"));
    selecteaza(av11);
    // The period lists newest first; the row's computed columns.
    ASSERT_EQ(w->avizeVechiQ->recordCount(), 2);
    // The current row was av11 after selecteaza, so the cursor must go back to the top before the
    // order of the list can be checked.
    w->avizeVechiQ->first();
    EXPECT_TEXT(camp("nrdoc"), "AV12");
    w->avizeVechiQ->locate(QStringLiteral("iddoc"), av11);
    EXPECT_TEXT(camp("denfirma"), "CLIENT SRL");
    EXPECT_TEXT(camp("an"), QString::number(QDate::currentDate().year()));
    EXPECT_TEXT(camp("nusuntinmiscare"), "0");
    EXPECT_TEXT(camp("facturat"), "");
    // 3 x 10 and 1 x 50 without VAT, 19% on top of both.
    EXPECT_TEXT(camp("valdoccutva"), "95.20");

    struct Caz
    {
        // The box the text is typed into, so that one loop serves filters that live in different
        // boxes.
        QLineEdit *camp;
        const char *text;
        QList<int> gasite;
    };
    // The two searches in the product box use the same letters in opposite order: the words have
    // to appear in the name in the order typed, so prod a finds Produs A and a prod finds nothing.
    // The remark is stored in small letters and searched in capitals.
    const std::vector<Caz> filtre = {
        {w->denProdusEB, "prod a", {av12, av11}}, // a blank matches anything between the words
        {w->denProdusEB, "a prod", {}},
        {w->beneficiarEB, "client", {av12, av11}},
        {w->observatiiEB, "URGENTA", {av11}},
        {w->adresapunctlucruEB, "nimic", {}},
    };
    for (const Caz &c : filtre) {
        SCOPED_TRACE(c.text);
        // The boxes filter together, so the previous case's text has to go, or a result could come
        // from two filters at once.
        for (QLineEdit *e : {w->denProdusEB, w->beneficiarEB, w->observatiiEB, w->adresapunctlucruEB})
            e->clear();
        c.camp->setText(QLatin1String(c.text));
        ScriptedDialogs dialogs;
        // An empty result is announced by a message. The cases that find something expect none, so
        // a message there counts as a failure.
        if (c.gasite.isEmpty())
            dialogs.expect(QStringLiteral("Nu exista avize in aceasta perioada"));
        w->BitBtn3Click();
        dialogs.verify();
        QList<int> gasite;
        // Collects the ids in list order, newest first, so the comparison checks the order as well
        // as the contents.
        for (w->avizeVechiQ->first(); !w->avizeVechiQ->eof(); w->avizeVechiQ->next())
            gasite << w->avizeVechiQ->field(QStringLiteral("iddoc")).asInteger();
        EXPECT_EQ(gasite, c.gasite);
    }
    for (QLineEdit *e : {w->denProdusEB, w->beneficiarEB, w->observatiiEB, w->adresapunctlucruEB})
        e->clear();

    // By number: a part of it; an empty box lists every note oldest first.
    w->avizEB->setText(QStringLiteral("V12"));
    w->okBBClick();
    ASSERT_EQ(w->avizeVechiQ->recordCount(), 1);
    EXPECT_TEXT(camp("nrdoc"), "AV12");
    w->avizEB->clear();
    w->okBBClick();
    ASSERT_EQ(w->avizeVechiQ->recordCount(), 2);
    EXPECT_TEXT(camp("nrdoc"), "AV11");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu a fost gasit avizul!"));
        w->avizEB->setText(QStringLiteral("XX"));
        w->okBBClick();
    }

    // A column title sorts by it, a second click the other way, staying on the note.
    w->avizEB->clear();
    w->okBBClick();
    // Standing on AV12 before the first click lets the check after it show that sorting keeps the
    // note and not the row position.
    w->avizeVechiQ->locate(QStringLiteral("iddoc"), av12);
    const int valdoc = w->avizeVechiQ->fieldIndex(QStringLiteral("valdoc"));
    // The values are 80 for AV11 (3 x 10 + 50) and 90 for AV12 (4 x 10 + 50), so the first click,
    // ascending, puts AV11 on top and the second puts AV12 there.
    w->DBGrid1TitleClick(valdoc);
    EXPECT_TEXT(camp("nrdoc"), "AV12");
    w->avizeVechiQ->first();
    EXPECT_TEXT(camp("nrdoc"), "AV11");
    w->DBGrid1TitleClick(valdoc);
    w->avizeVechiQ->first();
    EXPECT_TEXT(camp("nrdoc"), "AV12");

    // With MERIVALTO_ECRAN set to a file name the register is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    // Skipped in an ordinary run: an unset variable and an empty one both give an empty array.
    if (!ecran.isEmpty()) {
        selecteaza(av12);
        w->resize(1340, 690);
        w->show();
        // Lets the window handle its pending show and layout events, so that the picture is taken
        // of a finished window.
        QApplication::processEvents();
        w->grab().save(QString::fromLocal8Bit(ecran));
        w->hide();
    }

    // A cancelled note: its partner, value and value with VAT say so, in red.
    company.exec(QStringLiteral("UPDATE doc SET stare = 'A' WHERE iddoc = %1").arg(av11));
    // The state was written straight to the table, so the list has to be read again before the
    // computed columns can follow it.
    selecteaza(av11);
    EXPECT_TEXT(camp("denfirma"), "** ANULAT **");
    EXPECT_TEXT(camp("valdoc"), "0");
    EXPECT_TEXT(camp("valdoccutva"), "0");
    EXPECT_EQ(w->DBGrid1DrawColumnCell(w->avizeVechiQ->recNo()).font, QColor(Qt::red));
}

// Measures the stock in two places, as the stock on a date and as the remainder on the receipt
// line it was taken from, because a cancel that put back just one of them would leave the two in
// disagreement.
TEST_F(AvizeVechiTest, CancelGivesTheStockBackAsIfTheNoteHadNeverBeenSaved)
{
    const QString stocInainte = stocA();
    const QString soldInainte = rand(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = %1").arg(nirA));
    const int id = aviz(QStringLiteral("3"));
    // Shows that saving really took the 3 pieces; without it, a note that never touched the stock
    // would pass the checks after the cancel.
    EXPECT_TEXT(stocA(), QString::number(stocInainte.toDouble() - 3));
    selecteaza(id);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Anulati Avizul nr. - AV11."), platform::ui::Ok);
        w->AnuleazaAvuzulselectat1Click();
        dialogs.verify();
    }
    EXPECT_TEXT(stocA(), stocInainte);
    EXPECT_TEXT(rand(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = %1").arg(nirA)), soldInainte);
    EXPECT_TEXT(rand(QStringLiteral("SELECT stare FROM doc WHERE iddoc = %1").arg(id)), "A");
    // The movements and the charges they made against receipts go away, while the header, marked
    // A, and both lines remain as a record of the cancelled note.
    EXPECT_TEXT(rand(QStringLiteral("SELECT count(*) FROM miscare WHERE iddoc = %1").arg(id)), "0");
    EXPECT_TEXT(numarRanduri(QStringLiteral("miscarestoc")), "0");
    EXPECT_TEXT(rand(QStringLiteral("SELECT count(*) FROM repereaviz WHERE iddoc = %1").arg(id)), "2"); // the lines stay
    EXPECT_TEXT(camp("denfirma"), "** ANULAT **"); // the list was reopened on the note

    // Twice is refused before the question; answering Cancel changes nothing.
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Acest aviz este deja ANULAT."));
        w->AnuleazaAvuzulselectat1Click();
    }
    // A second note is needed because the first is already cancelled and would be refused before
    // the question came up.
    const int alt = aviz(QStringLiteral("2"));
    selecteaza(alt);
    const QString inainte = toateRandurile();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Anulati Avizul nr. - AV12."), platform::ui::Cancel);
        w->AnuleazaAvuzulselectat1Click();
    }
    EXPECT_TEXT(toateRandurile(), inainte);
}

// Runs each command in a state where it must not succeed and compares full snapshots of the tables
// around it. Two kinds of case are mixed: refusals because an invoice exists, and database errors
// raised on purpose by a trigger, where work already done has to be rolled back.
TEST_F(AvizeVechiTest, AnInvoicedNoteAndAFailureMidwayLeaveEveryRowAsItWas)
{
    // The one note serves all the cases, which is possible because none of them may change it.
    const int id = aviz(QStringLiteral("3"));
    struct Caz
    {
        const char *nume;
        // A case runs in this order: pregateste sets the obstacle, dialoguri lists the messages
        // expected, comanda runs on the register, and curata removes the obstacle for the next
        // case.
        std::function<void()> pregateste;
        std::function<void(ScriptedDialogs &)> dialoguri;
        void (TavizeVechiFM::*comanda)();
        std::function<void()> curata;
    };
    // The invoices are listed as number, slash, date and a semicolon, so one invoice made today
    // reads FM1/ followed by today's date and a semicolon.
    const QString lista = QStringLiteral("FM1/") + azi + QStringLiteral(";");
    // The cases depend on their order. The first leaves its invoice in place for the second, which
    // then deletes it, and the function refuza made by the first trigger case is used again by the
    // later ones. Moving a case means moving its preparation too.
    const std::vector<Caz> cazuri = {
        {"cancel of an invoiced note", [&] { facturaLaAviz(id, QStringLiteral("FM1")); },
         [&](ScriptedDialogs &d) {
             d.expect(QStringLiteral("Avizul poate fi anulat numai daca se anuleaza si factura. \r\n") + lista,
                      platform::ui::Ok, QStringLiteral("ATENTIONARE"));
         },
         &TavizeVechiFM::AnuleazaAvuzulselectat1Click, [] {}},
        {"delete of an invoiced note", [] {},
         [&](ScriptedDialogs &d) {
             d.expect(QStringLiteral("Avizul poate fi sters numai daca se anuleaza/sterge si factura. \r\n") + lista,
                      platform::ui::Ok, QStringLiteral("ATENTIONARE"));
         },
         &TavizeVechiFM::STERGEAVIZULselectat1Click,
         [&] { company.exec("DELETE FROM doc_factura; DELETE FROM factura"); }},
        {"not to invoice on an invoiced note", [&] { facturaLaAviz(id, QStringLiteral("FM2")); },
         [&](ScriptedDialogs &d) {
             // Unlike cancel and delete, this command asks its question first and looks for
             // invoices after the answer, so two messages are expected in this order.
             d.expect(QStringLiteral("Setati AVIZUL NU SE FACTUREAZA la Avizul nr. - AV11 ?"), platform::ui::Ok);
             d.expect(QStringLiteral("Avizul are facturi atasate."), platform::ui::Ok, QStringLiteral("ATENTIONARE"));
         },
         &TavizeVechiFM::avizulNuSeFactureazaMIClick,
         [&] { company.exec("DELETE FROM doc_factura; DELETE FROM factura"); }},
        {"cancel failing at the state",
         [&] {
             // A trigger function that raises an error whenever it is called. It stays in the
             // database after the case; just the triggers that call it are dropped.
             company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                          "LANGUAGE plpgsql");
             // Fires before the header row is updated, which is where the cancel sets its state.
             // Anything the command changed earlier has to be undone when this fails.
             company.exec("CREATE TRIGGER refuza BEFORE UPDATE ON doc FOR EACH ROW EXECUTE FUNCTION refuza()");
         },
         [&](ScriptedDialogs &d) {
             d.expect(QStringLiteral("Anulati Avizul nr. - AV11."), platform::ui::Ok);
             // The command's own sentence comes first and the database's error follows on the next
             // line, so the user sees both.
             d.expect(QStringLiteral("Documentul nu a fost anulat!\r\nERROR: refuzat de test"));
         },
         &TavizeVechiFM::AnuleazaAvuzulselectat1Click, [&] { company.exec("DROP TRIGGER refuza ON doc"); }},
        {"delete failing at the header",
         [&] { company.exec("CREATE TRIGGER refuza BEFORE DELETE ON doc FOR EACH ROW EXECUTE FUNCTION refuza()"); },
         [&](ScriptedDialogs &d) {
             d.expect(QStringLiteral("STERGETI Avizul nr. - AV11."), platform::ui::Ok);
             // The trigger stops the deletion of the header, so a rollback that missed the other
             // tables would show as lines, movements or stock missing from the snapshot.
             d.expect(QStringLiteral("Documentul NU A FOST STERS!\r\nERROR: refuzat de test"));
         },
         &TavizeVechiFM::STERGEAVIZULselectat1Click, [&] { company.exec("DROP TRIGGER refuza ON doc"); }},
        {"taking out of stock failing at the movements",
         [&] { company.exec("CREATE TRIGGER refuza BEFORE DELETE ON miscare FOR EACH ROW EXECUTE FUNCTION refuza()"); },
         [](ScriptedDialogs &) {}, &TavizeVechiFM::NUSCADEdinstocpozitiiledinAVIZ1Click,
         [&] { company.exec("DROP TRIGGER refuza ON miscare"); }},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        c.pregateste();
        // Comes after the preparation so that the register is reread with the new invoice in
        // place.
        selecteaza(id);
        // Must come after pregateste, whose own invoice link is among the rows compared, and
        // before the command.
        const QString inainte = toateRandurile();
        {
            ScriptedDialogs dialogs;
            c.dialoguri(dialogs);
            // The movement case expects no message at all: its error arrives here as an exception.
            // Catching it lets the snapshot be compared, which is the actual check.
            try {
                (w->*c.comanda)();
            } catch (const std::exception &) {
                // a command without a message of its own lets the error through
            }
            dialogs.verify();
        }
        EXPECT_TEXT(toateRandurile(), inainte);
        // The triggers share one name per table and would also block the commands of later cases,
        // so each is dropped before the next case starts.
        c.curata();
    }
    // Invoiced after the register looked: the cancel's own transaction refuses it.
    facturaLaAviz(id, QStringLiteral("FM3"));
    // The two functions are called directly, without the register and its check in front of them,
    // to show that they look for invoices themselves and report AreFacturi.
    AvizEmis a;
    a.idDoc = id;
    a.validareStoc = true;
    const QString inainte = toateRandurile();
    EXPECT_EQ(anuleazaAvizEmis(principalFM()->facturareDB, a), RezultatAviz::AreFacturi);
    EXPECT_EQ(stergeAvizEmis(principalFM()->facturareDB, a), RezultatAviz::AreFacturi);
    EXPECT_TEXT(toateRandurile(), inainte);
}

// Deletes two notes, first the older and then the newest, because the series counter behaves
// differently for the two.
TEST_F(AvizeVechiTest, DeletingGivesTheStockTheReversedQuantityAndTheLastNumberBack)
{
    principalFM()->optiune2 = 1;
    const QString stocInainte = stocA();
    const int av11 = aviz(QStringLiteral("3"));
    const int av12 = aviz(QStringLiteral("4"));
    // The counter holds the last number given out, here that of AV12.
    EXPECT_TEXT(nrajuns(), "12");
    // From the middle of the series: the counter stays.
    selecteaza(av11);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("STERGETI Avizul nr. - AV11."), platform::ui::Ok);
        dialogs.expect(QStringLiteral("Documentul A FOST STERS cu SUCCES!\r\nPentru refacerea stocurilor"));
        w->STERGEAVIZULselectat1Click();
        dialogs.verify();
    }
    // AV12 still exists, so lowering the counter to 11 would hand out its number a second time.
    EXPECT_TEXT(nrajuns(), "12");
    // The 3 pieces of AV11 are back while the 4 of AV12 are still out.
    EXPECT_TEXT(stocA(), QString::number(stocInainte.toDouble() - 4));
    // Nothing of it is left.
    for (const QString &sql : {QStringLiteral("SELECT count(*) FROM doc WHERE iddoc = %1"),
                               QStringLiteral("SELECT count(*) FROM repereaviz WHERE iddoc = %1"),
                               QStringLiteral("SELECT count(*) FROM expediere WHERE iddoc = %1"),
                               QStringLiteral("SELECT count(*) FROM fact_contbanca WHERE iddoc = %1"),
                               QStringLiteral("SELECT count(*) FROM miscare WHERE iddoc = %1")})
        EXPECT_TEXT(rand(sql.arg(av11)), "0") << sql.toStdString();
    EXPECT_TEXT(numarRanduri(QStringLiteral("miscarestoc")), "1"); // AV12's charge
    // The last one gives its number back.
    selecteaza(av12);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("STERGETI Avizul nr. - AV12."), platform::ui::Ok);
        dialogs.expect(QStringLiteral("Documentul A FOST STERS cu SUCCES!"));
        w->STERGEAVIZULselectat1Click();
    }
    // Goes back by one, to 11, even though AV11 was deleted before it: a deletion returns the
    // note's own number and does not search for earlier gaps.
    EXPECT_TEXT(nrajuns(), "11");
    EXPECT_TEXT(stocA(), stocInainte);
    // With both notes gone the receipt line has its full 20 pieces again, written with the eight
    // decimals of the column.
    EXPECT_TEXT(rand(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = %1").arg(nirA)),
                "20.00000000");
    // The delete entry follows option 23.
    EXPECT_FALSE(w->comanda(QStringLiteral("STERGEAVIZULselectat1"))->isVisible());
    // The second argument switches the delete entry on or off for option 23; the visibility is
    // checked after the call without reopening the window.
    utilityFM()->afiseazaMeniuriStergereDocumente(23, 1);
    EXPECT_TRUE(w->comanda(QStringLiteral("STERGEAVIZULselectat1"))->isVisible());
    // Puts the entry back to hidden, the state this test found it in.
    utilityFM()->afiseazaMeniuriStergereDocumente(23, 0);
}

// Walks one note through the commands that change it without cancelling it, checking each against
// the register's row and the tables. The menu state is worked out again on each opening, so
// PopupMenu1Popup has to run before the entries are looked at.
TEST_F(AvizeVechiTest, MovementsOutAndInFlagsDateAndMenuState)
{
    const QString stocInainte = stocA();
    const int id = aviz(QStringLiteral("3"));
    selecteaza(id);
    w->PopupMenu1Popup();
    // Looks up a menu command by name and tells whether it can be chosen now. Of each pair below,
    // the entry for the state the note is already in is off and the opposite one is on.
    auto activ = [&](const char *nume) { return w->comanda(QLatin1String(nume))->isEnabled(); };
    EXPECT_FALSE(activ("ScadepozitiiledinAVIZdinSTOC1"));
    EXPECT_TRUE(activ("NUSCADEdinstocpozitiiledinAVIZ1"));
    EXPECT_FALSE(activ("Normal1"));
    EXPECT_TRUE(activ("RestranseNivel11"));
    EXPECT_FALSE(activ("inchisMI"));
    EXPECT_TRUE(activ("docinternMI"));
    EXPECT_TRUE(activ("afiseazacutvaMI"));
    // The point of sale's commands keep their rule and stay off while no till is registered.
    EXPECT_TRUE(TavizeVechiFM::activDupaRegula(w->comanda(QStringLiteral("Pastreazaproduseledejaincarcate1"))));
    // The rule allows the command while the action itself is disabled, so the two checks together
    // show that the missing till is what holds it back.
    EXPECT_FALSE(activ("Pastreazaproduseledejaincarcate1"));

    // Out of stock: the movements and their charges go, the batch gets its 3 back.
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Dupa aceasta operatiune intrati in Gestiune->Stocuri si efectuati Refacere STOC."));
        w->NUSCADEdinstocpozitiiledinAVIZ1Click();
    }
    EXPECT_TEXT(stocA(), stocInainte);
    EXPECT_TEXT(rand(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = %1").arg(nirA)),
                "20.00000000");
    EXPECT_TEXT(camp("nusuntinmiscare"), "1");
    // The row colour follows the same flag: a note without stock movements is drawn on a pale
    // yellow ground.
    EXPECT_EQ(w->DBGrid1DrawColumnCell(w->avizeVechiQ->recNo()).fundal, QColor(0xFF, 0xFF, 0xE1));
    w->PopupMenu1Popup();
    EXPECT_TRUE(activ("ScadepozitiiledinAVIZdinSTOC1"));
    // In again, twice: one exit for the product line, none for the text line.
    for (int i = 0; i < 2; ++i) {
        // The command is called directly, past the menu that would disable it after the first run.
        // The second run therefore has to cope with a note whose movements already exist.
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Dupa aceasta operatiune"));
        w->ScadepozitiiledinAVIZdinSTOC1Click();
    }
    // One movement of -3 after two runs shows that the second did not take the goods out again.
    // The movement carries the note's date.
    EXPECT_TEXT(rand(QStringLiteral("SELECT count(*), sum(cantitate), min(datadoc) FROM miscare WHERE iddoc = %1").arg(id)),
                QStringLiteral("1|-3.00000000|%1").arg(aziSql));

    // The flags, each on its own.
    w->RestranseNivel11Click();
    EXPECT_TEXT(camp("maimultepepagina"), "1");
    w->Normal1Click();
    // Back to the normal layout the column is empty and not 0, which is how it stood before it was
    // ever set.
    EXPECT_TEXT(camp("maimultepepagina"), "");
    w->afiseazacutvaMIClick();
    EXPECT_TEXT(camp("xafiseazacutva"), "X");
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Setati AVIZUL NU SE FACTUREAZA la Avizul nr. - AV11 ?"), platform::ui::Ok);
        w->avizulNuSeFactureazaMIClick();
        // Each question is added just before the command that should ask it, so a question asked
        // too early, or by the wrong command, does not find a matching expectation.
        dialogs.expect(QStringLiteral("ANULATI setarea AVIZUL NU SE FACTUREAZA la Avizul nr. - AV11 ?"), platform::ui::Ok);
        EXPECT_TEXT(camp("sinchis"), "NU SE FACTUREAZA");
        w->inchisMIClick();
        dialogs.expect(QStringLiteral("Setati avizul ca fiind INTERN"), platform::ui::Ok);
        w->docinternMIClick();
        dialogs.verify();
    }
    // The first flag was set and taken back while the second was set afterwards, so the two
    // columns together show that neither command disturbs the other's flag.
    EXPECT_TEXT(camp("sinchis"), "");
    EXPECT_TEXT(camp("sdocintern"), "AVIZ INTERN");

    // The date moves the note and its movements, nothing else.
    const QString lini = randuri(QStringLiteral("SELECT * FROM repereaviz ORDER BY 1"));
    calendarFM(); // the calendar the command opens answers at once in tests
    // Accepts whatever modal window opens, which here takes the place of the user confirming the
    // calendar.
    platform::ui::setModalHook([](QDialog *) { return QDialog::Accepted; });
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti modificarea DATEI de intocmire a AVIZULUI ?"));
        dialogs.expect(QStringLiteral("Data a fost modificata cu SUCCES!"));
        w->Corecetazadataintocmiriiavizului1Click();
    }
    // The hook is global and would go on answering the windows of later tests, so it is taken off
    // as soon as the command is done.
    platform::ui::setModalHook(nullptr);
    // The date is read from the calendar after the command, so the check follows whatever date the
    // calendar gave and does not rely on a fixed one.
    const QString data = calendarFM()->citesteData().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TEXT(rand(QStringLiteral("SELECT datadoc FROM doc WHERE iddoc = %1").arg(id)), data);
    // DISTINCT gives a single row just when all the note's movements have the same date, so one
    // comparison covers them all.
    EXPECT_TEXT(rand(QStringLiteral("SELECT DISTINCT datadoc FROM miscare WHERE iddoc = %1").arg(id)), data);
    EXPECT_TEXT(randuri(QStringLiteral("SELECT * FROM repereaviz ORDER BY 1")), lini);
}

// Checks the copy as the entry window shows it, then the rule on who may correct a note, by
// changing the current user's name under the same selected note.
TEST_F(AvizeVechiTest, DuplicateCopiesTheLinesIntoTheEntryWindowAndOnlyTheAuthorCorrects)
{
    principalFM()->optiune2 = 1;
    const int id = aviz(QStringLiteral("3"));
    // Gives the source line a lot, since an empty lot in the copy would prove nothing if the
    // original had none.
    company.exec(QStringLiteral("UPDATE repereaviz SET lot = 'L1' WHERE iddoc = %1").arg(id));
    selecteaza(id);
    // The command opens a modal window; dismissing it at once returns control to the test, and
    // what it left in the entry window can be read.
    platform::ui::setModalHook([](QDialog *) { return QDialog::Rejected; });
    w->DuplicaAVIZ1Click();
    platform::ui::setModalHook(nullptr);
    EXPECT_EQ(f->golesteLaAfisare, 0);
    EXPECT_FALSE(f->avizEmisPeTeren);
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(0, f->colDenumire), "Produs A");
    EXPECT_TEXT(f->textLinie(0, f->colCod), "A1");
    EXPECT_TEXT(f->textLinie(0, f->colPretFaraTva), "10,00");
    // The copy recomputes to 3 x 10, and with the transport line's 50 the total further down is
    // 80,00.
    EXPECT_TEXT(f->textLinie(0, f->colValFaraTva), "30,00");
    EXPECT_TEXT(f->textLinie(0, f->colDepozit), "Magazie");
    EXPECT_TEXT(f->textLinie(0, f->colFaraValidareStoc), "1");
    EXPECT_TEXT(f->textLinie(0, f->colLot), ""); // lot and expiry stay empty
    EXPECT_TEXT(f->textLinie(1, f->colFaraValidareStoc), "0");
    EXPECT_TEXT(f->totvalftvaLL->text(), "80,00");

    // Another user, no administrator: refused with the author's name.
    EXPECT_TRUE(w->poateModificaAviz());
    // principalFM is shared by the windows, so the real user name is kept here and put back at the
    // end of the test.
    const QString utilizator = principalFM()->numeUtilizator;
    principalFM()->numeUtilizator = QStringLiteral("alt");
    {
        ScriptedDialogs dialogs;
        // 'ana' is the user under whom the note was saved; the message names its author and not
        // the user who is refused.
        dialogs.expect(QStringLiteral("Avizul a fost preluat de utilizatorul 'ana' = "), platform::ui::Ok,
                       QStringLiteral("Mesaj"));
        EXPECT_FALSE(w->poateModificaAviz());
    }
    principalFM()->numeUtilizator = utilizator;
}

// Printing in series asks first, sends every listed note to the printer and
// comes back to the note it started from; a failed print stops the series.
TEST_F(AvizeVechiTest, SeriesPrintAsksThenPrintsEveryListedNoteAndReturnsToTheRow)
{
    const int av11 = aviz(QStringLiteral("3"));
    const int av12 = aviz(QStringLiteral("4"));
    selecteaza(av11);
    // The row number is kept because the series moves the register's cursor through the whole list
    // and has to bring it back.
    const int rand = w->avizeVechiQ->recNo();
    QStringList tiparite;
    // No note has the id 0, so nothing fails in the first runs. The lambda captures this by
    // reference, and a later assignment picks the note whose print fails.
    int esueaza = 0;
    // Replaces the real print with a recorder. It notes the id and whether the series flag was up
    // at that moment, since the flag is what sends the note to the printer without a preview of
    // its own.
    w->tiparesteAviz = [&](int idDoc) {
        // The exception takes the place of a printing error; the series has to catch it and turn
        // it into the message expected below.
        if (idDoc == esueaza)
            throw std::runtime_error("imprimanta");
        tiparite << QStringLiteral("%1%2").arg(idDoc).arg(w->printareInSerie ? QStringLiteral(" la imprimanta") : QString());
    };
    const QString intrebare = QStringLiteral("ATENTIE! Doriti printarea tuturor avizelor din lista de mai sus ?");
    {
        ScriptedDialogs dialogs;
        dialogs.answerNo(intrebare);
        w->printeazaInSerieBBClick();
    }
    EXPECT_TRUE(tiparite.isEmpty());
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        w->printeazaInSerieBBClick();
    }
    // The period lists the newest first.
    EXPECT_TEXT(tiparite.join(QLatin1Char('|')),
                QStringLiteral("%1 la imprimanta|%2 la imprimanta").arg(av12).arg(av11));
    // The flag must come down after the series, or the next single note would be printed as part
    // of one. The same is checked after a failure.
    EXPECT_FALSE(w->printareInSerie);
    EXPECT_EQ(w->avizeVechiQ->recNo(), rand);

    tiparite.clear();
    // AV12 stands first in the list, so when its print fails nothing has been recorded yet. An
    // empty record then also shows that the series did not go on to AV11.
    esueaza = av12;
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        dialogs.expect(QStringLiteral("A aparut o eroare la listarea documentelor"), platform::ui::Ok,
                       QStringLiteral("Eroare Listare"));
        w->printeazaInSerieBBClick();
    }
    EXPECT_TRUE(tiparite.isEmpty());
    EXPECT_FALSE(w->printareInSerie);
    EXPECT_EQ(w->avizeVechiQ->recNo(), rand);
}

// Drives the change of client from inside the modal window and then compares the tables that must
// not move: lines, stock movements and shipping data.
TEST_F(AvizeVechiTest, ChangingTheClientMovesOnlyThePartnerColumns)
{
    const int id = aviz(QStringLiteral("3"));
    // The new partner has two work points, Sud with order 1 and Nord with order 2, so the choice
    // of a row also decides the work point written to the note.
    const int alta = company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALTA FIRMA SRL"}, {"codfiscal", "RO222"}},
                                       "idfirma")
                         .toInt();
    const int sud = company.insertRow(QStringLiteral("firmapunctlucru"),
                                      {{"idfirma", alta}, {"denfirmapunctlucru", "Sud"}, {"ordinepunctlucru", 1}},
                                      "idfirmapunctlucru")
                        .toInt();
    company.insertRow(QStringLiteral("firmapunctlucru"),
                      {{"idfirma", alta}, {"denfirmapunctlucru", "Nord"}, {"ordinepunctlucru", 2}}, "idfirmapunctlucru");
    // This name would match the search for ALTA as well; the end date in the past is what has to
    // keep it off the list.
    company.insertRow(QStringLiteral("firma"), {{"denfirma", "ALTA INCHISA"}, {"enddate", "2020-01-01"}}, "idfirma");
    const QString inainte = randuri(QStringLiteral("SELECT * FROM repereaviz ORDER BY 1")) + QLatin1Char('\n')
                            + randuri(QStringLiteral("SELECT * FROM miscare ORDER BY 1"))
                            + randuri(QStringLiteral("SELECT * FROM expediere ORDER BY 1"));
    selecteaza(id);
    TschFirmaAvizFM *s = schFirmaAvizFM();
    // The hook runs in place of the dialog's event loop and plays the user: it searches, chooses a
    // row and answers. The window is fetched beforehand so that it can be captured here.
    platform::ui::setModalHook([s](QDialog *) {
        EXPECT_TEXT(s->Label1->text(), "Aviz AV11 a fost creata pentru firma CLIENT SRL");
        s->Edit1->setText(QStringLiteral("ALTA"));
        s->afiseazaBBClick();
        // One row per delivery point; the ended partner is not offered.
        EXPECT_EQ(s->listaFirmeQ->recordCount(), 2);
        // Moves onto the first of the two rows, which is Sud because of its order number; the
        // check on the note below counts on it.
        s->listaFirmeQ->first();
        {
            ScriptedDialogs dialogs;
            // Answered with No first, on the same row, so that the following Yes is a fresh
            // question and the dialog is seen to survive a refusal.
            dialogs.answerNo(QStringLiteral("Schimbati firma pentru avizul AV11. \nAti ales firma ALTA FIRMA SRL."));
            s->BitBtn1Click();
        }
        {
            ScriptedDialogs dialogs;
            dialogs.answerYes(QStringLiteral("Schimbati firma pentru avizul AV11."));
            s->BitBtn1Click();
        }
        return QDialog::Accepted;
    });
    w->Schimbafirmaclient1Click();
    platform::ui::setModalHook(nullptr);
    // The note must point at both the new partner and that partner's own work point; keeping the
    // old work point would join it to another company's address.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idfirma, idfirmapunctlucru FROM doc WHERE iddoc = %1").arg(id)),
                QStringLiteral("%1|%2").arg(alta).arg(sud));
    EXPECT_TEXT(camp("denfirma"), "ALTA FIRMA SRL"); // the register reread its list
    EXPECT_TEXT(randuri(QStringLiteral("SELECT * FROM repereaviz ORDER BY 1")) + QLatin1Char('\n')
                    + randuri(QStringLiteral("SELECT * FROM miscare ORDER BY 1"))
                    + randuri(QStringLiteral("SELECT * FROM expediere ORDER BY 1")),
                inainte);
}

// Goes through the declaration twice. The first time the note has no UIT and the declaration
// window opens with its data; once a UIT is stored, the same command asks before doing anything.
TEST_F(AvizeVechiTest, ETransportTakesTheNoteAndKeepsItsUit)
{
    const int id = aviz(QStringLiteral("3"));
    selecteaza(id);
    const QString nrDoc = camp("nrdoc").trimmed();
    TanafPrelRoTransportFM *d = anafPrelRoTransportFM();

    // The declaration preset from the note: a delivery note (30), its number and id, its client.
    w->GenereazaDECLARATIEETransportlafacturaselectata1Click();
    // A fatal check, because the list in the window is read next and has a row just when the note
    // was taken over.
    ASSERT_TRUE(d->isVisible());
    ASSERT_EQ(d->listaDocumenteLV->itemCount(), 1);
    EXPECT_EQ(d->listaDocumenteLV->text(0, TanafPrelRoTransportFM::colDocCod), "30");
    EXPECT_EQ(d->listaDocumenteLV->text(0, TanafPrelRoTransportFM::colDocSerieNr), nrDoc);
    EXPECT_EQ(d->listaDocumenteLV->text(0, TanafPrelRoTransportFM::colDocIdDoc), QString::number(id));
    EXPECT_EQ(d->cautaPartenerComercialEB->text(), "CLIENT SRL");
    // Closed here so that the check at the end of the test can tell whether the command opened it
    // again.
    d->close();

    // The UIT typed in the dialog is kept on the note; a second declaration is asked about first.
    const QString uit = QStringLiteral("7Q1N1X2Y3A000107");
    platform::ui::setModalHook([&](QDialog *dialog) {
        auto *u = qobject_cast<TmodifUITFacturaFM *>(dialog);
        EXPECT_NE(u, nullptr);
        // Returning 0 rejects an unexpected dialog; the non-fatal check above has already recorded
        // the failure, and the null pointer is not used.
        if (!u)
            return 0;
        EXPECT_EQ(u->Label1->text(), QStringLiteral("Aviz ") + nrDoc);
        u->uitEB->setText(uit);
        u->salveazaBBClick();
        return 1;
    });
    w->seteazaUitAviz();
    platform::ui::setModalHook(nullptr);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT uit FROM doc WHERE iddoc = %1").arg(id)), uit);
    // Makes sure the register stands on the note again after its UIT was stored, since the command
    // reads the row it is on.
    ASSERT_TRUE(w->avizeVechiQ->locate(QStringLiteral("iddoc"), id));
    {
        ScriptedDialogs dialogs;
        dialogs.answerNo(QStringLiteral("Avizul ") + nrDoc + QStringLiteral(" are deja cod UIT generat ") + uit
                         + QStringLiteral(".\r\n\r\nDoriti sa generati un nou cod UIT la aceasta factura ?"));
        w->GenereazaDECLARATIEETransportlafacturaselectata1Click();
    }
    // Answering No has to end the command before the declaration window is opened.
    EXPECT_FALSE(d->isVisible());
}

// Reaches the commands through their menu actions and not by calling the handlers, so the link
// between an action and its handler is tested too.
TEST_F(AvizeVechiTest, FormatTextExportAndDictionaryFromTheMenu)
{
    const int id = aviz(QStringLiteral("2"));
    selecteaza(id);
    // The format dialog preset from the note; A5 saved by it.
    QStringList deschise;
    testsupport::ModalHookGuard modal([&](QDialog *d) {
        deschise << d->objectName();
        // Just the format dialog is filled in. The dictionary passes through this hook as well and
        // is closed at once with 0, after its name was noted.
        if (auto *s = qobject_cast<TschimbaFormatAvizFM *>(d)) {
            EXPECT_TEXT(s->Label1->text(), "Aviz AV11");
            EXPECT_EQ(s->idDoc, id);
            EXPECT_TEXT(s->dataFactEB->text(), azi);
            // A new note starts as A4, so the 1 found in the a5 column afterwards comes from the
            // choice made here.
            EXPECT_TRUE(s->a4RB->isChecked());
            s->a5RB->setChecked(true);
            ScriptedDialogs d;
            d.expect(QStringLiteral("Modificare realizata."));
            s->salveazaModificariBBClick();
        }
        return 0;
    });
    w->comanda(QStringLiteral("SchimbaformatavizA4A51"))->trigger();
    EXPECT_TEXT(rand(QStringLiteral("SELECT a5 FROM doc WHERE iddoc = %1").arg(id)), "1");
    // The register's own row has the new value without another search, so the command has
    // refreshed it.
    EXPECT_TEXT(camp("a5"), "1");

    // The text file of the note, with prices including VAT.
    QTemporaryDir dosar;
    // dosarAvize returns a reference, so this assignment redirects the export into a folder that
    // is removed at the end of the test.
    TtiparireFisiere::dosarAvize() = dosar.path();
    principalFM()->optiune80 = 1;
    {
        ScriptedDialogs d;
        d.expect(QStringLiteral("Fisierul a fost generat cu succes"), platform::ui::Ok, QStringLiteral("SUCCES"));
        w->comanda(QStringLiteral("Exportavizulinfisier1"))->trigger();
    }
    QFile fisier(dosar.filePath(QStringLiteral("AVIZ-AV11.txt")));
    ASSERT_TRUE(fisier.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fisier.readAll().contains("Preturile sunt INCLUSIV TVA"));
    // Off, the command writes nothing and says nothing.
    principalFM()->optiune80 = 0;
    // The first file has to go, or the check that nothing was written would find it. QFile closes
    // the file before removing it, so the handle opened for reading above is no obstacle.
    fisier.remove();
    w->comanda(QStringLiteral("Exportavizulinfisier1"))->trigger();
    EXPECT_FALSE(fisier.exists());

    // The dictionary from the language box and from the window's menu.
    w->comanda(QStringLiteral("Dictionar1"))->trigger();
    w->comanda(QStringLiteral("DeschideDictionar1"))->trigger();
    // The names are in the order of opening: the format dialog once and the dictionary once for
    // each of its two commands. The export adds none, so it opened no modal window.
    EXPECT_TEXT(deschise.join(QLatin1Char(',')), "schimbaFormatAvizFM,dictionarFM,dictionarFM");
}

} // namespace
