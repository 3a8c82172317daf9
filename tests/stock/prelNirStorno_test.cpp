// Reversal lines of a goods-received note: the line of an earlier note picked
// in the reversal picker, the quantity checked against what is left of it
// (also when part of it was sold between the pick and the save), and what
// the picker lists and hands back.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/listaNirStorno.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using platform::ui::No;
using platform::ui::Ok;
using platform::ui::Yes;

class NirStornoTest : public NirTest {
protected:
    // A note of 10 A1 at 5, received at 8, lot L1; the id of its line.
    int salveazaPrimulNir()
    {
        testsupport::ScriptedDialogs dialogs;
        pregatesteNir(QStringLiteral("50"), QStringLiteral("9,50"));
        adaugaLinie({.cod = QStringLiteral("A1"),
                     .cantFurniz = QStringLiteral("10"),
                     .cantRecep = QStringLiteral("10"),
                     .pretFurniz = QStringLiteral("5"),
                     .pretRecep = QStringLiteral("8"),
                     .lot = QStringLiteral("L1")});
        f->ok1CB->click();
        f->salveazaBBClick();
        dialogs.verify();
        return company.scalar(QStringLiteral("SELECT idrepernir FROM reperenir")).toInt();
    }

    // Goods of the line leave the warehouse through the stock engine.
    void vinde(const QString &cantitate)
    {
        platform::Database &db = principalFM()->facturareDB;
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO miscare (idgestiune, idreper, cantitate, um, datadoc, idtipmiscare) "
                                "VALUES (:g, :p, CAST(:c AS numeric), 'BUC', CURRENT_DATE, 2) RETURNING idmiscare"));
        q.setParam(QStringLiteral("g"), idGestiune);
        q.setParam(QStringLiteral("p"), idProdusA);
        q.setParam(QStringLiteral("c"), QString(QLatin1Char('-') + cantitate));
        q.open();
        MotorStoc(db, true).descarcaIesireDinStoc(0, q.field(0).asInteger(), -cantitate.toDouble(), MetodaFifo);
        t.commit();
    }

    // The second note: A1 going back, the supplier quantity given; the picker
    // chooses the first line of the first note listed.
    void pregatesteStorno(const QString &cantitate)
    {
        pregatesteNir(QStringLiteral("-15"), QStringLiteral("-2,85"));
        f->nrDocLivEB->setText(QStringLiteral("R7"));
        f->codEB->setText(QStringLiteral("A1"));
        f->cautaProdusDupaCod();
        f->umLCB->setKeyValue(QStringLiteral("BUC"));
        f->cant1EB->setText(cantitate);
        f->cant2EB->setText(cantitate);
    }

    testsupport::ModalHookGuard alegePrimaLinie()
    {
        return testsupport::ModalHookGuard([](QDialog *d) {
            if (auto *p = qobject_cast<TlistaNirStornoFM *>(d)) {
                p->show();
                p->incarcaContinutNir();
                p->selecteazaBBClick();
            }
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(NirStornoTest, PickedReversalFillsTheLineAndStaysWithinWhatIsLeft)
{
    const int linie = salveazaPrimulNir();
    vinde(QStringLiteral("6")); // 4 of the 10 are left

    // -5 is more than is left: refused, no link.
    pregatesteStorno(QStringLiteral("-5"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Pozitia preluata este STORNO la o alta factura (un alt NIR) ?"), Yes,
                       QStringLiteral("ATENTIONARE"));
        dialogs.expect(QStringLiteral("Cantitatea care doriti sa o stornati este mai mare decat cantitatea existenta "
                                      "la NIR-ul/Factura selectata!"),
                       Ok, QStringLiteral("ATENTIONARE"));
        auto hook = alegePrimaLinie();
        f->verificaPozitieStorno();
        dialogs.verify();
    }
    EXPECT_TEXT(f->idrepernirStornoEB->text(), "");
    EXPECT_FALSE(f->stornoEB->isVisibleTo(f));

    // -4 takes what is left: the line carries the link, the reversed line's
    // prices (without VAT) and its lot.
    f->cant1EB->setText(QStringLiteral("-4"));
    f->cant2EB->setText(QStringLiteral("-4"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Pozitia preluata este STORNO"), Yes);
        auto hook = alegePrimaLinie();
        f->verificaPozitieStorno();
        dialogs.verify();
    }
    EXPECT_TEXT(f->idrepernirStornoEB->text(), QString::number(linie));
    EXPECT_TEXT(f->stornoEB->text(), "NR21/poz 1");
    EXPECT_TEXT(f->pret1EB->text() + " " + f->pret2EB->text() + " " + f->lotEB->text(), "5,00 8,0000 L1");
    EXPECT_TRUE(f->faraTvaRB->isChecked());
    EXPECT_TRUE(f->stornoEB->isVisibleTo(f));

    // Meanwhile one more is sold: the save refuses to give back 4 of 3 and
    // writes nothing.
    f->tva1EB->setText(QStringLiteral("19"));
    f->tva2EB->setText(QStringLiteral("19"));
    f->totalFaraTVAFurnizEB->setText(QStringLiteral("-20,00"));
    f->calculeazaAdaosSiPret(1);
    {
        testsupport::ScriptedDialogs dialogs; // already a reversal: nothing asked again
        f->adaugProdBBClick();
        dialogs.verify();
    }
    ASSERT_EQ(f->numarLinii(), 1);
    vinde(QStringLiteral("1"));
    f->valfaratvaEB->setText(QStringLiteral("-20"));
    f->tvaEB->setText(QStringLiteral("-3,80"));
    f->completeazaTotalDocumentLivrare();
    f->ok1CB->click();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Cantitatea care doriti sa o stornati este mai mare decat cantitatea existenta"));
        dialogs.expect(QStringLiteral("Eroare la salvarea documentului."));
        f->salveazaBBClick();
        dialogs.verify();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM doc")), "1");
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT trim_scale(stoc_ramas_recep) FROM reperenir WHERE idrepernir = %1")
                                   .arg(linie)),
                "3");
}

TEST_F(NirStornoTest, PickerListsTheSuppliersNotesAndRefusesAnotherProduct)
{
    salveazaPrimulNir();
    TlistaNirStornoFM *s = listaNirStornoFM();
    s->idReper = idProdusA;
    s->idGestiune = idGestiune;
    s->idFirma = idFurnizor;
    s->delaEB->clear();
    s->panalaEB->clear();
    s->show();
    ASSERT_EQ(s->nirVechiQ->recordCount(), 1);
    EXPECT_TEXT(s->nirVechiQ->field(QStringLiteral("nrdoc")).asString(), "NR21");
    EXPECT_TEXT(s->nirVechiQ->field(QStringLiteral("nrfactura")).asString(), "F100");
    s->incarcaContinutNir();
    ASSERT_EQ(s->continutNirQR->recordCount(), 1);
    s->idReper = idProdusA + 1000;
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Ati selectat un reper diferit de cel preluat la STORNO."), Ok,
                       QStringLiteral("ATENTIONARE"));
        s->selecteazaBBClick();
        dialogs.verify();
    }
    EXPECT_EQ(s->idReperNir, 0);
    s->idReper = idProdusA;
    s->selecteazaBBClick();
    EXPECT_GT(s->idReperNir, 0);
    EXPECT_DOUBLE_EQ(s->cantitateMinima, -10);
    EXPECT_TEXT(s->dataExpirare, "");
    // Another supplier's picker lists nothing; leaving clears the choice.
    s->idFirma = idFurnizor + 1000;
    s->hide();
    s->show();
    EXPECT_EQ(s->nirVechiQ->recordCount(), 0);
    s->iesireBBClick();
    EXPECT_EQ(s->idReperNir, 0);
}

} // namespace
