#pragma once

#include "fiscal/casaMarcat.h"

// Partner registers (model 5): ";"-separated lines, always run through the
// Partner program with "/file"; reports run it with "/report" and a code.
class CMPartner : public CasaMarcat
{
public:
    explicit CMPartner(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    bool executaComanda() override;
    int verificaRaspuns() override;
    // "X", "Z" (asks first) or "G"; another kind runs the bare report switch.
    void emiteRaport(const QString &tipRaport);

    // Values with "." thousands and "," decimals: "." before two decimals.
    static QString formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal);
    // "." before n decimals; the sign stays.
    static QString formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal, int zecimale);
    // The register code of a receipt line.
    static QString codCasaMarcat(const LinieBonFiscal &linie, const QString &textPeBon);
};
