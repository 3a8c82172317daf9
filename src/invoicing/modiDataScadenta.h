#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Modifica data scadenta": the days to due date and the due date of one
// invoice, each computed from the other and the invoice date.
class TmodiDataScadentaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodiDataScadentaFM(QWidget *parent = nullptr);
    ~TmodiDataScadentaFM() override;

    int idFactura = 0;
    QString nrFactura;

    QLabel *nrFacturaLL = nullptr;
    QLineEdit *dataFactEB = nullptr;
    QLabel *zileScadentaLL = nullptr;
    QLabel *dataScadentaLL = nullptr;
    QLineEdit *zileScadentaEB = nullptr;
    QLineEdit *dataScadentaEB = nullptr;
    QPushButton *salvareBB = nullptr;
    QPushButton *iesireBB = nullptr;

    void zileScadentaEBChange();
    void dataScadentaEBClick();
    void salvareBBClick();

protected:
    void FormShow() override;
};

TmodiDataScadentaFM *modiDataScadentaFM();
