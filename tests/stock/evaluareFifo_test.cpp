// The stock at a date batch by batch: what each receipt line holds at the
// date, at its own price, from the charges of the exits dated by then.
#include "support/fixturaNomenclator.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "stock/listaStocuri.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"

namespace {

class EvaluareFifoTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        g1 = gestiune(QStringLiteral("G1"), QStringLiteral("Alfa"));
        g2 = gestiune(QStringLiteral("G2"), QStringLiteral("Beta"));
        p = produs(QStringLiteral("P1"), QStringLiteral("Produs"), g1);
    }

    struct Intrare
    {
        int idDoc, idRepernir, idMiscare;
    };
    Intrare receptie(int idGestiune, const QString &cant, const QString &data, const QString &pret,
                     const QString &tip = QStringLiteral("NIR"), int idStornat = 0)
    {
        Intrare r;
        r.idDoc = document(tip, QStringLiteral("2"), tip + QString::number(++numar), data);
        QVariantMap linie{{"iddoc", r.idDoc}, {"idreper", p}, {"idgestiune", idGestiune}, {"cantrecep", cant},
                          {"stoc_ramas_recep", cant}, {"um", "BUC"}, {"pretftvarecep", pret}, {"pretctvarecep", pret},
                          {"cotatvarecep", "0"}};
        if (idStornat > 0)
            linie.insert("idrepernirstorno", idStornat);
        r.idRepernir = company.insertRow("reperenir", linie, "idrepernir").toInt();
        r.idMiscare = company
                          .insertRow("miscare", {{"iddoc", r.idDoc}, {"idgestiune", idGestiune}, {"idreper", p},
                                                 {"cantitate", cant}, {"um", "BUC"}, {"datadoc", data},
                                                 {"idtipmiscare", 1}, {"idrepernir", r.idRepernir}},
                                     "idmiscare")
                          .toInt();
        return r;
    }
    // An exit charged at once to the receipt line given.
    void iesire(int idGestiune, const QString &cant, const QString &data, int idRepernir)
    {
        const int idDoc = document(QStringLiteral("AE"), QStringLiteral("2"), QString(), data);
        const int m = company
                          .insertRow("miscare", {{"iddoc", idDoc}, {"idgestiune", idGestiune}, {"idreper", p},
                                                 {"cantitate", QString(QLatin1Char('-') + cant)}, {"um", "BUC"},
                                                 {"datadoc", data}, {"idtipmiscare", 2}},
                                     "idmiscare")
                          .toInt();
        MotorStoc(principalFM()->facturareDB, true)
            .descarcaIesireDinStoc(idRepernir, m, CantitateStoc::dinText(QLatin1Char('-') + cant), MetodaSelectiv);
    }

    // The batch rows at the date: "warehouse|quantity|price|document".
    QStringList loturi(const QString &data, bool stocZero = false)
    {
        listaStocuri::Cerere c;
        c.data = data;
        c.gestiuni = {g1, g2};
        c.evaluare = listaStocuri::Evaluare::Fifo;
        c.stocZero = stocZero;
        EXPECT_TRUE(listaStocuri::creeazaTabelaStocuriTemp());
        EXPECT_TRUE(listaStocuri::incarcaStocuriLaData(c));
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT dengestiune, cantitate, pretfaratva, nrdoc FROM stocuritemp ORDER BY idrepernir"));
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << QStringList{q.field(0).asString().trimmed(), CantitateStoc::dinText(q.field(1).asExactText()).text(),
                             CantitateStoc::dinText(q.field(2).asExactText()).text(), q.field(3).asString().trimmed()}
                     .join(QLatin1Char('|'));
        return r;
    }

    int g1 = 0, g2 = 0, p = 0, numar = 0;
};

TEST_F(EvaluareFifoTest, PartialConsumptionAndAnExitDatedBeforeItsEntry)
{
    const Intrare a = receptie(g1, "10", "2024-03-01", "5");
    iesire(g1, "4", "2024-03-05", a.idRepernir);
    iesire(g1, "3", "2024-03-20", a.idRepernir);
    // Received on 10.03; an exit dated 08.03 was charged to it all the same.
    const Intrare b = receptie(g1, "6", "2024-03-10", "7");
    iesire(g1, "2", "2024-03-08", b.idRepernir);
    struct Case
    {
        const char *data;
        QStringList randuri;
    };
    const Case cases[] = {
        {"28.02.2024", {}},
        {"04.03.2024", {"Alfa|10|5|NIR1"}},
        {"09.03.2024", {"Alfa|6|5|NIR1"}},
        {"10.03.2024", {"Alfa|6|5|NIR1", "Alfa|4|7|NIR2"}},
        {"31.03.2024", {"Alfa|3|5|NIR1", "Alfa|4|7|NIR2"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(loturi(QString::fromLatin1(c.data)), c.randuri) << c.data;
    platform::ui::destroyAllInstances();
}

TEST_F(EvaluareFifoTest, ReversalLinesTransfersAndCancelledNotes)
{
    const Intrare a = receptie(g1, "10", "2024-03-01", "5");
    receptie(g1, "-2", "2024-03-05", "5", QStringLiteral("NIR"), a.idRepernir);
    // 5 moved to Beta on 07.03: out of Alfa's batch, a batch of its own in Beta.
    iesire(g1, "5", "2024-03-07", a.idRepernir);
    receptie(g2, "5", "2024-03-07", "5", QStringLiteral("BT"));
    // A note cancelled after it was written has no batch.
    const Intrare anulat = receptie(g1, "9", "2024-03-02", "8");
    company.exec(QStringLiteral("UPDATE doc SET stare = 'A' WHERE iddoc = %1").arg(anulat.idDoc));
    EXPECT_EQ(loturi("04.03.2024"), QStringList({"Alfa|10|5|NIR1"}));
    EXPECT_EQ(loturi("06.03.2024"), QStringList({"Alfa|8|5|NIR1"}));
    EXPECT_EQ(loturi("31.03.2024"), QStringList({"Alfa|3|5|NIR1", "Beta|5|5|BT3"}));
    // Used up: a row only when zero stocks are asked for.
    iesire(g1, "3", "2024-03-20", a.idRepernir);
    EXPECT_EQ(loturi("31.03.2024"), QStringList({"Beta|5|5|BT3"}));
    EXPECT_EQ(loturi("31.03.2024", true), QStringList({"Alfa|0|5|NIR1", "Beta|5|5|BT3"}));
    platform::ui::destroyAllInstances();
}

} // namespace
