/*
 * Places four slots on the shared band, each a name above a price with a fixed "RON" beside it;
 * the base class fills the names and prices.
 */
#include "catalog/rapEtichetaModel4.h"

using namespace platform::report;

namespace {
// Absolute positions, not offsets: each stands 141 or 142 pixels after the start of its slot,
// right where the price box ends.
const int kStangaMoneda[] = {141, 317, 493, 670};
}

TrapEtichetaModel4FM::TrapEtichetaModel4FM()
    : TrapEtichetaSloturiFM(QStringLiteral("rapEtichetaModel4FM"), 57)
{
    raport->page.setMargins(12.7, 12.7, 15, 10);
    for (int k = 0; k < 4; ++k) {
        const int stanga = k * 176;
        Label *den = QRBand1->addLabel(QStringLiteral("QRExpr%1").arg(2 * k + 1), stanga, 0, 170, 34);
        den->font.setFamily(QStringLiteral("Arial"));
        den->font.setPointSize(12);
        den->wordWrap = true;
        Label *pret = QRBand1->addLabel(QStringLiteral("QRExpr%1").arg(2 * k + 2), stanga, 34, 142, 20);
        pret->font.setFamily(QStringLiteral("Arial"));
        pret->font.setPointSize(12);
        pret->alignment = Qt::AlignRight;
        sloturi.append(Slot{den, pret});
        // The currency stays out of the Slot, so its caption is set once here and never rewritten
        // per band.
        Label *moneda = QRBand1->addCaption(QStringLiteral("QRLabel%1").arg(k + 1), QStringLiteral("RON"),
                                            kStangaMoneda[k], 36, 29, 18);
        moneda->font.setFamily(QStringLiteral("Arial"));
        moneda->font.setPointSize(10);
    }
}
