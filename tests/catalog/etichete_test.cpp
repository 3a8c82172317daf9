// Price labels from the catalogue: the configurable label with its stored
// layout (the layout window's save and load included), the three- and
// four-across models, and the spreadsheet price lists.
#include "catalog/nomenclator.h"
#include "catalog/setariEticheta.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet_support.h"
#include "platform/sys/host.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using platform::report::Document;
using testsupport::ScriptedDialogs;

namespace {

// Runs the catalogue window's label and price list commands against the test database and checks
// what they print. Tests insert their products first and then open the window through catalog().
// The label commands go through previzualizeaza(), which catches the previewed documents, and
// texte() reads the printed words from them. Layouts take the other way round: salveazaMacheta()
// types and saves them in the layout window, and proprietati() reads the stored rows straight from
// the database. That lets a test compare the state before and after a save without relying on the
// window itself.
class EticheteTest : public NomenclatorTest
{
protected:
    // The base fixture is set up first, since the store is created on top of it. The id kept in
    // magazin is what produs() needs to place a product in that store.
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
    }

    // Call this after the test's products are inserted: the tests go on to print or locate records
    // without reloading the list. A later change of the filter needs incarcaListaRepere().
    TnomenclatorFM *catalog()
    {
        TnomenclatorFM *w = nomenclatorFM();
        w->show();
        return w;
    }

    // Runs a label command and returns the previewed pages.
    template <class F>
    QList<Document> previzualizeaza(F comanda)
    {
        // Gets one entry per preview window opened, so a size of 1 also proves that the command
        // previewed once. The documents are held in the list and can be read after the preview is
        // gone.
        QList<Document> pagini;
        ScriptedDialogs dialogs;
        // The hook answers modal dialogs in place of a user, so comanda() runs through without
        // blocking. It is declared after dialogs and therefore goes away before it when the
        // function returns.
        testsupport::ModalHookGuard hook([&](QDialog *dialog) {
            // A dialog that is not a preview is accepted too, but adds nothing to the result.
            if (auto *p = dynamic_cast<platform::report::PreviewWindow *>(dialog))
                pagini << p->document();
            return int(QDialog::Accepted);
        });
        comanda();
        return pagini;
    }

    // The texts a component printed on the first page, in order.
    static QStringList texte(const Document &d, const QString &componenta)
    {
        // Gives one text per printed occurrence, so the size is also the number of bands that
        // carried the component. A component that was not printed gives an empty list, which is
        // how the tests check hidden fields. The document must have at least one page.
        QStringList l;
        for (const auto *i : d.pages.first().findAll(componenta))
            l << i->text;
        return l;
    }

    static double latime(const Document &d, const QString &componenta)
    {
        const auto *i = d.pages.first().find(componenta);
        return i ? i->rect.width() : 0;
    }

    // Types a layout into the layout window and saves it.
    void salveazaMacheta(const QList<std::tuple<const char *, const char *, const char *>> &valori,
                         const QStringList &vizibile, const QString &coloane)
    {
        // valori holds field, property and text. Boxes that are not named there are left as the
        // window shows them, while the check boxes below are all set again on each call.
        TsetariEtichetaFM *s = setariEtichetaFM();
        s->show();
        for (const auto &[camp, proprietate, valoare] : valori)
            s->caseta(QLatin1String(camp), QLatin1String(proprietate))->setText(QLatin1String(valoare));
        // The list of visible fields is complete, not a change to the last one: a field missing
        // from vizibile is unchecked. An empty list therefore hides all six.
        for (const char *camp : {"denReperQRE", "codQRE", "pretCuTVAQRE", "pretReferintaQRE", "cantPachetQRE", "monedaQRL"})
            s->vizibil(QLatin1String(camp))->setChecked(vizibile.contains(QLatin1String(camp)));
        // Set as typed text and not picked from the list, so a test can enter a value the list
        // does not offer.
        s->coloanePaginaCB->setEditText(coloane);
        // Saves the layout. Messages raised by the save have to be expected by a ScriptedDialogs
        // that the caller has already created.
        s->BitBtn1Click();
    }

    // Flattens the stored label layout into one text such as "codQRE.Top=150 codQRE.Visible=1".
    // The ordering inside the aggregate makes two calls comparable with a plain string test,
    // whatever order the rows were written in.
    QString proprietati()
    {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT string_agg(p.dencamp || '.' || p.proprietate || '=' || p.valoare, ' ' ORDER BY "
                                "p.dencamp, p.proprietate) AS t FROM setariproprietati p JOIN sablonraport s "
                                "ON s.idsablon = p.idsablon WHERE s.tipdoc = 'ETC' AND s.denumiresablon = 'ETICHETA' "
                                "AND p.numeraport = 'rapEtichetaFM'"));
        // An aggregate without GROUP BY returns one row even when nothing matches, so field "t"
        // can be read without checking for a record.
        q.open();
        return q.field(QStringLiteral("t")).asString();
    }

    // Id of the store created in SetUp; 0 until then.
    int magazin = 0;
};

// Prints the same three products under the default layout, under a stored one, through a list
// filter and finally into a PDF. The steps build on each other: each print uses the layout and the
// filter left by the step before.
TEST_F(EticheteTest, WholeListLabelsFollowTheStoredLayoutAndPrintPricesWithVat)
{
    produs(QStringLiteral("A1"), QStringLiteral("APA PLATA"), magazin, QStringLiteral("100"), 1);
    // The reference price comes from the package: 100 for 0.5 L gives 100 / 0.5 * 1 = 200 per L.
    // The currency EUR is there to show that the label still prints RON.
    produs(QStringLiteral("B2"), QStringLiteral("BERE"), magazin, QStringLiteral("100"), 0,
           {{"cantpachet", "0.5"}, {"cantreferinta", "1"}, {"umreferinta", "L"}, {"codvaluta", "EUR"}});
    // A package quantity of 0 would be a zero divisor in the reference price, so this product must
    // print none even though it has a reference unit.
    produs(QStringLiteral("C3"), QStringLiteral("CAFEA"), magazin, QStringLiteral("10.25"), 0,
           {{"cantpachet", "0"}, {"umreferinta", "KG"}});
    TnomenclatorFM *w = catalog();

    // No stored layout: three labels per row, every field at its design place.
    QList<Document> d = previzualizeaza([&] { w->GenereazaETICHETApentrutoatalistadeproduse1Click(); });
    // Asserted, not just expected, because d[0] is read right after it.
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(texte(d[0], "denReperQRE"), QStringList({"APA PLATA", "BERE", "CAFEA"}));
    // The third slot holds the same names as the first: a row repeats one product across its
    // labels, and the next product starts a new row.
    EXPECT_EQ(texte(d[0], "denReperQRE2"), QStringList({"APA PLATA", "BERE", "CAFEA"}));
    // faratva 1: 100 + 19 %; faratva 0: the price as stored; always "RON".
    EXPECT_EQ(texte(d[0], "pretCuTVAQRE"), QStringList({"119,00", "100,00", "10,25"}));
    EXPECT_EQ(texte(d[0], "monedaQRL1").size(), 3);
    EXPECT_EQ(texte(d[0], "monedaQRL1").first(), "RON");
    // Only the product with a package quantity has a reference price.
    EXPECT_EQ(texte(d[0], "pretReferintaQRE"), QStringList({"200 RON / L"}));
    EXPECT_TRUE(d[0].placeholdersShown().isEmpty());

    // One label per row, the code hidden, the name in 20 points and 40 wide.
    {
        // The inner block ends this ScriptedDialogs before previzualizeaza() creates its own.
        ScriptedDialogs dialogs;
        salveazaMacheta({{"denReperQRE", "FontSize", "20"}, {"denReperQRE", "Width", "40"}, {"QRBand1", "Height", "150"}},
                        {"denReperQRE", "pretCuTVAQRE", "pretReferintaQRE", "cantPachetQRE", "monedaQRL"}, "1");
    }
    d = previzualizeaza([&] { w->GenereazaETICHETApentrutoatalistadeproduse1Click(); });
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(texte(d[0], "denReperQRE").size(), 3);
    // The name in the second slot is denReperQRE1. With one label per row that slot must stay
    // unprinted, while denReperQRE still appears once for each of the three products.
    EXPECT_TRUE(texte(d[0], "denReperQRE1").isEmpty());
    EXPECT_TRUE(texte(d[0], "codQRE").isEmpty());
    const auto *nume = d[0].pages.first().find(QStringLiteral("denReperQRE"));
    ASSERT_NE(nume, nullptr);
    EXPECT_EQ(nume->font.pointSize(), 20);
    // The width is stored in pixels at 96 per inch and the page is measured in millimetres: 40 *
    // 25.4 / 96 is about 10.58. The tolerance leaves room for rounding.
    EXPECT_NEAR(nume->rect.width(), 40 * 25.4 / 96, 0.05);

    // The filter of the list decides which products get labels.
    w->denEB->setText(QStringLiteral("BE"));
    // The list is loaded again so that the typed filter takes effect; of the three names just BERE
    // contains "BE".
    w->incarcaListaRepere();
    d = previzualizeaza([&] { w->GenereazaETICHETApentrutoatalistadeproduse1Click(); });
    EXPECT_EQ(texte(d[0], "denReperQRE"), QStringList({"BERE"}));

    // A printed page, read back as text.
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("etichete.pdf"));
    // Takes the filter off again, so that the PDF holds all three products.
    w->denEB->clear();
    w->incarcaListaRepere();
    {
        ScriptedDialogs dialogs;
        salveazaMacheta({}, {"denReperQRE", "codQRE", "pretCuTVAQRE", "pretReferintaQRE", "cantPachetQRE", "monedaQRL"},
                        "3");
    }
    d = previzualizeaza([&] { w->GenereazaETICHETApentrutoatalistadeproduse1Click(); });
    platform::report::writePdf(d[0], cale);
    // Keeps a copy of the PDF when the variable names a folder, because the temporary folder is
    // deleted at the end of the test. QFile::copy does not overwrite, so a file left there by an
    // earlier run stays as it is.
    const QString pastrare = qEnvironmentVariable("MERIVALTO_PDF_DIR");
    if (!pastrare.isEmpty())
        QFile::copy(cale, QDir(pastrare).filePath(QStringLiteral("etichete.pdf")));
    // Needs pdftotext on the machine running the test. The final "-" sends the text to standard
    // output, where it is picked up below.
    const auto r = platform::host::runAndWait(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cale, QStringLiteral("-")});
    ASSERT_EQ(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.standardOutput);
    // One product on three labels across gives each of its texts three times. The page text is
    // added to the message so that a failure shows what was really printed.
    EXPECT_EQ(text.count(QStringLiteral("BERE")), 3) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("119,00")), 3) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("200 RON / L")), 3) << text.toStdString();
}

// Follows a layout from the boxes to the database and back, then checks that a bad number of
// labels leaves the stored rows alone.
TEST_F(EticheteTest, LayoutWindowStoresWhatIsTypedAndLoadsItBack)
{
    {
        // Every box empty and every field hidden: six "Visible" rows and the labels per row.
        ScriptedDialogs dialogs;
        salveazaMacheta({}, {}, "3");
    }
    // The whole text is compared, so it also proves that an empty box stores no row: six Visible
    // rows and the column count are all there is.
    EXPECT_EQ(proprietati(), "cantPachetQRE.Visible=0 codQRE.Visible=0 coloanePagina.coloane=3 denReperQRE.Visible=0 "
                             "monedaQRL.Visible=0 pretCuTVAQRE.Visible=0 pretReferintaQRE.Visible=0");
    {
        // Values outside the ranges shown are stored as typed.
        ScriptedDialogs dialogs;
        // Saves over the layout above: codQRE.Visible goes from 0 to 1 and the labels per row from
        // 3 to 2, which shows that old values are replaced.
        salveazaMacheta({{"denReperQRE", "FontSize", "40"}, {"codQRE", "Top", "150"}}, {"codQRE"}, "2");
    }
    EXPECT_TRUE(proprietati().contains("denReperQRE.FontSize=40"));
    EXPECT_TRUE(proprietati().contains("codQRE.Top=150"));
    EXPECT_TRUE(proprietati().contains("codQRE.Visible=1"));
    EXPECT_TRUE(proprietati().contains("coloanePagina.coloane=2"));
    // Loading puts the stored values back into the boxes.
    TsetariEtichetaFM *s = setariEtichetaFM();
    // The boxes are first set to values that differ from the stored ones (8 against 40, unchecked
    // against checked, 3 against 2). Without this the checks below would pass even if loading did
    // nothing.
    s->caseta("denReperQRE", "FontSize")->setText(QStringLiteral("8"));
    s->vizibil("codQRE")->setChecked(false);
    s->coloanePaginaCB->setEditText(QStringLiteral("3"));
    s->incarcaSetariEticheta();
    EXPECT_EQ(s->caseta("denReperQRE", "FontSize")->text(), "40");
    EXPECT_EQ(s->caseta("codQRE", "Top")->text(), "150");
    EXPECT_TRUE(s->vizibil("codQRE")->isChecked());
    EXPECT_FALSE(s->vizibil("denReperQRE")->isChecked());
    EXPECT_EQ(s->coloanePaginaCB->currentText(), "2");
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty())
        s->grab().save(QString::fromLocal8Bit(ecran));

    // A value that is no whole number stops the save before anything changes.
    const QString inainte = proprietati();
    // The other boxes still hold valid values, so the unchanged rows afterwards show that the
    // whole save was stopped and not just this property.
    s->coloanePaginaCB->setEditText(QStringLiteral("doua"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("A aparut o eroare la salvarea proprietatii coloane avand valoarea doua."));
        s->BitBtn1Click();
    }
    EXPECT_EQ(proprietati(), inainte);
}

// A save that fails inside the database must be undone as a whole. A good layout is stored first,
// so there is something to lose, and then a trigger rejects one row of the next save.
TEST_F(EticheteTest, AFailedLayoutSaveKeepsTheLayoutThatWasStored)
{
    {
        ScriptedDialogs dialogs;
        salveazaMacheta({{"denReperQRE", "FontSize", "14"}}, {"denReperQRE"}, "3");
    }
    const QString inainte = proprietati();
    // The database refuses the band's height.
    company.exec(QStringLiteral(
        "CREATE FUNCTION refuza() RETURNS trigger AS 'BEGIN IF NEW.dencamp = ''QRBand1'' THEN RAISE EXCEPTION "
        "''refuzat''; END IF; RETURN NEW; END' LANGUAGE plpgsql; CREATE TRIGGER refuza BEFORE INSERT ON "
        "setariproprietati FOR EACH ROW EXECUTE FUNCTION refuza()"));
    {
        ScriptedDialogs dialogs;
        // Two messages are expected: one names the property and value being saved, the other
        // carries the text raised by the trigger.
        dialogs.expect(QStringLiteral("A aparut o eroare la salvarea proprietatii Height avand valoarea 99."));
        dialogs.expect(QStringLiteral("refuzat"));
        // The font size, the hidden fields and the single column would all pass the trigger; the
        // band's height alone is refused. Finding the old rows intact shows that none of the
        // accepted values stayed behind.
        salveazaMacheta({{"denReperQRE", "FontSize", "30"}, {"QRBand1", "Height", "99"}}, {}, "1");
    }
    EXPECT_EQ(proprietati(), inainte);
}

// Covers the two fixed models: the one four across walks through the list, the one three across
// repeats the current record.
TEST_F(EticheteTest, ModelsThreeAndFourFillTheirSlotsWithConsecutiveProducts)
{
    for (const char *n : {"P1", "P2", "P3", "P4", "P5"})
        produs(QLatin1String(n), QLatin1String(n), magazin, QStringLiteral("5"), 0);
    TnomenclatorFM *w = catalog();

    // Five products four across: 1 to 4, then 5 in every slot.
    QList<Document> d = previzualizeaza([&] { w->Model42Click(); });
    ASSERT_EQ(d.size(), 1);
    QStringList nume;
    // Names sit in the odd components and the first slot's price in QRExpr2, so k = 1, 3, 5, 7
    // visits the names of the four slots.
    for (int k = 1; k <= 7; k += 2)
        nume << texte(d[0], QStringLiteral("QRExpr%1").arg(k));
    // The texts are gathered slot by slot, not row by row. Slot 1 gives P1 then P5, slot 2 gives
    // P2 then P5, and so on: once the list runs out, the last product fills the rest of the band.
    EXPECT_EQ(nume, QStringList({"P1", "P5", "P2", "P5", "P3", "P5", "P4", "P5"}));
    EXPECT_EQ(texte(d[0], "QRExpr2"), QStringList({"5,00", "5,00"}));

    // The current product three times across one band.
    w->repereQ->locate(QStringLiteral("cod"), QStringLiteral("P3"));
    // Takes the record that repereQ stands on, hence the locate before it. Three texts in total
    // mean one band; a second band would have given six.
    d = previzualizeaza([&] { w->Model32Click(); });
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(texte(d[0], "QRExpr1") + texte(d[0], "QRExpr3") + texte(d[0], "QRExpr5"),
              QStringList({"P3", "P3", "P3"}));
}

// The two price list commands differ in scope and in wording: the first writes the current product
// with its label text, the second writes the list with the product names.
TEST_F(EticheteTest, PriceListSheetsTakeTheLabelTextForOneProductAndTheNamesForTheList)
{
    produs(QStringLiteral("A"), QStringLiteral("APA"), magazin, QStringLiteral("2"), 0);
    const int b = produs(QStringLiteral("B"), QStringLiteral("BERE"), magazin, QStringLiteral("4.5"), 0);
    // The label text belongs to the denreper row, which is reached through the product. It differs
    // from the name BERE, so the checks can tell which of the two was written.
    company.exec(QStringLiteral("UPDATE denreper SET eticheta = 'Bere blonda 0,5 L' WHERE iddenreper = "
                                "(SELECT iddenreper FROM nomenclator WHERE idreper = :r)"),
                 {{"r", b}});
    // Catches the workbooks instead of opening a spreadsheet program, so it must exist before the
    // first export. Its shown list grows with each export, hence the sizes 1 and then 2.
    sheettest::FakeDesktop desktop;
    TnomenclatorFM *w = catalog();
    w->repereQ->locate(QStringLiteral("cod"), QStringLiteral("B"));
    w->FormatPretlangaDenumire1Click();
    ASSERT_EQ(desktop.shown.size(), 1u);
    const platform::sheet::Sheet &unu = desktop.lastSheet();
    EXPECT_EQ(unu.cell("C5")->text, "Bere blonda 0,5 L");
    EXPECT_EQ(unu.cell("B5")->text, "RON");
    // A cell that was not written reads as a null pointer. Nothing below row 5 means that APA was
    // left out.
    EXPECT_EQ(unu.cell("A6"), nullptr);

    w->FormatPretsubDenumire2Click();
    ASSERT_EQ(desktop.shown.size(), 2u);
    const platform::sheet::Sheet &lista = desktop.lastSheet();
    EXPECT_EQ(lista.cell("A5")->text, "APA");
    EXPECT_EQ(lista.cell("B6")->text, "RON");
    // Each product takes three rows here, with the currency under the name: APA in row 5, RON in
    // row 6, BERE in row 8. The name is used although this product has a label text.
    EXPECT_EQ(lista.cell("A8")->text, "BERE");
}

} // namespace
