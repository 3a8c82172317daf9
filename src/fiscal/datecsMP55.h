#pragma once

#include "fiscal/casaMarcat.h"

// Datecs registers (model 1) driven through the maker's DATPRINT or FPRINT
// program, or a resident program that takes the same file.
class DatecsMP55 : public CasaMarcat
{
public:
    explicit DatecsMP55(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    void initializeazaLinieComanda() override;
    int deschideFisierComanda() override;
    void inchideFisierComanda(int handleFisier) override;
    bool executaComanda() override;
    int verificaRaspuns() override;
    // "X" or "Z".
    void emiteRaport(const QString &tipRaport);

    static QString formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal);
    static QString formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal, int zecimale);

protected:
    QString prefix() const;
    bool esteFprint() const;
    bool esteDatprint() const;
    // The price of "S" and "T" lines in the program's form.
    virtual QString pretPeLinie(const QString &pret, bool vanzare) const;
    // What follows ";0;0;" on a sale line.
    virtual QString sfarsitVanzare() const { return QString(); }
    // Closing total line before "F".
    virtual bool cuLinieTotal() const;
    // The program's arguments after its path.
    virtual QStringList argumente() const;
    // Written right after the header of a receipt.
    virtual void scrieAntetBon(int, const BonFiscal &) {}
    // The register model whose VAT groups the receipt uses.
    virtual int modelGrupeTva() const { return 1; }
    QString textTrimisPentruLog() const override;
};
