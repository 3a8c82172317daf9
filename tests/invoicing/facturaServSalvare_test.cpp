// Saving an invoice through the invoice window: the rows of a goods invoice,
// the kinds of document, the payment at issue (receipts numbered at saving),
// typed and blank numbers.
#include "facturaServSalvareFixtura.h"
#include "support/deodata.h"

#include "invoicing/facturaServSalvare.h"
#include "app/webBrowser.h"
#include "platform/db/database.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <string>
#include <vector>


using testsupport::ScriptedDialogs;

namespace {

// Joins the pairs as "first,second" with semicolons between them, so a whole list is compared as
// one text. An empty list gives an empty text, which differs from the "0,0" of a recorded pair of
// zeros.
QString ids(const QList<QPair<int, int>> &l)
{
    QStringList r;
    for (const auto &p : l)
        r << QStringLiteral("%1,%2").arg(p.first).arg(p.second);
    return r.join(QLatin1Char(';'));
}

} // namespace

// Follows one saved invoice through the tables it fills. The base is 20 + 100 + 50 = 170.00 and
// the VAT 3.80 + 9.00 + 9.50 = 22.30, which gives the 192.30 checked in totaluri.
TEST_F(FacturaSalvareTest, GoodsInvoiceWithTwoVatRatesWritesEveryRow)
{
    // Stock is received before the sale so that the remainders can be checked at the end: 5 - 2 =
    // 3 for the first product and 3 - 1 = 2 for the second. The returned ids pick out those
    // reception rows.
    const int nirA = receptie(idProdusA, QStringLiteral("5"));
    const int nirB = receptie(idProdusB, QStringLiteral("3"));
    linie(QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("1"),
          idProdusA, QStringLiteral("A1"));
    // The last "0" marks the price as including VAT, so 109 at 9 % splits into 100.00 base and
    // 9.00 VAT. The other two lines are priced without VAT.
    linie(QStringLiteral("Produs B"), QStringLiteral("1"), QStringLiteral("109"), QStringLiteral("9"), QStringLiteral("0"),
          idProdusB, QStringLiteral("B1"));
    // A line with no product id or code: it must appear on the invoice and in the totals, but must
    // bring no stock movement.
    linie(QStringLiteral("Montaj"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("19"), QStringLiteral("1"));
    scrie(f->serieBuletinEB, QStringLiteral("AB"));
    scrie(f->nrBuletinEB, QStringLiteral("123456"));
    alege(f->transportLCB, QString::number(idMijloc));
    // The blanks, leading and inner, are typed on purpose: the shipping row further down must hold
    // the plate as B12XYZ.
    scrie(f->nrTranspEB, QStringLiteral(" B 12 XYZ"));
    bifeaza(f->maiMulteCB);
    bifeaza(f->niv2RB);
    f->Memo1->setPlainText(QStringLiteral("livrare la depozit"));
    ScriptedDialogs dialogs;

    // Goes through the button itself, so the link from the click to the save handler is exercised
    // too; the other tests call the handler directly.
    f->salveazaBB->click();

    dialogs.verify();
    EXPECT_TEXT(nrajuns(idSerie), "11");
    EXPECT_TEXT(f->numarFacturaText, "FS11");
    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE tipdoc = 'F'"));
    const QString idFactura = company.scalar(QStringLiteral("SELECT idfactura FROM factura"));
    // An empty text and ~ are different results here: obsbeneficiar must come back empty, while
    // datalivrare, cursschimb and idfirmapunctlucru must come back as ~. Keep the expected text in
    // the column order of the SELECT, since the fields are compared by position.
    EXPECT_TEXT(rand(QStringLiteral("SELECT tipdoc, nrdoc, serie, nr, descrieredoc, datadoc::text, idfirma, stare, idang, "
                                  "username, codvaluta, obsbeneficiar, obsnir, datalivrare, cursschimb, idseriedoc, "
                                  "idfirmapunctlucru FROM doc WHERE iddoc = ")
                   + idDoc),
              QStringLiteral("F|FS11|FS|11|FACTURA|%1|%2|D|7|ana|RON||livrare la depozit|~|~|%3|~")
                  .arg(aziSql)
                  .arg(idFirma)
                  .arg(idSerie));
    EXPECT_TEXT(rand(QStringLiteral("SELECT tipdoc, nrfactura, serie, nr, denfactura, idfirma, datafactura::text, valoare, "
                                  "codvaluta, cota, scadentzile, datascadenta, cecchitanta, codmodplata, factchi, a5, "
                                  "idmodelfactura, idtiptva, tvalaincasare, rataschimb, codvalutaechivalent, ajunsa, "
                                  "username, data_prel IS NOT NULL FROM factura")),
              QStringLiteral("FS|FS11|FS|11|FACTURA|%1|%2|170.00|RON|~|~|~|CEC|1|~|~|~|~|~|~|~|9|ana|1")
                  .arg(idFirma)
                  .arg(aziSql));
    EXPECT_TEXT(randuri(QStringLiteral("SELECT iddoc, idfactura, iddocaviz FROM doc_factura")), idDoc + "|" + idFactura + "|~");
    EXPECT_TEXT(rand(QStringLiteral("SELECT v5, v6, total, acciza, codvaluta, v7, v8, codvalutaechivalent FROM totaluri "
                                  "WHERE idfactura = ")
                   + idFactura),
              "170.00|22.30|192.30|~|RON|~|~|~");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT cotatva, totalfaratva, totaltva FROM facturatotaluritva ORDER BY cotatva")),
              "9.00|100.00|9.00;19.00|70.00|13.30");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT pozfact, cod, denprodus, cantitate::numeric(9,2), um, pretfaratva::numeric(9,2), "
                                     "valfaratva::numeric(9,2), cotatva, faratva, idreper, idgestiune IS NOT NULL, "
                                     "nrzecimalepu, idtiptva, iddoc = %1 FROM repereaviz ORDER BY pozfact")
                         .arg(idDoc)),
              QStringLiteral("1|A1|Produs A|2.00|BUC|10.00|20.00|19.00|1|%1|1|2|~|1;"
                             "2|B1|Produs B|1.00|BUC|109.00|109.00|9.00|0|%2|1|2|~|1;"
                             "3|~|Montaj|1.00|BUC|50.00|50.00|19.00|1|~|0|2|~|1")
                  .arg(idProdusA)
                  .arg(idProdusB));
    // Issues are stored as negative quantities with movement kind 2, tied to their invoice line
    // through idreperaviz. Three lines give two movements, because the line without a product has
    // none.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT m.idreper, m.cantitate::numeric(9,2), m.datadoc::text, m.idtipmiscare, "
                                     "m.idreperaviz = ra.idreperaviz, m.iddoc = %1 FROM miscare m "
                                     "JOIN repereaviz ra ON ra.idreperaviz = m.idreperaviz ORDER BY ra.pozfact")
                         .arg(idDoc)),
              QStringLiteral("%1|-2.00|%3|2|1|1;%2|-1.00|%3|2|1|1").arg(idProdusA).arg(idProdusB).arg(aziSql));
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir = %1").arg(nirA)),
              "3.00");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT stoc_ramas_recep::numeric(9,2) FROM reperenir WHERE idrepernir = %1").arg(nirB)),
              "2.00");
    const QString idDelegat = company.scalar(QStringLiteral("SELECT iddelegat FROM delegat"));
    EXPECT_TEXT(rand(QStringLiteral("SELECT nume, prenume, seriebi, nrbi FROM delegat")), "Ionescu||AB|123456");
    EXPECT_TEXT(rand(QStringLiteral("SELECT idfirma, iddelegat FROM firmadelegat")), QString::number(idFirma) + "|" + idDelegat);
    // The shipping row ties together the document, the invoice, the delegate and the vehicle, so
    // the ids read earlier are compared with it instead of fixed numbers.
    EXPECT_TEXT(rand(QStringLiteral("SELECT iddoc, idfactura, iddelegat, idmijltr, nrtransp FROM expediere")),
              idDoc + "|" + idFactura + "|" + idDelegat + "|" + QString::number(idMijloc) + "|B12XYZ");
    EXPECT_TEXT(rand(QStringLiteral("SELECT idfactura, idcontbanca, nrcont FROM fact_contbanca")),
              idFactura + "|" + QString::number(idContBanca) + "|RO49AAAA1B31007593840000");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idfactura, tiprepfact, valfaratva FROM reperefact")), idFactura + "|p|2.00");
    // The box that takes over a payment document was not ticked, so saving must leave plati empty.
    EXPECT_TEXT(numarRanduri(QStringLiteral("plati")), "0");
    // The second number of a print request is the id of the receipt document; it is 0 because this
    // invoice was issued without one.
    EXPECT_TEXT(ids(tiparite), idDoc + ",0");
}

// A service invoice moves no stock; proforma invoices and offers take their
// own kinds and series and never move stock.
TEST_F(FacturaSalvareTest, KindsOfDocumentNumberFromTheirSeriesAndMoveStockOnlyForGoods)
{
    // One row per kind of document: what to set in the window, then what the tables must hold
    // after the save.
    struct Caz
    {
        const char *nume;
        // A null pointer means that no box is ticked, which gives an ordinary invoice; the loop
        // tests it before ticking and before unticking.
        QAbstractButton *bifa;
        // Proforma and offer also get a product line. Their 0 movements then come from the kind of
        // document and not from a line that has nothing to issue.
        bool cuProdus;
        const char *radacina;
        // The expected doc.tipdoc, kept apart from the expected factura.tipdoc because the two
        // differ for an ordinary invoice: F in doc, FS in factura.
        const char *tipDoc;
        const char *tipFactura;
        const char *iesiri;
    };
    const Caz cazuri[] = {
        {"servicii", nullptr, false, "FS", "F", "FS", "0"},
        {"marfa", nullptr, true, "FS", "F", "FS", "1"},
        {"proforma", f->proformaCB, true, "PF", "FP", "FP", "0"},
        {"oferta", f->ofertaCB, true, "OF", "OF", "OF", "0"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        pregatesteFereastra(); // the previous save reset the window
        // The cases share one database. Without this the movement of the goods case would still be
        // counted for the proforma, giving 1 where 0 is expected.
        company.exec(QStringLiteral("DELETE FROM miscare WHERE idtipmiscare = 2"));
        // The invoice cases share the series of the fixture, while proforma and offer each get a
        // new one with its own root.
        const int idSerieCaz = QString::fromLatin1(c.radacina) == QLatin1String("FS") ? idSerie : serie(QStringLiteral("FIN"), QString::fromLatin1(c.radacina), 5);
        // The list is filled again after the series was added, so that the new series can be
        // chosen on the next line.
        deschide(f->serieQ, QStringLiteral("SELECT * FROM seriedoc ORDER BY idseriedoc"), f->seriaDBLCB,
                 QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
        alege(f->seriaDBLCB, QString::number(idSerieCaz));
        // The counter is read just before the save and the expected number is built from it. The
        // second invoice case therefore goes on from the first: FS11, then FS12.
        const QString inainte = nrajuns(idSerieCaz);
        scrie(f->numeDelegEB, QStringLiteral("Ionescu"));
        f->ListView2->clear();
        if (c.cuProdus)
            linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"),
                  QStringLiteral("1"), idProdusA, QStringLiteral("A1"));
        else
            linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"),
                  QStringLiteral("1"));
        if (c.bifa)
            bifeaza(c.bifa);
        ScriptedDialogs dialogs;

        f->salveazaBBClick();

        dialogs.verify();
        // The kind must not carry over: with the proforma box left ticked, the offer case would
        // run with two kinds chosen.
        if (c.bifa)
            bifeaza(c.bifa, false);
        const QString numar = QString::fromLatin1(c.radacina) + QString::number(inainte.toInt() + 1);
        EXPECT_TEXT(nrajuns(idSerieCaz), QString::number(inainte.toInt() + 1));
        // The invoice is looked up by its number and joined to its document through doc_factura,
        // so a missing link or a wrong number fails here as well as a wrong kind.
        EXPECT_TEXT(rand(QStringLiteral("SELECT d.tipdoc, f.tipdoc FROM factura f JOIN doc_factura df ON df.idfactura = f.idfactura "
                                      "JOIN doc d ON d.iddoc = df.iddoc WHERE f.nrfactura = '%1'")
                           .arg(numar)),
                  QString::fromLatin1(c.tipDoc) + "|" + c.tipFactura);
        EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM miscare WHERE idtipmiscare = 2")), c.iesiri);
    }
}

// Paid at issue: a receipt numbered from its series with the invoice, a
// fiscal receipt paid by two methods with change, a typed payment document.
class PlataLaEmitereTest : public FacturaSalvareTest
{
protected:
    // plati: codmodplata|nrdocplata|valoareplata|receipt linked|idcmlogbonfiscal|dencmmodplatabf per row.
    void salveazaSiVerifica(const QString &plati)
    {
        // The single line is worth 100 + 19 = 119.00, and the payments that the tests describe
        // must add up to that amount.
        linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"),
              QStringLiteral("1"));
        bifeaza(f->preiaDocIncasareCB);
        ScriptedDialogs dialogs;

        f->salveazaBBClick();

        dialogs.verify();
        idFactura = company.scalar(QStringLiteral("SELECT idfactura FROM factura"));
        // A fatal assertion leaves only this helper; the calling test runs on with an empty
        // idFactura, so its later checks may fail as a consequence.
        ASSERT_FALSE(idFactura.isEmpty());
        // The IS NOT NULL test makes a payment without a document give 0 instead of NULL. The rows
        // are compared in the order they were inserted. The check after this one counts rows from
        // the same text: one semicolon means two payments.
        EXPECT_TEXT(randuri(QStringLiteral("SELECT p.codmodplata, p.nrdocplata, p.valoareplata, "
                                         "(p.iddoc IS NOT NULL AND p.iddoc = (SELECT iddoc FROM doc WHERE tipdoc = 'C'))::int, "
                                         "p.idcmlogbonfiscal, p.dencmmodplatabf FROM plati p ORDER BY p.idplata")),
                  plati);
        // Each payment is applied to the invoice with its own value.
        EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura_plati fp JOIN plati p ON p.idplata = fp.idplata "
                                                "WHERE fp.idfactura = %1 AND fp.valoareplatafp = p.valoareplata "
                                                "AND fp.echivalent = p.valoareplata AND p.idfirma = %2 AND p.idoperatiune = 1 "
                                                "AND p.observatii = 'Incasare factura FS11 din data %3'")
                                     .arg(idFactura)
                                     .arg(idFirma)
                                     .arg(azi)),
                  QString::number(plati.count(QLatin1Char(';')) + 1));
    }
    // Filled by salveazaSiVerifica and empty before it, so tests may use it only after that call.
    QString idFactura;
};

TEST_F(PlataLaEmitereTest, ReceiptGeneratedWithTheInvoiceTakesTheSeriesNumberAtSaving)
{
    alege(f->DBLookupComboBox1, QStringLiteral("2"));
    f->autoRB->setVisible(true);
    f->tastezRB->setVisible(true);
    bifeaza(f->autoRB);
    scrie(f->zileEB, QStringLiteral("99")); // shown earlier; the save takes the series' next number
    scrie(f->valChiEB, QStringLiteral("119,00"));
    scrie(f->valoarePlataEB, QStringLiteral("119,00"));

    // The payment must name CH15 and point to the receipt document, although the window showed 99.
    salveazaSiVerifica(QStringLiteral("2|CH15|119.00|1|~|~"));

    EXPECT_TEXT(nrajuns(idSerieChitanta), "15");
    // The receipt is a document of its own with kind C. It carries the series id, the amount, and
    // a text naming the invoice it pays, so the invoice number has to be known when this text is
    // composed.
    EXPECT_TEXT(rand(QStringLiteral("SELECT d.tipdoc, d.nrdoc, d.serie, d.nr, d.valdoc, d.obsnir, (d.idseriedoc = %1)::int, "
                                  "d.factchi, d.idfirma FROM doc d WHERE tipdoc = 'C'")
                       .arg(idSerieChitanta)),
              QStringLiteral("C|CH15|CH|15|119.000|contravaloare factura FS11 din data %1|1|1|%2").arg(azi).arg(idFirma));
    EXPECT_TEXT(rand(QStringLiteral("SELECT factchi, cecchitanta FROM factura")),
              QStringLiteral("1|Chitanta CH15/%1/119,00RON").arg(azi));
    // The invoice is linked to two documents, its own and the receipt.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc_factura WHERE idfactura = ") + idFactura), "2");
    // Fatal on purpose: with an empty list, the at(0) below would be out of range.
    ASSERT_EQ(tiparite.size(), 1);
    EXPECT_TEXT(QString::number(tiparite.at(0).second), company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE tipdoc = 'C'")));
}

// Several computers saving invoices under typed numbers, each paid by a
// receipt of one series that every box showed as 15: each receipt takes the
// series' next number at saving, and its payment and the invoice's payment
// text name the same number.
TEST_F(PlataLaEmitereTest, ReceiptsSavedAtOnceTakeConsecutiveNumbersEvenUnderTypedInvoiceNumbers)
{
    alege(f->DBLookupComboBox1, QStringLiteral("2"));
    f->autoRB->setVisible(true);
    f->tastezRB->setVisible(true);
    bifeaza(f->autoRB);
    scrie(f->zileEB, QStringLiteral("15"));
    scrie(f->valChiEB, QStringLiteral("119,00"));
    scrie(f->valoarePlataEB, QStringLiteral("119,00"));
    linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"), QStringLiteral("1"));
    bifeaza(f->preiaDocIncasareCB);
    // The window is read once, here. The connections below work on copies of this plain data,
    // since Qt widgets may be used only from the GUI thread.
    const DateFacturaServ date = colecteazaDateFactura(*f);

    constexpr int conexiuni = 8;
    // Sized in advance so that each connection writes its own element and the vector never grows
    // while they run; no lock is needed for it.
    std::vector<QString> chitante(conexiuni);
    const std::vector<std::string> erori = testsupport::peConexiuniDeodata(
        company, conexiuni, QStringLiteral("chitante-concurente"), [&](platform::Database &db, int i) {
            DateFacturaServ d = date;
            d.numarTastat = true;
            // Gives the invoice numbers 101 to 108, all different, so the connections compete for
            // the receipt series and not for an invoice number.
            d.numarTastatText = QString::number(101 + i);
            chitante[i] = SalvareFacturaServ::salveaza(db, d).numarChitanta;
        });

    QStringList numere;
    for (int i = 0; i < conexiuni; ++i) {
        // An empty text means that the connection finished without an error; the index in the
        // message tells which one failed.
        EXPECT_EQ(erori[i], "") << "connection " << i;
        numere << chitante[i];
    }
    // Which connection gets which number is not fixed, so the numbers are sorted before the
    // comparison. Sorting them as text is enough because all of them have two digits.
    std::sort(numere.begin(), numere.end());
    EXPECT_EQ(numere.join(QLatin1Char(',')), QStringLiteral("15,16,17,18,19,20,21,22"));
    // The counter stood at 14, and eight receipts bring it to 22: no number was skipped and none
    // was given twice.
    EXPECT_TEXT(nrajuns(idSerieChitanta), "22");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(DISTINCT nrdoc) FROM doc WHERE tipdoc = 'C' AND nrdoc = 'CH' || nr")),
                "8");
    // An invoice is counted only if its payment has the number and id of the receipt linked to the
    // same invoice, and its payment text names that number. A number swapped between two
    // connections would bring the count under 8.
    EXPECT_TEXT(company.scalar(QStringLiteral(
                    "SELECT count(*) FROM factura f JOIN doc_factura df ON df.idfactura = f.idfactura "
                    "JOIN doc c ON c.iddoc = df.iddoc AND c.tipdoc = 'C' "
                    "JOIN factura_plati fp ON fp.idfactura = f.idfactura JOIN plati p ON p.idplata = fp.idplata "
                    "WHERE p.nrdocplata = c.nrdoc AND p.iddoc = c.iddoc AND f.cecchitanta = 'Chitanta ' || c.nrdoc || '/%1/119,00RON'")
                                   .arg(azi)),
                "8");
}

// The customer hands over 50 by card and 90 in cash and gets 21 back: 50 + 90 - 21 = 119. The
// change lowers the cash row to 90 - 21 = 69.00, and the third amount, 0, gives no row.
TEST_F(PlataLaEmitereTest, FiscalReceiptGivesOneRowPerAmountWithTheChangeTakenFromCash)
{
    alege(f->DBLookupComboBox1, QStringLiteral("99"));
    f->idBonFiscalEmis = 5;
    // The row of the fiscal receipt exists before the invoice and has no link yet; saving must
    // fill in its iddoc and idfactura, which the last check reads.
    company.exec(QStringLiteral("INSERT INTO reperebonfiscal (idcmlogbonfiscal, denprodus) VALUES (5, 'Consultanta')"));
    alege(f->DBLookupComboBox2, QStringLiteral("1"));
    scrie(f->sumaIncasataEB2, QStringLiteral("50"));
    alege(f->DBLookupComboBox3, QStringLiteral("2"));
    scrie(f->sumaIncasataEB3, QStringLiteral("90"));
    scrie(f->sumaIncasataEB4, QStringLiteral("0"));
    scrie(f->restDePlataEB, QStringLiteral("21,00"));

    // Both rows keep payment code 99 and the number BF; the actual method appears only in the last
    // column. No receipt document is linked, hence the 0.
    salveazaSiVerifica(QStringLiteral("99|BF|50.00|0|5|Card;99|BF|69.00|0|5|NUMERAR"));

    EXPECT_TEXT(rand(QStringLiteral("SELECT iddoc IS NOT NULL, idfactura FROM reperebonfiscal")), "1|" + idFactura);
}

// The document number, date and amount come from the fields as typed; no series is involved and no
// receipt document is created, so the linked flag is 0.
TEST_F(PlataLaEmitereTest, TypedPaymentDocumentIsRecordedAsTyped)
{
    alege(f->DBLookupComboBox1, QStringLiteral("3"));
    for (QLineEdit *e : {f->seriaDocPlataEB, f->dataDocPlataEB, f->valoarePlataEB})
        e->setVisible(true);
    scrie(f->seriaDocPlataEB, QStringLiteral("OP 123"));
    scrie(f->dataDocPlataEB, azi);
    scrie(f->valoarePlataEB, QStringLiteral("119,00"));

    salveazaSiVerifica(QStringLiteral("3|OP 123|119.00|0|~|~"));

    EXPECT_TEXT(rand(QStringLiteral("SELECT datadocplata::text, cursschimb FROM plati")), aziSql + "|~");
    // The payment text is put together from the name of the method, the typed number, the date and
    // the amount with its currency. The due date is today's, while an invoice saved without a
    // payment has none.
    EXPECT_TEXT(rand(QStringLiteral("SELECT datascadenta::text, cecchitanta FROM factura")),
              QStringLiteral("%1|Ordin de plata OP 123/%2/119,00RON").arg(aziSql).arg(azi));
}

// An invoice issued in the field keeps its typed number: the blank form is
// removed and the series counter only ever rises.
TEST_F(FacturaSalvareTest, TypedNumberRemovesTheBlankFormAndRaisesTheCounterOnlyUpwards)
{
    struct Caz
    {
        const char *numar;
        // The counter expected after the save, which is not necessarily the typed number.
        const char *nrajuns;
    };
    // The order matters. The counter starts at 10, so 5 leaves it at 10 and 25 raises it to 25;
    // run the other way round, the case of 5 would find 25.
    for (const Caz &c : {Caz{"5", "10"}, Caz{"25", "25"}}) {
        SCOPED_TRACE(c.numar);
        // Two blank forms are stored: the one with the typed number, which the save must remove,
        // and FS99, which must survive to show that the deletion is limited to that number.
        company.exec(QStringLiteral("INSERT INTO doc_blanco (tipdoc, nrdoc) VALUES ('F', :n), ('F', 'FS99')"),
                     {{"n", QString(QStringLiteral("FS") + QLatin1String(c.numar))}});
        pregatesteFereastra();
        f->modNumarTastat = true;
        scrie(f->nrFactEB, QString::fromLatin1(c.numar));
        scrie(f->numeDelegEB, QStringLiteral("Ionescu"));
        f->ListView2->clear();
        linie(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("19"),
              QStringLiteral("1"));
        ScriptedDialogs dialogs;

        f->salveazaBBClick();

        dialogs.verify();
        EXPECT_TEXT(nrajuns(idSerie), c.nrajuns);
        EXPECT_TEXT(rand(QStringLiteral("SELECT f.nr, d.nrdoc, d.nr FROM factura f JOIN doc d ON d.nrdoc = f.nrfactura "
                                      "WHERE f.nrfactura = 'FS%1'")
                           .arg(c.numar)),
                  QStringLiteral("%1|FS%1|%1").arg(c.numar));
        EXPECT_TEXT(randuri(QStringLiteral("SELECT nrdoc FROM doc_blanco ORDER BY nrdoc")), "FS99");
        // Removes the surviving FS99, since the next round inserts it again and expects to find it
        // once.
        company.exec(QStringLiteral("DELETE FROM doc_blanco"));
    }
}

TEST_F(FacturaSalvareTest, BlankInvoiceTakesANumberAndRecordsOnlyTheBlankForm)
{
    bifeaza(f->blancoCB);
    scrie(f->descrEB, QString()); // a blank invoice needs no description, buyer, lines or delegate
    scrie(f->numeDelegEB, QString());
    ScriptedDialogs dialogs;
    // The question has to be scripted before the save, which asks it while the handler is running.
    dialogs.answerYes(QStringLiteral("Contunati generarea unei FACTURI BLANCO ?"));

    f->salveazaBBClick();

    dialogs.verify();
    EXPECT_TEXT(nrajuns(idSerie), "11");
    EXPECT_TEXT(rand(QStringLiteral("SELECT tipdoc, nrdoc, username, a5 FROM doc_blanco")), "F|FS11|ana|~");
    // One blank form and no stock issue; the number is used up, as the counter above shows,
    // although no invoice is stored.
    EXPECT_TEXT(randuriFactura(), "doc_blanco:1 iesiri:0");
    EXPECT_TEXT(ids(tiparite), "0,0");
}

// After the commit the marketplace connector is asked to refresh the stock of
// each product of the invoice the marketplace lists (the last request's
// address stays in the hidden browser); nothing is asked while the
// marketplace lists no product.
TEST_F(FacturaSalvareTest, MarketplaceIsAskedOnlyForTheListedProductsOfTheInvoice)
{
    company.exec(QStringLiteral("UPDATE setarialtele SET valoarecurenta = 'http://127.0.0.1:9' WHERE idsetarialtele = 6"));
    // The first code is stored with blanks around it while the marketplace holds a plain number,
    // so matching the two and building the request both need the trimmed code.
    company.exec(QStringLiteral("INSERT INTO nomenclatoredi (idreper, ean) VALUES (:a, ' 5941234000017 '), (:b, '5941234000024')"),
                 {{"a", idProdusA}, {"b", idProdusB}});
    TwebBrowserFM *browser = webBrowserFM();
    // The round without a listing comes first, because the listing inserted in the second round
    // stays in the table.
    for (const bool listat : {false, true}) {
        SCOPED_TRACE(listat ? "listed" : "not listed");
        if (listat)
            company.exec(QStringLiteral("INSERT INTO marketplace_emag (ean, id) VALUES (5941234000017, 1), (5941234000099, 2)"));
        browser->paginaWebEB->clear();
        receptie(idProdusA, QStringLiteral("5"));
        receptie(idProdusB, QStringLiteral("5"));
        linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"),
              QStringLiteral("1"), idProdusA, QStringLiteral("A1"));
        linie(QStringLiteral("Produs B"), QStringLiteral("1"), QStringLiteral("109"), QStringLiteral("9"),
              QStringLiteral("0"), idProdusB, QStringLiteral("B1"));
        ScriptedDialogs dialogs;

        f->salveazaBBClick();

        dialogs.verify();
        // A request for the second product made after the one for the first would have replaced
        // this address, so the field also shows that the unlisted product was left out.
        EXPECT_TEXT(browser->paginaWebEB->text(),
                    listat ? QStringLiteral("http://127.0.0.1:9/emag/updateStocToMarketPlaceEmag?ean=5941234000017")
                           : QString());
        pregatesteFereastra();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura")), "2");
}
