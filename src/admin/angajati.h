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

// The employees (angajat): added, corrected and, while nothing refers to
// them, deleted. An employee who left keeps his row with the leaving date.
class TangajatiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TangajatiFM(QWidget *parent = nullptr);
    ~TangajatiFM() override;

    // Empties the boxes for a new employee.
    void adaugaBBClick();
    // Saves the boxes: a new employee, or the selected one corrected.
    void salveazaBBClick();
    void stergeBBClick();
    void inchideBBClick();
    void incarcaAngajatulCurent();

    platform::Query *angajatQ = nullptr;
    platform::ui::DbGrid *angajatiDBG = nullptr;
    QLineEdit *numeEB = nullptr;
    QLineEdit *prenumeEB = nullptr;
    QLineEdit *cnpEB = nullptr;
    QLineEdit *dataLichidareEB = nullptr;
    QPushButton *adaugaBB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *stergeBB = nullptr;
    QPushButton *inchideBB = nullptr;

    // 0 while a new employee is typed.
    int idAngajatCurent = 0;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void redeschide(int idAng);
};

TangajatiFM *angajatiFM();
