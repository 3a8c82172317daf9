#pragma once

// Window parts created with their object names: the names tests, the rights
// check and the saved column layouts find them by.

#include <QLatin1String>

namespace controale {

template <typename T> T *numit(T *w, const char *nume)
{
    w->setObjectName(QLatin1String(nume));
    return w;
}

} // namespace controale
