// Declaration 394 over a month of invoices composed in the invoice window
// and saved by its real save: the XML declaration accepted by the tax
// authority's schema with its per-partner and per-rate totals equal to the
// saved invoices' totals, the partners without an "RO" code left out unless
// included, the checks before writing, and the text file.
#include "declaratia394Fixtura.h"
#include "invoicing/facturaCompusaFixtura.h"

#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/ui/widgets.h"
#include "support/poza.h"
#include "support/validareEFactura.h"
#include "taxauthority/declaratia394.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

class Declaratia394Test : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        firmaRo = idFirma;
        const int neplatitor = firma({{"denfirma", "NEPLATITOR TVA SRL"}, {"codfiscal", "2345678"}});
        const int persoana = firma({{"denfirma", "POPESCU ION"}, {"codfiscal", "1800101123456"}});
        const int alt = firma({{"denfirma", "ALT CLIENT & FIUL <SRL>"}, {"codfiscal", "RO222"}});
        // A month of invoices: several rates, prices with and without VAT, a
        // reverse-charge line, a partner without VAT code and a person.
        FacturaCompusa a;
        a.linii = {LinieCompusa(QStringLiteral("Marfa 19"), QStringLiteral("2"), QStringLiteral("100")),
                   LinieCompusa(QStringLiteral("Carte 9"), QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("9"))};
        salveaza(a);
        FacturaCompusa b;
        b.linii = {LinieCompusa(QStringLiteral("Marfa cu TVA"), QStringLiteral("1"), QStringLiteral("119"),
                                QStringLiteral("19"), false)};
        salveaza(b);
        FacturaCompusa c;
        c.idFirma = alt;
        LinieCompusa inversa(QStringLiteral("Deseuri"), QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("0"));
        inversa.taxareInversa = true;
        c.linii = {inversa, LinieCompusa(QStringLiteral("Servicii"), QStringLiteral("1"), QStringLiteral("1000"))};
        salveaza(c);
        FacturaCompusa d;
        d.idFirma = neplatitor;
        d.linii = {LinieCompusa(QStringLiteral("Marfa"), QStringLiteral("1"), QStringLiteral("50"))};
        salveaza(d);
        FacturaCompusa e;
        e.idFirma = persoana;
        e.linii = {LinieCompusa(QStringLiteral("Carte"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("9"))};
        salveaza(e);

        w = declaratia394FM();
        d394test::pregateste(w, dosar.filePath(QStringLiteral("d394.xml")));
    }

    QDomElement exporta() { return d394test::exporta(w, doc); }

    // The saved invoices' totals (base|VAT) of the partners whose code matches.
    QString totaluriSalvate(const QString &conditie)
    {
        return company.scalar(QStringLiteral("SELECT round(sum(t.v5)) || '|' || round(sum(t.v6)) FROM factura f JOIN "
                                             "totaluri t ON t.idfactura = f.idfactura JOIN firma fi ON fi.idfirma = "
                                             "f.idfirma WHERE f.tipdoc = 'FS' AND ")
                              + conditie);
    }

    static QString suma(const QDomElement &r, const char *eticheta, const char *baza, const char *tva,
                        const std::function<bool(const QDomElement &)> &filtru = {})
    {
        return d394test::suma(r, eticheta, baza, tva, filtru);
    }

    QTemporaryDir dosar;
    QDomDocument doc;
    Tdeclaratia394FM *w = nullptr;
};

TEST_F(Declaratia394Test, XmlIsAcceptedAndItsTotalsEqualTheSavedInvoices)
{
    QDomElement r = exporta();
    EXPECT_EQ(d394test::eroriSchema(w->caleFisierEB->text()), "") << w->ultimulXml.toStdString();
    // Only the partners with an "RO" code: per partner and over every partner.
    const QString ro = QStringLiteral("substr(trim(fi.codfiscal), 1, 2) = 'RO'");
    EXPECT_EQ(suma(r, "op1", "baza", "tva"), totaluriSalvate(ro));
    EXPECT_EQ(suma(r, "op1", "baza", "tva",
                   [](const QDomElement &e) { return e.attribute(QStringLiteral("cuiP")) == QLatin1String("111"); }),
              totaluriSalvate(ro + QStringLiteral(" AND fi.codfiscal = 'RO111'")));
    EXPECT_EQ(suma(r, "rezumat1", "bazaL", "tvaL"), totaluriSalvate(ro));
    // The 0 % rate (the reverse-charge line) has no second summary.
    EXPECT_EQ(suma(r, "rezumat2", "bazaL", "tvaL"), "1500|265");
    // The summary per rate: 19 % holds the VAT-inclusive price split into base and VAT.
    QStringList rate;
    for (QDomElement e = r.firstChildElement(QStringLiteral("rezumat1")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("rezumat1")))
        rate << e.attribute(QStringLiteral("cota")) + QLatin1Char(':') + e.attribute(QStringLiteral("facturiL")) + QLatin1Char(':')
                    + e.attribute(QStringLiteral("bazaL")) + QLatin1Char(':') + e.attribute(QStringLiteral("tvaL"));
    EXPECT_EQ(rate, (QStringList{"0:1:300:0", "9:1:200:18", "19:3:1300:247"}));
    EXPECT_EQ(r.firstChildElement(QStringLiteral("informatii")).attribute(QStringLiteral("nrCui1")), "2");
    EXPECT_EQ(r.firstChildElement(QStringLiteral("informatii")).attribute(QStringLiteral("nrCui2")), "0");
    // nrCui1 + nrCui2 + the bases of both summaries.
    EXPECT_EQ(r.attribute(QStringLiteral("totalPlata_A")), QString::number(2 + 1800 + 1500));
    // Names: cleaned where the authority wants it, escaped everywhere.
    EXPECT_EQ(r.attribute(QStringLiteral("den_intocmit")), "Ion & <Pop>");
    bool gasit = false;
    for (QDomElement e = r.firstChildElement(QStringLiteral("op1")); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("op1")))
        gasit = gasit || e.attribute(QStringLiteral("denP")) == QLatin1String("ALT CLIENT _ FIUL _SRL_");
    EXPECT_TRUE(gasit);

    // Partners without an "RO" code counted and listed when included.
    w->inclusivNeplatitoareTVACB->setChecked(true);
    r = exporta();
    EXPECT_EQ(r.firstChildElement(QStringLiteral("informatii")).attribute(QStringLiteral("nrCui2")), "2");
    EXPECT_EQ(suma(r, "op1", "baza", "tva",
                   [](const QDomElement &e) { return e.attribute(QStringLiteral("cuiP")) == QLatin1String("2345678"); }),
              totaluriSalvate(QStringLiteral("fi.codfiscal = '2345678'")));
    for (QDomElement e = r.firstChildElement(QStringLiteral("op1")); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("op1")))
        if (e.attribute(QStringLiteral("cuiP")) == QLatin1String("1800101123456")) {
            EXPECT_EQ(e.attribute(QStringLiteral("tip_partener")), "2");
        }
    testsupport::salveazaPoza(w);
}

TEST_F(Declaratia394Test, ChecksBeforeWritingAndTheTextFile)
{
    struct Caz
    {
        std::function<void()> strica;
        const char *mesaj;
    };
    const QList<Caz> cazuri{
        {[this] { w->dataInceputEB->clear(); }, "Selectati data de inceput!"},
        {[this] { w->caleFisierEB->clear(); }, "Selectati calea unde doriti sa se genereze fisierul!"},
        {[this] {
             w->facturiEmiseCB->setChecked(false);
             w->bonuriFiscaleEmiseCB->setChecked(true);
         },
         "Bifati cel putin un tip de facturi!"},
        {[this] {
             w->lunarRB->setAutoExclusive(false);
             w->lunarRB->setChecked(false);
             w->lunarRB->setAutoExclusive(true);
         },
         "Bifati perioada de raportare!"},
        {[this] { w->cifIEB->setText(QStringLiteral("CNP")); },
         "Completati CIF / CNP-ul persoanei care a intocmit declaratia (numai cifre)!"},
    };
    // Ticked boxes and chosen buttons stand out in bold.
    EXPECT_TRUE(w->facturiEmiseCB->font().bold());
    EXPECT_TRUE(w->lunarRB->font().bold());
    EXPECT_FALSE(w->trimestrialRB->font().bold());
    w->trimestrialRB->setChecked(true);
    EXPECT_FALSE(w->lunarRB->font().bold());
    EXPECT_TRUE(w->trimestrialRB->font().bold());
    w->lunarRB->setChecked(true);

    const QString inainte = w->dataInceputEB->text();
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.mesaj);
        c.strica();
        testsupport::ScriptedDialogs d;
        d.expect(QLatin1String(c.mesaj), platform::ui::Ok, QStringLiteral("Atentie"));
        w->exportXMLBBClick();
        d.verify();
        EXPECT_FALSE(QFile::exists(w->caleFisierEB->text()) && QFileInfo(w->caleFisierEB->text()).size() > 0);
        // Put the window back.
        w->dataInceputEB->setText(inainte);
        w->caleFisierEB->setText(dosar.filePath(QStringLiteral("d394.xml")));
        w->facturiEmiseCB->setChecked(true);
        w->bonuriFiscaleEmiseCB->setChecked(false);
        w->lunarRB->setChecked(true);
        w->cifIEB->setText(QStringLiteral("1234567"));
    }

    // The text file: a header and one line per partner, totals of the saved invoices.
    w->caleFisierEB->setText(dosar.filePath(QStringLiteral("d394.txt")));
    w->prenumeREB->setText(QStringLiteral("Vasile"));
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Fisierul a fost generat corect."), platform::ui::Ok, QStringLiteral("Succes"));
        w->exportBBClick();
    }
    QFile f(w->caleFisierEB->text());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linii = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(linii.value(0), QStringLiteral("394,") + w->lunaEB->text() + QLatin1Char(',') + w->anulEB->text()
                                  + QStringLiteral(",#L#,#Ion & <Pop>#,#Vasile#,#Administrator#,12345678,#FIRMA TEST "
                                                   "SRL#,#Str. Mare 1#,##,##,##"));
    EXPECT_TRUE(linii.contains(QStringLiteral("#L#,111,#CLIENT SRL#,2,500,75"))) << linii.join('\n').toStdString();
    EXPECT_TRUE(linii.contains(QStringLiteral("#L#,2345678,#NEPLATITOR TVA SRL#,1,50,10"))) << linii.join('\n').toStdString();
    EXPECT_EQ(linii.size(), 5);
}

} // namespace

namespace {

// The old-format spreadsheet: its titles and one row per partner with the
// totals of the saved invoices (the same as the text file's); the per-document
// list through the grid export.
TEST_F(Declaratia394Test, SpreadsheetsCarryThePartnersTotals)
{
    sheettest::FakeDesktop desktop;
    {
        testsupport::ScriptedDialogs d;
        w->excelBBClick();
    }
    ASSERT_EQ(desktop.shown.size(), 1u);
    const platform::sheet::Sheet &s = desktop.lastSheet();
    EXPECT_EQ(s.displayText(1, 2), QStringLiteral("Prezentul document este parte a Declaratiei 394 - perioada ")
                                       + w->dataInceputEB->text() + QStringLiteral(" - ") + w->dataFinalEB->text());
    EXPECT_EQ(s.displayText(5, 4), QStringLiteral("Denumire beneficiar"));
    int client = 0;
    for (int r = 7; r < 20 && client == 0; ++r)
        if (s.displayText(r, 4) == QLatin1String("CLIENT SRL"))
            client = r;
    ASSERT_GT(client, 0);
    EXPECT_EQ(s.displayText(client, 5), QStringLiteral("RO111"));
    EXPECT_DOUBLE_EQ(s.cell(client, 6)->number, 500);
    EXPECT_DOUBLE_EQ(s.cell(client, 7)->number, 75);

    {
        testsupport::ScriptedDialogs d;
        w->BitBtn1Click();
    }
    ASSERT_EQ(desktop.shown.size(), 2u);
    EXPECT_GT(desktop.lastSheet().lastRow(), 5);
}

} // namespace
