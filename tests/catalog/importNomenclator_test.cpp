// The catalogue import: reading real files (encodings, delimiters, quotes,
// malformed rows by line), the checks against the catalogue, and the import
// itself: new and matched products, warehouse prices, price breaks, all or
// nothing, and a second run of the same file creating nothing new.
#include "catalog/importNomenclator.h"
#include "catalog/importNomenclatorFisier.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>

using importnomenclator::ColoanaFisier;
using importnomenclator::TipColoana;
using testsupport::ScriptedDialogs;

namespace {

const QList<ColoanaFisier> kColoane = {{"cod", TipColoana::Text, 50, 0, 0},
                                       {"denreper_ro", TipColoana::Text, 250, 0, 0},
                                       {"pret", TipColoana::Numar, 0, 12, 5},
                                       {"cotatva", TipColoana::Numar, 0, 3, 2}};

TEST(ImportFisierTest, ReadsCsvAndDelimitedFilesAndRefusesMalformedLinesByNumber)
{
    struct Caz
    {
        const char *fisier;
        const char *delimitator;
        const char *randuri; // rows joined by "|", fields by "~"; or the error
    };
    const Caz cazuri[] = {
        {"A1,\"Apa, plata\",2.5,19\n", "", "A1~Apa, plata~2.5~19"},
        {"A1,\"Spune \"\"da\"\"\",,9\r\nB2,Bere,3,19\r\n", "", "A1~Spune \"da\"~0~9|B2~Bere~3~19"},
        {"A1;\"Apa; plata\";2.123456;19\n", ";", "A1~Apa; plata~2.12346~19"},
        {"A1\tApa\t007\t19\n\n", "TAB", "A1~Apa~7~19"},
        {"A1,Apa,2,19\nB2,Bere,3\n", "", "Linia 2: are 3 campuri in loc de 4"},
        {"A1,Apa,2,19\nB2,Bere,trei,19\n", "", "Linia 2: valoarea \"trei\" a coloanei pret nu este un numar"},
        {"A1;Apa;;19\n", ";", "Linia 1: coloana pret nu are valoare"},
        {"A1,Apa,1234567890123,19\n", "", "Linia 1: valoarea \"1234567890123\" a coloanei pret are mai mult de 12 "
                                         "cifre inainte de virgula"},
        {"A1,\"Apa\nplata\",2,19\nB2,\"Bere,3,19\n", "", "Linia 3: ghilimelele deschise nu sunt inchise"},
    };
    for (const Caz &c : cazuri) {
        const auto r = importnomenclator::citesteFisier(
            QString::fromUtf8(c.fisier), importnomenclator::delimitator(QString::fromUtf8(c.delimitator)), kColoane);
        QStringList randuri;
        for (const QStringList &rand : r.randuri)
            randuri << rand.join('~');
        EXPECT_EQ(r.eroare.isEmpty() ? randuri.join('|') : r.eroare, QString::fromUtf8(c.randuri)) << c.fisier;
    }
    // A 5,000-character name.
    const auto lung = importnomenclator::citesteFisier(
        QStringLiteral("A1,Apa,1,19\nB2,") + QString(5000, 'x') + QStringLiteral(",1,19\n"), QString(), kColoane);
    EXPECT_EQ(lung.eroare, "Linia 2: textul coloanei denreper_ro are 5000 caractere, cel mult 250");
    EXPECT_TRUE(lung.randuri.isEmpty());

    // UTF-8 (with or without its mark) and the Central European code page.
    const QString nume = QString::fromUtf8("Ștergător ţesătură");
    EXPECT_EQ(importnomenclator::decodeaza(nume.toUtf8()), nume);
    EXPECT_EQ(importnomenclator::decodeaza("\xEF\xBB\xBF" + nume.toUtf8()), nume);
    QStringEncoder cp1250("windows-1250");
    EXPECT_EQ(importnomenclator::decodeaza(cp1250.encode(QString::fromUtf8("Şervet ţesut"))),
              QString::fromUtf8("Şervet ţesut"));
}

class ImportNomenclatorTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("Magazin"));
        depozit = gestiune(QStringLiteral("D"), QStringLiteral("Depozit"));
        w = importNomenclatorFM();
        w->show();
    }

    // The file's structure, by the captions' positions in the column list.
    void structura(const QList<int> &coloane)
    {
        for (int c : coloane) {
            w->coloaneLV->selectRow(c);
            w->addBBClick();
        }
    }

    void fisier(const QByteArray &continut, const QString &delimitator = QString())
    {
        const QString cale = dosar.filePath(QStringLiteral("import.txt"));
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(continut);
        f.close();
        w->caleFisierEB->setText(cale);
        w->delimitatorEB->setText(delimitator);
    }

    // Loads, checks (no message expected), chooses the warehouse and imports.
    void importa(bool toate, const QStringList &mesaje = {})
    {
        ScriptedDialogs dialogs;
        for (const QString &m : mesaje)
            dialogs.expect(m);
        w->BitBtn1Click();
        w->BitBtn2Click();
        if (!mesaje.isEmpty())
            return;
        w->toateCB->setChecked(toate);
        if (!toate)
            w->gestiuneaDBLCB->setKeyValue(QString::number(magazin));
        w->faraTVARB->setChecked(true);
        w->confirmCB->setChecked(true);
        w->confirmCBClick();
        ASSERT_TRUE(w->executaImportBB->isVisibleTo(w));
        dialogs.expect(QStringLiteral("Importul datelor a fost efectuat cu SUCCES!"));
        w->executaImportBBClick();
    }

    // The rows of a query on the window's own connection (which holds the
    // temporary tables), joined by "|".
    QString randuri(const QString &sql)
    {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT string_agg(x::text, '|') AS t FROM (") + sql + QStringLiteral(") s(x)"));
        q.open();
        return q.field(QStringLiteral("t")).asString();
    }

    QString catalog()
    {
        return randuri(QStringLiteral(
            "SELECT COALESCE(n.cod, '-') || ' ' || dr.denreper_ro || ' ' || n.um || ' ' || ct.cotatva || ' ' || "
            "n.codvaluta FROM nomenclator n JOIN denreper dr ON dr.iddenreper = n.iddenreper "
            "LEFT JOIN cotatva ct ON ct.idcotatva = n.idcotatva ORDER BY dr.denreper_ro"));
    }

    QTemporaryDir dosar;
    TimportNomenclatorFM *w = nullptr;
    int magazin = 0;
    int depozit = 0;
};

TEST_F(ImportNomenclatorTest, ImportsNewAndMatchedProductsWithPricesAndBreaksAndASecondRunAddsNothing)
{
    // In the catalogue: B2 in the shop at 5 with two old breaks, and a product without a code.
    const int bere = produs(QStringLiteral("B2"), QStringLiteral("Bere"), magazin, QStringLiteral("5"), 0);
    const int fara = produs(QString(), QStringLiteral("Faina"), depozit, QStringLiteral("3"), 0);
    company.exec(QStringLiteral("INSERT INTO preturirepercantitate (idreper, idgestiune, cantminima, pret) VALUES "
                                "(:r, :g, 5, 4), (:r, :g, 50, 3)"),
                 {{"r", bere}, {"g", magazin}});
    company.exec(QStringLiteral("INSERT INTO valuta (codvaluta, descrvaluta, ordine) SELECT 'EUR', 'Euro', 2 "
                                "WHERE NOT EXISTS (SELECT 1 FROM valuta WHERE codvaluta = 'EUR')"));

    // Code, name, unit, price, currency, break price, break quantity, break quantity, break price, VAT.
    structura({0, 1, 2, 3, 4, 5, 6, 6, 5, 7});
    fisier(QStringLiteral("A1;\"Apa; plata\";BUC;2.5;RON;2.4;10;100;2.2;19\n"
                          "b2;Bere;KG;6;EUR;5.5;20;;;9\n"
                          "F9;Faina;KG;4;RON;;;;;9\n")
               .toUtf8(),
           QStringLiteral(";"));
    // Empty number fields are refused with a delimiter: the load reports the line.
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Linia 2: coloana cantminima_7 nu are valoare"));
        w->BitBtn1Click();
    }
    EXPECT_EQ(randuri("SELECT count(*) FROM fisierImportTMP"), "0");
    EXPECT_FALSE(w->verificaDateBB->isVisibleTo(w));

    fisier(QStringLiteral("A1,\"Apa, plata\",BUC,2.5,RON,2.4,10,100,2.2,19\n"
                          "b2,Bere,KG,6,EUR,5.5,20,,,9\n"
                          "F9,Faina,KG,4,RON,,,,,9\n")
               .toUtf8());
    importa(false);
    // Matched: "b2" is the catalogue's B2 (case aside), "Faina" the one without a code.
    EXPECT_EQ(catalog(), "A1 Apa, plata BUC 19.00 RON|b2 Bere KG 9.00 EUR|F9 Faina KG 9.00 RON");
    EXPECT_EQ(randuri(QStringLiteral("SELECT count(*) FROM nomenclator")), "3");
    const QString preturi = QStringLiteral(
        "SELECT dr.denreper_ro || ' ' || g.cod || ' ' || trim_scale(gn.pret) || ' ' || gn.codvaluta || ' ' || gn.faratva "
        "FROM gest_nom gn JOIN nomenclator n ON n.idreper = gn.idreper JOIN denreper dr ON dr.iddenreper = n.iddenreper "
        "JOIN gestiune g ON g.idgestiune = gn.idgestiune ORDER BY 1");
    EXPECT_EQ(randuri(preturi), "Apa, plata M 2.5 RON 1|Bere M 6 EUR 1|Faina D 3 RON 0|Faina M 4 RON 1");
    // Breaks paired in the file's order; empty CSV cells give a break of 0 at 0; the old ones are gone.
    const QString reduceri = QStringLiteral(
        "SELECT dr.denreper_ro || ' ' || trim_scale(p.cantminima) || '@' || trim_scale(p.pret) || ' ' || "
        "COALESCE(p.idgestiune::text, '-') FROM preturirepercantitate p JOIN nomenclator n ON n.idreper = p.idreper "
        "JOIN denreper dr ON dr.iddenreper = n.iddenreper ORDER BY dr.denreper_ro, p.cantminima, p.pret");
    EXPECT_EQ(randuri(reduceri), "Apa, plata 10@2.4 -|Apa, plata 100@2.2 -|Bere 0@0 -|Bere 20@5.5 -|"
                                 "Faina 0@0 -|Faina 0@0 -");
    Q_UNUSED(fara);
    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture
    // (used for the documentation).
    const QByteArray ecran = qgetenv("MERIVALTO_ECRAN");
    if (!ecran.isEmpty())
        w->grab().save(QString::fromLocal8Bit(ecran));

    // The same file again, now into every warehouse: nothing new is created.
    importa(true);
    EXPECT_EQ(randuri(QStringLiteral("SELECT count(*) FROM nomenclator")), "3");
    EXPECT_EQ(randuri(QStringLiteral("SELECT count(*) FROM gest_nom")), "6");
    EXPECT_EQ(randuri(QStringLiteral("SELECT count(*) FROM preturirepercantitate")), "6");
}

TEST_F(ImportNomenclatorTest, ChecksStopAtUnknownUnitsDuplicatesAndCodesOfOtherProducts)
{
    produs(QStringLiteral("C1"), QStringLiteral("Cafea"), magazin);
    structura({0, 1, 2, 3});
    fisier("C1,Ceai,BAX,2\nD1,Dulceata,BUC,3\n");
    importa(false, {QStringLiteral("unitati de masura inexistente")});
    EXPECT_TRUE(w->umPanel->isVisibleTo(w));
    EXPECT_FALSE(w->confirmCB->isVisibleTo(w));
    // The unknown unit replaced by an existing one; then the code that names another product.
    w->umImportDBLCB->setKeyValue(QStringLiteral("BAX"));
    w->umBazaDBLCB->setKeyValue(QStringLiteral("BUC"));
    w->coreleazaUMBBClick();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Acestea sunt MARCATE CU ROSU."));
        w->BitBtn2Click();
    }
    EXPECT_EQ(w->fisierImportQ->recordCount(), 1);
    EXPECT_EQ(w->fisierImportQ->field(QStringLiteral("cod")).asString().trimmed(), "C1");
    EXPECT_FALSE(w->confirmCB->isVisibleTo(w));

    // Duplicate names: "Sterge denumirile dublate" removes every row of the name.
    fisier("X1,Miere,BUC,2\nX2,Miere,BUC,3\nX3,Miere,BUC,4\nX4,Gem,BUC,5\n");
    importa(false, {QStringLiteral("denumiri de produs multiplicate")});
    w->denumiriDublateDBLCB->setCurrentIndex(0);
    w->stergeDublateCB->setChecked(true);
    w->stergeDublateCBClick();
    EXPECT_EQ(randuri(QStringLiteral("SELECT string_agg(trim(cod), ',') FROM fisierImportTMP")), "X4");
    EXPECT_EQ(randuri(QStringLiteral("SELECT count(*) FROM nomenclator")), "1");
}

TEST_F(ImportNomenclatorTest, AFailedImportLeavesTheCatalogueAsItWas)
{
    produs(QStringLiteral("B2"), QStringLiteral("Bere"), magazin, QStringLiteral("5"), 0);
    const QString inainte = catalog();
    // No "Pret de baza" column: the import itself fails after the new products were written.
    structura({0, 1});
    fisier("A1,Apa\nB2,Bere\n");
    ScriptedDialogs dialogs;
    w->BitBtn1Click();
    w->BitBtn2Click();
    w->toateCB->setChecked(true);
    w->inUMDBLCB->setKeyValue(QStringLiteral("BUC"));
    w->inMonedaDBLCB->setKeyValue(QStringLiteral("RON"));
    w->inCotaTVADBLCB->setKeyValue(QString::number(idTva19));
    w->cuTVARB->setChecked(true);
    w->confirmCB->setChecked(true);
    w->confirmCBClick();
    dialogs.expect(QStringLiteral("Importul datelor nereusit!"));
    w->executaImportBBClick();
    dialogs.verify();
    EXPECT_EQ(catalog(), inainte);
    EXPECT_EQ(randuri(QStringLiteral("SELECT count(*) FROM denreper")), "1");
}

} // namespace
