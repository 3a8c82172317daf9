// The till's search by name (fragments, several warehouses, the picker),
// the step after the quantity, the minimum-stock warnings and the lines
// list's delete, delete-all and sort.

#include "fixturaFereastraBon.h"

#include "catalog/alegeMaterial.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::ScriptedDialogs;

namespace {

// Gives each search test a model 1 register and the option it runs with, both set before the test
// opens its window, plus one helper that performs a search by name.
class CautareBonTest : public FereastraBonTest
{
protected:
    void SetUp() override
    {
        FereastraBonTest::SetUp();
        principalFM()->optiune112 = 1;
        casa(1, "datecs");
    }
    // The name typed and the name field left.
    static void cauta(TcmEmiteBonFiscalFM *w, const QString &nume)
    {
        // The product id is emptied first, so an id present after the search was put there by this
        // search and not by the one before.
        w->idreperEB->clear();
        w->descrServEB->setText(nume);
        w->cautaProdusDupaDenumire();
    }
};

TEST_F(CautareBonTest, FragmentsMatchInOrderWhateverTheCaseAndAMissDoesNothing)
{
    const int apa = produs(QStringLiteral("A1"), QStringLiteral("Apa minerala plata 2L"), QStringLiteral("4.50"));
    produs(QStringLiteral("S1"), QStringLiteral("Suc de mere"), QStringLiteral("6"));
    TcmEmiteBonFiscalFM *w = deschide();
    struct Caz
    {
        QString tastat;
        int idReper; // 0: nothing found
    };
    // The typed words must occur in the name in the same order: "APA plata" fits "Apa minerala
    // plata 2L" with a word between them, while "plata apa" does not. The last text, with its
    // quote and percent sign, must be taken as plain characters and find nothing.
    for (const Caz &c : {Caz{QStringLiteral("APA plata"), apa}, Caz{QStringLiteral("minerala 2l"), apa},
                         Caz{QStringLiteral("plata apa"), 0}, Caz{QStringLiteral("apa%' OR '1'='1"), 0}}) {
        SCOPED_TRACE(c.tastat.toStdString());
        // The first two cases fill the code with A1. Without clearing it, the misses that follow
        // would find that code still in the field.
        w->codReperEB->clear();
        w->stocEB->clear();
        cauta(w, c.tastat);
        if (c.idReper) {
            EXPECT_EQ(w->idreperEB->text(), QString::number(c.idReper));
            EXPECT_EQ(w->descrServEB->text(), QStringLiteral("Apa minerala plata 2L"));
            EXPECT_EQ(w->codReperEB->text(), QStringLiteral("A1"));
            EXPECT_EQ(w->idGestEB->text(), QString::number(idGestiune));
            EXPECT_EQ(w->stocEB->text(), QStringLiteral("0"));
        } else {
            EXPECT_EQ(w->idreperEB->text(), QString());
            // A miss leaves the typed name in the field, so the cashier can correct it.
            EXPECT_EQ(w->descrServEB->text(), c.tastat);
            EXPECT_EQ(w->codReperEB->text(), QString());
        }
    }
}

TEST_F(CautareBonTest, TwoWarehousesOpenThePickerUnlessTheComboShowsOneOfThem)
{
    const int m2 = gestiune(QStringLiteral("M2"), QStringLiteral("Depozit"), 2);
    const int m3 = gestiune(QStringLiteral("M3"), QStringLiteral("Rampa"), 3);
    // The cheese is in M2 and M3 but not in the combo's own warehouse, while the milk below is in
    // the combo's warehouse and in M2. This gives two hits each, with opposite outcomes.
    const int branza = produs(QStringLiteral("B1"), QStringLiteral("Branza vaci"), QStringLiteral("20"), m2);
    inGestiune(branza, m3, QStringLiteral("21"));
    const int lapte = produs(QStringLiteral("L1"), QStringLiteral("Lapte"), QStringLiteral("5"));
    inGestiune(lapte, m2, QStringLiteral("6"));

    TcmEmiteBonFiscalFM *w = deschide();
    // Both halves rest on the combo starting at the fixture's warehouse, so the test stops here if
    // it does not.
    ASSERT_EQ(w->denGestDBLCB->keyValue(), QString::number(idGestiune));
    // The combo's warehouse holds one of the hits: that one is filled at once.
    cauta(w, QStringLiteral("lapte"));
    EXPECT_EQ(w->idreperEB->text(), QString::number(lapte));
    EXPECT_EQ(w->idGestEB->text(), QString::number(idGestiune));

    // Neither hit in the combo's warehouse: the picker, preset on the typed name.
    w->close();
    w = deschide();
    QString cautatInAlegere;
    bool dupaDenumire = false;
    // The picker's name field and search mode are read while the window exists, then it is closed
    // as rejected.
    platform::ui::setModalHook([&](QDialog *d) {
        if (auto *a = qobject_cast<TalegeMaterialFM *>(d)) {
            cautatInAlegere = a->denmatEB->text();
            dupaDenumire = a->denRB->isChecked();
        }
        return int(QDialog::Rejected);
    });
    cauta(w, QStringLiteral("branza"));
    EXPECT_EQ(cautatInAlegere, QStringLiteral("branza"));
    EXPECT_TRUE(dupaDenumire);
    // Rejecting the picker must not choose either hit on the cashier's behalf.
    EXPECT_EQ(w->idreperEB->text(), QString());
}

TEST_F(CautareBonTest, MinimumStockWarnings)
{
    const int paine = produs(QStringLiteral("P1"), QStringLiteral("Paine"), QStringLiteral("3"));
    company.exec(QStringLiteral("UPDATE gest_nom SET stocminim = 5 WHERE idreper = %1").arg(paine));
    const int sare = produs(QStringLiteral("S2"), QStringLiteral("Sare"), QStringLiteral("2"));
    company.exec(QStringLiteral("UPDATE gest_nom SET stocminim = 0 WHERE idreper = %1").arg(sare));
    principalFM()->optiune129 = 1; // the stock field shown
    TcmEmiteBonFiscalFM *w = deschide();
    struct Caz
    {
        int optiune176, optiune178;
        int idReper;
        QString stoc;
        bool eticheta, mesaj;
    };
    // The limit is inclusive: with a minimum of 5, a stock of 5 warns and 5,5 does not, and a
    // minimum of 0 warns at stock 0. Option 176 alone gives the label, option 178 adds the
    // message, and with both off even a stock of 1 passes silently.
    for (const Caz &c : {Caz{1, 0, paine, QStringLiteral("5"), true, false},
                         Caz{1, 0, paine, QStringLiteral("5,5"), false, false},
                         Caz{0, 1, paine, QStringLiteral("4"), true, true},
                         Caz{1, 0, sare, QStringLiteral("0"), true, false},
                         Caz{0, 0, paine, QStringLiteral("1"), false, false}}) {
        SCOPED_TRACE(c.stoc.toStdString() + " " + std::to_string(c.optiune176) + std::to_string(c.optiune178));
        principalFM()->optiune176 = c.optiune176;
        principalFM()->optiune178 = c.optiune178;
        w->stocEB->clear();
        w->descrServEB->setText(QStringLiteral("Paine"));
        // Name, product and warehouse go in before the stock, because the change of the stock text
        // is what sets off the check, and the message names the product.
        w->idreperEB->setText(QString::number(c.idReper));
        w->idGestEB->setText(QString::number(idGestiune));
        // Scripted before the stock is set, since the message box comes up inside that setText
        // call.
        ScriptedDialogs d;
        if (c.mesaj)
            d.expect(QStringLiteral("ATENTIONARE STOC MINIM!\r\nLa produsul Paine Stocul este sub STOCUL MINIM STOC "
                                    "MINIM 5,00"));
        w->stocEB->setText(c.stoc);
        EXPECT_EQ(!w->stocMinimLL->isHidden(), c.eticheta);
        // The warning takes the place of the ordinary stock label, so exactly one of the two is
        // showing in each case.
        EXPECT_EQ(w->stocLL->isHidden(), c.eticheta);
        if (c.eticheta)
            EXPECT_EQ(w->stocMinimLL->text(), c.idReper == paine ? QStringLiteral("STOC MINIM 5,00")
                                                                 : QStringLiteral("STOC MINIM 0,00"));
    }
}

TEST_F(CautareBonTest, AfterTheQuantityAndPriceLock)
{
    produs(QStringLiteral("P1"), QStringLiteral("Paine"), QStringLiteral("3"));
    TcmEmiteBonFiscalFM *w = deschideActiva();
    // Nothing typed: back to the name (the code with option 45).
    w->continuaDupaCantitate();
    EXPECT_TRUE(w->descrServEB->hasFocus());
    // A priced product: the price to check, or with option 45 the line at once.
    cauta(w, QStringLiteral("paine"));
    // With option 45 off, a found product and a quantity only move the focus to the price: the
    // list must still be empty.
    w->cantEB->setText(QStringLiteral("2"));
    w->continuaDupaCantitate();
    EXPECT_TRUE(w->pretEB->hasFocus());
    EXPECT_EQ(w->ListView2->itemCount(), 0);
    principalFM()->optiune45 = 1;
    w->cantEB->setFocus();
    // This time the step is reached through the Return key in the quantity field and not by a
    // direct call, so the key's wiring is covered as well.
    QTest::keyClick(w->cantEB, Qt::Key_Return);
    EXPECT_EQ(w->ListView2->itemCount(), 1);
    principalFM()->optiune45 = 0;

    // Option 95: a catalogue product's price and VAT cannot be changed, a free line's can.
    principalFM()->optiune95 = 1;
    // Putting an id in the field is enough to lock the price and VAT, with no search made.
    // Emptying it below unlocks them again.
    w->idreperEB->setText(QStringLiteral("7"));
    EXPECT_FALSE(w->pretEB->isEnabled());
    EXPECT_FALSE(w->cuTvaRB->isEnabled());
    w->idreperEB->clear();
    EXPECT_TRUE(w->pretEB->isEnabled());
    EXPECT_TRUE(w->tvaEB->isEnabled());
}

TEST_F(CautareBonTest, DeleteDeleteAllAndSort)
{
    TcmEmiteBonFiscalFM *w = deschide();
    // On an empty list "delete all" only recomputes the totals.
    w->BitBtn7->click();
    EXPECT_EQ(w->totalFactEB->text(), QStringLiteral("0,00"));
    // Added out of alphabetical order, so the sort has something to move. The amounts are 20, 2 x
    // 3 = 6 and 15.
    linie(w, QStringLiteral("Branza"), QStringLiteral("1"), QStringLiteral("20"));
    linie(w, QStringLiteral("Apa"), QStringLiteral("2"), QStringLiteral("3"));
    linie(w, QStringLiteral("Cafea"), QStringLiteral("1"), QStringLiteral("15"));

    // Sorting by the name column, then renumbered.
    Q_EMIT w->ListView2->header()->sectionClicked(0);
    EXPECT_EQ(w->ListView2->text(0, 0), QStringLiteral("Apa"));
    EXPECT_EQ(w->ListView2->text(2, 0), QStringLiteral("Cafea"));
    // Positions are stored from 0, so the third row holds 2, whereas the delete button's caption
    // further down counts from 1 and calls row 1 position 2.
    EXPECT_EQ(w->ListView2->text(2, w->colPozitie + 1), QStringLiteral("2"));

    w->ListView2->selectRow(1);
    // Selecting a row from code does not emit itemClicked, so the signal is sent by hand to have
    // the caption updated.
    Q_EMIT w->ListView2->itemClicked(w->ListView2->item(1), 0);
    EXPECT_EQ(w->stergePozitieDinBonBB->text(), QStringLiteral("Sterge din bon pozitia 2"));
    w->stergePozitieDinBonBB->click();
    // The caption is emptied after the delete, so it no longer names a position that is gone.
    EXPECT_EQ(w->stergePozitieDinBonBB->text(), QString());
    ASSERT_EQ(w->ListView2->itemCount(), 2);
    EXPECT_EQ(w->ListView2->text(1, 0), QStringLiteral("Cafea"));
    // Branza was row 1 after sorting, so Apa and Cafea remain: 6 + 15 = 21,00.
    EXPECT_EQ(w->totalFactEB->text(), QStringLiteral("21,00"));
    w->BitBtn7->click();
    EXPECT_EQ(w->ListView2->itemCount(), 0);
    EXPECT_EQ(w->totalFactEB->text(), QStringLiteral("0,00"));
}

} // namespace
