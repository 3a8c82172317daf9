#pragma once

// The central bank's reference rates: the daily file and the yearly file of
// the same layout (namespace http://www.bnr.ro/xsd), one Cube per day holding
// one Rate per currency; a Rate with a multiplier values that many units.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QByteArray;

namespace bnr {

// The keyed settings (setarialtele) holding the addresses of the feed and of
// the central bank's rate page shown for checking.
constexpr int kSetareAdresaCursuri = 21;
constexpr int kSetareAdresaPagina = 22;

struct Curs
{
    QDate data;
    QString moneda;
    int multiplicator = 1;
    // As published, for `multiplicator` units, "." before the decimals.
    QString valoarePublicata;
    // For one unit, exact (the published value shifted by the multiplier's
    // zeros), "." before the decimals.
    QString valoare;
};

struct Cursuri
{
    bool ok = false;
    // Why the feed could not be fetched or read.
    QString eroare;
    QList<Curs> cursuri;
    // The answer as text, kept for the rate table of an HTML page.
    QString text;
};

// Reads a feed file; every rate of every day, in the file's order. A file that
// is not the feed, or holds a value that is not a number, reads as not ok.
Cursuri citesteCursuri(const QByteArray &continut);

// Fetches the feed from the address (http, https or file) and reads it.
Cursuri preiaCursuri(const QString &adresa);

// The rate of the currency on the newest day of the rows (codes compared
// exactly); nullptr when the currency is not there.
const Curs *ultimulCurs(const QList<Curs> &cursuri, const QString &moneda);

// The value of the currency in an HTML rate table: the line whose text between
// its first "</TH><TD>" and the next "</TD>" is the code (letter case aside);
// the value stands on the fifth line after it, after "class=\"bold\">". The
// last such line wins; "" when none.
QString cautaCursInTabelHtml(const QStringList &linii, const QString &moneda);

} // namespace bnr
