// Currency labels, dotted blanks, the registry suffix, the RON equivalent, the
// last sale price, the raw option reading and the barcode test.
#include "utilityFixture.h"

#include "common/tiparireTexte.h"

#include "platform/db/dberror.h"
#include "platform/report/components.h"
#include "platform/report/report.h"

namespace {

// Drives the static text builders for printed documents and checks the captions or strings they
// give back. The fixture keeps one report with one band, on which the tests make labels as they
// need them, and inserts document rows for the builders that read the database by id. Options are
// written with seteazaOptiune before the builder is called, since the same input gives other text
// when an option changes.
class TexteDocument : public UtilityBdTest {
protected:
    platform::report::Report raport;
    // Members are initialised in declaration order, so raport must stay above this line.
    platform::report::Band *banda = raport.addBand("antet", platform::report::BandKind::Title, 20);
    platform::report::Label *eticheta(const QString &text = QString())
    {
        auto *l = banda->addLabel(QStringLiteral("l%1").arg(++n), 0, 0, 30, 5);
        l->caption = text;
        return l;
    }
    int n = 0;

    int document(const QVariantMap &v) { return company.insertRow("doc", v, "iddoc").toInt(); }
};

TEST_F(TexteDocument, CurrencyLabelsFollowOption34AndTheBlankEmptiesThem)
{
    // Only RON with option 34 off hides the currency; the foreign currency is printed whatever the
    // option says.
    struct Caz { const char *moneda; int optiune34; const char *legenda; const char *valoare; };
    const Caz cazuri[] = {{"RON", 0, "", ""},
                          {"RON", 1, "Moneda documentului ", "RON"},
                          {"EUR", 0, "Moneda documentului ", "EUR"},
                          {"EUR", 1, "Moneda documentului ", "EUR"}};
    for (const Caz &c : cazuri) {
        seteazaOptiune(34, c.optiune34);
        // The legend starts filled and the other two empty, so the RON/0 row proves clearing and
        // the remaining rows prove filling.
        auto *legenda = eticheta("Moneda documentului ");
        auto *valoare = eticheta();
        auto *coloana = eticheta();
        TtiparireTexte::afiseazaMonedaPeRaport(legenda, valoare, c.moneda, coloana);
        EXPECT_EQ(legenda->caption, c.legenda) << c.moneda << c.optiune34;
        EXPECT_EQ(valoare->caption, c.valoare) << c.moneda << c.optiune34;
        EXPECT_EQ(coloana->caption, c.valoare) << c.moneda << c.optiune34;
        TtiparireTexte::golesteEticheteMoneda(legenda, valoare, c.moneda, coloana);
        // The joined text is empty only if none of the three labels kept anything.
        EXPECT_EQ(legenda->caption + valoare->caption + coloana->caption, "");
    }
}

TEST_F(TexteDocument, DottedBuyerAndDelegateBlocks)
{
    // Filled with x beforehand, so a label the call skipped would show up.
    QList<platform::report::Label *> c;
    for (int i = 0; i < 7; ++i)
        c << eticheta("x");
    TtiparireTexte::completeazaCumparatorCuPuncte(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    // Two runs of dots with a space between them: 52 + 1 + 52 = 105 characters here, 143 for c[3].
    EXPECT_EQ(c[0]->caption, QString(52, '.') + ' ' + QString(52, '.'));
    EXPECT_EQ(c[3]->caption, QString(71, '.') + ' ' + QString(71, '.'));
    for (int i : {1, 2, 4, 5, 6})
        EXPECT_EQ(c[i]->caption, QString(71, '.')) << i;
    // Reuses four labels that already hold dots; the new text replaces the old, so c[0] goes from
    // 105 characters to 45.
    TtiparireTexte::completeazaDelegatCuPuncte(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(c[0]->caption.size(), 45);
    EXPECT_EQ(c[1]->caption.size(), 45);
    EXPECT_EQ(c[2]->caption, QString(10, '.'));
    EXPECT_EQ(c[3]->caption, QString(24, '.'));
}

TEST_F(TexteDocument, RegistryAndFiscalCodeSuffix)
{
    seteazaOptiune(48, 1);
    // Both -1 and 1 count as a set flag, while 0 gives an empty text. The three leading spaces are
    // part of the result.
    EXPECT_EQ(TtiparireTexte::formeazaTextRegComCodFiscal(-1, "J12/3/2020", "RO123"), "   J12/3/2020 RO123");
    EXPECT_EQ(TtiparireTexte::formeazaTextRegComCodFiscal(1, "J12/3/2020", "RO123"), "   J12/3/2020 RO123");
    EXPECT_EQ(TtiparireTexte::formeazaTextRegComCodFiscal(0, "J12/3/2020", "RO123"), "");
    seteazaOptiune(48, 0);
    EXPECT_EQ(TtiparireTexte::formeazaTextRegComCodFiscal(-1, "J12/3/2020", "RO123"), "");
}

TEST_F(TexteDocument, EquivalentInLeiOnlyForAMarkedDocumentOfAtLeastOneLeu)
{
    // 100.50 x 4.9750 = 499.9875, printed as 499,99; the rate loses its trailing zero and becomes
    // 4,975.
    const int marcat = document({{"tipdoc", "C"}, {"valdoc", "100.50"}, {"cursschimb", "4.9750"}, {"afiscurschi", 1}});
    const int nemarcat = document({{"tipdoc", "C"}, {"valdoc", "100.50"}, {"cursschimb", "4.9750"}, {"afiscurschi", 0}});
    // 0.10 x 4.9750 = 0.4975, under one leu, so no text is expected despite the mark.
    const int mic = document({{"tipdoc", "C"}, {"valdoc", "0.10"}, {"cursschimb", "4.9750"}, {"afiscurschi", 1}});
    seteazaOptiune(49, 0);
    EXPECT_EQ(TtiparireTexte::formeazaTextEchivalentLei(marcat), "");
    seteazaOptiune(49, 1);
    EXPECT_EQ(TtiparireTexte::formeazaTextEchivalentLei(marcat), "Echivalent 499,99RON  la curs 4,975RON");
    EXPECT_EQ(TtiparireTexte::formeazaTextEchivalentLei(nemarcat), "");
    EXPECT_EQ(TtiparireTexte::formeazaTextEchivalentLei(mic), "");
    EXPECT_EQ(TtiparireTexte::formeazaTextEchivalentLei(-5), "");
}

TEST_F(TexteDocument, LastSalePriceNewestDateThenHighestDocument)
{
    const int firma = company.insertRow("firma", {{"denfirma", "CLIENT"}}, "idfirma").toInt();
    const int alta = company.insertRow("firma", {{"denfirma", "ALTUL"}}, "idfirma").toInt();
    const int reper = company.insertRow("nomenclator", {{"cod", "S1"}}, "idreper").toInt();
    // Starts true so that the first call, which finds no sale, has to reset it.
    bool faraTva = true;
    EXPECT_EQ(TtiparireTexte::citesteUltimulPretVanzare(reper, firma, faraTva), 0.0);
    EXPECT_FALSE(faraTva);
    auto vanzare = [&](int idFirma, const char *data, const char *pret, int fara) {
        const int d = document({{"tipdoc", "F"}, {"idfirma", idFirma}, {"datadoc", data}});
        company.insertRow("repereaviz", {{"iddoc", d}, {"idreper", reper}, {"pretfaratva", pret}, {"faratva", fara}},
                          "idreperaviz");
    };
    vanzare(firma, "2024-03-01", "10", 1);
    vanzare(firma, "2024-05-01", "12", 0);
    vanzare(firma, "2024-05-01", "13", 1); // same day, later document
    // Inserted after the two May sales but dated earlier: the date decides before the document id
    // does.
    vanzare(firma, "2024-04-01", "20", 0);
    vanzare(alta, "2024-06-01", "99", 0);
    EXPECT_EQ(TtiparireTexte::citesteUltimulPretVanzare(reper, firma, faraTva), 13.0);
    EXPECT_TRUE(faraTva);
}

TEST_F(TexteDocument, RawOptionReadingAndBarcodes)
{
    seteazaOptiune(62, 3);
    EXPECT_EQ(TtiparireTexte::citesteSetareCamp(62, "valoarecurenta"), 3);
    // A missing option reads as 0, the same as one that is switched off.
    EXPECT_EQ(TtiparireTexte::citesteSetareCamp(999999, "valoarecurenta"), 0);
    // The second argument must name a column; this text raises DbError instead of returning a
    // number.
    EXPECT_THROW(TtiparireTexte::citesteSetareCamp(62, "valoarecurenta from setaridiverse; --"), platform::DbError);

    EXPECT_FALSE(TtiparireTexte::existaCoduriDeBare());
    // A code made of blanks does not count as a barcode.
    company.insertRow("nomenclator", {{"cod", "B1"}, {"codbare", "   "}}, "idreper");
    EXPECT_FALSE(TtiparireTexte::existaCoduriDeBare());
    company.insertRow("nomenclator", {{"cod", "B2"}, {"codbare", "5941234"}}, "idreper");
    EXPECT_TRUE(TtiparireTexte::existaCoduriDeBare());
}

} // namespace
