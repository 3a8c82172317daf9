#pragma once

#include "cash/chitantaComun.h"

// "Preluare CHITANTE": one cash receipt for a free text or for one issued
// invoice named by its number and date, or a blank receipt.
class TchitantaFM : public TchitantaBazaFM
{
    Q_OBJECT

public:
    explicit TchitantaFM(QWidget *parent = nullptr);
    ~TchitantaFM() override;

    QLineEdit *facturaSeriaEB = nullptr;
    QLineEdit *dataFacturaEB = nullptr;
    QLabel *dinDataLL = nullptr;

    // The invoice fields against the selected partner; false when they are
    // empty or name no invoice of that partner (then it says so).
    bool verificaSeriaDataFactura();
    void dataFacturaEBClick();

protected:
    void FormActivate() override;
    bool verificaChitanta() override;
    void completeazaFacturi(DateChitanta &date) override;
    QString reprezentandTiparit() const override;
    void golesteCampuriProprii() override;

private:
    int idFacturaGasita();
};

TchitantaFM *chitantaFM();
