/*
 * Places three slots on the shared band, each a wrapped name above a 45 point price, and leaves
 * filling and paging to the base class.
 */
#include "catalog/rapEtichetaModel3.h"

using namespace platform::report;

TrapEtichetaModel3FM::TrapEtichetaModel3FM()
    : TrapEtichetaSloturiFM(QStringLiteral("rapEtichetaModel3FM"), 97)
{
    raport->page.setMargins(12.7, 12.7, 12.7, 12.7);
    for (int k = 0; k < 3; ++k) {
        // Slots start at 0, 231 and 462 and are 225 wide, leaving 6 pixels between neighbours.
        const int stanga = k * 231;
        // Odd numbers are names and even ones prices, QRExpr1 to QRExpr6.
        Label *den = QRBand1->addLabel(QStringLiteral("QRExpr%1").arg(2 * k + 1), stanga, 0, 225, 33);
        den->font.setFamily(QStringLiteral("Arial"));
        den->font.setPointSize(14);
        den->alignment = Qt::AlignHCenter;
        den->wordWrap = true;
        Label *pret = QRBand1->addLabel(QStringLiteral("QRExpr%1").arg(2 * k + 2), stanga, 34, 225, 61);
        pret->font.setFamily(QStringLiteral("Arial"));
        pret->font.setPointSize(45);
        pret->alignment = Qt::AlignHCenter;
        sloturi.append(Slot{den, pret});
    }
}
