#pragma once

#include "support/testdb.h"

#include <QString>

// A company of this computer for the shell's tests: a company database of its
// own reached through a data source named as the program expects
// ("db" + digits + "PGSQLDSN").
class FirmaTest
{
public:
    FirmaTest();
    ~FirmaTest();

    testsupport::CompanyDatabase company;
    QString cod;          // the digits: the company code shown in bazaCB
    QString sursaDate;    // "db" + cod + "PGSQLDSN"

    // Inserts the issuing company, so the first-run setup is not needed.
    void configureaza(const QString &denumire = QStringLiteral("FIRMA TEST SRL"));
};

// A database role of the users' group with a known password, dropped at the end.
class RolTest
{
public:
    explicit RolTest(const QString &prefix = QStringLiteral("utest"));
    ~RolTest();

    QString nume;
    QString parola;
};

// A name no other test of any process uses.
QString numeUnic(const QString &prefix);

// Logs into the main window through the login dialog with these credentials.
void autentifica(const QString &utilizator, const QString &parola);
