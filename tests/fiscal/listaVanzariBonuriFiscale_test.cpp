// The receipt sales report: receipts composed in the till and saved through
// the register's stand-in, then the report's table and its spreadsheet (as
// the spreadsheet program reads the written file) against those receipts.

#include "fiscal/listaVanzariBonuriFiscale.h"
#include "fixturaTejghea.h"
#include "support/poza.h"

#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <functional>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

class VanzariBonuriTest : public TejgheaTest
{
protected:
    TlistaVanzariBonuriFiscaleFM *raport()
    {
        TlistaVanzariBonuriFiscaleFM *r = listaVanzariBonuriFiscaleFM();
        r->show();
        const QString azi = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        r->delaEB->setText(azi);
        r->panalaEB->setText(azi);
        // The window lives for the whole run: the boxes of an earlier run stay.
        for (QCheckBox *c : {r->pretReceptieCB, r->pretCB, r->firmaCB, r->nrdocCB, r->salveazaFaraBonFiscalCB,
                             r->emiteDoarBonFiscalCB})
            bifeaza(c, false);
        r->denFirmaEB->clear();
        return r;
    }

    static void bifeaza(QCheckBox *c, bool bifat)
    {
        if (c->isChecked() != bifat)
            c->click();
    }

    // A cell as written: a number in its plain form, else the text.
    static QString celula(const platform::sheet::Sheet &s, int r, int c)
    {
        const platform::sheet::Cell *x = s.cell(r, c);
        if (x && x->kind == platform::sheet::Cell::Kind::Number)
            return QString::number(x->number);
        return s.displayText(r, c);
    }

    // One sheet row, its cells joined by "|".
    static QString rand(const platform::sheet::Sheet &s, int r, int ultima)
    {
        QStringList t;
        for (int c = 1; c <= ultima; ++c)
            t << s.displayText(r, c);
        return t.join(QLatin1Char('|'));
    }

};

// Two receipts with three lines of one product and one of another, a client
// on the second: the sale values and totals worked out by hand from the
// prices (11,90 with 19 %, 10,90 with 9 %) agree with the sheet.
TEST_F(VanzariBonuriTest, SaleValuesAndTotalsAgreeWithTheReceipts)
{
    const QString idFirma = company.insertRow(QStringLiteral("firma"),
                                              {{"denfirma", "Client Unu SRL"}, {"codfiscal", "RO123"},
                                               {"adrfirma", "Str. Lunga 1"}},
                                              "idfirma");
    bon({QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("P1")});
    bon({QStringLiteral("A1")}, Qt::Key_F12, idFirma);
    ASSERT_EQ(company.scalar("SELECT count(*) FROM reperebonfiscal WHERE idcmlogbonfiscal > 0"), "4");

    sheettest::FakeDesktop desktop;
    TlistaVanzariBonuriFiscaleFM *r = raport();
    r->pretCBClick();
    bifeaza(r->pretCB, true);
    bifeaza(r->firmaCB, true);
    testsupport::salveazaPoza(r);
    {
        testsupport::ScriptedDialogs d;
        r->excelBBClick();
    }
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown.back().programId, "Excel.Application");
    // Beside the window's picture, the written workbook.
    if (const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); !ecran.isEmpty())
        QFile::copy(desktop.shown.back().fileName, QString::fromLocal8Bit(ecran) + QStringLiteral(".xlsx"));
    const platform::sheet::Sheet &s = desktop.lastSheet();
    EXPECT_TEXT(s.displayText(5, 1), QStringLiteral("Situatie produse / servicii livrate in perioada %1 - %1")
                                         .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_TEXT(s.displayText(6, 1), "situatie obtinuta pe baza  bonurilor fiscale emise");
    // Base (11), prices (11), client (3), then the status column without a caption.
    EXPECT_TEXT(rand(s, 8, 26),
                "Cod|Denumire Produs|Cantitate Document Iesire|UM Document Iesire|La factura|din data|Moment bon|IP|"
                "Calculator|Gestiunea|GrupaProdus|Moneda vanzare|Valoare vanzare fara TVA|Valoare TVA la vanzare|"
                "Total cu TVA vanzare|Pret fara TVA vanzare|Cota TVA|Pret cu TVA vazare|Coeficient|Descriere "
                "Coeficient|PretFinal fara TVA|PretFinal cu TVA|CIF Client|Firma Client|Adresa|");
    // Ordered by code: the two lines of the first receipt merged, then the
    // second receipt's line with its client, then the bread.
    QStringList randuri;
    for (int i = 10; i <= 12; ++i)
        randuri << s.displayText(i, 1) + QLatin1Char('|') + QString::number(s.cell(i, 3)->number) + QLatin1Char('|')
                       + s.displayText(i, 11) + QLatin1Char('|') + s.displayText(i, 12) + QLatin1Char('|')
                       + QString::number(s.cell(i, 13)->number) + QLatin1Char('|')
                       + QString::number(s.cell(i, 14)->number) + QLatin1Char('|')
                       + QString::number(s.cell(i, 15)->number) + QLatin1Char('|') + s.displayText(i, 24)
                       + QLatin1Char('|') + s.displayText(i, 26);
    randuri.sort(); // the two rows of one code have no order between them
    EXPECT_TEXT(randuri.join(QLatin1Char(';')), "A1|1|Bauturi|RON|10|1.9|11.9|Client Unu SRL|;"
                                                "A1|2|Bauturi|RON|20|3.8|23.8||;"
                                                "P1|1|Panificatie|RON|10|0.9|10.9||");
    EXPECT_TEXT(s.displayText(13, 12), "TOTAL");
    EXPECT_DOUBLE_EQ(s.cell(13, 13)->number, 40);
    EXPECT_DOUBLE_EQ(s.cell(13, 14)->number, 6.6);
    EXPECT_DOUBLE_EQ(s.cell(13, 15)->number, 46.6);
    // The receipts' own totals say the same.
    EXPECT_TEXT(company.scalar("SELECT sum(totalbon) FROM cmlogbonfiscal"), "46.60");
    EXPECT_TEXT(company.scalar("SELECT count(*) FROM pg_tables WHERE tablename = 'vanzariexcel'"), "0");

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed here";
    QTemporaryDir dir;
    const auto rez = platform::host::runAndWait(
        soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profil")),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                  QStringLiteral("csv"), QStringLiteral("--outdir"), dir.path(), desktop.shown.back().fileName});
    ASSERT_EQ(rez.exitCode, 0) << rez.standardError.toStdString();
    QFile csv(dir.filePath(QFileInfo(desktop.shown.back().fileName).completeBaseName() + QStringLiteral(".csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
    const QStringList linii = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString total;
    for (const QString &l : linii)
        if (l.contains(QStringLiteral("TOTAL")))
            total = l.section(QLatin1Char(','), 11, 14);
    EXPECT_TEXT(total, "TOTAL,40,6.6,46.6");
}

TEST_F(VanzariBonuriTest, ChecksInOrderAndAnEmptyPeriod)
{
    TlistaVanzariBonuriFiscaleFM *r = raport();
    sheettest::FakeDesktop desktop;
    testsupport::ScriptedDialogs d;
    r->delaEB->clear();
    d.expect("Nu ati completat data de pornire!", platform::ui::Ok, "Atentie");
    r->excelBBClick();
    r->delaEB->setText(QStringLiteral("01.01.2001"));
    r->panalaEB->clear();
    d.expect("Nu ati completat data de final!", platform::ui::Ok, "Atentie");
    r->excelBBClick();
    r->panalaEB->setText(QStringLiteral("31.01.2001"));
    r->facturiCB->setChecked(false);
    d.expect("Nu ati selectat tipul de document pe baza caruia se obtine situatia!", platform::ui::Ok, "Atentie");
    r->excelBBClick();
    r->facturiCB->setChecked(true);
    bon({QStringLiteral("A1")}); // today, outside the period
    d.expect("Nu exista inregistrari.", platform::ui::Ok, "Atentie");
    r->excelBBClick();
    d.verify();
    EXPECT_TRUE(desktop.shown.empty());
}

// Each filter narrows the same three receipts: product group, the client's
// name typed in other case with words apart, the VAT rate (with prices only).
TEST_F(VanzariBonuriTest, GroupClientAndVatFilters)
{
    const QString idFirma = company.insertRow(QStringLiteral("firma"),
                                              {{"denfirma", "Alfa Comert Unu SRL"}, {"codfiscal", "RO9"}}, "idfirma");
    bon({QStringLiteral("A1"), QStringLiteral("P1")});
    bon({QStringLiteral("P1")}, Qt::Key_F12, idFirma);
    struct Caz
    {
        const char *nume;
        std::function<void(TlistaVanzariBonuriFiscaleFM *)> filtru;
        const char *coduri;
        const char *subtitlu;
    };
    const QList<Caz> cazuri = {
        {"none", [](TlistaVanzariBonuriFiscaleFM *) {}, "A1,P1,P1", ""},
        {"group",
         [](TlistaVanzariBonuriFiscaleFM *r) {
             for (int i = 0; i < r->grupaLV->itemCount(); ++i)
                 if (r->grupaLV->text(i, 0) == QLatin1String("Panificatie"))
                     r->grupaLV->item(i)->setCheckState(0, Qt::Checked);
         },
         "P1,P1", ""},
        {"client",
         [](TlistaVanzariBonuriFiscaleFM *r) {
             bifeaza(r->firmaCB, true);
             r->denFirmaEB->setText(QStringLiteral(" alfa unu "));
         },
         "P1", ""},
        {"vat",
         [](TlistaVanzariBonuriFiscaleFM *r) {
             r->pretCBClick();
             bifeaza(r->pretCB, true);
             ASSERT_EQ(r->ListView1->itemCount(), 2); // highest rate first
             EXPECT_TEXT(r->ListView1->text(0, 0), "19");
             r->ListView1->item(1)->setCheckState(0, Qt::Checked);
         },
         "P1,P1", " cota TVA 9"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        sheettest::FakeDesktop desktop;
        TlistaVanzariBonuriFiscaleFM *r = raport();
        c.filtru(r);
        r->excelBBClick();
        ASSERT_EQ(desktop.shown.size(), 1u);
        const platform::sheet::Sheet &s = desktop.lastSheet();
        QStringList coduri;
        for (int i = 10; !s.displayText(i, 1).isEmpty(); ++i)
            coduri << s.displayText(i, 1);
        coduri.sort();
        EXPECT_TEXT(coduri.join(QLatin1Char(',')), QString::fromLatin1(c.coduri));
        EXPECT_TEXT(s.displayText(6, 1),
                    QStringLiteral("situatie obtinuta pe baza  bonurilor fiscale emise") + QLatin1String(c.subtitlu));
        r->close();
    }
}

// Entry lots: a line of 3 served from two lots gives two rows, each valued
// at its own lot quantity; the whole line quantity repeats on both. Sales
// saved without a receipt (F5) reach the sheet only with their box ticked.
TEST_F(VanzariBonuriTest, LinesServedFromTwoLotsAndSalesWithoutReceipt)
{
    auto intrare = [&](const QString &nr, const QString &cant, const QString &pret) {
        const int doc = company
                            .insertRow(QStringLiteral("doc"),
                                       {{"tipdoc", "NIR"}, {"nrdoc", nr}, {"datadoc", QDate::currentDate().addDays(-nr.right(1).toInt())},
                                        {"stare", "2"}, {"idgestiune", idGestiune}},
                                       "iddoc")
                            .toInt();
        const int rn = company
                           .insertRow(QStringLiteral("reperenir"),
                                      {{"iddoc", doc}, {"idreper", apa}, {"idgestiune", idGestiune}, {"cantrecep", cant},
                                       {"stoc_ramas_recep", cant}, {"um", "BUC"}, {"pretftvarecep", pret},
                                       {"pretftvafurniz", pret}, {"cotatvarecep", "19"}},
                                      "idrepernir")
                           .toInt();
        company.insertRow(QStringLiteral("miscare"),
                          {{"iddoc", doc}, {"idgestiune", idGestiune}, {"idreper", apa}, {"cantitate", cant},
                           {"um", "BUC"}, {"datadoc", QDate::currentDate().addDays(-nr.right(1).toInt())},
                           {"idtipmiscare", 1}, {"idrepernir", rn}},
                          "idmiscare");
    };
    intrare(QStringLiteral("NIR2"), QStringLiteral("1"), QStringLiteral("5"));
    intrare(QStringLiteral("NIR1"), QStringLiteral("10"), QStringLiteral("6"));
    // One line of 3, taken out of stock by lot.
    principalFM()->optiune2 = 1;
    TcmEmiteBonFiscalFM *w = cmEmiteBonFiscalFM();
    w->show();
    w->nuCompletaAutomatCantitateaCB->setChecked(true);
    w->codReperEB->setText(QStringLiteral("A1"));
    w->codReperEBExit();
    w->cantEB->setText(QStringLiteral("3"));
    w->adaugaBBClick();
    w->nuCompletaAutomatCantitateaCB->setChecked(false);
    plateste(w);
    principalFM()->optiune2 = 0;
    ASSERT_EQ(company.scalar("SELECT count(*) FROM miscarestoc"), "2");
    bon({QStringLiteral("P1")}, Qt::Key_F5);
    ASSERT_EQ(company.scalar("SELECT count(*) FROM reperebonfiscal WHERE coalesce(idcmlogbonfiscal, 0) = 0"), "1");

    for (bool faraBon : {false, true}) {
        SCOPED_TRACE(faraBon);
        sheettest::FakeDesktop desktop;
        TlistaVanzariBonuriFiscaleFM *r = raport();
        r->pretCBClick();
        bifeaza(r->pretCB, true);
        bifeaza(r->pretReceptieCB, true);
        bifeaza(r->salveazaFaraBonFiscalCB, faraBon);
        r->excelBBClick();
        ASSERT_EQ(desktop.shown.size(), 1u);
        const platform::sheet::Sheet &s = desktop.lastSheet();
        EXPECT_TEXT(s.displayText(8, 12), "Document intrare");
        EXPECT_TEXT(s.displayText(8, 19), "Moneda vanzare");
        QStringList randuri;
        int i = 10;
        for (; !s.displayText(i, 1).isEmpty(); ++i)
            randuri << QStringList{celula(s, i, 1), celula(s, i, 3), celula(s, i, 12), celula(s, i, 15),
                                   celula(s, i, 16), celula(s, i, 18), celula(s, i, 20), celula(s, i, 22),
                                   celula(s, i, 30)}
                           .join(QLatin1Char('|'));
        randuri.sort(); // the two lots of one exit have no order between them
        // FIFO: the older note's single unit first, then two of the newer one.
        QString asteptat = QStringLiteral("A1|3|NIR1|6|2|12|20|23.8|;A1|3|NIR2|5|1|5|10|11.9|");
        if (faraBon)
            asteptat += QStringLiteral(";P1|1|||||10|10.9|NU S-A EMIS BON");
        EXPECT_TEXT(randuri.join(QLatin1Char(';')), asteptat);
        EXPECT_TEXT(s.displayText(i, 19), "TOTAL");
        EXPECT_DOUBLE_EQ(s.cell(i, 22)->number, faraBon ? 46.6 : 35.7);
        EXPECT_TRUE(s.displayText(i + 1, 2).startsWith(QStringLiteral("ATENTIE - datorita optiunii selectate")));
        r->close();
    }
}

} // namespace
