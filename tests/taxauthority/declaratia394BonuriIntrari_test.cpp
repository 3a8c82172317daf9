// Declaration 394 over the other two sources of a month: receipts saved at
// the till through the register's stand-in, and supplier documents saved with
// goods-received notes. The XML passes the tax authority's schema and each
// section holds what the database holds: the receipts what the till
// collected, the received documents the supplier documents' totals.
#include "fiscal/fixturaTejghea.h"

#include "declaratia394Fixtura.h"
#include "stock/prelNir.h"
#include "support/fixturaNir.h"

#include <QTemporaryDir>

#define ASSERT_TEXT(a, b) ASSERT_EQ(QString(a).toStdString(), QString(b).toStdString())

namespace {

// The elements' attributes in a fixed order: the file orders partners by name
// and leaves rates of one name in no order.
QStringList sortat(QStringList l)
{
    l.sort();
    return l;
}

class Declaratia394BonuriTest : public TejgheaTest
{
protected:
    void SetUp() override
    {
        TejgheaTest::SetUp();
        w = declaratia394FM();
        d394test::pregateste(w, fisiere.filePath(QStringLiteral("d394.xml")));
        w->bonuriFiscaleEmiseCB->setChecked(true);
    }

    // The receipt on the till paid with the amounts given, saved with F12.
    static void platesteMixt(TcmEmiteBonFiscalFM *t, const QString &numerar, const QString &card)
    {
        t->DBLookupComboBox1->setCurrentIndex(t->DBLookupComboBox1->findText(QStringLiteral("Numerar")));
        t->sumaIncasataEB1->setText(numerar);
        t->DBLookupComboBox2->setCurrentIndex(t->DBLookupComboBox2->findText(QStringLiteral("Card")));
        t->sumaIncasataEB2->setText(card);
        QTest::keyClick(t->sumaIncasataEB1, Qt::Key_F12);
        t->close();
    }

    // base|VAT of the receipts in the per-document table, to the cent.
    static QString sectiune()
    {
        return d394test::valoare(QStringLiteral("SELECT sum(valoarefaratva) || '|' || sum(valoaretva) FROM "
                                                "declar394excelnoua WHERE operatiune = 'bonuri fiscale iesite'"));
    }

    QTemporaryDir fisiere;
    QDomDocument doc;
    Tdeclaratia394FM *w = nullptr;
};

// Six receipts of the month: two equal lines on one, two alike of a client
// who pays VAT, one of a client who does not, cash and card on one receipt, a
// discount on another; and a seventh given for an invoice.
// Water is 11,90 at 19 % (10,00 + 1,90), bread 10,90 at 9 % (10,00 + 0,90).
TEST_F(Declaratia394BonuriTest, ReceiptsSectionHoldsWhatTheTillCollected)
{
    const QString platitor = company.insertRow(
        QStringLiteral("firma"), {{"denfirma", "CLIENT PLATITOR SRL"}, {"codfiscal", "RO123"}}, "idfirma");
    const QString neplatitor = company.insertRow(
        QStringLiteral("firma"), {{"denfirma", "CLIENT NEPLATITOR"}, {"codfiscal", "2345678"}}, "idfirma");
    company.insertRow(QStringLiteral("coeficienti"), {{"descrcoef", "Reducere"}, {"procent", -10}});
    bon({QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("P1")});
    bon({QStringLiteral("A1")}, Qt::Key_F12, platitor);
    bon({QStringLiteral("A1")}, Qt::Key_F12, platitor);
    bon({QStringLiteral("P1")}, Qt::Key_F12, neplatitor);
    platesteMixt(compune({QStringLiteral("A1"), QStringLiteral("P1")}), QStringLiteral("10"), QStringLiteral("12,80"));
    {
        TcmEmiteBonFiscalFM *t = compune({QStringLiteral("A1")});
        t->coefQ->close();
        t->coefQ->open();
        t->coefLCB->reload();
        t->coefLCB->setCurrentIndex(0);
        t->okCoefBBClick();
        ASSERT_TEXT(t->totalFactEB->text(), "10,71");
        plateste(t);
    }
    // A receipt given for an invoice belongs to the invoice: not a receipt here.
    const QString factura = company.insertRow(QStringLiteral("factura"),
                                              {{"idfirma", platitor.toInt()}, {"serie", "FS"}, {"nr", "1"},
                                               {"nrfactura", "FS1"}, {"tipdoc", "FS"}, {"datafactura", QDate::currentDate()}},
                                              "idfactura");
    {
        TcmEmiteBonFiscalFM *t = compune({QStringLiteral("P1")});
        t->bfLaFacturaCB->setHidden(false);
        t->bfLaFacturaCB->setChecked(true);
        t->seriaFacturaEB->setText(QStringLiteral("FS"));
        t->numarFacturaEB->setText(QStringLiteral("1"));
        t->cautaFacturaDupaSerieNumar();
        ASSERT_TEXT(t->idfacturaLL->text(), factura);
        plateste(t);
    }
    ASSERT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM factura_plati")), "1");
    // What the till collected for receipts: 34,70 + 11,90 + 11,90 + 10,90 + 22,80 + 10,71.
    const QString incasat = company.scalar(QStringLiteral(
        "SELECT sum(valoareplata) FROM plati p WHERE codmodplata = 99 AND idcmlogbonfiscal > 0 AND NOT EXISTS (SELECT 1 "
        "FROM factura_plati fp WHERE fp.idplata = p.idplata)"));
    ASSERT_DOUBLE_EQ(incasat.toDouble(), 102.91);
    ASSERT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM plati WHERE codmodplata = 99")), "8");

    // Every receipt, the client without a VAT code too: base and VAT add up
    // to what was collected, the discounted water at 9,00 + 1,71.
    w->inclusivNeplatitoareTVACB->setChecked(true);
    QDomElement r = d394test::exporta(w, doc);
    EXPECT_EQ(d394test::eroriSchema(w->caleFisierEB->text()), "") << w->ultimulXml.toStdString();
    EXPECT_TEXT(sectiune(), "89.000|13.910");
    EXPECT_TEXT(d394test::valoare(QStringLiteral("SELECT string_agg(cotatva || ':' || b || ':' || t, ' ' ORDER BY cotatva) "
                                                 "FROM (SELECT cotatva, sum(valoarefaratva) AS b, sum(valoaretva) AS t "
                                                 "FROM declar394excelnoua GROUP BY cotatva) x")),
                "9.00:30.000:2.700 19.00:59.000:11.210");
    // Receipts without a client count as no partner.
    EXPECT_EQ(r.firstChildElement(QStringLiteral("informatii")).attribute(QStringLiteral("nrCui1")) + QLatin1Char('|')
                  + r.firstChildElement(QStringLiteral("informatii")).attribute(QStringLiteral("nrCui2")),
              "1|1");
    // One element per kind, partner and rate, in whole numbers.
    EXPECT_EQ(sortat(d394test::atribute(r, "op1", {"tip", "tip_partener", "cota", "cuiP", "nrFact", "baza", "tva"})),
              sortat({"L:2:9:2345678:1:10:1", "L:1:19:123:1:20:4", "L:2:19:0:0:39:7", "L:2:9:0:0:20:2"}));

    // Without the clients that do not pay VAT: the rates of the clients that
    // do, each over every receipt of the rate.
    w->inclusivNeplatitoareTVACB->setChecked(false);
    r = d394test::exporta(w, doc);
    EXPECT_EQ(d394test::eroriSchema(w->caleFisierEB->text()), "") << w->ultimulXml.toStdString();
    EXPECT_TEXT(sectiune(), "79.000|13.010");
    EXPECT_EQ(d394test::atribute(r, "rezumat1", {"cota", "facturiL", "bazaL", "tvaL", "facturiA", "bazaA", "tvaA"}),
              (QStringList{"19:1:59:11:0:0:0"}));
    EXPECT_EQ(r.firstChildElement(QStringLiteral("informatii")).attribute(QStringLiteral("nrCui1")), "1");
    EXPECT_EQ(r.attribute(QStringLiteral("totalPlata_A")), QString::number(1 + 59 + 59));

    // The per-partner table of the text file: one row per client and receipt,
    // each with what that receipt collected.
    ASSERT_TRUE(w->refaTabelaDeclaratie());
    EXPECT_TEXT(d394test::valoare(QStringLiteral("SELECT string_agg(numarfacturi || ':' || valtotal || ':' || tvatotal, "
                                                 "' ' ORDER BY valtotal, tvatotal, numarfacturi) FROM declar394excel")),
                "1:9.000:1.710 1:10.000:0.900 1:10.000:1.900 1:10.000:1.900 2:20.000:2.800 1:30.000:4.700");
}

} // namespace

namespace {

class Declaratia394IntrariTest : public NirTest
{
protected:
    void SetUp() override
    {
        NirTest::SetUp();
        w = declaratia394FM();
        d394test::pregateste(w, fisiere.filePath(QStringLiteral("d394.xml")));
        w->facturiEmiseCB->setChecked(false);
        w->facturiIntrateCB->setChecked(true);
        w->cuNirCB->setChecked(true);
        w->alteleCB->setChecked(false);
    }

    // A goods-received note with its supplier document, the document's
    // values those of the lines.
    void nir(const QString &cif, const QString &document, const QString &valoare, const QString &tva,
             const QList<nirtest::Linie> &linii, const QString &tip = QStringLiteral("FI"),
             const QStringList &confirmari = {})
    {
        testsupport::ScriptedDialogs dialogs;
        for (const QString &c : confirmari)
            dialogs.expect(c, platform::ui::Yes);
        nirtest::pregatesteNir(f, azi, idGestiune, cif, valoare, tva, document);
        f->tipDocLivDBLCB->setKeyValue(tip);
        for (const nirtest::Linie &l : linii)
            nirtest::adaugaLinie(f, l);
        f->ok1CB->click();
        f->salveazaBBClick();
        dialogs.verify();
    }

    // base|VAT of the supplier documents' totals, rounded, of the suppliers matching.
    QString totaluriFurnizori(const QString &conditie)
    {
        return company.scalar(QStringLiteral("SELECT round(sum(t.v5)) || '|' || round(sum(t.v6)) FROM factura f JOIN "
                                             "totaluri t ON t.idfactura = f.idfactura JOIN firma fi ON fi.idfirma = "
                                             "f.idfirma WHERE f.tipdoc IN ('FI', 'BF') AND ")
                              + conditie);
    }

    QTemporaryDir fisiere;
    QDomDocument doc;
    Tdeclaratia394FM *w = nullptr;
};

// A month of supplier documents: an invoice at 19 % and 9 %, a fiscal receipt
// of the same supplier, and an invoice of a supplier that does not pay VAT
// for goods the company sells at 19 %.
TEST_F(Declaratia394IntrariTest, ReceivedSectionHoldsTheSupplierDocumentsTotals)
{
    company.insertRow(QStringLiteral("firma"),
                      {{"denfirma", "FURNIZOR NEPLATITOR"}, {"codfiscal", "3456789"}, {"codtara", "RO"}}, "idfirma");
    company.exec(QStringLiteral("INSERT INTO cotatva (cotatva, datastart) SELECT 0, '2000-01-01' WHERE NOT EXISTS "
                                "(SELECT 1 FROM cotatva WHERE cotatva = 0)"));
    nir(QStringLiteral("RO222"), QStringLiteral("F1"), QStringLiteral("150,00"), QStringLiteral("18,50"),
        {{.cod = QStringLiteral("A1"), .cantFurniz = QStringLiteral("10"), .cantRecep = QStringLiteral("10"),
          .pretFurniz = QStringLiteral("5"), .pretRecep = QStringLiteral("8")},
         {.denumire = QStringLiteral("Carte"), .cantFurniz = QStringLiteral("4"), .cantRecep = QStringLiteral("4"),
          .pretFurniz = QStringLiteral("25"), .pretRecep = QStringLiteral("30"), .tvaFurniz = QStringLiteral("9"),
          .tvaRecep = QStringLiteral("9")}});
    nir(QStringLiteral("RO222"), QStringLiteral("B7"), QStringLiteral("15,00"), QStringLiteral("2,85"),
        {{.cod = QStringLiteral("A1"), .cantFurniz = QStringLiteral("3"), .cantRecep = QStringLiteral("3"),
          .pretFurniz = QStringLiteral("5"), .pretRecep = QStringLiteral("8")}},
        QStringLiteral("BF"));
    nir(QStringLiteral("3456789"), QStringLiteral("N1"), QStringLiteral("100,00"), QStringLiteral("0,00"),
        {{.cod = QStringLiteral("A1"), .cantFurniz = QStringLiteral("2"), .cantRecep = QStringLiteral("2"),
          .pretFurniz = QStringLiteral("50"), .pretRecep = QStringLiteral("70"), .tvaFurniz = QStringLiteral("0")}},
        QStringLiteral("FI"), {QStringLiteral("TVA la furnizor difera de TVA-ul la beneficiar! Corect?")});
    ASSERT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(tipdoc, ',' ORDER BY idfactura) FROM factura")),
                "FI,BF,FI");

    QDomElement r = d394test::exporta(w, doc);
    EXPECT_EQ(d394test::eroriSchema(w->caleFisierEB->text()), "") << w->ultimulXml.toStdString();
    const QString ro = QStringLiteral("substr(trim(fi.codfiscal), 1, 2) = 'RO'");
    EXPECT_EQ(d394test::suma(r, "op1", "baza", "tva"), totaluriFurnizori(ro));
    EXPECT_EQ(d394test::suma(r, "rezumat1", "bazaA", "tvaA"), totaluriFurnizori(ro));
    EXPECT_EQ(d394test::atribute(r, "rezumat1", {"cota", "facturiL", "facturiA", "bazaA", "tvaA"}),
              (QStringList{"9:0:1:100:9", "19:0:2:65:12"}));
    EXPECT_EQ(sortat(d394test::atribute(r, "op1", {"tip", "tip_partener", "cota", "cuiP", "nrFact", "baza", "tva"})),
              sortat({"A:1:9:222:2:100:9", "A:1:19:222:2:65:12"}));

    // The supplier without a VAT code counted and listed when included: the
    // reception rate with the supplier's VAT of 0.
    w->inclusivNeplatitoareTVACB->setChecked(true);
    r = d394test::exporta(w, doc);
    EXPECT_EQ(d394test::eroriSchema(w->caleFisierEB->text()), "") << w->ultimulXml.toStdString();
    EXPECT_EQ(d394test::suma(r, "op1", "baza", "tva"), totaluriFurnizori(QStringLiteral("true")));
    EXPECT_EQ(r.firstChildElement(QStringLiteral("informatii")).attribute(QStringLiteral("nrCui2")), "1");
    EXPECT_EQ(d394test::suma(r, "op1", "baza", "tva",
                             [](const QDomElement &e) { return e.attribute(QStringLiteral("cuiP")) == QLatin1String("3456789"); }),
              totaluriFurnizori(QStringLiteral("fi.codfiscal = '3456789'")));

    // The per-partner table: each supplier with its documents' totals.
    ASSERT_TRUE(w->refaTabelaDeclaratie());
    EXPECT_TEXT(d394test::valoare(QStringLiteral("SELECT string_agg(trim(cifbenef) || ':' || numarfacturi || ':' || valtotal "
                                                 "|| ':' || tvatotal, ' ' ORDER BY cifbenef) FROM declar394excel")),
                "3456789:1:100.000:0.000 RO222:2:165.000:21.350");
}

} // namespace
