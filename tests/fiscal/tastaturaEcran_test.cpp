// The on-screen keypad: the caret routines behind its keys, and the till's
// keypad panel — when it is offered, where its characters go, and that its
// other keys reach the control the cashier last entered.

#include "common/utility.h"
#include "common/utilityTastatura.h"
#include "fixturaFereastraBon.h"
#include "support/poza.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(TastaturaEcranTest, CaretRoutines)
{
    // One table drives all the routines: each row gives the starting text and caret, the
    // operation, and the text and caret expected afterwards.
    enum Operatie { Insereaza, Inapoi, Inainte, Dreapta, Stanga };
    struct Caz
    {
        const char *nume;
        QString text;
        int caret;
        Operatie op;
        QString rezultat;
        int caretDupa; // -1: not checked
    };
    const QList<Caz> cazuri = {
        {"insert at 0 appends", QStringLiteral("abcde"), 0, Insereaza, QStringLiteral("abcdeX"), -1},
        {"insert after the 2nd", QStringLiteral("abcde"), 2, Insereaza, QStringLiteral("abXcde"), 3},
        {"insert at the end", QStringLiteral("abc"), 3, Insereaza, QStringLiteral("abcX"), 4},
        {"backspace at 0", QStringLiteral("abc"), 0, Inapoi, QStringLiteral("abc"), 0},
        {"backspace after the 2nd", QStringLiteral("abc"), 2, Inapoi, QStringLiteral("ac"), 1},
        {"delete after the caret", QStringLiteral("abc"), 1, Inainte, QStringLiteral("ac"), 1},
        {"delete at the end", QStringLiteral("abc"), 3, Inainte, QStringLiteral("abc"), 3},
        {"right inside the text", QStringLiteral("abc"), 1, Dreapta, QStringLiteral("abc"), 2},
        {"right at the end", QStringLiteral("abc"), 3, Dreapta, QStringLiteral("abc"), 3},
        {"right before trailing blanks", QStringLiteral("ab  "), 2, Dreapta, QStringLiteral("ab  "), 2},
        {"left at 0", QStringLiteral("abc"), 0, Stanga, QStringLiteral("abc"), 0},
        {"left inside the text", QStringLiteral("abc"), 2, Stanga, QStringLiteral("abc"), 1},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.nume);
        // A new edit for each row, so no caret or text carries over from the row before.
        QLineEdit e;
        e.setText(c.text);
        e.setCursorPosition(c.caret);
        switch (c.op) {
        case Insereaza:
            tastaturaEcran::insereazaTextLaCursor(&e, QStringLiteral("X"));
            break;
        case Inapoi:
            tastaturaEcran::stergeCaracterInapoi(&e);
            break;
        case Inainte:
            tastaturaEcran::stergeCaracterInainte(&e);
            break;
        case Dreapta:
            tastaturaEcran::mutaCursor(&e, 1);
            break;
        case Stanga:
            tastaturaEcran::mutaCursor(&e, -1);
            break;
        }
        EXPECT_EQ(e.text(), c.rezultat);
        if (c.caretDupa >= 0)
            EXPECT_EQ(e.cursorPosition(), c.caretDupa);
    }
}

class TastaturaBonTest : public FereastraBonTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up explicitly, because the override replaces its SetUp.
        FereastraBonTest::SetUp();
        casa(1, "datecs");
        // F8 is later expected to change the chosen payment method, which takes more than one
        // method to choose from.
        company.insertRow(QStringLiteral("cmmodplatabf"),
                          {{"idcmmodel", 1}, {"codcmmodplatabf", 2}, {"dencmmodplatabf", "Card"}, {"activ", 1}});
    }
    static QPushButton *tasta(QWidget *rand, const QString &text)
    {
        // The search covers nested children and compares the raw button text, so keys are named as
        // Qt stores them, with "&&" for a shown ampersand.
        for (QPushButton *b : rand->findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        // FAIL cannot be used in a function that returns a value; ADD_FAILURE records the missing
        // key and lets the function return.
        ADD_FAILURE() << "no key " << text.toStdString();
        return nullptr;
    }
};

TEST_F(TastaturaBonTest, OfferedOnlyWithOption137)
{
    TcmEmiteBonFiscalFM *w = deschide();
    EXPECT_FALSE(w->touchscreenCB->isEnabled());
    EXPECT_FALSE(w->touchscreenCB->isChecked());
    EXPECT_TRUE(w->panelTastatura->isHidden());
    EXPECT_EQ(w->panelTastatura->height(), 0);
    w->close();

    // Set while no receipt window is open, so the next deschide shows the option's effect from the
    // start.
    principalFM()->optiune137 = 1;
    w = deschide();
    EXPECT_TRUE(w->touchscreenCB->isEnabled());
    // isHidden reports the panel's own state, whereas isVisible would also depend on its parents
    // being shown.
    EXPECT_TRUE(w->panelTastatura->isHidden());
    w->touchscreenCB->click();
    EXPECT_FALSE(w->panelTastatura->isHidden());
    // The five rows of the design: symbols, letters (two), punctuation, digits.
    int inaltime = 0;
    for (QWidget *r : {w->Panel2, w->Panel9, w->Panel10, w->Panel12, w->Panel13})
        inaltime += r->sizeHint().height();
    // The height limit must be exactly the sum of the five rows; Panel11 and Panel14 are left out
    // of it and are checked as hidden below.
    EXPECT_EQ(w->panelTastatura->maximumHeight(), inaltime);
    EXPECT_TRUE(w->Panel11->isHidden());
    EXPECT_TRUE(w->Panel14->isHidden());
    // "Esc" of the digits hides it and unticks the switch.
    tasta(w->Panel13, QStringLiteral("Esc"))->click();
    EXPECT_TRUE(w->panelTastatura->isHidden());
    EXPECT_FALSE(w->touchscreenCB->isChecked());
}

TEST_F(TastaturaBonTest, CharactersGoToTheLastEnteredEditAndKeysToTheLastControl)
{
    principalFM()->optiune137 = 1;
    TcmEmiteBonFiscalFM *w = deschideActiva();
    w->touchscreenCB->click();
    // Once shown, the keypad types into the product name.
    tasta(w->Panel9, QStringLiteral("Q"))->click();
    EXPECT_EQ(w->descrServEB->text(), QStringLiteral("Q"));
    w->descrServEB->clear();

    w->facturaPanel->setVisible(true);
    w->textPeBonEB->setFocus();
    // An ASSERT, because the keys that follow would otherwise type into another field and the
    // later failures would mislead.
    ASSERT_EQ(w->campEvidentiat, w->textPeBonEB);
    // Each character sits in a different row of keys: "A" in Panel10, the ampersand in Panel2, "1"
    // in Panel13. The "&&" key has to type a single ampersand.
    for (const QString t : {QStringLiteral("A"), QStringLiteral("&&"), QStringLiteral("1")})
        tasta(t == QStringLiteral("1") ? w->Panel13 : t == QStringLiteral("A") ? w->Panel10 : w->Panel2, t)->click();
    EXPECT_EQ(w->textPeBonEB->text(), QStringLiteral("A&1"));
    // The text goes from "A&1" to "A&1" plus a blank, and the backspace takes the blank away
    // again. The Clear key below then removes the "1", leaving "A&".
    tasta(w->Panel9, QStringLiteral("S P A C E"))->click();
    tasta(w->Panel9, QStringLiteral("<- Bksp"))->click();
    // "Clear" of the digits row deletes one character, not the field.
    tasta(w->Panel13, QStringLiteral("Clear"))->click();
    EXPECT_EQ(w->textPeBonEB->text(), QStringLiteral("A&"));

    // F8 while the second payment combo was the last control: its payment method moves on.
    w->DBLookupComboBox2->setFocus();
    ASSERT_EQ(w->campCurent, w->DBLookupComboBox2);
    // Both keys are kept from before the press: the second combo has to change and the first has
    // to stay, which shows that F8 acted on campCurent and not on a fixed combo.
    const QString inainte = w->DBLookupComboBox2->keyValue();
    const QString combo1 = w->DBLookupComboBox1->keyValue();
    tasta(w->Panel9, QStringLiteral("F8"))->click();
    EXPECT_NE(w->DBLookupComboBox2->keyValue(), inainte);
    EXPECT_EQ(w->DBLookupComboBox1->keyValue(), combo1);

    // No expectation follows; the two product lines and the fixed size only prepare the window for
    // salveazaPoza.
    linie(w, QStringLiteral("Paine alba"), QStringLiteral("2"), QStringLiteral("3,50"));
    linie(w, QStringLiteral("Lapte 1L"), QStringLiteral("1"), QStringLiteral("6,20"));
    w->resize(1200, 800);
    testsupport::salveazaPoza(w);
}

} // namespace

namespace {

// Entering the first amount empties it and makes it the highlighted field the keypad types into.
TEST_F(TastaturaBonTest, EnteringTheFirstAmountEmptiesItAndTakesTheHighlight)
{
    principalFM()->optiune137 = 1;
    TcmEmiteBonFiscalFM *w = deschideActiva();
    w->touchscreenCB->click();
    // The highlight starts on the product name, so the test can see it leave one field as well as
    // reach the other.
    w->descrServEB->setFocus();
    ASSERT_EQ(w->campEvidentiat, w->descrServEB);
    // Filled before it gets the focus, so that the empty text checked below can only come from
    // entering the field.
    w->sumaIncasataEB1->setText(QStringLiteral("12,00"));
    w->sumaIncasataEB1->setFocus();
    EXPECT_EQ(w->sumaIncasataEB1->text(), QString());
    EXPECT_EQ(w->campEvidentiat, w->sumaIncasataEB1);
    EXPECT_EQ(w->campCurent, w->sumaIncasataEB1);
    // The field left behind must get the plain background again, or two fields would look active
    // at once.
    EXPECT_EQ(w->descrServEB->palette().color(QPalette::Base), utilityFM()->alegeCuloareFundal(false));
    EXPECT_EQ(w->sumaIncasataEB1->palette().color(QPalette::Base), utilityFM()->alegeCuloareFundal(true));
    // The result is "1" and not "12,001", so the key types into the emptied amount.
    tasta(w->Panel13, QStringLiteral("1"))->click();
    EXPECT_EQ(w->sumaIncasataEB1->text(), QStringLiteral("1"));
}

} // namespace
