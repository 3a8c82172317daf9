// A collection document over several issued invoices, also in another
// currency than an invoice's: the amounts each row keeps and writes.
#include "fixturaIncasari.h"

#include "cash/incasareMultipla.h"
#include "cash/repartizare.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testsupport::ScriptedDialogs;

namespace {

// Two documents are saved one after the other from the same window, each in the order header,
// currency, rate, tick, save. The second relies on the first having settled its invoice, so the
// two parts cannot be swapped.
TEST_F(IncasariTest, ACollectionInEuroPaysAnInvoiceInLeiThroughItsRateAndASameCurrencyOneGetsRateOne)
{
    // 497 lei at the rate of 4,97 are exactly 100 euro, so no rounding blurs the expected texts.
    const int lei = factura(497, QStringLiteral("RON"), 2);
    const int alta = factura(300, QStringLiteral("RON"), 1);
    TincasareMultiplaFM *w = incasareMultiplaFM();
    w->show();
    // Used before each document. The currency is left to the caller, which sets it and then calls
    // afiseazaCursSchimb().
    auto antet = [&](const QString &numar) {
        w->Edit1->setText(QStringLiteral("CLIENT"));
        w->cautaFirme();
        w->modplataDBLCB->setKeyValue(QStringLiteral("3"));
        w->seriaEB->setText(numar);
    };
    antet(QStringLiteral("OP1"));
    w->monedaDBLCB->setKeyValue(QStringLiteral("EUR"));
    w->afiseazaCursSchimb();
    EXPECT_TEXT(w->cursSchimbEB->text(), "4,97");
    platform::ui::ListView *l = w->listaFacturiNeincasateLV;
    ASSERT_EQ(l->itemCount(), 2);
    repartizare::bifeaza(l, 0, true);
    EXPECT_TEXT(QStringList({l->text(0, repartizare::SeAchita), l->text(0, TincasareMultiplaFM::MonedaIncasare),
                             l->text(0, TincasareMultiplaFM::Curs), l->text(0, TincasareMultiplaFM::Echivalent)})
                    .join(QLatin1Char('|')),
                "100,00|EUR|4,97|497,00");
    EXPECT_TEXT(w->leiEB->text(), "100,00");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Moneda facturii selectate din pozitia 1 difera de moneda"));
        dialogs.expect(QStringLiteral("Documentul de incasare a fost salvat cu SUCCES!"));
        w->salveazaBBClick();
    }

    // In lei, an amount short of the ticked invoice: distributed, saved without a question.
    antet(QStringLiteral("OP2"));
    w->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
    w->afiseazaCursSchimb();
    // OP1 settled the 497 lei invoice, which has left the list, so row 0 is now the one of 300
    // lei.
    ASSERT_EQ(l->itemCount(), 1);
    repartizare::bifeaza(l, 0, true);
    w->leiEB->setText(QStringLiteral("120"));
    w->repartizeazaLaFacturileBifate();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Documentul de incasare a fost salvat cu SUCCES!"));
        w->salveazaBBClick();
    }
    // OP1 keeps 100 euro and its 497 lei equivalent. OP2 has no rate on the payment itself (NULL),
    // while its invoice row still gets 1.00.
    EXPECT_TEXT(randuri(QStringLiteral(
                    "SELECT p.nrdocplata, p.codvaluta, COALESCE(p.cursschimb::numeric(9,2)::text, 'NULL'), "
                    "fp.valoareplatafp::numeric(9,2)::text, fp.cursschimb::numeric(9,2)::text, fp.monedaalternativa, "
                    "fp.echivalent::numeric(9,2)::text FROM plati p JOIN factura_plati fp USING (idplata) ORDER BY 1")),
                "OP1|EUR|4.97|100.00|4.97|EUR|497.00;OP2|RON|NULL|120.00|1.00|RON|120.00");
    // 497 - 497 = 0 and 300 - 120 = 180: what is left is counted in the invoice's currency.
    EXPECT_TEXT(rest(lei) + QLatin1Char(';') + rest(alta), "0.00;180.00");
}

} // namespace
