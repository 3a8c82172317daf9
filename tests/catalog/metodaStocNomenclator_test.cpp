// The stock-costing method of a product in a warehouse: the product's own
// setting wins over the warehouse's, the year never chooses a row, and the
// picker hands the method back without creating settings.
#include "catalog/alegeMaterial.h"

#include "app/principal.h"
#include "support/fixturaNomenclator.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "support/scripteddialogs.h"

#include <QDate>

namespace {

class MetodaStocNomenclatorTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        principalFM()->optiune2 = 1; // the picker's stock panel reads the method
    }
    void metodaGestiune(int idGestiune, int metoda, const QString &an = QStringLiteral("2024-01-01"))
    {
        company.exec(QStringLiteral("INSERT INTO metodastocgestiune (idgestiune, idmetodastoc, an) VALUES (:g, :m, "
                                    "CAST(:a AS date))"),
                     {{"g", idGestiune}, {"m", metoda}, {"a", an}});
    }
    void metodaProdus(int idReper, int idGestiune, int metoda, const QString &an = QStringLiteral("2024-01-01"))
    {
        company.exec(QStringLiteral("INSERT INTO metodastocreper (idreper, idgestiune, idmetodastoc, an) "
                                    "VALUES (:r, :g, :m, CAST(:a AS date))"),
                     {{"r", idReper}, {"g", idGestiune}, {"m", metoda}, {"a", an}});
    }
    // The method the picker hands back for the product in its warehouse.
    int metodaInSelectie(int idReper, int idGestiune)
    {
        TalegeMaterialFM *w = alegeMaterialFM();
        w->idGestiuneInitiala = idGestiune;
        w->show();
        EXPECT_TRUE(w->listaMatQ->locate(QStringLiteral("idreper"), idReper));
        const int metoda = w->idMetodaStoc;
        w->close();
        return metoda;
    }
};

TEST_F(MetodaStocNomenclatorTest, TheProductsOwnMethodWinsOverTheWarehousesWhateverItsYear)
{
    const int g = gestiune(QStringLiteral("M"));
    const int propriu = produs(QStringLiteral("P"), QStringLiteral("Propriu"), g);
    const int alGestiunii = produs(QStringLiteral("G"), QStringLiteral("Al gestiunii"), g);
    metodaGestiune(g, 3);
    metodaProdus(propriu, g, 2, QStringLiteral("2099-01-01"));
    const QDate azi(2024, 3, 1);
    platform::Database &db = principalFM()->facturareDB;
    EXPECT_EQ(citesteMetodaStocProdus(db, propriu, g, azi), MetodaLifo);
    EXPECT_EQ(citesteMetodaStocProdus(db, alGestiunii, g, azi), MetodaCmp);
    // The product without a setting of its own keeps the warehouse's from now on.
    EXPECT_EQ(company.scalar("SELECT idmetodastoc FROM metodastocreper WHERE idreper = :r", {{"r", alGestiunii}}),
              "3");
}

TEST_F(MetodaStocNomenclatorTest, ThePickerHandsBackTheProductsThenTheWarehousesMethodElseFifo)
{
    const int cuMetoda = gestiune(QStringLiteral("C"), QStringLiteral("C Cu metoda"));
    const int faraMetoda = gestiune(QStringLiteral("F"), QStringLiteral("F Fara metoda"));
    const int propriu = produs(QStringLiteral("P"), QStringLiteral("Propriu"), cuMetoda);
    const int alGestiunii = produs(QStringLiteral("G"), QStringLiteral("Al gestiunii"), cuMetoda);
    const int fara = produs(QStringLiteral("F"), QStringLiteral("Fara"), faraMetoda);
    metodaGestiune(cuMetoda, 3, QStringLiteral("2099-01-01"));
    metodaProdus(propriu, cuMetoda, 2);
    for (int p : {propriu, alGestiunii})
        miscare(p, cuMetoda, QStringLiteral("1"));
    miscare(fara, faraMetoda, QStringLiteral("1"));

    EXPECT_EQ(metodaInSelectie(propriu, cuMetoda), 2);
    EXPECT_EQ(metodaInSelectie(alGestiunii, cuMetoda), 3);
    EXPECT_EQ(metodaInSelectie(fara, faraMetoda), 1);
    // Reading creates no setting and asks nothing.
    EXPECT_EQ(numarRanduri(QStringLiteral("metodastocreper")), "1");
    EXPECT_EQ(numarRanduri(QStringLiteral("metodastocgestiune")), "1");
}

} // namespace
