// The loyalty-card thresholds window: insert and change modes, the checks of
// the two values and the deletion of the current row.

#include "fiscal/limiteCardFidelitate.h"
#include "support/poza.h"
#include "fixturaCasaMarcat.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::ScriptedDialogs;

class LimiteCardFidelitateTest : public CasaMarcatTest
{
protected:
    QString randuri()
    {
        return company.scalar(QStringLiteral("SELECT string_agg(valoare || ':' || discount, ' ' ORDER BY valoare, "
                                             "idlimitecardfidelitate) FROM limitecardfidelitate"));
    }
    static void completeaza(TlimiteCardFidelitateFM *w, const QString &valoare, const QString &discount)
    {
        w->valoareCumparaturiEB->setText(valoare);
        w->discountEB->setText(discount);
        w->salveazaBB->click();
    }
};

TEST_F(LimiteCardFidelitateTest, ThresholdsAddedChangedAndDeleted)
{
    TlimiteCardFidelitateFM *w = limiteCardFidelitateFM();
    w->show();
    {
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("Completati ambele valori !"), platform::ui::Ok, QStringLiteral("Atentionare"));
        completeaza(w, QStringLiteral("500"), QStringLiteral(" "));
        d.verify();
    }
    EXPECT_TEXT(randuri(), "");

    // Change mode on an empty list: nothing to change.
    w->modificaCB->setChecked(true);
    w->modificaCBClick();
    EXPECT_TEXT(w->salveazaBB->text(), "M O D I F I C A");
    completeaza(w, QStringLiteral("500"), QStringLiteral("-10"));
    EXPECT_TEXT(randuri(), "");
    w->modificaCB->setChecked(false);
    w->modificaCBClick();
    EXPECT_TEXT(w->salveazaBB->text(), "S A L V E A Z A");
    EXPECT_TEXT(w->valoareCumparaturiEB->text(), "");

    completeaza(w, QStringLiteral("500"), QStringLiteral("-10"));
    completeaza(w, QStringLiteral("100"), QStringLiteral("-5"));
    completeaza(w, QStringLiteral("100"), QStringLiteral("-5")); // the same twice: two rows
    EXPECT_TEXT(randuri(), "100:-5 100:-5 500:-10");
    testsupport::salveazaPoza(w);
    EXPECT_TEXT(w->discountEB->text(), "-5"); // the texts stay after a save

    // Change mode follows the selected row; the save changes that row.
    w->Query1->last();
    w->modificaCB->setChecked(true);
    w->modificaCBClick();
    EXPECT_TEXT(w->valoareCumparaturiEB->text(), "500");
    EXPECT_TEXT(w->discountEB->text(), "-10");
    completeaza(w, QStringLiteral("1000"), QStringLiteral("-15"));
    EXPECT_TEXT(randuri(), "100:-5 100:-5 1000:-15");

    w->Query1->first();
    w->Stergepozitiacurenta1Click();
    EXPECT_TEXT(randuri(), "100:-5 1000:-15");

    // Only whole numbers; the discount takes three characters.
    w->modificaCB->setChecked(false);
    w->modificaCBClick();
    {
        ScriptedDialogs &d = *faraDialoguri;
        d.expect(QStringLiteral("Accepta numai CIFRE, numere intregi !"), platform::ui::Ok, QStringLiteral("Mesaj"));
        QTest::keyClicks(w->discountEB, QStringLiteral("-1,5"));
        d.verify();
    }
    EXPECT_TEXT(w->discountEB->text(), "-15");
    QTest::keyClicks(w->discountEB, QStringLiteral("0"));
    EXPECT_TEXT(w->discountEB->text(), "-15");
}
