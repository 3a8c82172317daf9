#pragma once

#include <QString>

namespace platform::report {
class Label;
}

// Texts that document windows and the report preparation put around the
// currency and the partner: the currency labels of a printed document, dotted
// blanks of a document filled in by hand, the registry suffix after a
// partner's name, the RON equivalent line, the last sale price proposed on a
// line, the raw reading of an option and the barcode test of the catalogue.
// Each reads the database on the main window's connection; database errors
// reach the caller.
class TtiparireTexte
{
public:
    using Label = platform::report::Label;

    // The currency into the value and column labels; all three labels empty
    // for RON while option 34 is off (the heading keeps its caption otherwise).
    static void afiseazaMonedaPeRaport(Label *legenda, Label *moneda, const QString &codValuta, Label *moneda2);
    // A document printed blank: the three currency labels empty.
    static void golesteEticheteMoneda(Label *legenda, Label *moneda, const QString &codValuta, Label *moneda2);
    // Dotted lines for the buyer and delegate blocks of a document filled in by hand.
    static void completeazaCumparatorCuPuncte(Label *nume, Label *nrRegCom, Label *codFiscal, Label *sediu,
                                              Label *judet, Label *cont, Label *banca);
    static void completeazaDelegatCuPuncte(Label *delegat, Label *buletin, Label *eliberat, Label *transport);
    // Option 48 and a flag of -1 (always) or above 0 (the document asks for
    // it): three blanks, the registry number, a blank and the fiscal code.
    static QString formeazaTextRegComCodFiscal(int afiseaza, const QString &nrRegCom, const QString &codFiscal);
    // Option 49 and a document marked to show its rate: its value in lei and the rate.
    static QString formeazaTextEchivalentLei(int idDoc);
    // The net unit price of the newest sale of the product to the partner (0
    // when none); faraTva tells whether it was entered without VAT.
    static double citesteUltimulPretVanzare(int idReper, int idFirma, bool &faraTva);
    // The option's column as an integer, without the user's exception; 0 when
    // the option has no row. The column is a fixed name of the caller.
    static int citesteSetareCamp(int idSetare, const QString &coloana);
    // True when at least one product has a non-blank barcode.
    static bool existaCoduriDeBare();
};
