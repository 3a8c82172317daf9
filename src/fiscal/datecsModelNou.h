#pragma once

#include "fiscal/datecsMP55.h"

// The newer Datecs registers (model 11): the Datecs file with prices always
// carrying a decimal point, the unit on sale lines, the buyer's fiscal code,
// and a closing total line in every file but reports.
class DatecsModelNou : public DatecsMP55
{
public:
    explicit DatecsModelNou(const SetariCasaMarcat &setari);

protected:
    QString pretPeLinie(const QString &pret, bool vanzare) const override;
    QString sfarsitVanzare() const override;
    bool cuLinieTotal() const override { return true; }
    QStringList argumente() const override;
    void scrieAntetBon(int handle, const BonFiscal &bon) override;
    int modelGrupeTva() const override { return 11; }
};
