#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Seteaza/Modifica UIT factura": the UIT code of a document's transport
// declaration, kept in the document's row.
class TmodifUITFacturaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifUITFacturaFM(QWidget *parent = nullptr);
    ~TmodifUITFacturaFM() override;

    QLabel *Label1 = nullptr;
    QLineEdit *uitEB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    int idFactura = -1;
    int idDoc = -1;

    void salveazaBBClick();
};

TmodifUITFacturaFM *modifUITFacturaFM();
