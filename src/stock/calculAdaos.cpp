/*
 * Derives the markup from the two net prices and compares it with the typed one, both at display
 * precision.
 */
#include "stock/calculAdaos.h"

#include "common/utility.h"

namespace calculadaos {

QString textAdaos(double adaos)
{
    const double semnificativ = adaos == 0 ? 0 : QString::number(adaos, 'g', 5).toDouble();
    return TutilityFM::formateazaValoare(semnificativ, 2);
}

Verificare verifica(const Linie &l, QString *calculat)
{
    TutilityFM *u = utilityFM();
    const double p1 = u->textInNumar(l.pretFurnizor);
    const double p2 = u->textInNumar(l.pretReceptie);
    double pn = p2;
    if (l.cuTva) {
        if (l.cotaReceptie.trimmed().isEmpty())
            return Verificare::FaraCotaReceptie;
        pn = p2 / (1 + u->textInNumar(l.cotaReceptie) / 100);
    }
    const double a = u->textInNumar(l.adaos);
    double ac = a;
    // Reception price 119 with 19 % VAT is 100 net; against supplier price 80 the markup is 25.
    // When the rate texts differ, the typed markup is only compared with its own rounded form.
    if (l.cotaReceptie == l.cotaFurnizor)
        ac = l.pretFurnizor.trimmed().isEmpty() || p1 == 0 ? 0 : (pn - p1) / p1 * 100;
    const QString s = textAdaos(ac);
    if (calculat)
        *calculat = s;
    return p1 == 0 || a == u->textInNumar(s) ? Verificare::Corect : Verificare::Diferit;
}

} // namespace calculadaos
