// Invoices of delivery notes composed in their window and saved by its save
// button: the rows written, the quantities left on the notes, currency,
// payment with a receipt, the checks before saving, a failure in the middle
// of the save and two operators invoicing the same note.
#include "facturaFMFixtura.h"

#include "invoicing/facturaServSalvare.h"
#include "platform/db/database.h"

#include <QGroupBox>
#include <QListWidget>
#include <QThread>

#include <functional>
#include <thread>

// Plays the operator's steps and then reads the database to see what they left. aviz writes a
// note, deschide opens the window, bifeaza ticks the note, modifica edits a line by its index from
// zero, and salveaza gives the new invoice's id, or 0 when nothing was saved. rand and randuri
// return rows as text, with | between columns, ; between rows, ~ for null and 1 for true. What
// ties the steps together is the quantity left on each note line (ramas) and the last number used
// in a series (nrajuns): a save moves both or neither.
TEST_F(FacturaFMTest, TwoNotesMakeOneInvoiceAndLowerWhatIsLeftOnTheirLines)
{
    const int av1 = aviz(QStringLiteral("AV1"), {{QStringLiteral("Produs unu"), "3", "3", "10", "19"}});
    const int av2 = aviz(QStringLiteral("AV2"), {{QStringLiteral("Produs doi"), "8", "8", "20", "9"}});
    deschide();
    bifeaza(QStringLiteral("AV1"));
    bifeaza(QStringLiteral("AV2"));
    ASSERT_EQ(w->numarLinii(), 2);
    EXPECT_TEXT(w->GroupBox1->title(), " Beneficiar CLIENT SRL Produse care se factureaza ");
    modifica(1, QStringLiteral("5"));
    // 3 x 10 + 5 x 20 = 130 without VAT; 19% of 30 is 5,70 and 9% of 100 is 9,00, so 14,70 of VAT
    // and 144,70 in all.
    EXPECT_TEXT(w->faratvaLL->text() + QLatin1Char('|') + w->tvaLL->text() + QLatin1Char('|') + w->totalFactLL->text(),
                "130|14,70|144,70");
    EXPECT_TEXT(w->contbancarLL->text(), "RO49AAAA1B31007593840000");

    const int id = salveaza();
    ASSERT_GT(id, 0);
    // The series stood at 10, so the invoice becomes FS11. The comparison of the two dates comes
    // back as 1 when they are equal.
    EXPECT_TEXT(rand(QStringLiteral("SELECT tipdoc, nrfactura, valoare, codvaluta, ajunsa, datafactura = dataajuns, cota, "
                                    "cecchitanta, rataschimb, codmodplata FROM factura WHERE idfactura = %1")
                         .arg(id)),
                "FM|FS11|130.00|RON|9|1|~|CEC|~|1");
    EXPECT_TEXT(rand(QStringLiteral("SELECT v5, v6, total, acciza FROM totaluri WHERE idfactura = %1").arg(id)),
                "130.00|14.70|144.70|~");
    // doc_factura holds two kinds of rows for an invoice: the one with iddocaviz null leads to the
    // invoice's own document, the others name the notes it was made from.
    EXPECT_TEXT(rand(QStringLiteral("SELECT d.tipdoc, d.nrdoc, d.stare, d.descrieredoc FROM doc d JOIN doc_factura df ON "
                                    "df.iddoc = d.iddoc WHERE df.idfactura = %1 AND df.iddocaviz IS NULL")
                         .arg(id)),
                "F|FS11|D|~");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT iddocaviz FROM doc_factura WHERE idfactura = %1 AND iddocaviz IS NOT NULL "
                                       "ORDER BY iddocaviz")
                            .arg(id)),
                QStringLiteral("%1;%2").arg(av1).arg(av2));
    // The lines: a new row each, tied to the note line it invoices, without
    // a document of their own (the notes took the goods out of stock).
    EXPECT_TEXT(randuri(QStringLiteral("SELECT denprodus, cantitate::numeric(9,2), pretfaratva::numeric(9,2), valfaratva, "
                                       "cotatva, faratva, iddoc, i_idreperaviz, pozfact, pozaviz, cursschimb FROM repereaviz WHERE idfactura = %1 "
                                       "ORDER BY pozfact")
                            .arg(id)),
                QStringLiteral("Produs unu|3.00|10.00|30|19.00|1|~|%1|1|1|~;Produs doi|5.00|20.00|100|9.00|1|~|%2|2|1|~")
                    .arg(idLinieAviz(av1), idLinieAviz(av2)));
    // 3 - 3 leaves nothing on the first note, 8 - 5 leaves 3 on the second.
    EXPECT_TEXT(ramas(idLinieAviz(av1)), "0.00");
    EXPECT_TEXT(ramas(idLinieAviz(av2)), "3.00");
    // One row per VAT rate; the two VAT sums, 9.00 and 5.70, make up the 14.70 in totaluri.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT cotatva, totalfaratva, totaltva FROM facturatotaluritva WHERE idfactura = "
                                       "%1 ORDER BY cotatva")
                            .arg(id)),
                "9.00|100.00|9.00;19.00|30.00|5.70");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM miscare")), "0");
    EXPECT_TEXT(rand(QStringLiteral("SELECT nrcont FROM fact_contbanca WHERE idfactura = %1").arg(id)),
                "RO49AAAA1B31007593840000");
    EXPECT_TEXT(rand(QStringLiteral("SELECT nume FROM delegat ORDER BY iddelegat DESC LIMIT 1")), "Ionescu");
    EXPECT_TEXT(nrajuns(idSerie), "11");

    // Printed, then emptied for the next invoice: the first note is gone
    // from the list, the second still has 3 to invoice.
    ASSERT_EQ(tiparite.size(), 1);
    EXPECT_EQ(tiparite.first().first, id);
    EXPECT_EQ(w->numarLinii(), 0);
    EXPECT_LT(randAviz(QStringLiteral("AV1")), 0);
    EXPECT_GE(randAviz(QStringLiteral("AV2")), 0);
    // The window already offers the number after the one just used.
    EXPECT_TEXT(w->numarLL->text(), "12");
}

TEST_F(FacturaFMTest, PartOfANoteThenTheRestLeavesNothingToInvoice)
{
    const int av = aviz(QStringLiteral("AV7"), {{QStringLiteral("Produs"), "8", "8", "10", "19"}});
    deschide();
    bifeaza(QStringLiteral("AV7"));
    modifica(0, QStringLiteral("5"));
    ASSERT_GT(salveaza(), 0);
    EXPECT_TEXT(ramas(idLinieAviz(av)), "3.00");

    // The save emptied the window, so its header fields have to be filled again before a second
    // invoice can pass the checks.
    completeaza();
    bifeaza(QStringLiteral("AV7"));
    ASSERT_EQ(w->numarLinii(), 1);
    // The line comes up with the 3 still left, not with the 8 written on the note.
    EXPECT_TEXT(w->textLinie(0, w->colPozCantitate), "3");
    const int doi = salveaza();
    EXPECT_TEXT(ramas(idLinieAviz(av)), "0.00");
    // The note's own line has no idfactura, so the join returns only invoice lines: 5 on the first
    // invoice and 3 on the second, together the 8 of the note.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(nrfactura || ':' || cantitate::numeric(9,2), ',' ORDER BY "
                                              "nrfactura) FROM factura f JOIN repereaviz r ON r.idfactura = f.idfactura")),
                "FS11:5.00,FS12:3.00");
    EXPECT_GT(doi, 0);
    EXPECT_LT(randAviz(QStringLiteral("AV7")), 0);
}

TEST_F(FacturaFMTest, MoreThanIsLeftOnlyWhenTheOperatorAgreesAndNeverBelowZero)
{
    const int av = aviz(QStringLiteral("AV8"), {{QStringLiteral("Produs"), "2", "2", "10", "19"}});
    deschide();
    bifeaza(QStringLiteral("AV8"));
    {
        testsupport::ScriptedDialogs d;
        // The answer No undoes the edit: both the line and the edit box must show 2 again.
        d.answerNo(QStringLiteral("Cantitatea specificata depaseste cantitatea ramasa de facturat pentru avizul "
                                  "selectat!\nCantitatea poate fi maxim 2"));
        modifica(0, QStringLiteral("5"));
    }
    EXPECT_TEXT(w->textLinie(0, w->colPozCantitate), "2");
    EXPECT_TEXT(w->cantitateEB->text(), "2");
    {
        testsupport::ScriptedDialogs d;
        d.answerYes(QStringLiteral("Doriti sa facturati o cantitate mai mare decat cea existenta pe aviz ?"));
        modifica(0, QStringLiteral("5"));
    }
    ASSERT_GT(salveaza(), 0);
    // 2 - 5 would be -3. The balance stops at 0, while the invoice line below keeps the full 5 the
    // operator agreed to.
    EXPECT_TEXT(ramas(idLinieAviz(av)), "0.00");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT cantitate::numeric(9,2) FROM repereaviz WHERE idfactura IS NOT NULL")),
                "5.00");
}

// Line edits that the save reads back: a price typed with VAT, a changed
// rate, a coefficient and a tax on the whole invoice.
TEST_F(FacturaFMTest, EditedPricesRatesCoefficientsAndTaxesAreSavedAsShown)
{
    company.insertRow(QStringLiteral("coeficienti"), {{"descrcoef", "Discount"}, {"procent", "-10"}}, "idcoef");
    aviz(QStringLiteral("AV9"), {{QStringLiteral("Unu"), "1", "1", "100", "19"}, {QStringLiteral("Doi"), "2", "2", "50", "19"}});
    deschide();
    bifeaza(QStringLiteral("AV9"));
    // The last argument says that the typed price includes VAT: 119 / 1,19 = 100,00 without it.
    modifica(0, QStringLiteral("1"), QStringLiteral("119"), QStringLiteral("19"), true);
    EXPECT_TEXT(w->textLinie(0, w->colPozPretFaraTva), "100,00");
    EXPECT_TEXT(w->textLinie(0, w->colPozValCuTva), "119,00");
    // -10% on the second line only.
    w->coefSuplimBB->click();
    // isVisibleTo asks about the panel relative to its window, so the answer does not depend on
    // the window being on screen. The clicks that follow need the panel open.
    ASSERT_TRUE(w->Panel10->isVisibleTo(w));
    // The coefficient goes to the selected lines only, which is why the first one must stay blank.
    w->pozitiiLB->item(1)->setSelected(true);
    w->atasezCoefBB->click();
    EXPECT_TEXT(w->textLinie(1, w->colPozCoef), "-10");
    EXPECT_TEXT(w->textLinie(0, w->colPozCoef).trimmed(), "");
    w->taxaEB->setText(QStringLiteral("Taxa verde"));
    w->valTaxaEB->setText(QStringLiteral("10"));
    // The rate is chosen by the id of its row, not by its percentage.
    w->tvaDBLCB->setKeyValue(QString::number(idTva19));
    w->okTaxeBB->click();
    // 100 + 100 - 10 + 10 tax; VAT 19 + 19 - 1,90 + 1,90.
    EXPECT_TEXT(w->faratvaLL->text() + QLatin1Char('|') + w->totalFactLL->text(), "200|238,00");

    const int id = salveaza();
    ASSERT_GT(id, 0);
    // The first line keeps the price as typed, 119.00, and faratva 0 tells that VAT is inside it.
    // The second keeps 100 as its value with -10 beside it, so the discount is not yet taken off
    // in valfaratva.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT pretfaratva::numeric(9,2), valfaratva, faratva, coeficient, descrcoef FROM repereaviz "
                                       "WHERE idfactura = %1 ORDER BY pozfact")
                            .arg(id)),
                "119.00|119|0|~|~;50.00|100|1|-10.00|Discount");
    // 100 + 90 + 10 of tax = 200.00, with 19.00 + 17.10 + 1.90 = 38.00 of VAT: the totals do
    // include the discount and the tax that the line values leave out.
    EXPECT_TEXT(rand(QStringLiteral("SELECT v5, v6, total FROM totaluri WHERE idfactura = %1").arg(id)), "200.00|38.00|238.00");
    // A tax on the whole invoice is no line of a note; it is stored in reperefact under type 't'.
    EXPECT_TEXT(rand(QStringLiteral("SELECT denrepfact, valfaratva, cotatva FROM reperefact WHERE idfactura = %1 AND "
                                    "tiprepfact = 't'")
                         .arg(id)),
                "Taxa verde|10.00|19.00");
}

TEST_F(FacturaFMTest, ANoteInEuroInvoicedInLeiAtTheTypedRate)
{
    const int av = aviz(QStringLiteral("AVE"), {{QStringLiteral("Produs"), "2", "2", "10", "19"}}, QStringLiteral("EUR"));
    deschide();
    // Currency and rate are set before the tick, because the line is already converted when it
    // appears: 10 EUR x 4,9 = 49,00 RON.
    w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
    w->cursSchimbEB->setText(QStringLiteral("4,9"));
    bifeaza(QStringLiteral("AVE"));
    ASSERT_EQ(w->numarLinii(), 1);
    EXPECT_TEXT(w->textLinie(0, w->colPozPret), "49,00");
    EXPECT_TRUE(w->explicMM->toPlainText().contains(QStringLiteral("Curs schimb : 1EUR = 4,9RON")))
        << w->explicMM->toPlainText().toStdString();
    const int id = salveaza();
    ASSERT_GT(id, 0);
    // 2 x 49 = 98.00, VAT 18.62, together 116.62. rataschimb stays null on the invoice; the rate
    // is kept on the line, as the next check shows.
    EXPECT_TEXT(rand(QStringLiteral("SELECT f.codvaluta, f.rataschimb, t.v5, t.v6, t.total FROM factura f JOIN totaluri t "
                                    "ON t.idfactura = f.idfactura WHERE f.idfactura = %1")
                         .arg(id)),
                "RON|~|98.00|18.62|116.62");
    EXPECT_TEXT(rand(QStringLiteral("SELECT pretfaratva::numeric(9,2), cursschimb, i_idreperaviz FROM repereaviz WHERE idfactura = %1")
                         .arg(id)),
                QStringLiteral("49.00|4.9000|%1").arg(idLinieAviz(av)));
    // The balance is a quantity, so the change of currency has no part in it: 2 - 2 = 0.
    EXPECT_TEXT(ramas(idLinieAviz(av)), "0.00");
}

TEST_F(FacturaFMTest, PaidAtIssueWithAReceiptNumberedFromItsSeries)
{
    aviz(QStringLiteral("AVC"), {{QStringLiteral("Produs"), "1", "1", "100", "19"}});
    deschide();
    bifeaza(QStringLiteral("AVC"));
    w->DBLookupComboBox1->setKeyValue(QStringLiteral("2"));
    w->modplataQ->locate(QStringLiteral("codmodplata"), QStringLiteral("2"));
    w->schimbaModPlata();
    // Nothing was ticked by the test: choosing method 2 must itself ask for a payment document
    // with an automatic number.
    EXPECT_TRUE(w->preiaDocIncasareCB->isChecked());
    EXPECT_TRUE(w->autoRB->isChecked());
    // In this mode the box holds the number of the receipt, not days: the same 15 comes back below
    // as CH15. It is read-only because the number comes from the series.
    EXPECT_TEXT(w->zileEB->text(), "15");
    EXPECT_TRUE(w->zileEB->isReadOnly());
    EXPECT_TEXT(w->valChiEB->text(), "119,00");

    const int id = salveaza();
    ASSERT_GT(id, 0);
    // The text is put together from the receipt's number, date and amount, the last being 100 plus
    // 19% VAT.
    EXPECT_TEXT(rand(QStringLiteral("SELECT cecchitanta, codmodplata FROM factura WHERE idfactura = %1").arg(id)),
                QStringLiteral("Chitanta CH15/%1/119,00RON|2").arg(azi));
    // The receipt is a document of its own, type C, tied to the invoice through doc_factura.
    EXPECT_TEXT(rand(QStringLiteral("SELECT d.nrdoc, d.valdoc::numeric(9,2) FROM doc d JOIN doc_factura df ON df.iddoc = d.iddoc WHERE "
                                    "df.idfactura = %1 AND d.tipdoc = 'C'")
                         .arg(id)),
                "CH15|119.00");
    // The same receipt also counts as a payment, set against this invoice for its full 119.00.
    EXPECT_TEXT(rand(QStringLiteral("SELECT p.nrdocplata, fp.valoareplatafp FROM plati p JOIN factura_plati fp ON fp.idplata = "
                                    "p.idplata WHERE fp.idfactura = %1")
                         .arg(id)),
                "CH15|119.00");
    EXPECT_TEXT(nrajuns(idSerieChitanta), "15");
    ASSERT_EQ(tiparite.size(), 1);
    // The second number given to the print is above zero here, where a receipt was issued with the
    // invoice.
    EXPECT_GT(tiparite.first().second, 0);
}

// Every check before saving, each in the window of one ticked note with
// everything else valid; a refused invoice writes nothing.
TEST_F(FacturaFMTest, ChecksRefuseAnIncompleteInvoiceWithTheirMessages)
{
    aviz(QStringLiteral("AVK"), {{QStringLiteral("Produs"), "1", "1", "100", "19"}});
    struct Caz
    {
        const char *nume;
        // Spoils one thing in a window that is otherwise ready to save, so the message can come
        // only from the check meant by the case.
        std::function<void(TfacturaFM *)> pregateste;
        QString mesaj;
        // The button pressed on the message. Most cases only acknowledge it; the question about
        // the date is refused with No, and the one about the ID number is answered Yes, which
        // means going back to correct it. Either way validation has to return false.
        int raspuns = platform::ui::Ok;
    };
    const QList<Caz> cazuri{
        {"no lines", [](TfacturaFM *f) { f->ListView1->clear(); },
         QStringLiteral("Nu exista produse in lista de produse! Selectati cel putin un aviz!")},
        {"no invoice date", [](TfacturaFM *f) { f->dataEB->clear(); }, QStringLiteral("Nu este completata data facturii")},
        {"another day, answered No",
         [](TfacturaFM *f) { f->dataEB->setText(QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"))); },
         QStringLiteral("Data facturii difera de data calculatorului."), platform::ui::No},
        {"no delivery date", [](TfacturaFM *f) { f->dataLivEB->clear(); }, QStringLiteral("Nu este completata data livrarii")},
        {"no description", [](TfacturaFM *f) { f->descrEB->setText(QStringLiteral("  ")); },
         QStringLiteral("Completati si 'Descrierea facturii'.")},
        {"no issuer account", [](TfacturaFM *f) { f->emiContBancaQ->close(); },
         QStringLiteral("Nu exista un cont bancar valid pentru Emitent.")},
        {"no payment method", [](TfacturaFM *f) { f->DBLookupComboBox1->setCurrentIndex(-1); },
         QStringLiteral("Specificati modalitatea de plata. ")},
        {"due days not a number",
         [](TfacturaFM *f) {
             f->DBLookupComboBox1->setKeyValue(QStringLiteral("3"));
             f->preiaDocIncasareCB->setChecked(true);
             f->schimbaModPlata();
             // Typed after schimbaModPlata, since that handler can write in the same box, as the
             // receipt test shows with its 15. The text contains a number but is not one, and must
             // be refused.
             f->zileEB->setText(QStringLiteral(" 30 zile "));
         },
         QStringLiteral("Nr.zile trebuie sa contina un numar de zile")},
        {"payment document without series",
         [](TfacturaFM *f) {
             // The same method and tick as in the case above, but with no text typed in the box,
             // so the missing series is what gets reported.
             f->DBLookupComboBox1->setKeyValue(QStringLiteral("3"));
             f->preiaDocIncasareCB->setChecked(true);
             f->schimbaModPlata();
         },
         QStringLiteral("Atentie! NU ati completat seria documentului de plata!")},
        {"due date method without days",
         [](TfacturaFM *f) {
             f->DBLookupComboBox1->setKeyValue(QStringLiteral("6"));
             f->schimbaModPlata();
             f->preiaDocIncasareCB->setChecked(true);
         },
         QStringLiteral("Modalitatea de plata este 'Scadent la ... zile'. Completati nr. zile")},
        {"no delegate", [](TfacturaFM *f) { f->numeDelegEB->clear(); }, QStringLiteral("Nu ati specificat Numele delegatului.")},
        {"ID series with a digit", [](TfacturaFM *f) { f->serieBuletinEB->setText(QStringLiteral("C1")); },
         QStringLiteral("Seria buletinului trebuie sa contina numai litere A - Z. ")},
        {"ID number of five digits, correct it",
         [](TfacturaFM *f) { f->nrBuletinEB->setText(QStringLiteral("12345")); },
         QStringLiteral("Numarul buletinului nu contine 6 cifre."), platform::ui::Yes},
        {"vehicle number without a means of transport",
         [](TfacturaFM *f) {
             // Index -1 means that nothing is selected; the vehicle number alone is what makes the
             // means of transport required.
             f->transportLCB->setCurrentIndex(-1);
             f->nrTranspEB->setText(QStringLiteral("CJ 01 ABC"));
         },
         QStringLiteral("Nu ati selectat tipul de transport.")},
        {"a line without VAT rate", [](TfacturaFM *f) { f->seteazaTextLinie(0, f->colPozCotaTva, QStringLiteral(" ")); },
         QStringLiteral("Este necesar sa se precizeze TVA-ul pentru toate reperele din factura.")},
    };
    deschide();
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // All cases share one window, so each round starts by emptying it and filling in valid
        // values again; otherwise the damage of one case would reach the next.
        w->reinitializeazaFereastra();
        w->dataEB->setText(azi);
        w->descrEB->setText(QStringLiteral("Marfa"));
        w->dataLivEB->setText(azi);
        w->numeDelegEB->setText(QStringLiteral("Ionescu"));
        w->preiaDocIncasareCB->setChecked(false);
        w->DBLookupComboBox1->setKeyValue(QStringLiteral("1"));
        w->schimbaModPlata();
        // The case without an issuer account closes this query, so it is opened again for the
        // cases after it.
        if (!w->emiContBancaQ->isActive())
            w->emiContBancaQ->open();
        bifeaza(QStringLiteral("AVK"));
        ASSERT_EQ(w->numarLinii(), 1);
        // Runs last, after the note is ticked and the line is there, because some cases change the
        // line itself or clear the list.
        c.pregateste(w);
        testsupport::ScriptedDialogs d;
        d.expect(c.mesaj, c.raspuns);
        EXPECT_FALSE(w->valideazaFactura());
        d.verify();
        // Exactly one dialog: validation stops at the first failed check and does not go on to
        // report others.
        EXPECT_EQ(d.seen().size(), 1) << d.seen().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura")), "0");
}

TEST_F(FacturaFMTest, AnInvoiceIssuedInTheFieldNeedsANewNumberAndRaisesTheSeries)
{
    aviz(QStringLiteral("AVT"), {{QStringLiteral("Produs"), "4", "4", "10", "19"}});
    // Takes number FS90 in advance, for the duplicate check below.
    company.insertRow(QStringLiteral("factura"), {{"nrfactura", "FS90"}, {"tipdoc", "FM"}, {"datafactura", aziSql}},
                      "idfactura");
    // Opened with true, the window expects the number to be typed instead of taking the next one
    // from the series.
    deschide(true);
    bifeaza(QStringLiteral("AVT"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Completati numarul facturii."));
        EXPECT_FALSE(w->valideazaFactura());
    }
    // Only the digits are typed; the series prefix is added before the search, so 90 collides with
    // FS90.
    w->nrFactEB->setText(QStringLiteral("90"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Numarul de document specificat (FS90) deja exista."));
        EXPECT_FALSE(w->valideazaFactura());
    }
    w->nrFactEB->setText(QStringLiteral("120"));
    const int id = salveaza();
    EXPECT_TEXT(rand(QStringLiteral("SELECT nrfactura, nr FROM factura WHERE idfactura = %1").arg(id)), "FS120|120");
    // The typed number pulls the series up to 120, so the automatic numbers continue after it.
    EXPECT_TEXT(nrajuns(idSerie), "120");
}

// A line that cannot be written (a trigger refuses it) rolls back the whole
// invoice: no row, the notes' quantities and the series as they were.
TEST_F(FacturaFMTest, AFailingLineLeavesTheNotesAndTheSeriesUntouched)
{
    // The trigger looks at idfactura as well, so the note with this product can still be written;
    // only its copy as an invoice line is refused.
    company.exec(QStringLiteral(
        "CREATE FUNCTION refuza_capcana() RETURNS trigger AS $f$ BEGIN IF NEW.idfactura IS NOT NULL AND NEW.denprodus = "
        "'CAPCANA' THEN RAISE EXCEPTION 'linie refuzata'; END IF; RETURN NEW; END $f$ LANGUAGE plpgsql"));
    company.exec(QStringLiteral("CREATE TRIGGER capcana BEFORE INSERT ON repereaviz FOR EACH ROW EXECUTE FUNCTION "
                                "refuza_capcana()"));
    // The trap is the last of three lines, so the invoice also has good lines that must not
    // remain.
    const int av = aviz(QStringLiteral("AVX"), {{QStringLiteral("Unu"), "2", "2"},
                                                {QStringLiteral("Doi"), "3", "3"},
                                                {QStringLiteral("CAPCANA"), "4", "4"}});
    deschide();
    bifeaza(QStringLiteral("AVX"));
    ASSERT_EQ(w->numarLinii(), 3);
    {
        testsupport::ScriptedDialogs d;
        // Two messages in this order: first the one about the quantities with the failure, then
        // the one that says the invoice was not saved.
        d.expect(QStringLiteral("Eroare la actualizarea cantitatilor!\r\n Va rugam contactati suportul tehnic!\r\n"),
                 platform::ui::Ok, QStringLiteral("Mesaj eroare"));
        d.expect(QStringLiteral("Factura nu a fost salvata.\r\n"), platform::ui::Ok, QStringLiteral("Eroare salvare factura"));
        EXPECT_EQ(salveaza(), 0);
    }
    // Four counts in one sum, so a single row left in any of these tables makes it differ from 0.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT (SELECT count(*) FROM factura) + (SELECT count(*) FROM doc_factura) + "
                                              "(SELECT count(*) FROM repereaviz WHERE idfactura IS NOT NULL) + (SELECT "
                                              "count(*) FROM doc WHERE tipdoc = 'F')")),
                "0");
    // The lines were created with 2, 3 and 4 pieces, so position poz must still have poz + 1 left.
    for (int poz = 1; poz <= 3; ++poz)
        EXPECT_TEXT(ramas(idLinieAviz(av, poz)), QString::number(poz + 1) + QStringLiteral(".00"));
    EXPECT_TEXT(nrajuns(idSerie), "10");
    EXPECT_EQ(w->numarLinii(), 3); // the window keeps its content
    EXPECT_TRUE(tiparite.isEmpty());
}

// Two operators with the same note loaded save at the same moment, each on
// its own connection: one invoice takes the quantity, the other is refused.
TEST_F(FacturaFMTest, TwoOperatorsCannotInvoiceTheSameQuantityTwice)
{
    const int av = aviz(QStringLiteral("AVD"), {{QStringLiteral("Produs"), "8", "8", "10", "19"}});
    deschide();
    bifeaza(QStringLiteral("AVD"));
    modifica(0, QStringLiteral("5"));
    w->ok2CB->setChecked(true);
    // Collected once, here in the window's thread. The two threads below share this constant copy
    // and do not touch the widgets.
    const DateFacturaServ date = w->colecteazaDate();

    // A third connection locks the note's line first, so that both saves have to wait at the same
    // row and are let go together.
    platform::Database tine(QStringLiteral("tine-avizul"));
    company.connect(tine);
    tine.startTransaction();
    platform::Query blocare(tine);
    blocare.setSql(QStringLiteral("SELECT idreperaviz FROM repereaviz WHERE iddoc = %1 FOR UPDATE").arg(av));
    blocare.open();
    // One slot per thread, picked by its own copy of i, so the two never write to the same string;
    // they are read only after both joins.
    std::string erori[2];
    std::vector<std::thread> fire;
    for (int i = 0; i < 2; ++i)
        fire.emplace_back([&, i] {
            platform::Database db(QStringLiteral("operator-%1").arg(i));
            // An exception that leaves a std::thread function ends the whole program, so the
            // refusal is caught here and kept as text.
            try {
                company.connect(db);
                SalvareFacturaServ::salveaza(db, date);
            } catch (const std::exception &e) {
                erori[i] = e.what();
            }
        });
    // Gives both saves time to reach the locked row before the commit frees it. The checks below
    // do not depend on which of them goes first.
    QThread::msleep(500);
    tine.commit();
    for (std::thread &t : fire)
        t.join();

    // True only when exactly one of the two failed; two successes or two refusals both break the
    // test.
    EXPECT_TRUE(erori[0].empty() != erori[1].empty()) << erori[0] << " / " << erori[1];
    const std::string refuz = erori[0].empty() ? erori[1] : erori[0];
    EXPECT_NE(refuz.find("a fost facturat intre timp"), std::string::npos) << refuz;
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura")), "1");
    // One save took 5 of the 8. The other also wanted 5 and found only 3.
    EXPECT_TEXT(ramas(idLinieAviz(av)), "3.00");
    // Only one number was used up: the refused save did not move the series past 11.
    EXPECT_TEXT(nrajuns(idSerie), "11");

    // The window's own save of the same lines is refused as well.
    {
        // The window still holds the 5 pieces it loaded before the two saves. The balance is
        // checked again in the database at the save, where 5 is more than the 3 left.
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Eroare la actualizarea cantitatilor!"));
        d.expect(QStringLiteral("a fost facturat intre timp din acelasi aviz: mai sunt de facturat 3"));
        w->salveazaBBClick();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura")), "1");
}

// Notes that stayed in the warehouse (internal): the invoice takes the goods
// out of stock itself.
TEST_F(FacturaFMTest, NotesNotTakenOutOfStockGetTheirExitsFromTheInvoice)
{
    // Puts 10 pieces of product A in stock, so there is something to take out; the line of the
    // note is tied to the same product.
    receptie(idProdusA, QStringLiteral("10"));
    const int av = aviz(QStringLiteral("AVI"), {{QStringLiteral("Produs A"), "2", "2", "10", "19", 1, idProdusA}});
    company.exec(QStringLiteral("UPDATE doc SET docintern = 1 WHERE iddoc = %1").arg(av));
    deschide();
    // An internal note is not in the list at first; the click on nuSeFactureazaCB brings it in so
    // that it can be ticked.
    EXPECT_LT(randAviz(QStringLiteral("AVI")), 0);
    w->nuSeFactureazaCB->click();
    bifeaza(QStringLiteral("AVI"));
    const int id = salveaza();
    ASSERT_GT(id, 0);
    // Unlike the lines of the first test, whose iddoc is null, this line belongs to the invoice's
    // own document, and its stock movement is tied to it. An exit is stored as a negative
    // quantity, hence -2 for 2 pieces.
    EXPECT_TEXT(rand(QStringLiteral("SELECT r.iddoc = df.iddoc, (SELECT sum(m.cantitate) FROM miscare m WHERE "
                                    "m.idreperaviz = r.idreperaviz) FROM repereaviz r JOIN doc_factura df ON df.idfactura = "
                                    "r.idfactura AND df.iddocaviz IS NULL WHERE r.idfactura = %1")
                         .arg(id)),
                "1|-2.00000000");
}
