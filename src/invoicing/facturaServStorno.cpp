// A negative quantity on the invoice window: the line may reverse a line of
// an invoice issued earlier to the same buyer, chosen in the storno picker.
#include "invoicing/facturaServ.h"
#include "invoicing/listaFacturaStorno.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>
#include <QRadioButton>

void TfacturaServFM::cantEBExit()
{
    const QString text = cantEB->text().trimmed();
    if (text.isEmpty() || !text.startsWith(QLatin1Char('-')))
        return;
    if (utilityFM()->textInNumarFaraSeparator(text, QString(principalFM()->separatorMii)) < 0)
        alegePozitieStorno();
}

void TfacturaServFM::alegePozitieStorno()
{
    if (!platform::ui::questionYesNo(
            QStringLiteral("Pozitia pe care o preluati in documente este STORNO la o factura emisa anterior?"),
            QStringLiteral("ATENTIONARE")))
        return;
    TlistaFacturaStornoFM *s = listaFacturaStornoFM();
    s->idReperFiltru = idreperEB->text().trimmed().toInt();
    s->idGestiuneFiltru = idGestEB->text().trimmed().toInt();
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty() || listaFirmeQ->eof()) {
        platform::ui::warning(QStringLiteral("Selectati firma beneficiar!"), QStringLiteral("ATENTIONARE"));
        DBGrid1->setFocus();
        return;
    }
    s->idFirmaFiltru = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    s->beneficiarEB->setText(listaFirmeQ->field(QStringLiteral("denfirma")).asString());
    s->denprodusEB->setText(descrServEB->text());
    platform::ui::showModal(s);
    if (s->idReperAvizStornat < 1)
        return;
    (s->faraTvaLinie == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
    pretEB->setText(TutilityFM::formateazaValoare(s->pretLinie, nrZecimalePret));
    idrepernirLotEB->setText(s->idReperNirPozitie);
    lotEB->setText(s->lotLinie);
    dataExpirareEB->setText(s->dataExpirareLinie);
    umLCB->setKeyValue(s->umLinie);
    idrepernirEB->setText(QString::number(s->idReperNirLot));
    const double cantitate = utilityFM()->textInNumarFaraSeparator(cantEB->text(), QString(principalFM()->separatorMii));
    if (cantitate < -s->cantitateRamasa) {
        const double ramas = -s->cantitateRamasa;
        const bool intreg = ramas == static_cast<double>(static_cast<long long>(ramas));
        cantEB->setText(TutilityFM::formateazaValoare(ramas, intreg ? 0 : principalFM()->optiune29));
    }
    idreperavizstornoEB->setText(QString::number(s->idReperAvizStornat));
}

QString TfacturaServFM::textStornoLinie() const
{
    if (idreperavizstornoEB->text().trimmed().toInt() < 1)
        return QString();
    const TlistaFacturaStornoFM *s = listaFacturaStornoFM();
    return QStringLiteral(" (Storno la ") + s->nrDocFactura + QLatin1Char('/') + s->dataDocFactura
           + QStringLiteral(" poz. ") + QString::number(s->pozitieFactura) + QLatin1Char(')');
}
