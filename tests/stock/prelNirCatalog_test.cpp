// The goods-received note window and the catalogue around the line being
// entered: the product's warehouse price shown and changed through the price
// window, a typed name completed from the catalogue, the line's location and
// product group stored with it, and a payment method added from the window.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "catalog/modifPret.h"
#include "invoicing/modPlata.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

namespace {

// These tests drive the note window f the way a user would: they set widgets, then call the exit
// and click handlers directly. Options are put in place before pregatesteNir() prepares the
// window, and the tests then check widget texts, line cells or database rows. Windows opened
// modally along the way are handled by a ModalHookGuard lambda, which receives the dialog, plays
// the user's part and returns, so the opening call can finish. A guard must therefore be in scope
// before the handler that opens the window is called.
class NirCatalogTest : public NirTest {
protected:
    // Writes one option row, and both callers do so before pregatesteNir(). A test that changes a
    // setting on a window already prepared has to reload it, as NirCalculatorTest does with
    // incarcaSetariFereastra(). Being an UPDATE, it silently changes nothing when the id has no
    // row.
    void optiune(int id, int valoare)
    {
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = %1 WHERE idsetaridiverse = %2")
                         .arg(valoare)
                         .arg(id));
    }
};

TEST_F(NirCatalogTest, TheWarehousePriceIsShownAndChangedThroughThePriceWindow)
{
    principalFM()->optiune3 = 2;
    optiune(56, 1);
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    f->codEB->setText(QStringLiteral("A1"));
    f->cautaProdusDupaCod();
    EXPECT_TRUE(f->pretNomenclatorEB->isVisibleTo(f));
    EXPECT_TEXT(f->pretNomenclatorEB->text(), "12,00");

    TmodifPretFM *pret = modifPretFM();
    QString primit;
    {
        // The inner block ends this hook's life before the second part of the test installs its
        // own.
        ModalHookGuard hook([&](QDialog *d) {
            EXPECT_EQ(d, pret);
            // Captured before the hook edits anything, so it shows what the note handed over:
            // product, warehouse, code, current price, and a new price that starts equal to the
            // current one (12,00 and 12,00).
            primit = QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(pret->idReper)
                         .arg(pret->idGestiune)
                         .arg(pret->codEB->text(), pret->pretEB->text(), pret->pretNouEB->text());
            pret->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
            pret->pretNouEB->setText(QStringLiteral("15"));
            pret->modifBBClick();
            return 0;
        });
        f->ModificapretinNOMECLATOR1Click();
    }
    EXPECT_TEXT(primit, QStringLiteral("%1|%2|A1|12,00|12,00").arg(idProdusA).arg(idGestiune));
    // trim_scale drops trailing zeros, so a price stored as 15.00 reads as 15 whatever the scale
    // of the column.
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pret) FROM gest_nom WHERE idreper = %1").arg(idProdusA)), "15");
    EXPECT_TEXT(f->pretNomenclatorEB->text(), "15,00") << "shown again when the price window closes";

    // A line not in the catalogue shows no price and opens no window.
    f->golesteCampuriProdus();
    f->denEB->setText(QStringLiteral("Produs nou"));
    f->denEBExit();
    EXPECT_FALSE(f->pretNomenclatorEB->isVisibleTo(f));
    int deschideri = 0;
    // Counts every modal dialog, not just the price window, so 0 means that the click opened
    // nothing at all.
    ModalHookGuard hook([&](QDialog *) {
        ++deschideri;
        return 0;
    });
    f->ModificapretinNOMECLATOR1Click();
    EXPECT_EQ(deschideri, 0);
    f->close();
}

TEST_F(NirCatalogTest, WithoutTheOptionTheWarehousePriceStaysHidden)
{
    // Set explicitly, so the result does not depend on the value the option starts with.
    optiune(56, 0);
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    f->codEB->setText(QStringLiteral("A1"));
    f->cautaProdusDupaCod();
    EXPECT_FALSE(f->pretNomenclatorEB->isVisibleTo(f));
    f->close();
}

TEST_F(NirCatalogTest, ATypedNameIsCompletedFromTheCatalogue)
{
    // The two names are chosen to overlap: "Lapte 1L" fits both once its blank matches any text,
    // while "praf" fits only the second and can be filled in without asking.
    const int lapte = produs(QStringLiteral("L1"), QStringLiteral("LAPTE 1L"), idGestiune, QStringLiteral("6"), 1);
    produs(QStringLiteral("L2"), QStringLiteral("LAPTE PRAF 1L"), idGestiune, QStringLiteral("20"), 0);
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    TalegeMaterialFM *picker = alegeMaterialFM();
    struct Caz
    {
        const char *tastat;
        bool bifat;
        int deschideri;       // of the product picker
        // An empty part before the bar means that the line is not tied to a catalogue product.
        const char *asteptat; // product id | name in the box
    };
    const QString idLapte = QString::number(lapte);
    // "lapte p" would fit LAPTE PRAF 1L, but with the box unticked the text stays as typed. "ZZZ"
    // fits nothing, so even with the box ticked no picker opens and the name is kept for a new
    // product.
    const Caz cazuri[] = {
        // Each blank matches any text: both products, the picker opens.
        // The picker, closed without a choice, leaves the line empty.
        {"Lapte 1L", true, 1, "|"},
        {"praf", true, 0, ""}, // filled below
        {"lapte p", false, 0, "|lapte p"},
        {"ZZZ", true, 0, "|ZZZ"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.tastat);
        // Without this, the product filled in by the "praf" case would still be on the line when
        // "lapte p" starts.
        f->golesteCampuriProdus();
        f->completeazaAutomatDenumireaCB->setChecked(c.bifat);
        f->denEB->setText(QString::fromUtf8(c.tastat));
        int deschideri = 0;
        QString cautat;
        ModalHookGuard hook([&](QDialog *d) {
            if (d == picker) {
                ++deschideri;
                cautat = picker->denmatEB->text();
                // An empty denumireReper stands for a picker closed without a choice. The search
                // text is read first, to prove that the typed name was passed on unchanged.
                picker->denumireReper.clear();
            }
            return 0;
        });
        f->denEBExit();
        EXPECT_EQ(deschideri, c.deschideri);
        if (c.deschideri)
            EXPECT_TEXT(cautat, QString::fromUtf8(c.tastat));
        // QByteArray compares the characters; comparing the const char pointers would compare
        // addresses. This case checks code, price and VAT choice instead of asteptat, and takes
        // only the first two characters of the price, so its decimals do not matter.
        if (QByteArray(c.tastat) == "praf")
            EXPECT_TEXT(f->codEB->text() + "|" + f->denEB->text() + "|" + f->pret2EB->text().left(2)
                            + (f->cuTvaRB->isChecked() ? "|cu" : "|fara"),
                        "L2|LAPTE PRAF 1L|20|cu");
        else
            EXPECT_TEXT(f->idreperEB->text() + "|" + f->denEB->text(), QString::fromUtf8(c.asteptat));
    }
    EXPECT_FALSE(idLapte.isEmpty());
    f->close();
}

TEST_F(NirCatalogTest, TheLocationAndGroupOfALineAreStoredWithIt)
{
    principalFM()->optiune72 = 1;
    principalFM()->optiune73 = 1;
    const int raft = company
                         .insertRow(QStringLiteral("locgestiune"),
                                    {{"denlocgestiune", "Raft 1"}, {"idgestiune", idGestiune}, {"activa", 1}},
                                    "idlocgestiune")
                         .toInt();
    // Active like the first location and different only in its warehouse, so a count of 1 in the
    // list proves the filter by warehouse.
    company.insertRow(QStringLiteral("locgestiune"),
                      {{"denlocgestiune", "Alt depozit"}, {"idgestiune", idGestiune + 1000}, {"activa", 1}},
                      "idlocgestiune");
    const int grupa = company
                          .insertRow(QStringLiteral("grupaprodus"), {{"dengrupaprodus", "Lactate"}, {"activ", 1}},
                                     "idgrupaprodus")
                          .toInt();
    ScriptedDialogs dialogs;
    // The totals match the single line added below: 10 x 5 = 50, and 19 % of 50 is 9,50.
    pregatesteNir(QStringLiteral("50"), QStringLiteral("9,50"));
    EXPECT_TRUE(f->locatieDBLCB->isVisibleTo(f));
    EXPECT_EQ(f->locatieDBLCB->count(), 1) << "only the note's warehouse's locations";
    // Location and group are chosen before adaugaLinie(), because the line takes them from these
    // lists when it is added.
    f->locatieDBLCB->setKeyValue(QString::number(raft));
    f->grupaProdusDBLCB->setKeyValue(QString::number(grupa));
    adaugaLinie({.cod = QStringLiteral("A1"),
                 .cantFurniz = QStringLiteral("10"),
                 .cantRecep = QStringLiteral("10"),
                 .pretFurniz = QStringLiteral("5"),
                 .pretRecep = QStringLiteral("8")});
    // The grid shows the names, while the saved row checked further down holds the ids.
    EXPECT_TEXT(f->textLinie(0, f->colLocatie) + "|" + f->textLinie(0, f->colGrupa), "Raft 1|Lactate");
    f->ok1CB->click();
    f->salveazaBBClick();
    dialogs.verify();
    // There is no WHERE, so the check counts on this line being the only one in reperenir.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idlocgestiune, idgrupaprodus FROM reperenir")),
                QStringLiteral("%1|%2").arg(raft).arg(grupa));
    f->close();
}

TEST_F(NirCatalogTest, APaymentMethodAddedFromTheWindowIsSelected)
{
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    {
        // The hook gets a plain QDialog, and the cast both checks that the payment method window
        // was opened and gives access to its fields.
        ModalHookGuard hook([&](QDialog *d) {
            auto *metode = qobject_cast<TmodPlataFM *>(d);
            EXPECT_NE(metode, nullptr);
            metode->modplataEB->setText(QStringLiteral("Compensare"));
            metode->okBBClick();
            return 0;
        });
        f->Modalitatenoua1Click();
    }
    EXPECT_TEXT(f->modPlataDBLCB->currentText(), "Compensare");
    // The name alone could match another entry, so the key is compared too, with the id that the
    // payment method window still holds after closing.
    EXPECT_TEXT(f->modPlataDBLCB->keyValue(), QString::number(modPlataFM()->codModPlataNou));
    f->close();
}

} // namespace
