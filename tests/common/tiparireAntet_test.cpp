// The texts of printed documents: VAT-rate header, coefficient positions,
// series and number, the issuer block of the stock documents' forms and the
// stock option read as stored.
#include "common/office/officeAutomation.h"
#include "common/tiparireEmitent.h"
#include "common/tiparireTexte.h"
#include "platform/sheet/automation.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/report/reportform.h"
#include "platform/ui/widgets.h"
#include "utilityFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform::report;

namespace {

// Checks the exact wording built for printed documents by calling TtiparireTexte and
// TtiparireEmitent with small inputs. The first gets position lists, list rows or saved document
// lines. The second reads rows the test inserted, then returns text, fills named labels and a memo
// on a report form, or writes spreadsheet cells. The fixture adds nothing to UtilityBdTest, from
// which the company database comes. Options on principalFM() are shared state, so they are set
// before the calls that depend on them.
class TiparireAntetTest : public UtilityBdTest
{
};

TEST_F(TiparireAntetTest, PozitiileCoeficientuluiInSiruri)
{
    struct Caz
    {
        QList<int> pozitii;
        // Not the length of pozitii: the first row lists one position and has 5 here. With 1 the
        // text is empty, as in the last row, although three positions are listed.
        int numar;
        const char *text;
    };
    // Three or more consecutive positions collapse into a range, while a pair stays apart: 1, 2,
    // 5, 6, 7, 9 gives 1;2;5-7;9.
    const Caz cazuri[] = {{{4}, 5, "poz.4"},
                          {{1, 2}, 5, "poz.1;2"},
                          {{1, 2, 3, 5}, 5, "poz.1-3;5"},
                          {{1, 2, 5, 6, 7, 9}, 9, "poz.1;2;5-7;9"},
                          {{3, 4, 5, 6}, 6, "poz.3-6"},
                          {{1, 2, 3}, 1, ""}};
    for (const Caz &c : cazuri)
        EXPECT_EQ(TtiparireTexte::compuneTextPozitii(c.pozitii, c.numar), QString::fromLatin1(c.text)) << c.text;

    // From the saved lines of one document, by description and rate.
    const int doc = company.insertRow("doc", {{"tipdoc", "AE"}, {"nrdoc", "1"}}, "iddoc").toInt();
    const int alt = company.insertRow("doc", {{"tipdoc", "AE"}, {"nrdoc", "2"}}, "iddoc").toInt();
    // Positions 1, 2 and 3 carry Discount at 19. Position 5 has rate 9 and position 7 another
    // description, so a request for Discount at 19 must drop both.
    for (int poz : {1, 2, 3, 5, 7})
        company.insertRow("repereaviz", {{"iddoc", doc}, {"pozfact", poz}, {"descrcoef", poz == 7 ? "Alt" : "Discount"},
                                         {"cotatva", poz == 5 ? 9 : 19}});
    // A matching line in a second document, which must show up only when the search is not limited
    // to the first.
    company.insertRow("repereaviz", {{"iddoc", alt}, {"pozfact", 4}, {"descrcoef", "Discount"}, {"cotatva", 19}});
    EXPECT_EQ(TtiparireTexte::compuneTextPozitiiCoeficient("Discount", doc, " iddoc=:piddoc AND ", "repereaviz", 19, 7),
              "poz.1-3");
    // Without the iddoc condition the lines of both documents count, so position 4 joins 1, 2 and
    // 3 and the range grows to 1-4.
    EXPECT_EQ(TtiparireTexte::compuneTextPozitiiCoeficient("Discount", doc, "", "repereaviz", 19, 7), "poz.1-4");
    EXPECT_EQ(TtiparireTexte::compuneTextPozitiiCoeficient("Discount", doc, " iddoc=:piddoc AND ", "repereaviz", 19, 1),
              "");
    // The coefficient text ends in a space, so the positions can be appended directly.
    EXPECT_EQ(TtiparireTexte::compuneTextCoeficientTva("Discount", "-5", "19") + "poz.1-3",
              "Discount -5% (cota TVA 19%) poz.1-3");
    EXPECT_EQ(TtiparireTexte::compuneTextTotalPartialTva("9"), " Total partial (TVA 9 %) ");
}

TEST_F(TiparireAntetTest, CotaTvaDinAntet)
{
    struct Caz
    {
        QList<std::pair<const char *, const char *>> linii; // rate, reverse charge
        const char *simplu;
        const char *cuTaxareInversa;
        // True expects options 160 and 161 both at 1 after the two calls; false only says that
        // they are not both 1.
        bool optiuniPornite;
    };
    // A single rate prints with a percent sign, differing rates give an empty text, and an empty
    // list leaves the bare sign. With reverse charge on both rows the second function gives
    // TaxareInversa; a mix of 1 and 0 gives an empty text even when both rates are 19.
    const Caz cazuri[] = {{{{"19", "0"}, {"19", "0"}}, "19%", "19%", false},
                          {{{"19", "0"}, {"9", "0"}}, "", "", true},
                          {{{"19", "1"}, {"9", "1"}}, "", "TaxareInversa", true},
                          {{{"19", "1"}, {"19", "0"}}, "19%", "", true},
                          {{}, "%", "%", false}};
    for (const Caz &c : cazuri) {
        platform::ui::ListView linii;
        linii.setColumns({"Nr", "Cota", "TI"});
        // The first argument fills Nr and the list fills Cota and TI, so the indexes 0 and 1
        // passed below count from Cota.
        for (const auto &[cota, ti] : c.linii)
            linii.addItem("1", {QLatin1String(cota), QLatin1String(ti)});
        // The options outlive a pass of the loop. Without this reset the last case, which expects
        // false, would still see the 1s left by the case before it.
        principalFM()->optiune160 = 0;
        principalFM()->optiune161 = 0;
        EXPECT_EQ(TtiparireTexte::compuneTextCoteTva(&linii, 0), QLatin1String(c.simplu));
        EXPECT_EQ(TtiparireTexte::compuneTextCoteTvaTaxareInversa(&linii, 0, 1), QLatin1String(c.cuTaxareInversa));
        EXPECT_EQ(principalFM()->optiune160 == 1 && principalFM()->optiune161 == 1, c.optiuniPornite);
    }
}

TEST_F(TiparireAntetTest, SeriaSiNumarulDocumentului)
{
    const int cuSerie = company.insertRow("doc", {{"tipdoc", "AE"}, {"nrdoc", "AE12"}, {"serie", "AE"}, {"nr", 12},
                                                  {"uit", "UIT77"}},
                                          "iddoc")
                            .toInt();
    // With a blank series and no nr, the number printed is nrdoc as stored, leading zeros
    // included.
    const int faraSerie = company.insertRow("doc", {{"tipdoc", "AE"}, {"nrdoc", "0099"}, {"serie", " "}}, "iddoc").toInt();
    struct Caz
    {
        int id;
        const char *text;
        const char *uit;
    };
    // No document has the id -5: the fixed words remain, with no number and an empty uit.
    for (const Caz &c : {Caz{cuSerie, "Seria AE nr. 12", "UIT : UIT77"}, Caz{faraSerie, "Seria nr. 0099", ""},
                         Caz{-5, "Seria nr. ", ""}}) {
        QString text, uit;
        TtiparireEmitent::compuneSerieNumarDocument(c.id, text, uit);
        EXPECT_EQ(text, QLatin1String(c.text));
        EXPECT_EQ(uit, QLatin1String(c.uit));
    }
    const int factura = company.insertRow("factura", {{"nrfactura", "FS5"}, {"serie", "FS"}, {"nr", "5"}}, "idfactura")
                            .toInt();
    QString text;
    TtiparireEmitent::compuneSerieNumarFactura(factura, text);
    EXPECT_EQ(text, "Seria FS nr. 5");

    seteazaOptiune(2, 1);
    // A per-user row for the same option, present so that the reads below would show it if it
    // affected the result.
    company.exec("INSERT INTO dreptsetaridiverseuser (idsetaridiverse, username) VALUES (2, 'ana')");
    EXPECT_TRUE(TtiparireEmitent::citesteOptiuneGestiuneStoc()) << "read as stored, no personal exception";
    seteazaOptiune(2, 0);
    EXPECT_FALSE(TtiparireEmitent::citesteOptiuneGestiuneStoc());
}

// A report form reduced to what the issuer functions fill: eight labels, found by name, and one
// memo.
class FormularStoc : public ReportForm
{
public:
    explicit FormularStoc(const QString &nume)
        : ReportForm(nume)
    {
        Band *b = raport->addBand("QRBand1", BandKind::PageHeader, 40);
        for (const char *n : {"emitentQRL", "emCifQRL", "emNrRegQRL", "emJudetQRL", "emAdrQRL", "emCsQRL", "emBancaQRL",
                              "emContQRL"})
            b->addLabel(QLatin1String(n), 0, 0, 50, 4);
        memo = b->addMemo("QRMemo4", 0, 10, 50, 20);
        // A line present beforehand shows whether a function appends to the memo or replaces its
        // contents.
        memo->lines << "linie de design";
    }
    QString text(const char *n) const { return component<Label>(QLatin1String(n))->caption; }
    Memo *memo;
};

// Has a default constructor with a fixed form name, because createGlobalForm is called without
// arguments.
class FormularStocBt : public FormularStoc
{
public:
    FormularStocBt()
        : FormularStoc(QStringLiteral("raportBtMultiFM"))
    {
    }
};

TEST_F(TiparireAntetTest, EmitentulFormularelorDeStoc)
{
    company.exec("INSERT INTO judet (codjudet, denjudet) VALUES ('ZZT', 'Judet Test') ON CONFLICT DO NOTHING");
    company.insertRow("emitent", {{"denemitent", "FIRMA SRL"}, {"codfiscal", "RO1"}, {"nrregcom", "J1"},
                                  {"adremitent", "Str. 1"}, {"codjudet", "ZZT"}, {"capitalsocial", "   "}});
    const QString banca = company.insertRow("banca", {{"denbanca", "BANCA"}}, "idbanca");
    struct Cont
    {
        const char *nr;
        const char *implicit;
        const char *start;
        const char *sfarsit;
    };
    int ordine = 0;
    // Null dates are left out of the insert. EXPIRAT ended yesterday and NETIPARIT is not a
    // default account, so neither may print; C2 ends today and still counts as open.
    for (const Cont &c : {Cont{"C1", "1", nullptr, nullptr}, Cont{"EXPIRAT", "1", "2020-01-01", "yesterday"},
                          Cont{"C2", "1", "2020-01-01", "today"}, Cont{"NETIPARIT", "0", nullptr, nullptr},
                          Cont{"C3", "1", "2020-01-01", nullptr}, Cont{"C4", "1", "2020-01-01", nullptr}}) {
        QVariantMap r{{"idbanca", banca}, {"nrcont", c.nr}, {"implicit", c.implicit}, {"ordine", ++ordine}};
        if (c.start)
            r.insert("startdate", c.start);
        if (c.sfarsit)
            r.insert("enddate", QLatin1String(c.sfarsit) == QLatin1String("today")
                                    ? QDate::currentDate()
                                    : QDate::currentDate().addDays(-1));
        company.insertRow("emicontbanca", r);
    }

    // Transfer note: three default accounts open today, the capital a dash.
    auto *bt = createGlobalForm<FormularStocBt>();
    TtiparireEmitent::completeazaEmitentBonTransfer();
    EXPECT_EQ(bt->text("emitentQRL"), "FIRMA SRL");
    EXPECT_EQ(bt->text("emJudetQRL"), "Judet Test");
    EXPECT_EQ(bt->text("emCsQRL"), "-");
    EXPECT_EQ(bt->text("emContQRL"), "C1");
    EXPECT_EQ(bt->text("emBancaQRL"), "BANCA");
    // The first account goes to the labels and the next two to the memo, after its design line. C4
    // would be the fourth and is dropped.
    EXPECT_EQ(bt->memo->lines, QStringList({"linie de design", "C2 BANCA", "C3 BANCA"}));
    releaseGlobalForm<FormularStocBt>();

    // Price-change report: an account without a start date is left out; the
    // work point replaces the memo's lines.
    QTemporaryDir dir;
    const QString anterior = QDir::currentPath();
    // The file is found by its bare name in the current directory, which is process-wide, so the
    // former directory is restored right after the call.
    QDir::setCurrent(dir.path());
    QFile punct("punctdelucru.txt");
    ASSERT_TRUE(punct.open(QIODevice::WriteOnly));
    punct.write("Punct de lucru: Str. 2\n");
    punct.close();
    FormularStoc pvmp("raportPVMPFM");
    TtiparireEmitent::completeazaModificarePret(&pvmp);
    QDir::setCurrent(anterior);
    EXPECT_EQ(pvmp.text("emContQRL"), "C2");
    // C1 has no start date, so C2 moves into the label and C4 now fits as the third account. Here
    // the number and the bank take separate memo lines.
    EXPECT_EQ(pvmp.memo->lines, QStringList({"Punct de lucru: Str. 2", "C3", "BANCA", "C4", "BANCA"}));

    // A capital of any other text prints as stored.
    company.exec("UPDATE emitent SET capitalsocial = ' 200 RON'");
    FormularStoc bci("raportBCIFM");
    TtiparireEmitent::completeazaEmitentRaport(&bci);
    // Only a capital made of blanks becomes a dash; the leading space here is kept.
    EXPECT_EQ(bci.text("emCsQRL"), " 200 RON");
}

TEST_F(TiparireAntetTest, AntetulEmitentuluiInFoaieDeCalcul)
{
    company.insertRow("emitent", {{"denemitent", "FIRMA SRL"}, {"codfiscal", "RO1"}, {"nrregcom", "J1/2/3"}});
    sheettest::FakeDesktop desktop;
    office::ComenziAutomatizare k;
    platform::sheet::Variant excel = platform::sheet::createObject("Excel.Application");
    excel.get("Workbooks").call("Add");
    platform::sheet::Variant foaie = excel.get("ActiveWorkbook").get("ActiveSheet");
    // Starting at row 5, the three issuer values take rows 5 to 7 and row 8 stays empty, so the
    // returned row is 9.
    EXPECT_EQ(TtiparireEmitent::scrieAntetEmitentExcel(k.rangeGet, k.valueSet, foaie, 66, 5), 9);
    const platform::sheet::Sheet &model = platform::sheet::workbookOf(foaie)->sheet(0);
    EXPECT_EQ(model.cell("B5")->text, "FIRMA SRL");
    EXPECT_EQ(model.cell("B6")->text, "RO1");
    EXPECT_EQ(model.cell("B7")->text, "J1/2/3");
    EXPECT_EQ(model.format("B5").fontSize, 10);
    // A null cell means nothing was written there, not even an empty text.
    EXPECT_EQ(model.cell("B8"), nullptr);
}

} // namespace
