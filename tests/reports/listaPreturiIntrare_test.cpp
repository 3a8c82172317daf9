// The window of a product's last receipt and sale prices: the two lists worked
// out by hand from goods-received notes and invoices saved through their
// windows, the limit boxes, the spreadsheet of a list, a product of 0, showing
// it again for another product, and the command of the goods-received note
// window that opens it.
#include "invoicing/facturaFMFixtura.h"
#include "support/fixturaNir.h"

#include "invoicing/facturaServFerestre.h"
#include "platform/db/datasetmodel.h"
#include "platform/sheet_support.h"
#include "reports/comenziPreturiIntrare.h"
#include "reports/listaPreturiIntrare.h"
#include "stock/prelNir.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// The rows of a list, one text each: numbers in their shortest form, texts as
// they are, NULL as "~", columns joined by "|".
QStringList randuriLista(platform::Query *q)
{
    QStringList r;
    for (int rand = 0; rand < q->recordCount(); ++rand) {
        QStringList v;
        for (int c = 0; c < q->fieldCount(); ++c) {
            const platform::Field f = q->fieldAt(rand, c);
            const QString nume = f.name().toLower();
            if (f.isNull())
                v << QStringLiteral("~");
            else if (nume == QLatin1String("datadoc"))
                v << f.asDate().toString(QStringLiteral("yyyy-MM-dd"));
            else if (nume.startsWith(QLatin1String("pret")))
                v << QString::number(f.asFloat(), 'g', 12);
            else
                v << f.asString();
        }
        r << v.join(QLatin1Char('|'));
    }
    return r;
}

// The rows of a goods-received note in any order (rows of one date have no set order).
QStringList sortate(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

class PreturiIntrareTest : public FacturaFMTest
{
protected:
    void SetUp() override
    {
        FacturaFMTest::SetUp();
        // The document windows find the picker behind their command.
        leagaComenziPreturiIntrare();
        TprincipalFM *p = principalFM();
        p->optiune85 = 19;
        p->optiune86 = 19;
        p->optiune134 = 4;
        company.exec(QStringLiteral("UPDATE cotatva SET datastart = '2000-01-01'"));
        company.insertRow(QStringLiteral("firma"), {{"denfirma", "FURNIZOR SRL"}, {"codfiscal", "RO222"}, {"codtara", "RO"}},
                          "idfirma");
        company.insertRow(QStringLiteral("seriedoc"),
                          {{"tipfactura", "NIR"}, {"anul", an}, {"radacinaserie", "NR"}, {"nrajuns", 20}, {"ordine", 1}},
                          "idseriedoc");
        // The invoices of the day are FS9 and FS10: "FS9" comes after "FS10" as text.
        company.exec(QStringLiteral("UPDATE seriedoc SET nrajuns = 8 WHERE idseriedoc = %1").arg(idSerie));
        nir = prelNirFM();
        nir->tiparesteNir = [](int) {};
        lista = listaPreturiIntrareFM();
    }

    void TearDown() override
    {
        facturaserv::ferestreExterne().listaPreturiIntrare = nullptr;
        FacturaFMTest::TearDown();
    }

    // NR21 in RON: three lines of A1, one of them priced with VAT.
    void nirInLei()
    {
        testsupport::ScriptedDialogs dialogs;
        // Asked once for each line of the same product already in the list.
        for (int i = 0; i < 3; ++i)
            dialogs.answerYes(QStringLiteral("Acest produs este deja in lista"));
        nirtest::pregatesteNir(nir, azi, idGestiune, QStringLiteral("RO222"), QStringLiteral("28,05"),
                               QStringLiteral("5,33"), QStringLiteral("F100"));
        nirtest::adaugaLinie(nir, {.cod = QStringLiteral("A1"), .cantFurniz = QStringLiteral("1"),
                                   .cantRecep = QStringLiteral("1"), .pretFurniz = QStringLiteral("10,05"),
                                   .pretRecep = QStringLiteral("15")});
        nirtest::adaugaLinie(nir, {.cod = QStringLiteral("A1"), .cantFurniz = QStringLiteral("1"),
                                   .cantRecep = QStringLiteral("1"), .pretFurniz = QStringLiteral("10"),
                                   .pretRecep = QStringLiteral("14,28"), .cuTva = true});
        nirtest::adaugaLinie(nir, {.cod = QStringLiteral("A1"), .cantFurniz = QStringLiteral("1"),
                                   .cantRecep = QStringLiteral("1"), .pretFurniz = QStringLiteral("8"),
                                   .pretRecep = QStringLiteral("12")});
        ASSERT_EQ(nir->numarLinii(), 3);
        nir->ok1CB->click();
        nir->salveazaBBClick();
        dialogs.verify();
    }

    // NR22 against a supplier invoice in EUR, kept in RON: 10 A1 at 10 EUR
    // (49,75 RON at 4,975), received at 12 EUR (59,70 RON).
    void nirInEuro()
    {
        testsupport::ScriptedDialogs dialogs;
        nirtest::pregatesteNir(nir, azi, idGestiune, QStringLiteral("RO222"), QStringLiteral("100"),
                               QStringLiteral("19"), QStringLiteral("F200"));
        company.exec(QStringLiteral("INSERT INTO cursvalutar (codvaluta, datacurs, valoare, codreferinta) "
                                    "VALUES ('EUR', CURRENT_DATE, 4.975, 'RON')"));
        nir->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
        nir->schimbaMoneda();
        nir->codEB->setText(QStringLiteral("A1"));
        nir->cautaProdusDupaCod();
        nir->pretValutaFEB->setText(QStringLiteral("10"));
        nir->convertestePretValutaFurnizor();
        nir->pretValutaREB->setText(QStringLiteral("12"));
        nir->convertestePretValutaReceptie();
        nirtest::adaugaLinie(nir, {.cantFurniz = QStringLiteral("10"), .cantRecep = QStringLiteral("10"),
                                   .pretFurniz = nir->pret1EB->text(), .pretRecep = nir->pret2EB->text()});
        nir->ok1CB->click();
        nir->salveazaBBClick();
        dialogs.verify();
    }

    // FS9: 1 A1 at 10 without VAT; FS10: 2 A1 at 119 with VAT and 1 B1 at 109
    // with VAT; FS11 invoices the delivery note AV5 of 1 A1 at 12 without VAT.
    void facturi()
    {
        receptie(idProdusB, QStringLiteral("3"));
        for (int i = 0; i < 2; ++i) {
            pregatesteFereastra();
            f->ListView2->clear();
            if (i == 0) {
                linie(QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"),
                      QStringLiteral("1"), idProdusA, QStringLiteral("A1"));
            } else {
                linie(QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("119"), QStringLiteral("19"),
                      QStringLiteral("0"), idProdusA, QStringLiteral("A1"));
                linie(QStringLiteral("Produs B"), QStringLiteral("1"), QStringLiteral("109"), QStringLiteral("9"),
                      QStringLiteral("0"), idProdusB, QStringLiteral("B1"));
            }
            testsupport::ScriptedDialogs dialogs;
            f->salveazaBBClick();
            dialogs.verify();
        }
        aviz(QStringLiteral("AV5"), {{QStringLiteral("Produs A"), "1", "1", "12", "19", 1, idProdusA}});
        deschide();
        bifeaza(QStringLiteral("AV5"));
        ASSERT_GT(salveaza(), 0);
        ASSERT_EQ(company.scalar(QStringLiteral("SELECT string_agg(tipdoc || nrfactura, ',' ORDER BY idfactura) FROM factura "
                                                 "WHERE tipdoc <> 'FI'")),
                  QStringLiteral("FSFS9,FSFS10,FMFS11"));
    }

    // What a document window does: writes the product and shows the picker.
    void arataLista(const QString &den, int idReper)
    {
        facturaserv::ferestreExterne().listaPreturiIntrare(den, idReper);
    }

    TprelNirFM *nir = nullptr;
    TlistaPreturiIntrareFM *lista = nullptr;
};

// Hand-worked, options 1 and 3 at 2 decimals. Receipts: 10,05 at 19% is
// 11,9595, 11,96 with VAT; a price received without VAT (15) gets its VAT
// (17,85); one received with VAT (14,28) shows its net price as saved (12)
// beside itself; the EUR line shows 10 EUR. Sales: the lines of invoices
// (document kind F) and of the invoice of a delivery note (FM); 119 with VAT
// is 100 without, 10 and 12 without VAT are 11,90 and 14,28 with; the number
// texts of one day in descending text order: FS9, FS11, FS10.
TEST_F(PreturiIntrareTest, ListsTheLastReceiptAndSalePricesWorkedOutByHand)
{
    nirInLei();
    nirInEuro();
    facturi();
    arataLista(QStringLiteral("Produs A"), idProdusA);

    ASSERT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->windowTitle(), "Lista cu ultimele preturi de receptie si preturile de vanzare catre clienti");
    EXPECT_EQ(lista->denprodusEB->text(), "Produs A");
    const QString zi = aziSql;
    const QStringList receptii = randuriLista(lista->listaPreturiQ);
    ASSERT_EQ(receptii.size(), 4);
    EXPECT_EQ(receptii[0], "NR22|" + zi + "|FURNIZOR SRL|49.75|59.2|59.7|71.04|RON|10|EUR");
    EXPECT_EQ(sortate(receptii.mid(1)),
              sortate({"NR21|" + zi + "|FURNIZOR SRL|10.05|11.96|15|17.85|RON|~|",
                       "NR21|" + zi + "|FURNIZOR SRL|10|11.9|12|14.28|RON|~|",
                       "NR21|" + zi + "|FURNIZOR SRL|8|9.52|12|14.28|RON|~|"}));
    // The delivery note's own line is not a sale of a document of kind F.
    EXPECT_EQ(randuriLista(lista->listaVanzariQ),
              QStringList({"F|FS9|" + zi + "|CLIENT SRL|10|11.9|RON", "FM|FS11|" + zi + "|CLIENT SRL|12|14.28|RON",
                           "F|FS10|" + zi + "|CLIENT SRL|100|119|RON"}));
    // The grids' columns in their order.
    const platform::DatasetModel *m = lista->DBGrid2->datasetModel();
    QStringList titluri;
    for (int c = 0; c < m->columnCount(); ++c)
        titluri << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titluri.join(QLatin1Char(',')),
              "Document,Data,Furnizor,Pret FaraTVA Furnizor,Pret CuTVA Furniz,Pret FaraTVA Receptie,"
              "Pret CuTVA Receptie,Moneda,Pret Valuta,Valuta");

    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty()) {
        QApplication::processEvents();
        lista->grab().save(QString::fromLocal8Bit(ecran));
    }

    // The limit boxes: 3 rows, then an empty box takes 10 back; the sale list keeps its own.
    lista->limitEB->setText(QStringLiteral("3"));
    EXPECT_EQ(lista->listaPreturiQ->recordCount(), 3);
    EXPECT_EQ(lista->listaVanzariQ->recordCount(), 3);
    {
        sheettest::FakeDesktop desktop;
        lista->BitBtn3Click();
        ASSERT_EQ(desktop.shown.size(), 1u);
        const platform::sheet::Sheet &s = desktop.lastSheet();
        EXPECT_EQ(s.cell("B1")->text, "Lista ultimele 3 intrari");
        EXPECT_EQ(s.cell("A3")->text, "Document");
        EXPECT_EQ(s.cell("J3")->text, "Valuta");
        EXPECT_EQ(s.cell("A5")->text, "NR22");
        EXPECT_EQ(s.cell("A8"), nullptr);
    }
    lista->limitEB->clear();
    EXPECT_EQ(lista->limitEB->text(), "10");
    EXPECT_EQ(lista->listaPreturiQ->recordCount(), 4);
    // What is not a whole number of rows lists as many as an empty box, and stays as typed.
    for (const char *text : {"-1", "3a"}) {
        lista->limitEB->setText(QString::fromLatin1(text));
        EXPECT_EQ(lista->listaPreturiQ->recordCount(), 4) << text;
        EXPECT_EQ(lista->limitEB->text(), text);
    }
    lista->limit1EB->setText(QStringLiteral("1"));
    EXPECT_EQ(randuriLista(lista->listaVanzariQ), QStringList({"F|FS9|" + zi + "|CLIENT SRL|10|11.9|RON"}));
    {
        sheettest::FakeDesktop desktop;
        lista->BitBtn1Click();
        ASSERT_EQ(desktop.shown.size(), 1u);
        EXPECT_EQ(desktop.lastSheet().cell("B1")->text, "Lista ultimele 1 iesiri");
        EXPECT_EQ(desktop.lastSheet().cell("A3")->text, "TipDoc");
        EXPECT_EQ(desktop.lastSheet().cell("G3")->text, "Moneda");
    }
    lista->limit1EB->setText(QStringLiteral(" "));
    EXPECT_EQ(lista->limit1EB->text(), "10");
    EXPECT_EQ(lista->listaVanzariQ->recordCount(), 3);

    // Asked for again while open, for another product: its name and its prices.
    lista->limitEB->setText(QStringLiteral("3"));
    arataLista(QStringLiteral("Produs B"), idProdusB);
    EXPECT_EQ(lista->denprodusEB->text(), "Produs B");
    EXPECT_EQ(randuriLista(lista->listaPreturiQ), QStringList({"NIR1|2020-01-01|~|~|~|~|~|~|~|"}));
    EXPECT_EQ(randuriLista(lista->listaVanzariQ),
              QStringList({"F|FS10|" + zi + "|CLIENT SRL|100|109|RON"}));
    EXPECT_EQ(lista->limitEB->text(), "3");

    // A window without a product: both lists empty.
    arataLista(QString(), 0);
    EXPECT_TRUE(lista->listaPreturiQ->isActive());
    EXPECT_EQ(lista->listaPreturiQ->recordCount(), 0);
    EXPECT_EQ(lista->listaVanzariQ->recordCount(), 0);

    // IESIRE only hides it; the next showing lists again and keeps the limits.
    lista->iesireBB->click();
    EXPECT_FALSE(lista->isVisible());
    arataLista(QStringLiteral("Produs A"), idProdusA);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->listaPreturiQ->recordCount(), 3);
}

// The goods-received note window's price box offers the picker once it is
// wired, and hands it the product of its entry fields.
class PreturiIntrareDinNirTest : public NirTest
{
protected:
    void SetUp() override
    {
        leagaComenziPreturiIntrare();
        NirTest::SetUp();
    }
    void TearDown() override
    {
        facturaserv::ferestreExterne().listaPreturiIntrare = nullptr;
        NirTest::TearDown();
    }
};

TEST_F(PreturiIntrareDinNirTest, PriceBoxMenuShowsThePickerForTheProductBeingEntered)
{
    nirtest::pregatesteNir(f, azi, idGestiune, QStringLiteral("RO222"), QStringLiteral("10"), QStringLiteral("1,90"));
    f->codEB->setText(QStringLiteral("A1"));
    f->cautaProdusDupaCod();
    ASSERT_EQ(f->idreperEB->text().trimmed(), QString::number(idProdusA));

    QAction *comanda = f->PopupMenuPretFurnizor->actions().constFirst();
    EXPECT_EQ(comanda->text(),
              "Afiseaza lista cu ultimele preturi de receptie de la furnizori si preturile de vanzare catre clienti");
    ASSERT_TRUE(comanda->isEnabled());
    // The window's main menu offers the same command.
    QAction *dinMeniu = nullptr;
    for (QAction *a : f->MainMenu1->findChildren<QAction *>())
        if (a->text() == QLatin1String("Afiseaza ultimele preturi de intrare de la furnizori pentru produsul selectat"))
            dinMeniu = a;
    ASSERT_NE(dinMeniu, nullptr);
    EXPECT_TRUE(dinMeniu->isEnabled());
    comanda->trigger();

    TlistaPreturiIntrareFM *w = listaPreturiIntrareFM();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->denprodusEB->text(), "Produs A");
    EXPECT_EQ(w->idReper, idProdusA);
    // The note window stays usable: the picker is not modal.
    EXPECT_FALSE(w->isModal());

    // An entry with no product: the picker lists for product 0.
    f->golesteCampuriProdus();
    comanda->trigger();
    EXPECT_EQ(w->idReper, 0);
    EXPECT_EQ(w->listaPreturiQ->recordCount(), 0);
}

} // namespace
