#pragma once

#include <QString>

#include <functional>

namespace platform {
class Query;
}

// Printing every document of a register's list in series: the user confirms
// ("ATENTIE! Doriti printarea tuturor <documente> din lista de mai sus ?"),
// `inSerie` is true while each row in turn is printed through `tipareste`
// (which sends it to the printer instead of the preview while the flag is
// on), a failure stops the series with a message, and the list comes back
// to the row it was on. Nothing happens for a closed or empty list.
void tiparesteListaInSerie(platform::Query &lista, const QString &documente, bool &inSerie,
                           const std::function<void()> &tipareste);
