// The picker's corrections of the product under the cursor and its on-screen
// keyboard.
#include "catalog/alegeMaterial.h"

#include "app/principal.h"
#include "catalog/modifPret.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "support/fixturaNomenclator.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class AlegeMaterialComenziTest : public NomenclatorTest
{
protected:
    void SetUp() override
    {
        NomenclatorTest::SetUp();
        magazin = gestiune(QStringLiteral("M"), QStringLiteral("A Magazin"));
        depozit = gestiune(QStringLiteral("D"), QStringLiteral("B Depozit"));
    }
    // The warehouse and the mode are set before show() so that the window opens on them. The
    // search box is then emptied and the search run again, so that no text from an earlier opening
    // narrows the list.
    TalegeMaterialFM *deschide(int idGestiune)
    {
        TalegeMaterialFM *w = alegeMaterialFM();
        w->idGestiuneInitiala = idGestiune;
        w->modAlegere = 0;
        w->show();
        w->denmatEB->clear();
        w->cautaBBClick();
        return w;
    }
    // Joins the three flags into one text with '-' for NULL, so "111" is all set and "---" all
    // NULL. A stored 0 would show as 0 and not pass for NULL.
    QString flaguri(int idReper)
    {
        return company.scalar(QStringLiteral("SELECT COALESCE(cantaribil::text, '-') || COALESCE(farastoc::text, '-') "
                                             "|| COALESCE(faradiscount::text, '-') FROM nomenclator WHERE idreper = :r"),
                              {{"r", idReper}});
    }

    int magazin = 0, depozit = 0;
};

TEST_F(AlegeMaterialComenziTest, FlagsOfTheProductUnderTheCursorAndTheMenuState)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Paine"), magazin);
    TalegeMaterialFM *w = deschide(magazin);
    ASSERT_EQ(w->listaMatQ->recordCount(), 1);
    // The menu's state is worked out when it pops up, so the handler is called again after the
    // flags change.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->ProdusfaraSTOC1->isVisible());
    EXPECT_FALSE(w->ProdusCUSTOC1->isVisible());
    // This command is a toggle: the second click further down takes the flag off. Stock and
    // discount have a pair of commands each, one to set and one to clear.
    w->Produscantaribil1Click();
    w->ProdusfaraSTOC1Click();
    w->nupermiteDiscountMIClick();
    EXPECT_EQ(flaguri(p), "111");
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->ProdusCUSTOC1->isVisible());
    EXPECT_TRUE(w->permiteDiscountMI->isEnabled());
    // The unusable discount command is greyed out, while the unusable stock command is hidden.
    EXPECT_FALSE(w->nupermiteDiscountMI->isEnabled());
    w->Produscantaribil1Click();
    w->ProdusCUSTOC1Click();
    w->permiteDiscountMIClick();
    // Clearing a flag puts NULL in the column, not 0.
    EXPECT_EQ(flaguri(p), "---");
    w->close();
}

TEST_F(AlegeMaterialComenziTest, ThePriceDialogGetsTheWarehouseOfTheBoxAndNothingRunsOnAnEmptyList)
{
    const int p = produs(QStringLiteral("P"), QStringLiteral("Paine"), magazin, QStringLiteral("3.5"), 1);
    TalegeMaterialFM *w = deschide(magazin);
    int deschise = 0;
    QStringList vazut;
    // Counts each dialog that opens, but reads the fields of the price dialog alone; the cast
    // gives null for other types.
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        ++deschise;
        if (auto *pret = qobject_cast<TmodifPretFM *>(d))
            vazut << QString::number(pret->idReper == p) << QString::number(pret->idGestiune == magazin)
                  << pret->gestLL->text() << pret->pretNouEB->text() << (pret->faraTvaRB->isChecked() ? "fara" : "cu");
        return 0;
    });
    w->Modificapretulreperuluiselectat1Click();
    // The price stored as 3.5 appears with a comma and two decimals, and the mode 1 given to the
    // product ticks the button for a price without VAT.
    EXPECT_EQ(vazut, (QStringList{"1", "1", "A Magazin", "3,50", "fara"}));
    w->close();

    // The only product is in the other warehouse, so this list is empty and there is no row for
    // the commands to work on.
    w = deschide(depozit);
    ASSERT_EQ(w->listaMatQ->recordCount(), 0);
    // The first half has already opened a dialog, so the count starts again before the three
    // commands.
    deschise = 0;
    w->Modificapretulreperuluiselectat1Click();
    w->ModificaTVAulreperuluiselectat1Click();
    w->ModificaFractie1Click();
    EXPECT_EQ(deschise, 0);
    w->close();
}

TEST_F(AlegeMaterialComenziTest, TheOnScreenKeyboardTypesIntoTheSearchBox)
{
    TprincipalFM *pr = principalFM();
    pr->optiune137 = 0;
    TalegeMaterialFM *w = deschide(magazin);
    w->afiseazaTastaturaTactila();
    EXPECT_FALSE(w->touchscreenCB->isEnabled()) << "option 137 off: no keyboard";
    pr->optiune137 = 1;
    w->afiseazaTastaturaTactila();
    w->touchscreenCB->setChecked(true);
    // Qt's setChecked() does not emit clicked(), so the click handler is called by hand.
    w->touchscreenCBClick();
    EXPECT_TRUE(w->panelTastatura->isVisible());
    w->denmatEB->clear();
    w->controlEditareCurent = w->denmatEB;
    w->controlCurent = w->denmatEB;
    // The box goes from "APA " to "APA 2", back to "APA " with Bksp, then to "APA 1" and back to
    // "APA " with Clear. The blank at the end comes from the space key.
    for (const char *t : {"A", "P", "A", "S P A C E", "2", "<- Bksp", "1", "Clear"})
        w->apasaTastaTactila(QString::fromLatin1(t));
    EXPECT_EQ(w->denmatEB->text(), "APA ") << "Clear deletes one character, like Backspace";
    w->apasaTastaTactila(QStringLiteral("Esc"));
    EXPECT_FALSE(w->touchscreenCB->isChecked());
    EXPECT_FALSE(w->panelTastatura->isVisible());
    // The option belongs to the main window object and not to the picker, so it is put back to the
    // value the test began with.
    pr->optiune137 = 0;
    w->close();
}

} // namespace
