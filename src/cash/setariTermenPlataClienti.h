#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// "Stabileste termene de plata clienti": each partner's standing payment
// term (days after the invoice date, or a day of the next month) and the
// payment method its invoices are proposed.
class TsetariTermenPlataClientiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsetariTermenPlataClientiFM(QWidget *parent = nullptr);
    ~TsetariTermenPlataClientiFM() override;

    QLineEdit *Edit1 = nullptr;
    QPushButton *afiseazaBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Stergelimitadecreditarefaralimita1 = nullptr;
    QAction *Stergetermeneledeplatapentrufirmaselectata1 = nullptr;
    QLineEdit *zileEB = nullptr;
    QLineEdit *ziDinLunaEB = nullptr;
    platform::ui::LookupCombo *modPlataDBLCB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *listaQ = nullptr;
    platform::Query *modPlataQ = nullptr;

    void afiseazaBBClick();
    void afiseazaTermenFirma();
    void BitBtn2Click();
    void salveazaTermenPlata();
    void Stergelimitadecreditarefaralimita1Click();
    void Stergetermeneledeplatapentrufirmaselectata1Click();
    void BitBtn1Click();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void redeschideLaRand();
};

TsetariTermenPlataClientiFM *setariTermenPlataClientiFM();
