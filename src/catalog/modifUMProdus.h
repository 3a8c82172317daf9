#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// Changes the unit of a product, and with it the unit of its document lines
// and stock movements (quantities are not converted).
class TmodifUMProdusFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifUMProdusFM(QWidget *parent = nullptr);
    ~TmodifUMProdusFM() override;

    int idReper = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLineEdit *umEB;
    platform::ui::LookupCombo *umNouaDBLCB;
    QPushButton *adaugaUMBB;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    platform::Query *umQ;

    void deschideUM();
    void adaugaUMBBClick();
    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifUMProdusFM *modifUMProdusFM();
