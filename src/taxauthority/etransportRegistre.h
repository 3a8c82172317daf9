#pragma once

#include <QString>

// What the registers of issued delivery notes and invoices do for e-transport:
// a declaration preset from the selected document, the empty declaration
// window, the list of declarations, the document's UIT and the declaration's
// data written onto the documents.
namespace etransport {

// The selected document of a register.
struct DocumentRegistru
{
    int idDoc = 0;
    int idFactura = -1;   // -1: a delivery note
    QString numar;        // number shown in the questions (nrfactura / nrdoc)
    QString nrDoc;        // series and number of the declaration's document line
    QString data;         // "dd.mm.yyyy"
    QString denFirma;
    QString uit;
};

// Delivery note: document type 30, "Avizul "; invoice: 20, "Factura ".
// `gol` when the register's list is empty: the window is only shown.
void genereazaDeclaratie(const DocumentRegistru &d, bool gol);
void arataDeclaratieGoala();
void arataListaDeclaratii();
// Shows the UIT dialog for the document (after the register's rights check);
// true when it was shown.
void modificaUit(const DocumentRegistru &d, const QString &eticheta);
void scrieDatePeDocument(const QString &uit);

} // namespace etransport
