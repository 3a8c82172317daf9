#pragma once

#include <QString>
#include <QStringList>

class QByteArray;

// Reads a company's identity from the source of the public
// company-information page, as the browser window captured it. The page is
// taken byte for byte as an 8-bit text (each byte one character); the values
// are found by fixed labels of the page at fixed line offsets.
namespace cautareFirma {

// Which window the page fills: the two read a few lines differently.
enum class Tinta { Firma, PunctLucru };

// The values found; a value whose label the page lacks stays absent (its box
// keeps what it held).
struct DateFirma
{
    bool areCodFiscal = false;
    QString codFiscal;
    bool arePlatitorTva = false; // the VAT line is not "NU": the code takes "RO"
    bool areDenumire = false;
    QString denumire;
    bool areNrRegCom = false;
    QString nrRegCom;
    bool areAdresa = false;
    QString adresa;
    bool areJudet = false;
    QString judet; // the county's name as found (BUCURESTI for the capital)
};

// The page's lines: the bytes split at line breaks.
QStringList liniiPagina(const QByteArray &sursa);

// Scans the lines from the 101st on. `codFiscalActual` is the fiscal-code box
// before the capture: the VAT line adds "RO" to it (or to the code found on
// the page) when it is a plain 32-bit number. `optiune141` chooses the table
// of letter replacements.
DateFirma citestePagina(const QStringList &linii, Tinta tinta, const QString &codFiscalActual, bool optiune141);

// The Romanian letters of the page, in the encodings the page may carry,
// replaced by plain letters; " null " and "&amp;" tidied.
QString inlocuiesteDiacritice(const QString &text, bool optiune141);

// The configured addresses of the search pages (by fiscal code, by name).
QString adresaCautareCodFiscal();
QString adresaCautareDenumire();

} // namespace cautareFirma
