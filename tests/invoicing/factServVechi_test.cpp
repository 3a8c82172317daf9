// The register of issued invoices: the list by period, kind and filters, the
// search by number, the sort and the colours, the commands enabled by the
// selected invoice, the condense levels, the print options and the opening
// from the main menu.
#include "invoicing/factServVechi.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/comenziRegistruFacturi.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"
#include "facturaCompusaFixtura.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An invoice saved by the invoice window: its ids and its lines' ids.
struct Emisa
{
    int idFactura = 0;
    // Taken from the link between invoice and document; it is 0 when there is no such link,
    // because an empty text converts to 0.
    int idDoc = 0;
    // In the order of the lines on the invoice.
    QList<int> idLinii;
};

// Fixture for the register's list and commands. A test composes invoices with factura(), sets the
// period and the kinds with perioada() and tipuri(), loads the list with BitBtn2Click() and
// compares numere(). Nothing is reloaded by tipuri() itself, so a change of kind shows after the
// next load.
class RegistruTest : public FacturaCompusaTest
{
protected:
    void SetUp() override
    {
        FacturaCompusaTest::SetUp();
        // Some tests switch these two options on, so each test starts with both off.
        principalFM()->optiune7 = 0;
        principalFM()->optiune131 = 0;
        // alfa is the default buyer of factura(). The two buyers differ in tax code and in having
        // a trade register number, so that the filter by persons or companies can tell them apart.
        alfa = firma({{"denfirma", "ALFA COM SRL"}, {"codfiscal", "RO1234567"}, {"nrregcom", "J12/345/2010"},
                      {"adrfirma", "STR. MARE 1"}});
        persoana = firma({{"denfirma", "POPESCU ION"}, {"codfiscal", "1800101123456"}, {"adrfirma", "SAT NOU"}});
        w = fsVechiFM();
    }

    // Composed in the invoice window and saved, numbered `nr`. An invoice on
    // delivery notes (FM) is made elsewhere: it is saved as an invoice and
    // only its kind is changed.
    Emisa factura(const QString &nr, const QString &tip = QStringLiteral("FS"), QDate data = QDate(2026, 3, 10),
                  std::function<void(FacturaCompusa &)> ajusteaza = {})
    {
        FacturaCompusa c;
        c.numar = nr;
        c.data = data;
        c.idFirma = alfa;
        c.proforma = tip == QLatin1String("FP");
        c.oferta = tip == QLatin1String("OF");
        // Runs after the defaults and before saving, so a test can replace what it needs, such as
        // the buyer. An empty function is skipped because calling one throws.
        if (ajusteaza)
            ajusteaza(c);
        Emisa e;
        e.idFactura = salveaza(c);
        if (tip == QLatin1String("FM"))
            company.exec("UPDATE factura SET tipdoc = 'FM' WHERE idfactura = :i", {{"i", e.idFactura}});
        e.idDoc = company.scalar("SELECT iddoc FROM doc_factura WHERE idfactura = :i", {{"i", e.idFactura}}).toInt();
        // The lines are looked up by document or by invoice, and the ids come back as one text in
        // line order, for example "7,8", split below into 7 and 8. With no lines the text is empty
        // and SkipEmptyParts keeps the list empty as well.
        const QString linii = company.scalar("SELECT string_agg(idreperaviz::text, ',' ORDER BY pozfact) FROM repereaviz "
                                             "WHERE iddoc = :d OR idfactura = :i",
                                             {{"d", e.idDoc}, {"i", e.idFactura}});
        for (const QString &l : linii.split(QLatin1Char(','), Qt::SkipEmptyParts))
            e.idLinii << l.toInt();
        return e;
    }
    // Cancelling is a command of its own: only the state is set here.
    void anuleaza(const Emisa &e)
    {
        company.exec("UPDATE factura SET ajunsa = 'A' WHERE idfactura = :i", {{"i", e.idFactura}});
    }
    // Every line left stock, as a saved invoice's lines do.
    void iesiriStoc(const Emisa &s)
    {
        // One movement per line, linked by the line's id. An invoice without them counts as not
        // yet taken out of stock, which the colours and the stock commands depend on.
        for (const int l : s.idLinii)
            company.insertRow("miscare", {{"iddoc", s.idDoc}, {"idreperaviz", l}});
    }
    // March 2026 by default, which holds the default invoice date of 10 March. Both ends belong to
    // the period: invoices of 1 and 31 March are listed. The query is built again after the dates
    // are set.
    void perioada(const QString &dela = QStringLiteral("01.03.2026"), const QString &panala = QStringLiteral("31.03.2026"))
    {
        w->delaEB->setText(dela);
        w->panalaEB->setText(panala);
        w->construiesteSqlLista();
    }
    // Sets all four boxes on every call, so no kind stays ticked from an earlier case.
    void tipuri(bool faraAvize, bool laAvize, bool proforme, bool oferte)
    {
        w->facturiFaraAvizeCB->setChecked(faraAvize);
        w->facturiLaAvizeCB->setChecked(laAvize);
        w->facturiProformeCB->setChecked(proforme);
        w->oferteCB->setChecked(oferte);
    }
    // The invoice numbers of the list, in its order.
    QStringList numere()
    {
        // Reads the rows by index, from top to bottom, so comparing the result checks the order of
        // the list too.
        QStringList n;
        const int c = w->fsVechiQ->fieldIndex("nrfactura");
        for (int r = 0; r < w->fsVechiQ->recordCount(); ++r)
            n << w->fsVechiQ->fieldAt(r, c).asString();
        return n;
    }
    // Makes the invoice the current row. It must be in the loaded list; if not, the failed ASSERT
    // leaves this helper but not the test.
    void selecteaza(int idFactura) { ASSERT_TRUE(w->fsVechiQ->locate("idfactura", idFactura)); }

    TfsVechiFM *w = nullptr;
    int alfa = 0;
    int persoana = 0;
};

TEST_F(RegistruTest, ListsThePeriodByKindOncePerInvoice)
{
    const Emisa a1 = factura("FSA1");
    // Outside the period, so it must be missing from each list below, even with all kinds ticked.
    factura("FSA2", "FS", QDate(2025, 12, 31));
    // A cancelled invoice stays in the list; it is marked by its description, not left out.
    anuleaza(factura("FSA3"));
    factura("FPP1", "FP", QDate(2026, 3, 5));
    factura("OFO1", "OF", QDate(2026, 3, 4));
    factura("FMM1", "FM", QDate(2026, 3, 31));
    // An invoice paid by a receipt is linked to the receipt's document too.
    const int chitanta = company.insertRow("doc", {{"tipdoc", "C"}, {"nrdoc", "CH1"}}, "iddoc").toInt();
    // Gives FSA1 a second linked document. A plain join on the links would show the invoice twice.
    company.insertRow("doc_factura", {{"iddoc", chitanta}, {"idfactura", a1.idFactura}});

    perioada();
    tipuri(true, false, false, false);
    w->BitBtn2Click();
    EXPECT_EQ(numere(), (QStringList{"FSA3", "FSA1"})); // same date: newest id first
    // The current row after loading is the first one, the cancelled FSA3.
    EXPECT_EQ(w->fsVechiQ->field("denfactura").asString(), "** ANULATA **");
    // 2 stands for a list by period and kind; the search by number leaves 1 here.
    EXPECT_EQ(w->modLista, 2);

    // Each kind alone, then all together. The last case also shows the order, newest date first:
    // 31 March, the two of 10 March by descending id, then 5 and 4 March.
    const struct
    {
        bool faraAvize, laAvize, proforme, oferte;
        QStringList asteptat;
    } cazuri[] = {
        {false, false, true, false, {"FPP1"}},
        {false, false, false, true, {"OFO1"}},
        {false, true, false, false, {"FMM1"}},
        {true, true, true, true, {"FMM1", "FSA3", "FSA1", "FPP1", "OFO1"}},
    };
    for (const auto &c : cazuri) {
        tipuri(c.faraAvize, c.laAvize, c.proforme, c.oferte);
        w->BitBtn2Click();
        EXPECT_EQ(numere(), c.asteptat);
    }

    // No kind ticked: the operator is told and the list stays as it was.
    tipuri(false, false, false, false);
    {
        testsupport::ScriptedDialogs d;
        d.expect("Bifati cel putin un tip de factura.", platform::ui::Ok, "Atentionare");
        w->BitBtn2Click();
    }
    // The five rows of the last case above are still there after the refusal.
    EXPECT_EQ(numere().size(), 5);
    // An empty date box: nothing happens.
    w->delaEB->clear();
    // This kind alone would give two rows, so the five counted below prove that the empty date
    // stopped the load.
    tipuri(true, false, false, false);
    w->BitBtn2Click();
    EXPECT_EQ(numere().size(), 5);
}

TEST_F(RegistruTest, FiltersNarrowTheList)
{
    // The three invoices have consecutive dates, so the expected lists run from FSB3 down to FSB1.
    // This one is worth 50 before VAT, below the limit of 100 used by the value filters.
    factura("FSB1", "FS", QDate(2026, 3, 1), [](FacturaCompusa &c) {
        c.linii = {LinieCompusa("LAPTE INTEGRAL PRAF", "1", "50", "19")};
    });
    // Differs from the others in its buyer, a person, and in its value of 2 x 100 = 200.
    factura("FSB2", "FS", QDate(2026, 3, 2), [&](FacturaCompusa &c) {
        c.idFirma = persoana;
        c.linii = {LinieCompusa("PAINE", "2", "100", "9")};
    });
    factura("FSB3", "FS", QDate(2026, 3, 3), [](FacturaCompusa &c) { c.observatii = "livrare urgenta la depozit"; });
    // Marks FSB3 as already exported. The number and the tax code are stored here with extra
    // spaces, so the match has to ignore them.
    company.exec("INSERT INTO anaf_efactura (nr_factura, cif_beneficiar) VALUES (' FSB3', 'RO 1234567')");
    perioada();
    tipuri(true, false, false, false);

    // The text filters take words separately: "alfa srl" finds ALFA COM SRL and "lapte praf" finds
    // LAPTE INTEGRAL PRAF, though neither text occurs there in one piece. Letter case and outer
    // spaces do not matter.
    const struct
    {
        // Named in the failure message through SCOPED_TRACE, since the cases share the same check.
        const char *nume;
        // Sets the filter of this case alone, after the loop has put the others back to neutral.
        std::function<void()> seteaza;
        QStringList asteptat;
    } cazuri[] = {
        {"buyer words", [&] { w->beneficiarEB->setText("  alfa srl "); }, {"FSB3", "FSB1"}},
        {"product words", [&] { w->denProdusEB->setText("lapte praf"); }, {"FSB1"}},
        {"remarks", [&] { w->observatiiEB->setText("urgenta depozit"); }, {"FSB3"}},
        {"value at least", [&] { w->valoareBonEB->setText("100"); }, {"FSB3", "FSB2"}},
        {"value below", [&] { w->valoareBonEB->setText("100"); w->semnCBX->setCurrentText("<"); }, {"FSB1"}},
        {"persons", [&] { w->pfRB->setChecked(true); }, {"FSB2"}},
        {"companies", [&] { w->pjRB->setChecked(true); }, {"FSB3", "FSB1"}},
        {"not yet exported", [&] { w->neexportateEFacturaCB->setChecked(true); }, {"FSB2", "FSB1"}},
        {"issuing user", [&] { w->usernameEB->setText("nimeni"); }, {}},
    };
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Clears what the previous case typed. Without this the filters would add up and a list
        // could be short for the wrong reason.
        for (QLineEdit *e : {w->beneficiarEB, w->denProdusEB, w->observatiiEB, w->valoareBonEB, w->usernameEB})
            e->clear();
        // The first sign in the box is the one that the "value at least" case relies on.
        w->semnCBX->setCurrentIndex(0);
        // The choice that lists both persons and companies.
        w->RadioButton3->setChecked(true);
        w->neexportateEFacturaCB->setChecked(false);
        c.seteaza();
        w->BitBtn2Click();
        EXPECT_EQ(numere(), c.asteptat);
    }
}

TEST_F(RegistruTest, SplitByVatRateGivesOneRowPerRateInRateOrder)
{
    // The line at 19% is entered before the one at 9%, so finding 9 in the first row shows sorting
    // by rate and not by line.
    factura("FSC1", "FS", QDate(2026, 3, 1), [](FacturaCompusa &c) {
        c.linii = {LinieCompusa("A", "1", "100", "19"), LinieCompusa("B", "1", "100", "9")};
    });
    perioada();
    tipuri(true, false, false, false);
    w->defalcatCB->setChecked(true);
    // setChecked() does not emit clicked(), so the handler is called by hand. It reloads the list
    // itself: no BitBtn2Click() is needed.
    w->defalcatCBClick();
    ASSERT_EQ(w->fsVechiQ->recordCount(), 2);
    EXPECT_EQ(w->fsVechiQ->fieldAt(0, w->fsVechiQ->fieldIndex("cotatvapozitie")).asFloat(), 9);
    // The row for 19% holds its own total, 100 + 19 = 119, and not the total of the whole invoice.
    EXPECT_EQ(w->fsVechiQ->fieldAt(1, w->fsVechiQ->fieldIndex("totalcutvapozitie")).asFloat(), 119);
}

TEST_F(RegistruTest, SearchByNumberExactOrContainedNeverFindsOffers)
{
    factura("FS5");
    // Dated years before the period set below, yet it must be found: the search by number does not
    // look at the period.
    factura("FS15", "FS", QDate(2020, 1, 1));
    factura("FPX5", "FP");
    factura("OF5", "OF");
    perioada();

    const struct
    {
        // The first case has outer spaces and small letters and must still match exactly. The
        // second finds the numbers containing 5 except the offer's. The third asks for the offer
        // by its full number and finds nothing.
        const char *text;
        bool exact;
        QStringList asteptat;
    } cazuri[] = {{" fs5 ", true, {"FS5"}}, {"5", false, {"FS5", "FS15", "FPX5"}}, {"OF5", true, {}}};
    for (const auto &c : cazuri) {
        w->Edit1->setText(c.text);
        w->cautareExactaCB->setChecked(c.exact);
        w->okBBClick();
        QStringList gasite = numere();
        QStringList asteptat = c.asteptat;
        // Both sides are sorted because this test is about what is found, not in which order.
        gasite.sort();
        asteptat.sort();
        EXPECT_EQ(gasite, asteptat) << c.text;
        // Holds after the "contained" search too, which began with the box cleared: the search
        // ticks it again, so exact search is what the operator finds next time.
        EXPECT_TRUE(w->cautareExactaCB->isChecked());
        EXPECT_EQ(w->modLista, 1);
    }
}

TEST_F(RegistruTest, TitleClickSortsAscendingAndRowsAreColouredByState)
{
    // FSD2 is dated before FSD1, so the order by date and the order by number differ and the sort
    // can be seen.
    const Emisa b = factura("FSD2", "FS", QDate(2026, 3, 1));
    iesiriStoc(b);
    const Emisa a = factura("FSD1", "FS", QDate(2026, 3, 2));
    anuleaza(a);
    iesiriStoc(a);
    const Emisa c = factura("FSD3", "FS", QDate(2026, 3, 3), [](FacturaCompusa &c) { c.modTva = 5; });
    perioada();
    tipuri(true, false, false, false);
    w->BitBtn2Click();
    EXPECT_EQ(numere(), (QStringList{"FSD3", "FSD1", "FSD2"}));
    // Selected before sorting to check, two lines further on, that the same invoice is still
    // current in its new place.
    selecteaza(b.idFactura);
    w->DBGrid1TitleClick(2); // "Nr. doc."
    EXPECT_EQ(numere(), (QStringList{"FSD1", "FSD2", "FSD3"}));
    EXPECT_EQ(w->fsVechiQ->field("idfactura").asInteger(), b.idFactura);

    // Lines still in stock: info background; cancelled: red; VAT type 5: fuchsia.
    const TfsVechiFM::CuloriRand ca = w->DBGrid1DrawColumnCell(0), cb = w->DBGrid1DrawColumnCell(1),
                                 cc = w->DBGrid1DrawColumnCell(2);
    // After the sort row 0 is the cancelled FSD1, row 1 the plain FSD2 and row 2 FSD3, which has
    // VAT type 5 and no stock movements.
    EXPECT_EQ(ca.font, QColor(Qt::red));
    // An invalid colour means that the row keeps the grid's own one. FSD1 has movements, so it
    // gets no background, just the red text.
    EXPECT_FALSE(ca.fundal.isValid());
    EXPECT_FALSE(cb.fundal.isValid());
    EXPECT_FALSE(cb.font.isValid());
    EXPECT_TRUE(cc.fundal.isValid());
    EXPECT_EQ(cc.font, QColor(Qt::magenta));

    // A one-row list does not sort.
    w->Edit1->setText("FSD2");
    w->okBBClick();
    // The list has to stay as it is when there is nothing to sort.
    w->DBGrid1TitleClick(6);
    EXPECT_EQ(numere(), (QStringList{"FSD2"}));
}

TEST_F(RegistruTest, CommandsFollowTheSelectedInvoice)
{
    const Emisa fs = factura("FSE1");
    iesiriStoc(fs);
    const Emisa fp = factura("FPE1", "FP");
    const Emisa fm = factura("FME1", "FM");
    // Marks FME1 as having VAT on collection, which the commands checked at the end of the test
    // depend on.
    company.exec("UPDATE factura SET tvalaincasare = 1 WHERE idfactura = :i", {{"i", fm.idFactura}});
    iesiriStoc(fm);
    perioada();
    tipuri(true, true, true, false);
    w->BitBtn2Click();

    const QString proforma = "GenereazaFacturapebazauneiFacturiProforme1";
    const QString proformaTeren = "GenereazaFacturaPeTerenpebazauneiFacturiProforme1";
    const QString duplica = "GenereazaFacturacuacelasicontinut1";
    const QString duplicaTeren = "GenereazaFacturaPeTerencuacelasicontinut1";
    const struct
    {
        // The proforma appears twice, with option 7 off and on, because its second command needs
        // that option.
        int idFactura;
        int optiune7;
        // Expected state of the commands: the two made from a proforma, the two duplicates, which
        // share one value, and the stock exit. The exit is offered for FPE1 alone, the one
        // document without movements; undoing it is offered for the others.
        bool proforma, proformaTeren, duplica, scade;
    } cazuri[] = {
        {fp.idFactura, 0, true, false, false, true},
        {fp.idFactura, 1, true, true, false, true},
        {fm.idFactura, 1, false, false, false, false},
        {fs.idFactura, 0, false, false, true, false},
    };
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.idFactura);
        principalFM()->optiune7 = c.optiune7;
        selecteaza(c.idFactura);
        // Stands for opening the menu, when the commands are set for the current invoice; it has
        // to come after the selection and the option.
        w->PopupMenu1Popup();
        // activDupaRegula() gives what the rule decides for the command; isEnabled(), checked
        // further down, is the state that the operator meets.
        EXPECT_EQ(TfsVechiFM::activDupaRegula(w->comanda(proforma)), c.proforma);
        EXPECT_EQ(TfsVechiFM::activDupaRegula(w->comanda(proformaTeren)), c.proformaTeren);
        EXPECT_EQ(TfsVechiFM::activDupaRegula(w->comanda(duplica)), c.duplica);
        EXPECT_EQ(TfsVechiFM::activDupaRegula(w->comanda(duplicaTeren)), c.duplica);
        EXPECT_EQ(TfsVechiFM::activDupaRegula(w->comanda("SCADEDINSTOC1")), c.scade);
        EXPECT_EQ(TfsVechiFM::activDupaRegula(w->comanda("NUSCADEdinstoc1")), !c.scade);
        // The commands are wired: enabled exactly when their rule allows them.
        EXPECT_EQ(w->comanda(proforma)->isEnabled(), c.proforma);
        EXPECT_EQ(w->comanda(duplica)->isEnabled(), c.duplica);
    }

    // The format command follows the kind; VAT on collection needs option 131.
    selecteaza(fm.idFactura);
    EXPECT_FALSE(TfsVechiFM::activDupaRegula(w->comanda("ModificaFormatulFacturii1")));
    // FME1 carries the mark for VAT on collection, but with option 131 off the command to remove
    // it is not available.
    EXPECT_FALSE(TfsVechiFM::activDupaRegula(w->comanda("NUscriepefacturaTVALAINCASARE1")));
    principalFM()->optiune131 = 1;
    // FME1 is already selected, so going to another invoice and back makes a real change of row
    // after the option was switched on.
    selecteaza(fs.idFactura);
    selecteaza(fm.idFactura);
    EXPECT_TRUE(TfsVechiFM::activDupaRegula(w->comanda("NUscriepefacturaTVALAINCASARE1")));
    // An invoice that has the mark offers its removal and not its setting. For FSE1, which has no
    // mark, setting is offered, as checked below.
    EXPECT_FALSE(TfsVechiFM::activDupaRegula(w->comanda("ScriepefacturaselectataTVALAINCASARE1")));
    selecteaza(fs.idFactura);
    EXPECT_TRUE(TfsVechiFM::activDupaRegula(w->comanda("ModificaFormatulFacturii2")));
    EXPECT_TRUE(TfsVechiFM::activDupaRegula(w->comanda("ScriepefacturaTVALAINCASARE1")));
    // The e-invoice exports are always there.
    EXPECT_TRUE(w->comanda("ExportaFacturainXMLformatUBL1")->isEnabled());
    EXPECT_TRUE(w->comanda("ExportaFacturainXMLformatUBL2")->isEnabled());
}

TEST_F(RegistruTest, CondenseLevelIsStoredAndTheCurrentOneDisabled)
{
    const Emisa s = factura("FSF1");
    // A free text row belonging to the invoice, in the table that the last check reads. Changing
    // the level must not remove it.
    company.insertRow("reperefact", {{"idfactura", s.idFactura}, {"tiprepfact", "t"}, {"denrepfact", "text liber"}});
    perioada();
    tipuri(true, false, false, false);
    w->BitBtn2Click();
    // Opens the menu so that the states are refreshed, then returns them for normal, level 1 and
    // level 2. The level in force is the disabled one, so {false, true, true} means normal.
    auto activ = [&] {
        w->PopupMenu1Popup();
        return QList<bool>{w->comanda("Normal1")->isEnabled(), w->comanda("Restransenivel11")->isEnabled(),
                           w->comanda("FoarterestranseNivel21")->isEnabled()};
    };
    EXPECT_EQ(activ(), (QList<bool>{false, true, true}));
    // The detail band gets lower as the level rises: 24 for normal, 18 for level 1 and 14 for
    // level 2.
    EXPECT_EQ(w->calculeazaInaltimeBandaDetaliu(), 24);
    w->comanda("FoarterestranseNivel21")->trigger();
    EXPECT_EQ(activ(), (QList<bool>{true, true, false}));
    EXPECT_EQ(w->calculeazaInaltimeBandaDetaliu(), 14);
    w->Restransenivel12Click(); // the window menu's twin
    EXPECT_EQ(w->calculeazaInaltimeBandaDetaliu(), 18);
    w->Normal1Click();
    // Back at normal through the handler; the menu follows although the command itself was not
    // triggered.
    EXPECT_EQ(activ(), (QList<bool>{false, true, true}));
    // All the kinds of rows left for the invoice as one text. Just "t" means that the free text is
    // still there and that the return to normal leaves no other row behind.
    EXPECT_EQ(company.scalar("SELECT string_agg(tiprepfact, ',') FROM reperefact WHERE idfactura = :i",
                             {{"i", s.idFactura}}),
              "t");
}

TEST_F(RegistruTest, PrintOptions)
{
    w->duplicatCB->setChecked(true);
    // Called by hand, as setChecked() does not emit clicked(). Ticking the box makes the text
    // editable; unticking locks it again with the standard word in it.
    w->duplicatCBClick();
    EXPECT_FALSE(w->duplicatEB->isReadOnly());
    w->duplicatCB->setChecked(false);
    w->duplicatCBClick();
    EXPECT_TRUE(w->duplicatEB->isReadOnly());
    EXPECT_EQ(w->duplicatEB->text(), "DUPLICAT");

    // Starts from blue so that the result can be told from a value left unchanged: giving up the
    // colour choice resets to black and does not keep the former colour.
    w->culoareFactura = Qt::blue;
    testsupport::ModalHookGuard anuleaza([](QDialog *) { return int(QDialog::Rejected); });
    w->culoareLLClick();
    EXPECT_EQ(w->culoareFactura, QColor(Qt::black));
    EXPECT_EQ(w->culoareLL->palette().color(QPalette::Window), QColor(Qt::black));
}

TEST_F(RegistruTest, OpensOnTheLastSixtyDaysAndFitsA1366x768Screen)
{
    // Taken from the application's calendar, so that the invoices are dated from the same day that
    // the register uses for its period.
    const QDate azi = calendarFM()->citesteData();
    // Three, 40 and 90 days back: the first two fall within the sixty days, the third does not.
    factura("FSR1", "FS", azi.addDays(-3));
    factura("FSR2", "FS", azi.addDays(-40), [&](FacturaCompusa &c) { c.idFirma = persoana; });
    factura("FSR3", "FS", azi.addDays(-90));
    w->show();
    // Showing the window is what fills in the period; the test has not typed a date.
    EXPECT_EQ(w->delaEB->text(), azi.addDays(-60).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(w->panalaEB->text(), azi.toString(QStringLiteral("dd.MM.yyyy")));
    w->BitBtn2Click();
    EXPECT_EQ(numere(), (QStringList{"FSR1", "FSR2"}));
    // Delivers the pending layout events, so that the sizes below are the final ones.
    QCoreApplication::sendPostedEvents();
    EXPECT_LE(w->width(), 1366);
    // Leaves 40 of the 768 pixels of the screen's height unused by the window.
    EXPECT_LE(w->height(), 728);
    // The layout's own minimum has to fit as well, or the window could not be kept at this height.
    // The grid must still get at least 200 pixels of it.
    EXPECT_LE(w->minimumSizeHint().height(), 728);
    EXPECT_GE(w->DBGrid1->height(), 200);
    // Optional: when the variable names a file, a picture of the window is saved there. The test's
    // result does not depend on it.
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN_REGISTRU");
    if (!ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));
    w->close();
}

TEST_F(RegistruTest, TheEInvoiceFolderCommandStoresTheChosenFolder)
{
    QAction *comanda = w->comanda(QStringLiteral("SeteazaDosarEFactura1"));
    ASSERT_TRUE(comanda);
    EXPECT_TRUE(comanda->isEnabled());
    // Opening the menu disables the submenus with no command to choose; the
    // e-invoice one and the e-transport one (its list of declarations) stay.
    Q_EMIT w->PopupMenu1->aboutToShow();
    QStringList dezactivate, active;
    // Looks at submenus alone; plain commands have no menu() and are skipped.
    for (QAction *a : w->PopupMenu1->actions()) {
        if (a->menu())
            (a->isEnabled() ? active : dezactivate) << a->text();
    }
    EXPECT_TRUE(active.contains(QStringLiteral("E-Transport"))) << active.join(',').toStdString();
    EXPECT_TRUE(active.contains(QStringLiteral("E-Factura"))) << active.join(',').toStdString();
    // Gives the setting a known old value, which must then be proposed to whoever chooses the
    // folder.
    company.exec("UPDATE edisetari SET valoaresetareedi = '/tmp/vechi' WHERE idsetareedi = 4");
    QString propus;
    // Replaces the folder dialog: it receives the folder in force and returns the chosen one. The
    // answer ends in a slash on purpose, and both the message and the stored value must come
    // without it.
    w->alegeDosarEFactura = [&](const QString &actual) {
        propus = actual;
        return QStringLiteral("/tmp/efactura/nou/");
    };
    {
        testsupport::ScriptedDialogs d;
        d.expect("/tmp/efactura/nou");
        comanda->trigger();
    }
    EXPECT_EQ(propus, "/tmp/vechi");
    EXPECT_EQ(company.scalar("SELECT valoaresetareedi FROM edisetari WHERE idsetareedi = 4"), "/tmp/efactura/nou");
    // Cancelled: nothing changes.
    w->alegeDosarEFactura = [](const QString &) { return QString(); };
    // An empty answer means that the choice was given up. No dialog is scripted here, and the
    // stored folder must stay the one set before.
    comanda->trigger();
    EXPECT_EQ(company.scalar("SELECT valoaresetareedi FROM edisetari WHERE idsetareedi = 4"), "/tmp/efactura/nou");
    // Takes the test's answer out of the window again, so it is not used by a later command.
    w->alegeDosarEFactura = nullptr;
}

TEST_F(RegistruTest, OffersCommandOpensTheRegisterWithOffersAndInvoicesTicked)
{
    factura("FSG1");
    factura("OFG1", "OF");
    // factura() dates its invoices in March 2026, while the register opened from the menu lists
    // the last sixty days. Moving them to the current day keeps the test independent of when it
    // runs.
    company.exec("UPDATE factura SET datafactura = CURRENT_DATE");
    // Ties the menu commands to the register, so it has to come before the command is run by name.
    leagaComenziRegistruFacturi();
    // The checks on the list sit inside the hook and would be skipped without a failure if no
    // window opened; this flag makes that case fail.
    bool afisat = false;
    testsupport::ModalHookGuard arata([&](QDialog *d) {
        // The hook shows the window itself and lets the events run, so the list is loaded as on a
        // real opening before it is read.
        d->show();
        QCoreApplication::processEvents();
        afisat = true;
        QStringList n = numere();
        // Sorted because both invoices have the same date and their order is not what is tested.
        n.sort();
        EXPECT_EQ(n, (QStringList{"FSG1", "OFG1"}));
        d->hide();
        return 0;
    });
    principalFM()->executaComanda("VizualizareOFERTE1");
    EXPECT_TRUE(afisat);
    // The boxes are read after the window has closed: the command ticks offers and leaves invoices
    // ticked, which is why both numbers were listed.
    EXPECT_TRUE(w->oferteCB->isChecked());
    EXPECT_TRUE(w->facturiFaraAvizeCB->isChecked());
}

} // namespace
