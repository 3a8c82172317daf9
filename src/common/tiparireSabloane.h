#pragma once

#include <QString>

// The store of layout templates: `sablonraport` (one row per template) and
// `setariproprietati` (one row per stored property of one component of one
// report form). The readers serve every print routine; the store operations
// serve the invoice template designer. Positions are report units (pixels at
// 96 per inch); a missing row reads as 0.
class TtiparireSabloane
{
public:
    // --- Readers of the print routines ---

    // Id of the active invoice layout template; 0 when none is active.
    static int citesteSablonFacturaActiv();
    // A property of a field in the active invoice template, whatever the
    // report form; 0 when there is no such row or no active template.
    static double citesteProprietateSablonActiv(const QString &numeCamp, const QString &proprietate);
    // Id of the template of exactly that kind and name; 0 when none.
    static int citesteIdSablon(const QString &tipDocument, const QString &denumireSablon);

    // --- Store operations of the invoice template designer ---

    static double citesteValoareProprietate(int idSablon, const QString &numeRaport, const QString &numeCamp,
                                            const QString &proprietate);
    static bool existaProprietate(int idSablon, const QString &numeCamp, const QString &proprietate);
    // Inserts one row of "rapFactServ2007FM" with the value typed in the
    // designer's box; an error is shown and the caller goes on.
    static void adaugaProprietateDinCaseta(int idSablon, const QString &numeCamp, const QString &proprietate,
                                           double valoare);
    // In configure mode with a chosen template, adds the property when the
    // template lacks it; otherwise writes nothing.
    static void salveazaProprietateLipsa(bool modConfigurare, int idSablon, const QString &numeCamp,
                                         const QString &proprietate, double valoare);
    // Inserts a new inactive invoice template and returns its id. On an error
    // the message is shown and the error goes on to the caller.
    static int adaugaSablon(const QString &denumire);
    static void adaugaValoareProprietate(int idSablon, const QString &numeRaport, const QString &numeCamp,
                                         const QString &proprietate, double valoare);
    // Sets the value of an existing row; a missing row stays missing.
    static void actualizeazaValoareProprietate(int idSablon, const QString &numeCamp, const QString &proprietate,
                                               double valoare);
    static bool esteSablonActiv(int idSablon);
    // True when the typed name may be used for a new template; tells the user why not.
    static bool verificaDenumireSablon(const QString &denumire);
    // Makes the template the only active invoice template, in one transaction.
    static void activeazaSablon(int idSablon);
    static void dezactiveazaSablon(int idSablon);

    // The same writes without a message, for a save that tells the user
    // once its transaction is over; database errors reach the caller.
    static int adaugaSablonFaraMesaj(const QString &denumire);
    static void adaugaValoareProprietateFaraMesaj(int idSablon, const QString &numeRaport, const QString &numeCamp,
                                                  const QString &proprietate, double valoare);
    static void actualizeazaValoareProprietateFaraMesaj(int idSablon, const QString &numeCamp,
                                                        const QString &proprietate, double valoare);
};
