#pragma once

// Small helpers shared by the modules of the till window
// (cmEmiteBonFiscal*.cpp only).

#include "common/utility.h"
#include "platform/ui/dialogs.h"

#include <QString>

namespace fereastraBon {

// A message box with an OK button; no icon unless one is given.
inline void mesaj(const QString &caption, const QString &text, platform::ui::Icon icon = platform::ui::Icon::None)
{
    platform::ui::DialogRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    platform::ui::ask(r);
}

// A number typed in the user's format.
inline double numar(const QString &text)
{
    return utilityFM()->textInNumar(text);
}

// A value in the user's format with `zecimale` decimals.
inline QString cuZecimale(double v, int zecimale)
{
    return TutilityFM::formateazaValoare(v, zecimale);
}

} // namespace fereastraBon
