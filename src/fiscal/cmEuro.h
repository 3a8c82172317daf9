#pragma once

#include "fiscal/casaMarcat.h"

// Euro registers driven through the maker's command-line program (model 9):
// semicolon-separated records; the program's error file says "0 OK" when
// the receipt was printed.
class CMEuro : public CasaMarcat
{
public:
    explicit CMEuro(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    int deschideFisierComanda() override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    bool executaComanda() override;
    int verificaRaspuns() override;

    static QString formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal);
    static QString formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal, int zecimale);

    // Sale lines carry the register department as their VAT group.
    bool tvaDepartament = false;
};
