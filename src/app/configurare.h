#pragma once

#include <QString>

// The program's configuration file "merivalto.ini" in the working directory,
// beside the automatic-login marker "conexiune.txt":
//
//   [conectare]              automatic login (only while conexiune.txt exists)
//   firma=12345678           company code (the digits of the fiscal code)
//   utilizator=admin         database role; its password is read by the
//                            PostgreSQL client from the user's password file
//                            (PGPASSFILE or ~/.pgpass, mode 0600), never from here
//   [actualizare]
//   adresa=https://...       folder address of the update site
//   [registreBanca]
//   firma=12345678           company for which the bank registers are offered
struct Configurare
{
    QString firmaAutomata;
    QString utilizatorAutomat;
    QString adresaActualizare;
    QString firmaRegistreBanca;

    // Reads the file of the working directory (or of `director`); every value
    // is empty when the file is missing.
    static Configurare citeste(const QString &director = QString());
    // True when the automatic-login marker stands in the directory.
    static bool existaMarcajConectareAutomata(const QString &director = QString());
};
