// The register product codes: a save without picks takes the lists' first
// rows, repeated rows are kept, the stored rate stays when the program's rate
// changes, and a row is deleted.

#include "fiscal/cmCodProdusUMTVA.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>

namespace {

using CodProdusTest = CasaMarcatTest;

TEST_F(CodProdusTest, SavesKeepTheRateValueOfTheirTimeAndDeleteRemovesOneRow)
{
    company.exec(QStringLiteral("INSERT INTO um VALUES ('KG'), ('BUC') ON CONFLICT DO NOTHING"));
    const QString id9 = company.insertRow(QStringLiteral("cotatva"), {{"cotatva", 9.5}}, "idcotatva");
    TcmCodProdusUMTVAFM *w = cmCodProdusUMTVAFM();
    w->show();
    ASSERT_TRUE(w->cmModelDBLCB->setKeyValue(QStringLiteral("10")));
    ASSERT_TRUE(w->tvaDBLCB->setKeyValue(id9));
    w->umDBLCB->setCurrentIndex(-1); // the first unit of the list
    const QString primaUm = company.scalar("SELECT min(um) FROM um");
    w->departamentEB->setText(QStringLiteral("2"));
    w->codProdusEB->setText(QStringLiteral("17"));
    w->BitBtn1Click();
    w->BitBtn1Click();
    EXPECT_EQ(w->tvaQ->recordCount(), 2);
    company.exec(QStringLiteral("UPDATE cotatva SET cotatva = 11 WHERE idcotatva = :i"), {{"i", id9}});
    w->tvaQ->refresh();
    EXPECT_TEXT(company.scalar("SELECT DISTINCT concat_ws('|', idcmmodel, cotatva, um, codprodus, departament) FROM "
                               "cmcodprodusumtva"),
                QStringLiteral("10|9.50|%1|17|2").arg(primaUm));
    EXPECT_DOUBLE_EQ(w->tvaQ->field(QStringLiteral("cotatva")).asFloat(), 9.5);
    EXPECT_DOUBLE_EQ(w->tvaQ->field(QStringLiteral("cotatvasetata")).asFloat(), 11.0);

    testsupport::ScriptedDialogs d;
    w->codProdusEB->setText(QStringLiteral("1,5"));
    d.expect("'1,5' is not a valid integer value");
    w->BitBtn1Click();
    d.verify();
    w->StergevaloareTVA1Click();
    EXPECT_EQ(company.scalar("SELECT count(*) FROM cmcodprodusumtva"), "1");
}

} // namespace
