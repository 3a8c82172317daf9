#pragma once

#include <QString>

// Documents for the mobile printer: the text written into the print file
// "factura.txt" of the printer's folder (as many copies as option 159 asks),
// a dated copy under "log/", an audit row, and the installation's script
// "tiparesteFactura.bat" run on it.

// The printer's folder; it and its "log" sub-folder are the installation's.
QString &dosarImprimantaMobila();

// The invoice whose own stock document is idDoc.
void genereazaFacturaImprimantaMobila(int idDoc);

// The cash receipt of a "C" document.
void genereazaChitantaImprimantaMobila(int idDoc);

// The audit row of a print; a failure is told to the user and nothing else happens.
void salveazaLogImprimantaMobila(int idDoc, const QString &tipDoc, const QString &dataDoc, const QString &continut);

// "Discount factura fara TVA " and " TVA " with the coefficients' share of the
// document's lines, both with 2 decimals.
QString calculeazaDiscountCoeficient(int idDoc);
