/*
 * Declares a form with two text boxes, two grids, two queries and four buttons. Its pointers start
 * as null, so nothing may use them before they are assigned. The handlers are plain public
 * methods, not slots, so a button reaches one only through a connection made in code.
 */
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

// Gives each unit of measure of the program the unit code of the e-invoice profile.
class TasociereUMROFacturaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TasociereUMROFacturaFM(QWidget *parent = nullptr);
    ~TasociereUMROFacturaFM() override;

    QLineEdit *codEB = nullptr;
    QLineEdit *descriereEB = nullptr;
    platform::ui::DbGrid *umEDIDBG = nullptr;
    platform::ui::DbGrid *asociereumEDIDBG = nullptr;
    QPushButton *adaugaBB = nullptr;
    QPushButton *stergeBB = nullptr;
    QPushButton *exportaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *umEDIQ = nullptr;
    platform::Query *asociereumEDIQ = nullptr;

    void filtreazaCoduriUnitati();
    void adaugaBBClick();
    void stergeBBClick();
    void exportaBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TasociereUMROFacturaFM *asociereUMROFacturaFM();
