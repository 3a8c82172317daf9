// Cash desks: names contained in another are refused, renaming, hiding,
// deleting only desks without daily takings; series bound to a cash desk;
// operation groups with codes unique without regard to case.
// With MERIVALTO_ECRAN set to a file name, the cash-desk window is saved as a
// picture (used for the documentation).
#include "cash/asociazaSerieDocumentCasa.h"
#include "cash/prelCasierii.h"
#include "cash/prelGrupa.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Works the windows for cash desks, document series and operation groups as an operator would:
// fill a field, call the click handler, then compare the window's dataset and often the table
// behind it. The windows reach the data through the connection of principalFM(), which SetUp
// points at the test's own database, so it has to run before a window is asked for. Most handlers
// act on the current record of the dataset, and the tests therefore locate a row before the click
// and check which row is current after it.
class CasieriiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        // Replaces the application-wide format settings with those of utilityFM(), so a test does
        // not depend on what was there before.
        platform::formatSettings() = utilityFM()->setariFormat;
    }
    // Runs before the members of the fixture are destroyed, so the windows are gone while the
    // database object still exists. The next test then starts with fresh windows.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    // Reads by row index instead of stepping through the dataset, so the current record, which the
    // tests check right after, is not moved. No rows give an empty list.
    static QStringList coloana(platform::Query *q, const char *camp)
    {
        QStringList valori;
        for (int r = 0; r < q->recordCount(); ++r)
            valori << q->fieldAt(r, q->fieldIndex(camp)).asString();
        return valori;
    }

    testsupport::CompanyDatabase company;
};

// Takes two desks through their whole life in one window; each part starts from the state left by
// the one before.
TEST_F(CasieriiTest, CashDesksAreAddedRenamedHiddenAndDeleted)
{
    company.insertRow("casierie", {{"dencasierie", "CASA CENTRALA"}}, "idcasierie");
    TprelCasieriiFM *w = prelCasieriiFM();
    w->show();
    EXPECT_EQ(w->gn2EB->text(), "");
    {
        testsupport::ScriptedDialogs dialogs;
        for (const char *nume : {"CASA", " centrala "}) { // contained in an existing name, any case
            w->gn2EB->setText(nume);
            // The message quotes the name without its outer spaces, so the trimming comes before
            // the check.
            dialogs.expect(QStringLiteral("Casieria ") + QString::fromUtf8(nume).trimmed() + "  fost definita!",
                           platform::ui::Ok, "Mesaj");
            w->gnokBBClick();
        }
        // Spaces alone count as no name and get their own message, not the one for a name already
        // defined.
        w->gn2EB->setText("   ");
        dialogs.expect("Nu ati completat denumirea casieriei!", platform::ui::Ok, "Atentionare");
        w->gnokBBClick();
    }
    w->gn2EB->setText("  PUNCT LUCRU  ");
    w->gnokBBClick();
    EXPECT_EQ(coloana(w->casierieQ, "dencasierie"), QStringList({"CASA CENTRALA", "PUNCT LUCRU"}));
    EXPECT_EQ(w->casierieQ->field("dencasierie").asString(), "PUNCT LUCRU"); // the new desk is current

    // Renaming is never refused for a name contained in another.
    w->casierieQ->first();
    // The same name was refused as a new desk above; as a new name for the current desk it is
    // accepted.
    w->gn2EB->setText("CASA");
    // The check box turns the same button from adding a desk into renaming the current one.
    w->modificaCB->setChecked(true);
    w->gnokBBClick();
    // The box clears itself after a rename, so the next click adds again.
    EXPECT_FALSE(w->modificaCB->isChecked());
    EXPECT_EQ(coloana(w->casierieQ, "dencasierie"), QStringList({"CASA", "PUNCT LUCRU"}));
    // Still two rows: the name was changed in place and no third desk was inserted.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM casierie"), "2");

    // Hiding turns the row red with status INCHISA, showing again clears both.
    w->casierieQ->locate("dencasierie", "PUNCT LUCRU");
    // The handler that runs when the menu opens decides which items are enabled, so it has to be
    // called before they are read.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->Nuafisacasieriaselectata1->isEnabled());
    EXPECT_FALSE(w->Afiseazacasieriaselectatainchisainprezent1->isEnabled());
    w->Nuafisacasieriaselectata1Click();
    // A hidden desk stays in the dataset and stays current.
    EXPECT_EQ(w->casierieQ->field("dencasierie").asString(), "PUNCT LUCRU");
    EXPECT_EQ(w->casierieQ->field("status").asString(), "INCHISA");
    QFont font;
    QColor culoare;
    // The handler gets the row number and changes font and colour in place. The colour starts out
    // invalid, so red can only come from the handler.
    w->DBGrid1DrawColumnCell(w->casierieQ->recNo(), font, culoare);
    EXPECT_EQ(culoare, QColor(Qt::red));
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); // a picture for the documentation
    if (!ecran.isEmpty()) {
        // Delivers the events still waiting, so the picture shows the window as it now stands.
        QCoreApplication::sendPostedEvents();
        w->grab().save(QString::fromLocal8Bit(ecran));
    }
    // Called again because the items follow the state of the desk, and the two have now changed
    // places.
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->Nuafisacasieriaselectata1->isEnabled());
    EXPECT_TRUE(w->Afiseazacasieriaselectatainchisainprezent1->isEnabled());
    w->Afiseazacasieriaselectatainchisainprezent1Click();
    EXPECT_EQ(w->casierieQ->field("status").asString(), "");
    EXPECT_EQ(company.scalar("SELECT count(*) FROM casierie WHERE inchis IS NOT NULL"), "0");

    // A desk with daily takings stays; the other one goes.
    const QString idCasa = company.scalar("SELECT idcasierie FROM casierie WHERE dencasierie = 'CASA'");
    // One row of takings is enough to keep the desk from being deleted.
    company.insertRow("monetar", {{"idcasierie", idCasa}, {"total", 10}}, "idmonetar");
    testsupport::ScriptedDialogs dialogs;
    w->casierieQ->locate("dencasierie", "CASA");
    dialogs.expect("Exista monetare care s-au preluat la caseria selectata.", platform::ui::Ok, "Mesaj");
    w->Stergecasieriaselectatadacanuareproduse1Click();
    w->casierieQ->locate("dencasierie", "PUNCT LUCRU");
    dialogs.expect("Casieria a fost stearsa!", platform::ui::Ok, "SUCCES");
    w->Stergecasieriaselectatadacanuareproduse1Click();
    EXPECT_EQ(coloana(w->casierieQ, "dencasierie"), QStringList({"CASA"}));
    // After the deletion CASA is the only row, so it is the current desk and its id becomes the
    // chosen one.
    w->BitBtn3Click();
    EXPECT_EQ(w->idCasierieAleasa, idCasa.toInt());
}

// Binds one series to a desk, moves it to another, leaves it alone and finally unbinds it,
// counting the rows of the link table on the way.
TEST_F(CasieriiTest, ASeriesIsBoundToOneCashDeskAtATime)
{
    // Marks the kind of document as a cash one; the series list depends on this flag.
    company.exec("UPDATE tipdoc SET doccasa = 1 WHERE tipdoc = 'C'");
    // The type ids are looked up, so the database must already hold a type for C and one for F.
    const QString tipChitanta = company.scalar("SELECT tipfactura FROM tipfactura WHERE tipdoc = 'C' LIMIT 1");
    const QString tipFactura = company.scalar("SELECT tipfactura FROM tipfactura WHERE tipdoc = 'F' LIMIT 1");
    const int centrala = company.insertRow("casierie", {{"dencasierie", "CENTRALA"}}, "idcasierie").toInt();
    const int punct = company.insertRow("casierie", {{"dencasierie", "PUNCT"}}, "idcasierie").toInt();
    // The counter 5 is below the start 100 and shows as 0, while the 40 of CHB is above its start
    // 1 and shows unchanged.
    const int serieA = company.insertRow("seriedoc", {{"tipfactura", tipChitanta}, {"anul", 2026}, {"radacinaserie", "CHA"},
                                                      {"nrstart", 100}, {"nrajuns", 5}}, "idseriedoc").toInt();
    company.insertRow("seriedoc", {{"tipfactura", tipChitanta}, {"anul", 2025}, {"radacinaserie", "CHB"},
                                   {"nrstart", 1}, {"nrajuns", 40}}, "idseriedoc");
    // Belongs to the other kind of document and must not appear in the list.
    company.insertRow("seriedoc", {{"tipfactura", tipFactura}, {"anul", 2026}, {"radacinaserie", "FAC"},
                                   {"nrstart", 1}, {"nrajuns", 1}}, "idseriedoc");

    TasociazaSerieDocumentCasaFM *w = asociazaSerieDocumentCasaFM();
    w->show();
    // Only series of cash kinds, the latest year first; a counter below its start shows 0.
    EXPECT_EQ(coloana(w->serieQ, "radacinaserie"), QStringList({"CHA", "CHB"}));
    EXPECT_EQ(coloana(w->serieQ, "nrajuns"), QStringList({"0", "40"}));
    EXPECT_EQ(coloana(w->serieQ, "dencasierie"), QStringList({"", ""}));

    // One full pass through the panel: locate the series, open, choose, confirm. It leaves serieA
    // as the current record, on which the later checks rely.
    auto leaga = [&](int idCasierie) {
        w->serieQ->locate("idseriedoc", serieA);
        w->afisaMIClick();
        EXPECT_FALSE(w->Panel1->isHidden());
        if (idCasierie)
            w->casieriaDBLCB->setKeyValue(QString::number(idCasierie));
        w->BitBtn3Click();
        EXPECT_TRUE(w->Panel1->isHidden());
    };
    leaga(centrala);
    EXPECT_EQ(w->serieQ->field("dencasierie").asString(), "CENTRALA");
    leaga(punct); // already bound: the binding moves
    // Joining all the ids into one text shows both things at once: a single row is left, and it
    // holds the second desk.
    EXPECT_EQ(company.scalar("SELECT string_agg(idcasierie::text, ',') FROM seriedoccasierie"), QString::number(punct));
    leaga(0); // no desk chosen: the panel only closes
    EXPECT_EQ(company.scalar("SELECT count(*) FROM seriedoccasierie"), "1");
    EXPECT_EQ(utilityFM()->citesteCasieriaSeriei(serieA), punct);

    // Acts on the current series, which the last call of leaga left on CHA.
    w->Stergeasociereaexistenta1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM seriedoccasierie"), "0");
    // The series itself stays in the list and stays current; only its desk is empty.
    EXPECT_EQ(w->serieQ->field("radacinaserie").asString(), "CHA");
    EXPECT_EQ(w->serieQ->field("dencasierie").asString(), "");
}

// Tries incomplete groups first, then a good one, then the same code in other spellings.
TEST_F(CasieriiTest, GroupCodesAreUniqueWithoutRegardToCase)
{
    TprelGrupaFM *w = prelGrupaFM();
    w->show();
    testsupport::ScriptedDialogs dialogs;
    struct Caz {
        const char *cod, *denumire, *mesaj;
    };
    // In each row one field holds only spaces and the other is filled, so the message shows which
    // check refused it.
    const Caz refuzate[] = {
        {" ", "Cheltuieli", "Nu ati completat codul grupei (contul)."},
        {"AB", "  ", "Nu ati completat denumirea grupei."},
    };
    for (const Caz &c : refuzate) {
        w->codGrupaEB->setText(c.cod);
        w->denGrupaEB->setText(c.denumire);
        dialogs.expect(c.mesaj, platform::ui::Ok, "Atentionare");
        w->adaugaBancaBBClick();
    }
    w->codGrupaEB->setText(" AB ");
    w->denGrupaEB->setText(" Avansuri ");
    w->adaugaBancaBBClick();
    // The field is emptied after a successful save, which tells it apart from a refusal.
    EXPECT_EQ(w->codGrupaEB->text(), "");
    EXPECT_EQ(w->grupaQ->field("codgrupa").asString(), "AB");
    EXPECT_EQ(w->grupaQ->field("dengrupa").asString(), "Avansuri");
    // Without spaces and regardless of case both are AB again. The name differs, so the code alone
    // causes the refusal.
    for (const char *cod : {"ab", " Ab  "}) {
        w->codGrupaEB->setText(cod);
        w->denGrupaEB->setText("Alta");
        dialogs.expect("Acest cod de grupa (cont) exista", platform::ui::Ok, "Mesaj");
        w->adaugaBancaBBClick();
    }
    w->codGrupaEB->setText("5311");
    w->denGrupaEB->setText("Casa in lei");
    w->adaugaBancaBBClick();
    // The list is ordered by code, and 5311 comes before AB although it was added later.
    EXPECT_EQ(coloana(w->grupaQ, "codgrupa"), QStringList({"5311", "AB"}));
    EXPECT_EQ(w->grupaQ->field("codgrupa").asString(), "5311");
    EXPECT_FALSE(w->StergeGrupa1->isEnabled());
}

} // namespace
