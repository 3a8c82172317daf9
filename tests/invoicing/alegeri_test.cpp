// The two pickers: a partner's open bank accounts (with a new one added in
// upper case and a repeated one refused) and the VAT rates, expired ones too.
#include "invoicing/alegTva.h"
#include "invoicing/alegeContbancar.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedDialogs;

// Drives the two picker windows against a database filled anew for each test. Rows are inserted,
// the window is shown, worked and closed, and the choice is then read from the window's own
// fields. One window object is shown several times within a test, so a later round also checks
// that the result of the earlier one has been replaced. The database has to be connected before a
// window is asked for.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

class AlegeriTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        company.connect(principalFM()->facturareDB);
        platform::formatSettings() = utilityFM()->setariFormat;
        firma = company.insertRow(QStringLiteral("firma"), {{"denfirma", "CLIENT SRL"}}, "idfirma").toInt();
        banca = company.insertRow(QStringLiteral("banca"), {{"denbanca", "BANCA UNU"}}, "idbanca").toInt();
    }
    // The pickers come from shared accessors, so they are destroyed here. Otherwise the next test
    // could get a window still holding this one's query and choice.
    void TearDown() override { platform::ui::destroyAllInstances(); }

    testsupport::CompanyDatabase company;
    int firma = 0;
    int banca = 0;
};

} // namespace

TEST_F(AlegeriTest, TheBankAccountPickerHandsBackTheCurrentOpenAccount)
{
    TalegeContbancarFM *w = alegeContbancarFM();
    // Set before show(), because the list is filled for this partner.
    w->idFirma = firma;
    w->show();
    w->close();
    EXPECT_TEXT(w->nrCont, "");
    EXPECT_EQ(w->idContBanca, 0) << "no account";

    company.insertRow(QStringLiteral("contbanca"), {{"idfirma", firma}, {"idbanca", banca}, {"nrcont", "RO01INCHIS"},
                                                    {"inchis", 1}},
                      "idcontbanca");
    // The closed account now exists for the same partner, so an empty list proves the filter and
    // not an empty table.
    w->show();
    EXPECT_TEXT(w->firmaLL->text(), "CLIENT SRL");
    EXPECT_EQ(w->conturiBancaQ->recordCount(), 0) << "a closed account is not listed";
    w->adaugContBBClick();
    EXPECT_TRUE(w->GroupBox2->isVisibleTo(w));
    w->bancaLCB->setKeyValue(QString::number(banca));
    w->contEB->setText(QStringLiteral("RO49aaaa1b31"));
    w->BitBtn6Click();
    EXPECT_FALSE(w->GroupBox2->isVisibleTo(w));
    w->close();
    EXPECT_TEXT(w->nrCont, "RO49AAAA1B31");
    EXPECT_TEXT(w->denBanca, "BANCA UNU");
    EXPECT_EQ(w->idBanca, banca);
    EXPECT_EQ(w->idContBanca,
              company.scalar(QStringLiteral("SELECT idcontbanca FROM contbanca WHERE nrcont = 'RO49AAAA1B31'")).toInt());

    // The same number again is refused; an empty one is asked for.
    w->show();
    w->adaugContBBClick();
    w->bancaLCB->setKeyValue(QString::number(banca));
    {
        // The two messages are expected in this order: the first press finds no number, the second
        // finds the one already stored.
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Completati codul IBAN!"), platform::ui::Ok, QStringLiteral("Atentie"))
            .expect(QStringLiteral("Exista deja preluat contul bancar!"), platform::ui::Ok, QStringLiteral("Atentie"));
        w->contEB->clear();
        w->BitBtn6Click();
        w->contEB->setText(QStringLiteral("RO49AAAA1B31"));
        w->BitBtn6Click();
    }
    // Two rows are the closed account and the one added above. A third would mean that the
    // repeated number got in.
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM contbanca WHERE idfirma = :f"), {{"f", firma}}), "2");
    w->close();
}

TEST_F(AlegeriTest, TheVatPickerListsExpiredRatesAndHandsBackTheCurrentOne)
{
    // Leaves just the three rates inserted below, so the count and the positions are known.
    company.exec(QStringLiteral("DELETE FROM cotatva"));
    company.exec(QStringLiteral("INSERT INTO cotatva (cotatva, datastart, datafinal) VALUES (24, '2010-01-01', "
                                "'2016-12-31'), (19, '2017-01-01', NULL), (9, '2017-01-01', NULL)"));
    TalegTvaFM *w = alegTvaFM();
    w->show();
    EXPECT_EQ(w->tvaQ->recordCount(), 3);
    // Positions count from 0, so 2 is the third rate, 24, which expired in 2016.
    w->tvaQ->setRecNo(2); // ordered by rate: 9, 19, 24
    w->close();
    EXPECT_EQ(w->cotaTvaAleasa, 24.0);
    company.exec(QStringLiteral("DELETE FROM cotatva"));
    w->show();
    w->close();
    // With no rate to choose, the result goes back to 0 and does not keep the 24 of the round
    // before.
    EXPECT_EQ(w->cotaTvaAleasa, 0.0);
}
