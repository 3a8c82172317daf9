#pragma once

#include <QString>

// The PostgreSQL server and an account that may create databases.
struct ContServerBazeDate
{
    QString host;
    QString port;
    QString utilizator;
    QString parola;
};

// "db" + the digits of a fiscal code: the name of a company's database.
QString numeBazaDateFirma(const QString &codFiscal);

// The folder of the schema files (schema/*.sql then data/*.sql): the
// MERIVALTO_DB_DIR environment variable, else the db folder the program was
// built from.
QString directorSchemaBazaDate();

// Creates a company database from the schema files in one transaction. An
// existing database is refused and left untouched; a failure drops the new
// database again, so nothing half-made is left. Returns false with the reason.
bool creeazaBazaDateFirma(const ContServerBazeDate &server, const QString &numeBaza, QString *eroare,
                          const QString &directorSchema = QString());
