// The corrections of a saved product: name and codes (unique, optionally on
// the documents), unit (on the documents too), VAT rate with its price rule,
// fraction, weights and excise, with their refusals.
#include "catalog/modifAcciza.h"
#include "catalog/modifDenReper.h"
#include "catalog/modifFractie.h"
#include "catalog/modifGreutateProdus.h"
#include "catalog/modifTva.h"
#include "catalog/modifUMProdus.h"

#include "app/principal.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Both products sit in one stock place and differ in what the corrections look at: code, bar code,
// name and price. P1 costs 100 without VAT and A1 costs 50 with VAT included. The second one is
// there to collide with, and to show that a change to the first does not spread.
class CorectieReperTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        g = gestiune(QStringLiteral("M"));
        p = produs(QStringLiteral("P1"), QStringLiteral("paine"), g, QStringLiteral("100"), 1, {{"codbare", "111"}});
        alt = produs(QStringLiteral("A1"), QStringLiteral("Lapte"), g, QStringLiteral("50"), 0, {{"codbare", "222"}});
    }
    // Reads an expression for one product together with its name, which is kept in a separate
    // table. Both tables have the column iddenreper, so that one must be written with its alias,
    // as n.iddenreper.
    QString camp(const QString &expresie, int idReper)
    {
        return company.scalar(QStringLiteral("SELECT %1 FROM nomenclator n JOIN denreper d ON d.iddenreper = "
                                             "n.iddenreper WHERE n.idreper = :r")
                                  .arg(expresie),
                              {{"r", idReper}});
    }
    // Opens the name window with the old values of a product, read fresh from the tables. The
    // fields and ids are filled before show(), and after a saved correction the window has to be
    // opened again through here to start from the new values.
    TmodifDenReperFM *deschideDenumire(int idReper)
    {
        TmodifDenReperFM *w = modifDenReperFM();
        w->codEB->setText(camp(QStringLiteral("cod"), idReper));
        w->codBareEB->setText(camp(QStringLiteral("codbare"), idReper));
        w->denEB->setText(camp(QStringLiteral("denreper_ro"), idReper));
        w->idDenReper = camp(QStringLiteral("n.iddenreper"), idReper).toInt();
        w->idreperEB->setText(QString::number(idReper));
        w->show();
        return w;
    }

    int g = 0, p = 0, alt = 0;
};

TEST_F(CorectieReperTest, NameAndCodesMustStayUnique)
{
    // The cases run in this order on the same product, so the stored text expected in each one
    // builds on what the earlier ones saved.
    struct Caz
    {
        const char *cod;
        const char *codBare;
        const char *den;
        const char *mesaj; // "" when saved
        const char *stocat;
    };
    const Caz cazuri[] = {
        {"P1", "111", "Lapte", "Aceasta denumire este atribuita deja!", "P1|111|paine"},
        {"a1", "111", "paine", "Acest cod de reper este atribuit deja!", "P1|111|paine"},
        {"P1", "222", "PAINE", "", "P1|222|PAINE"}, // own name in other case; a secondary code may repeat
        {"P2", "", "Paine alba", "", "P2|-|Paine alba"},
    };
    for (const Caz &c : cazuri) {
        TmodifDenReperFM *w = deschideDenumire(p);
        w->codReperCorectaEB->setText(QString::fromLatin1(c.cod));
        w->codBareCorectaEB->setText(QString::fromLatin1(c.codBare));
        w->denReperCorectaEB->setText(QString::fromLatin1(c.den));
        testsupport::ScriptedDialogs dialogs;
        // An empty message in the table stands for a successful save, which has its own message.
        dialogs.expect(*c.mesaj ? c.mesaj : "Salvarea efectuata cu SUCCES!");
        w->modifBBClick();
        dialogs.verify();
        EXPECT_EQ(camp(QStringLiteral("cod || '|' || COALESCE(codbare, '-') || '|' || denreper_ro"), p), c.stocat)
            << c.den;
        w->close();
    }
}

TEST_F(CorectieReperTest, TheNewNameGoesOnTheDocumentLinesOnlyWhenAsked)
{
    // One delivery-note line and one reception line carry their own copy of the name, so changing
    // the product alone leaves them as they are.
    company.insertRow(QStringLiteral("repereaviz"), {{"idreper", p}, {"denprodus", "paine"}});
    company.insertRow(QStringLiteral("reperenir"), {{"idreper", p}, {"denprodus", "paine"}});
    TmodifDenReperFM *w = deschideDenumire(p);
    w->denReperCorectaEB->setText(QStringLiteral("Paine neagra"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Salvarea efectuata cu SUCCES!");
        w->modifBBClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT denprodus FROM repereaviz")), "paine");
    // Opened again so that the old name in the window is "Paine neagra", saved a moment ago. The
    // lines still say "paine" and must be replaced all the same, so they are not found by the old
    // name.
    w = deschideDenumire(p);
    w->inlocuiesteCB->setChecked(true);
    w->denReperCorectaEB->setText(QStringLiteral("Paine alba"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Salvarea efectuata cu SUCCES!");
        w->modifBBClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT denprodus FROM repereaviz")), "Paine alba");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT denprodus FROM reperenir")), "Paine alba");
    // The tick is removed so that the replacement on documents is not left switched on in the
    // window.
    w->inlocuiesteCB->setChecked(false);
}

TEST_F(CorectieReperTest, TheUnitChangesOnTheProductItsLinesAndMovementsAfterTheQuestion)
{
    company.insertRow(QStringLiteral("repereaviz"), {{"idreper", p}, {"um", "BUC"}, {"cantitate", "3"}});
    miscare(p, g, QStringLiteral("3"));
    // A movement of the other product, which must keep its unit.
    miscare(alt, g, QStringLiteral("1"));
    TmodifUMProdusFM *w = modifUMProdusFM();
    // The product is set before the units are loaded and the window is shown.
    w->idReper = p;
    w->deschideUM();
    w->show();
    w->umNouaDBLCB->setKeyValue(QStringLiteral("KG"));
    const char *intrebare = "Atentie! Se va modifica UM si la toate documentele";
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo(intrebare);
        w->modifBBClick();
    }
    // No stops the whole change, the unit of the product included.
    EXPECT_EQ(camp(QStringLiteral("um"), p), "BUC");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(intrebare);
        w->modifBBClick();
    }
    EXPECT_EQ(camp(QStringLiteral("um"), p), "KG");
    // The unit is replaced without any conversion: 3 BUC becomes 3 KG.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT um || trim_scale(cantitate) FROM repereaviz")), "KG3");
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(um, ',' ORDER BY idreper) FROM miscare")), "KG,BUC");
}

TEST_F(CorectieReperTest, VatChangeKeepsThePriceTheUserChose)
{
    struct Caz
    {
        // Pointer to the radio button that chooses which price is kept, so the loop can tick a
        // different one in each case.
        QRadioButton *TmodifTvaFM::*pastreaza;
        const char *pretP; // stored without VAT at 100
        const char *pretAlt; // stored with VAT at 50
    };
    TmodifTvaFM *w = modifTvaFM();
    const Caz cazuri[] = {
        {&TmodifTvaFM::pretCuTVARB, "109.17", "50"},
        {&TmodifTvaFM::pretFaraTVARB, "100", "45.8"},
        {&TmodifTvaFM::pretCuFaraTVA, "100", "50"},
    };
    for (const Caz &c : cazuri) {
        // Each case changes prices and fills the backup column, so both are put back before the
        // next one.
        company.exec(QStringLiteral("UPDATE gest_nom SET pret = CASE WHEN idreper = :p THEN 100 ELSE 50 END, pret_19 "
                                    "= NULL"),
                     {{"p", p}});
        company.exec(QStringLiteral("UPDATE nomenclator SET idcotatva = :t, idcotatva_19 = NULL"), {{"t", idTva19}});
        w->deschideTva();
        w->show();
        // The rate in force goes in as a percentage, while the new one is chosen from the list by
        // its id.
        w->tvaEB->setText(QStringLiteral("19"));
        w->tvaDBLCB->setKeyValue(QString::number(idTva9));
        (w->*c.pastreaza)->setChecked(true);
        w->toateCB->setChecked(true);
        // Changing every product brings a question first. The change of a single product, further
        // down, goes without it.
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes("CONTINUATI sa modificati pentru toate produsele ?").expect("Modificare efectuata cu succes!");
        w->modifBBClick();
        dialogs.verify();
        auto pret = [&](int r) {
            return company.scalar(QStringLiteral("SELECT trim_scale(pret) FROM gest_nom WHERE idreper = :r"),
                                  {{"r", r}});
        };
        EXPECT_EQ(pret(p), c.pretP);
        EXPECT_EQ(pret(alt), c.pretAlt);
        EXPECT_EQ(camp(QStringLiteral("idcotatva"), alt).toInt(), idTva9);
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(trim_scale(pret_19)::text, ',' ORDER BY idreper) "
                                                "FROM gest_nom")),
                  "100,50")
            << "the backup of the prices before the change";
        EXPECT_FALSE(w->toateCB->isChecked()) << "closing unticks the change of all products";
    }
    // One product; its backup rows are left as they are.
    company.exec(QStringLiteral("UPDATE gest_nom SET pret_19 = 1"));
    w->deschideTva();
    w->idReper = alt;
    w->show();
    w->tvaEB->setText(QStringLiteral("9"));
    w->tvaDBLCB->setKeyValue(QString::number(idTva19));
    w->pretCuTVARB->setChecked(true);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Modificare efectuata cu succes!");
        w->modifBBClick();
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT trim_scale(pret) FROM gest_nom WHERE idreper = :r"), {{"r", alt}}),
              "50") << "a price with VAT is kept as it is";
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT string_agg(trim_scale(pret_19)::text, ',') FROM gest_nom")), "1,1");
    EXPECT_EQ(camp(QStringLiteral("idcotatva"), alt).toInt(), idTva19);
    // P1 keeps the 9% rate from the loop, so the change stayed with the chosen product.
    EXPECT_EQ(camp(QStringLiteral("idcotatva"), p).toInt(), idTva9);
}

TEST_F(CorectieReperTest, FractionWeightsAndExciseRefusalsAndEmptyValues)
{
    TmodifFractieFM *f = modifFractieFM();
    f->idReper = p;
    f->deschideUM();
    f->show();
    // Zero, a negative number and an empty field are refused alike, and each time the field is set
    // back to 1.
    for (const char *v : {"0", "-2", ""}) {
        f->fractieNouEB->setText(QString::fromLatin1(v));
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Completati valoarea fractiei", platform::ui::Ok, "ATENTIONARE");
        f->modifBBClick();
        EXPECT_EQ(f->fractieNouEB->text(), "1") << v;
    }
    f->fractieNouEB->setText(QStringLiteral("6"));
    f->umNouaDBLCB->setKeyValue(QStringLiteral("L"));
    f->modifBBClick();
    EXPECT_EQ(camp(QStringLiteral("fractie || umfractie"), p), "6L");

    TmodifGreutateProdusFM *w = modifGreutateProdusFM();
    w->idReper = p;
    w->show();
    // In this window the field accizaNouEB holds the net weight. A net weight of 2 against a gross
    // one of 1.5 is refused; the decimal comma is accepted.
    w->accizaNouEB->setText(QStringLiteral("2"));
    w->greutateBrutaNouaEB->setText(QStringLiteral("1,5"));
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Greutatea BRUTA este mai mica decat greutatea NETA!");
        w->modifBBClick();
    }
    w->accizaNouEB->setText(QStringLiteral("1,5"));
    // A gross weight left empty takes over the net one, hence 1.5/1.5 below.
    w->greutateBrutaNouaEB->clear();
    w->modifBBClick();
    EXPECT_EQ(camp(QStringLiteral("trim_scale(greutate) || '/' || trim_scale(greutatebruta)"), p), "1.5/1.5");
    w->show();
    w->accizaNouEB->clear();
    w->greutateBrutaNouaEB->clear();
    {
        testsupport::ScriptedDialogs dialogs;
        // The two weights are asked about separately. Yes stores the net weight as 0, while No for
        // the gross one leaves it NULL, so the result reads "0/-".
        dialogs.answerYes("Valoarea greutatii NETE este 0.").answerNo("Valoarea greutatii BRUTE este 0.");
        w->modifBBClick();
    }
    EXPECT_EQ(camp(QStringLiteral("trim_scale(greutate) || '/' || COALESCE(greutatebruta::text, '-')"), p), "0/-");

    const int acciza = company.insertRow(QStringLiteral("accize"), {{"descracciza", "Alcool"}}, "idacciza").toInt();
    // The product gets an excise directly in the table, so that there is something to lose in the
    // last step.
    company.exec(QStringLiteral("UPDATE nomenclator SET idacciza = :a, valacciza = 3 WHERE idreper = :r"),
                 {{"a", acciza}, {"r", p}});
    TmodifAccizaFM *a = modifAccizaFM();
    a->idReper = p;
    a->deschideAccize();
    a->show();
    // Index -1 means nothing is selected in the list, and the save stops at the message.
    a->accizeDBLCB->setCurrentIndex(-1);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect("Nu ati selectat nici o aciza!");
        a->modifBBClick();
    }
    a->accizeDBLCB->setKeyValue(QString::number(acciza));
    a->accizaNouEB->setText(QStringLiteral("0"));
    {
        testsupport::ScriptedDialogs dialogs;
        // No here does not cancel the save: it clears both the excise and its value, which is why
        // the query gives "--".
        dialogs.answerNo("Valoarea accizei este 0.");
        a->modifBBClick();
    }
    EXPECT_EQ(camp(QStringLiteral("COALESCE(idacciza::text, '-') || COALESCE(valacciza::text, '-')"), p), "--")
        << "No leaves the product without excise";
}

} // namespace
