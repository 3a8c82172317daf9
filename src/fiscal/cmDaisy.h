#pragma once

#include "fiscal/casaMarcat.h"

// Daisy registers (model 10): products sold by the register's own product
// codes, each name printed as text before its sale line.
class CMDaisy : public CasaMarcat
{
public:
    explicit CMDaisy(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    void initializeazaLinieComanda() override;
    void inchideFisierComanda(int handleFisier) override;
    bool executaComanda() override;
    int verificaRaspuns() override;
    // "2" the X report, "0" the Z report.
    void emiteRaport(const QString &tipRaport);

    static QString formateazaZecimale(const QString &valoare, const QString &separatorMii,
                                      const QString &separatorZecimal, int zecimale);
    // The register's product code of a department, unit and VAT rate; -1 when
    // none.
    static int codProdusCasaMarcat(int idModel, const QString &departament, const QString &um, const QString &cotaTva);

    QString codProdusComanda;
    QString vanzareComanda;
    QString coeficientComanda;
    QString valoareLinieUrmatoare;
    QString codClientComanda;

protected:
    QString textTrimisPentruLog() const override;

private:
    QString prefix() const;
};
