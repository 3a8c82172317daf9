#pragma once

#include "cash/registruCasa.h"

// "Registrul de banca": the company's bank movements of a period in one
// currency, day by day with the balance before each day, the day's
// documents and totals and the closing balance, for one own bank account or
// all of them together. It is the cash book over the bank sources: other
// documents and payments flagged for the bank register, no daily takings.
class TregistruBancaFM : public TregistruCasaFM
{
    Q_OBJECT

public:
    explicit TregistruBancaFM(QWidget *parent = nullptr);
    ~TregistruBancaFM() override;

    platform::Query *emicontbancaTT = nullptr;
    platform::ui::LookupCombo *emicontbancaDBLCB = nullptr;
    QCheckBox *toateConturileCB = nullptr;

    void ListView1Click() override;
    // The account that restricts the lines and balances, 0 for all.
    int contAles() const;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

    QString surseLinii() const override;
    QString ordineLinii() const override;
    QString surseSold(const QString &comparatie) const override;
    void legaFiltru(platform::Query &q) const override;
    QString mesajFaraOperatiuni() const override;
    // Documents without a partner count in the balances but are no lines.
    bool soldFinalDinIstoric() const override { return true; }
    int latimeTextRaport() const override { return 30; }
    void completeazaFormular(TrapRegCasaFM *formular) override;

private:
    QString conditieCont(const QString &coloana) const;
};

TregistruBancaFM *registruBancaFM();
