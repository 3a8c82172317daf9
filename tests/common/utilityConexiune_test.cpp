// The connection check: a connection the server dropped is opened again; when
// that fails the user may close the program (exit code 48).
#include "utilityFixture.h"

#include "platform/db/query.h"
#include "platform/ui/exit.h"
#include "support/scripteddialogs.h"

namespace {

class UtilityConexiune : public UtilityBdTest {
protected:
    void SetUp() override
    {
        UtilityBdTest::SetUp();
        platform::ui::setTerminateHook([this](int cod) { coduriIesire.append(cod); });
    }
    void TearDown() override
    {
        platform::ui::setTerminateHook({});
        UtilityBdTest::TearDown();
    }

    QString pidConexiune()
    {
        platform::Query q(principalFM()->facturareDB);
        q.setSql("SELECT pg_backend_pid() AS pid");
        q.open();
        return q.field("pid").asString();
    }
    void opresteConexiunea(const QString &pid)
    {
        EXPECT_EQ(company.scalar("SELECT pg_terminate_backend(:pid)", {{"pid", pid.toInt()}}), "1");
    }

    QList<int> coduriIesire;
};

TEST_F(UtilityConexiune, AConnectionTheServerDroppedIsOpenedAgain)
{
    const QString inainte = pidConexiune();
    u->verificaConexiunea(); // a working connection is left alone
    EXPECT_EQ(pidConexiune(), inainte);

    opresteConexiunea(inainte);
    testsupport::ScriptedDialogs dialogs; // no question expected
    u->verificaConexiunea();
    dialogs.verify();
    const QString dupa = pidConexiune();
    EXPECT_NE(dupa, inainte);
    EXPECT_TRUE(coduriIesire.isEmpty());
}

TEST_F(UtilityConexiune, WhenReconnectingFailsYesEndsTheProgramWithCode48)
{
    opresteConexiunea(pidConexiune());
    // The server can no longer be reached with the session's parameters.
    principalFM()->facturareDB.setParams("dbInexistentPGSQLDSN", "nimeni", "x");
    testsupport::ScriptedDialogs dialogs;
    dialogs.answerNo("Conexiunea cu serverul nu a putut fi restabilita!\r\nVerificati daca serverul este functional "
                     "sau reporniti aplicatia!");
    u->verificaConexiunea();
    EXPECT_TRUE(coduriIesire.isEmpty()); // No: the caller goes on

    dialogs.expect("\r\nDoriti sa inchideti aplicatia ?", platform::ui::Yes, "Atentionare");
    u->verificaConexiunea();
    dialogs.verify();
    EXPECT_EQ(coduriIesire, QList<int>({48}));
}

TEST_F(UtilityConexiune, NothingIsCheckedBeforeLogin)
{
    principalFM()->esteConectat = false;
    opresteConexiunea(pidConexiune());
    principalFM()->facturareDB.setParams("dbInexistentPGSQLDSN", "nimeni", "x");
    testsupport::ScriptedDialogs dialogs;
    u->verificaConexiunea();
    dialogs.verify();
    EXPECT_TRUE(coduriIesire.isEmpty());
}

} // namespace
