#pragma once

#include <QString>
#include <QStringList>

namespace platform::report {
class ReportForm;
}

// Printing in another language: the fixed captions of a report form come from
// the dictionary `traducere`, one column per language, one row per caption
// (report form name, component name).
class TtiparireTraducere
{
public:
    // Every language of the dictionary, in the catalogue's column order
    // ("romana", "engleza" and the added ones).
    static QStringList limbi();
    // The added languages: those other than "romana" and "engleza".
    static QStringList limbiAdaugate();
    // True when the name can be a language column: a letter, then letters,
    // digits or underscores.
    static bool esteNumeLimba(const QString &limba);
    // The caption of one component in the language; "" when the dictionary
    // has no row for it. A name that is no language of the dictionary reads "".
    static QString traduceCampRaport(const QString &numeRaport, const QString &numeCamp, const QString &limba);
    // Every caption of the form that the dictionary holds, in the language
    // (nothing changes for "romana"); returns how many were translated.
    static int traduceFormular(platform::report::ReportForm *formular, const QString &limba);
};
