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

// The invoices of a period with their discounts, their collections and the
// payment methods of the fiscal receipts that paid them; sortable, exported
// to a spreadsheet.
class TlistaFacturiCuDiscountFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaFacturiCuDiscountFM(QWidget *parent = nullptr);
    ~TlistaFacturiCuDiscountFM() override;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QPushButton *excelBB = nullptr;
    QPushButton *BitBtn4 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::Query *frazaQ = nullptr;
    QPushButton *iesireBB = nullptr;

    void excelBBClick();
    void DBGrid1TitleClick(int coloana);
    void BitBtn4Click();
    void iesireBBClick();

protected:
    void FormShow() override;

private:
    void seteazaPerioada();
    QString m_sqlBaza;
};

TlistaFacturiCuDiscountFM *listaFacturiCuDiscountFM();
