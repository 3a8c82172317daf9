// Filling the line being typed from the catalogue: by code, bar code or
// alternative code, by exact name, or through the product picker; and what
// each look-up leaves of the "save in this warehouse" choice.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Fills the line being typed by each look-up path and compares the result as one string built by
// linie(). The look-ups read the code or name field and write the product's id, unit, price and
// VAT into the other fields of the same line. Those fields are shared between steps, so
// golesteCampuriProdus() separates one look-up from the next. The last test carries the filled
// line on into the list and the catalogue.
class NirProdusTest : public NirTest {
protected:
    // Joins the line's fields with bars in a fixed order: id, code, name, unit, price, "fara" or
    // "cu" VAT, VAT rate, save choice, alternative code. The save choice has three states: a
    // hidden box reads "in gestiune" whatever its tick, and only a visible box reads "salveaza" or
    // "nu salveaza".
    QString linie()
    {
        return f->idreperEB->text() + "|" + f->codEB->text() + "|" + f->denEB->text() + "|" + f->umLCB->currentText()
            + "|" + f->pret2EB->text() + "|" + (f->faraTvaRB->isChecked() ? "fara" : "cu") + "|" + f->tva2EB->text()
            + "|"
            + (f->salveazaProdusCB->isVisibleTo(f) ? (f->salveazaProdusCB->isChecked() ? "salveaza" : "nu salveaza")
                                                   : "in gestiune")
            + "|" + f->codAlternativReperEB->text();
    }
};

TEST_F(NirProdusTest, CodeBarCodeAlternativeCodeAndNameFindTheProduct)
{
    testsupport::ScriptedDialogs dialogs;
    const int g2 = gestiune(QStringLiteral("G2"), QStringLiteral("Magazin"));
    // B1 is priced in G2 only, at 7.5 with VAT included and a 9 % rate, so finding it from the
    // note's warehouse must bring up the save box.
    const int b = produs(QStringLiteral("B1"), QStringLiteral("Produs B"), g2, QStringLiteral("7.5"), 0,
                         {{"codbare", "5940000000017"}, {"idcotatva", idTva9}});
    company.exec(
        QStringLiteral("INSERT INTO nomenclatorcodalternativ (idreper, codalternativ) VALUES (%1, 'ALT-7')").arg(b));
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    const QString a = QString::number(idProdusA);
    const QString pb = QString::number(b);
    struct Caz {
        const char *cod;
        QString asteptat;
    } cazuri[] = {
        // In the note's warehouse: its price without VAT, the save box hidden.
        {"a1", a + "|A1|Produs A|BUC|12,0000|fara|19|in gestiune|"},
        // Only in another warehouse: its price with VAT, to be saved here.
        {"5940000000017", pb + "|B1|Produs B|BUC|7,5000|cu|9|salveaza|"},
        {"alt-7", pb + "|B1|Produs B|BUC|7,5000|cu|9|salveaza|ALT-7"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.cod);
        // Clearing first matters because the second and third cases expect the same product;
        // leftovers from one could otherwise satisfy the next.
        f->golesteCampuriProdus();
        f->codEB->setText(QString::fromLatin1(c.cod));
        f->cautaProdusDupaCod();
        // Each search ends with the product's own code in codEB, whatever was typed: "alt-7" turns
        // into B1, and the alternative code is kept apart in its stored spelling, ALT-7. A bar
        // code leaves that last field empty.
        EXPECT_TEXT(linie(), c.asteptat);
    }
    // A code of no product changes nothing.
    f->golesteCampuriProdus();
    f->codEB->setText(QStringLiteral("ZZZ"));
    f->cautaProdusDupaCod();
    // The id stays empty while the typed code survives, so the operator does not lose what was
    // entered.
    EXPECT_TEXT(f->idreperEB->text() + "|" + f->codEB->text(), "|ZZZ");
    // The name is looked up whole, without regard to case.
    f->golesteCampuriProdus();
    f->denEB->setText(QStringLiteral("produs"));
    f->denEBExit();
    // "produs" begins both product names, so a prefix search would have found something here.
    EXPECT_TEXT(f->idreperEB->text(), "");
    f->denEB->setText(QStringLiteral("PRODUS A"));
    f->denEBExit();
    EXPECT_TEXT(f->idreperEB->text() + "|" + f->denEB->text(), a + "|Produs A");
}

TEST_F(NirProdusTest, PickerFillsTheLineFromTheChosenProduct)
{
    testsupport::ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    const int c = produs(QStringLiteral("C3"), QStringLiteral("Produs C"), 0);
    TalegeMaterialFM *picker = alegeMaterialFM();
    // Starting at -1 lets the checks after the click fail if the hook never ran.
    int gestiuneOferita = -1;
    int mod = -1;
    // The lambda plays the operator: it reads what the window handed to the picker, then writes
    // the choice into the picker's public fields. The line is filled although the hook returns 0,
    // so the choice travels through those fields and not through an Accepted result.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, picker);
        gestiuneOferita = picker->idGestiuneInitiala;
        mod = picker->modAlegere;
        picker->idReper = c;
        // The trailing space is deliberate; the line is expected to show "C3".
        picker->codReper = QStringLiteral("C3 ");
        picker->denumireReper = QStringLiteral("Produs C");
        picker->umReper = QStringLiteral("BUC");
        picker->pret = 20;
        picker->codValuta = QStringLiteral("RON");
        picker->faraTva = 1;
        picker->idCotaTva = idTva19;
        // No warehouse comes with the product, which is why the line ends up with the save box
        // shown and ticked.
        picker->idGestiune = 0;
        return 0;
    });
    f->alegeMaterBBClick();
    EXPECT_EQ(gestiuneOferita, idGestiune);
    EXPECT_EQ(mod, 1);
    EXPECT_TEXT(linie(), QString::number(c) + "|C3|Produs C|BUC|20,0000|fara|19|salveaza|");
}

TEST_F(NirProdusTest, PriceUpdateOnAddAndTheLineThatWillNotEnterStock)
{
    testsupport::ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    // A1 is in the warehouse: "Actualizeaza pret in nomenclator" is offered.
    f->codEB->setText(QStringLiteral("A1"));
    f->cautaProdusDupaCod();
    ASSERT_TRUE(f->actualizeazaPretCB->isVisibleTo(f));
    f->actualizeazaPretCB->setChecked(true);
    dialogs.expect(QStringLiteral("Pretul produsului a fost actualizat in nomenclator!"));
    // No code is passed because the look-up above has already filled the product. The price typed,
    // 11,90 with VAT, differs from the stored 12 without VAT in both amount and VAT flag, so the
    // query below can tell that both were updated.
    nirtest::adaugaLinie(f,
                         {.cantFurniz = QStringLiteral("1"),
                          .cantRecep = QStringLiteral("1"),
                          .pretFurniz = QStringLiteral("5"),
                          .pretRecep = QStringLiteral("11,90"),
                          .cuTva = true});
    dialogs.verify();
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pret), faratva, codvaluta FROM gest_nom WHERE idreper = %1")
                         .arg(idProdusA)),
                "11.9|0|RON");
    // The offer belongs to the line just added, so it goes away once that line is in the list.
    EXPECT_FALSE(f->actualizeazaPretCB->isVisibleTo(f));

    // A typed product left out of the catalogue will not enter stock: red on silver.
    nirtest::adaugaLinie(f,
                         {.denumire = QStringLiteral("Ceai"),
                          .cantFurniz = QStringLiteral("1"),
                          .cantRecep = QStringLiteral("1"),
                          .pretFurniz = QStringLiteral("1"),
                          .pretRecep = QStringLiteral("2"),
                          .salveaza = false});
    ASSERT_EQ(f->numarLinii(), 2);
    // Rows count from 0, so item 1 is the unsaved product; the catalogue line above it must keep
    // its black text.
    EXPECT_EQ(f->ListView1->item(1)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(f->ListView1->item(0)->foreground(1).color(), QColor(Qt::black));
}

} // namespace
