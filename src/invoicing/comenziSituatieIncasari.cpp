/*
 * Connects the collection windows to two menu commands and fills a hook in
 * facturaserv::ferestreExterne() through which situatieFacturiEmiseFM() opens for a given partner.
 */
#include "invoicing/comenziSituatieIncasari.h"

#include "app/principal.h"
#include "invoicing/facturaServFerestre.h"
#include "invoicing/situatieFacturiEmise.h"
#include "invoicing/situatieFacturiEmiseSintetica.h"

#include <QLineEdit>

void leagaComenziSituatieIncasari()
{
    TprincipalFM *p = principalFM();
    p->leagaComanda(QStringLiteral("SituatieIncasariFacturiEmise1"), [] { return situatieFacturiEmiseFM(); }, [] {
        situatieFacturiEmiseFM()->modDeschidere = 0;
        return true;
    });
    p->leagaComanda(QStringLiteral("SituatieRulajeSolduriIncasari1"), [] { return situatieFacturiEmiseSinteticaFM(); });
    // The hook does not go through leagaComanda, so it shows the window itself, and raise() brings
    // an already open one forward.
    facturaserv::ferestreExterne().situatieFacturiEmise = [](const QString &denFirma) {
        TsituatieFacturiEmiseFM *w = situatieFacturiEmiseFM();
        w->denFirmaEB->setText(denFirma);
        w->modDeschidere = 0;
        w->show();
        w->raise();
    };
}
