/*
 * Fills the series box of a cash document and shows the cash desk tied to the chosen series. The
 * series list is loaded first, with a chance to add a series when there is none; its selected id
 * then leads to the desk, and the list can be reread once numbers have been used. No state is kept
 * here: the queries and widgets come from the caller.
 */
#include "cash/serieDocumentCasa.h"

#include "admin/adaugaSerieFactura.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QLabel>

namespace serieDocumentCasa {

bool incarca(platform::Query *serieQ, platform::ui::LookupCombo *seria, const std::function<void()> &deschide,
             const QString &lipsa, int tipDocumentInitial, const QString &inainte)
{
    deschide();
    if (serieQ->isEmpty()) {
        platform::ui::message(lipsa, QStringLiteral("Atentionare"));
        adaugaSerieDocumentFM()->tipDocumentInitial = tipDocumentInitial;
        platform::ui::showModal(adaugaSerieDocumentFM());
        // The modal window may have added a series, so the list is read again before giving up.
        deschide();
        if (serieQ->isEmpty()) {
            seria->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
            return false;
        }
    }
    seria->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    // A remembered series that is no longer listed falls back to the first row.
    if (inainte.isEmpty() || !serieQ->locate(QStringLiteral("idseriedoc"), inainte.toInt()))
        serieQ->first();
    seria->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asString());
    return true;
}

void reciteste(platform::Query *serieQ, platform::ui::LookupCombo *seria, const QString &idSerie)
{
    serieQ->refresh();
    seria->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    serieQ->locate(QStringLiteral("idseriedoc"), idSerie.toInt());
    seria->setKeyValue(idSerie);
}

void afiseazaCasieria(bool cuCasa, QLabel *eticheta, platform::ui::LookupCombo *casierie, platform::Query *casierieTT,
                      int idSerie)
{
    eticheta->setVisible(cuCasa);
    casierie->setVisible(cuCasa);
    if (!cuCasa) {
        casierieTT->close();
        return;
    }
    // Loaded only while closed. Hiding the box closes the query, so showing it again rereads the
    // desks.
    if (!casierieTT->isActive()) {
        casierieTT->setSql(QStringLiteral("SELECT * FROM casierie ORDER BY dencasierie"));
        casierieTT->open();
        casierie->setDataset(casierieTT, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
    }
    const int idCasa = utilityFM()->citesteCasieriaSeriei(idSerie);
    // Clears the desk left from the previous series when this one has none or its desk is not
    // listed.
    if (idCasa <= 0 || !casierie->setKeyValue(QString::number(idCasa)))
        casierie->setCurrentIndex(-1);
}

} // namespace serieDocumentCasa
