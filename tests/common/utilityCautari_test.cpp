// Option readers and lookups on a company database.
#include "utilityFixture.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/scripteddialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Puts rows into a company database and checks what the readers behind u make of them, from
// options and keyed settings to VAT rates, prices, bonuses and payment modes. Values come from two
// places, the tables and the session object principalFM(), whose fields some tests set directly to
// steer a reader. A reader that finds nothing often answers with a neutral value such as an empty
// text, 0 or -1 rather than an error, so callers have to test for it. Steps inside a test build on
// rows inserted earlier, so their order matters.
class UtilityCautari : public UtilityBdTest { };

TEST_F(UtilityCautari, OptionsAreInvertedByTheUsersOwnRow)
{
    seteazaOptiune(15, 1);
    EXPECT_TRUE(u->citesteSetare(15));
    EXPECT_FALSE(u->citesteSetare(34));
    // A row for the user ana flips the option: 15 goes from 1 to false and 34 from 0 to true. The
    // row for alt leaves 46 as it is.
    company.exec("INSERT INTO dreptsetaridiverseuser (username, idsetaridiverse) VALUES ('ana', 15), ('ana', 34), "
                 "('alt', 46)");
    EXPECT_FALSE(u->citesteSetare(15));
    EXPECT_TRUE(u->citesteSetare(34));
    EXPECT_FALSE(u->citesteSetare(46));
    EXPECT_FALSE(u->citesteSetare(9999)); // a missing option reads 0

    EXPECT_FALSE(u->esteFirmaNeplatitoareTva());
    seteazaOptiune(4, 1);
    EXPECT_TRUE(u->esteFirmaNeplatitoareTva());
    seteazaOptiune(5, 2);
    EXPECT_EQ(u->citesteModelFactura(), 2);
    EXPECT_EQ(principalFM()->optiune5, 2);

    principalFM()->optiune175 = 0;
    EXPECT_EQ(u->construiesteLimitaRanduri(), "");
    principalFM()->optiune175 = 500;
    // The leading space lets the clause be joined straight to the end of a statement; 0 means no
    // limit and gives an empty text.
    EXPECT_EQ(u->construiesteLimitaRanduri(), " LIMIT 500");
}

TEST_F(UtilityCautari, KeyedSettings)
{
    company.exec("UPDATE setarialtele SET valoarecurenta = 'clRed' WHERE idsetarialtele = 1");
    // Row 2 has no current value and falls back to its last column; row 3 has neither and reads as
    // an empty text, just like the absent row 77.
    company.exec("INSERT INTO setarialtele VALUES (2, NULL, 'implicit'), (3, NULL, NULL)");
    EXPECT_EQ(u->citesteSetareAlta(1), "clRed");
    EXPECT_EQ(u->citesteSetareAlta(2), "implicit");
    EXPECT_EQ(u->citesteSetareAlta(3), "");
    EXPECT_EQ(u->citesteSetareAlta(77), "");
    EXPECT_EQ(u->citesteSetareAlta(6), "http://127.0.0.1:8199");
    // Option 6 and setting 6 are separate things. The option overrides setting 1, so the stored
    // clRed is no longer returned.
    seteazaOptiune(6, 1); // black print
    EXPECT_EQ(u->citesteSetareAlta(1), "0");

    EXPECT_TRUE(u->salveazaSetareAlta("http://10.0.0.5:8199", 6));
    EXPECT_EQ(u->citesteSetareAlta(6), "http://10.0.0.5:8199");
    // True is returned although no row was touched, so the result does not prove that the value
    // was stored.
    EXPECT_TRUE(u->salveazaSetareAlta("x", 78)); // a missing row is not created
    EXPECT_EQ(company.scalar("SELECT count(*) FROM setarialtele WHERE idsetarialtele = 78"), "0");
}

TEST_F(UtilityCautari, SingleValuesAndLongTextsComeWhole)
{
    // The closing Z shows that the tail arrives. In pieces of 150 the text takes six full ones and
    // a last one of 101 characters.
    const QString lung = QString("0123456789").repeated(100) + "Z"; // 1001 characters
    company.exec("UPDATE emitent SET altedate = :t", {{"t", lung}});
    if (company.scalar("SELECT count(*) FROM emitent") == "0")
        company.exec("INSERT INTO emitent (denemitent, altedate, capitalsocial) VALUES ('Firma', :t, '200 lei')",
                     {{"t", lung}});
    company.exec("UPDATE emitent SET capitalsocial = '200 lei'");
    const QString idDoc = company.insertRow("doc", {{"tipdoc", "F"}, {"obsnir", lung}, {"nrdoc", "A'1"}}, "iddoc");

    EXPECT_EQ(u->citesteCampTextPeBucati("emitent", "altedate", "", ""), lung);
    EXPECT_EQ(u->citesteCampTextPeBucati("doc", "obsnir", "iddoc", idDoc), lung);
    principalFM()->optiune182 = 7; // under 50: pieces of 150
    EXPECT_EQ(u->citesteCampTextLung("doc", "obsnir", "iddoc", idDoc), lung);
    EXPECT_EQ(u->citesteCampTextLung("doc", "obsbeneficiar", "iddoc", idDoc), ""); // NULL
    EXPECT_EQ(u->citesteCampTextLung("doc", "obsnir", "iddoc", "-5"), "");
    EXPECT_EQ(u->citesteCampTextPeBucati("doc", "obsnir", "iddoc", " "), "");
    EXPECT_EQ(u->citesteCapitalSocial(), "200 lei");

    EXPECT_EQ(u->citesteValoareCamp("doc", "nrdoc", "iddoc", idDoc), "A'1");
    EXPECT_EQ(u->citesteValoareCamp("doc", "iddoc", "nrdoc", "A'1"), idDoc); // a text key, bound
    EXPECT_EQ(u->citesteValoareCamp("doc", "nrdoc", "iddoc", "  "), "");
    // The key argument goes into the statement as written, which is what lets it carry a further
    // condition; the value is passed apart from it.
    EXPECT_EQ(u->citesteValoareCamp("doc", "nrdoc", "tipdoc = 'F' AND iddoc", idDoc), "A'1");
    EXPECT_EQ(u->citesteValoareCampDouaChei("doc", "nrdoc", "iddoc", idDoc, "tipdoc", "F"), "A'1");
    // An empty second key gives an empty result even though the first key matches a row.
    EXPECT_EQ(u->citesteValoareCampDouaChei("doc", "nrdoc", "iddoc", idDoc, "tipdoc", ""), "");
    EXPECT_EQ(u->numaraRanduriTabela("doc"), 1);
}

TEST_F(UtilityCautari, PartnerAndIssuerMessages)
{
    const QString mesaj = QString("abcdefghij").repeated(60) + "!"; // 601 characters
    const QString idFirma = company.insertRow(
        "firma", {{"denfirma", "Client"}, {"mesajfirma", mesaj}, {"mesajcumparator", "  primul   "}, {"idzona", 0}},
        "idfirma");
    company.exec("INSERT INTO emitentmesaj VALUES ('F', :m)", {{"m", mesaj}});
    EXPECT_EQ(u->citesteMesajFirma(idFirma.toInt()), mesaj);
    EXPECT_EQ(u->citesteMesajFirma(-1), "");
    EXPECT_EQ(u->citesteMesajCumparator(idFirma.toInt()), "primul");
    EXPECT_FALSE(u->existaFirmeCuZona());

    QPlainTextEdit memo;
    memo.setPlainText("linie");
    u->incarcaMesajEmitentInMemo(&memo, "F");
    EXPECT_EQ(memo.toPlainText(), "linie\n" + mesaj); // added, not replaced
    // Neither a blank type nor BC, which has no row, may add even a line break.
    u->incarcaMesajEmitentInMemo(&memo, " ");
    u->incarcaMesajEmitentInMemo(&memo, "BC");
    EXPECT_EQ(memo.toPlainText(), "linie\n" + mesaj);

    u->incarcaMesajFirmaInMemo(&memo, "", idFirma.toInt()); // only empties
    EXPECT_EQ(memo.toPlainText(), "");
    // Now the memo holds the partner's message alone; the issuer's message, by contrast, was added
    // below what was there.
    u->incarcaMesajFirmaInMemo(&memo, "da", idFirma.toInt());
    EXPECT_EQ(memo.toPlainText(), mesaj);
}

TEST_F(UtilityCautari, VatRatesAtADate)
{
    // The 19 and 21 rates are both marked implicit, with periods that meet without overlapping; a
    // NULL end date leaves the period open.
    company.exec("INSERT INTO cotatva (cotatva, datastart, datafinal, implicit) VALUES "
                 "(19, '2017-01-01', '2025-07-31', 1), (21, '2025-08-01', NULL, 1), (9, '2017-01-01', NULL, 0), "
                 "(8.1, '2017-01-01', NULL, 0)");
    // Rates typed with a decimal comma, such as 21,00 and 8,1, are read by these separators.
    principalFM()->separatorMii = QLatin1Char('.');
    principalFM()->separatorZecimal = QLatin1Char(',');
    // The end date still belongs to the period: 19 holds on 31.07.2025 and is refused the day
    // after, written here without leading zeros.
    EXPECT_TRUE(u->esteCotaTvaValabila("19", "31.07.2025"));
    EXPECT_FALSE(u->esteCotaTvaValabila("19", "1.8.2025"));
    EXPECT_TRUE(u->esteCotaTvaValabila("21,00", "01.08.2030"));
    EXPECT_FALSE(u->esteCotaTvaValabila("", "01.08.2030"));
    EXPECT_TRUE(u->esteCotaTvaValabila("8,1", "01.08.2030")); // not 8.0999999999999996
    EXPECT_GT(u->citesteIdCotaTva("8,10"), 0);
    EXPECT_THROW(u->esteCotaTvaValabila("19", "31.02.2025"), std::invalid_argument);

    // Blanks around the rate are ignored, and -1 means that no such rate exists;
    // citesteCotaTva(-1) in turn gives 0.
    const int id9 = u->citesteIdCotaTva(" 9 ");
    EXPECT_GT(id9, 0);
    EXPECT_EQ(u->citesteIdCotaTva("5"), -1);
    EXPECT_DOUBLE_EQ(u->citesteCotaTva(id9), 9.0);
    EXPECT_DOUBLE_EQ(u->citesteCotaTva(-1), 0.0);
    // The answer depends on the day the test runs, so the expected rate is chosen by the same
    // boundary as the rows above.
    const double implicita = QDate::currentDate() >= QDate(2025, 8, 1) ? 21.0 : 19.0;
    EXPECT_DOUBLE_EQ(u->citesteCotaTvaImplicita(), implicita);
}

TEST_F(UtilityCautari, ProductsDiscountsAndPurchasePrice)
{
    const QString idDen = company.insertRow("denreper", {{"denreper_ro", "Surub M6"}}, "iddenreper");
    const QString idReper = company.insertRow(
        "nomenclator", {{"iddenreper", idDen}, {"cod", "S6"}, {"codbare", "5941234"}, {"faradiscount", 1}}, "idreper");
    // Translations hang on the name (iddenreper), not on the product, so products that share a
    // name share them.
    company.exec("INSERT INTO denrepertraducere VALUES (:d, 'engleza', 'M6 screw'), (:d, 'germana', 'Schraube')",
                 {{"d", idDen}});
    EXPECT_EQ(u->citesteDenumireReperRo(idReper), "Surub M6");
    EXPECT_EQ(u->citesteDenumireReperRo(""), "");
    EXPECT_EQ(u->citesteCodBareProdus(idReper), "5941234");
    // Case and outer blanks are ignored, so this counts as a duplicate of Surub M6.
    EXPECT_FALSE(u->esteDenumireReperUnica(" surub m6 "));
    EXPECT_TRUE(u->esteDenumireReperUnica("Piulita"));
    // The second argument is the product to leave out of the search; with another id the same code
    // is a clash.
    EXPECT_TRUE(u->esteCodReperUnic(" s6 ", idReper.toInt())); // its own code
    EXPECT_FALSE(u->esteCodReperUnic(" s6 ", idReper.toInt() + 1));
    EXPECT_FALSE(u->existaObservatiiProduse());
    EXPECT_TRUE(u->existaTraduceriProduse());
    u->copiazaTraduceriLinie("repereaviztraducere", 77, idReper.toInt());
    EXPECT_EQ(company.scalar("SELECT string_agg(traducere, ',' ORDER BY limba) FROM repereaviztraducere "
                             "WHERE idreperaviz = 77"),
              "M6 screw,Schraube");

    testsupport::ScriptedDialogs dialogs;
    EXPECT_FALSE(u->esteProdusFaraDiscount("", 1, true));
    // With false as the last argument the answer is the same but no message box appears, which is
    // why nothing is scripted yet.
    EXPECT_TRUE(u->esteProdusFaraDiscount(idReper, 3, false));
    dialogs.expect("Reperul de pe pozitia 3 este blocat pentru acordare discount", platform::ui::Ok, "Atentionare");
    EXPECT_TRUE(u->esteProdusFaraDiscount(idReper, 3, true));
    dialogs.verify();

    // The newest goods-received line gives the purchase price; its supplier price is without VAT.
    const QString gest = company.insertRow("gestiune", {{"den", "Depozit"}, {"cod", "D1"}}, "idgestiune");
    const QString nirVechi = company.insertRow("doc", {{"tipdoc", "NIR"}, {"datadoc", "2024-01-10"}}, "iddoc");
    const QString nirNou = company.insertRow("doc", {{"tipdoc", "NIR"}, {"datadoc", "2024-02-10"}}, "iddoc");
    // The older line costs 50 and the newer 10, so a check that took the wrong line would refuse
    // prices expected to pass.
    company.exec("INSERT INTO reperenir (iddoc, idreper, idgestiune, pretftvafurniz, cotatvafurniz, faratvafurniz) "
                 "VALUES (:v, :r, :g, 50, 19, 1), (:n, :r, :g, 10, 19, 1)",
                 {{"v", nirVechi}, {"n", nirNou}, {"r", idReper}, {"g", gest}});
    EXPECT_TRUE(u->verificaPretPesteAchizitie(gest, idReper, "", "5", true)); // option 148 off
    seteazaOptiune(148, 1);
    EXPECT_TRUE(u->verificaPretPesteAchizitie(gest, idReper, "", "10", true));
    EXPECT_FALSE(u->verificaPretPesteAchizitie(gest, idReper, "", "9,99", true));
    // False says the sale price includes VAT, so the purchase price is raised by its 19% before
    // comparing.
    EXPECT_FALSE(u->verificaPretPesteAchizitie(gest, idReper, "", "11,89", false)); // 10 x 1.19 = 11.90
    EXPECT_TRUE(u->verificaPretPesteAchizitie(gest, idReper, "", "11,90", false));
    EXPECT_TRUE(u->verificaPretPesteAchizitie(gest, "", "", "1", true));
    EXPECT_TRUE(u->verificaPretPesteAchizitie(gest, idReper, "", " ", true));

    company.exec("INSERT INTO gest_nom (idreper, idgestiune, pret, faratva, codvaluta) VALUES (:r, :g, 12.5, 1, 'EUR')",
                 {{"r", idReper}, {"g", gest}});
    // Set to a value the row does not hold, so that 1 can only come from the call.
    int faraTva = -1;
    QString valuta;
    EXPECT_DOUBLE_EQ(u->citestePretGestiune(idReper.toInt(), gest.toInt(), faraTva, valuta), 12.5);
    EXPECT_EQ(faraTva, 1);
    EXPECT_EQ(valuta, "EUR");
    EXPECT_EQ(u->citesteDenumireGestiune(gest.toInt()), "Depozit");
    EXPECT_EQ(u->citesteDenumireGestiune(-3), "");
}

TEST_F(UtilityCautari, BonusesAndDiscountCoefficients)
{
    const QString firma = company.insertRow("firma", {{"denfirma", "Client"}}, "idfirma");
    const int reper = 501;
    // The rule with a NULL partner is the general one, from January on (5 for 100); the partner's
    // own rule (3 for 50) runs from March to December 2024. A February date therefore still gets
    // the general one.
    company.exec("INSERT INTO reperebonus (idreper, idfirma, marjacantitate, bonuscantitate, datastart, datafinal) "
                 "VALUES (:r, NULL, 100, 5, '2024-01-01', NULL), (:r, :f, 50, 3, '2024-03-01', '2024-12-31')",
                 {{"r", reper}, {"f", firma}});
    double bonus = -1, marja = -1;
    EXPECT_FALSE(u->citesteBonusCantitate("31.12.2023", reper, firma.toInt(), bonus, marja));
    EXPECT_DOUBLE_EQ(bonus, -1);
    EXPECT_TRUE(u->citesteBonusCantitate("15.02.2024", reper, firma.toInt(), bonus, marja));
    EXPECT_DOUBLE_EQ(bonus, 5);
    EXPECT_DOUBLE_EQ(marja, 100);

    // Quantities invoiced to the partner after its last bonus line, inside the rule's period.
    auto linie = [&](const char *data, double cantitate, int esteBonus, const char *tip = "F") {
        // A separate document per line, because the date, type and partner are columns of doc.
        const QString doc = company.insertRow("doc", {{"tipdoc", tip}, {"datadoc", data}, {"idfirma", firma}}, "iddoc");
        company.exec("INSERT INTO repereaviz (iddoc, idreper, cantitate, bonus) VALUES (:d, :r, :c, :b)",
                     {{"d", doc}, {"r", reper}, {"c", cantitate}, {"b", esteBonus}});
    };
    linie("2024-02-15", 7, 0); // before the partner's rule
    linie("2024-03-05", 10, 0);
    linie("2024-04-01", 3, 1); // the bonus given
    linie("2024-04-10", 20, 0);
    linie("2024-05-10", 4, 0);
    linie("2024-05-11", 100, 0, "AE"); // not an invoice document
    // Only 20 + 4 count: 7 lies before the rule, 10 before the bonus line of 1 April, and 100 is
    // on an AE document.
    EXPECT_DOUBLE_EQ(u->calculeazaCantitateFaraBonus("01.06.2024", reper, firma.toInt()), 24.0);
    EXPECT_DOUBLE_EQ(u->calculeazaCantitateFaraBonus("01.06.2023", reper, firma.toInt()), 0.0);

    company.exec("INSERT INTO coeficienti (idcoef, descrcoef, procent) VALUES (1, 'General', 5), (2, 'Client', 7.5), "
                 "(3, 'Expirat', 9)");
    // A 0 for product or partner matches whichever one is asked for, whereas the store must be
    // equal: store 6 finds nothing.
    company.exec("INSERT INTO coefreperegestfirma (idcoef, idreper, idgest, idfirma, dataend) VALUES "
                 "(1, 0, 4, 0, NULL), (2, :r, 4, :f, NULL), (3, 0, 5, :f, '2020-01-01')",
                 {{"r", reper}, {"f", firma}});
    // Rows 1 and 2 both fit; the one naming product and partner wins over the general one.
    EXPECT_EQ(u->citesteCoeficientAplicabil(reper, firma.toInt(), 4), "2");
    EXPECT_EQ(u->citesteCoeficientAplicabil(reper + 1, firma.toInt() + 1, 4), "1");
    EXPECT_EQ(u->citesteCoeficientAplicabil(reper, firma.toInt(), 6), "");
    EXPECT_EQ(u->citesteProcentCoeficient("2"), "7,5");
    EXPECT_EQ(u->citesteDescriereCoeficient("1"), "General");
    EXPECT_EQ(u->citesteProcentCoeficient("3"), ""); // no longer valid
    EXPECT_EQ(u->citesteProcentCoeficient(""), "");
}

TEST_F(UtilityCautari, DelegatesLastDispatchLoyaltyCardsAndPaymentModes)
{
    const QString firma = company.insertRow("firma", {{"denfirma", "Client"}}, "idfirma");
    const QString delegat
        = company.insertRow("delegat", {{"nume", "Pop Ion"}, {"seriebi", "AB"}, {"nrbi", "123456"}}, "iddelegat");
    u->asociazaDelegatFirma(delegat.toInt(), firma.toInt());
    u->asociazaDelegatFirma(delegat.toInt(), firma.toInt());
    EXPECT_EQ(company.scalar("SELECT count(*) FROM firmadelegat"), "1");

    // Declared before the combo that points to it, so it is destroyed after it.
    platform::Query mijloace(principalFM()->facturareDB);
    mijloace.setSql("SELECT * FROM mijloctransp ORDER BY idmijltr");
    QLineEdit nume, serie, numar, transport;
    platform::ui::LookupCombo mijloc;
    nume.setText("vechi");
    u->completeazaUltimaExpediereFirma(firma.toInt(), &nume, &serie, &numar, &mijloc, &transport);
    EXPECT_EQ(nume.text(), "");
    EXPECT_EQ(mijloc.keyValue(), "");

    const QString auto1 = company.insertRow("mijloctransp", {{"denmijltr", "Auto"}}, "idmijltr");
    // Opened only now, so that the new row is in the list the combo looks up.
    mijloace.open();
    mijloc.setDataset(&mijloace, "idmijltr", "denmijltr");
    const QString doc = company.insertRow("doc", {{"tipdoc", "AE"}, {"idfirma", firma}}, "iddoc");
    company.exec("INSERT INTO expediere (iddoc, iddelegat, idmijltr, nrtransp) VALUES (:d, :g, :m, 'B-10-XYZ')",
                 {{"d", doc}, {"g", delegat}, {"m", auto1}});
    u->completeazaUltimaExpediereFirma(firma.toInt(), &nume, &serie, &numar, &mijloc, &transport);
    EXPECT_EQ(nume.text(), "Pop Ion");
    EXPECT_EQ(serie.text(), "AB");
    EXPECT_EQ(numar.text(), "123456");
    EXPECT_EQ(mijloc.keyValue(), auto1);
    EXPECT_EQ(transport.text(), "B-10-XYZ");
    EXPECT_EQ(u->citesteNumarTransport(doc.toInt()), "B-10-XYZ");

    EXPECT_FALSE(u->folosesteCarduriFidelitate());
    company.exec("INSERT INTO firmapersoanecontact (idfirma, functia, numeprenume, cardfidelitate) VALUES "
                 "(:f, 'Director', 'Ana Pop', 'C100')",
                 {{"f", firma}});
    EXPECT_TRUE(u->folosesteCarduriFidelitate());
    // Option 166 switches the cards off even though a contact holds one.
    seteazaOptiune(166, 1);
    EXPECT_FALSE(u->folosesteCarduriFidelitate());
    company.exec("INSERT INTO limitecardfidelitate (valoare, discount) VALUES (100, 3), (500, 5)");
    // The first line is without VAT: 2 x 100 x 1.19 = 238. The second already includes it and
    // counts as 50.
    company.exec("INSERT INTO repereaviz (cantitate, pretfaratva, faratva, cotatva, cardfidelitate) VALUES "
                 "(2, 100, 1, 19, 'C100'), (1, 50, 0, 19, 'C100')");
    company.exec("INSERT INTO reperebonfiscal (cantitate, pretfaratva, faratva, cotatva, cardfidelitate) VALUES "
                 "(1, 10.5, 0, 9, 'C100')");
    QLineEdit discount, valoare;
    QLabel titular;
    u->aplicaCardFidelitate("C100", &discount, &valoare, &titular);
    EXPECT_EQ(titular.text(), "Director Ana Pop");
    EXPECT_EQ(valoare.text(), "298,5"); // 238 + 50 + 10.5
    // 298.5 has passed the 100 step but not the 500 one, so the discount is 3.
    EXPECT_EQ(discount.text(), "3");
    u->aplicaCardFidelitate("NIMIC", &discount, &valoare, &titular);
    EXPECT_EQ(valoare.text(), "");
    EXPECT_EQ(discount.text(), "0");

    // The cash row of model 4 is inactive and has blanks and lower case in its name, yet it has to
    // be found; the one of model 5 must not be taken instead.
    company.exec("INSERT INTO cmmodplatabf (idcmmodel, codcmmodplatabf, dencmmodplatabf, activ) VALUES "
                 "(4, 7, 'Card', 1), (4, 1, ' numerar ', 0), (5, 2, 'Numerar', 1)");
    EXPECT_EQ(u->citesteCodModPlataCasa(4, "Numerar"), 1);
    EXPECT_EQ(u->citesteCodModPlataCasa(4, "Tichete"), 0);
    const QString idNumerar
        = company.scalar("SELECT idcmmodplatabf FROM cmmodplatabf WHERE idcmmodel = 4 AND codcmmodplatabf = 1");
    EXPECT_EQ(QString::number(u->citesteIdModPlataCasa(4, "NUMERAR")), idNumerar);
    platform::Query moduri(principalFM()->facturareDB);
    moduri.setSql("SELECT * FROM cmmodplatabf");
    moduri.open();
    platform::ui::LookupCombo m1, m2, m3;
    for (auto *m : {&m1, &m2, &m3}) {
        m->setDataset(&moduri, "idcmmodplatabf", "dencmmodplatabf");
        // A selected row in all three lets the test see that the second and third are cleared.
        m->setCurrentIndex(0);
    }
    u->seteazaModPlataNumerar(&m1, &m2, &m3, 4);
    EXPECT_EQ(m1.keyValue(), idNumerar);
    EXPECT_EQ(m2.keyValue(), "");
    EXPECT_EQ(m3.keyValue(), "");
}

} // namespace
