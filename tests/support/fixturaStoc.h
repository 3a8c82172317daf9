#pragma once

#include "platform/db/database.h"
#include "support/fixturaNomenclator.h"
#include "support/testdb.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <ostream>

// A company database with the few rows a stock test needs: warehouses,
// products, receipt lines with their entry movements and exit lines with
// their exit movements, written the way the document saves write them.
class FixturaStoc
{
public:
    struct Intrare
    {
        int idDoc = 0;
        int idRepernir = 0;
        int idMiscare = 0;
    };
    struct Iesire
    {
        int idDoc = 0;
        int idReperAviz = 0;
        int idMiscare = 0;
    };

    FixturaStoc();

    testsupport::CompanyDatabase company;
    platform::Database db; // a connection name of its own, so fixtures can coexist

    int gestiune(const QString &den);
    int produs(const QString &cod, const QString &um = QStringLiteral("BUC"));
    int document(const QString &tipdoc, const QDate &data, const QString &stare = QStringLiteral("2"));

    // A receipt line of `cantitate` on a new document (or on idDoc) with its
    // entry movement; the balance starts at the received quantity.
    Intrare receptie(int idGestiune, int idReper, const QString &cantitate, const QDate &data,
                     const QString &tipdoc = QStringLiteral("NIR"), const QString &lot = QString(), int idDoc = 0,
                     const QString &um = QStringLiteral("BUC"));
    // An exit line of `cantitate` (positive; a negative one is a reversal line)
    // on a new delivery note (or on idDoc) with its exit movement of the opposite sign.
    Iesire iesire(int idGestiune, int idReper, const QString &cantitate, const QDate &data, int idDoc = 0,
                  const QString &lot = QString(), int idMiscareStorno = 0, const QString &um = QStringLiteral("BUC"));

    // Balance of a receipt line in the plain form ("7", "0.5", "" when empty).
    QString sold(int idRepernir);
    // The charges of an exit movement, one "entry:quantity:left:method" per
    // row ordered by entry ("-" for no entry).
    QStringList alocari(int idMiscareIesire);
    // Cancels a document the way the registers do after the engine's undo.
    void stergeMiscariDocument(int idDoc);
};

QDate zi(int ziua, int luna = 2, int an = 2024);

// Readable failure messages for the texts the stock tests compare (a single
// text prints through fixturaNomenclator.h).
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\"" << l.join(QStringLiteral("\", \"")).toStdString() << "\"}";
}
