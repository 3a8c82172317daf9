#pragma once

#include "fiscal/casaMarcat.h"

// Activa registers of the new models (model 21): the "ZEKA" command file,
// printed by starting the maker's program on it.
class ActivaModelNou : public CasaMarcat
{
public:
    explicit ActivaModelNou(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    void initializeazaLinieComanda() override;
    int deschideFisierComanda() override;
    void inchideFisierComanda(int handleFisier) override;
    bool executaComanda() override;
    int verificaRaspuns() override;

    QString formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal);
    QString formateazaCantitate(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal,
                                int zecimale);
    static QString completeazaCuSpatii(const QString &text, int latime);
    void scrieMesajPublicitar(int handleFisier);

protected:
    // The Activa Royal twin shares the file with its own sale line and widths.
    ActivaModelNou(const SetariCasaMarcat &setari, int latimeImplicitaProdus);
    // Command code of a sale line; the new models also print the unit.
    QString codVanzare = QStringLiteral("Rp");
    bool cuUnitate = true;
    // Payment codes up to this one are printed with "Q".
    int codMaximQ = 9;
    // Characters of a free-text line on the receipt.
    int lungimeLinieText = 22;
    // The width of the payment method's name on a payment line.
    static constexpr int lungimeNumePlata = 10;
    // Writes the text in "P" lines of `lungime` characters each.
    void scrieTextInLinii(int handle, const QString &text, int lungime);
    // A negative line turned into a discount, or refused (false).
    bool transformaInRabat(const LinieBonFiscal &linie, int pozitie, bool pretNegativ);
    QString mii() const;
    QString zecimal() const;
    // The payment line of one payment; false when the payment writes none.
    virtual bool pregatestePlata(const PlataBonFiscal &plata);
};
