/*
 * Ties a searchable partner list to the limits of the selected partner, with a small panel for
 * entering an amount and its currency.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// "Stabileste limita creditare la firme": each partner's credit limit per
// currency, which the invoice window warns about.
class TlimitaCreditareFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlimitaCreditareFirmaFM(QWidget *parent = nullptr);
    ~TlimitaCreditareFirmaFM() override;

    QLineEdit *Edit1 = nullptr;
    QPushButton *afiseazaBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AdaugaModificalimitaexistenta1 = nullptr;
    QAction *Stergelimitadecreditarefaralimita1 = nullptr;
    QWidget *limitaCreditarePanel = nullptr;
    QLineEdit *valoareMaximaEB = nullptr;
    platform::ui::LookupCombo *valutaDBLCB = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *iesireBB = nullptr;
    // Its current row is the partner that the limits, the saving and the reloads refer to.
    platform::Query *firmeQ = nullptr;
    platform::Query *limiteQ = nullptr;
    // Opened when the panel is shown and closed after a successful save, so it is not open for the
    // whole life of the window.
    platform::Query *valutaQ = nullptr;

    void afiseazaBBClick();
    void afiseazaLimiteFirma();
    void AdaugaModificalimitaexistenta1Click();
    void BitBtn2Click();
    void salveazaLimita();
    void Stergelimitadecreditarefaralimita1Click();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    // Gives 0 when no partner is selected.
    int idFirmaCurenta() const;
};

TlimitaCreditareFirmaFM *limitaCreditareFirmaFM();
