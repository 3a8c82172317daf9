// Documents and invoices: receipts, payments, balances, blank numbers and
// the invoice totals per VAT rate.
#include "utilityFixture.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "support/scripteddialogs.h"

#include <QLabel>

namespace {

// Sets up rows straight through company, calls the helper on u, then reads the result back with
// SQL, so what is compared is what reached the tables and not what the helper reports. Where a
// test looks at several columns, concat_ws joins them into one string. It leaves NULL arguments
// out together with their separator, which is why nullable columns are wrapped in coalesce where a
// NULL has to show. The tests take the user name ana and the number separators from the shared
// fixture.
class UtilityDocumente : public UtilityBdTest {
protected:
    // Returns the new id as text, ready to be bound again or converted with toInt. The defaults
    // describe an ordinary RON invoice that counts in the balance; the tests override one argument
    // at a time to get a proforma, a cancelled or a foreign currency invoice.
    QString factura(const QString &idFirma, const QString &numar, const QString &data, double total,
                    const QString &valuta = "RON", const QString &tip = "FS", const QString &ajunsa = "9")
    {
        const QString id = company.insertRow("factura",
                                             {{"idfirma", idFirma},
                                              {"nrfactura", numar},
                                              {"datafactura", data},
                                              {"codvaluta", valuta},
                                              {"tipdoc", tip},
                                              {"ajunsa", ajunsa}},
                                             "idfactura");
        // Takes the total as VAT included at 19%: 1000 gives v5 = 1000 / 1.19 = 840.336 and v6 =
        // 159.664. v6 is the remainder, so the two parts add up to the total.
        company.exec("INSERT INTO totaluri (idfactura, v5, v6, total) VALUES (:f, :v5, :v6, :t)",
                     {{"f", id}, {"v5", total / 1.19}, {"v6", total - total / 1.19}, {"t", total}});
        return id;
    }
};

// Saves two receipts, one tied to an invoice in RON and one free in EUR, and compares the stored
// columns with the arguments and the login state.
TEST_F(UtilityDocumente, AReceiptIsSavedInTheSeriesOfItsYearAndLinkedToTheInvoice)
{
    // Comes back as idang in the stored row, the 4 after the firm id.
    principalFM()->idAngajatUtilizator = 4;
    const QString firma = company.insertRow("firma", {{"denfirma", "Client"}}, "idfirma");
    // Two series share kind and root and differ in the year alone. The receipt is dated
    // 05.03.2024, so idseriedoc must be this one; a lookup that ignored the year could return
    // either.
    const QString serie
        = company.insertRow("seriedoc", {{"tipfactura", "C"}, {"anul", 2024}, {"radacinaserie", "CH"}}, "idseriedoc");
    company.insertRow("seriedoc", {{"tipfactura", "C"}, {"anul", 2023}, {"radacinaserie", "CH"}}, "idseriedoc");
    const QString fact = factura(firma, "F1", "2024-03-05", 1234.5);

    // The amount is text in the program's format: "1.234,50" must be stored as 1234.500, with the
    // point taken as thousands separator. The rate 4,97 is passed too, but for RON it is not kept.
    const int idDoc = u->salveazaChitanta(fact.toInt(), "CH 7", "05.03.2024", firma.toInt(), "Contravaloare F1",
                                          "1.234,50", "CH", "7", 0, "RON", "4,97", "antet");
    EXPECT_GT(idDoc, 0);
    // The last two columns may be NULL and concat_ws would drop them silently, so coalesce spells
    // them out. Here both stay NULL: no exchange rate for RON, and no factchi when 0 is passed.
    EXPECT_EQ(company.scalar("SELECT concat_ws('|', tipdoc, nrdoc, datadoc, idfirma, idang, username, stare, obsnir, "
                             "valdoc, serie, nr, codvaluta, idseriedoc, altedate, coalesce(cursschimb::text, 'NULL'), "
                             "coalesce(factchi::text, 'NULL')) FROM doc WHERE iddoc = :d",
                             {{"d", idDoc}}),
              QString("C|CH 7|2024-03-05|%1|4|ana|1|Contravaloare F1|1234.500|CH|7|RON|%2|antet|NULL|NULL")
                  .arg(firma, serie));
    EXPECT_EQ(company.scalar("SELECT idfactura FROM doc_factura WHERE iddoc = :d", {{"d", idDoc}}), fact);

    // Invoice id 0 means a receipt without an invoice. With EUR the rate text "4,9712" is stored
    // as the number 4.9712, and the 2 goes to factchi.
    const int inValuta
        = u->salveazaChitanta(0, "CH 8", "06.03.2024", firma.toInt(), "", "100", "CH", "8", 2, "EUR", "4,9712", "");
    // Joined with ||, so a NULL in either column would turn the whole result into NULL and fail
    // the comparison.
    EXPECT_EQ(company.scalar("SELECT cursschimb || '|' || factchi FROM doc WHERE iddoc = :d", {{"d", inValuta}}),
              "4.9712|2");
    // An id of 0 must not leave a link row behind.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM doc_factura WHERE iddoc = :d", {{"d", inValuta}}), "0");
}

// Follows one payment through its life: linked to the invoice three times, looked up, refused for
// an impossible amount, then deleted together with its links. Later steps count the rows the
// earlier ones left, so the order matters.
TEST_F(UtilityDocumente, PaymentsOfInvoicesAndTheirDeletion)
{
    const QString firma = company.insertRow("firma", {{"denfirma", "Client"}}, "idfirma");
    const QString fact = factura(firma, "F1", "2024-03-05", 500);
    // The number is stored in lower case on purpose; the lookups below ask for "CH 7" and must
    // still find it.
    const QString plata = company.insertRow(
        "plati", {{"idfirma", firma}, {"codmodplata", 2}, {"nrdocplata", "ch 7"}, {"valoareplata", 200}}, "idplata");
    u->adaugaPlataFactura(fact.toInt(), plata.toInt(), 200);
    // Must be set before the calls below, which hand over the equivalent as formatted text such as
    // "1.198,80".
    principalFM()->separatorMii = QLatin1Char('.');
    // Covers the fallbacks: a rate of 0 is stored as 1, and a blank equivalent becomes the amount
    // itself, 40.00.
    u->adaugaPlataFacturaValuta(fact.toInt(), plata.toInt(), 40, 0, "", " ");
    // 40 x 4.97 would be 198.80, so the stored 1198.80 shows that a given equivalent is kept as
    // typed and not computed again.
    u->adaugaPlataFacturaValuta(fact.toInt(), plata.toInt(), 40, 4.97, "EUR", "1.198,80");
    // Sorted by equivalent: 40.00, 200.00, 1198.80. The plain payment has one field fewer because
    // its alternative currency is NULL and concat_ws skips it, while the blank currency of the
    // second call leaves an empty place between two slashes.
    EXPECT_EQ(company.scalar(
                  "SELECT string_agg(concat_ws('/', valoareplatafp, cursschimb, trim(monedaalternativa), echivalent), "
                  "';' ORDER BY echivalent) FROM factura_plati"),
              "40.00/1//40.00;200.00/1/200.00;40.00/4.97/EUR/1198.80");

    // Matches the method, both numbers whatever their case, and the firm. The dates of this check
    // and the next are one day apart across the new year and give opposite answers.
    EXPECT_TRUE(u->existaPlataPentruFactura(2, "CH 7", "f1", u->convertesteDataPentruSql("31.12.2024"), firma.toInt()));
    EXPECT_FALSE(
        u->existaPlataPentruFactura(2, "CH 7", "f1", u->convertesteDataPentruSql("01.01.2025"), firma.toInt()));
    // Same numbers and firm, but payment method 3 instead of 2, so there is no match.
    EXPECT_FALSE(u->existaPlataPentruFactura(3, "CH 7", "f1", "2024-1-1", firma.toInt()));

    // Inside a save a failed insert is shown and raised, so the save rolls back.
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Salvare document plata nereusita", platform::ui::Ok, "Eroare");
    // 1e15 is the amount that makes the insert fail. The exception has to leave the helper,
    // because a caller that carried on would commit half a save.
    EXPECT_THROW(u->adaugaPlataFactura(fact.toInt(), plata.toInt(), 1e15), platform::DbError);
    dialogs.verify();

    // Answering no must leave the payment and its links as they were.
    dialogs.answerNo("ATENTIE! Documentul va fi sters definitiv din baza de date!");
    u->stergeIncasareDocument("CH 7", "05.03.2024", plata.toInt());
    // Three links come from the three successful calls; the refused 1e15 added none.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM factura_plati"), "3");
    dialogs.answerYes("Doriti stergerea documentului selectat ?")
        .expect("Incasarea efectuata cu acest document a fost stearsa cu SUCCES!", platform::ui::Ok, "Mesaj");
    u->stergeIncasareDocument("CH 7", "05.03.2024", plata.toInt());
    dialogs.verify();
    // Both counts are strings, so + joins them: "0" and "0" give "00", which holds only if both
    // tables are empty.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM factura_plati") + company.scalar("SELECT count(*) FROM plati"),
              "00");
}

// Builds five invoices of one firm so that each rule of the balance has a row that would spoil the
// sum if it were ignored. The readers of currency and totals then reuse the same invoices.
TEST_F(UtilityDocumente, BalanceCreditLimitAndWhatIsLeftToPay)
{
    const QString firma = company.insertRow("firma", {{"denfirma", "Client"}}, "idfirma");
    const QString f1 = factura(firma, "F1", "2024-03-05", 1000);
    factura(firma, "F2", "2024-03-06", 300, "RON", "FP"); // proforma
    factura(firma, "F3", "2024-03-07", 700, "RON", "FS", "A"); // cancelled
    const QString f4 = factura(firma, "F4", "2024-03-08", 250.5, "EUR", "FM");
    // Marks F4 as collected without any payment row, so the flag alone has to take it out of what
    // is left to pay.
    company.exec("UPDATE factura SET incasata = 1 WHERE nrfactura = 'F4'");
    factura(firma, "F5", "2024-03-09", 99.99, "EUR", "FS");
    const QString plata = company.insertRow("plati", {{"idfirma", firma}, {"valoareplata", 400}}, "idplata");
    company.exec("INSERT INTO factura_plati (idfactura, idplata, valoareplatafp) VALUES (:f, :p, 400)",
                 {{"f", f1}, {"p", plata}});

    // F1 less its payment: 1000 - 400 = 600. Counting the proforma F2 would give 900, counting the
    // cancelled F3 would give 1300.
    EXPECT_DOUBLE_EQ(u->calculeazaSoldFirma(firma.toInt(), "RON"), 600.0);
    company.exec("INSERT INTO limitacreditare VALUES (:f, 1500.75, 'RON')", {{"f", firma}});
    // The fraction is cut, not rounded: 1500.75 gives 1500, where rounding would give 1501.
    EXPECT_EQ(u->citesteLimitaCreditare(firma.toInt(), "RON"), 1500);
    // A limit holds for its own currency; without a row for EUR the answer is 0.
    EXPECT_EQ(u->citesteLimitaCreditare(firma.toInt(), "EUR"), 0);
    // Currencies are listed separately and never added together. EUR shows 99,99 from F5 alone,
    // since F4 with its 250,50 is collected.
    EXPECT_EQ(u->formeazaTextRestDePlata(firma.toInt()), "99,99 EUR; 600,00 RON");
    EXPECT_EQ(u->formeazaTextRestDePlata(-1), "");

    QLabel eticheta;
    // Returns the invoice id and writes the amount into the label. The number is matched without
    // regard to case.
    EXPECT_EQ(u->cautaFacturaDupaNumarSiData("f1", "05.03.2024", firma.toInt(), &eticheta), f1.toInt());
    EXPECT_EQ(eticheta.text(), " valoare 1.000,00RON");
    // The results that are not ids differ in meaning: 0 says that no invoice has this number and
    // date, -1 that the date was left blank. A date that does not exist, such as 31 February,
    // throws instead.
    EXPECT_EQ(u->cautaFacturaDupaNumarSiData("f1", "06.03.2024", firma.toInt(), &eticheta), 0);
    EXPECT_EQ(u->cautaFacturaDupaNumarSiData("f1", " ", firma.toInt(), &eticheta), -1);
    EXPECT_THROW(u->cautaFacturaDupaNumarSiData("f1", "31.02.2024", firma.toInt(), &eticheta), std::invalid_argument);
    EXPECT_EQ(u->citesteMonedaFacturaDupaNumar("f4", firma.toInt()), "EUR");
    EXPECT_EQ(u->citesteMonedaFactura(f4.toInt()), "EUR");

    QString valoare, tva, total, acciza, v7, v8;
    // Fills the four strings passed by reference. The excise was never set for this invoice and
    // comes back as an empty string.
    u->citesteTotaluriFactura(valoare, tva, total, acciza, f1.toInt());
    EXPECT_EQ(total, "1.000,00");
    EXPECT_EQ(acciza, "");
    // Gives v7 a real zero and v8 a value, to show that a zero is returned as empty text while 3.5
    // is formatted as "3,50".
    company.exec("UPDATE totaluri SET acciza = 12, v7 = 0, v8 = 3.5 WHERE idfactura = :f", {{"f", f1}});
    u->citesteTotaluriFacturaComplete(f1.toInt(), valoare, tva, total, acciza, v7, v8);
    EXPECT_EQ(valoare, "840,34");
    EXPECT_EQ(acciza, "12,00");
    EXPECT_EQ(v7, "");
    EXPECT_EQ(v8, "3,50");
}

// Recalculates an invoice from its lines, first per VAT rate and then as a whole, and afterwards
// switches the per page line on and off.
TEST_F(UtilityDocumente, InvoiceTotalsPerVatRate)
{
    // Starts with a total of 0, so the figures read later from totaluri can only come from the
    // recalculation.
    const QString fact = factura("1", "F1", "2024-03-05", 0);
    // One line for each way of reaching the net value: plain net 100; net 100 with coefficient 10,
    // which counts as 110; 119 with VAT included, which is 119 / 1.19 = 100; and net 50 at the 9%
    // rate.
    company.exec("INSERT INTO repereaviz (idfactura, valfaratva, faratva, cotatva, coeficient) VALUES "
                 "(:f, 100, 1, 19, NULL), (:f, 100, 1, 19, 10), (:f, 119, 0, 19, NULL), (:f, 50, 1, 9, NULL)",
                 {{"f", fact}});
    u->recalculeazaTotaluriTva(fact.toInt());
    // At 19% the net is 100 + 110 + 100 = 310 and the VAT 310 x 0.19 = 58.90; at 9% it is 50 and
    // 4.50.
    EXPECT_EQ(company.scalar("SELECT string_agg(concat_ws('/', cotatva, totalfaratva, totaltva), ';' ORDER BY cotatva) "
                             "FROM facturatotaluritva"),
              "9.00/50.00/4.50;19.00/310.00/58.90");
    // The sums over both rates: 310 + 50 = 360, 58.90 + 4.50 = 63.40, together 423.40.
    EXPECT_EQ(company.scalar("SELECT concat_ws('/', v5, v6, total) FROM totaluri"), "360.00/63.40/423.40");

    // Called twice in a row, yet one row must remain. A second row would show as a second value in
    // the joined string.
    u->salveazaFacturiPePagina(fact.toInt(), true, true);
    u->salveazaFacturiPePagina(fact.toInt(), true, false);
    EXPECT_EQ(company.scalar("SELECT string_agg(valfaratva::text, ',') FROM reperefact WHERE tiprepfact = 'p'"),
              "1.00");
    // With false as the second argument the row is removed again.
    u->salveazaFacturiPePagina(fact.toInt(), false, false);
    EXPECT_EQ(company.scalar("SELECT count(*) FROM reperefact"), "0");
}

// Registers and deletes blank numbers, then uses one document with two lines for the small
// readers, the payment lookup and the editing interval.
TEST_F(UtilityDocumente, BlankNumbersAndDocumentReaders)
{
    // The two calls are opposites: true and 3 are stored as 1 and 3, false and 0 as NULL. User and
    // computer name are not passed in; the helper fills them itself.
    u->inregistreazaDocumentBlanco("F", "FX 12", "linie", true, 3);
    u->inregistreazaDocumentBlanco("CUS", "CUS 1", "", false, 0);
    EXPECT_EQ(company.scalar("SELECT string_agg(concat_ws('|', tipdoc, nrdoc, username, computername <> '', altedate, "
                             "coalesce(a5::text, 'NULL'), coalesce(idemicontbanca::text, 'NULL')), ';' ORDER BY nrdoc) "
                             "FROM doc_blanco"),
              "CUS|CUS 1|ana|t||NULL|NULL;F|FX 12|ana|t|linie|1|3");
    // The number alone identifies the row; the CUS entry must survive.
    u->stergeDocumentBlanco("FX 12");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM doc_blanco"), "1");

    company.exec("INSERT INTO gestiune (idgestiune, den) VALUES (5, 'Magazin')");
    const QString doc = company.insertRow(
        "doc",
        {{"tipdoc", "AE"}, {"nrdoc", "AV 3"}, {"datadoc", "2024-03-05"}, {"codvaluta", "EUR"}, {"idgestiune", 5}},
        "iddoc");
    // Two lines of the same document in different warehouses, 5 and 6, both with four price
    // decimals and invoice 8. This feeds the decimals, the several warehouses check and the line
    // count below.
    company.exec(
        "INSERT INTO repereaviz (iddoc, idfactura, nrzecimalepu, idgestiune) VALUES (:d, 8, 4, 5), (:d, 8, 4, 6)",
        {{"d", doc}});
    EXPECT_EQ(u->citesteNumarDocument(doc.toInt()), "AV 3");
    EXPECT_EQ(u->citesteDataDocument(doc.toInt()), "05.03.2024");
    EXPECT_EQ(u->citesteGestiuneDocument(doc.toInt()), "Magazin");
    EXPECT_EQ(u->citesteMonedaDocument(doc.toInt()), "EUR");
    EXPECT_EQ(u->citesteZecimalePretDocument(doc.toInt()), 4);
    // An unknown document gives 0 decimals and no error.
    EXPECT_EQ(u->citesteZecimalePretDocument(-1), 0);
    EXPECT_EQ(u->citesteZecimalePretFactura(8), 4);
    EXPECT_TRUE(u->areDocumentMaiMulteGestiuni("repereaviz", doc.toInt()));
    EXPECT_EQ(u->numaraLiniiLivrare(), 2);
    EXPECT_FALSE(u->existaIncasareCuDocument("av 3", "05.03.2024"));
    // Differs from the number asked for in its case alone, and the lookup must now succeed.
    company.insertRow("plati", {{"nrdocplata", "Av 3"}}, "idplata");
    EXPECT_TRUE(u->existaIncasareCuDocument("av 3", "05.03.2024"));

    principalFM()->optiune5 = 0;
    // Row 16 of the settings, the id passed to the helper below, now allows 10 days.
    company.exec("UPDATE setaridiverse SET valoarecurenta = 10 WHERE idsetaridiverse = 16");
    // The limit is inclusive: 10 days old can still be edited, 11 days old cannot, and a date in
    // the future can. Dates are counted from the server's current_date, so the result doesn't
    // depend on the day of the run.
    company.exec("UPDATE doc SET datadoc = current_date - 10 WHERE iddoc = :d", {{"d", doc}});
    EXPECT_TRUE(u->esteDocumentInIntervalEditare(doc.toInt(), 16));
    company.exec("UPDATE doc SET datadoc = current_date - 11 WHERE iddoc = :d", {{"d", doc}});
    EXPECT_FALSE(u->esteDocumentInIntervalEditare(doc.toInt(), 16));
    company.exec("UPDATE doc SET datadoc = current_date + 30 WHERE iddoc = :d", {{"d", doc}});
    EXPECT_TRUE(u->esteDocumentInIntervalEditare(doc.toInt(), 16));
}

} // namespace
