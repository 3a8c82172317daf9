// The storno picker lists the client's notes holding the product, shows what
// is left to reverse of each line, refuses a line of another product or with
// nothing left, and hands the chosen line back.
#include "avizExp2Fixtura.h"

#include "platform/db/database.h"
#include "stock/avizExp2Salvare.h"
#include "stock/listaAvizStorno.h"

using testsupport::ScriptedDialogs;

TEST_F(AvizTest, StornoPickerHandsBackALineWithWhatIsLeftAndRefusesTheOthers)
{
    alegeClient();
    linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("5"), QStringLiteral("10"),
                true, QStringLiteral("20"), nirA);
    linieProdus(idProdusB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("2"), QStringLiteral("119"),
                false, QStringLiteral("20"), nirB);
    const RezultatSalvareAviz emis = SalvareAviz::salveaza(principalFM()->facturareDB, colecteazaDateAviz(*f));
    // An earlier reversal of 2 of product A.
    DateAviz storno = colecteazaDateAviz(*f);
    storno.linii.removeLast();
    storno.linii[0].cantitate = CantitateStoc::dinText(QStringLiteral("-2"));
    storno.linii[0].idReperAvizStorno =
        company.scalar(QStringLiteral("SELECT idreperaviz FROM repereaviz WHERE iddoc = %1 AND pozaviz = 1").arg(emis.idDoc)).toInt();
    SalvareAviz::salveaza(principalFM()->facturareDB, storno);

    TlistaAvizStornoFM *s = listaAvizStornoFM();
    s->idReper = idProdusA;
    s->idGestiune = idGestiune;
    s->idFirma = idFirma;
    s->delaEB->clear();
    s->panalaEB->clear();
    s->show();
    s->hide();
    // The note holding only the reversal line is not listed.
    ASSERT_EQ(s->nirVechiQ->recordCount(), 1);
    EXPECT_TEXT(s->nirVechiQ->field(QStringLiteral("nrdoc")).asString(), "AV11");
    ASSERT_EQ(s->continutNirQR->recordCount(), 2);

    // Product B's line: another product than the one being reversed.
    s->continutNirQR->locate(QStringLiteral("pozaviz"), 2);
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Ati selectat un reper diferit de cel preluat la STORNO."), platform::ui::Ok,
                       QStringLiteral("ATENTIONARE"));
        s->selecteazaBBClick();
        dialogs.verify();
    }
    EXPECT_EQ(s->idReperAviz, 0);

    s->continutNirQR->locate(QStringLiteral("pozaviz"), 1);
    EXPECT_DOUBLE_EQ(s->continutNirQR->field(QStringLiteral("totaldisponibil")).asFloat(), 3);
    s->selecteazaBBClick();
    EXPECT_GT(s->idReperAviz, 0);
    EXPECT_TEXT(s->nrDocAviz, "AV11");
    EXPECT_TEXT(s->dataDocAviz, azi);
    EXPECT_EQ(s->pozAviz, 1);
    EXPECT_DOUBLE_EQ(s->cantitateDisponibila, 3);
    EXPECT_DOUBLE_EQ(s->pretFaraTva, 10);
    EXPECT_EQ(s->faraTva, 1);
    EXPECT_EQ(s->idReperNir, nirA); // the entry line its exit was charged to

    // Reversed up to its quantity: nothing left, refused.
    company.exec(QStringLiteral("UPDATE repereaviz SET cantitate = -5 WHERE idreperavizstorno > 0"));
    s->afiseazaBBClick();
    s->continutNirQR->locate(QStringLiteral("pozaviz"), 1);
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Ati selectat un reper la care nu mai este cantitate disponibila pentru STORNO."),
                   platform::ui::Ok, QStringLiteral("ATENTIONARE"));
    s->selecteazaBBClick();
    dialogs.verify();
    // Leaving without a choice clears what an earlier choice handed back.
    s->iesireBBClick();
    EXPECT_EQ(s->idReperAviz, 0);
}
