// "Intocmeste NIR" from the main menu: the window opens on the company's
// warehouses (the warehouses window first when there is none), and "IESIRE"
// refuses to close while "NIR corect" is ticked.
#include "stock/comenziNir.h"
#include "stock/prelNir.h"

#include "app/principal.h"
#include "catalog/gestPrima.h"
#include "support/fixturaNir.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Runs the IntocmesteNIR1 command through principalFM() and watches which dialogs come up. Each
// test first installs a ModalHookGuard, whose lambda receives the dialog and drives or records it,
// while ScriptedDialogs holds the expected message until verify(). The commands are bound in
// SetUp, after the base fixture and before a test executes one.
class NirMeniuTest : public NirTest {
protected:
    void SetUp() override
    {
        NirTest::SetUp();
        leagaComenziNir();
    }
};

TEST_F(NirMeniuTest, ExitIsRefusedWhileTheNoteIsMarkedCorrect)
{
    testsupport::ScriptedDialogs dialogs;
    int aratari = 0;
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        EXPECT_EQ(d, f);
        ++aratari;
        // isVisible() below reports the real shown state, so the window must be shown before the
        // exit button is tried.
        f->show();
        f->ok1CB->click();
        EXPECT_TRUE(f->salveazaBB->isVisibleTo(f));
        dialogs.expect(
            QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare debifati "
                           "'NIR Corect'."),
            platform::ui::Ok, QStringLiteral("Atentie"));
        f->iesireBB->click();
        EXPECT_TRUE(f->isVisible());
        f->ok1CB->click();
        f->iesireBB->click();
        EXPECT_FALSE(f->isVisible());
        return 0;
    });
    principalFM()->executaComanda(QStringLiteral("IntocmesteNIR1"));
    // The checks in the lambda run only when it is called; this count proves it was, exactly once.
    EXPECT_EQ(aratari, 1);
    dialogs.verify();
}

TEST_F(NirMeniuTest, WithoutAWarehouseTheWarehousesWindowComesFirst)
{
    // Without a WHERE clause, no gestiune row is left with an empty desfiintare.
    company.exec(QStringLiteral("UPDATE gestiune SET desfiintare = '2000-01-01'"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.expect(
        QStringLiteral("Pentru a prelua si genera NIR-uri, trebuie sa selectati gestiunea in care incarcati."),
        platform::ui::Ok, QStringLiteral("Atentie"));
    QList<QDialog *> aratate;
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        aratate << d;
        return 0;
    });
    principalFM()->executaComanda(QStringLiteral("IntocmesteNIR1"));
    dialogs.verify();
    // Comparing the whole list also proves that the note window does not follow.
    EXPECT_EQ(aratate, QList<QDialog *>{gestPrimaFM()});
}

} // namespace
