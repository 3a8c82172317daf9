#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// Adds a currency to valuta.
class TmonedaNouaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmonedaNouaFM(QWidget *parent = nullptr);
    ~TmonedaNouaFM() override;

    // Set when the window closes: the code of the current row of the grid.
    QString codValutaSelectata;

    QLineEdit *codValutaEB = nullptr;
    QLineEdit *descrValutaEB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::Query *valutaQ = nullptr;

    void salveazaBBClick();
    void iesireBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TmonedaNouaFM *monedaNouaFM();
