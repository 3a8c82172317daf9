#pragma once

#include <QString>

namespace platform {
class Database;
}

// Users are login roles of the database server, members of the group role
// merivalto_users. Every statement here is composed by the server itself
// (format() with %I for names and %L for the password's verifier), so no
// name or password is ever pasted into SQL text; the password leaves the
// program only as its SCRAM verifier. Errors are platform::DbError.

// The group role that holds the rights on the company tables.
inline constexpr char kGrupUtilizatori[] = "merivalto_users";

// A name the user administration accepts: a plain lower-case identifier
// (letter or "_" first, then letters, digits or "_", at most 63).
bool esteNumeUtilizatorValid(const QString &nume);

bool existaRol(platform::Database &bd, const QString &nume);
bool esteMembruGrupUtilizatori(platform::Database &bd, const QString &nume);

// Creates the login role with its password and makes it a member of the
// users' group. An administrator (right level 0) may create and manage users.
void creeazaRolUtilizator(platform::Database &bd, const QString &nume, const QString &parola, bool administrator);
// Makes an existing role a member of the users' group.
void adaugaRolLaGrupUtilizatori(platform::Database &bd, const QString &nume, bool administrator);
void schimbaParolaRol(platform::Database &bd, const QString &nume, const QString &parola);
// Gives or takes away the right to manage users.
void seteazaAdministrareRol(platform::Database &bd, const QString &nume, bool administrator);
void stergeRol(platform::Database &bd, const QString &nume);
