#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The loyalty-card thresholds: from a value of purchases on, a card earns a
// discount (kept with a minus sign). Lists, adds, changes and deletes them.
class TlimiteCardFidelitateFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlimiteCardFidelitateFM(QWidget *parent = nullptr);
    ~TlimiteCardFidelitateFM() override;

    platform::ui::DbGrid *DBGrid1;
    QLineEdit *valoareCumparaturiEB;
    QLineEdit *discountEB;
    QCheckBox *modificaCB;
    QPushButton *salveazaBB;
    QPushButton *iesireBB;
    QPushButton *Image2;
    QMenu *PopupMenu1;
    platform::Query *Query1;

    void modificaCBClick();
    void salveazaBBClick();
    void Stergepozitiacurenta1Click();
    void incarcaPozitiaCurenta();

protected:
    void FormShow() override;

private:
    QWidget *m_campAnterior = nullptr;
};

TlimiteCardFidelitateFM *limiteCardFidelitateFM();
