// The product groups window: adding with a code unique without regard to
// case, hiding removed groups, deleting a group no received line carries.
#include "catalog/prelGrupaProdus.h"

#include "support/fixturaNomenclator.h"
#include "platform/db/query.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using PrelGrupaProdusTest = NomenclatorTest;

// Checks how the product groups window adds, lists and deletes rows of grupaprodus. The tests type
// into the boxes or move the current row, call the click handlers directly and compare both the
// list and the stored rows. The message boxes are answered by ScriptedDialogs, which has to exist
// before the click that opens them. The warehouse and product helpers come from the shared
// fixture.
TEST_F(PrelGrupaProdusTest, AddsATrimmedGroupWhoseCodeIsNewWithoutRegardToCase)
{
    // Inserted directly with activ 0, so the group exists in the table without being listed.
    company.exec(QStringLiteral("INSERT INTO grupaprodus (codgrupaprodus, dengrupaprodus, activ) VALUES "
                                "('ASCUNSA', 'Eliminata', 0)"));
    TprelGrupaProdusFM *w = prelGrupaProdusFM();
    w->show();
    EXPECT_EQ(w->grupaQ->recordCount(), 0); // removed groups are not listed

    struct Caz
    {
        const char *cod;
        const char *den;
        const char *mesaj;
    };
    // Text made of spaces counts as missing. " ascunsa " is trimmed and compared without regard to
    // case, so it collides with ASCUNSA even though that group is hidden.
    const Caz refuzuri[] = {
        {"  ", "Bauturi", "Nu ati completat codul grupei (categoriei) produsului."},
        {"B1", "  ", "Nu ati completat denumirea grupei (categoria) produsului."},
        {" ascunsa ", "Bauturi", "Acest cod de grupa (categorie) exista"},
    };
    for (const Caz &c : refuzuri) {
        // A new script per case, so a message is matched against its own case and not against the
        // next one.
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QString::fromUtf8(c.mesaj));
        w->codGrupaEB->setText(QString::fromUtf8(c.cod));
        w->denGrupaEB->setText(QString::fromUtf8(c.den));
        w->adaugaBancaBBClick();
    }
    EXPECT_EQ(w->codGrupaEB->text(), " ascunsa "); // a refusal keeps what was typed

    w->codGrupaEB->setText(QStringLiteral(" b1 "));
    w->denGrupaEB->setText(QStringLiteral(" Bauturi "));
    w->adaugaBancaBBClick();
    // A successful add empties the box, unlike the refusals above.
    EXPECT_EQ(w->codGrupaEB->text(), "");
    // Spaces are trimmed but the letters stay as typed: " b1 " is stored as b1. The code was free
    // because the earlier try with B1 was refused for its missing name.
    EXPECT_EQ(company.scalar("SELECT codgrupaprodus || '|' || dengrupaprodus || '|' || activ FROM grupaprodus "
                             "WHERE dengrupaprodus = 'Bauturi'"),
              "b1|Bauturi|1");
    ASSERT_EQ(w->grupaQ->recordCount(), 1);
    EXPECT_EQ(w->grupaQ->field(QStringLiteral("codgrupaprodus")).asString(), "b1");
    w->toateCB->setChecked(true);
    // The handler is called explicitly after the tick; the list then holds b1 and the removed
    // ASCUNSA.
    w->toateCBClick();
    EXPECT_EQ(w->grupaQ->recordCount(), 2);
}

TEST_F(PrelGrupaProdusTest, DeletesAGroupOfNoReceivedLineAndClearsItFromProducts)
{
    const int g = gestiune(QStringLiteral("M"));
    const int idReper = produs(QStringLiteral("P"), QStringLiteral("Produs"), g);
    // activ is not given, and the group is listed all the same, so a new row counts as active by
    // default.
    const QString peNir = company.insertRow(QStringLiteral("grupaprodus"),
                                            {{"codgrupaprodus", "A"}, {"dengrupaprodus", "Pe NIR"}}, "idgrupaprodus");
    const QString libera = company.insertRow(QStringLiteral("grupaprodus"),
                                             {{"codgrupaprodus", "B"}, {"dengrupaprodus", "Libera"}}, "idgrupaprodus");
    // This received line is what protects the group Pe NIR from being deleted.
    company.insertRow(QStringLiteral("reperenir"), {{"idreper", idReper}, {"idgrupaprodus", peNir}});
    // The product carries the other group, which does not prevent the delete but must be cleared
    // by it.
    company.exec("UPDATE gest_nom SET idgrupaprodus = :g", {{"g", libera}});
    TprelGrupaProdusFM *w = prelGrupaProdusFM();
    w->show();

    testsupport::ScriptedDialogs dialogs;
    // The replies are used in this order: the refusal for Pe NIR, then the same question about
    // Libera twice, answered no and then yes.
    dialogs.expect("Exista in NIR-urile intocmite produse care apartin acestei grupe (categorii) de produs.")
        .answerNo("Doriti sa stergeti grupa (categoria) produs Libera")
        .answerYes("Doriti sa stergeti grupa (categoria) produs Libera");
    ASSERT_TRUE(w->grupaQ->locate(QStringLiteral("idgrupaprodus"), peNir.toInt()));
    w->StergeTara1Click();
    ASSERT_TRUE(w->grupaQ->locate(QStringLiteral("idgrupaprodus"), libera.toInt()));
    w->StergeTara1Click();
    // After the "no" the current row is still Libera, so a second click asks about it again
    // without another locate().
    w->StergeTara1Click();
    dialogs.verify();
    EXPECT_EQ(company.scalar("SELECT string_agg(codgrupaprodus, ',') FROM grupaprodus"), "A");
    // The product survives its group with the reference set to NULL; coalesce turns that into text
    // that can be compared.
    EXPECT_EQ(company.scalar("SELECT coalesce(idgrupaprodus::text, 'NULL') FROM gest_nom"), "NULL");

    // The received lines refer to groups, so they are removed before the groups themselves.
    company.exec(QStringLiteral("DELETE FROM reperenir"));
    company.exec(QStringLiteral("DELETE FROM grupaprodus"));
    // Reads the list again, since the rows were deleted behind the window's back.
    w->toateCBClick();
    testsupport::ScriptedDialogs gol;
    gol.expect("Nu aveti nici o grupa in lista", platform::ui::Ok, "Atentie");
    w->StergeTara1Click();
}

} // namespace
