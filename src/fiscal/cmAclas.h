#pragma once

#include "fiscal/casaMarcat.h"

// Aclas registers (model 7), in the two versions of the maker's driver:
// "2013" changes the number format and several lines; any other version
// writes the 2012 form.
class CMAclas : public CasaMarcat
{
public:
    explicit CMAclas(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    void initializeazaLinieComanda() override;
    bool executaComanda() override;
    int verificaRaspuns() override;
    // "X", "Z" or "I" (forced close of an open receipt).
    void emiteRaport(const QString &tipRaport);

    QString formateazaZecimale(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal,
                               int zecimale) const;

    QString codProdusComanda;
    // The maker's driver version; the receipt callers set it from the
    // settings (tipdriver, trimmed), reports and the drawer leave it empty.
    QString versiuneDriver;

protected:
    QString textTrimisPentruLog() const override;
    QString textRaspunsPentruLog() const override;

private:
    bool versiune2013() const { return versiuneDriver == QLatin1String("2013"); }
};
