// The goods-received note window's aids around the note: the supplier found
// while its code is typed and on leaving the box, the document number typed
// only under a series that fits the warehouse, the delegate picker, the lines
// parked for later and brought back, reception prices written back to the
// catalogue, the supplier price derived from the reception price, and the
// list sorted and renumbered.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "invoicing/delegat.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::ModalHookGuard;
using testsupport::ScriptedDialogs;

namespace {

class NirAjutoareTest : public NirTest {
protected:
    // Three lines: C3, A1 and B2 (the last two new to the catalogue).
    void treiLinii()
    {
        pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
        for (const auto &[den, pret] : {std::pair{"ZZ Produs nou", "7"}, {"Produs A", "5"}, {"MM Produs", "6"}}) {
            nirtest::Linie l{.denumire = QString::fromUtf8(den),
                             .cantFurniz = QStringLiteral("2"),
                             .cantRecep = QStringLiteral("2"),
                             .pretFurniz = QString::fromUtf8(pret),
                             .pretRecep = QStringLiteral("10")};
            if (l.denumire == QLatin1String("Produs A")) {
                l.denumire.clear();
                l.cod = QStringLiteral("A1");
            }
            adaugaLinie(l);
        }
    }
};

TEST_F(NirAjutoareTest, SupplierIsFoundWhileTypedAndOnLeavingTheBox)
{
    const int idCifri = company
                            .insertRow(QStringLiteral("firma"),
                                       {{"denfirma", "CIFRE SRL"}, {"codfiscal", "5555"}, {"codtara", "RO"}}, "idfirma")
                            .toInt();
    ScriptedDialogs dialogs;
    f->show();
    // One partner named by the text: its name at once; one letter: nothing.
    f->cifFurnizEB->setText(QStringLiteral("FURNIZ"));
    f->cifFurnizEBKeyUp(0);
    EXPECT_TEXT(f->denFurnizLL->text(), "FURNIZOR SRL");
    f->cifFurnizEB->setText(QStringLiteral("F"));
    f->cifFurnizEBKeyUp(0);
    EXPECT_TEXT(f->denFurnizLL->text(), "");
    // "RO" typed before digits stored without it: found on leaving the box,
    // and the stored code is written back.
    f->cifFurnizEB->setText(QStringLiteral("RO5555"));
    f->cifFurnizEBKeyUp(0);
    EXPECT_TEXT(f->denFurnizLL->text(), "");
    f->cifFurnizEBExit();
    EXPECT_TEXT(f->denFurnizLL->text(), "CIFRE SRL");
    EXPECT_TEXT(f->cifFurnizEB->text(), "5555");
    EXPECT_EQ(f->listaFirmeQ->field(QStringLiteral("idfirma")).asInteger(), idCifri);

    // An unknown code: the message, then the partner window with the code.
    f->cifFurnizEBDblClick();
    f->cifFurnizEB->setText(QStringLiteral("RO999"));
    QString codPrimit;
    {
        ModalHookGuard hook([&](QDialog *d) {
            if (auto *c = qobject_cast<TprelClientiFM *>(d)) {
                codPrimit = c->codFiscalEB->text();
                c->idFirmaCurenta = idFurnizor;
            }
            return 0;
        });
        dialogs.expect(QStringLiteral("Aceasta firma nu este in nomenclator.\nAdaugati firma noua sau selectati-o "
                                      "din lista!"));
        f->cifFurnizEBExit();
    }
    dialogs.verify();
    EXPECT_TEXT(codPrimit, "RO999");
    EXPECT_TEXT(f->denFurnizLL->text(), "FURNIZOR SRL");
    EXPECT_TEXT(f->cifFurnizEB->text(), "RO222");
    f->close();
}

TEST_F(NirAjutoareTest, DocumentNumberNeedsASeriesAndTheDelegateComesFromThePicker)
{
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    QChar tasta(QLatin1Char(' '));
    f->nrDocLivEBKeyPress(tasta);
    EXPECT_TRUE(tasta.isNull()); // no blanks in the number
    tasta = QLatin1Char('7');
    f->nrDocLivEBKeyPress(tasta);
    EXPECT_EQ(tasta, QLatin1Char('7'));
    f->seriaDBLCB->setCurrentIndex(-1);
    dialogs.expect(QStringLiteral("Atentie! Alegeti seria de NIR"));
    f->nrDocLivEBKeyPress(tasta);
    dialogs.verify();
    EXPECT_TRUE(tasta.isNull());

    const int idMijloc =
        company.insertRow(QStringLiteral("mijloctransp"), {{"denmijltr", "Auto"}}, "idmijltr").toInt();
    f->mijlTranspQ->refresh();
    f->transportLCB->reload();
    QString filtru;
    {
        ModalHookGuard hook([&](QDialog *d) {
            if (auto *p = qobject_cast<TdelegatFM *>(d)) {
                filtru = p->filtruDelegati;
                p->numeDelegat = QStringLiteral("POPESCU ION");
                p->serieBuletin = QStringLiteral("AB");
                p->nrBuletin = QStringLiteral("123456");
                p->nrTransport = QStringLiteral("B12XYZ");
                p->idMijlocTransport = idMijloc;
            }
            return 0;
        });
        f->delegBBClick();
    }
    EXPECT_TEXT(filtru, "idfirma=" + QString::number(idFurnizor));
    EXPECT_TEXT(f->numeDelegEB->text(), "POPESCU ION");
    EXPECT_TEXT(f->serieBuletinEB->text(), "AB");
    EXPECT_TEXT(f->nrBuletinEB->text(), "123456");
    EXPECT_TEXT(f->nrTranspEB->text(), "B12XYZ");
    EXPECT_TEXT(f->transportLCB->keyValue(), QString::number(idMijloc));
    f->close();
}

// Option 28 = 2: the second line parks the list by itself, the third does
// not; the parked lines come back after the ones present, renumbered, with
// the totals over all lines and a name with an apostrophe intact.
TEST_F(NirAjutoareTest, LinesParkedAtTheOptionCountComeBackAfterThePresentOnes)
{
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 2 WHERE idsetaridiverse = 28"));
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    ASSERT_EQ(f->pozitiiSalvareTemporara, 2);
    adaugaLinie({.denumire = QStringLiteral("Vin d'Alsace"),
                 .cantFurniz = QStringLiteral("1"),
                 .cantRecep = QStringLiteral("1"),
                 .pretFurniz = QStringLiteral("5"),
                 .pretRecep = QStringLiteral("10")});
    dialogs.verify();
    dialogs.expect(QStringLiteral("Salvarea datelor a fost efectuata cu SUCCES."));
    adaugaLinie({.cod = QStringLiteral("A1"),
                 .cantFurniz = QStringLiteral("2"),
                 .cantRecep = QStringLiteral("2"),
                 .pretFurniz = QStringLiteral("5"),
                 .pretRecep = QStringLiteral("10")});
    dialogs.verify();
    adaugaLinie({.denumire = QStringLiteral("Produs C"),
                 .cantFurniz = QStringLiteral("1"),
                 .cantRecep = QStringLiteral("1"),
                 .pretFurniz = QStringLiteral("4"),
                 .pretRecep = QStringLiteral("10")});
    dialogs.verify(); // the third line parks nothing

    dialogs.expect(QStringLiteral("Deja aveti preluate produse in lista"), platform::ui::No);
    dialogs.expect(QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES."));
    f->RefapozitiileinNIRdinultimasalvaretemporara1Click();
    dialogs.verify();
    ASSERT_EQ(f->numarLinii(), 5);
    EXPECT_TEXT(f->textLinie(3, f->colDenumire), "Vin d'Alsace");
    for (int i = 0; i < 5; ++i)
        EXPECT_TEXT(f->textLinie(i, f->colPoz), QString::number(i));
    // Supplier totals with VAT: (5 + 10 + 4 + 5 + 10) x 1,19.
    EXPECT_TEXT(f->totalFurnizLL->text(), "40,46");
    f->close();
}

TEST_F(NirAjutoareTest, LoadingBackNeedsTheWarehouse)
{
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    f->gestDBLCB->setCurrentIndex(-1);
    dialogs.expect(QStringLiteral("Alegeti gestiunea in care intra marfa"));
    f->RefapozitiileinNIRdinultimasalvaretemporara1Click();
    dialogs.verify();
    EXPECT_EQ(f->numarLinii(), 0);
    f->close();
}

// A line typed with VAT writes its price with VAT and flag 0, one without
// VAT its price without VAT and flag 1; only catalogue rows change.
TEST_F(NirAjutoareTest, ReceptionPricesAreWrittenBackToTheCatalogue)
{
    const int idB = produs(QStringLiteral("B2"), QStringLiteral("Produs B"), idGestiune, QStringLiteral("3"), 1);
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    dialogs.expect(QStringLiteral("Selectati pozitia din NIR pentru care doriti actualizarea pretului in nomenclator"));
    f->Actualizeazapretinnomenclatorlaprodusulselectat1Click();
    adaugaLinie({.cod = QStringLiteral("A1"),
                 .cantFurniz = QStringLiteral("1"),
                 .cantRecep = QStringLiteral("1"),
                 .pretFurniz = QStringLiteral("10"),
                 .pretRecep = QStringLiteral("23,80"),
                 .cuTva = true});
    adaugaLinie({.cod = QStringLiteral("B2"),
                 .cantFurniz = QStringLiteral("1"),
                 .cantRecep = QStringLiteral("1"),
                 .pretFurniz = QStringLiteral("2"),
                 .pretRecep = QStringLiteral("4,5")});
    f->ListView1->selectRow(1);
    dialogs.expect(QStringLiteral("Pret actualizat cu succes in nomenclator la poztia2"));
    f->Actualizeazapretinnomenclatorlaprodusulselectat1Click();
    dialogs.verify();
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pret), faratva, codvaluta FROM gest_nom WHERE idreper = %1")
                         .arg(idB)),
                "4.5|1|RON");
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pret) FROM gest_nom WHERE idreper = %1").arg(idProdusA)), "12");
    dialogs.expect(QStringLiteral("Preturi actualizate cu succes in nomenclator"));
    f->Actualizeazapretinnomenclatorlatoateprodusele1Click();
    dialogs.verify();
    EXPECT_TEXT(rand(QStringLiteral("SELECT trim_scale(pret), faratva, codvaluta FROM gest_nom WHERE idreper = %1")
                         .arg(idProdusA)),
                "23.8|0|RON");
    f->close();
}

TEST_F(NirAjutoareTest, SupplierPriceWithoutVatFromTheReceptionPrice)
{
    struct Caz {
        const char *pretRecep;
        bool cuTva;
        const char *tva1;
        const char *tva2;
        const char *pret1;
        const char *tva1Dupa;
        const char *tva2Dupa;
    };
    const Caz cazuri[] = {
        {"121", true, "21", "", "100,00", "21", "21"},
        {"121", false, "21", "", "121", "21", "21"},
        // No supplier rate: option 85 (19) for a product never received.
        {"119", true, "", "19", "100,00", "19", "19"},
    };
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.pretRecep + std::string(c.cuTva ? " cu TVA" : " fara TVA"));
        f->pret2EB->setText(QString::fromUtf8(c.pretRecep));
        f->cuTvaRB->setChecked(c.cuTva);
        f->faraTvaRB->setChecked(!c.cuTva);
        f->tva1EB->setText(QString::fromUtf8(c.tva1));
        f->tva2EB->setText(QString::fromUtf8(c.tva2));
        f->CalculeazapretulfurnizorfaraTVA1Click();
        EXPECT_TEXT(f->pret1EB->text(), QString::fromUtf8(c.pret1));
        EXPECT_TEXT(f->tva1EB->text(), QString::fromUtf8(c.tva1Dupa));
        EXPECT_TEXT(f->tva2EB->text(), QString::fromUtf8(c.tva2Dupa));
    }
    f->tva1EB->clear();
    f->tva2EB->clear();
    dialogs.expect(QStringLiteral("Completati cel putin una din cotele de TVA"));
    f->CalculeazapretulfurnizorfaraTVA1Click();
    f->pret2EB->clear();
    dialogs.expect(QStringLiteral("Completati pretul la receptie"));
    f->CalculeazapretulfurnizorfaraTVA1Click();
    dialogs.verify();
    f->close();
}

// Sorting renumbers the lines; Delete removes the selected line, renumbers
// and loads the line now in its place, so that changing it rewrites that
// line; deleting the last line empties the position and the totals.
TEST_F(NirAjutoareTest, SortingAndDeletingRenumberTheLines)
{
    ScriptedDialogs dialogs;
    treiLinii();
    f->ListView1ColumnClick(f->colDenumire + 1);
    ASSERT_EQ(f->numarLinii(), 3);
    EXPECT_TEXT(f->textLinie(0, f->colDenumire), "MM Produs");
    EXPECT_TEXT(f->textLinie(2, f->colDenumire), "ZZ Produs nou");
    for (int i = 0; i < 3; ++i)
        EXPECT_TEXT(f->textLinie(i, f->colPoz), QString::number(i));

    f->ListView1->selectRow(0);
    QTest::keyClick(f->ListView1, Qt::Key_Delete);
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(0, f->colPoz), "0");
    EXPECT_TEXT(f->textLinie(1, f->colPoz), "1");
    EXPECT_TEXT(f->denEB->text(), "Produs A");
    EXPECT_TEXT(f->pozEB->text(), "0");
    f->cant1EB->setText(QStringLiteral("3"));
    f->cant2EB->setText(QStringLiteral("3"));
    f->totalFaraTVAFurnizEB->setText(QStringLiteral("15,00"));
    f->adaugProdBBClick();
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(0, f->colCantFurniz), "3");
    EXPECT_TEXT(f->textLinie(1, f->colDenumire), "ZZ Produs nou");

    for (int i = 0; i < 2; ++i) {
        f->ListView1->selectRow(0);
        QTest::keyClick(f->ListView1, Qt::Key_Delete);
    }
    EXPECT_EQ(f->numarLinii(), 0);
    EXPECT_TEXT(f->pozEB->text(), "");
    EXPECT_TEXT(f->totalFurnizLL->text(), "0,00");
    f->close();
}

// Option 55 on: what is typed in the supplier boxes is carried to the
// reception boxes (for a non-VAT payer the supplier price with its VAT).
TEST_F(NirAjutoareTest, SupplierValuesAreCopiedAsTyped)
{
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse IN (4, 55)"));
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    ASSERT_TRUE(f->firmaNeplatitoareTva);
    f->cant1EB->setText(QStringLiteral("7"));
    f->cant1EBKeyUp();
    EXPECT_TEXT(f->cant2EB->text(), "7");
    f->cuTvaRB->setChecked(true);
    f->tva1EB->setText(QStringLiteral("19"));
    f->pret1EB->setText(QStringLiteral("100"));
    f->pret1EBKeyUp();
    EXPECT_EQ(f->pret2EB->text().left(3), QStringLiteral("119"));
    EXPECT_TRUE(f->faraTvaRB->isChecked());
    f->pretValutaFEB->setText(QStringLiteral("20"));
    f->pretValutaFEBKeyUp();
    EXPECT_TEXT(f->pretValutaREB->text(), "20");
    f->close();
}

// The window's main menu repeats the field commands: the calculator's items
// compute as their popup twins do.
TEST_F(NirAjutoareTest, MainMenuRepeatsTheFieldCommands)
{
    ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("100"), QStringLiteral("19"));
    QMenu *functionalitati = nullptr;
    for (QAction *a : f->MainMenu1->actions())
        if (a->text() == QLatin1String("Functionalitati in Fereastra"))
            functionalitati = a->menu();
    ASSERT_NE(functionalitati, nullptr);
    auto gaseste = [](QMenu *m, const QString &text, auto &&self) -> QAction * {
        for (QAction *a : m->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction *gasit = self(a->menu(), text, self))
                    return gasit;
        }
        return nullptr;
    };
    for (const char *text : {"Adauga firma Furnizor", "Sterge pozitia curenta", "Genereaza serie noua de NIR",
                             "Adauga Gestiune", "Preluare curs valutar", "Converteste pret din VALUTA in RON - la FURNIZOR",
                             "Calculeaza pretul furnizor fara TVA", "Configurare APLICATIE",
                             "Refa pozitiile in NIR din ultima salvare temporara"})
        EXPECT_NE(gaseste(functionalitati, QString::fromUtf8(text), gaseste), nullptr) << text;
    f->pret1EB->setText(QStringLiteral("10"));
    f->tva1EB->setText(QStringLiteral("19"));
    f->tva2EB->setText(QStringLiteral("19"));
    f->adaosEB->setText(QStringLiteral("25"));
    gaseste(functionalitati, QStringLiteral("Calculeaza pretul de receptie (fara TVA)"), gaseste)->trigger();
    EXPECT_EQ(f->pret2EB->text().left(4), QStringLiteral("12,5"));
    EXPECT_TRUE(f->faraTvaRB->isChecked());
    f->close();
}

} // namespace
