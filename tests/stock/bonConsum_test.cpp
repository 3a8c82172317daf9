// The consumption-note window against the real server and driver: a note
// composed through its line editor and saved lowers the warehouse's entry
// lines, lines handed over by another window carry the link to their
// goods-received note, the checks before a save refuse and write nothing, a
// failure at the last line leaves nothing, and a note without values.
#include "bonuriFixtura.h"

#include "stock/bonConsum.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::ScriptedDialogs;

namespace {

class BonConsumTest : public BonuriTest
{
protected:
    void SetUp() override
    {
        BonuriTest::SetUp();
        f = bonConsumFM();
        {
            ScriptedDialogs dialogs;
            f->show();
            QApplication::processEvents();
        }
        f->gestDBLCB->setKeyValue(QString::number(g1));
        f->gestDBLCBCloseUp();
        f->codLucrareEB->setText(QStringLiteral("L1"));
        f->cautaLucrareDupaCod();
    }

    // The entry fields as the product picker leaves them, then "A d a u g a".
    void linie(int idReper, const QString &cod, const QString &den, const QString &cantitate, const QString &pret,
               bool faraTva, int idRepernir = 0)
    {
        f->idreperEB->setText(QString::number(idReper));
        f->codReperEB->setText(cod);
        f->descrServEB->setText(den);
        f->cantTransferEB->setText(cantitate);
        f->umLL->setText(QStringLiteral("BUC"));
        f->pretEB->setText(pret);
        (faraTva ? f->faraTVARB : f->cuTVARB)->setChecked(true);
        f->monedaLL->setText(QStringLiteral("RON"));
        f->tvaEB->setText(QStringLiteral("19"));
        f->idGestEB->setText(QString::number(g1));
        f->idrepernirEB->setText(QString::number(idRepernir));
        f->adaugaBB->click();
    }

    void salveaza()
    {
        f->ok1CB->click();
        ASSERT_TRUE(f->salveazaBB->isVisibleTo(f));
        f->salveazaBB->click();
    }

    TbonConsumFM *f = nullptr;
};

} // namespace

TEST_F(BonConsumTest, SavedNoteLowersTheWarehouseStockForItsWorkOrder)
{
    EXPECT_EQ(f->seriaDBLCB->keyValue().toInt(), serieBC);
    EXPECT_TEXT(f->descrLucrareLL->text(), "Reparatie hala");
    f->contDebitEB->setText(QStringLiteral("602"));
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("4"), QStringLiteral("10"), true);
    linie(produsB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("2,5"), QStringLiteral("119"), false,
          nirB);
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(0, f->colPretCuTva), "11,90");
    EXPECT_TEXT(f->textLinie(1, f->colPretFaraTva), "100");
    EXPECT_TEXT(f->textLinie(1, f->colCodLucrare), "L1");
    // The work order and the accounts carry over to the next line.
    EXPECT_TEXT(f->textLinie(1, f->colContDebit), "602");

    if (const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); !ecran.isEmpty()) {
        f->resize(1180, 680);
        QApplication::processEvents();
        f->grab().save(QString::fromLocal8Bit(ecran));
    }

    int tiparit = 0;
    f->tiparesteBonConsum = [&](int idDoc, int mod) { tiparit = mod == 2 ? idDoc : -1; };
    {
        ScriptedDialogs dialogs;
        salveaza();
    }
    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE tipdoc = 'BC'"));
    EXPECT_EQ(tiparit, idDoc.toInt());
    EXPECT_TEXT(rand(QStringLiteral("SELECT tipdoc, nrdoc, serie, nr, datadoc, stare, codvaluta, idang, idgestiune "
                                    "FROM doc WHERE tipdoc = 'BC'")),
                QStringLiteral("BC|CO42|CO|42|%1|2|RON|7|~").arg(aziSql));
    EXPECT_TEXT(nrajuns(serieBC), "42");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT ra.pozaviz, ra.cod, ra.cantitate, ra.idgestiune = %1, ra.pretfaratva, "
                                       "ra.faratva, ra.cotatva, ra.idlucrare = %2, ra.idreperavizstorno, m.cantitate, "
                                       "m.idtipmiscare, m.idmiscarestorno, ms.cantitate_iesire, ms.idmetodastoc "
                                       "FROM repereaviz ra JOIN miscare m ON m.idreperaviz = ra.idreperaviz "
                                       "LEFT JOIN miscarestoc ms ON ms.idmiscare_iesire = m.idmiscare ORDER BY ra.pozaviz")
                            .arg(g1)
                            .arg(lucrare)),
                "0|A1|4.00000000|1|10.000000000|1|19.00|1|~|-4.00000000|2|~|-4.00000000|1;"
                "1|B1|2.50000000|1|119.000000000|0|19.00|1|~|-2.50000000|2|~|-2.50000000|4");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir ORDER BY idrepernir")),
                "16.00000000;17.50000000");
    EXPECT_TEXT(stoc(produsA, g1), "16");
    EXPECT_TEXT(numarRanduri(QStringLiteral("docimport")), "0");
    EXPECT_TEXT(rand(QStringLiteral("SELECT idseriedoc = %1, idgestiune = %2 FROM seriedocgestiune").arg(serieBC).arg(g1)),
                "1|1");

    // Ready for the next note: lines, work order and remarks emptied.
    EXPECT_EQ(f->numarLinii(), 0);
    EXPECT_TEXT(f->codLucrareEB->text(), "");
    EXPECT_FALSE(f->ok1CB->isChecked());
    EXPECT_TEXT(f->numarLL->text(), "43");
}

TEST_F(BonConsumTest, LinesHandedOverByAnotherWindowKeepTheLinkToTheirGoodsReceivedNote)
{
    const int idNir = company.scalar(QStringLiteral("SELECT iddoc FROM reperenir WHERE idrepernir = %1").arg(nirA)).toInt();
    f->ListView1->clear();
    PozitieBonConsum p;
    p.idReper = produsA;
    p.cod = QStringLiteral("A1");
    p.denumire = QStringLiteral("Produs A");
    p.cantitate = QStringLiteral("3");
    p.um = QStringLiteral("BUC");
    p.pret = QStringLiteral("8");
    p.moneda = QStringLiteral("RON");
    p.cotaTva = QStringLiteral("19");
    p.idGestiune = g1;
    p.idRepernir = nirA;
    f->adaugaPozitie(p);
    f->idDocImportat = idNir;
    ASSERT_EQ(f->numarLinii(), 1);
    EXPECT_TEXT(f->textLinie(0, f->colIdRepernir), QString::number(nirA));
    EXPECT_TEXT(f->textLinie(0, f->colPretCuTva), "9,52");
    EXPECT_TEXT(f->textLinie(0, f->colIdLucrare), "");

    // The note cannot be saved before every line has its work order.
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu ati setat lucrarea pentru care se face descarcarea produselor.\r\nPozitia 1"));
        f->ok1CB->setChecked(true);
        f->salveazaBBClick();
    }
    EXPECT_TEXT(numarRanduri(QStringLiteral("doc WHERE tipdoc = 'BC'")), "0");
    // Leaving the work-order box gives the chosen work order to the lines without one.
    f->codLucrareEB->setText(QStringLiteral("L1"));
    f->cautaLucrareDupaCod();
    f->codLucrareEBExit();
    EXPECT_TEXT(f->textLinie(0, f->colCodLucrare), "L1");
    {
        ScriptedDialogs dialogs;
        f->ok1CB->setChecked(false);
        salveaza();
    }
    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE tipdoc = 'BC'"));
    EXPECT_TEXT(rand(QStringLiteral("SELECT iddocimportat, iddocgenerat FROM docimport")),
                QStringLiteral("%1|%2").arg(idNir).arg(idDoc));
    // Charged to the entry line the goods came from.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idmetodastoc, cantitate_iesire FROM miscarestoc")), "4|-3.00000000");
    EXPECT_TEXT(rand(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = %1").arg(nirA)),
                "17.00000000");
    EXPECT_EQ(f->idDocImportat, 0);
}

TEST_F(BonConsumTest, AFailureAtTheLastLineLeavesNothing)
{
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("4"), QStringLiteral("10"), true);
    linie(produsB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("30"), QStringLiteral("100"), true,
          nirB);
    const QString inainte = urmeSalvare();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("ATENTIE! Stocul este negativ pentru cantitatea"), platform::ui::Ok,
                       QStringLiteral("Eroare STOC"));
        dialogs.expect(QStringLiteral("1. Eroare la salvarea bonului de consum pozitia 2"), platform::ui::Ok,
                       QStringLiteral("Mesaj eroare"));
        salveaza();
    }
    EXPECT_EQ(urmeSalvare(), inainte);
    EXPECT_TEXT(nrajuns(serieBC), "41");
    EXPECT_TEXT(stoc(produsA, g1), "20");
    EXPECT_EQ(f->numarLinii(), 2);
    EXPECT_TRUE(f->ok1CB->isChecked());
}

TEST_F(BonConsumTest, NoteWithoutValuesAndTypedNumber)
{
    f->numarTastat = true;
    f->nrBCEB->setText(QStringLiteral("7"));
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), true);
    f->faraValoareCB->setChecked(true);
    {
        ScriptedDialogs dialogs;
        salveaza();
    }
    EXPECT_TEXT(rand(QStringLiteral("SELECT d.nrdoc, d.nr, ra.pretfaratva, ra.cotatva, ra.faratva FROM doc d "
                                    "JOIN repereaviz ra ON ra.iddoc = d.iddoc WHERE d.tipdoc = 'BC'")),
                "CO7|7|~|~|1");
    EXPECT_TEXT(nrajuns(serieBC), "41");
    EXPECT_TEXT(stoc(produsA, g1), "19");
}

TEST_F(BonConsumTest, PreviewOfTheUnsavedNoteFromItsTemporaryTable)
{
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("4"), QStringLiteral("10"), true);
    f->afiseazaCodProdusCB->setChecked(true);
    int previzualizat = -1;
    f->tiparesteBonConsum = [&](int idDoc, int mod) { previzualizat = idDoc * 10 + mod; };
    auto reperetemp = [] {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT iddoc, denprodus, cantitate, pretfaratvaiesire, pretcutvaiesire, cotatva, "
                                "codlucrare, contdebit, idgestiune FROM reperetemp"));
        q.open();
        QStringList r;
        for (int c = 0; c < q.fieldCount(); ++c)
            r << (q.field(c).isNull() ? QStringLiteral("~") : q.field(c).asExactText().trimmed());
        return r.join(QLatin1Char('|'));
    };
    for (int i = 0; i < 2; ++i) { // the second preview drops and recreates the table
        ScriptedDialogs dialogs;
        f->vizualizBBClick();
    }
    EXPECT_EQ(previzualizat, 1);
    EXPECT_TEXT(reperetemp(), QStringLiteral("1|Produs A (A1)|4.00000000|10.00000|11.90000|19.00|L1|~|%1").arg(g1));

    // A line whose work order is no number stops the preview at its column.
    previzualizat = -1;
    f->ListView1->setText(0, f->colIdLucrare + 1, QStringLiteral("x"));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Datele au fost preluate incorect. \r\n Pozitia 1 coloana 9 - idlucrare"),
                       platform::ui::Ok, QStringLiteral("Atentie"));
        f->vizualizBBClick();
    }
    EXPECT_EQ(previzualizat, -1);
}
