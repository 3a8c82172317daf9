// The series and the warehouse of a goods-received note: a series bound to a
// warehouse chooses it (option 33 off) or refuses another one (option 33 on),
// and a warehouse changed with lines in the list empties them only when the
// operator agrees.
#include "stock/prelNir.h"

#include "app/principal.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Drives the note window through its handlers and reads back what the series and warehouse combos
// show. The fixture adds a second warehouse and a series bound to it, next to the unbound series
// NR that the window proposes. Each test sets a key, calls the close-up handler and compares
// texts. A message has to be scripted before the call that shows it, since the dialog opens inside
// that call.
class NirSerieGestiuneTest : public NirTest {
protected:
    void SetUp() override
    {
        NirTest::SetUp();
        idGestiune2 = gestiune(QStringLiteral("G2"), QStringLiteral("Magazin"));
        // The last number taken is 5, so choosing this series has to show 6 as the next one.
        idSerieLegata = company
                            .insertRow(QStringLiteral("seriedoc"),
                                       {{"tipfactura", "NIR"},
                                        {"anul", QDate::currentDate().year()},
                                        {"radacinaserie", "MG"},
                                        {"nrajuns", 5},
                                        {"ordine", 2}},
                                       "idseriedoc")
                            .toInt();
        // The tie to a warehouse is a row of its own; without it MG would go with any warehouse,
        // as NR does.
        company.exec(QStringLiteral("INSERT INTO seriedocgestiune (idseriedoc, idgestiune) VALUES (%1, %2)")
                         .arg(idSerieLegata)
                         .arg(idGestiune2));
    }
    void alegeSeria(int idSerie)
    {
        // The key is set before the handler runs, because the handler stands for the moment the
        // list closes with the new choice already in it.
        f->seriaDBLCB->setKeyValue(QString::number(idSerie));
        f->seriaDBLCBCloseUp();
    }
    void alegeGestiunea(int id)
    {
        f->gestDBLCB->setKeyValue(QString::number(id));
        f->gestDBLCBCloseUp();
    }
    int idGestiune2 = 0;
    int idSerieLegata = 0;
};

TEST_F(NirSerieGestiuneTest, BoundSeriesChoosesItsWarehouseWhenOption33IsOff)
{
    testsupport::ScriptedDialogs dialogs;
    f->show();
    f->dataEB->setText(azi);
    f->dataEBExit();
    // The first series of the year has no warehouse: none stays chosen.
    EXPECT_TEXT(f->seriaDBLCB->currentText(), "NR");
    EXPECT_TEXT(f->gestDBLCB->currentText(), "");
    alegeSeria(idSerieLegata);
    EXPECT_TEXT(f->gestDBLCB->currentText() + " " + f->numarLL->text(), "Magazin 6");
    // Any warehouse is accepted with it.
    alegeGestiunea(idGestiune);
    // No message is scripted here, so a refusal shown as a dialog would fail the test.
    EXPECT_TEXT(f->seriaDBLCB->currentText(), "MG");
}

TEST_F(NirSerieGestiuneTest, OtherWarehouseForABoundSeriesIsRefusedWhenOption33IsOn)
{
    principalFM()->optiune33 = 1;
    testsupport::ScriptedDialogs dialogs;
    f->show();
    f->dataEB->setText(azi);
    f->dataEBExit();
    alegeSeria(idSerieLegata);
    dialogs.expect(
        QStringLiteral("Atentie! Corelati corect gestiunea cu seria de NIR.\nO serie de NIR poate fi doar la o "
                       "singura gestiune.\n\nAlegeti o serie de NIR corespunzatoare gestiunii selectate."),
        platform::ui::Ok, QStringLiteral("Atentionare"));
    alegeGestiunea(idGestiune);
    dialogs.verify();
    // The refusal drops the series and its number, so both texts are empty and only the separator
    // is left.
    EXPECT_TEXT(f->seriaDBLCB->currentText() + "|" + f->numarLL->text(), "|");
    // A series without a warehouse goes with any.
    alegeSeria(idSerieNir);
    alegeGestiunea(idGestiune2);
    EXPECT_TEXT(f->seriaDBLCB->currentText(), "NR");
    // Typing the document's description without a series is refused.
    f->seriaDBLCB->setCurrentIndex(-1);
    dialogs.expect(QStringLiteral("Atentie! Alegeti seria de NIR"), platform::ui::Ok, QStringLiteral("Atentionare"));
    // The key goes in by reference: the handler swallows it by setting it to null, so the M never
    // reaches the field.
    QChar tasta(QLatin1Char('M'));
    f->descrDocLivEBKeyPress(tasta);
    EXPECT_TRUE(tasta.isNull());
}

TEST_F(NirSerieGestiuneTest, WarehouseChangedWithLinesEmptiesThemOnlyWhenAgreed)
{
    testsupport::ScriptedDialogs dialogs;
    pregatesteNir(QStringLiteral("50"), QStringLiteral("9,50"));
    adaugaLinie({.cod = QStringLiteral("A1"),
                 .cantFurniz = QStringLiteral("10"),
                 .cantRecep = QStringLiteral("10"),
                 .pretFurniz = QStringLiteral("5"),
                 .pretRecep = QStringLiteral("8")});
    ASSERT_EQ(f->numarLinii(), 1);
    const QString intrebare = QStringLiteral("Aveti produse incarcate in NIR, si doriti sa schimbati gestiunea.");
    dialogs.answerNo(intrebare);
    alegeGestiunea(idGestiune2);
    EXPECT_TEXT(f->gestDBLCB->currentText(), "Depozit");
    EXPECT_EQ(f->numarLinii(), 1);
    dialogs.answerYes(intrebare);
    // The same warehouse counts as a change again because the first answer put Depozit back in the
    // combo.
    alegeGestiunea(idGestiune2);
    dialogs.verify();
    EXPECT_TEXT(f->gestDBLCB->currentText(), "Magazin");
    EXPECT_EQ(f->numarLinii(), 0);
}

} // namespace
