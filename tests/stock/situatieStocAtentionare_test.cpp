// Stock alerts: products outside their minimum or maximum, coloured, with
// their sales; the limit filters and the cumulated view.
#include "support/fixturaNomenclator.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "stock/comenziStoc.h"
#include "stock/situatieStocAtentionare.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds stock movements and minimum or maximum limits for a few products, opens the alert window
// through its menu command and compares its rows, written as text, with the expected ones.
// Movements and limits go straight into the tables, so they must be in place before a click makes
// the window load its list. The checks run inside a modal hook, while the command is still
// executing.
class AlertaStocTest : public NomenclatorTest
{
protected:
    // The quantity is stored with the sign it is given: entries (type 1) are passed positive and
    // exits (type 2) negative, so 3 and -1 in one warehouse leave a stock of 2.
    void stoc(int idReper, int idGestiune, const QString &cant, int tip, const QString &data = "2024-01-10")
    {
        company.insertRow("miscare", {{"idgestiune", idGestiune}, {"idreper", idReper}, {"cantitate", cant},
                                      {"um", "BUC"}, {"datadoc", data}, {"idtipmiscare", tip}});
    }
    // Updates only, so the product must already have its gest_nom row for that warehouse;
    // otherwise nothing is set. A null QVariant is written as SQL NULL, which is different from a
    // limit of 0.
    void limite(int idReper, int idGestiune, const QVariant &minim, const QVariant &maxim)
    {
        company.exec(QStringLiteral("UPDATE gest_nom SET stocminim = %1, stocmaxim = %2 WHERE idreper = %3 AND "
                                    "idgestiune = %4")
                         .arg(minim.isNull() ? QStringLiteral("NULL") : minim.toString(),
                              maxim.isNull() ? QStringLiteral("NULL") : maxim.toString())
                         .arg(idReper)
                         .arg(idGestiune));
    }
    // Moves the query's current record to each row in turn and joins code, warehouse, stock, sales
    // and colour with bars. A row without a valid colour ends in "-".
    QStringList randuri(TsituatieStocAtentionareFM *w)
    {
        QStringList r;
        for (int i = 0; i < w->stocQ->recordCount(); ++i) {
            w->stocQ->setRecNo(i);
            const QColor c = w->culoareRand(i);
            r << QStringList{w->stocQ->field("cod").asString().trimmed(), w->stocQ->field("dengestiune").asString(),
                             w->stocQ->field("stoctotal").asString(), w->stocQ->field("totalvanzari").asString(),
                             c.isValid() ? c.name() : QStringLiteral("-")}
                     .join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_F(AlertaStocTest, ProductsOutsideTheirLimitsAreListedAndColoured)
{
    const int g1 = gestiune("G1", "Alfa");
    const int g2 = gestiune("G2", "Beta");
    const int sub = produs("S1", "Sub minim", g1);
    const int peste = produs("P1", "Peste maxim", g1);
    const int fara = produs("F1", "Fara limite", g1);
    inGestiune(sub, g2);
    stoc(sub, g1, "3", 1);
    stoc(sub, g2, "4", 1);
    stoc(sub, g1, "-1", 2, "2024-01-11");
    stoc(peste, g1, "12", 1);
    stoc(fara, g1, "7", 1);
    stoc(fara, g1, "9", 1, "2030-01-01"); // after the date
    // Both S1 rows fall under the minimum of 5 (stocks 2 and 4), and P1 with 12 passes its maximum
    // of 10. F1 gets no limits, so it must be listed without a colour.
    limite(sub, g1, 5, 10);
    limite(sub, g2, 5, 10);
    limite(peste, g1, 0, 10);

    leagaComenziStoc();
    TsituatieStocAtentionareFM *w = situatieStocAtentionareFM();
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, w);
        w->show();
        w->dataEB->setText("31.01.2024");
        w->toateRB->click();
        // The "~" stands for an empty sales field and is removed before comparing. The single exit
        // of S1 shows as sales of 1 on both its warehouse rows.
        EXPECT_EQ(randuri(w), QStringList({"F1|Alfa|7|~|-", "P1|Alfa|12|~|#ff00ff", "S1|Alfa|2|1|#ff0000",
                                           "S1|Beta|4|1|#ff0000"})
                                  .replaceInStrings("~", ""));
        // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
        if (const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); !ecran.isEmpty()) {
            QApplication::processEvents();
            w->grab().save(QString::fromLocal8Bit(ecran));
        }
        w->stocSubMinimRB->click();
        EXPECT_EQ(randuri(w), QStringList({"S1|Alfa|2|1|#ff0000", "S1|Beta|4|1|#ff0000"}));
        // The same limits in both warehouses: one cumulated row, 6 being within them.
        w->toateRB->click();
        w->cumulatRB->click();
        // Stocks 2 and 4 add up to 6, while the sales stay 1 although each detailed row showed 1.
        EXPECT_EQ(randuri(w), QStringList({"F1||7||-", "P1||12||#ff00ff", "S1||6|1|-"}));
        w->detaliatRB->click();
        // Unticking the settings box clears the limit options and lists everything.
        w->stocSubMinimRB->click();
        w->doarCeleCuSetareCB->click();
        EXPECT_TRUE(w->stocSubMinimRB->isChecked());
        w->doarCeleCuSetareCB->click();
        EXPECT_FALSE(w->stocSubMinimRB->isChecked() || w->toateRB->isChecked() || w->nuEsteInLimiteRB->isChecked());
        EXPECT_EQ(w->stocQ->recordCount(), 4);
        // F1, P1 and S1 all contain a 1 but none begins with it, so the list must come out empty.
        w->codProdusEB->setText("1"); // starts with, not contains
        w->afiseazaStocBB->click();
        EXPECT_EQ(w->stocQ->recordCount(), 0);
        return 0;
    });
    principalFM()->executaComanda(QStringLiteral("Alertastocuri1"));
    platform::ui::destroyAllInstances();
}

} // namespace
