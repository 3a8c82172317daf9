// Replacing a product on documents and movements: only in the ticked
// warehouses, code and name on request, and all or nothing.
#include "catalog/inlocuiesteReper.h"

#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Both tests script this question, answered Yes in one place and No in another, so the text is
// kept once.
const char *const kIntrebare = "Este recomandat sa faceti o salvare a bazei de date";

// Every test starts with the wrong product present in two warehouses and in four tables, so a
// change made in one warehouse can be compared with untouched rows in the other.
class InlocuiesteReperTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        a = gestiune(QStringLiteral("A"), QStringLiteral("A Magazin"));
        b = gestiune(QStringLiteral("B"), QStringLiteral("B Depozit"));
        gresit = produs(QStringLiteral("G1"), QStringLiteral("Gresit"), a);
        corect = produs(QStringLiteral("C1"), QStringLiteral("Corect"), a);
        for (int g : {a, b}) {
            // A line keeps its own code and name beside the product id. Changing the id alone
            // would therefore leave the old name on the document, which is why the name is a
            // separate choice in the window.
            const QVariantMap linie{{"idreper", gresit}, {"idgestiune", g}, {"cod", "G1"}, {"denprodus", "Gresit"}};
            company.insertRow(QStringLiteral("repereaviz"), linie);
            company.insertRow(QStringLiteral("reperenir"), linie);
            company.insertRow(QStringLiteral("reperebonfiscal"), linie);
            miscare(gresit, g, QStringLiteral("1"));
        }
    }
    // Sets the product to be replaced directly on the window, then types the search for the new
    // one. The lower-case "corect" has to find the product named "Corect".
    TinlocuiesteReperFM *deschide()
    {
        TinlocuiesteReperFM *w = inlocuiesteReperFM();
        w->idReperVechi = gresit;
        w->denEB->setText(QStringLiteral("Gresit"));
        w->show();
        w->cautaEB->setText(QStringLiteral("corect"));
        // EXPECT rather than ASSERT, because a fatal Google Test assertion can only be used in a
        // function returning void.
        EXPECT_EQ(w->Query1->recordCount(), 1);
        return w;
    }
    // Finds the warehouse by the id in column 2, not by its position. Ticks already set stay set,
    // and an id absent from the list ticks nothing without failing.
    void bifeaza(TinlocuiesteReperFM *w, int idGestiune)
    {
        for (int r = 0; r < w->gestiuniLV->itemCount(); ++r)
            if (w->gestiuniLV->text(r, 2).toInt() == idGestiune)
                w->gestiuniLV->item(r)->setCheckState(0, Qt::Checked);
    }
    // "table:warehouse code=product code/line name" of every line, ordered.
    QString linii()
    {
        // The code is read from nomenclator through idreper, so it shows which product a line
        // points at, while the name is the copy stored on the line itself.
        QStringList l;
        for (const char *t : {"repereaviz", "reperenir", "reperebonfiscal", "miscare"}) {
            // For movements only the product is compared: the second placeholder becomes empty and
            // no name is read.
            const bool cuDen = qstrcmp(t, "miscare") != 0;
            l << company.scalar(QStringLiteral("SELECT string_agg(g.cod || '=' || n.cod %2, ' ' ORDER BY g.cod) FROM %1 x "
                                               "JOIN gestiune g ON g.idgestiune = x.idgestiune JOIN nomenclator n ON "
                                               "n.idreper = x.idreper")
                                    .arg(QString::fromLatin1(t),
                                         cuDen ? QStringLiteral("|| '/' || x.denprodus") : QString()));
        }
        return l.join(QStringLiteral(" | "));
    }

    int a = 0, b = 0, gresit = 0, corect = 0;
};

// The state left by SetUp, eight rows in all, in the table order used by linii(). Each refused or
// failed replacement must give back exactly this text.
const char *const kNeatins = "A=G1/Gresit B=G1/Gresit | A=G1/Gresit B=G1/Gresit | A=G1/Gresit B=G1/Gresit | A=G1 B=G1";

TEST_F(InlocuiesteReperTest, OnlyTheTickedWarehousesWithCodeAndNameOnRequest)
{
    TinlocuiesteReperFM *w = deschide();
    EXPECT_TRUE(w->Memo1->toPlainText().contains(QStringLiteral(">> Gresit << cu produsul >> Corect <<")));
    bifeaza(w, a);
    w->denumireaCB->setChecked(true);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(kIntrebare).expect("Salvarea efectuata cu SUCCES!", platform::ui::Ok, "Succes");
        w->modifBBClick();
    }
    // Only A was ticked, so its rows go from G1/Gresit to C1/Corect in all three document tables
    // and its movement goes from G1 to C1, while B stays as seeded.
    EXPECT_EQ(linii(), "A=C1/Corect B=G1/Gresit | A=C1/Corect B=G1/Gresit | A=C1/Corect B=G1/Gresit | A=C1 B=G1");
    w->denumireaCB->setChecked(false);
}

TEST_F(InlocuiesteReperTest, NoAnswerNoWarehouseOrAFailureMidwayChangeNothing)
{
    TinlocuiesteReperFM *w = deschide();
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo(kIntrebare);
        w->modifBBClick();
    }
    {
        testsupport::ScriptedDialogs dialogs;
        // The question is answered Yes this time but no warehouse is ticked, which ends in the
        // error message instead of a success with nothing replaced.
        dialogs.answerYes(kIntrebare).expect("Eroare la corectia reperului.\r\n", platform::ui::Ok, "Eroare");
        w->modifBBClick();
    }
    EXPECT_EQ(linii(), kNeatins);

    // The last table refuses the new product: the three before keep the old one.
    company.exec(QStringLiteral("ALTER TABLE reperebonfiscal ADD CONSTRAINT nu_corect CHECK (idreper <> %1)")
                     .arg(corect));
    w = deschide();
    bifeaza(w, a);
    bifeaza(w, b);
    // The name is asked for as well, so a partial save would show in both halves of a line, for
    // example "A=C1/Corect" in the first segment.
    w->denumireaCB->setChecked(true);
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerYes(kIntrebare).expect("Eroare la corectia reperului.\r\n");
        w->modifBBClick();
    }
    EXPECT_EQ(linii(), kNeatins);
    w->denumireaCB->setChecked(false);
}

} // namespace
