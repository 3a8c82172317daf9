// Pieces of printed documents filled in by the print routines: the employee
// who drew up the document, blanks to fill by hand, the rows of the
// several-copies-per-page layouts and the picture along the left edge.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/report/components.h"
#include "platform/sys/host.h"

#include <stdexcept>

// The query joins nume and prenume with a space and returns the result under the alias prenume, so
// the field read back under that name holds the full name.
void TutilityFM::afiseazaNumeSiCnpAngajat(platform::report::Label *nume, platform::report::Label *cnp, int idAngajat)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select nume||' '||prenume AS prenume, cnp from angajat where idang = :pidang"));
    q.setParam(QStringLiteral("pidang"), idAngajat);
    q.open();
    nume->caption = q.field(QStringLiteral("prenume")).asString();
    // A nonzero optiune158 keeps the cnp off the document. The caption is then emptied, not left
    // alone, so no earlier text gets printed.
    cnp->caption = principalFM()->optiune158 != 0 ? QString() : q.field(QStringLiteral("cnp")).asString();
}

// Both captions are overwritten with 48 dots, whatever they held before.
void TutilityFM::completeazaLiniiPunctate(platform::report::Label *eticheta1, platform::report::Label *eticheta2)
{
    const QString puncte(48, QLatin1Char('.'));
    eticheta1->caption = puncte;
    eticheta2->caption = puncte;
}

// Only valoare and tva are parsed and rewritten with two decimals. Quantity and unit price are
// copied as given, so their format is up to the caller.
void TutilityFM::completeazaLinieRaport3Facturi(platform::report::Label *numarCurent, platform::report::Label *denumire,
                                                platform::report::Label *um, platform::report::Label *cantitate,
                                                platform::report::Label *pretUnitar, platform::report::Label *valoare,
                                                platform::report::Label *tva, const QString &textNumarCurent,
                                                const QString &textDenumire, const QString &textUm,
                                                const QString &textCantitate, const QString &textPretUnitar,
                                                const QString &textValoare, const QString &textTva)
{
    numarCurent->caption = textNumarCurent;
    denumire->caption = textDenumire;
    um->caption = textUm;
    cantitate->caption = textCantitate;
    pretUnitar->caption = textPretUnitar;
    const platform::FormatSettings &format = platform::formatSettings();
    auto suma = [&](const QString &text) {
        // An empty amount stays blank instead of going through the number parser, so a row without
        // amounts prints no figure there.
        if (text.isEmpty())
            return QString();
        return scrieNumar(textInNumar(text), 2, format.thousandSeparator, format.decimalSeparator);
    };
    valoare->caption = suma(textValoare);
    tva->caption = suma(textTva);
}

void TutilityFM::incarcaImagineStanga(platform::report::Image *imagine)
{
    // For a numeBazaDate of "firma" the file looked for is firma_stanga.jpg. When none is found,
    // the image keeps its present content.
    const QString cale
        = platform::host::findFileCaseInsensitive(principalFM()->numeBazaDate + QStringLiteral("_stanga.jpg"));
    if (cale.isEmpty())
        return;
    try {
        imagine->loadFromFile(cale);
    } catch (const platform::report::ReportError &) {
        // An unreadable picture is left out, as a missing one is.
    }
}

void TutilityFM::incarcaImagineStangaCuInaltime(platform::report::Image *imagine, int inaltime)
{
    incarcaImagineStanga(imagine);
    // Zero means keep the present height. Any other value is applied after the load attempt, even
    // when no picture was found.
    if (inaltime != 0)
        imagine->setHeight(inaltime);
}
