/*
 * Adapts the inherited receipt file to this model by overriding how prices, sale-line endings,
 * arguments and the receipt header are produced.
 */
#include "fiscal/datecsModelNou.h"

DatecsModelNou::DatecsModelNou(const SetariCasaMarcat &setari)
    : DatecsMP55(setari)
{
}

// "1250" becomes "12.50"; a text under two characters is returned unchanged, and so is a blank
// price outside a sale.
QString DatecsModelNou::pretPeLinie(const QString &pret, bool vanzare) const
{
    if ((vanzare || !pret.trimmed().isEmpty()) && pret.size() >= 2)
        return pret.left(pret.size() - 2) + QLatin1Char('.') + pret.right(2);
    return pret;
}

QString DatecsModelNou::sfarsitVanzare() const
{
    return umComanda.left(3) + (umComanda.trimmed().isEmpty() ? QString() : QStringLiteral(";"));
}

QStringList DatecsModelNou::argumente() const
{
    return argumenteSeriale();
}

void DatecsModelNou::scrieAntetBon(int handle, const BonFiscal &bon)
{
    const QString cod = bon.codFiscalClient.trimmed();
    if (cod.size() <= 4)
        return;
    initializeazaLinieComanda();
    scrieTextInFisier(QStringLiteral("K,1,______,_,__;") + cod + QStringLiteral(";\r\n"), handle);
}
