// The invoice line list: positions after every change, a line loaded back
// into the entry fields, deleting (the menu refused while the previous
// invoice's preview is open, the Delete key not), sorting by a column, the
// VAT order of the unsaved preview, colours, the temporary save and restore
// and the user's column widths.
#include "admin/setareColoaneGridFereastra.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/facturaServ.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Fixture for the line list tests. The window under test works on the test company database and on
// the shared main window, so SetUp prepares those two before it asks for the invoice window, and
// TearDown destroys the instances so that no list, option or separator carries over to the next
// test.
class LiniiFactura : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The main window's connection is pointed at the test database before the invoice window
        // is requested, so whatever that window reads already comes from the test data.
        company.connect(principalFM()->facturareDB);
        TprincipalFM *p = principalFM();
        p->numeUtilizator = QStringLiteral("ana");
        p->esteConectat = true;
        // The expected totals are written with these separators, as in "119,00". They are set
        // before the shared format settings are copied two lines below.
        p->separatorMii = QLatin1Char('.');
        p->separatorZecimal = QLatin1Char(',');
        platform::formatSettings() = utilityFM()->setariFormat;
        f = facturaServFM();
        f->ListView2->clear();
        // True stands for "no earlier preview is open". The menu delete depends on it, so the
        // tests start with deleting allowed and the first one sets it to false itself.
        f->listareAnterioaraIncheiata = true;
    }
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // A product line of quantity x price without VAT at 19 %, numbered as the entry numbers it.
    int linie(const QString &denumire, const QString &cantitate = QStringLiteral("1"),
              const QString &pret = QStringLiteral("10"), const QString &cotaTva = QStringLiteral("19"))
    {
        // The returned index is used as the row for the cells written below and also gives the
        // product id and the position. The third line added to an empty list thus has id 102 and
        // position 2, which lets a test recognise a line after it has moved.
        const int i = f->adaugaLinieGoala(denumire);
        f->seteazaTextLinie(i, f->colCantitate, cantitate);
        f->seteazaTextLinie(i, f->colPretNomenclator, pret);
        f->seteazaTextLinie(i, f->colCotaTva, cotaTva);
        f->seteazaTextLinie(i, f->colFaraTva, QStringLiteral("1"));
        f->seteazaTextLinie(i, f->colIdReper, QString::number(100 + i));
        f->seteazaTextLinie(i, f->colPoz, QString::number(i));
        return i;
    }

    // Reads one column from top to bottom, so a whole list can be compared in one check that
    // covers both its order and its length.
    QStringList coloana(int col)
    {
        QStringList texte;
        for (int i = 0; i < f->numarLinii(); ++i)
            texte << f->textLinie(i, col);
        return texte;
    }

    // Texts of the separate position list box. It counts from 1 while the colPoz column counts
    // from 0, so two lines read "1", "2" here and "0", "1" in the column.
    QStringList pozitii()
    {
        QStringList texte;
        for (int i = 0; i < f->pozitiiLB->count(); ++i)
            texte << f->pozitiiLB->item(i)->text();
        return texte;
    }

    // Writes an option straight into the settings table. The upsert is needed because a test may
    // set the same option twice, as the VAT order test does with 0 and then 1; a plain insert
    // would meet the existing row the second time.
    void seteazaOptiune(int id, int valoare)
    {
        company.exec(QStringLiteral("INSERT INTO setaridiverse (idsetaridiverse, valoarecurenta) VALUES (:id, :v) "
                                    "ON CONFLICT (idsetaridiverse) DO UPDATE SET valoarecurenta = :v"),
                     {{"v", valoare}, {"id", id}});
    }

    testsupport::CompanyDatabase company;
    TfacturaServFM *f = nullptr;
};

TEST_F(LiniiFactura, MenuDeleteIsRefusedWhileThePreviousPreviewIsOpenTheDeleteKeyIsNot)
{
    linie(QStringLiteral("Alfa"), QStringLiteral("1"), QStringLiteral("10"));
    linie(QStringLiteral("Beta"), QStringLiteral("2"), QStringLiteral("20"));
    linie(QStringLiteral("Gama"), QStringLiteral("3"), QStringLiteral("30"));
    f->ListView2->selectRow(1);

    // From here on the preview of the previous invoice counts as still open.
    f->listareAnterioaraIncheiata = false;
    {
        // The script lives in its own block, so it is finished before the Delete key is tried;
        // that path is expected to ask nothing.
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Nu ati finalizat listarea facturii emise anterior"));
        f->StergePozitiaCurenta1Click();
    }
    EXPECT_EQ(f->numarLinii(), 3);

    // The position field is given the zero-based position of the selected row, the value that
    // loading the line "Beta" would put there.
    f->pozEB->setText(QStringLiteral("1"));
    f->ListView2KeyDelete();
    EXPECT_EQ(coloana(f->colDenumire), (QStringList{"Alfa", "Gama"}));
    EXPECT_EQ(coloana(f->colPoz), (QStringList{"0", "1"}));
    EXPECT_EQ(pozitii(), (QStringList{"1", "2"}));
    // Alfa is 1 x 10 and Gama 3 x 30, together 100 without VAT; 19 % on top gives 119,00. Beta's
    // 40 must be gone from the total.
    EXPECT_EQ(f->totalFactEB->text(), QStringLiteral("119,00"));
    // The line now selected is in the entry fields.
    EXPECT_EQ(f->descrServEB->text(), QStringLiteral("Gama"));
    // Gama was at position 2 and has moved up to 1. The label beside it counts from 1, hence " 2/2
    // " for the same line.
    EXPECT_EQ(f->pozEB->text(), QStringLiteral("1"));
    EXPECT_EQ(f->pozTotalLL->text(), QStringLiteral(" 2/2 "));
}

TEST_F(LiniiFactura, DeletingTheOnlyLineEmptiesEverythingAndFreesTheLayouts)
{
    for (int i = 0; i < 7; ++i)
        linie(QStringLiteral("Linie %1").arg(i));
    f->adapteazaFormatLaNumarulDeLinii();
    // An ASSERT, because the checks at the end prove nothing unless the seven lines really
    // disabled the box first.
    ASSERT_FALSE(f->factChi2X2CB->isEnabled());
    // These rows are taken out of the list widget itself, not through the window's delete command,
    // so that a single line is left for the command under test.
    while (f->numarLinii() > 1)
        f->ListView2->removeRow(0);
    f->ListView2->selectRow(0);

    // Removing the last line has to refresh more than the list: the position box, the total, the
    // collected amount and the layout boxes, which were disabled for seven lines.
    f->StergePozitiaCurenta1Click();
    EXPECT_EQ(f->numarLinii(), 0);
    EXPECT_EQ(f->pozitiiLB->count(), 0);
    EXPECT_EQ(f->totalFactEB->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->sumaIncasataEB2->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(f->factChi2X2CB->isEnabled());
    EXPECT_TRUE(f->factChi3X3CB->isEnabled());
}

// The 3x3 box is available up to three lines and the 2x2 box up to six. A ticked box that becomes
// unavailable is also unticked, and no other box is ticked in its place; the remaining two boxes
// are not limited by the number of lines.
TEST_F(LiniiFactura, LayoutBoxesFollowTheNumberOfLines)
{
    struct Caz
    {
        int linii;
        QCheckBox *bifat;
        bool activ2x2, activ3x3;
        QCheckBox *ramasBifat; // nullptr: none
    };
    // The cases sit on both sides of each limit: 3 and 4 lines for 3x3, 6 and 7 for 2x2. With 4
    // lines a ticked 3x3 ends disabled and unticked, while a ticked 2x2 stays as it was.
    const std::vector<Caz> cazuri = {
        {3, f->factChi3X3CB, true, true, f->factChi3X3CB},
        {4, f->factChi3X3CB, true, false, nullptr},
        {4, f->factChi2X2CB, true, false, f->factChi2X2CB},
        {6, f->a5CB, true, false, f->a5CB},
        {7, f->factChi2X2CB, false, false, nullptr},
        {7, f->factChiCB, false, false, f->factChiCB},
    };
    for (const Caz &caz : cazuri) {
        SCOPED_TRACE(QStringLiteral("%1 lines, %2 ticked").arg(caz.linii).arg(caz.bifat->text()).toStdString());
        f->ListView2->clear();
        for (int i = 0; i < caz.linii; ++i)
            linie(QStringLiteral("Linie %1").arg(i));
        // Exactly one box is ticked before the call, so a tick found afterwards on another box can
        // only have been put there since.
        for (QCheckBox *c : {f->a5CB, f->factChiCB, f->factChi2X2CB, f->factChi3X3CB})
            c->setChecked(c == caz.bifat);
        f->adapteazaFormatLaNumarulDeLinii();
        EXPECT_EQ(f->factChi2X2CB->isEnabled(), caz.activ2x2);
        EXPECT_EQ(f->factChi3X3CB->isEnabled(), caz.activ3x3);
        // Comparing each box with ramasBifat also covers nullptr: no box equals it, so all four
        // must then be unticked.
        for (QCheckBox *c : {f->a5CB, f->factChiCB, f->factChi2X2CB, f->factChi3X3CB})
            EXPECT_EQ(c->isChecked(), c == caz.ramasBifat) << c->text().toStdString();
    }
}

TEST_F(LiniiFactura, SelectedLineIsLoadedBackIntoTheEntryFields)
{
    linie(QStringLiteral("Text liber"));
    // The middle one of three lines is used, so its zero-based position 1, the shown number 2 and
    // the count 3 all differ and cannot be mistaken for each other.
    const int i = linie(QStringLiteral("Surub M8"), QStringLiteral("4"), QStringLiteral("2,50"), QStringLiteral("9"));
    linie(QStringLiteral("Piulita"));
    f->seteazaTextLinie(i, f->colCodReper, QStringLiteral("SM8"));
    f->seteazaTextLinie(i, f->colProcentCoef, QStringLiteral("-5"));
    f->seteazaTextLinie(i, f->colDescriereCoef, QStringLiteral("Discount"));
    f->seteazaTextLinie(i, f->colTvaCoeficient, QStringLiteral("9"));
    f->seteazaTextLinie(i, f->colFaraValidareStoc, QStringLiteral("1"));
    f->seteazaTextLinie(i, f->colTaxareInversa, QStringLiteral("1"));
    f->seteazaTextLinie(i, f->colGrupa, QStringLiteral("3"));
    f->seteazaTextLinie(i, f->colBonus, QStringLiteral("X"));
    f->seteazaTextLinie(i, f->colLot, QStringLiteral("L-77"));
    f->seteazaTextLinie(i, f->colCodAlternativ, QStringLiteral("ALT-8"));
    f->ListView2->selectRow(i);

    // Loading is called directly after the selection, so the checks do not rely on what selecting
    // a row may trigger by itself.
    f->incarcaLinieSelectata();
    EXPECT_EQ(f->descrServEB->text(), QStringLiteral("Surub M8"));
    EXPECT_EQ(f->cantEB->text(), QStringLiteral("4"));
    EXPECT_EQ(f->pretEB->text(), QStringLiteral("2,50"));
    EXPECT_EQ(f->tvaEB->text(), QStringLiteral("9"));
    EXPECT_EQ(f->pozEB->text(), QStringLiteral("1"));
    EXPECT_EQ(f->pozLL->text(), QStringLiteral("2"));
    EXPECT_EQ(f->idreperEB->text(), QStringLiteral("101"));
    EXPECT_EQ(f->codReperEB->text(), QStringLiteral("SM8"));
    EXPECT_EQ(f->denumireProdusIncarcat, QStringLiteral("Surub M8"));
    EXPECT_TRUE(f->faraTvaRB->isChecked());
    EXPECT_EQ(f->coefEB->text(), QStringLiteral("-5"));
    // isHidden reads the field's own flag. isVisible would also need every parent up to the window
    // to be on screen.
    EXPECT_FALSE(f->coefEB->isHidden());
    EXPECT_EQ(f->tvadiscountEB->text(), QStringLiteral("9"));
    EXPECT_TRUE(f->faraValidareStocCB->isChecked());
    EXPECT_FALSE(f->faraValidareStocCB->isHidden());
    EXPECT_TRUE(f->repereTaxareInversaCB->isChecked());
    EXPECT_EQ(f->grupaLL->text(), QStringLiteral("3"));
    EXPECT_TRUE(f->bonusCB->isChecked());
    EXPECT_FALSE(f->bonusCB->isHidden());
    EXPECT_EQ(f->lotEB->text(), QStringLiteral("L-77"));
    EXPECT_EQ(f->codAlternativReperEB->text(), QStringLiteral("ALT-8"));
    EXPECT_FALSE(f->codAlternativReperEB->isHidden());
    EXPECT_EQ(f->pozTotalLL->text(), QStringLiteral(" 2/3 "));
    EXPECT_EQ(f->adaugaBB->text(), QStringLiteral("Modifica"));

    // A free-text line typed with VAT: nothing of the previous line is left.
    f->seteazaTextLinie(0, f->colFaraTva, QStringLiteral("0"));
    // Without a product id the line counts as free text. linie gave it id 100, so the cell is
    // emptied here, and the remembered product name must then come back empty too.
    f->seteazaTextLinie(0, f->colIdReper, QString());
    f->seteazaTextLinie(0, f->colFaraValidareStoc, QStringLiteral("0"));
    f->ListView2->selectRow(0);
    f->incarcaLinieSelectata();
    EXPECT_EQ(f->descrServEB->text(), QStringLiteral("Text liber"));
    EXPECT_TRUE(f->cuTvaRB->isChecked());
    EXPECT_TRUE(f->coefEB->isHidden());
    EXPECT_TRUE(f->bonusCB->isHidden());
    EXPECT_FALSE(f->bonusCB->isChecked());
    EXPECT_FALSE(f->repereTaxareInversaCB->isChecked());
    EXPECT_TRUE(f->faraValidareStocCB->isHidden());
    EXPECT_TRUE(f->codAlternativReperEB->isHidden());
    EXPECT_TRUE(f->lotEB->text().isEmpty());
    EXPECT_TRUE(f->denumireProdusIncarcat.isEmpty());
}

TEST_F(LiniiFactura, InitialisingTheEntryFieldsEmptiesThemAndCaptionsAdauga)
{
    linie(QStringLiteral("Surub"));
    f->ListView2->selectRow(0);
    f->incarcaLinieSelectata();
    // Option 45 is on while the fields are initialised; the checks below expect the product code
    // field to be both shown and editable.
    principalFM()->optiune45 = 1;
    f->initializeazaCampuriLinie();
    for (QLineEdit *e : {f->descrServEB, f->cantEB, f->pretEB, f->pozEB, f->idreperEB, f->codReperEB, f->coefEB})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(f->adaugaBB->text(), QStringLiteral("Adauga"));
    EXPECT_FALSE(f->codReperEB->isHidden());
    EXPECT_FALSE(f->codReperEB->isReadOnly());
    // A failed EXPECT does not leave the function, so the option is put back even when a check
    // above has failed.
    principalFM()->optiune45 = 0;
}

TEST_F(LiniiFactura, ClickingAColumnTitleSortsAscendingThenDescendingThenAscending)
{
    linie(QStringLiteral("Beta"));
    linie(QStringLiteral("Gama"));
    linie(QStringLiteral("Alfa"));
    const int denumire = f->colDenumire + 1; // the caption is the list's column 0
    f->ListView2ColumnClick(denumire);
    EXPECT_EQ(coloana(f->colDenumire), (QStringList{"Alfa", "Beta", "Gama"}));
    EXPECT_EQ(coloana(f->colPoz), (QStringList{"0", "1", "2"}));
    // The ids show the order in which the lines were entered: Beta 100, Gama 101, Alfa 102. Sorted
    // by name they read 102, 100, 101, whereas the positions are numbered anew from 0 after each
    // sort.
    EXPECT_EQ(coloana(f->colIdReper), (QStringList{"102", "100", "101"})) << "whole lines move";
    f->ListView2ColumnClick(denumire);
    EXPECT_EQ(coloana(f->colDenumire), (QStringList{"Gama", "Beta", "Alfa"}));
    EXPECT_EQ(coloana(f->colPoz), (QStringList{"0", "1", "2"}));
    f->ListView2ColumnClick(denumire);
    EXPECT_EQ(coloana(f->colDenumire), (QStringList{"Alfa", "Beta", "Gama"}));
}

TEST_F(LiniiFactura, PreviewOrderByVatRateOnlyWithOption44)
{
    linie(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("19"));
    linie(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("5"));
    linie(QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("19"));
    linie(QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("9"));
    seteazaOptiune(44, 0);
    EXPECT_EQ(f->ordineLiniiDupaTva(), (QList<int>{0, 1, 2, 3}));
    // With the option off the comparison calls any two lines equal, even 19 % and 5 %, so the
    // order of entry is kept.
    EXPECT_EQ(f->comparaLiniiDupaTva(0, 1), 0);

    seteazaOptiune(44, 1);
    // The result lists row indexes by rising rate: 5 % is row 1, 9 % row 3, and the two 19 % lines
    // follow as 0 and 2, in their order of entry. The rates are compared as numbers; as text, "19"
    // would come before "5".
    EXPECT_EQ(f->ordineLiniiDupaTva(), (QList<int>{1, 3, 0, 2}));
    EXPECT_EQ(f->comparaLiniiDupaTva(0, 2), 0);
    EXPECT_EQ(coloana(f->colDenumire), (QStringList{"A", "B", "C", "D"})) << "the list itself is not reordered";

    // A rate with decimals is not accepted for this order: the call throws instead of cutting 9,5
    // down to 9.
    f->seteazaTextLinie(3, f->colCotaTva, QStringLiteral("9,5"));
    EXPECT_THROW(f->ordineLiniiDupaTva(), std::invalid_argument);
}

TEST_F(LiniiFactura, LineColoursFollowProductAndStockCheck)
{
    linie(QStringLiteral("Verificat"));
    linie(QStringLiteral("Fara validare"));
    // The spaces around the 1 are deliberate: the flag must be recognised in spite of them.
    f->seteazaTextLinie(1, f->colFaraValidareStoc, QStringLiteral(" 1 "));
    // Added without linie, so the line has no product id, and that is what makes it free text.
    f->adaugaLinieGoala(QStringLiteral("Text liber"));
    EXPECT_EQ(f->culoareLinie(0), TfacturaServFM::CuloareLinie::Produs);
    EXPECT_EQ(f->culoareLinie(1), TfacturaServFM::CuloareLinie::ProdusFaraValidareStoc);
    EXPECT_EQ(f->culoareLinie(2), TfacturaServFM::CuloareLinie::TextLiber);
}

// One save feeds all three restores, so restoring must leave the saved lines in place. The second
// save at the end still finds both of them.
TEST_F(LiniiFactura, TemporarySaveThenRestoreReplacingAppendingOrCancelled)
{
    linie(QStringLiteral("Salvat 1"), QStringLiteral("1"), QStringLiteral("10"));
    linie(QStringLiteral("Salvat 2"), QStringLiteral("2"), QStringLiteral("10"));
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Salvarea datelor a fost efectuata cu SUCCES"));
        f->SalveazaTemporar1Click();
    }

    struct Caz
    {
        const char *nume;
        int raspuns;
        QStringList linii;
        QString total;
    };
    // With 19 % VAT the saved lines come to 10 + 20 = 30, or 35,70, and the line "Nou" to 50, or
    // 59,50. Appending gives the sum of the two, 95,20.
    const std::vector<Caz> cazuri = {
        {"Cancel changes nothing", platform::ui::Cancel, {"Nou"}, "59,50"},
        {"YES replaces", platform::ui::Yes, {"Salvat 1", "Salvat 2"}, "35,70"},
        {"NO appends", platform::ui::No, {"Nou", "Salvat 1", "Salvat 2"}, "95,20"},
    };
    for (const Caz &caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        f->ListView2->clear();
        linie(QStringLiteral("Nou"), QStringLiteral("5"), QStringLiteral("10"));
        // A wrong position is set on purpose. The check below expects positions counted from 0 for
        // each answer, so this 7 must be 0 again even after Cancel.
        f->seteazaTextLinie(0, f->colPoz, QStringLiteral("7"));
        f->afiseazaTotaluri();
        testsupport::ScriptedDialogs raspunsuri;
        raspunsuri.expect(QStringLiteral("Deja aveti preluate produse in lista"), caz.raspuns);
        // The success message follows only a restore that took place; after Cancel it would be an
        // unexpected dialog.
        if (caz.raspuns != platform::ui::Cancel)
            raspunsuri.expect(QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES"));
        f->RefaDinTemporar1Click();
        // Checked inside the loop, so that a dialog that did not appear is reported under the
        // answer being tried.
        raspunsuri.verify();
        EXPECT_EQ(coloana(f->colDenumire), caz.linii);
        QStringList asteptate;
        for (int i = 0; i < caz.linii.size(); ++i)
            asteptate << QString::number(i);
        EXPECT_EQ(coloana(f->colPoz), asteptate);
        EXPECT_EQ(pozitii().size(), caz.linii.size());
        EXPECT_EQ(f->totalFactEB->text(), caz.total);
    }

    // A second save asks before replacing the first one.
    f->ListView2->clear();
    linie(QStringLiteral("Alta"));
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.answerNo(QStringLiteral("Deja exista 2 inregistrari salvate anterior"));
        f->SalveazaTemporar1Click();
    }
    // The table name ends in the user name set in SetUp. Two rows mean that the answer No kept the
    // first save and did not write the line "Alta".
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM temporarfsana")), QStringLiteral("2"));
}

TEST_F(LiniiFactura, ColumnWidthsAreSavedForTheUserAndAppliedAfterTheSettingsWindow)
{
    // The caption takes column 0 of the list widget, so each col index is one higher there. The
    // same shift applies to the column numbers stored in the settings table.
    f->ListView2->setColumnWidth(f->colGestiune + 1, 60);
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Modificare efectuata"), platform::ui::Ok, QStringLiteral("Mesaj"));
        f->SalveazaLatimeColoane1Click();
    }
    // Joins visibility and width in one text, so a single scalar checks both: "1/60" is a visible
    // column 60 wide.
    const QString rand = QStringLiteral(
        "SELECT vizibila || '/' || latime FROM setarecoloanegridfereastra WHERE denfereastra = 'facturaServFM' "
        "AND componenta = 'ListView2' AND username = 'ana' AND coloana = %1");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM setarecoloanegridfereastra "
                                            "WHERE denfereastra = 'facturaServFM' AND username = 'ana'")),
              QStringLiteral("38"));
    EXPECT_EQ(company.scalar(rand.arg(f->colGestiune + 1)), QStringLiteral("1/60"));
    EXPECT_EQ(company.scalar(rand.arg(f->colPoz + 1)), QStringLiteral("0/0")) << "a column without width is hidden";

    // The settings window opens on this user's rows of this list; on return
    // the saved widths are applied again.
    f->ListView2->setColumnWidth(f->colGestiune + 1, 150);
    // Starts at -1 so that a settings window that never opened can be told from one that opened
    // without rows.
    int randuriAfisate = -1;
    // The hook answers in place of the operator and inspects the window while it is open. The cast
    // gives null for any other dialog, and the test on setare turns that into a failed check
    // instead of a crash.
    testsupport::ModalHookGuard fereastra([&](QDialog *d) {
        auto *setare = qobject_cast<TsetareColoaneGridFereastraFM *>(d);
        EXPECT_NE(setare, nullptr);
        if (setare) {
            randuriAfisate = setare->Query1->recordCount();
            EXPECT_EQ(setare->listaLL->text(), QStringLiteral("Continut factura"));
            EXPECT_EQ(setare->componentaLL->text(), QStringLiteral("ListView2"));
        }
        return int(QDialog::Accepted);
    });
    f->SetareColoane1Click();
    EXPECT_EQ(randuriAfisate, 38);
    EXPECT_EQ(f->ListView2->columnWidth(f->colGestiune + 1), 60);
    EXPECT_TRUE(f->ListView2->isColumnHidden(f->colPoz + 1));
}

} // namespace
