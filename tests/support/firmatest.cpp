/*
 * Gives tests a throwaway company, a throwaway server role and a way through the login window. The
 * constructors create a data source or a role under a name from numeUnic and the destructors
 * remove it, so these objects must outlive the session that uses them. autentifica drives the main
 * window's logon with the credentials it is given.
 */
#include "support/firmatest.h"

#include "app/logare.h"
#include "app/principal.h"
#include "platform/sys/odbcini.h"
#include "support/scripteddialogs.h"

#include <QAtomicInt>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

QString numeUnic(const QString &prefix)
{
    // The process id tells parallel test processes apart and the counter tells calls apart: prefix
    // "utest" in process 4321 gives "utest4321x0" on the first call.
    static QAtomicInt contor;
    return prefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("x")
           + QString::number(contor.fetchAndAddRelaxed(1));
}

FirmaTest::FirmaTest()
{
    // Dropping the "x" leaves digits alone, as the data source name needs: "94321x0" becomes
    // "943210".
    cod = numeUnic(QStringLiteral("9")).remove(QLatin1Char('x'));
    sursaDate = QStringLiteral("db") + cod + QStringLiteral("PGSQLDSN");
    const testsupport::Server &s = testsupport::Server::get();
    platform::odbc::writeDataSource(sursaDate, QStringLiteral("PostgreSQL ANSI"),
                                    {{QStringLiteral("Servername"), s.host},
                                     {QStringLiteral("Port"), s.port},
                                     {QStringLiteral("Database"), company.name()}});
}

FirmaTest::~FirmaTest()
{
    // The body runs before the members are destroyed, so the source goes while company still
    // exists.
    platform::odbc::removeDataSource(sursaDate);
}

void FirmaTest::configureaza(const QString &denumire)
{
    company.exec(QStringLiteral("INSERT INTO emitent (denemitent, adremitent, codjudet, codfiscal) "
                                "VALUES (:pden, 'Str. Lunga 1', 'CJ', :pcod)"),
                 {{QStringLiteral("pden"), denumire}, {QStringLiteral("pcod"), QString(QStringLiteral("RO") + cod)}});
}

RolTest::RolTest(const QString &prefix)
    : nume(numeUnic(prefix))
    , parola(QStringLiteral("Pw-") + numeUnic(QStringLiteral("p")))
{
    // The name is not quoted in the SQL, so the prefix has to be a plain lower-case identifier;
    // PostgreSQL would fold capitals and the role would no longer match nume.
    testsupport::serverExec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(nume, parola));
    testsupport::serverExec(QStringLiteral("GRANT merivalto_users TO %1").arg(nume));
}

RolTest::~RolTest()
{
    testsupport::serverExec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(nume));
}

void autentifica(const QString &utilizator, const QString &parola)
{
    int incercari = 0;
    testsupport::ModalHookGuard hook([&](QDialog *d) {
        auto *logare = qobject_cast<TlogareFM *>(d);
        if (!logare) {
            ADD_FAILURE() << "unexpected window " << d->objectName().toStdString();
            return int(QDialog::Rejected);
        }
        // One attempt: after a failed one the login window comes back, and
        // the user gives up.
        if (++incercari > 1)
            return int(QDialog::Rejected);
        logare->utilizatorEB->setText(utilizator);
        logare->parolaEB->setText(parola);
        logare->okBBClick();
        return logare->result();
    });
    // The hook has to be set before this call, because it fills in the login dialog while the call
    // is still running.
    principalFM()->Logon1Click();
}
