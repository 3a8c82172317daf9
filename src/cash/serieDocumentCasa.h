#pragma once

#include <QString>

#include <functional>

class QLabel;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The series box of the receipt and disposition windows (a query of
// idseriedoc, radacinaserie, nrajuns) and the cash-desk box that follows the
// chosen series.
namespace serieDocumentCasa {

// Opens the series through `deschide`; with none, says `lipsa`, shows the
// new-series window on `tipDocumentInitial` and opens them again. The box then
// stands on `inainte` while it is listed, else on the first. False when there
// is still no series.
bool incarca(platform::Query *serieQ, platform::ui::LookupCombo *seria, const std::function<void()> &deschide,
             const QString &lipsa, int tipDocumentInitial, const QString &inainte);
// Rereads the series (their numbers moved on) and stands on `idSerie` again.
void reciteste(platform::Query *serieQ, platform::ui::LookupCombo *seria, const QString &idSerie);
// Shown only with one cash book per cash desk (`cuCasa`): the cash desks, on
// the one the series is tied to, or none.
void afiseazaCasieria(bool cuCasa, QLabel *eticheta, platform::ui::LookupCombo *casierie, platform::Query *casierieTT,
                      int idSerie);

} // namespace serieDocumentCasa
