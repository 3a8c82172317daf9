/*
 * Registers the openers of two windows under their command names and sets the callback that passes
 * delivery-note lines to the till window.
 */
#include "fiscal/comenziBonFiscal.h"

#include "app/principal.h"
#include "fiscal/cmEmiteBonFiscal.h"
#include "fiscal/limiteCardFidelitate.h"
#include "stock/avizeVechi.h"

void leagaComenziBonFiscal()
{
    principalFM()->leagaComanda(QStringLiteral("emitebonfiscal1"), [] { return cmEmiteBonFiscalFM(); });
    principalFM()->leagaComanda(QStringLiteral("DefinireLIMITEDISCOUNTCARD1"), [] { return limiteCardFidelitateFM(); });
    // The delivery-note register sends a note's lines to the till.
    avizevechi::bonFiscalDinAviz() = [](const QList<avizevechi::LinieBon> &linii, bool pastreazaLiniile) {
        // Repacks each line as a name and its cells, in the same order; pastreazaLiniile goes on
        // unchanged.
        QList<QPair<QString, QStringList>> randuri;
        for (const avizevechi::LinieBon &l : linii)
            randuri.append({l.denumire, l.celule});
        cmEmiteBonFiscalFM()->preiaLiniiAviz(randuri, pastreazaLiniile);
    };
}
