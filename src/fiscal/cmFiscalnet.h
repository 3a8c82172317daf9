#pragma once

#include "fiscal/casaMarcat.h"

// Registers driven through the FiscalNet program (model 12): one command per
// line, fields joined by "^", numbers in whole hundredths and thousandths.
// The program (or its resident service) leaves an answer file whose presence
// and size decide.
class CMFiscalnet : public CasaMarcat
{
public:
    explicit CMFiscalnet(const SetariCasaMarcat &setari);

    bool emiteBonFiscal(const BonFiscal &bon) override;
    void scrieComanda(int handleFisier, int indexLinie) override;
    void initializeazaLinieComanda() override;
    bool executaComanda() override;
    int verificaRaspuns() override;
    // "X" or "Z"; another kind is written as its bare code.
    void emiteRaport(const QString &tipRaport);

    // `textComanda` as "TL" lines of at most `maxLungimeMesajPublicitar` characters.
    void scrieTextPeLinii(int handleFisier);
    // The company's receipt message as "TL" lines.
    void scrieMesajPublicitar(int handleFisier);

    // Whole hundredths, "-" kept; two blanks (after a warning) when the price
    // has more than 9 characters.
    static QString formateazaPret(const QString &valoare, const QString &separatorMii, const QString &separatorZecimal);
    // Whole 10^-n units, never signed.
    static QString formateazaCantitate(const QString &valoare, const QString &separatorMii,
                                       const QString &separatorZecimal, int zecimale);
};
