#pragma once

#include <QString>

// Documents written as files for the client: a delivery or custody note as
// a text file another program can read, and the sale-purchase contract of an
// issued document as an HTML page filled from the company's contract
// template. Each goes to a folder of its own under the user's documents; a
// file name is made from the document's number and can never reach outside
// that folder. Both are written in the single-byte Central European code
// page (windows-1250) with no byte-order mark.
class TtiparireFisiere
{
public:
    // The folders; tests and installations may point them elsewhere.
    // Defaults: <documents>/AVIZE-CLIENTI-MERIVALTO and
    // <documents>/CONTRACTE-CLIENTI-MERIVALTO.
    static QString &dosarAvize();
    static QString &dosarContracte();

    // While option 80 is on: writes the note `idDoc` to "AVIZ-<number>.txt"
    // ("-ANULAT" before ".txt" for a cancelled note), header lines and one
    // line per note line with its fields joined by "@", CR LF between lines
    // and none after the last. Prices with VAT or without. False when option
    // 80 is off (silently) or after a failure the user was told of.
    static bool exportaAvizInFisierText(int idDoc, bool cuTva);

    // Writes and opens "CVC-<number>_<dd.mm.yyyy>.html" for a document
    // (`doc`) or an invoice (`factura`); an id below 1 writes the test
    // contract "CVC-FACTURATEST.html", where only the issuer's placeholders
    // are filled. Every value inserted into the page is HTML-escaped. False
    // when the folder cannot be made, the file name cannot be used or the
    // user gave up replacing a file that is in use.
    static bool genereazaContractDinDocument(int idDoc);
    static bool genereazaContractDinFactura(int idFactura);

    // Replaces every occurrence of the placeholder, whatever its letter case,
    // left to right; the inserted value is not searched again.
    static QString inlocuiestePlaceholder(const QString &text, const QString &placeholder, const QString &valoare);

    // The text in windows-1250; a character the code page lacks becomes a
    // numeric character reference when `entitatiHtml` is set, "?" otherwise.
    static QByteArray codificaAnsi(const QString &text, bool entitatiHtml);
};
