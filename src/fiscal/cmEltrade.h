#pragma once

#include "fiscal/casaMarcat.h"

// Eltrade registers (model 4): the maker's resident program takes the print
// file and leaves an answer file, or an error file, named after it.
class CMEltrade : public CasaMarcat
{
public:
    explicit CMEltrade(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    int creeazaFisierComanda(const QString &cale) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    void inchideFisierComanda(int handleFisier) override;
    bool executaComanda() override;
    int verificaRaspuns() override;
    void emiteRaportX();
    void emiteRaportZ();

    static QString formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal);
    static QString formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal);
    static QString formateazaZecimale(const QString &valoare, const QString &separatorMii,
                                      const QString &separatorZecimal, int zecimale);
    bool verificaValoareNegativa(const QString &valoare, int indexLinie, const QString &eticheta);

    QString fisierEroare;
    // The texts logged for the last receipt.
    QString textRaspuns;
    QString textTrimis;

protected:
    QString textTrimisPentruLog() const override { return textTrimis; }
    QString textRaspunsPentruLog() const override { return textRaspuns; }

private:
    void scrieRaport();
};
