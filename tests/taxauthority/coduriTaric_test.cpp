// Customs tariff codes and the e-invoice code associations: duplicates
// refused unless a code is being corrected, inactive codes kept but no longer
// offered, a product's code and country set alone or for the catalogue's
// list; a payment method linked once, a unit's code replaced only after a
// question, the unit search.
#include "fixturaAnaf.h"

#include "app/principal.h"
#include "catalog/nomenclator.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"
#include "taxauthority/asociereROFacturaModPlataProgram.h"
#include "taxauthority/asociereUMROFactura.h"
#include "taxauthority/modifCodTARIC.h"
#include "taxauthority/prelCoduriTaric.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using CoduriTaricTest = NomenclatorTest;

// Rows are read by index and kept in the query's own order, so comparing the result with a
// QStringList checks the sorting as well as the contents. An empty query gives an empty list.
QStringList coloana(platform::Query *q, const QString &camp)
{
    QStringList v;
    for (int r = 0; r < q->recordCount(); ++r)
        v << q->fieldAt(r, q->fieldIndex(camp)).asString();
    return v;
}

// The steps build on each other: two codes are saved, four saves are refused, then one of the two
// codes is corrected. The final SELECT therefore also shows that none of the refused saves left a
// row behind.
TEST_F(CoduriTaricTest, DuplicatesAreRefusedUnlessTheSelectedCodeIsCorrected)
{
    TprelCoduriTaricFM *w = prelCoduriTaricFM();
    w->show();
    // Both boxes are filled at every call, so no save depends on what an earlier one left in the
    // window.
    auto salveaza = [w](const char *cod, const char *den) {
        w->gnEB->setText(QString::fromUtf8(cod));
        w->gn2EB->setText(QString::fromUtf8(den));
        w->gnokBBClick();
    };
    salveaza("8471 30 00", "Masini automate de prelucrare a datelor");
    salveaza("0101 21 00", "Cai reproducatori");
    {
        // The four dialogs are listed in the order of the four saves below: code taken, name
        // taken, code empty, name empty.
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Codul TARIC '8471 30 00' deja exista, avand denumirea 'Masini automate de prelucrare a datelor'"),
                 platform::ui::Ok, QStringLiteral("Mesaj"))
            .expect(QStringLiteral("Denumirea TARIC 'Cai reproducatori' deja exista, avand codul '0101 21 00'"),
                    platform::ui::Ok, QStringLiteral("Mesaj"))
            .expect(QStringLiteral("Nu ati completat codul TARIC!"))
            .expect(QStringLiteral("Nu ati completat denumirea codului!"));
        salveaza("8471 30 00", "Alta denumire");
        // 9999 is a free code, so only the name can cause the refusal. The spaces around it do not
        // make it a different name.
        salveaza("9999", " Cai reproducatori ");
        // Blanks alone count as an empty code. The name is filled in here, and the code in the
        // next call, so each save meets just one of the two messages.
        salveaza("  ", "x");
        salveaza("1", "  ");
    }
    // Titles re-sort; "Inactiv" leaves the list unsorted.
    w->DBGrid1TitleClick(2);
    EXPECT_FALSE(w->coduriTaricQ->sql().contains(QStringLiteral("order"), Qt::CaseInsensitive));
    // The codes were saved with 8471 first, so getting 0101 first shows that the title click
    // sorted them.
    w->DBGrid1TitleClick(0);
    EXPECT_EQ(coloana(w->coduriTaricQ, QStringLiteral("codtaric")), (QStringList{"0101 21 00", "8471 30 00"}));

    // The correction applies to the current row, so the row is located first and then copied into
    // the boxes.
    ASSERT_TRUE(w->coduriTaricQ->locate(QStringLiteral("codtaric"), QStringLiteral("0101 21 00")));
    w->preiaCodSelectat();
    EXPECT_EQ(w->gn2EB->text(), "Cai reproducatori");
    // With the box ticked, keeping the same name is no duplicate, since it belongs to the very
    // code being corrected.
    w->modificaCB->setChecked(true);
    salveaza("0101 29 10", "Cai reproducatori");
    // Still two rows: 0101 29 10 took the place of 0101 21 00 instead of being added beside it.
    EXPECT_EQ(company.scalar("SELECT string_agg(codtaric, ',' ORDER BY codtaric) FROM coduritaric"), "0101 29 10,8471 30 00");
    fotografiaza(w, "coduri-taric");
}

TEST_F(CoduriTaricTest, InactiveCodeStaysOnItsProductsButIsNoLongerOffered)
{
    const QString activ = company.insertRow(QStringLiteral("coduritaric"), {{"codtaric", "1001"}, {"dencodtaric", "Grau"}},
                                            "idcodtaric");
    const QString inchis = company.insertRow(QStringLiteral("coduritaric"), {{"codtaric", "1002"}, {"dencodtaric", "Secara"}},
                                             "idcodtaric");
    const int g = gestiune(QStringLiteral("M"));
    // The product receives code 1002 while the code is still active; it is deactivated only
    // afterwards, through the window.
    const int p = produs(QStringLiteral("P1"), QStringLiteral("Faina"), g, QStringLiteral("1"), 0, {{"idcodtaric", inchis}});
    TprelCoduriTaricFM *w = prelCoduriTaricFM();
    w->show();
    ASSERT_TRUE(w->coduriTaricQ->locate(QStringLiteral("idcodtaric"), inchis.toInt()));
    // The popup handler sets the two menu items from the current row, so it has to run after
    // locate, and again after the state has changed.
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->ActiveazaMI->isEnabled());
    EXPECT_TRUE(w->DezactiveazaMI->isEnabled());
    w->schimbaStareCod();
    // The row is located again after the change, so the checks below read code 1002 wherever the
    // cursor was left.
    ASSERT_TRUE(w->coduriTaricQ->locate(QStringLiteral("idcodtaric"), inchis.toInt()));
    EXPECT_EQ(w->coduriTaricQ->field(QStringLiteral("xinchis")).asString(), "X");
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->ActiveazaMI->isEnabled());

    QString id, cod, den;
    // The inactive code is still returned in full: the lookup by product does not leave out closed
    // codes.
    utilityFM()->citesteCodTaricProdus(p, id, cod, den);
    EXPECT_EQ(QStringList({id, cod, den}), QStringList({inchis, "1002", "Secara"}));
    const int faraCod = produs(QStringLiteral("P2"), QStringLiteral("Malai"), g);
    // The three strings still hold the values of 1002 from the call above, so the empty result
    // also proves that they are cleared for a product without a code.
    utilityFM()->citesteCodTaricProdus(faraCod, id, cod, den);
    EXPECT_EQ(id + cod + den, "");

    TmodifCodTARICFM *m = modifCodTARICFM();
    m->pregateste(p);
    m->show();
    EXPECT_EQ(m->codTaricEB->text(), "1002");
    // The text box shows the product's own code 1002, while the lookup offers only the active
    // 1001.
    EXPECT_EQ(coloana(m->coduriTARICQ, QStringLiteral("codtaric")), QStringList{"1001"});
    EXPECT_TRUE(m->coduriTARICDBLCB->setKeyValue(activ));
}

TEST_F(CoduriTaricTest, ProductCodeAndCountryAreSetForOneProductOrTheCataloguesList)
{
    const QString cod = company.insertRow(QStringLiteral("coduritaric"), {{"codtaric", "2001"}, {"dencodtaric", "Legume"}},
                                          "idcodtaric");
    company.insertRow(QStringLiteral("tara"), {{"codtara", "IT"}, {"dentara", "ITALIA"}, {"zona", "UE"}});
    const int g = gestiune(QStringLiteral("M"));
    const int p1 = produs(QStringLiteral("R1"), QStringLiteral("Rosii"), g);
    const int p2 = produs(QStringLiteral("R2"), QStringLiteral("Ridichi"), g);
    const int p3 = produs(QStringLiteral("X3"), QStringLiteral("Varza"), g);

    TmodifCodTARICFM *m = modifCodTARICFM();
    m->pregateste(p1);
    m->show();
    {
        // The country goes only with a code shown in the code lookup.
        m->coduriTARICDBLCB->setCurrentIndex(-1);
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Nu ati selectat codul TARIC pentru produs."));
        m->modificaTaraBBClick();
    }
    ASSERT_TRUE(m->coduriTARICDBLCB->setKeyValue(cod));
    ASSERT_TRUE(m->taraDBLCB->setKeyValue(QStringLiteral("IT")));
    // The list text joins zone, country code and country name, in that order.
    EXPECT_EQ(m->taraDBLCB->listText(), "UE IT ITALIA");
    m->modificaCodBBClick();
    // The code has just been saved; preparing the window again for the same product loads it into
    // the lookup, without which the country would be refused as above.
    m->pregateste(p1);
    m->show();
    ASSERT_TRUE(m->taraDBLCB->setKeyValue(QStringLiteral("IT")));
    m->modificaTaraBBClick();
    // Each product gives id:code:country, with a dash for NULL. COALESCE is needed because joining
    // with a NULL would drop the whole product from the list. The second and third products show
    // that only the first was changed.
    EXPECT_EQ(company.scalar("SELECT string_agg(idreper || ':' || COALESCE(idcodtaric::text, '-') || ':' || "
                             "COALESCE(codtaraorigine, '-'), ',' ORDER BY idreper) FROM nomenclator"),
              QStringLiteral("%1:%2:IT,%3:-:-,%4:-:-").arg(p1).arg(cod).arg(p2).arg(p3));

    // For every product of the catalogue's filtered list.
    platform::Query *lista = nomenclatorFM()->repereQ;
    // The catalogue's query is pointed at the codes beginning with R, so its list holds R1 and R2
    // but not X3.
    lista->close();
    lista->setSql(QStringLiteral("SELECT n.*, d.denreper_ro FROM nomenclator n JOIN denreper d ON d.iddenreper = "
                                 "n.iddenreper WHERE n.cod LIKE 'R%' ORDER BY n.idreper"));
    lista->open();
    m->pregateste(p2);
    m->show();
    ASSERT_TRUE(m->coduriTARICDBLCB->setKeyValue(cod));
    // With this box ticked the code goes to the products of the catalogue's list, not just to the
    // one the window was prepared for.
    m->toateCodCB->setChecked(true);
    m->modificaCodBBClick();
    m->pregateste(p2);
    m->show();
    m->stergeCodCB->setChecked(true);
    m->modificaCodBBClick(); // the clearing box is not reset: it applies to the next product too
    // R1 keeps its code, R2 has lost it and X3 never had one, so the clearing reached only the
    // product prepared last.
    EXPECT_EQ(company.scalar("SELECT string_agg(COALESCE(idcodtaric::text, '-'), ',' ORDER BY idreper) FROM nomenclator"),
              QStringLiteral("%1,-,-").arg(cod));
}

TEST_F(CoduriTaricTest, PaymentMethodIsLinkedOnceAndUnitCodesAreReplacedOnlyAfterAsking)
{
    // The existing payment methods are removed so that the lists compared below can hold only
    // these two.
    company.exec(QStringLiteral("DELETE FROM modplata"));
    company.exec(QStringLiteral("INSERT INTO modplata (codmodplata, descmodplata, ordine) VALUES (1, 'Numerar', 1), "
                                "(2, 'Ordin de plata', 2)"));
    TasociereROFacturaModPlataProgramFM *p = asociereROFacturaModPlataProgramFM();
    p->show();
    // The link is made between the current rows of the two lists, so both cursors are placed
    // before the call.
    ASSERT_TRUE(p->modPlataProgramQ->locate(QStringLiteral("codmodplata"), 2));
    ASSERT_TRUE(p->xmlPaymentMeansCodeQ->locate(QStringLiteral("paymentmeanscode"), 42));
    p->asociazaModPlata();
    EXPECT_EQ(company.scalar("SELECT codmodplata || '>' || paymentmeanscode FROM xml_paymentmeanscode_modplata"), "2>42");
    // A linked method leaves the list of those still to be linked, which is what keeps it from
    // being linked twice. Deleting the link below brings it back.
    EXPECT_EQ(coloana(p->modPlataProgramQ, QStringLiteral("descmodplata")), QStringList{"Numerar"});
    EXPECT_EQ(coloana(p->asocieriQ, QStringLiteral("paymentmeanscodedescription")), QStringList{"Payment to bank account"});
    fotografiaza(p, "asociere-modplata-rofactura");
    p->stergeBBClick();
    EXPECT_EQ(coloana(p->modPlataProgramQ, QStringLiteral("descmodplata")), (QStringList{"Numerar", "Ordin de plata"}));

    TasociereUMROFacturaFM *u = asociereUMROFacturaFM();
    u->show();
    // Setting the text is enough to filter the list, and lower case finds the upper-case code. KGM
    // is then the only row, hence the current one, and needs no locate.
    u->codEB->setText(QStringLiteral("kg"));
    EXPECT_EQ(coloana(u->umEDIQ, QStringLiteral("unitcode")), QStringList{"KGM"});
    ASSERT_TRUE(u->asociereumEDIQ->locate(QStringLiteral("um"), QStringLiteral("KG")));
    u->adaugaBBClick(); // no code yet: nothing asked
    EXPECT_EQ(company.scalar("SELECT xml_unitcode FROM um WHERE um = 'KG'"), "KGM");

    // The code filter is emptied first, so that the list is narrowed by the description alone.
    u->codEB->clear();
    u->descriereEB->setText(QStringLiteral("GRAM"));
    ASSERT_TRUE(u->umEDIQ->locate(QStringLiteral("unitcode"), QStringLiteral("GRM")));
    ASSERT_TRUE(u->asociereumEDIQ->locate(QStringLiteral("um"), QStringLiteral("KG")));
    {
        testsupport::ScriptedDialogs d;
        // The question names the unit, its present code and the proposed one. Answering no must
        // leave KGM in place, as the SELECT after it checks.
        d.answerNo(QStringLiteral("Unitatea de masura KG deja are asociata KGM.\r\n\r\nDoriti ca KG sa fie asociata cu GRM ?"));
        u->adaugaBBClick();
    }
    EXPECT_EQ(company.scalar("SELECT xml_unitcode FROM um WHERE um = 'KG'"), "KGM");
    fotografiaza(u, "asociere-um-rofactura");
    ASSERT_TRUE(u->asociereumEDIQ->locate(QStringLiteral("um"), QStringLiteral("KG")));
    u->stergeBBClick();
    // Deleting the association sets the unit's code to NULL, shown here as a dash; the unit itself
    // stays.
    EXPECT_EQ(company.scalar("SELECT COALESCE(xml_unitcode, '-') FROM um WHERE um = 'KG'"), "-");
}

} // namespace
