// The series decision: the issuer block, the decision's text with one line per
// listed series (this year, or every year when ticked), the rich-text file the
// word processor opens, and the message when none can open it.
#include "admin/adaugaSerieFactura.h"
#include "admin/decizieSerii.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/sheet/desktop.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the decision twice over: as plain text from compuneText and as the file that the window's
// button writes. Both are drawn from the series the window lists, so the year box and the
// all-years tick decide which lines appear. The function that opens the document is replaced by
// one that notes the path and reports success or failure as the test wishes, so no word processor
// is started. SetUp must run first, as it seeds the issuer and two series, FA for 2024 and FB for
// 2025, and fetches the window.
class DecizieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        principalFM()->numeUtilizator = QStringLiteral("ana");
        principalFM()->esteConectat = true;
        platform::formatSettings() = utilityFM()->setariFormat;
        // Documents are written to the fixture's temporary folder and disappear with it.
        platform::sheet::setExportFolder(dir.path());
        company.exec("INSERT INTO judet (codjudet, denjudet) VALUES ('CJX', 'CLUJX') ON CONFLICT DO NOTHING");
        // The share capital is a single blank on purpose: the decision must print "-" for it.
        company.insertRow("emitent", {{"denemitent", "ALFA SRL"}, {"codfiscal", "RO123"}, {"nrregcom", "J12/1/2020"},
                                      {"adremitent", "Str. Lunga 1"}, {"codjudet", "CJX"}, {"capitalsocial", " "}});
        // The number reached is one below the start, 0 for FA and 99 for FB; the decision prints
        // the start, hence "FB 100".
        for (const auto &[an, radacina, start] : {std::tuple{2024, "FA", 1}, std::tuple{2025, "FB", 100}})
            company.insertRow("seriedoc", {{"tipfactura", "FIN"}, {"anul", an}, {"radacinaserie", radacina},
                                           {"nrstart", start}, {"nrajuns", start - 1}},
                              "idseriedoc");
        w = adaugaSerieDocumentFM();
        deschise.clear();
        // The lambda reads deschideCuSucces at the moment of the call, so a test can still change
        // the outcome after SetUp.
        decizieSerii::deschideDocument() = [this](const QString &f) {
            deschise << f;
            return deschideCuSucces;
        };
    }
    void TearDown() override
    {
        // The setting is moved off the temporary folder before dir is destructed and removes it.
        platform::sheet::setExportFolder(QString());
        platform::ui::destroyAllInstances();
    }

    QTemporaryDir dir;
    testsupport::CompanyDatabase company;
    TadaugaSerieDocumentFM *w = nullptr;
    QStringList deschise;
    bool deschideCuSucces = true;
};

TEST_F(DecizieTest, TheDecisionListsTheSeriesShownAndOpensAsANewDocument)
{
    w->anulEB->setText("2025");
    w->show();
    ASSERT_TRUE(w->BitBtn3->isVisible());
    // The type's description is read from the database, so the expected text follows whatever
    // wording is stored there.
    const QString tip = company.scalar("SELECT descrtipdoc FROM tipdoc WHERE tipdoc IN "
                                       "(SELECT tipdoc FROM tipfactura WHERE tipfactura = 'FIN')");
    const QString asteptat =
        "\n Emitent : ALFA SRL\n CUI     : RO123\n Nr. R.C.: J12/1/2020\n Adresa  : Str. Lunga 1\n Judet   : CLUJX"
        "\n Capital social : -\n\n\nDECIZIA ADMINISTRATORULUI SOCIETATII\nNr. ..... din data de .............\n\n"
        "Subsemnatul ...................... in calitate de administrator/director/............., in temeiul "
        "prevederilor Ordinului Nr. 2226/27.XII.2006 privind utilizarea unor formulare financiar contabile, avand in "
        "vedere Legea contabilitatii nr. 82/1991 si Legea nr.571/2003 privind Codul fiscal, dispun\n\n"
        "- incepand cu data de ........................ societatea noastra va utiliza urmatoarele serii de documente "
        "\n\n\n"
        + tip + "  - FB 100\n\nResponsabilitatea privind alocarea si gestionarea numerelor aferente documentelor "
                "emise de societate revine urmatoarelor persoane : \n\n\n\n\n\n\n\n\nAdminstrator/Director General";
    EXPECT_EQ(decizieSerii::compuneText(*w).toStdString(), asteptat.toStdString());

    w->totiAniiCB->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to list the series again.
    w->totiAniiCBClick();
    const QString toti = decizieSerii::compuneText(*w);
    // The blank line after FB proves that it is the last series and that 2024 comes before 2025.
    EXPECT_TRUE(toti.contains(tip + "  - FA 1\n" + tip + "  - FB 100\n\n")) << toti.toStdString();
    EXPECT_TRUE(w->seriedocQR->eof()); // read to its end

    // Two clicks, because the second document must get a new name and not overwrite one that may
    // still be open.
    w->BitBtn3->click();
    w->BitBtn3->click();
    ASSERT_EQ(deschise.size(), 2);
    EXPECT_NE(deschise.at(0), deschise.at(1));
    QFile f(deschise.at(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The title and the number line share one bold run, and the line break between them becomes
    // \par.
    EXPECT_TRUE(rtf.contains("\\b DECIZIA ADMINISTRATORULUI SOCIETATII\\par\nNr. ..... din data de .............\\b0 "))
        << rtf.toStdString();
    // The query stood at its end before the clicks, so finding FA, the first series, shows that
    // the writer goes back to the start.
    EXPECT_TRUE(rtf.contains(" - FA 1\\par"));
    // Writing decisions adds no series.
    EXPECT_EQ(company.scalar("SELECT count(*) FROM seriedoc"), "2");
}

TEST_F(DecizieTest, NoWordProcessorIsSaid)
{
    // No series exists for 2030, so this test covers the empty list as well as the failed opening.
    w->anulEB->setText("2030");
    w->show();
    deschideCuSucces = false;
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect("Nu aveti instalat nici un editor de texte WORD Microsoft sau OpenOffice(free) !", platform::ui::Ok,
                   "Mesaj");
    w->BitBtn3Click();
    dialogs.verify();
    // With no series the decision still has its text, without series lines.
    EXPECT_TRUE(decizieSerii::compuneText(*w).contains("documente \n\n\n\nResponsabilitatea"));
}

} // namespace
