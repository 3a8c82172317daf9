#pragma once

#include "platform/ui/form.h"

class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "TVA": every VAT rate, expired ones too; the rate clicked last or current
// when the window closes is handed back.
class TalegTvaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TalegTvaFM(QWidget *parent = nullptr);
    ~TalegTvaFM() override;

    double cotaTvaAleasa = 0;

    platform::Query *tvaQ = nullptr;
    platform::ui::DbGrid *tvaDBG = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    double cotaCurenta() const;
};

TalegTvaFM *alegTvaFM();
