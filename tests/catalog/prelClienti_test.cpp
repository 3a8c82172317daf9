// The partner window: search by each field, the client and supplier filters,
// closed partners, work points, the birthday filter, the row limit with the
// title click, and the picker members published on closing.
#include "catalog/prelClienti.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The tests fill a company database with partners, contacts, work points, documents and payments,
// then drive the partner window as a user would and compare the names it lists. Rows go in before
// show() or afiseazaBBClick(), because that is when the list is read; after a filter is set by
// hand, the button click applies it. Moving the current row with locate() updates the panels and
// menus, and closing the window copies that row into the picker members. The row limit and the
// user live in principalFM(), outside the window, so SetUp gives them a known value before a test
// changes them.
class ParteneriTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The connection, user, option and formats are in place before the window is fetched at
        // the end of SetUp, so whatever it reads while being built is already there.
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        // 0 lists all rows; the row limit test puts 2 here and gets two of its three partners.
        // Setting it in SetUp makes a test start unlimited whatever ran before it.
        principalFM()->optiune175 = 0;
        platform::formatSettings() = utilityFM()->setariFormat;
        w = prelClientiFM();
    }
    void TearDown() override
    {
        // The fixture borrows w and does not delete it. The window goes here, while company is
        // still alive, because members of the fixture are destroyed after TearDown.
        platform::ui::destroyAllInstances();
    }

    // The third argument of insertRow names the key column, whose new value comes back as text and
    // is turned into the id that the other tables refer to.
    int firma(const QVariantMap &valori) { return company.insertRow("firma", valori, "idfirma").toInt(); }
    // Works on a copy because the caller's map is const; the idfirma put in here ties the contact
    // to the partner made by firma().
    void persoana(int idFirma, const QVariantMap &valori)
    {
        QVariantMap v = valori;
        v.insert("idfirma", idFirma);
        company.insertRow("firmapersoanecontact", v, "idfirmapersoanecontact");
    }
    // The partner names of the list, in its order (one per row).
    QStringList lista()
    {
        QStringList nume;
        // The column is looked up once and the rows are read by number, so the loop needs no
        // stepping of the current row, which the panels and the picker depend on.
        const int col = w->listaFirmeQ->fieldIndex("denfirma");
        for (int r = 0; r < w->listaFirmeQ->recordCount(); ++r)
            nume << w->listaFirmeQ->fieldAt(r, col).asString();
        return nume;
    }
    // Empties all six search boxes, so that a search case is judged by the one box it fills.
    void golesteCautarea()
    {
        for (QLineEdit *e : {w->Edit1, w->Edit2, w->cautaPersoanaContactEB, w->cautaTelefonEB, w->cautaEmailEB,
                             w->cautaCardEB})
            e->clear();
    }

    testsupport::CompanyDatabase company;
    TprelClientiFM *w = nullptr;
};

TEST_F(ParteneriTest, SearchFindsPartnersByEachField)
{
    // No searched value occurs in both partners, so a hit tells which field matched.
    const int alfa = firma({{"denfirma", "ALFA COM SRL"}, {"codfiscal", "RO111"}, {"adrfirma", "STR. MARE 1"}});
    const int beta = firma({{"denfirma", "BETA TRADE SA"}, {"codfiscal", "RO222"}, {"adrfirma", "BD. MIC 5"}});
    firma({{"denfirma", "GAMMA"}}); // no address, no fiscal code
    persoana(alfa, {{"numeprenume", "Ion Popescu"}, {"telefon", "0722 111 222"}, {"email", "ion@alfa.ro"},
                    {"cardfidelitate", "CARD77"}});
    persoana(beta, {{"numeprenume", "Maria Ionescu"}, {"telefon", "0744 000 000"}, {"email", "maria@beta.ro"},
                    {"cardfidelitate", "k-100"}});
    w->show();
    // GAMMA has no address, fiscal code or contact and must still be listed: joining the contacts
    // must not drop a partner that has none. The names come in alphabetical order.
    EXPECT_EQ(lista(), QStringList({"ALFA COM SRL", "BETA TRADE SA", "GAMMA"}));

    // One search: the box to fill, the text and the names expected. Among the cases, "popescu"
    // finds "Ion Popescu" and "K-1" finds "k-100", so letter case does not count in those boxes
    // and part of the value is enough. "RO222" typed in Edit1 finds a partner by its fiscal code.
    struct Caz
    {
        QLineEdit *caseta;
        const char *text;
        QStringList gasite;
    } cazuri[] = {
        {w->Edit1, "ALFA", {"ALFA COM SRL"}},
        {w->Edit1, "RO222", {"BETA TRADE SA"}},
        {w->Edit1, "ALFA SRL", {"ALFA COM SRL"}},  // the words in their order, anything between
        {w->Edit1, "SRL ALFA", {}},
        {w->Edit1, "50%", {}},                    // typed text is a value, not SQL
        {w->Edit2, "MARE", {"ALFA COM SRL"}},
        {w->cautaPersoanaContactEB, "popescu", {"ALFA COM SRL"}},
        {w->cautaTelefonEB, "111 222", {"ALFA COM SRL"}},
        {w->cautaEmailEB, "beta", {"BETA TRADE SA"}},
        {w->cautaCardEB, "K-1", {"BETA TRADE SA"}},
        {w->cautaCardEB, "x' OR '1'='1", {}},
    };
    for (const Caz &c : cazuri) {
        // Without this the text of the previous case would go on filtering and could empty the
        // list for the wrong reason.
        golesteCautarea();
        c.caseta->setText(QString::fromUtf8(c.text));
        // A change of text does not run the list at all lengths (two characters in Edit1 do not),
        // so the click makes the cases independent of how long their text is.
        w->afiseazaBBClick();
        EXPECT_EQ(lista(), c.gasite) << c.text;
    }
}

TEST_F(ParteneriTest, ClientsAndSuppliersComeFromTheirDocumentsAndPayments)
{
    // Four partners have one kind of trace each, sale document, receipt, money in and money out,
    // and the fifth has none, so it belongs to neither filter.
    const int a = firma({{"denfirma", "A FACTURA"}});
    const int b = firma({{"denfirma", "B NIR"}});
    const int c = firma({{"denfirma", "C INCASARE"}});
    const int d = firma({{"denfirma", "D PLATA"}});
    firma({{"denfirma", "E NIMIC"}});
    company.insertRow("doc", {{"tipdoc", "FP"}, {"idfirma", a}, {"datadoc", "2024-03-01"}}, "iddoc");
    // Older than the invoice above, so this is the date that the check on datainfiintare expects.
    company.insertRow("doc", {{"tipdoc", "AE"}, {"idfirma", a}, {"datadoc", "2023-05-02"}}, "iddoc");
    company.insertRow("doc", {{"tipdoc", "NIR"}, {"idfirma", b}, {"datadoc", "2024-01-01"}}, "iddoc");
    // In plati the operation decides the side: idoperatiune 1 makes C a client, and 2 makes D a
    // supplier.
    company.insertRow("plati", {{"idoperatiune", 1}, {"idfirma", c}}, "idplata");
    company.insertRow("plati", {{"idoperatiune", 2}, {"idfirma", d}}, "idplata");
    w->show();
    w->clientiRB->setChecked(true);
    w->afiseazaBBClick();
    EXPECT_EQ(lista(), QStringList({"A FACTURA", "C INCASARE"}));
    w->furnizoriRB->setChecked(true);
    w->afiseazaBBClick();
    EXPECT_EQ(lista(), QStringList({"B NIR", "D PLATA"}));
    w->toateRB->setChecked(true);
    // The column datainfiintare is read below, so the box is ticked before the list is run again.
    w->afiseazaDataPreluareCB->setChecked(true);
    w->afiseazaBBClick();
    // E NIMIC has no document to take a date from and still has to be listed with the others.
    EXPECT_EQ(lista().size(), 5);
    ASSERT_TRUE(w->listaFirmeQ->locate("denfirma", "A FACTURA"));
    // A FACTURA has documents of 2024-03-01 and 2023-05-02; the earlier one is shown, written with
    // the day first.
    EXPECT_EQ(w->listaFirmeQ->field("datainfiintare").asString(), "02.05.2023");
}

TEST_F(ParteneriTest, ClosedPartnersShowOnlyOnRequestAndRowsAreDrawnByState)
{
    firma({{"denfirma", "DESCHISA"}});
    // An enddate is what makes a partner closed; it then stays out of the list until
    // firmeInchiseCB is ticked.
    const int inchisa = firma({{"denfirma", "INCHISA"}, {"enddate", "2024-01-01"}});
    const int blocata = firma({{"denfirma", "BLOCATA"}, {"blocata", 1}});
    // The blocked partner gets a work point on purpose. A work point alone draws the row bold, as
    // for CU PUNCT, so the expected italic without bold shows that the blocked state takes
    // precedence.
    company.insertRow("firmapunctlucru", {{"idfirma", blocata}, {"adrfirmapunctlucru", "DEPOZIT"}},
                      "idfirmapunctlucru");
    const int cuPunct = firma({{"denfirma", "CU PUNCT"}});
    company.insertRow("firmapunctlucru", {{"idfirma", cuPunct}, {"adrfirmapunctlucru", "MAGAZIN"}},
                      "idfirmapunctlucru");
    w->show();
    EXPECT_EQ(lista(), QStringList({"BLOCATA", "CU PUNCT", "DESCHISA"}));
    w->firmeInchiseCB->setChecked(true);
    w->afiseazaBBClick();
    EXPECT_EQ(lista(), QStringList({"BLOCATA", "CU PUNCT", "DESCHISA", "INCHISA"}));

    struct Caz
    {
        const char *nume;
        bool rosu;
        bool ingrosat;
        bool cursiv;
    } cazuri[] = {{"DESCHISA", false, false, false},
                  {"INCHISA", true, false, false},
                  {"CU PUNCT", false, true, false},
                  {"BLOCATA", false, false, true}};
    for (const Caz &c : cazuri) {
        // lista() has one entry per row, so the position of the name is also the row number that
        // the drawing handler takes.
        const int rand = lista().indexOf(c.nume);
        // The handler changes the font and colour it is given, so they start fresh for each row;
        // otherwise the red or bold of one case would carry over to the next.
        QFont font;
        QColor culoare(Qt::black);
        w->DBGrid1DrawColumnCell(rand, font, culoare);
        EXPECT_EQ(culoare == QColor(Qt::red), c.rosu) << c.nume;
        EXPECT_EQ(font.bold(), c.ingrosat) << c.nume;
        EXPECT_EQ(font.italic(), c.cursiv) << c.nume;
    }
    Q_UNUSED(inchisa);
    // The blocked partner's warning panel and menu state follow the current row.
    ASSERT_TRUE(w->listaFirmeQ->locate("denfirma", "BLOCATA"));
    // locate() moved the current row, and that alone must update the panel. isHidden() reads the
    // widget's own state and does not depend on its parents being on screen.
    EXPECT_FALSE(w->firmaBlocataPanel->isHidden());
    // The two menu items work in opposite states: this one is enabled on a blocked partner,
    // afiseazaBlocataMI on one that is not.
    EXPECT_TRUE(w->nuAfiseazaBlocataMI->isEnabled());
    ASSERT_TRUE(w->listaFirmeQ->locate("denfirma", "DESCHISA"));
    EXPECT_TRUE(w->firmaBlocataPanel->isHidden());
    EXPECT_TRUE(w->afiseazaBlocataMI->isEnabled());
}

TEST_F(ParteneriTest, PickerPublishesThePartnerAndTheWorkPointOfTheRowAtClose)
{
    // The partner's county is CJ while its work points are in B, so a mix-up of the two sets of
    // picker members would show.
    const int cuPuncte = firma({{"denfirma", "LANT SRL"}, {"codfiscal", "RO500"}, {"nrregcom", "J12/1/2000"},
                                {"adrfirma", "STR. UNU 1"}, {"codjudet", "CJ"}, {"codtara", "RO"},
                                {"mesajfirma", "Plateste la 30 zile"}});
    // Keeps the ids of the work points in order of insertion; puncte.at(1) is LANT MAGAZIN 2.
    QList<int> puncte;
    for (const char *den : {"LANT MAGAZIN 1", "LANT MAGAZIN 2", "LANT MAGAZIN 3"}) {
        puncte << company.insertRow("firmapunctlucru", {{"idfirma", cuPuncte}, {"denfirmapunctlucru", den},
                                                        {"adrfirmapunctlucru", QString(QString(den) + " ADR")},
                                                        {"codfiscalpunctlucru", "RO500"},
                                                        {"nrregcompunctlucru", "J12/1/2000"},
                                                        {"codjudetpunctlucru", "B"}, {"codtarapunctlucru", "RO"}},
                                     "idfirmapunctlucru")
                      .toInt();
    }
    // A work point marked nuafisapunctlucru gets no row of its own, which is why LANT SRL appears
    // three times below and not four.
    company.insertRow("firmapunctlucru", {{"idfirma", cuPuncte}, {"nuafisapunctlucru", 1}}, "idfirmapunctlucru");
    const int simpla = firma({{"denfirma", "SIMPLA SRL"}, {"codjudet", "B"}});

    w->show();
    // The list has one row per shown work point, and a single row for a partner without any.
    EXPECT_EQ(lista(), QStringList({"LANT SRL", "LANT SRL", "LANT SRL", "SIMPLA SRL"}));
    // The partner name is the same on three rows, so the work point id is needed to reach the
    // middle one.
    ASSERT_TRUE(w->listaFirmeQ->locate("idfirmapunctlucru", puncte.at(1)));
    // The label joins the partner's name with the work point's address, not with its name.
    EXPECT_EQ(w->Label11->text(), "LANT SRL Punct Lucru : LANT MAGAZIN 2 ADR");
    w->close();
    EXPECT_EQ(w->idFirmaAleasa, cuPuncte);
    EXPECT_EQ(w->denFirmaAleasa, "LANT SRL");
    EXPECT_EQ(w->codFiscalFirmaAleasa, "RO500");
    EXPECT_EQ(w->nrRegComFirmaAleasa, "J12/1/2000");
    EXPECT_EQ(w->adresaFirmaAleasa, "STR. UNU 1");
    // The partner's county is published by name, CJ becoming CLUJ, whereas the work point's county
    // further down stays a code.
    EXPECT_EQ(w->judetFirmaAleasa, "CLUJ");
    EXPECT_EQ(w->mesajFirmaAleasa, "Plateste la 30 zile");
    EXPECT_EQ(w->idPunctLucruAles, puncte.at(1));
    EXPECT_EQ(w->denPunctLucruAles, "LANT MAGAZIN 2");
    EXPECT_EQ(w->adresaPunctLucruAles, "LANT MAGAZIN 2 ADR");
    EXPECT_EQ(w->codFiscalPunctLucruAles, "RO500");
    EXPECT_EQ(w->nrRegComPunctLucruAles, "J12/1/2000");
    EXPECT_EQ(w->codJudetPunctLucruAles, "B");
    EXPECT_EQ(w->codTaraPunctLucruAles, "RO");

    // The opener's search text filters the list; a partner without work points has none.
    w->Edit1->setText("SIMPLA");
    w->show();
    EXPECT_EQ(lista(), QStringList({"SIMPLA SRL"}));
    // A double click on the row picks it and closes the window, with the same publishing as
    // close().
    w->DBGrid1DblClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->idFirmaAleasa, simpla);
    // The previous pick had a work point. Its members and the partner message must be emptied
    // here, or SIMPLA SRL would be handed over with the data of LANT SRL.
    EXPECT_EQ(w->idPunctLucruAles, 0);
    EXPECT_EQ(w->denPunctLucruAles, "");
    EXPECT_EQ(w->judetFirmaAleasa, "BUCURESTI");
    EXPECT_EQ(w->mesajFirmaAleasa, "");

    // An empty list at close keeps the last pick; the current partner is none.
    w->Edit1->setText("NU EXISTA");
    w->show();
    EXPECT_TRUE(w->listaFirmeQ->isEmpty());
    // The current partner and the picked one are separate: the first drops to 0 with the empty
    // list, while idFirmaAleasa still holds SIMPLA SRL after closing.
    EXPECT_EQ(w->idFirmaCurenta, 0);
    w->iesireBBClick();
    EXPECT_EQ(w->idFirmaAleasa, simpla);
    EXPECT_EQ(w->denFirmaAleasa, "SIMPLA SRL");
}

TEST_F(ParteneriTest, ShortTextsRunTheListOnKeysButNotOnChanges)
{
    firma({{"denfirma", "ALFA"}});
    firma({{"denfirma", "BETA"}});
    w->show();
    ASSERT_EQ(lista().size(), 2);
    w->Edit1->setText("ZZ"); // a change of 2 characters does not run the list
    EXPECT_EQ(lista().size(), 2);
    w->Edit1KeyUp(); // a key does
    EXPECT_EQ(lista().size(), 0);
    // "AL" would match ALFA, so a list that stays empty proves that this change did not run it.
    w->Edit1->setText("AL");
    EXPECT_EQ(lista().size(), 0);
    w->Edit1->setText("ALFA"); // 4 characters: the change runs it
    EXPECT_EQ(lista(), QStringList({"ALFA"}));
    // The double click empties the box and runs the list itself, although an empty text is shorter
    // than what a change needs.
    w->Edit1DblClick();
    EXPECT_EQ(w->Edit1->text(), "");
    EXPECT_EQ(lista().size(), 2);
    EXPECT_TRUE(w->panelJos->isHidden());
}

TEST_F(ParteneriTest, RowLimitCutsTheListAndATitleClickListsAllInThatOrder)
{
    // The fiscal codes run in another order than the names, so sorting by one cannot be mistaken
    // for sorting by the other.
    firma({{"denfirma", "A"}, {"codfiscal", "3"}});
    firma({{"denfirma", "B"}, {"codfiscal", "1"}});
    firma({{"denfirma", "C"}, {"codfiscal", "2"}});
    // Set before show(), since showing the window already reads the list: two of the three
    // partners appear.
    principalFM()->optiune175 = 2;
    w->show();
    EXPECT_EQ(lista(), QStringList({"A", "B"}));
    ASSERT_TRUE(w->listaFirmeQ->locate("denfirma", "B"));
    w->DBGrid1TitleClick(2); // "Cod Fiscal"
    // By fiscal code the order is B with 1, C with 2, A with 3. All three are there although the
    // limit is still 2.
    EXPECT_EQ(lista(), QStringList({"B", "C", "A"}));
    EXPECT_EQ(w->listaFirmeQ->field("denfirma").asString(), "B"); // still on the same partner
}

TEST_F(ParteneriTest, BirthdayFilterFindsContactsAndPersonalCodesOfToday)
{
    const QDate azi = QDate::currentDate();
    const int cuPersoana = firma({{"denfirma", "CU PERSOANA"}});
    // The year differs from today's, so the match has to rest on month and day alone.
    persoana(cuPersoana, {{"numeprenume", "Ana"}, {"datanastere", QDate(1990, azi.month(), azi.day())}});
    const int altaZi = firma({{"denfirma", "ALTA ZI"}});
    // Tomorrow's day thirty years back: one day off must be enough to leave the contact out.
    persoana(altaZi, {{"numeprenume", "Dan"}, {"datanastere", azi.addDays(1).addYears(-30)}});
    // A Romanian personal code has 13 digits: one for sex and century, two for the year, then
    // month and day. On 14 March this gives 2850314123456, whose digits 4 to 7 are the birthday.
    firma({{"denfirma", "PERSOANA FIZICA"},
           {"codfiscal", QString("285" + azi.toString("MMdd") + "123456")}});
    // Contains today's digits too, for example RO031400, but it is a company code and must not be
    // read as a birthday.
    firma({{"denfirma", "FIRMA"}, {"codfiscal", QString("RO" + azi.toString("MMdd") + "00")}});
    w->show();
    w->dataNastereCB->setChecked(true);
    w->afiseazaBBClick();
    EXPECT_EQ(lista(), QStringList({"CU PERSOANA", "PERSOANA FIZICA"}));
}

TEST_F(ParteneriTest, IncompleteRomanianPartnerOffersItsCompletionAndTheNewPartnerPanelOpens)
{
    // Lacks nothing but the county, the smallest gap that still makes modifBB appear.
    firma({{"denfirma", "FARA JUDET"}, {"codfiscal", "RO1"}, {"nrregcom", "J1"}, {"adrfirma", "X"},
           {"codtara", "RO"}});
    // Lacks more than the first partner, but the country is DE, so no completion is offered.
    firma({{"denfirma", "STRAINA"}, {"codtara", "DE"}});
    firma({{"denfirma", "COMPLETA"}, {"codfiscal", "RO2"}, {"nrregcom", "J2"}, {"adrfirma", "Y"}, {"codjudet", "CJ"},
           {"codtara", "RO"}});
    w->codFiscalEB->setText("RO999"); // written by an opener
    w->show();
    // Showing ends with the new-partner panel open, keeping the opener's code.
    EXPECT_FALSE(w->panelJos->isHidden());
    EXPECT_TRUE(w->GroupBox1->title().contains("Adaugare Firma"));
    EXPECT_EQ(w->codFiscalEB->text(), "RO999");
    EXPECT_EQ(w->denClientEB->text(), "");

    const struct
    {
        const char *nume;
        bool completari;
    } cazuri[] = {{"FARA JUDET", true}, {"STRAINA", false}, {"COMPLETA", false}};
    for (const auto &c : cazuri) {
        // Moving to a partner closes the new-partner panel and loads that partner's data into the
        // boxes.
        ASSERT_TRUE(w->listaFirmeQ->locate("denfirma", c.nume));
        EXPECT_EQ(!w->modifBB->isHidden(), c.completari) << c.nume;
        EXPECT_TRUE(w->panelJos->isHidden());
    }
    // The loop ended on COMPLETA, so the boxes now hold its values. The county list answers with
    // its key, the code CJ.
    EXPECT_EQ(w->denClientEB->text(), "COMPLETA");
    EXPECT_EQ(w->judetLCB->keyValue(), "CJ");
}

} // namespace
