#pragma once

#include "fiscal/casaMarcat.h"

// The Euro 50 Mini register (model 8): semicolon-separated records run
// through the maker's program in its sale-registration mode; the program's
// exit status is the only answer.
class CMEURO50MINI : public CasaMarcat
{
public:
    explicit CMEURO50MINI(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    bool executaComanda() override;

    static QString formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal, int zecimale);
};
