// The delivery-note save against the real server and driver: the rows a note
// composed through the window writes, the checks before the save, one
// transaction (a failure at the last insert leaves nothing), eight
// connections on one series, and reversal lines with the quantity still to
// invoice of the lines they reverse.
#include "avizExp2Fixtura.h"
#include "support/deodata.h"

#include "platform/db/database.h"
#include "platform/ui/instances.h"
#include "stock/anulareAviz.h"
#include "stock/avizExp2Salvare.h"
#include "stock/listaAvizStorno.h"
#include "stock/stocLaData.h"

#include <QApplication>

#include <algorithm>
#include <functional>
#include <vector>

using testsupport::ScriptedDialogs;

namespace {

QString stoc(int idReper, int idGestiune)
{
    // The far date takes in all the movements a test writes. A product with no stock row reads as
    // "0", so callers can do arithmetic on the result.
    const auto s = StocLaData::principal().citesteStocCantitativLaData(idReper, idGestiune, QDate(2100, 1, 1), true);
    return s.isEmpty() ? QStringLiteral("0") : s.first().stoc.text();
}

} // namespace

TEST_F(AvizTest, NoteComposedThroughTheWindowIsSavedRowByRow)
{
    // The stock is read before the note, so that the checks after the save compare the change and
    // not a fixed amount.
    const QString stocAInainte = stoc(idProdusA, idGestiune);
    const QString stocBInainte = stoc(idProdusB, idGestiune);
    alegeClient();
    EXPECT_TEXT(f->nrcontLL->text(), "RO49AAAA1B31007593840000");
    // These inputs test the clean-up of text at the save: the blanks around "Marfa" are cut, and
    // the second memo, which holds white space alone, is stored like an empty one, shown as ~ in
    // the expected row.
    f->descrEB->setText(QStringLiteral("  Marfa  "));
    f->Memo1->setPlainText(QStringLiteral("Livrare partiala"));
    f->Memo2->setPlainText(QStringLiteral("   \n  "));
    linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("3"), QStringLiteral("10"),
                true, QStringLiteral("20"), nirA);
    // The price contains VAT: 119 / 1.19 = 100 net, times 1,5 gives 150. The quantity uses the
    // decimal comma, as typed by an operator.
    linieProdus(idProdusB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("1,5"),
                QStringLiteral("119"), false, QStringLiteral("20"), nirB);
    linieText(QStringLiteral("Transport"), QStringLiteral("1"), QStringLiteral("50"));
    ASSERT_EQ(f->numarLinii(), 3);
    EXPECT_TEXT(f->textLinie(1, f->colPretFaraTva), "100,00");
    EXPECT_TEXT(f->textLinie(1, f->colValFaraTva), "150,00");
    // 30 + 150 + 50 without VAT; 35,70 + 178,50 + 59,50 with VAT.
    EXPECT_TEXT(f->totvalftvaLL->text(), "230,00");
    EXPECT_TEXT(f->totvalcutvaLL->text(), "273,70");
    f->numeDelegEB->setText(QStringLiteral("Ionescu"));
    f->prenDelegEB->setText(QStringLiteral("Dan"));
    f->serieBuletinEB->setText(QStringLiteral("CJ"));
    f->nrBuletinEB->setText(QStringLiteral("123456"));
    f->transportLCB->setKeyValue(QString::number(idMijloc));
    // The blanks are typed on purpose; the dispatch row is expected to hold CJ10ABC.
    f->nrTranspEB->setText(QStringLiteral("CJ 10 ABC"));
    // This tick is what the document row shows as inchis = 1.
    f->avizulNuSeFactureazaCB->setChecked(true);

    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty()) {
        f->golesteLaAfisare = 0; // shown with the lines it holds
        f->resize(1340, 720);
        f->show();
        f->BitBtn5Click(); // with the discount panel open
        QApplication::processEvents();
        f->grab().save(QString::fromLocal8Bit(ecran));
        // The second call of the same handler closes the panel again, so that the save below
        // starts from the same window with or without a picture.
        f->BitBtn5Click();
        f->hide();
    }

    int tiparit = 0;
    // Printing is replaced by a function that records the document id, which is compared further
    // down with the id of the saved row.
    f->tiparesteAvizSalvat = [&](int idDoc) { tiparit = idDoc; };
    {
        ScriptedDialogs dialogs;
        f->ok1CB->click();
        // The window itself is not shown, so isVisible would be false here; isVisibleTo asks
        // whether the button would appear if the window did.
        EXPECT_TRUE(f->salvezBB->isVisibleTo(f));
        f->salvezBB->click();
        dialogs.verify();
    }
    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE tipdoc = 'AE'"));
    EXPECT_EQ(tiparit, idDoc.toInt());
    EXPECT_TEXT(nrajuns(), "11");
    // Generated keys are compared inside the query and come back as 1, so the expected text does
    // not depend on their values. The document's value is 230, the total without VAT.
    EXPECT_TEXT(rand(QStringLiteral("SELECT tipdoc, nrdoc, serie, nr, datadoc, stare, idfirma = %1, "
                                    "idfirmapunctlucru = %2, idang, username, idgestiune = %3, idseriedoc = %4, valdoc, "
                                    "codvaluta, descrieredoc, obsnir, obsbeneficiar, maimultepepagina, a5, docintern, "
                                    "nuafiseazapret, nuafiseazatotal, afiseazacutva, inchis, datalivrare, oralivrare "
                                    "FROM doc WHERE tipdoc = 'AE'")
                     .arg(idFirma)
                     .arg(idPunct)
                     .arg(idGestiune)
                     .arg(idSerie)),
                QStringLiteral("AE|AV11|AV|11|%1|1|1|1|7|ana|1|1|230.000|RON|Marfa|Livrare partiala|~|~|~|~|~|~|~|1|~|~")
                    .arg(aziSql));
    // The price and value columns keep the price as it was entered, whatever their names say: for
    // B they hold 119 and 1.5 x 119 = 178.5 with faratva 0, while the window showed 100 and 150.
    // On a new note the quantity left equals the quantity. The text line has no product, warehouse
    // or weight.
    EXPECT_TEXT(randuri(QStringLiteral(
                    "SELECT pozaviz, cod, denprodus, um, cantitate, cantitate_ramasa, nrzecimalepu, pretfaratva, "
                    "valfaratva, faratva, cotatva, coeficient, idreper IS NOT NULL, idgestiune IS NOT NULL, greutate, lot, "
                    "idrepernir, idreperavizstorno, bonus FROM repereaviz ORDER BY pozaviz")),
                "1|A1|Produs A|BUC|3.00000000|3.00000000|2|10.000000000|30|1|19.00|~|1|1|1.5000|~|~|~|~;"
                "2|B1|Produs B|BUC|1.50000000|1.50000000|2|119.000000000|178.5|0|19.00|~|1|1|~|~|~|~|~;"
                "3||Transport|BUC|1.00000000|1.00000000|2|50.000000000|50|1|19.00|~|0|0|~|~|~|~|~");
    // One exit per product line, charged to the entry line it was taken from.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT m.cantitate, m.datadoc, m.idtipmiscare, m.idreperaviz = ra.idreperaviz, "
                                       "m.idmiscarestorno, ms.cantitate_iesire, ms.idmetodastoc FROM miscare m "
                                       "JOIN repereaviz ra ON ra.idreperaviz = m.idreperaviz "
                                       "LEFT JOIN miscarestoc ms ON ms.idmiscare_iesire = m.idmiscare ORDER BY ra.pozaviz")),
                QStringLiteral("-3.00000000|%1|2|1|~|-3.00000000|4;-1.50000000|%1|2|1|~|-1.50000000|4").arg(aziSql));
    // Both sides are compared as text. QString::number writes no trailing zeros, so the stock text
    // must have none either.
    EXPECT_TEXT(stoc(idProdusA, idGestiune), QString::number(stocAInainte.toDouble() - 3));
    EXPECT_TEXT(stoc(idProdusB, idGestiune), QString::number(stocBInainte.toDouble() - 1.5));
    // The receipts are charged as well as the movements: 20 - 3 = 17 and 20 - 1.5 = 18.5.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir ORDER BY idrepernir")), "17.00000000;18.50000000");
    EXPECT_TEXT(rand(QStringLiteral("SELECT nume, prenume, seriebi, nrbi, eliberat FROM delegat")), "Ionescu|Dan|CJ|123456|~");
    EXPECT_TEXT(rand(QStringLiteral("SELECT idfirma = %1 FROM firmadelegat").arg(idFirma)), "1");
    EXPECT_TEXT(rand(QStringLiteral("SELECT iddoc = %1, idfactura, idmijltr = %2, nrtransp FROM expediere").arg(idDoc).arg(idMijloc)),
                "1|~|1|CJ10ABC");
    EXPECT_TEXT(rand(QStringLiteral("SELECT iddoc = %1, idcontbanca = %2, nrcont FROM fact_contbanca").arg(idDoc).arg(idContBanca)),
                "1|1|RO49AAAA1B31007593840000");
    // The window is ready for the next note; the next save takes the next number.
    EXPECT_EQ(f->numarLinii(), 0);
    EXPECT_EQ(f->ListView3->itemCount(), 0);
    EXPECT_TEXT(f->numarLL->text(), "12");
}

TEST_F(AvizTest, SaveChecksRefuseWithTheirMessageAndWriteNothing)
{
    struct Caz
    {
        const char *nume;
        // Spoils one thing in a note that could otherwise be saved, so the message that appears
        // can be traced to that change.
        std::function<void()> pregateste;
        QString mesaj;
        QString titlu;
        // Plain messages are closed with Ok. Cases that ask a question name the answer that stops
        // the save: No to going on, or Yes to correcting the card number.
        int raspuns = platform::ui::Ok;
    };
    const QString ieri = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    const std::vector<Caz> cazuri = {
        {"no date", [&] { const QSignalBlocker b(f->dataEB); f->dataEB->clear(); },
         QStringLiteral("Nu ati completat data avizului."), QStringLiteral("Atentie")},
        {"another day, No", [&] { const QSignalBlocker b(f->dataEB); f->dataEB->setText(ieri); },
         QStringLiteral("Data avizului difera de data calculatorului."), QStringLiteral("Atentie"), platform::ui::No},
        {"card series with a digit", [&] { f->serieBuletinEB->setText(QStringLiteral("R1")); },
         QStringLiteral("Seria buletinului trebuie sa contina numai litere A - Z. "), QStringLiteral("Atentie")},
        {"card series with a trailing blank", [&] { f->serieBuletinEB->setText(QStringLiteral("RX ")); },
         QStringLiteral("Seria buletinului trebuie sa contina numai litere A - Z. "), QStringLiteral("Atentie")},
        {"card number of 5 digits, correct it", [&] { f->nrBuletinEB->setText(QStringLiteral("12345")); },
         QStringLiteral("Numarul buletinului nu contine 6 cifre."), QStringLiteral("Atentie"), platform::ui::Yes},
        {"card number with a letter, correct it", [&] { f->nrBuletinEB->setText(QStringLiteral("12A456")); },
         QStringLiteral("Trebuie sa contina numai cifre 0 - 9."), QStringLiteral("Atentie"), platform::ui::Yes},
        {"no client", [&] { f->ListView3->clear(); }, QStringLiteral("Alegeti firma "), QStringLiteral("Atentie")},
        {"no lines", [&] { f->ListView1->clear(); }, QStringLiteral("Avizul nu are repere specificate. "),
         QStringLiteral("Atentie")},
        {"vehicle without transport", [&] { f->nrTranspEB->setText(QStringLiteral("CJ10ABC")); },
         QStringLiteral("Nu ati selectat tipul de transport."), QStringLiteral("Atentie")},
        {"field note without number", [&] { f->avizEmisPeTeren = true; },
         QStringLiteral("Completati numarul avizului."), QString()},
        {"internal note, No", [&] { f->avizInternCB->setChecked(true); },
         QStringLiteral("NU VOR FI SCAZUTE din GESTIUNE"), QStringLiteral("ATENTIONARE"), platform::ui::No},
        {"preview still open", [&] { f->listareFinalizata = false; },
         QStringLiteral("Nu ati finalizat listarea vizului emise anterior!"), QStringLiteral("Atentionare")},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Each case starts from a reset window and an unspoiled note, so the cases do not depend
        // on their order.
        notaNoua();
        alegeClient();
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"),
                    QStringLiteral("10"), true, QStringLiteral("20"), nirA);
        c.pregateste();
        // The script begins after the note is composed and spoiled, so the expected message has to
        // come from the save itself.
        ScriptedDialogs dialogs;
        dialogs.expect(c.mesaj, c.raspuns, c.titlu);
        f->salvezBB->click();
        dialogs.verify();
        EXPECT_TEXT(randuriAviz(), "doc:0 iesiri:0");
        // The counter still at 10 shows that a refused note does not use up a number.
        EXPECT_TEXT(nrajuns(), "10");
    }
    // A field note whose number exists in the year for the series, also cancelled.
    notaNoua();
    alegeClient();
    linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"),
                true, QStringLiteral("20"), nirA);
    // The row sets neither serie nor nr, so the duplicate has to be found by the full number: the
    // series root AV joined to the typed 500. Its state is A, which shows that a cancelled note
    // still occupies its number.
    company.exec(QStringLiteral("INSERT INTO doc (tipdoc, nrdoc, datadoc, stare) VALUES ('AE', 'AV500', CURRENT_DATE, 'A')"));
    f->avizEmisPeTeren = true;
    f->nrAvizEB->setText(QStringLiteral("500"));
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Numarul de aviz specificat (AV500) deja exista."), platform::ui::Ok, QString());
    f->salvezBB->click();
    dialogs.verify();
    // The one document counted is the row inserted above; the refused note added none.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc WHERE tipdoc = 'AE'")), "1");
}

TEST_F(AvizTest, FailureAtTheLastInsertLeavesNoRowOfTheNoteAndTheNumberUntaken)
{
    alegeClient();
    // A product line is needed here, so that stock movements and receipt balances have been
    // changed by the time the last insert fails.
    linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("10"),
                true, QStringLiteral("20"), nirA);
    f->numeDelegEB->setText(QStringLiteral("Ionescu"));
    // The dispatch row is the last row the note writes.
    company.exec(QStringLiteral("CREATE FUNCTION refuza_expediere() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'expediere refuzata de test'; END $$ LANGUAGE plpgsql"));
    // The trigger makes the server refuse the row, so the failure arrives through the real driver,
    // after the other inserts have already run in the transaction.
    company.exec(QStringLiteral("CREATE TRIGGER refuza_expediere BEFORE INSERT ON expediere "
                                "FOR EACH ROW EXECUTE FUNCTION refuza_expediere()"));
    {
        ScriptedDialogs dialogs;
        // Two messages are expected in this order: the step that failed, then the note as a whole.
        // The second must also carry the server's own text, so the operator sees the cause.
        dialogs.expect(QStringLiteral("Eroare - Salvare date expeditie"), platform::ui::Ok, QStringLiteral("Atentie"));
        dialogs.expect(QStringLiteral("Avizul nu a fost salvat!"), platform::ui::Ok, QStringLiteral("Eroare salvare aviz"));
        f->salvezBB->click();
        dialogs.verify();
        EXPECT_TRUE(dialogs.seen().last().contains(QStringLiteral("expediere refuzata de test")));
    }
    // The rows, the series counter and the receipt balance must all be back at their old values.
    // Work done outside the transaction would show up in one of these checks.
    EXPECT_TEXT(randuriAviz(), "doc:0 iesiri:0");
    EXPECT_TEXT(nrajuns(), "10");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = %1").arg(nirA)),
                "20.00000000");
    EXPECT_EQ(f->numarLinii(), 1); // the window is left as the operator had it

    company.exec(QStringLiteral("DROP TRIGGER refuza_expediere ON expediere"));
    ScriptedDialogs dialogs;
    // The same window is saved again without retyping. It gets AV11 and not AV12, because the
    // failed attempt's number was rolled back with the rest.
    f->salvezBB->click();
    dialogs.verify();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT nrdoc FROM doc WHERE tipdoc = 'AE'")), "AV11");
    // Tables with no rows, such as doc_blanco and docimport, are left out of the text, so a stray
    // row in them would also fail this comparison.
    EXPECT_TEXT(randuriAviz(), "doc:1 repereaviz:1 delegat:1 firmadelegat:1 expediere:1 fact_contbanca:1 miscarestoc:1 iesiri:1");
}

TEST_F(AvizTest, EightConnectionsSavingIntoOneSeriesGetConsecutiveNumbersAndAConsistentAllocation)
{
    alegeClient();
    linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"),
                true, QStringLiteral("20"), nirA);
    linieProdus(idProdusB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("2"), QStringLiteral("119"),
                false, QStringLiteral("20"), nirB);
    // The note is read from the window once, into plain data, so the concurrent saves work on that
    // data and not on widgets.
    const DateAviz inainte = colecteazaDateAviz(*f);
    // Half of the notes take the products in the other order.
    DateAviz invers = inainte;
    // With the products in opposite orders, saves that locked stock rows in line order could end
    // up waiting for each other. The empty error texts expected below rule out such a deadlock.
    std::reverse(invers.linii.begin(), invers.linii.end());

    constexpr int conexiuni = 8;
    // The vector has its full size from the start and each save writes just its own element, so
    // the results need no lock.
    std::vector<RezultatSalvareAviz> rezultate(conexiuni);
    const std::vector<std::string> erori = testsupport::peConexiuniDeodata(
        company, conexiuni, QStringLiteral("aviz-concurent"), [&](platform::Database &db, int i) {
            rezultate[i] = SalvareAviz::salveaza(db, i % 2 ? invers : inainte);
        });
    std::vector<int> numere;
    for (int i = 0; i < conexiuni; ++i) {
        EXPECT_EQ(erori[i], "") << "connection " << i;
        numere.push_back(rezultate[i].numar);
    }
    // Which connection gets which number depends on timing, so the numbers are sorted before the
    // comparison. The sorted list must then run from 11 to 18 without a gap or a repeat.
    std::sort(numere.begin(), numere.end());
    EXPECT_EQ(numere, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_TEXT(nrajuns(), "18");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(DISTINCT nrdoc) FROM doc WHERE tipdoc = 'AE'")), "8");
    // Eight notes take 1 of A and 2 of B each: 20 - 8 = 12 and 20 - 16 = 4.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir ORDER BY idrepernir")), "12.00000000;4.00000000");
    // Every exit charged once, for its whole quantity, and each charge's
    // balance is the entry line's balance after it.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM miscare m JOIN miscarestoc ms ON ms.idmiscare_iesire = "
                                              "m.idmiscare WHERE ms.cantitate_iesire = m.cantitate")),
                "16");
    // The balances after each charge must go down one sale at a time: 19 to 12 for A in steps of
    // 1, 18 to 4 for B in steps of 2. Two saves that read the same balance would repeat a value
    // here.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT string_agg(stoc_ramas::text, ',' ORDER BY stoc_ramas DESC) FROM miscarestoc "
                                       "GROUP BY idmiscare_intrare ORDER BY idmiscare_intrare")),
                "19.00000000,18.00000000,17.00000000,16.00000000,15.00000000,14.00000000,13.00000000,12.00000000;"
                "18.00000000,16.00000000,14.00000000,12.00000000,10.00000000,8.00000000,6.00000000,4.00000000");
}

TEST_F(AvizTest, AReversalNeverExceedsWhatIsLeftOfTheLineAndIsGivenBackOnCancel)
{
    alegeClient();
    linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("5"), QStringLiteral("10"),
                true, QStringLiteral("20"), nirA);
    DateAviz original = colecteazaDateAviz(*f);
    SalvareAviz::salveaza(principalFM()->facturareDB, original);
    // The original note has a single line, so this query without a condition finds it.
    const int linie = company.scalar(QStringLiteral("SELECT idreperaviz FROM repereaviz")).toInt();
    auto ramas = [&] {
        return company.scalar(QStringLiteral("SELECT cantitate_ramasa FROM repereaviz WHERE idreperaviz = %1").arg(linie));
    };

    // A reversal of -2 through the editor: the line keeps 3 to invoice.
    TlistaAvizStornoFM *s = listaAvizStornoFM();
    // These fields supply the reference that the editor adds to the product name: document number,
    // date and position.
    s->nrDocAviz = QStringLiteral("AV11");
    s->dataDocAviz = azi;
    s->pozAviz = 1;
    f->ListView1->clear();
    // The key of the original line is what makes the next line a reversal. It is set before
    // linieProdus, which leaves this field alone.
    f->idreperavizstornoEB->setText(QString::number(linie));
    {
        ScriptedDialogs dialogs;
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("-2"),
                    QStringLiteral("10"), true, QStringLiteral("15"), nirA);
        dialogs.verify();
    }
    ASSERT_EQ(f->numarLinii(), 1);
    EXPECT_TEXT(f->textLinie(0, f->colDenumire), QStringLiteral("Produs A (Storno la AV11/%1 poz. 1)").arg(azi));
    // The data is kept in a variable because a copy of it is saved again further down, past the
    // check of the editor.
    const DateAviz storno = colecteazaDateAviz(*f);
    const RezultatSalvareAviz r = SalvareAviz::salveaza(principalFM()->facturareDB, storno);
    EXPECT_TEXT(ramas(), "3.00000000");
    EXPECT_TEXT(rand(QStringLiteral("SELECT cantitate, cantitate_ramasa FROM repereaviz WHERE iddoc = %1").arg(r.idDoc)),
                "-2.00000000|-2.00000000");
    // The movement of a reversal is positive, since the goods come back into the warehouse, and it
    // points to the movement of the line it reverses.
    EXPECT_TEXT(rand(QStringLiteral("SELECT m.cantitate, m.idmiscarestorno = o.idmiscare FROM miscare m, miscare o "
                                    "WHERE m.iddoc = %1 AND o.idreperaviz = %2")
                         .arg(r.idDoc)
                         .arg(linie)),
                "2.00000000|1");
    // The limit follows the quantity left to invoice: 5 - 2 = 3.
    EXPECT_DOUBLE_EQ(TlistaAvizStornoFM::cantitateStornabila(principalFM()->facturareDB, linie), 3);

    // More than the 3 left is refused by the editor...
    f->ListView1->clear();
    f->idreperavizstornoEB->setText(QString::number(linie));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Cantitate care mai poate fi stornata la documentul AV11/") + azi
                           + QStringLiteral(" poz. 1 este 3"),
                       platform::ui::Ok, QStringLiteral("ATENTIONARE"));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("-4"),
                    QStringLiteral("10"), true, QStringLiteral("15"), nirA);
    }
    EXPECT_EQ(f->numarLinii(), 0);
    // ...and by the save, also when two notes each within the limit are saved after it was checked.
    DateAviz doua = storno;
    // The copy holds -2, which was within the limit of 3 when checked. The first save takes the
    // line from 3 to 1; the second would need 2 of the 1 left, so the save must check again for
    // itself.
    doua.linii[0].cantitate = CantitateStoc::dinText(QStringLiteral("-2"));
    SalvareAviz::salveaza(principalFM()->facturareDB, doua);
    EXPECT_TEXT(ramas(), "1.00000000");
    // Reaching ADD_FAILURE means that nothing was thrown. The exception carries a message naming
    // the position and, apart from it, the text of the cause.
    try {
        SalvareAviz::salveaza(principalFM()->facturareDB, doua);
        ADD_FAILURE() << "a reversal of more than is left was saved";
    } catch (const EroareSalvareAviz &e) {
        EXPECT_TEXT(e.mesaj, "Eroare salvare pozitia 1");
        EXPECT_TRUE(e.textEroare.contains(QStringLiteral("Cantitatea nu este disponibila pentru stornare")));
    }
    // The refused save leaves the quantity at 1, so its attempt to take 2 has no lasting effect.
    EXPECT_TEXT(ramas(), "1.00000000");

    // Cancelling the first reversal gives its 2 back, to invoice and to reverse.
    AvizEmis anulat;
    // The first reversal is cancelled while the second stays in place, so the line goes from 1 to
    // 1 + 2 = 3 and not back to 5.
    anulat.idDoc = r.idDoc;
    anulat.validareStoc = true;
    ASSERT_EQ(anuleazaAvizEmis(principalFM()->facturareDB, anulat), RezultatAviz::Efectuat);
    EXPECT_TEXT(ramas(), "3.00000000");
    EXPECT_DOUBLE_EQ(TlistaAvizStornoFM::cantitateStornabila(principalFM()->facturareDB, linie), 3);
    // The cancelled note's stock movements are deleted, not balanced by opposite ones.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM miscare WHERE iddoc = %1").arg(r.idDoc)), "0");
    // The result DejaAnulat tells a repeated cancel apart from a first one; without that
    // distinction the 2 would be added again and the line would show 5.
    EXPECT_EQ(anuleazaAvizEmis(principalFM()->facturareDB, anulat), RezultatAviz::DejaAnulat); // nothing back twice
    EXPECT_TEXT(ramas(), "3.00000000");
}
