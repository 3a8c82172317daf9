// The transfer-note window against the real server and driver: a note
// composed through its line editor and saved moves the stock (the source's
// entry lines lowered, a new entry line in the destination), the checks
// before a save refuse with their message and write nothing, a failure at the
// last line leaves nothing, the typed-number mode, the destination price and
// the cash-register rule of the entry price.
#include "bonuriFixtura.h"

#include "platform/ui/instances.h"
#include "stock/bonTransfer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <vector>

using testsupport::ScriptedDialogs;

namespace {

class BonTransferTest : public BonuriTest
{
protected:
    void SetUp() override
    {
        BonuriTest::SetUp();
        f = bonTransferFM();
        {
            ScriptedDialogs dialogs;
            f->show();
            QApplication::processEvents();
        }
        f->gest2DBLCB->setKeyValue(QString::number(g2));
        f->gestDBLCB->setKeyValue(QString::number(g1));
        f->verificaSchimbareGestiuneIesire();
    }

    // The entry fields as the product picker leaves them, then "A d a u g a".
    void linie(int idReper, const QString &cod, const QString &den, const QString &cantitate, const QString &pretIesire,
               bool iesireCuTva, const QString &pretIntrare, bool intrareCuTva, int idRepernir = 0,
               bool actualizeazaPret = false)
    {
        f->idreperEB->setText(QString::number(idReper));
        f->codReperEB->setText(cod);
        f->descrServEB->setText(den);
        f->cantTransferEB->setText(cantitate);
        f->umStocLL->setText(QStringLiteral("BUC"));
        f->pretIesireEB->setText(pretIesire);
        (iesireCuTva ? f->cuTVAIesireRB : f->faraTVAIesireRB)->setChecked(true);
        f->monedaLL->setText(QStringLiteral("RON"));
        f->monedaDBLCB->setKeyValue(QStringLiteral("RON"));
        f->pretTransferEB->setText(pretIntrare);
        (intrareCuTva ? f->cuTvaRB : f->faraTvaRB)->setChecked(true);
        f->tvaEB->setText(QStringLiteral("19"));
        f->idGestEB->setText(QString::number(g1));
        f->idrepernirEB->setText(QString::number(idRepernir));
        f->stocEB->setText(stocAfisat);
        f->actualizeazaPretInNomenclatorCB->setChecked(actualizeazaPret);
        f->adaugaBB->click();
    }

    void salveaza()
    {
        f->ok1CB->click();
        ASSERT_TRUE(f->salveazaBB->isVisibleTo(f));
        f->salveazaBB->click();
    }

    TbonTransferFM *f = nullptr;
    QString stocAfisat; // the stock the picker showed; empty: none
};

} // namespace

TEST_F(BonTransferTest, SavedNoteMovesTheStockFromTheSourceIntoTheDestination)
{
    EXPECT_EQ(f->seriaDBLCB->keyValue().toInt(), serieBT);
    f->Memo1->setPlainText(QStringLiteral("Marfa pentru magazin"));
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("5"), QStringLiteral("10"), false,
          QStringLiteral("12"), false);
    // Produs B from the entry line it was picked from (method 4), priced with VAT.
    linie(produsB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("3"), QStringLiteral("119"), true,
          QStringLiteral("142,80"), true, nirB);
    ASSERT_EQ(f->numarLinii(), 2);
    EXPECT_TEXT(f->textLinie(0, f->colPretCuTvaIesire), "11,90");
    EXPECT_TEXT(f->textLinie(0, f->colPretCuTvaIntrare), "14,28");
    EXPECT_TEXT(f->textLinie(1, f->colPretFaraTvaIesire), "100");
    EXPECT_TEXT(f->textLinie(1, f->colFaraValidareStoc), "0");
    inGestiune(produsB, g2, QStringLiteral("150"), 0); // already sold in the destination

    // With MERIVALTO_ECRAN set to a file name the window is saved as a picture.
    if (const QByteArray ecran = qgetenv("MERIVALTO_ECRAN"); !ecran.isEmpty()) {
        f->resize(1180, 680);
        QApplication::processEvents();
        f->grab().save(QString::fromLocal8Bit(ecran));
    }

    int tiparit = 0;
    f->tiparesteBonTransfer = [&](int idDoc, int mod) { tiparit = mod == 2 ? idDoc : -1; };
    {
        ScriptedDialogs dialogs;
        salveaza();
    }
    const QString idDoc = company.scalar(QStringLiteral("SELECT iddoc FROM doc WHERE tipdoc = 'BT'"));
    EXPECT_EQ(tiparit, idDoc.toInt());
    EXPECT_TEXT(rand(QStringLiteral("SELECT tipdoc, nrdoc, serie, nr, datadoc, stare, codvaluta, idang, username, "
                                    "idgestiune, idfirma, obsnir, idseriedoc = %1 FROM doc WHERE tipdoc = 'BT'")
                         .arg(serieBT)),
                QStringLiteral("BT|TR11|TR|11|%1|2|RON|7|ana|~|~|Marfa pentru magazin|1").arg(aziSql));
    EXPECT_TEXT(nrajuns(serieBT), "11");
    // The series is bound to the source warehouse by its first save.
    EXPECT_TEXT(rand(QStringLiteral("SELECT idseriedoc = %1, idgestiune = %2 FROM seriedocgestiune").arg(serieBT).arg(g1)),
                "1|1");

    // Exits from the source, charged to its entry lines.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT pozfact, cod, cantitate, idgestiune = %1, pretfaratva, faratva, cotatva, "
                                       "nrzecimalepu FROM repereaviz ORDER BY pozfact")
                            .arg(g1)),
                "1|A1|5.00000000|1|10.000000000|1|19.00|2;2|B1|3.00000000|1|119.000000000|0|19.00|2");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT m.cantitate, m.idgestiune = %1, m.idtipmiscare, m.datadoc, "
                                       "ms.cantitate_iesire, ms.idmetodastoc FROM miscare m JOIN repereaviz ra ON "
                                       "ra.idreperaviz = m.idreperaviz LEFT JOIN miscarestoc ms ON ms.idmiscare_iesire "
                                       "= m.idmiscare ORDER BY ra.pozfact")
                            .arg(g1)),
                QStringLiteral("-5.00000000|1|2|%1|-5.00000000|1;-3.00000000|1|2|%1|-3.00000000|4").arg(aziSql));
    // Entries into the destination: new entry lines with their whole quantity in stock.
    EXPECT_TEXT(randuri(QStringLiteral(
                    "SELECT rn.poznir, rn.cod, rn.cantrecep, rn.stoc_ramas_recep, rn.idgestiune = %1, rn.pretftvafurniz, "
                    "rn.faratvafurniz, rn.pretftvarecep, rn.pretctvarecep, rn.faratva, rn.totalftvafurniz, "
                    "rn.totalftvarecep, rn.totalcutvarecep, rn.adaosftvatotal, rn.adaosunitar, round(rn.adaosprocent, 2), "
                    "m.cantitate, m.idtipmiscare FROM reperenir rn JOIN miscare m ON m.idrepernir = rn.idrepernir "
                    "WHERE rn.iddoc = %2 ORDER BY rn.poznir")
                            .arg(g2)
                            .arg(idDoc)),
                "1|A1|5.00000000|5.00000000|1|10.000000000|1|12.000000000|14.280000000|1|50|60.00|71.40|10.00|2|20.00|"
                "5.00000000|1;"
                "2|B1|3.00000000|3.00000000|1|119.000000000|0|120.000000000|142.800000000|0|357|360.00|428.40|60.00|20|20.00|"
                "3.00000000|1");
    EXPECT_TEXT(randuri(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir IN (%1, %2) "
                                       "ORDER BY idrepernir")
                            .arg(nirA)
                            .arg(nirB)),
                "15.00000000;17.00000000");
    EXPECT_TEXT(stoc(produsA, g1), "15");
    EXPECT_TEXT(stoc(produsA, g2), "5");
    EXPECT_TEXT(stoc(produsB, g2), "3");
    // A product new to the destination gets its entry price; a known one keeps its own.
    EXPECT_TEXT(randuri(QStringLiteral("SELECT idreper = %1, pret, faratva, codvaluta FROM gest_nom WHERE idgestiune = %2 "
                                       "ORDER BY idreper")
                            .arg(produsA)
                            .arg(g2)),
                "1|12.000000000|1|RON;0|150.000000000|0|RON");

    // Ready for the next note with the same header.
    EXPECT_EQ(f->numarLinii(), 0);
    EXPECT_FALSE(f->ok1CB->isChecked());
    EXPECT_FALSE(f->salveazaBB->isVisibleTo(f));
    EXPECT_EQ(f->gestDBLCB->keyValue().toInt(), g1);
    EXPECT_TEXT(f->numarLL->text(), "12");
}

TEST_F(BonTransferTest, ChecksBeforeTheSaveRefuseWithTheirMessageAndWriteNothing)
{
    struct Caz
    {
        const char *nume;
        std::function<void()> pregateste;
        QString mesaj;
    };
    const std::vector<Caz> cazuri = {
        {"no date", [&] { f->dataEB->clear(); }, QStringLiteral("Completati data bonului de transfer.")},
        {"no line", [&] { f->ListView1->clear(); }, QStringLiteral("Adaugati cel putin un produs in bonul de transfer.")},
        {"all warehouses as source", [&] { f->gestDBLCB->setKeyValue(QStringLiteral("0")); },
         QStringLiteral("Selectati gestiunea din care se transfera.")},
        {"same warehouse", [&] { f->gest2DBLCB->setKeyValue(QString::number(g1)); },
         QStringLiteral("Gestiunile trebuie sa fie diferite!")},
        {"series bound to another warehouse",
         [&] {
             // Option 119 on: the series may serve only its own warehouses.
             company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse = 119"));
             company.exec(QStringLiteral("INSERT INTO seriedocgestiune (idseriedoc, idgestiune) VALUES (%1, %2)")
                              .arg(serieBT)
                              .arg(g2));
         },
         QStringLiteral("Nu ati selectat corect seria bon transfer la gestiune.")},
        // No series at all (left cleared): the note could not be numbered.
        {"no series", [&] { f->seriaDBLCB->setCurrentIndex(-1); },
         QStringLiteral("Nu ati selectat corect seria bon transfer la gestiune.")},
    };
    const QString inainte = urmeSalvare();
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        f->ListView1->clear();
        f->dataEB->setText(azi);
        f->gestDBLCB->setKeyValue(QString::number(g1));
        f->gest2DBLCB->setKeyValue(QString::number(g2));
        linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"),
              false, QStringLiteral("12"), false);
        c.pregateste();
        {
            ScriptedDialogs dialogs;
            dialogs.expect(c.mesaj);
            f->ok1CB->setChecked(true);
            f->salveazaBBClick();
        }
        company.exec(QStringLiteral("DELETE FROM seriedocgestiune"));
        company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 0 WHERE idsetaridiverse = 119"));
        EXPECT_EQ(urmeSalvare(), inainte);
        EXPECT_TEXT(nrajuns(serieBT), "10");
    }
}

TEST_F(BonTransferTest, AFailureAtTheLastLineLeavesNothingAndTheWindowAsItWas)
{
    // The second line takes 25 from an entry line holding 20: the charge
    // would leave it below 0, so the whole note is rolled back.
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("5"), QStringLiteral("10"), false,
          QStringLiteral("12"), false);
    linie(produsB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("25"), QStringLiteral("100"), false,
          QStringLiteral("100"), false, nirB);
    const QString inainte = urmeSalvare();
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("ATENTIE! Stocul este negativ pentru cantitatea"), platform::ui::Ok,
                       QStringLiteral("Eroare STOC"));
        dialogs.expect(QStringLiteral("Eroare la salvarea transferului pozitia 2"), platform::ui::Ok,
                       QStringLiteral("Mesaj eroare"));
        salveaza();
    }
    EXPECT_EQ(urmeSalvare(), inainte);
    EXPECT_TEXT(nrajuns(serieBT), "10");
    EXPECT_TEXT(stoc(produsA, g1), "20");
    EXPECT_TEXT(stoc(produsA, g2), "0");
    EXPECT_EQ(f->numarLinii(), 2);
    EXPECT_TRUE(f->ok1CB->isChecked());
}

TEST_F(BonTransferTest, TypedNumberRaisesTheCounterOnlyUpwardsAndAMarkedLineUpdatesTheDestinationPrice)
{
    inGestiune(produsA, g2, QStringLiteral("30"), 1);
    f->numarTastat = true;
    f->nrBTEB->setText(QStringLiteral("7"));
    // Exit price with VAT, entry price without: the markup is q x If - q x Pc.
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("2"), QStringLiteral("11,90"), true,
          QStringLiteral("15"), false, 0, true);
    EXPECT_TEXT(f->textLinie(0, f->colActualizeazaPret), "X");
    {
        ScriptedDialogs dialogs;
        salveaza();
    }
    EXPECT_TEXT(rand(QStringLiteral("SELECT nrdoc, nr FROM doc WHERE tipdoc = 'BT'")), "TR7|7");
    EXPECT_TEXT(nrajuns(serieBT), "10");
    EXPECT_TEXT(rand(QStringLiteral("SELECT adaosftvatotal, adaosunitar FROM reperenir WHERE idgestiune = %1").arg(g2)),
                "6.20|3.1");
    EXPECT_TEXT(rand(QStringLiteral("SELECT pret, faratva FROM gest_nom WHERE idgestiune = %1").arg(g2)),
                "15.000000000|1");

    f->nrBTEB->setText(QStringLiteral("100"));
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"), false,
          QStringLiteral("10"), false);
    {
        ScriptedDialogs dialogs;
        salveaza();
    }
    EXPECT_TEXT(nrajuns(serieBT), "100");
    EXPECT_TEXT(stoc(produsA, g1), "17");
}

TEST_F(BonTransferTest, LinesOfTheEditor)
{
    // A destination that sells through the cash register works with the
    // entry price with VAT, on 2 decimals.
    f->gestiuneCuCasaMarcatCB->setChecked(true);
    f->faraTvaRB->setChecked(true);
    f->pretTransferEB->setText(QStringLiteral("10"));
    f->tvaEB->setText(QStringLiteral("19"));
    f->calculeazaPretIntrareCasaMarcat();
    EXPECT_TEXT(f->pretTransferEB->text(), "11,90");
    EXPECT_TRUE(f->cuTvaRB->isChecked());
    linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"), QString(), false,
          QStringLiteral("11,90"), true);
    ASSERT_EQ(f->numarLinii(), 1);
    EXPECT_TEXT(f->textLinie(0, f->colPretFaraTvaIntrare), "10");
    EXPECT_TEXT(f->textLinie(0, f->colPretCuTvaIntrare), "11,90");
    EXPECT_TEXT(f->textLinie(0, f->colFaraTvaIntrare), "0");
    // No exit price: fields 4, 5 and 6 stay empty, so a second line's
    // currency differs from the first's and is refused.
    EXPECT_TEXT(f->textLinie(0, f->colPretFaraTvaIesire) + f->textLinie(0, f->colMonedaIesire), "");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("Acest produs este deja in lista."));
        dialogs.expect(QStringLiteral("aceeasi moneda din gestiunea de iesire"));
        linie(produsA, QStringLiteral("A1"), QStringLiteral("Produs A"), QStringLiteral("1"), QStringLiteral("10"),
              false, QStringLiteral("10"), false);
    }
    EXPECT_EQ(f->numarLinii(), 1);

    // The source cannot change while the list holds lines picked from it.
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Nu puteti schimba gestiune din care doriti sa scoateti produsele."));
        f->gestDBLCB->setKeyValue(QString::number(g2));
        f->verificaSchimbareGestiuneIesire();
    }
    EXPECT_EQ(f->gestDBLCB->keyValue().toInt(), g1);

    // A quantity above the stock shown, answered Yes, is taken without stock check.
    f->ListView1->clear();
    stocAfisat = QStringLiteral("20");
    {
        ScriptedDialogs dialogs;
        dialogs.answerYes(QStringLiteral("mai mare decat STOCUL existent"));
        linie(produsB, QStringLiteral("B1"), QStringLiteral("Produs B"), QStringLiteral("30"), QStringLiteral("100"),
              false, QStringLiteral("100"), false);
    }
    ASSERT_EQ(f->numarLinii(), 1);
    EXPECT_TEXT(f->textLinie(0, f->colFaraValidareStoc), "1");

    // The list's column widths are kept for the user.
    for (QAction *a : f->PopupMenu2->actions()) {
        if (a->text() != QLatin1String("Salveaza latimea coloanelor din lista asa cum sunt acum"))
            continue;
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Modificare efectuata"));
        a->trigger();
    }
    EXPECT_TEXT(company.scalar(QStringLiteral("SELECT count(*) FROM setarecoloanegridfereastra WHERE denfereastra = "
                                              "'bonTransferFM' AND username = 'ana' AND componenta = 'ListView1' "
                                              "AND latime IS NOT NULL")),
                "23");
}
