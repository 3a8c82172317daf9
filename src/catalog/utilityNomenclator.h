#pragma once

// evidentiazaOptiuniBifate (ticked options in bold) is declared there.
#include "stock/evidentiereOptiuni.h"

#include <QString>

class QWidget;

// Helper routines the catalogue windows need that belong with the helper
// module: they read the database on the main window's connection, as its
// routines do. Database errors reach the caller as platform::DbError.

// True when at least one product has a non-empty secondary code.
bool existaCoduriDeBare();

// The named column ("valoarecurenta") of a numbered option as an integer,
// without the per-user inversion; 0 when the option has no row. Any other
// column name than a plain identifier is refused with platform::DbError.
int citesteSetareCamp(int idSetare, const QString &coloana);

// The text with every occurrence of `deCautat`, in any letter case, replaced.
QString inlocuiesteText(const QString &text, const QString &deCautat, const QString &inlocuire);

// The address of a window's online help page: key `cheie` of the section
// [ajutor] of the configuration file "merivalto.ini"; "" when not configured.
QString adresaAjutor(const QString &cheie);

// Opens the window of a main-menu command (one of another part of the
// program) from a window shown over the hidden main window, which stays hidden.
void deschideComandaMeniu(const QString &comanda);

// Opens the barcode test page (key `paginaCodBare` of the section [adrese] of
// "merivalto.ini") with the product's code and name as its query values
// "barCode" and "prodName"; nothing when no address is configured.
void deschidePaginaTestCodBare(const QString &cod, const QString &denumire);
