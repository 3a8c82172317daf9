#pragma once

// Small helpers shared by the modules of the delivery-note window.

#include "app/principal.h"
#include "common/utility.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "stock/motorStoc.h"

#include <QString>

#include <stdexcept>

namespace avizexp2 {

// The company's separators become the run-time ones before numbers are read or written.
inline void separatoriFirma()
{
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

// Fixed point, thousand separators, the given decimals.
inline QString formatat(double valoare, int zecimale)
{
    separatoriFirma();
    return formateazaCantitate(utilityFM()->rotunjesteValoare(valoare, zecimale), zecimale);
}

// A list cell as a number: the company's thousand separator removed, empty is 0.
inline double numar(const QString &text)
{
    return utilityFM()->textInNumarFaraSeparator(text, QString(principalFM()->separatorMii));
}

inline bool esteNumar(const QString &text)
{
    try {
        utilityFM()->textInNumar(text);
        return true;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

inline void mesajAtentie(const QString &text, const QString &titlu,
                         platform::ui::Icon icon = platform::ui::Icon::Information)
{
    platform::ui::ask({titlu, text, icon, platform::ui::Ok, platform::ui::Ok});
}

inline bool intrebare(const QString &text, const QString &titlu, platform::ui::Icon icon,
                      platform::ui::Button implicit = platform::ui::No)
{
    return platform::ui::ask({titlu, text, icon, platform::ui::Yes | platform::ui::No, implicit}) == platform::ui::Yes;
}

} // namespace avizexp2
