#pragma once

#include <QString>

namespace platform::report {
class Image;
}

// The company's logo and stamp on printed invoices, delivery notes and
// receipts. The pictures are JPEG files of the working directory, chosen by
// company and document series: stem + company + series + ".jpg", then stem +
// company + ".jpg", then stem + ".jpg" ("sigla" for the logo, "stampila" for
// the stamp; names compared without regard to case). Where the logo goes comes
// from the logo template of the document kind ("SIGLAFACTURA", "SIGLAAVIZ",
// "SIGLACHITANTA"); the stamp keeps the place its report form gives it.
class TtiparireSigla
{
public:
    // Loads the logo into the image; false (the image left as it was) when no
    // file exists. A file that is not a picture raises ReportError.
    static bool incarcaSigla(platform::report::Image *imagine, const QString &serie);
    static bool incarcaStampila(platform::report::Image *imagine, const QString &serie);
    // Hides the stamp when the operator declined it or no file exists;
    // otherwise loads it stretched into the image.
    static void afiseazaStampila(platform::report::Image *imagine, const QString &serie, bool faraStampila);
    // The same, as the invoice print routines call it (the two names play no part).
    static void afiseazaStampila(const QString &numeRaport, const QString &numeImagine,
                                 platform::report::Image *imagine, const QString &serie, bool faraStampila);
    // One logo property as text, or its default: "0" for "Vizibila" and
    // "AutoDimensionare", the geometry of the slot's default image for the
    // others, empty for anything else.
    static QString citesteProprietateSigla(int idSablon, const QString &denumireSablon, const QString &numeRaport,
                                           const QString &numeCamp, const QString &proprietate);
    // Places, sizes and loads the logo of one image from its template; a
    // logo that is hidden or has no picture gets width and height 0. With a
    // band height above 0, a logo that crosses the band's bottom edge is moved
    // up to end on it.
    static void pozitioneazaSigla(const QString &tipDocument, const QString &denumireSablon,
                                  const QString &numeRaport, const QString &numeCamp,
                                  platform::report::Image *imagine, int inaltimeBanda, const QString &serie);
};
