#pragma once

#include <QString>

namespace platform::report {
class Label;
}
namespace platform::ui {
class ListView;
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

    // --- VAT, coefficient and position texts of printed documents ---
    // The VAT rate of a document's header: the one rate every line carries
    // (sub-item `coloanaCota`, compared as text) followed by "%"; with
    // several rates "" and options 160 and 161 switched on, so the lines
    // print their own rates. Sub-item k is the list's column k + 1.
    static QString compuneTextCoteTva(const platform::ui::ListView *linii, int coloanaCota);
    // The same, a line whose sub-item `coloanaTaxareInversa` is "1" counting as
    // "TaxareInversa" (printed without "%" when it is the only value).
    static QString compuneTextCoteTvaTaxareInversa(const platform::ui::ListView *linii, int coloanaCota,
                                                   int coloanaTaxareInversa);
    static QString compuneTextCoeficientTva(const QString &descriere, const QString &procent, const QString &cota);
    static QString compuneTextTotalPartialTva(const QString &cota);
    // "poz." and the positions: a run of three or more as first-last, every
    // other position after ";". Empty for a count of 1 or less.
    static QString compuneTextPozitii(const QList<int> &pozitii, int numar);
    // The positions of the lines a coefficient covers, read from `tabela`
    // (repereaviz or a caller's temporary table) by description and VAT rate;
    // `prefixConditie` is "" or a condition ending in "AND" that may use
    // :piddoc. Table and prefix are fixed texts of the calling code.
    static QString compuneTextPozitiiCoeficient(const QString &descriere, int idDoc, const QString &prefixConditie,
                                                const QString &tabela, double cota, int numar);
};
