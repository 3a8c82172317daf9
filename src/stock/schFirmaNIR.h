#pragma once

#include "invoicing/schFirma.h"

class QLineEdit;
class QPushButton;

namespace platform::ui {
class LookupCombo;
}

// Corrects the supplier document of a saved goods-received note: its
// supplier (creating the document when the note has none), date, series,
// kind and values, each by its own button and in its own transaction.
class TschFirmaNIRFM : public TschFirmaFM
{
    Q_OBJECT

public:
    explicit TschFirmaNIRFM(QWidget *parent = nullptr);

    int idfactura = 0;
    int iddoc = 0;
    QString nrNir;
    QString tipDocument;

    QLineEdit *dataEB = nullptr;
    QPushButton *modificaDataBT = nullptr;
    QLineEdit *seriaFacturiiEB = nullptr;
    QPushButton *modificaSeriaBT = nullptr;
    platform::Query *tipdocQ = nullptr;
    platform::ui::LookupCombo *tipDocLivDBLCB = nullptr;
    QPushButton *modificaTipDocBB = nullptr;
    QLineEdit *valfaratvaEB = nullptr;
    QLineEdit *tvaEB = nullptr;
    QLineEdit *totalEB = nullptr;
    QPushButton *Button1 = nullptr;

    void BitBtn1Click() override;
    void modificaDataBTClick();
    void modificaSeriaBTClick();
    void tipdocDSDataChange();
    void modificaTipDocBBClick();
    void calculeazaTotal();
    void Button1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TschFirmaNIRFM *schFirmaNIRFM();
