#pragma once

#include "fiscal/casaMarcat.h"

#include <array>

// Optimus registers (model 3): "q;" records of unsigned hundredths and
// thousandths, closed by the total and the amounts of six payment codes;
// an empty answer file means printed.
class CMOptimus : public CasaMarcat
{
public:
    explicit CMOptimus(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    void inchideFisierComanda(int handleFisier) override;
    bool executaComanda() override;
    int verificaRaspuns() override;

    static QString formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal);
    static QString formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal, int zecimale);

    long long valoareBon = 0;
    std::array<QString, 6> sumeModPlata;
};
