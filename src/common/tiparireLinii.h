#pragma once

#include <QString>

// The SQL of the line queries of printed documents. Every printout of
// invoices, delivery and custody notes, goods-received notes and transfers
// lists its lines through one of these texts, so they all show the same
// columns computed the same way; the output column names are what the report
// forms' expressions read. The texts only are built here, from the options
// of the main window; nothing touches the database.
class TtiparireLinii
{
public:
    // The SELECT list of invoice lines, without FROM: the caller appends a FROM
    // that names the lines `ra` (repereaviz, or the unsaved copy reperetemp)
    // and supplies faratva, cotatva, pretfaratva, valfaratva, um and
    // taxareinversa once. Columns: denprodus, cantitate, um, pretfaratva,
    // valfaratva, valtva, taxareinversa, cod, codreperfirma, pretcutva, cotatva.
    static QString construiesteSelectLiniiFactura(int nrZecimale);
    // The same with the product name in the print language; for a language
    // other than "romana" the caller joins the translations as `rat`, giving
    // the column traducere.
    static QString construiesteSelectLiniiFacturaTradusa(int nrZecimale, const QString &limba);
    // The lines of one delivery note ("AE") or custody note ("CUS"), parameter
    // :piddoc. Columns: den_produs, um, cantitate, pretfaratva, valoare,
    // cotatva, pozaviz, nuafiseazapret, nuafiseazatotal, cod, codreperfirma,
    // greutate, greutatecolet, pretftvafurniz.
    static QString construiesteSelectLiniiAviz(int nrZecimale, bool cuTva, const QString &tipDocument);
    // The same columns for a note not saved yet, from the preview table
    // reperetemp; the buyer is bound as :pidfirma.
    static QString construiesteSelectLiniiAvizNesalvat(int nrZecimale, bool cuTva);
    // The lines of one invoice made from delivery notes, parameter :pidfactura.
    // Columns: den_produs, um, cantitate, pretfaratva, valoare, valtva, pozfact,
    // coeficient, descrcoef, cotatva, cod, codreperfirma, faratva.
    static QString construiesteSelectLiniiFacturaDinAvize(int nrZecimale, bool afiseazaAviz);
    // The lines of one goods-received note, parameter :piddoc.
    static QString construiesteSelectLiniiNir();
    // The receiving side of one transfer note, parameter :piddoc; supplier
    // price and total without VAT.
    static QString construiesteSelectLiniiNirTransfer();

private:
    static QString selectLiniiAviz(int nrZecimale, bool cuTva, const QString &sursa);
};
