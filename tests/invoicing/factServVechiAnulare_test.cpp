// Cancelling and deleting an issued invoice from the register: the stock its
// exits took goes back to the entry lines as if it had never been saved, the
// refusals and a failure midway leave every row as it was, invoices on
// delivery notes give the notes their quantities back once, and a deletion
// gives the series its last number back.
#include "invoicing/factServVechi.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "stock/stocLaData.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"
#include "facturaCompusaFixtura.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using testsupport::ScriptedDialogs;

namespace {

// Invoices are saved through the inherited salveaza, cancelled or deleted through the register
// window w, and the tables are then read back with SQL and compared with the arithmetic of one
// lot. SetUp receives 10 units of product A into that lot, so the expected balances are 10 less
// the quantities still invoiced. The window's commands work on the current row of its list, so
// selecteaza has to put the list on an invoice before a command is called.
class AnulareFacturaTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        // The value 0 keeps the tax-authority lock on; the refusals that rest on an anaf_efactura
        // row depend on it.
        principalFM()->optiune188 = 0;
        firmaRo = idFirma;
        nir = receptie(idProdusA, QStringLiteral("10"));
        w = fsVechiFM();
    }

    // An invoice of product A saved by the invoice window, one line per quantity.
    int factura(const QStringList &cantitati)
    {
        FacturaCompusa c;
        // The default lines are dropped first, so that the invoice takes from the lot exactly the
        // quantities passed in: {"3", "2"} gives two lines and takes 5.
        c.linii.clear();
        for (const QString &q : cantitati) {
            LinieCompusa l(QStringLiteral("Produs A"), q, QStringLiteral("10"));
            l.idReper = idProdusA;
            l.cod = QStringLiteral("A1");
            c.linii << l;
        }
        return salveaza(c);
    }
    int idDoc(int idFactura)
    {
        // The document is reached through its doc_factura link, so this works only while that link
        // exists. Cancelling a plain invoice keeps the link, but cancelling one on delivery notes
        // removes it, so the id has to be asked for before that.
        return company.scalar("SELECT d.iddoc FROM doc_factura df JOIN doc d ON d.iddoc = df.iddoc "
                              "WHERE df.idfactura = :i AND d.tipdoc LIKE 'F%'",
                              {{"i", idFactura}})
            .toInt();
    }
    // The register listing today's invoices of every kind, on the invoice.
    void selecteaza(int idFactura)
    {
        // Both ends of the period are today, the day on which the fixture's invoices are issued.
        // All three kinds are ticked because some tests turn a saved invoice into one on delivery
        // notes, which is listed under a different box.
        w->delaEB->setText(azi);
        w->panalaEB->setText(azi);
        w->construiesteSqlLista();
        w->facturiFaraAvizeCB->setChecked(true);
        w->facturiLaAvizeCB->setChecked(true);
        w->facturiProformeCB->setChecked(true);
        w->BitBtn2Click();
        // A fatal assertion needs a function returning void, and on failure it ends this helper,
        // not the test that called it.
        ASSERT_TRUE(w->fsVechiQ->locate(QStringLiteral("idfactura"), idFactura));
    }
    QString stocLaData()
    {
        // This is the stock worked out for today's date, while soldLot reads the remainder stored
        // on the lot's own row. The tests check both, since a cancellation could put one right and
        // not the other. No row at all counts as 0.
        const auto stoc = StocLaData(principalFM()->facturareDB)
                              .citesteStocCantitativLaData(idProdusA, idGestiune, QDate::currentDate(), true);
        return stoc.isEmpty() ? QStringLiteral("0") : stoc.first().stoc.text();
    }
    QString soldLot() { return rand(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir = %1").arg(nir)); }
    // Every row an invoice, its stock and its payments live in.
    QString toateRandurile()
    {
        // The result is one line of text per table, the table's name followed by all its columns
        // and rows in a fixed order. Comparing two such texts therefore shows a change in any
        // column of these tables, as well as a row added or lost.
        QStringList r;
        for (const char *t : {"factura", "doc", "doc_factura", "repereaviz", "totaluri", "miscare", "miscarestoc",
                              "reperenir", "plati", "factura_plati", "seriedoc", "fact_contbanca", "expediere"})
            r << QString::fromLatin1(t) + QLatin1Char('=')
                    + randuri(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(t)));
        return r.join(QLatin1Char('\n'));
    }
    void incasare(int idFactura)
    {
        // The payment goes in first because its generated idplata is needed for the link. The
        // factura_plati row is what ties the collection to the invoice.
        const QString idPlata = company.insertRow("plati", {{"idfirma", idFirma}, {"valoareplata", "5"}, {"nrdocplata", "OP 9"}},
                                                  "idplata");
        company.insertRow("factura_plati", {{"idfactura", idFactura}, {"idplata", idPlata}, {"valoareplatafp", "5"}});
    }

    TfsVechiFM *w = nullptr;
    int nir = 0;
};

TEST_F(AnulareFacturaTest, CancellingGivesTheStockBackAsIfTheInvoiceHadNeverBeenSaved)
{
    // The first invoice takes 3 + 2 = 5 and the second takes 4, so 10 - 5 - 4 = 1 is left on the
    // lot before anything is cancelled.
    const int prima = factura({"3", "2"});
    const int aDoua = factura({"4"});
    EXPECT_TEXT(soldLot(), "1.00");
    const QString linii = randuri(QStringLiteral("SELECT * FROM repereaviz WHERE iddoc = %1 ORDER BY 1").arg(idDoc(prima)));

    selecteaza(prima);
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Anulati Factura nr. - FS11."));
        dialogs.expect(QStringLiteral("Documentul a fost anulat cu SUCCES!\r\nDupa aceasta operatiune dati Refacere de Stoc"),
                       platform::ui::Ok, QStringLiteral("SUCCES"));
        w->Anularefactura1Click();
        dialogs.verify();
    }
    // Only the second invoice's exit is left, charged as if it had been the first.
    EXPECT_TEXT(soldLot(), "6.00");
    EXPECT_TEXT(stocLaData(), "6");
    // A single row must come back: the exit of the second invoice, stored as a negative quantity,
    // with 10 - 4 = 6 remaining after it. A leftover exit of the first invoice would show as a
    // further row, and a remainder that was not recomputed would still count the 5 units given
    // back.
    EXPECT_TEXT(randuri("SELECT m.iddoc = " + QString::number(idDoc(aDoua)) + ", ms.cantitate_iesire::numeric(9,2), "
                        "ms.stoc_ramas::numeric(9,2) FROM miscarestoc ms JOIN miscare m ON m.idmiscare = ms.idmiscare_iesire"),
                "1|-4.00|6.00");
    // The cancelled state is written in two places, factura.ajunsa and doc.stare, and both must be
    // A. The totals and the stock movements are deleted, whereas the invoice, its document and the
    // link between them stay, which is why idDoc still finds the document here.
    EXPECT_TEXT(rand(QStringLiteral("SELECT fa.ajunsa, d.stare, (SELECT count(*) FROM totaluri WHERE idfactura = fa.idfactura), "
                                    "(SELECT count(*) FROM miscare WHERE iddoc = d.iddoc) FROM factura fa, doc d "
                                    "WHERE fa.idfactura = %1 AND d.iddoc = %2")
                        .arg(prima)
                        .arg(idDoc(prima))),
                "A|A|0|0");
    // The invoice keeps its number and its lines, and the list stays on it.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT * FROM repereaviz WHERE iddoc = %1 ORDER BY 1").arg(idDoc(prima))), linii);
    EXPECT_EQ(w->fsVechiQ->field("idfactura").asInteger(), prima);
    EXPECT_TEXT(w->fsVechiQ->field("denfactura").asString(), "** ANULATA **");
    EXPECT_TEXT(w->fsVechiQ->field("nrfactura").asString(), "FS11");

    // Stock validation off: no advice to rebuild the stock.
    principalFM()->optiune2 = 0;
    selecteaza(aDoua);
    ScriptedDialogs dialogs;
    dialogs.answerYes(QStringLiteral("Anulati Factura nr. - FS12."));
    dialogs.expect(QStringLiteral("Documentul a fost anulat cu SUCCES!"), platform::ui::Ok, QStringLiteral("SUCCES"));
    // This is a second command for the same cancellation: it asks the same question and must give
    // the same result as Anularefactura1Click.
    w->AnuleazaFacturaSelectata1Click();
    dialogs.verify();
    // The text expected above is also the beginning of the longer message that advises a rebuild,
    // so the absence of that advice is checked separately.
    EXPECT_FALSE(dialogs.seen().join(QLatin1Char('\n')).contains(QStringLiteral("Refacere")));
    EXPECT_TEXT(stocLaData(), "10");
}

TEST_F(AnulareFacturaTest, RefusalsAndFailuresLeaveEveryRowAsItWas)
{
    const int id = factura({"3"});
    const QString nr = QStringLiteral("FS11");
    // One refused or failing command. pregateste sets up the obstacle before the rows are
    // recorded, dialoguri scripts the questions and messages, comanda is the window's handler, and
    // curata runs after the comparison.
    struct Caz
    {
        const char *nume;
        std::function<void()> pregateste;
        std::function<void(ScriptedDialogs &)> dialoguri;
        void (TfsVechiFM::*comanda)();
        std::function<void()> curata;
    };
    const QString anaf = QStringLiteral("Aceasta factura a fost incarcata pe ANAF. Nu poate fi ");
    // The order of the cases matters, because some leave their setup to the next one. The
    // collection recorded for the cancel case is still there for the delete case, which removes
    // it, and the refuza function and its first trigger are taken over by the last case.
    const Caz cazuri[] = {
        {"answered No", [] {}, [&](ScriptedDialogs &d) { d.answerNo(QStringLiteral("Anulati Factura nr. - FS11.")); },
         &TfsVechiFM::Anularefactura1Click, [] {}},
        {"delete answered No", [] {}, [&](ScriptedDialogs &d) { d.answerNo(QStringLiteral("Doriti sa stergeti factura FS11 .")); },
         &TfsVechiFM::StergeFacturaselectata1Click, [] {}},
        {"accepted by the tax authority",
         [&] {
             company.insertRow("anaf_efactura", {{"nr_factura", nr}, {"cif_beneficiar", "RO111"},
                                                 {"data_factura", aziSql}, {"executionstatus", "0"}, {"stare", "ok"}});
         },
         [&](ScriptedDialogs &d) { d.expect(anaf + "modificata.", platform::ui::Ok, QStringLiteral("Atentionare")); },
         &TfsVechiFM::Anularefactura1Click, [&] { company.exec("DELETE FROM anaf_efactura"); }},
        {"delete accepted by the tax authority",
         [&] {
             company.insertRow("anaf_efactura", {{"nr_factura", nr}, {"cif_beneficiar", "RO111"},
                                                 {"data_factura", aziSql}, {"executionstatus", "0"}, {"stare", "ok"}});
         },
         [&](ScriptedDialogs &d) { d.expect(anaf + "stearsa.", platform::ui::Ok, QStringLiteral("Atentionare")); },
         &TfsVechiFM::StergeFacturaselectata1Click, [&] { company.exec("DELETE FROM anaf_efactura"); }},
        {"collection recorded", [&] { incasare(id); },
         [&](ScriptedDialogs &d) {
             d.answerYes(QStringLiteral("Anulati Factura nr. - FS11."));
             d.expect(QStringLiteral("Aceasta factura are plati specificate."), platform::ui::Ok, QStringLiteral("Atentionare"));
         },
         &TfsVechiFM::Anularefactura1Click, [] {}},
        {"delete with a collection recorded", [] {},
         [&](ScriptedDialogs &d) {
             d.expect(QStringLiteral("Factura are plati specificate. Pentru a sterge factura"), platform::ui::Ok,
                      QStringLiteral("Atentionare"));
         },
         &TfsVechiFM::StergeFacturaselectata1Click,
         [&] { company.exec("DELETE FROM factura_plati; DELETE FROM plati"); }},
        {"cancel failing at the totals",
         [&] {
             company.exec("CREATE FUNCTION refuza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refuzat de test'; END $$ "
                          "LANGUAGE plpgsql");
             // The exception is raised when the totals are being deleted, midway through the
             // cancellation. Whatever was written before that point must be undone too, which the
             // comparison of all the tables shows.
             company.exec("CREATE TRIGGER refuza BEFORE DELETE ON totaluri FOR EACH ROW EXECUTE FUNCTION refuza()");
         },
         [&](ScriptedDialogs &d) {
             d.answerYes(QStringLiteral("Anulati Factura nr. - FS11."));
             d.expect(QStringLiteral("Documentul nu a fost anulat! (t.)\r\nERROR: refuzat de test"));
         },
         &TfsVechiFM::Anularefactura1Click, [] {}},
        {"delete failing at the invoice row",
         [&] {
             company.exec("DROP TRIGGER refuza ON totaluri");
             company.exec("CREATE TRIGGER refuza BEFORE DELETE ON factura FOR EACH ROW EXECUTE FUNCTION refuza()");
         },
         [&](ScriptedDialogs &d) {
             d.answerYes(QStringLiteral("Doriti sa stergeti factura FS11 ."));
             d.expect(QStringLiteral("Eroare la stergere!\r\nERROR: refuzat de test"), platform::ui::Ok, QStringLiteral("Atentie"));
         },
         &TfsVechiFM::StergeFacturaselectata1Click, [&] { company.exec("DROP TRIGGER refuza ON factura"); }},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        c.pregateste();
        selecteaza(id);
        // The rows are recorded after pregateste and the listing, so the comparison covers what
        // the command did and not what the case set up.
        const QString inainte = toateRandurile();
        {
            ScriptedDialogs dialogs;
            c.dialoguri(dialogs);
            (w->*c.comanda)();
            dialogs.verify();
        }
        EXPECT_TEXT(toateRandurile(), inainte);
        c.curata();
    }
    // An invoice already cancelled is refused before the question.
    company.exec("UPDATE factura SET ajunsa = 'A'");
    // Only factura.ajunsa was set, not doc.stare, so the flag on the invoice alone is enough for
    // the refusal. The list is read again to bring the new state into the window.
    selecteaza(id);
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Aceasta factura este deja ANULATA."));
    w->Anularefactura1Click();
    dialogs.verify();
}

TEST_F(AnulareFacturaTest, DeletingGivesTheStockAndTheLastNumberBack)
{
    const int fs11 = factura({"3"});
    const int fs12 = factura({"4"});
    // The series starts at 10, so the two invoices get 11 and 12, and nrajuns holds the last
    // number given out.
    EXPECT_TEXT(nrajuns(idSerie), "12");

    // From the middle of the series: a gap, the counter stays.
    selecteaza(fs11);
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti sa stergeti factura FS11 ."));
        dialogs.expect(QStringLiteral("Stergere realizata."), platform::ui::Ok, QStringLiteral("Atentie"));
        w->StergeFacturaselectata2Click();
        dialogs.verify();
    }
    EXPECT_TEXT(nrajuns(idSerie), "12");
    EXPECT_TEXT(soldLot(), "6.00");

    // The last number goes back to the series and is taken again.
    selecteaza(fs12);
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Doriti sa stergeti factura FS12 ."));
        dialogs.expect(QStringLiteral("Stergere realizata."));
        w->StergeFacturaselectata1Click();
        dialogs.verify();
    }
    // The counter goes back by one, from 12 to 11, although FS11 has been deleted as well. It does
    // not look for the highest number still in use.
    EXPECT_TEXT(nrajuns(idSerie), "11");
    EXPECT_TEXT(soldLot(), "10.00");
    EXPECT_TEXT(stocLaData(), "10");
    EXPECT_TEXT(rand("SELECT (SELECT count(*) FROM factura), (SELECT count(*) FROM doc WHERE tipdoc LIKE 'F%'), "
                     "(SELECT count(*) FROM repereaviz), (SELECT count(*) FROM totaluri), (SELECT count(*) FROM doc_factura), "
                     "(SELECT count(*) FROM miscare WHERE idtipmiscare = 2), (SELECT count(*) FROM miscarestoc), "
                     "(SELECT count(*) FROM fact_contbanca), (SELECT count(*) FROM expediere)"),
                "0|0|0|0|0|0|0|0|0");
    factura({"1"});
    EXPECT_TEXT(company.scalar("SELECT nrfactura FROM factura"), "FS12");
}

// Invoices on delivery notes are written by the invoicing of notes; here an
// invoice of the window is turned into one: its lines name the note line
// they invoiced.
TEST_F(AnulareFacturaTest, InvoiceOnDeliveryNotesGivesTheNoteItsQuantityBackOnce)
{
    // The note line had 10 units and has 2 left to invoice, so 8 count as invoiced already. That
    // matches the 3 + 5 of the invoice created below.
    const int notaDoc = company.insertRow("doc", {{"tipdoc", "A"}, {"nrdoc", "AV1"}}, "iddoc").toInt();
    const int linieNota = company.insertRow("repereaviz", {{"iddoc", notaDoc}, {"cantitate", "10"}, {"cantitate_ramasa", "2"}},
                                            "idreperaviz").toInt();
    // The invoice has to be saved first, since this rewrites its stored rows: the type becomes FM
    // and its lines point to the note line through i_idreperaviz.
    auto laAvize = [&](int id) {
        company.exec("UPDATE factura SET tipdoc = 'FM' WHERE idfactura = :i", {{"i", id}});
        company.exec("UPDATE repereaviz SET idfactura = :i, i_idreperaviz = :n WHERE iddoc = :d",
                     {{"i", id}, {"n", linieNota}, {"d", idDoc(id)}});
    };
    auto ramasa = [&] {
        return company.scalar("SELECT cantitate_ramasa::numeric(9,2) FROM repereaviz WHERE idreperaviz = :n", {{"n", linieNota}});
    };
    const int fm11 = factura({"3", "5"});
    laAvize(fm11);
    incasare(fm11);

    selecteaza(fm11);
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Anulati Factura nr. - FS11."));
        w->Anularefactura1Click();
        dialogs.verify();
    }
    EXPECT_TEXT(ramasa(), "10.00"); // both lines took from the one note line
    EXPECT_TEXT(soldLot(), "10.00");
    // A collection stops the cancellation of a plain invoice but not of this one. The payment and
    // its link to the invoice stay as they were, while the link to the document is removed.
    EXPECT_TEXT(rand(QStringLiteral("SELECT ajunsa, (SELECT count(*) FROM doc_factura WHERE idfactura = %1), "
                                    "(SELECT count(*) FROM factura_plati WHERE idfactura = %1), (SELECT count(*) FROM plati) "
                                    "FROM factura WHERE idfactura = %1")
                        .arg(fm11)),
                "A|0|1|1");

    // Deleting the cancelled invoice gives nothing back a second time.
    selecteaza(fm11);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Stergeti Factura nr. - FS11."), platform::ui::Ok);
        w->StergeFacturaselectata1Click();
        dialogs.verify();
    }
    EXPECT_TEXT(ramasa(), "10.00");
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM factura"), "0");

    // Deleting an issued one gives back exactly what it took.
    company.exec("UPDATE repereaviz SET cantitate_ramasa = 4 WHERE idreperaviz = :n", {{"n", linieNota}});
    // With 4 left on the note line and 4 on this invoice, the deletion must bring the note to 4 +
    // 4 = 8. The lot goes from 10 to 6 and back to 10.
    const int fm = factura({"4"});
    laAvize(fm);
    EXPECT_TEXT(soldLot(), "6.00");
    selecteaza(fm);
    {
        ScriptedDialogs dialogs;
        // The question is answered twice. After Cancel the invoice must still be there, or the
        // second command would have nothing to ask about; Ok then deletes it.
        dialogs.expect(QStringLiteral("Stergeti Factura nr. - FS1"), platform::ui::Cancel);
        w->StergeFacturaselectata1Click();
        dialogs.expect(QStringLiteral("Stergeti Factura nr. - FS1"), platform::ui::Ok);
        w->StergeFacturaselectata1Click();
        dialogs.verify();
    }
    EXPECT_TEXT(ramasa(), "8.00");
    EXPECT_TEXT(soldLot(), "10.00");
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM repereaviz"), "1");
    // Both deletions gave their number back. The first took the counter from 11 to 10, the second
    // invoice used 11 again, and its deletion returned it to 10.
    EXPECT_TEXT(nrajuns(idSerie), "10");
}

} // namespace
