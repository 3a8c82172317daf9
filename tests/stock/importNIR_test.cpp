// The goods-received-note importer: a file staged by the program, the checks
// of the verify button, the three matching walks and the hand-off that
// computes reception prices, VAT, values and markup into the note's lines.
// Also the texts every importer stages: values, pasted text and files.
#include "stock/importDocumentText.h"
#include "stock/importNIR.h"
#include "stock/prelNir.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/poza.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ImportDocumentTextTest, StagedValuesPastedLinesAndFiles)
{
    struct Caz
    {
        QString brut;
        bool prima;
        QString stagiat;
    };
    // Numbers written the program's way become "."-numbers; anything else stays as typed, trimmed.
    const QList<Caz> cazuri{{QStringLiteral(" 00123 "), false, QStringLiteral("123")},
                            {QStringLiteral("00123"), true, QStringLiteral("00123")},
                            {QStringLiteral("1,9"), false, QStringLiteral("1.9")},
                            {QStringLiteral("147,50"), false, QStringLiteral("147.5")},
                            {QStringLiteral("-0,50"), false, QStringLiteral("-0.5")},
                            {QStringLiteral("1.9"), false, QStringLiteral("1.9")},
                            {QStringLiteral("147.50"), false, QStringLiteral("147.50")},
                            {QStringLiteral("1.234,5"), false, QStringLiteral("1.234,5")},
                            {QStringLiteral("program facturare "), false, QStringLiteral("program facturare")}};
    for (const Caz &c : cazuri)
        EXPECT_EQ(importdocument::valoareStagiata(c.brut, c.prima).toString(), c.stagiat) << c.brut.toStdString();
    EXPECT_TRUE(importdocument::valoareStagiata(QVariant(), false).isNull());

    // Numbers as the checks read them: commas dropped, a point the decimal mark.
    double v = 0;
    for (const QString &bun : {QStringLiteral("1.9"), QStringLiteral("1,234.5"), QStringLiteral(""), QStringLiteral("-3")})
        EXPECT_TRUE(importdocument::citesteNumar(bun, v)) << bun.toStdString();
    for (const QString &rau : {QStringLiteral("1.2.3"), QStringLiteral("12a"), QStringLiteral("1e")})
        EXPECT_FALSE(importdocument::citesteNumar(rau, v)) << rau.toStdString();

    // Pasted text: blank lines skipped but counted, pieces untrimmed; no delimiter, no split.
    const auto lipit = importdocument::imparteTextLipit(QStringLiteral("a@ b@c\n\n  \nd"), QStringLiteral("@"));
    ASSERT_EQ(lipit.size(), 2);
    EXPECT_EQ(lipit.at(0).bucati, (QStringList{"a", " b", "c"}));
    EXPECT_EQ(lipit.at(1).numar, 4);
    EXPECT_EQ(importdocument::imparteTextLipit(QStringLiteral("a@b"), QString()).at(0).bucati, QStringList{"a@b"});

    // A file: blank delimiter = CSV with quotes; a delimiter needs the exact field count.
    QList<importdocument::LinieText> linii;
    QString eroare;
    ASSERT_TRUE(importdocument::imparteFisier(QStringLiteral("1,\"x, y\"\r\n2,z\r\n"), QStringLiteral(" "), 2, linii, eroare));
    EXPECT_EQ(linii.at(0).bucati, (QStringList{"1", "x, y"}));
    EXPECT_FALSE(importdocument::imparteFisier(QStringLiteral("1;2\n3;4;5\n"), QStringLiteral(";"), 2, linii, eroare));
    EXPECT_EQ(eroare, QStringLiteral("Linia 2: are 3 campuri in loc de 2"));
    EXPECT_TRUE(linii.isEmpty());
}

class ImportNirTest : public NirTest
{
protected:
    void SetUp() override
    {
        NirTest::SetUp();
        principalFM()->optiune1 = 2;
        principalFM()->optiune3 = 2;
        ASSERT_TRUE(dir.isValid());
        w = importNIRFM();
    }

    QString fisier(const QString &continut)
    {
        const QString cale = dir.filePath(QStringLiteral("import%1.csv").arg(++numarFisiere));
        QFile f(cale);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(continut.toUtf8());
        return cale;
    }
    // The window as the note shows it, the columns listed in the file's order.
    void pregateste(const QStringList &structura, const QString &continut, bool cuTva, const QString &delimitator = ";")
    {
        w->show();
        w->structuraFisierLV->clear();
        for (const QString &c : structura) {
            bool gasit = false;
            for (int r = 0; r < w->coloaneLV->itemCount(); ++r)
                if (w->coloaneLV->text(r, 0) == c) {
                    w->coloaneLV->selectRow(r);
                    w->addBBClick();
                    gasit = true;
                }
            EXPECT_TRUE(gasit) << c.toStdString();
        }
        w->caleFisierEB->setText(fisier(continut));
        w->delimitatorEB->setText(delimitator);
        (cuTva ? w->cuTVARB : w->faraTVARB)->setChecked(true);
    }
    int staged(const QString &tabela = QStringLiteral("fisierImportNIRTMP"))
    {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT count(*) AS nr FROM ") + tabela);
        q.open();
        return q.field(QStringLiteral("nr")).asInteger();
    }
    // Verify, choose the warehouse, confirm and execute.
    void importa(bool poza = false)
    {
        w->BitBtn2Click();
        ASSERT_TRUE(w->confirmCB->isVisibleTo(w));
        w->gestiuneaDBLCB->setKeyValue(QString::number(idGestiune));
        if (w->inMonedaDBLCB->isVisibleTo(w))
            w->inMonedaDBLCB->setKeyValue(QStringLiteral("RON"));
        if (w->inUMDBLCB->isVisibleTo(w))
            w->inUMDBLCB->setKeyValue(QStringLiteral("BUC"));
        w->confirmCB->setChecked(true);
        w->confirmCBClick();
        ASSERT_TRUE(w->executaImportBB->isVisibleTo(w));
        if (poza)
            testsupport::salveazaPoza(w);
        w->executaImportBBClick();
    }
    QString linie(int r)
    {
        QStringList t;
        for (int c : {-1, f->colDenumire, f->colCantRecep, f->colPretFurniz, f->colPretRecepFaraTva, f->colTvaRecep,
                      f->colPretRecepCuTva, f->colAdaosProcent, f->colAdaosTotal, f->colIdReper, f->colCuFaraTva,
                      f->colPoz, f->colSalveaza, f->colTvaRecepTotal, f->colValRecepFaraTva, f->colValRecepCuTva,
                      f->colTotalFurnizFaraTva})
            t << (c < 0 ? f->ListView1->text(r, 0) : f->textLinie(r, c));
        return t.join(QLatin1Char('|'));
    }

    QTemporaryDir dir;
    int numarFisiere = 0;
    TimportNIRFM *w = nullptr;
};

TEST_F(ImportNirTest, FileLinesReachTheNoteWithReceptionPricesVatValuesAndMarkup)
{
    const int idFaraGestiune = produs(QStringLiteral("C3"), QStringLiteral("Produs C"), 0, QStringLiteral("5"));
    pregatesteNir(QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_TRUE(f->ImportSTOCURINIR1->isEnabled());

    testsupport::ScriptedDialogs d;
    int aratari = 0;
    testsupport::ModalHookGuard hook([&](QDialog *dialog) {
        EXPECT_EQ(dialog, w);
        ++aratari;
        if (aratari == 1) {
            // Include VAT: a catalogue code written otherwise, a new product,
            // a product missing from the warehouse.
            QStringList oferite;
            w->show();
            for (int r = 0; r < w->coloaneLV->itemCount(); ++r)
                oferite << w->coloaneLV->text(r, 0);
            EXPECT_EQ(oferite.join(QLatin1Char('|')),
                      QStringLiteral("Cod produs|Denumire produs|UM|Cantitate receptionata|Pret fara TVA Furnizor|Cota TVA "
                                     "Receptie|Pret Receptie (STOC)"));
            pregateste({"Cod produs", "Denumire produs", "Cantitate receptionata", "Pret Receptie (STOC)",
                        "Cota TVA Receptie", "Pret fara TVA Furnizor"},
                       QStringLiteral(" a1 ;Produs A;10;11,90;19;8\nN2;Nou doi;3;10;19;\nc3;Produs C;1;1,19;19;\n"), true);
            w->BitBtn1Click();
            EXPECT_EQ(staged(), 3);
            importa(true);
        } else {
            // Without VAT, appended after the lines already there.
            pregateste({"Cod produs", "Denumire produs", "Cantitate receptionata", "Pret Receptie (STOC)",
                        "Cota TVA Receptie", "Pret fara TVA Furnizor"},
                       QStringLiteral("D4;Produs D;4;12,50;9;10\n"), false);
            w->BitBtn1Click();
            importa();
        }
        return 0;
    });
    d.expect(QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES."));
    f->ImportSTOCURINIR1Click();
    d.answerNo(QStringLiteral("Continuati sa incarcati produsele DIN TEMPORARA?"));
    d.expect(QStringLiteral("Refacerea datelor a fost efectuata cu SUCCES."));
    f->ImportSTOCURINIR1Click();
    d.verify();

    ASSERT_EQ(f->numarLinii(), 4);
    // Name | qty | supplier price | price w/o VAT | rate | price with VAT | markup % | markup |
    // product | with/without | position | save | VAT | value w/o VAT | value | supplier value
    EXPECT_TEXT(linie(0), QStringLiteral("A1|Produs A|10,00|8,00|10,00|19,00|11,90|25,00|20,00|%1|0|0||19,00|100,00|119,00|80,00")
                              .arg(idProdusA));
    EXPECT_TEXT(linie(1), "N2|Nou doi|3,00|8,40|8,40|19,00|10,00|0,00|0,00||0|1|X|4,79|25,21|30,00|25,21");
    EXPECT_TEXT(linie(2), QStringLiteral("C3|Produs C|1,00|1,00|1,00|19,00|1,19|0,00|0,00|%1|0|2|X|0,19|1,00|1,19|1,00")
                              .arg(idFaraGestiune));
    EXPECT_TEXT(linie(3), "D4|Produs D|4,00|10,00|12,50|9,00|13,63|25,00|10,00||1|3|X|4,50|50,00|54,50|40,00");
    EXPECT_TRUE(f->actualizeazaPreturiImportCB->isVisibleTo(f));
    EXPECT_TEXT(f->totalAdaosLL->text(), "30,00");
    // The hand-off and staging tables are gone.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'temporarstoc%'")),
              QStringLiteral("0"));
}

TEST_F(ImportNirTest, ViewAndVerifyRefuseWhatTheyMust)
{
    struct Caz
    {
        QString delimitator;
        bool cale;
        QString numeFisier;
        bool pret;
        QString mesaj;
    };
    const QList<Caz> cazuri{
        {QString(), true, QString(), true, QStringLiteral("Specificati separatorul pentru campuri utilizat in fisier!")},
        {QStringLiteral(";"), false, QString(), true, QStringLiteral("Specificati calea spre fisierul de import!")},
        {QStringLiteral(";"), true, QStringLiteral("cu spatiu/a.csv"), true,
         QStringLiteral("Calea spre fisierul de import contine spatii!")},
        {QStringLiteral(";"), true, QString(), false, QStringLiteral("Specificati daca pretul este cu sau fara TVA!")}};
    for (const Caz &c : cazuri) {
        pregateste({"Cod produs", "Cantitate receptionata"}, QStringLiteral("X;1\n"), true, c.delimitator);
        if (!c.cale)
            w->caleFisierEB->clear();
        if (!c.numeFisier.isEmpty())
            w->caleFisierEB->setText(dir.filePath(c.numeFisier));
        if (!c.pret) {
            w->cuTVARB->setAutoExclusive(false);
            w->cuTVARB->setChecked(false);
            w->cuTVARB->setAutoExclusive(true);
        }
        testsupport::ScriptedDialogs d;
        d.expect(c.mesaj, platform::ui::Ok, QStringLiteral("Atentionare"));
        w->BitBtn1Click();
    }

    // A line with a field too many: nothing is staged.
    pregateste({"Cod produs", "Cantitate receptionata"}, QStringLiteral("X;1\nY;2;3\n"), true);
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral("Este o eroare in fisierul care se importa sau nu corespund coloanele selectate cu "
                                "structura fisierului importat.\r\nVerificati structura fisierului sau contactati "
                                "suportul tehnic.Linia 2: are 3 campuri in loc de 2"));
        w->BitBtn1Click();
    }
    EXPECT_EQ(staged(), 0);
    EXPECT_EQ(staged(QStringLiteral("fisierImportNIRTMP1")), 0);
    EXPECT_FALSE(w->verificaDateBB->isVisibleTo(w));

    // Duplicated codes, then a code the catalogue holds under another name.
    pregateste({"Cod produs", "Denumire produs", "Cantitate receptionata", "UM"},
               QStringLiteral("X;Unu;1;BUC\nX ;Doi;2;BUC\n"), true);
    w->BitBtn1Click();
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral(" Fisierul de importat contine coduri de produs multiplicate."));
        w->BitBtn2Click();
    }
    EXPECT_TRUE(w->coduriDublatePanel->isVisibleTo(w));
    EXPECT_FALSE(w->confirmCB->isVisibleTo(w));
    pregateste({"Cod produs", "Denumire produs", "Cantitate receptionata", "UM"},
               QStringLiteral("A1;Alt nume;1;BUC\nN9;Nou;2;BUC\n"), true);
    w->BitBtn1Click();
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral(" Fisierul de importat contine coduri de produs/denumiri necorespunzatoare."));
        w->BitBtn2Click();
    }
    EXPECT_EQ(w->fisierImportQ->recordCount(), 1);
    EXPECT_TEXT(w->fisierImportQ->field(QStringLiteral("cod")).asString().trimmed(), "A1");
    // Declared to be in the catalogue: the checks pass and the line keeps its product by code.
    w->importDinAvizCB->setChecked(true);
    w->BitBtn2Click();
    EXPECT_TRUE(w->confirmCB->isVisibleTo(w));
    ASSERT_EQ(w->fisierImportQ->recordCount(), 2);
    EXPECT_EQ(w->fisierImportQ->fieldAt(0, w->fisierImportQ->fieldIndex(QStringLiteral("idreper"))).asInteger(), idProdusA);
    EXPECT_FALSE(w->inUMDBLCB->isVisibleTo(w));

    // A unit the application lacks, then correlated to one it has.
    pregateste({"Cod produs", "Cantitate receptionata", "UM"}, QStringLiteral("A1;1;BUCATI\n"), true);
    w->BitBtn1Click();
    {
        testsupport::ScriptedDialogs d;
        d.expect(QStringLiteral(" Fisierul de importat contine unitati de masura inexistente in aplicatie."));
        w->BitBtn2Click();
    }
    ASSERT_TRUE(w->umPanel->isVisibleTo(w));
    w->umBazaDBLCB->setKeyValue(QStringLiteral("BUC"));
    w->coreleazaUMBBClick();
    EXPECT_FALSE(w->umPanel->isVisibleTo(w));
    w->BitBtn2Click();
    EXPECT_TRUE(w->umCB->isChecked());
    EXPECT_TEXT(w->fisierImportQ->field(QStringLiteral("um")).asString().trimmed(), "BUC");
}

} // namespace
