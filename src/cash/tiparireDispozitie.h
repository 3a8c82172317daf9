#pragma once

#include <QString>

// Printing a cash-desk disposition on its form: the disposition window's
// preview of an unsaved one (with the specimen picture) or of a blank form,
// and the print of a saved one read from its rows, which the register uses.
struct DateTiparireDispozitie
{
    QString tipDoc;        // "DP" or "DI"
    QString serieNumar;
    QString data;          // "dd.mm.yyyy"
    QString casa;          // cash desk name, empty when none
    QString partener;
    QString functia;
    QString suma;          // amount as typed or stored
    QString moneda;
    QString scop;
    QString actIdentitate;
    QString serieAct;
    QString echivalent;
    int idAngajat = 0;
    bool blanco = false;
    bool anulata = false;
    bool specimen = true;  // the picture of an unsaved document
};

// Fills the form, previews it and releases it; the user is told when the
// form cannot be made.
void tiparesteDispozitie(const DateTiparireDispozitie &date);
// A saved disposition, read from its doc row, partner, payment row and cash
// desk. `inPrevizualizare` is true while its preview is shown.
void tiparesteDispozitieCasa(int idDoc, int, bool &inPrevizualizare);
