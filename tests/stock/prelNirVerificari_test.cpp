// The checks of a goods-received line before it enters the list: each case
// changes one field of a valid line, and the add refuses it with its message
// (or asks, and the answer decides).
#include "stock/prelNir.h"

#include "app/principal.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::ui::No;
using platform::ui::Ok;
using platform::ui::Yes;

// Fills the form with one valid line, spoils it in a single respect, presses add, and compares the
// dialogs raised and the rows listed with what the case expects. The cases are a table of Caz,
// each with a function that changes the form and the Intrebare entries to be answered on the way.
// The second test looks at a side effect instead: a total that is filled in although the add is
// refused. The order of work matters, since an earlier line, the valid values and the change all
// write to the same form fields.
class NirVerificariTest : public NirTest {
protected:
    // A1, 10 at 5 (total 50,00), received 10 at 8 without VAT, 19 % both sides,
    // markup 60.
    void linieValida()
    {
        // Neither the name nor the unit is set here, so the lookup by code has to supply them. It
        // runs first so that the quantities, prices and rates set below are the ones that stand.
        f->codEB->setText(QStringLiteral("A1"));
        f->cautaProdusDupaCod();
        f->cant1EB->setText(QStringLiteral("10"));
        f->cant2EB->setText(QStringLiteral("10"));
        f->pret1EB->setText(QStringLiteral("5"));
        f->totalFaraTVAFurnizEB->setText(QStringLiteral("50,00"));
        f->tva1EB->setText(QStringLiteral("19"));
        f->faraTvaRB->setChecked(true);
        f->pret2EB->setText(QStringLiteral("8"));
        f->tva2EB->setText(QStringLiteral("19"));
        f->adaosEB->setText(QStringLiteral("60"));
    }
};

// One dialog the add should raise, and the answer it gets. The text need not be the whole message:
// the accepted case of receiving less gives only the first sentence of the question that the
// refused case quotes in full.
struct Intrebare {
    const char *text;
    const char *titlu;
    int raspuns;
};

// One way to spoil the valid line. A refusal is told by two things together, the dialogs in their
// order and the number of rows afterwards.
struct Caz {
    const char *nume;
    // A line already in the list: "" none, else its name (code B5, to be saved).
    const char *liniePrealabila;
    // Receives the form when it is called, because the table is built before the loop has prepared
    // a note. It runs after linieValida, so it needs to touch only the fields that differ.
    std::function<void(TprelNirFM *)> modifica;
    QList<Intrebare> dialoguri;
    // Includes the line put in beforehand: a refused add gives 0 on an empty list but 1 when
    // Produs A or Produs B was already there.
    int liniiDupa; // rows in the list after the add
};

// The cases also fix the order of the checks. A blank reception VAT first differs from the
// supplier's 19, so that question comes up and is answered Yes; only then is the blank itself
// refused. Swapping the two checks would break that case, though both messages would still exist.
TEST_F(NirVerificariTest, EachCheckRefusesTheLineWithItsMessage)
{
    // Builds the change for cases that overwrite one edit box. The field is passed as a pointer to
    // member, so it is resolved on the form given at the call. The captured text must outlive the
    // table, which string literals do. A single space, as used for the name and the supplier VAT,
    // has to count as blank.
    auto text = [](QLineEdit *TprelNirFM::*camp, const char *valoare) {
        return [camp, valoare](TprelNirFM *f) { (f->*camp)->setText(QString::fromUtf8(valoare)); };
    };
    const Caz cazuri[] = {
        {"valid", "", [](TprelNirFM *) {}, {}, 1},
        {"name", "", text(&TprelNirFM::denEB, " "), {{"Tastati denumirea produsului! ", "Atentie", Ok}}, 0},
        {"unit",
         "",
         [](TprelNirFM *f) { f->umLCB->setCurrentIndex(-1); },
         {{"Alegeti unitatea de masura! ", "Atentie", Ok}},
         0},
        {"same code, other name",
         "Produs B",
         [](TprelNirFM *f) {
             // The code matches the B5 already listed and the name does not, so the clash is over
             // the code.
             f->denEB->setText(QStringLiteral("Alt produs"));
             f->codEB->setText(QStringLiteral("B5"));
         },
         {{"Acest produs deja exista in lista!\r\nNu puteti avea doua produse cu "
           "acelasi cod si denumiri diferite.\r\n"
           "Codul si/sau denumirea produsului trebuie sa fie unice.",
           "Atentie", Ok}},
         1},
        {"same name, other code",
         "Produs B",
         [](TprelNirFM *f) {
             // Written in small letters on purpose: it must still match Produs B, so the
             // comparison of names ignores case.
             f->denEB->setText(QStringLiteral("produs b"));
             f->codEB->setText(QStringLiteral("B6"));
         },
         {{"Acest produs deja exista in lista!\r\nNu puteti avea doua produse cu "
           "aceeasi denumire si coduri diferite.\r\n"
           "Codul si/sau denumirea produsului trebuie sa fie unice.",
           "Atentie", Ok}},
         1},
        {"supplier quantity blank",
         "",
         text(&TprelNirFM::cant1EB, ""),
         {{"Cantitatea furnizata nu este completata", "Atentie!", Ok}},
         0},
        {"supplier quantity not a number",
         "",
         text(&TprelNirFM::cant1EB, "1a"),
         {{"Cantitatea furnizata nu este corecta", "Atentie!", Ok}},
         0},
        {"received quantity not a number",
         "",
         text(&TprelNirFM::cant2EB, "x"),
         {{"Cantitatea receptionata nu este corecta", "Atentie!", Ok}},
         0},
        {"received quantity blank",
         "",
         text(&TprelNirFM::cant2EB, ""),
         {{"Cantitatea receptionata nu este completata", "Atentie!", Ok}},
         0},
        {"received more",
         "",
         text(&TprelNirFM::cant2EB, "12"),
         {{"Cantitatea receptionata nu poate fi mai mare decat cantitatea "
           "furnizata!\n Este corect? Continuati?",
           "Atentie!", No}},
         0},
        {"received less",
         "",
         text(&TprelNirFM::cant2EB, "8"),
         {{"Cantitatea receptionata este mai mica decat cantitatea furnizata!\n "
           "Este corect? Continuati?",
           "Atentie!", No}},
         0},
        {"received less, accepted",
         "",
         text(&TprelNirFM::cant2EB, "8"),
         {{"Cantitatea receptionata este mai mica decat cantitatea furnizata!", "Atentie!", Yes}},
         1},
        {"supplier price blank",
         "",
         text(&TprelNirFM::pret1EB, ""),
         {{"Pretul la furnizor nu este completat", "Atentie!", Ok}},
         0},
        {"supplier price not a number",
         "",
         text(&TprelNirFM::pret1EB, "5x"),
         {{"Pretul la furnizor nu este corect", "Atentie!", Ok}},
         0},
        {"supplier total blank",
         "",
         text(&TprelNirFM::totalFaraTVAFurnizEB, ""),
         {{"Total valoare fara TVA la furnizor nu este completata!", "Atentie!", Ok}},
         0},
        {"supplier total not a number",
         "",
         text(&TprelNirFM::totalFaraTVAFurnizEB, "y"),
         {{"Total valoare fara TVA la furnizor nu este corecta!", "Atentie!", Ok}},
         0},
        // 3 x 3,333 = 9,999: a total of 10,00 is within a hundredth, 9,98 is not.
        {"price x quantity within 0,01",
         "",
         [](TprelNirFM *f) {
             // Both quantities change together, otherwise the question about receiving more or
             // less than supplied would come up as well.
             f->cant1EB->setText(QStringLiteral("3"));
             f->cant2EB->setText(QStringLiteral("3"));
             f->pret1EB->setText(QStringLiteral("3,333"));
             f->totalFaraTVAFurnizEB->setText(QStringLiteral("10,00"));
             // The supplier price went from 5 to 3,333, so the markup of 60 no longer fits a
             // reception price of 8, which would be about 140 % over it. This call brings the two
             // back into agreement; without it the markup check would refuse a line that is meant
             // to pass.
             f->calculeazaAdaosSiPret(1);
         },
         {},
         1},
        {"price x quantity differs",
         "",
         [](TprelNirFM *f) {
             f->cant1EB->setText(QStringLiteral("3"));
             f->cant2EB->setText(QStringLiteral("3"));
             f->pret1EB->setText(QStringLiteral("3,333"));
             // 9,999 - 9,98 = 0,019, more than the hundredth allowed, while the 10,00 of the case
             // above is only 0,001 away.
             f->totalFaraTVAFurnizEB->setText(QStringLiteral("9,98"));
             f->calculeazaAdaosSiPret(1);
         },
         {{"Cantitate furnizata X Pret unitar furnizor DIFERA de Total Fara TVA "
           "la Furnizor!\r\nCorect?\r\n\r\nAdaugati "
           "pozitia in NIR?",
           "Atentie!", No}},
         0},
        {"supplier VAT blank",
         "",
         text(&TprelNirFM::tva1EB, " "),
         {{"TVA (furnizor) nu are completata valoarea !", "Atentionare", Ok}},
         0},
        {"supplier VAT not a number",
         "",
         [](TprelNirFM *f) {
             // Both rates get the same text, so they do not differ and the only dialog left is the
             // one about a number.
             f->tva1EB->setText(QStringLiteral("x"));
             f->tva2EB->setText(QStringLiteral("x"));
         },
         {{"TVA-ul (la furnizor) trebuie sa fie numeric !", "Atentionare", Ok}},
         0},
        {"VAT rates differ for a Romanian supplier",
         "",
         text(&TprelNirFM::tva1EB, "9"),
         {{"TVA la furnizor difera de TVA-ul la beneficiar! Corect?", "Atentionare", No}},
         0},
        {"supplier VAT rate unknown",
         "",
         [](TprelNirFM *f) {
             // The rates are equal again, which leaves just the question about a rate that is not
             // among the predefined ones.
             f->tva1EB->setText(QStringLiteral("5"));
             f->tva2EB->setText(QStringLiteral("5"));
         },
         {{"Cota de TVA la FURNIZOR completata ne se regaseste in COTELE de TVA "
           "predefinite sau nu este valida pentru data "
           "documentului !\n\nCota de TVA preluata este CORECTA ? Data este "
           "corecta ?",
           "Atentionare", No}},
         0},
        {"reception price blank",
         "",
         text(&TprelNirFM::pret2EB, ""),
         {{"Pretul la receptie nu este completat", "Atentie!", Ok}},
         0},
        {"reception price not a number",
         "",
         text(&TprelNirFM::pret2EB, "8,x"),
         {{"Pretul la receptie nu este corect", "Atentie!", Ok}},
         0},
        {"reception VAT blank",
         "",
         text(&TprelNirFM::tva2EB, ""),
         {{"TVA la furnizor difera de TVA-ul la beneficiar! Corect?", "Atentionare", Yes},
          {"TVA (la receptie) nu are completata valoarea !", "Atentionare", Ok}},
         0},
        {"reception VAT rate unknown",
         "",
         [](TprelNirFM *f) {
             // With a supplier from DE, 19 against 7 raises no question about differing rates,
             // although 9 against 19 does for a Romanian one. That lets the check of the reception
             // rate be reached alone.
             f->codTaraEB->setText(QStringLiteral("DE"));
             f->tva2EB->setText(QStringLiteral("7"));
         },
         {{"Cota de TVA (la RECEPTIE) completata ne se regaseste in COTELE de "
           "TVA predefinite sau nu este valida pentru data "
           "documentului !\n\nCota de TVA preluata este CORECTA ? Data este "
           "corecta ?",
           "Atentionare", No}},
         0},
        {"markup blank",
         "",
         text(&TprelNirFM::adaosEB, ""),
         {{"Completati adaosul comercial !\r\nPentru completare automata apasati "
           "click dreapta pe casuta de preluare a "
           "adaosului comercial.",
           "Atentionare", Ok}},
         0},
        // 8 over 5 is 60 %.
        {"markup does not match the prices",
         "",
         text(&TprelNirFM::adaosEB, "59,99"),
         {{"Calculul adaosului nu se verifica\nDin calcule rezulta Adaos comercial = 60,00%", "Atentionare", Ok}},
         0},
        {"same product twice",
         "Produs A",
         [](TprelNirFM *) {},
         {{"Acest produs este deja in lista.\r\nAdaugati de mai multe ori "
           "acelasi produs pe document?",
           "Atentionare", No}},
         1},
        {"due in days without the due date",
         "",
         [](TprelNirFM *f) {
             // The 30 days typed do not stand in for the due date: with this payment mode the date
             // itself is required.
             f->preiaDocPlataCB->setChecked(true);
             f->modPlataDBLCB->setKeyValue(QStringLiteral("6"));
             f->infoModPlataEB->setText(QStringLiteral("30"));
         },
         {{"Modalitatea de plata este 'Scadent la ... zile'. Completati data "
           "scadenta",
           "Atentie", Ok}},
         0},
        {"payment without its document",
         "",
         [](TprelNirFM *f) {
             // The payment document is switched on and a mode chosen, but its series stays blank,
             // which is enough to refuse the line.
             f->preiaDocPlataCB->setChecked(true);
             f->modPlataDBLCB->setKeyValue(QStringLiteral("2"));
         },
         {{"Atentie! NU ati completat seria documentului de plata!", "Atentie", Ok}},
         0},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        testsupport::ScriptedDialogs pregatire; // nothing may be asked while the line is prepared
        // Each case starts from a newly prepared note, as the expected row counts take the list to
        // be empty at this point.
        pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
        // Only these two names put a line in; an empty text adds none. Produs B is given code and
        // name, while Produs A goes in by its code, the same A1 that linieValida uses, so adding
        // it again makes the duplicate.
        if (QString::fromUtf8(c.liniePrealabila) == QLatin1String("Produs B"))
            adaugaLinie({.cod = QStringLiteral("B5"),
                         .denumire = QStringLiteral("Produs B"),
                         .cantFurniz = QStringLiteral("1"),
                         .cantRecep = QStringLiteral("1"),
                         .pretFurniz = QStringLiteral("1"),
                         .pretRecep = QStringLiteral("2")});
        else if (QString::fromUtf8(c.liniePrealabila) == QLatin1String("Produs A"))
            adaugaLinie({.cod = QStringLiteral("A1"),
                         .cantFurniz = QStringLiteral("1"),
                         .cantRecep = QStringLiteral("1"),
                         .pretFurniz = QStringLiteral("1"),
                         .pretRecep = QStringLiteral("2")});
        // Must follow the earlier line, whose add uses the same boxes, and come before the change,
        // which it would otherwise overwrite.
        linieValida();
        c.modifica(f);
        {
            // A second script, limited to this block, holds the answers for the add alone, apart
            // from the empty one that covers the preparation.
            testsupport::ScriptedDialogs dialogs;
            for (const Intrebare &i : c.dialoguri)
                dialogs.expect(QString::fromUtf8(i.text), i.raspuns, QString::fromUtf8(i.titlu));
            f->adaugProdBBClick();
            dialogs.verify();
            // Compares the number of dialogs as well, so one too many fails the case even when the
            // expected ones all came; the failure prints those seen.
            EXPECT_EQ(dialogs.seen().size(), c.dialoguri.size()) << dialogs.seen().join(" | ").toStdString();
        }
        EXPECT_EQ(f->numarLinii(), c.liniiDupa);
        f->close();
    }
}

// Two fields are blank here, yet the message is about the received quantity and not the supplier
// total. The total is worked out first, 10 x 5 = 50,00, and it stays in the box although the add
// is then refused.
TEST_F(NirVerificariTest, BlankReceivedQuantityFirstFillsTheSupplierTotal)
{
    pregatesteNir(QStringLiteral("1"), QStringLiteral("0"));
    linieValida();
    f->totalFaraTVAFurnizEB->clear();
    f->cant2EB->clear();
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Cantitatea receptionata nu este completata"));
    f->adaugProdBBClick();
    EXPECT_TEXT(f->totalFaraTVAFurnizEB->text(), "50,00");
    EXPECT_EQ(f->numarLinii(), 0);
}

} // namespace
