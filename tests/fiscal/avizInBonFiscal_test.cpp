// A saved delivery note sent from the register of issued notes to the till:
// its lines with their prices with and without VAT, lot and expiry, after the
// till's own lines or in their place, then the receipt saved through the
// stand-in of the register maker's program.

#include "stock/avizExp2Fixtura.h"

#include "fixturaCasaMarcat.h"

#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/comenziBonFiscal.h"
#include "fiscal/liniiBonFiscal.h"
#include "stock/avizeVechi.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QTest>

namespace {

class AvizInBonFiscalTest : public AvizTest
{
protected:
    void SetUp() override
    {
        AvizTest::SetUp();
        TprincipalFM *p = principalFM();
        p->optiune45 = 0;
        p->optiune75 = 1;
        p->optiune76 = 1;
        p->optiune116 = 1;
        p->optiune117 = 1;
        p->optiune186 = 5;
        for (int *o : {&p->optiune69, &p->optiune91, &p->optiune95, &p->optiune98, &p->optiune105, &p->optiune106,
                       &p->optiune109, &p->optiune112, &p->optiune121, &p->optiune127, &p->optiune129, &p->optiune140,
                       &p->optiune142, &p->optiune167})
            *o = 0;
        casastandin::pregateste();
        casastandin::grupeTva(company, 1);
        const SetariCasaMarcat s = casastandin::setari(dosar, 1, QStringLiteral("DATPRINT.EXE"));
        fisierPrint = s.fisierPrint;
        casastandin::casaCalculator(company, s);
        company.insertRow(QStringLiteral("cmmodplatabf"),
                          {{"idcmmodel", 1}, {"codcmmodplatabf", 1}, {"dencmmodplatabf", "Numerar"}, {"activ", 1}});
        casastandin::porneste(dosar, "datecs", QStringLiteral("ok"));
    }
    void TearDown() override
    {
        avizevechi::bonFiscalDinAviz() = {};
        AvizTest::TearDown();
    }

    // A note saved through the entry window: product A typed without VAT
    // from a lot with an expiry, product B typed with VAT; prices kept to
    // three decimals.
    int avizSalvat()
    {
        principalFM()->optiune133 = 3;
        company.exec(QStringLiteral("UPDATE reperenir SET lot = 'L7', dataexpirare = '2030-12-31' WHERE idrepernir = %1")
                         .arg(nirA));
        notaNoua();
        // The lot and expiry boxes, as options 75 and 76 show them.
        for (QWidget *camp : {static_cast<QWidget *>(f->lotEB), static_cast<QWidget *>(f->dataExpirareEB)})
            camp->setVisible(true);
        alegeClient();
        f->numeDelegEB->setText(QStringLiteral("Ionescu"));
        f->lotEB->setText(QStringLiteral("L7"));
        f->idrepernirLotEB->setText(QString::number(nirA));
        f->dataExpirareEB->setText(QStringLiteral("31.12.2030"));
        linieProdus(idProdusA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("3"),
                    QStringLiteral("10,55"), true, QStringLiteral("20"), nirA);
        linieProdus(idProdusB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("2"),
                    QStringLiteral("10"), false, QStringLiteral("20"), nirB);
        f->ok1CB->click();
        f->salvezBB->click();
        return company.scalar(QStringLiteral("SELECT max(iddoc) FROM doc WHERE tipdoc = 'AE'")).toInt();
    }

    // A free-text line typed at the till.
    static void linieLibera(TcmEmiteBonFiscalFM *w)
    {
        w->descrServEB->setText(QStringLiteral("Punga"));
        w->cantEB->setText(QStringLiteral("1"));
        w->pretEB->setText(QStringLiteral("0,50"));
        w->tvaEB->setText(QStringLiteral("19"));
        w->umLCB->setKeyValue(QStringLiteral("BUC"));
        w->adaugaBBClick();
    }

    // The name and every cell of a till line, "|" between them.
    static QString linieBon(TcmEmiteBonFiscalFM *w, int rand)
    {
        QStringList c;
        for (int col = coloanaBon::Produs; col < coloanaBon::Numar; ++col)
            c << celulaBon(w->ListView2, rand, col);
        return c.join(QLatin1Char('|'));
    }

    // A till line expected: the name and the cells given by position, the others empty.
    static QString linie(const QString &nume, const QMap<int, QString> &celule)
    {
        QStringList c{nume};
        for (int col = 0; col < coloanaBon::Numar; ++col)
            c << celule.value(col);
        return c.join(QLatin1Char('|'));
    }

    QByteArray tiparit() const
    {
        QFile f(fisierPrint);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dosar;
    QString fisierPrint;
};

TEST_F(AvizInBonFiscalTest, NoteLinesGoOntoTheTillInPlaceOfOrAfterItsOwnAndTheReceiptSaves)
{
    const int idDoc = avizSalvat();
    ASSERT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM repereaviz WHERE iddoc = %1").arg(idDoc)), "2");
    TavizeVechiFM *r = avizeVechiFM();
    r->delaEB->setText(azi);
    r->panalaEB->setText(azi);
    r->BitBtn3Click();
    ASSERT_TRUE(r->avizeVechiQ->locate(QStringLiteral("iddoc"), idDoc));
    QAction *pastreaza = r->comanda(QStringLiteral("Pastreazaproduseledejaincarcate1"));
    QAction *inLoc = r->comanda(QStringLiteral("NUpastraproduseledejaincarcate1"));

    // Without a till the commands stay off; the program's wiring registers one.
    r->PopupMenu1Popup();
    EXPECT_FALSE(pastreaza->isEnabled());
    leagaComenziBonFiscal();
    r->PopupMenu1Popup();
    EXPECT_TRUE(pastreaza->isEnabled());
    EXPECT_TRUE(inLoc->isEnabled());

    TcmEmiteBonFiscalFM *w = cmEmiteBonFiscalFM();
    w->show();
    linieLibera(w);
    ASSERT_EQ(w->ListView2->itemCount(), 1);

    // In place of the till's lines. Product A: 10,55 without VAT gets 19 % to
    // 12,555; its value is 10,55 x 1,19 x 3 rounded once. Product B: 10 with
    // VAT is 8,403 without.
    inLoc->trigger();
    const QString idA = QString::number(idProdusA), idB = QString::number(idProdusB), g = QString::number(idGestiune);
    const QString linieA = linie(QStringLiteral("Produs A"),
                                 {{0, "3"}, {1, "BUC"}, {2, "12,555"}, {3, "37,66"}, {7, "19"}, {8, idA}, {9, "A1"},
                                  {10, g}, {11, "Magazie"}, {12, "10,55"}, {13, "12,555"}, {14, "0"}, {29, "L7"},
                                  {30, "31.12.2030"}, {31, QString::number(nirA)}});
    const QString linieB = linie(QStringLiteral("Produs B"),
                                 {{0, "2"}, {1, "BUC"}, {2, "10"}, {3, "20"}, {7, "19"}, {8, idB}, {9, "B1"}, {10, g},
                                  {11, "Magazie"}, {12, "8,403"}, {13, "10"}, {14, "0"}});
    ASSERT_EQ(w->ListView2->itemCount(), 2);
    EXPECT_TEXT(linieBon(w, 0), linieA);
    EXPECT_TEXT(linieBon(w, 1), linieB);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->bonPentruAviz);
    EXPECT_TEXT(w->totalFactEB->text(), "57,67"); // 3 x 12,555 + 2 x 10
    EXPECT_TEXT(w->sumaIncasataEB1->text(), "57,67");
    EXPECT_EQ(w->pozitiiLB->count(), 2);

    // After them: the till's own line stays first.
    w->ListView2->clear();
    linieLibera(w);
    pastreaza->trigger();
    ASSERT_EQ(w->ListView2->itemCount(), 3);
    EXPECT_TEXT(celulaBon(w->ListView2, 0, coloanaBon::Produs), "Punga");
    EXPECT_TEXT(linieBon(w, 1), linieA);
    EXPECT_TEXT(linieBon(w, 2), linieB);
    QStringList pozitii;
    for (int i = 0; i < w->pozitiiLB->count(); ++i)
        pozitii << w->pozitiiLB->item(i)->text();
    EXPECT_TEXT(pozitii.join(QLatin1Char(' ')), "1 2 3");
    EXPECT_TEXT(w->totalFactEB->text(), "58,17");

    // A till that was closed opens with the note's lines kept.
    w->close();
    inLoc->trigger();
    EXPECT_EQ(w->ListView2->itemCount(), 2);
    EXPECT_TEXT(w->totalFactEB->text(), "57,67");

    // Paid in cash and saved: printed by the register, logged, the lines with their lot and expiry.
    w->DBLookupComboBox1->setCurrentIndex(w->DBLookupComboBox1->findText(QStringLiteral("Numerar")));
    w->sumaIncasataEB1->setText(w->totalFactEB->text());
    {
        // Product A's price has three decimals: the till warns when it checks the receipt and again at the save.
        testsupport::ScriptedDialogs d;
        for (int i = 0; i < 2; ++i)
            d.expect(QStringLiteral("La pozitia 1 pretul fara TVA 12,555 are 3 zecimale!"));
        QTest::keyClick(w->sumaIncasataEB1, Qt::Key_F12);
        d.verify();
    }
    EXPECT_EQ(w->ListView2->itemCount(), 0);
    EXPECT_FALSE(w->bonPentruAviz);
    EXPECT_EQ(tiparit().count("\r\nS,"), 2) << tiparit().constData();
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) || ':' || min(totalbon) FROM cmlogbonfiscal")), "1:57.67");
    EXPECT_TEXT(company.scalar(QStringLiteral(
                    "SELECT string_agg(pozfact || ' ' || denprodus || ' ' || cantitate::float8 || ' ' || "
                    "pretfaratva::float8 || ' ' || faratva || ' ' || cotatva::float8 || ' ' || idreper || ' ' || "
                    "coalesce(lot, '-') || ' ' || coalesce(dataexpirare::text, '-') || ' ' || "
                    "coalesce(idrepernir::text, '-'), '|' ORDER BY pozfact) FROM reperebonfiscal")),
                QStringLiteral("1 Produs A 3 12.555 0 19 %1 L7 2030-12-31 %3|2 Produs B 2 10 0 19 %2 - - -")
                    .arg(idA, idB, QString::number(nirA)));
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT string_agg(valoareplata::float8::text, ' ') FROM plati WHERE "
                                              "codmodplata = 99")),
                "57.67");
}

} // namespace
