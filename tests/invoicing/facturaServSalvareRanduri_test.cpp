// What single rows of a saved invoice carry: the VAT mode, the composed line
// names, coefficients, reversals and stock validation per line, and an
// invoice in a foreign currency with its equivalent.
#include "facturaServSalvareFixtura.h"

#include "invoicing/facturaServSalvare.h"

#include <QCheckBox>
#include <QPushButton>

using testsupport::ScriptedDialogs;

// Each case saves the same line, 1 x 100 at 19 %, under another VAT mode and reads the result back
// as one joined row. Modes 1 and 4 are expected to drop the VAT, so the total stays 100.00; the
// other modes add 19.00.
TEST_F(FacturaSalvareTest, VatModeGivesDocumentStateInvoiceModeAndTotals)
{
    struct Caz
    {
        const char *mod;
        bool tvaDiferit;
        // The ~ stands for a column without a value: modes 1 and 0 leave factura.idtiptva empty,
        // yet mode 1 still writes 1 on the line.
        const char *rezultat; // doc.stare|factura.idtiptva|totaluri v5, v6, total|repereaviz.idtiptva
    };
    const Caz cazuri[] = {
        {"1", false, "X|~|100.00|0.00|100.00|1"},
        {"4", true, "I|4|100.00|0.00|100.00|4"},
        {"6", true, "6|6|100.00|19.00|119.00|6"},
        {"10", true, "10|10|100.00|19.00|119.00|10"},
        {"2", true, "D|2|100.00|19.00|119.00|2"},
        {"0", true, "D|~|100.00|19.00|119.00|~"},
        // After a mode-1 invoice the reset leaves the hidden box unticked.
        {"0", false, "D|~|100.00|19.00|119.00|~"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.mod);
        // The query below expects a single row, so what the case before saved has to go. The rows
        // that point to factura and doc are deleted ahead of them. The series counter is not put
        // back; the number is therefore not compared here.
        company.exec(QStringLiteral("DELETE FROM totaluri; DELETE FROM doc_factura; DELETE FROM factura; "
                                    "DELETE FROM repereaviz; DELETE FROM doc WHERE tipdoc = 'F'"));
        pregatesteFereastra();
        f->ListView2->clear();
        linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"),
              QStringLiteral("1"));
        alege(f->modTaxTVaDBLCB, QString::fromLatin1(c.mod));
        // Set by hand after the mode, so that mode 0 runs once with the box ticked and once
        // without and must give the same row both times.
        bifeaza(f->tvaDiferitCB, c.tvaDiferit);
        ScriptedDialogs dialogs;

        f->salveazaBBClick();

        dialogs.verify();
        // The joins are inner ones: if the save left out one of these rows or its link to the
        // document, nothing would come back and the comparison would fail.
        EXPECT_TEXT(rand(QStringLiteral("SELECT d.stare, f.idtiptva, t.v5, t.v6, t.total, ra.idtiptva FROM factura f "
                                        "JOIN totaluri t ON t.idfactura = f.idfactura JOIN doc_factura df ON df.idfactura = "
                                        "f.idfactura JOIN doc d ON d.iddoc = df.iddoc JOIN repereaviz ra ON ra.iddoc = d.iddoc")),
                    c.rezultat);
    }
}

// One invoice with two very different lines: a sale with batch, expiry date and discount, and a
// return against an earlier delivery. Saving them together shows that the values of one line do
// not leak into the other.
TEST_F(FacturaSalvareTest, LinesCarryTheirNameCoefficientReversalAndStockChoice)
{
    TprincipalFM *p = principalFM();
    p->optiune70 = 1;
    p->optiune71 = 1;
    bifeaza(f->afiseazaCodProdusCB);
    // Ten units received, of which the invoice sells one; the last check of the test expects 9.00
    // left on this receipt line.
    const int nir = receptie(idProdusA, QStringLiteral("10"));
    // An earlier delivery of product B, with its exit, that the invoice reverses.
    const int idAviz = document(QStringLiteral("AE"), QStringLiteral("1"), QStringLiteral("AV1"), QStringLiteral("2020-02-01"));
    const QString linieAviz = company.insertRow(QStringLiteral("repereaviz"),
                                                {{"iddoc", idAviz}, {"idreper", idProdusB}, {"idgestiune", idGestiune},
                                                 {"cantitate", "5"}, {"denprodus", "Produs B"}},
                                                "idreperaviz");
    // The exit hangs on the delivery line through idreperaviz. The window is told only the
    // delivery line, so the save has to find this movement by itself to fill idmiscarestorno.
    const QString iesireAviz = company.insertRow(QStringLiteral("miscare"),
                                                 {{"iddoc", idAviz}, {"idreper", idProdusB}, {"idgestiune", idGestiune},
                                                  {"cantitate", "-5"}, {"idtipmiscare", 2}, {"idreperaviz", linieAviz}},
                                                 "idmiscare");

    // The 0 in fifth place marks the price as including VAT: 119 / 1.19 = 100 before the discount.
    // The return below passes 1, a price without VAT.
    const int cuLot = linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("119"), QStringLiteral("19"),
                            QStringLiteral("0"), idProdusA, QStringLiteral("A1"));
    f->seteazaTextLinie(cuLot, f->colLot, QStringLiteral("L7"));
    f->seteazaTextLinie(cuLot, f->colDataExpirare, QStringLiteral("31.12.2025"));
    f->seteazaTextLinie(cuLot, f->colProcentCoef, QStringLiteral("-10"));
    f->seteazaTextLinie(cuLot, f->colDescriereCoef, QStringLiteral("Discount"));
    // The discount has a VAT rate of its own. Here it equals the rate of the line, so both fall
    // into the same rate total: 100 - 10 = 90, with 17.10 VAT.
    f->seteazaTextLinie(cuLot, f->colTvaCoeficient, QStringLiteral("19"));
    // A return is a negative quantity at a positive price: -3 x 10 = -30.00, and at 9 % the VAT is
    // -2.70.
    const int storno = linie(QStringLiteral("Retur B"), QStringLiteral("-3"), QStringLiteral("10"), QStringLiteral("9"),
                             QStringLiteral("1"), idProdusB, QStringLiteral("B1"));
    f->seteazaTextLinie(storno, f->colIdReperAvizStorno, linieAviz);
    f->seteazaTextLinie(storno, f->colFaraValidareStoc, QStringLiteral("1"));
    ScriptedDialogs dialogs;

    f->salveazaBB->click();

    dialogs.verify();
    // The earlier delivery has its own row in repereaviz, hence the filter on iddoc. The name is
    // put together from product, code, batch and expiry date; the return has neither batch nor
    // date and gets only its code.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT pozfact, denprodus, lot, dataexpirare::text, coeficient, descrcoef, cotatvacoef, "
                                       "valfaratva::numeric(9,2), idreperavizstorno FROM repereaviz WHERE iddoc <> %1 "
                                       "ORDER BY pozfact")
                            .arg(idAviz)),
                QStringLiteral("1|Produs A (A1) (LOTL7) (Exp.31.12.2025)|L7|2025-12-31|-10.00|Discount|19.00|119.00|~;"
                               "2|Retur B (B1)|~|~|~|~|~|-30.00|%1")
                    .arg(linieAviz));
    // Per rate: 119 with VAT less 10 % gives 90.00 + 17.10; the return lowers its rate.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT cotatva, totalfaratva, totaltva FROM facturatotaluritva ORDER BY cotatva")),
                "9.00|-30.00|-2.70;19.00|90.00|17.10");
    // The return gives 3 back against the exit it reverses and, entered
    // without stock validation, is not allocated; the sale is.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT m.cantitate::numeric(9,2), m.idmiscarestorno, "
                                       "(SELECT count(*) FROM miscarestoc ms WHERE ms.idmiscare_iesire = m.idmiscare) "
                                       "FROM miscare m JOIN repereaviz ra ON ra.idreperaviz = m.idreperaviz "
                                       "WHERE m.iddoc <> %1 ORDER BY ra.pozfact")
                            .arg(idAviz)),
                "-1.00|~|1;3.00|" + iesireAviz + "|0");
    // The return is of product B, so only the sale of one unit touches this receipt line: 10 - 1 =
    // 9.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir = %1").arg(nir)),
                "9.00");
}

TEST_F(FacturaSalvareTest, ForeignCurrencyInvoiceKeepsItsRateAndEquivalentTotals)
{
    alege(f->monedaDBLCB, QStringLiteral("EUR"));
    alege(f->echivalentMonedaDBLCB, QStringLiteral("RON"));
    bifeaza(f->afiseazaValoareInRONCB);
    f->afiseazaValoareInRONCB->setVisible(true);
    scrie(f->cursSchimbEB, QStringLiteral("5"));
    // The window keeps the rate as text in a second place besides the edit box; a test that uses
    // another rate should change both.
    f->textCursSchimb = QStringLiteral("5");
    linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"),
          QStringLiteral("1"));
    ScriptedDialogs dialogs;

    f->salveazaBB->click();

    dialogs.verify();
    EXPECT_TEXT(rand(QStringLiteral("SELECT codvaluta, rataschimb, codvalutaechivalent FROM factura")), "EUR|5.0000|RON");
    // v7 and v8 are the net value and the VAT in the equivalent currency: 100 x 5 = 500 and 19 x 5
    // = 95.
    EXPECT_TEXT(rand(QStringLiteral("SELECT v5, v6, total, codvaluta, v7, v8, codvalutaechivalent FROM totaluri")),
                "100.00|19.00|119.00|EUR|500.00|95.00|RON");
    // The rate is stored on the document and again on the line, so both are compared.
    EXPECT_TEXT(rand(QStringLiteral("SELECT d.cursschimb, ra.cursschimb FROM doc d JOIN repereaviz ra ON ra.iddoc = d.iddoc")),
                "5.0000|5.0000");
}

// The payment text stored in cecchitanta and printed on the invoice.
TEST(TextModPlataFactura, FollowsTheMethodTheDocumentAndTheDueDate)
{
    struct Caz
    {
        int cod;
        bool document;
        bool chitantaAutomata;
        bool cuContEmitent; // option 31 and a bank method
        const char *text;
    };
    // Neighbouring cases mostly differ in one input. The due-date text ignores the document flag,
    // the CH root appears only on an automatic receipt, and a payment order without a document
    // falls back to the due date.
    const Caz cazuri[] = {
        {6, true, false, false, "Scadent la 30 zile - 01.03.2024"},
        {6, false, false, false, "Scadent la 30 zile - 01.03.2024"},
        {2, true, true, false, "Chitanta CH30/31.01.2024/119,00RON"},
        {2, true, false, false, "Chitanta 30/31.01.2024/119,00RON"},
        {3, true, false, false, "Ordin de plata OP 5/02.02.2024/119,00RON"},
        {3, false, false, false, "Ordin de plata; Scadent la: 01.03.2024"},
        {3, false, false, true, "Ordin de plata; Scadent la: 01.03.2024\r\nRO49 BANCA"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.text);
        PlataFacturaServ p;
        p.codModPlata = c.cod;
        p.denumireModPlata = c.cod == 6 ? QStringLiteral("Scadent la termen")
            : c.cod == 2                ? QStringLiteral("Chitanta")
                                        : QStringLiteral("Ordin de plata");
        p.preiaDocument = c.document;
        p.chitantaAutomata = c.chitantaAutomata;
        // The fields are filled in for every case, even those that must not print them, so a text
        // that picks the wrong source shows up.
        p.radacinaChitanta = QStringLiteral("CH");
        p.numarChitanta = QStringLiteral("30");
        // Thirty days after the invoice date passed below, 31.01.2024, since February 2024 has 29
        // days.
        p.dataScadenta = QStringLiteral("01.03.2024");
        p.valoareChitanta = QStringLiteral("119,00");
        p.seriaDocPlata = QStringLiteral("OP 5");
        p.dataDocPlata = QStringLiteral("02.02.2024");
        p.valoarePlataText = QStringLiteral("119,00");
        p.optiune31 = c.cuContEmitent;
        p.docBanca = c.cuContEmitent;
        p.contBancarEmitent = QStringLiteral("RO49 BANCA");
        EXPECT_TEXT(SalvareFacturaServ::compuneTextModPlata(p, QStringLiteral("31.01.2024"), QStringLiteral("RON")), c.text);
    }
}
