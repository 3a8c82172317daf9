#pragma once

#include "platform/ui/form.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}

// Opens a partner's period of VAT on collection on a start date, or closes
// the selected period on an end date; the partner's invoices issued on
// delivery notes after the date are marked or unmarked in the same transaction.
class TprelClientiDataTVALaIncasareFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelClientiDataTVALaIncasareFM(QWidget *parent = nullptr);
    ~TprelClientiDataTVALaIncasareFM() override;

    // Set by the opener: the partner, its period selected in the opener's
    // list (0 when none) and that list, refreshed after a save.
    int idFirma = 0;
    QString denFirma;
    int idFirmaTvaLaIncasare = 0;
    platform::Query *perioadeQ = nullptr;

    QLabel *pentruFirmaLL = nullptr;
    QCalendarWidget *CalendarX = nullptr;
    QRadioButton *dataIncepereRB = nullptr;
    QRadioButton *dataFinalizareRB = nullptr;
    QCheckBox *toateCB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *iesireBB = nullptr;

    void BitBtn1Click();

protected:
    void FormShow() override;

private:
    void evidentiazaModul();
};

TprelClientiDataTVALaIncasareFM *prelClientiDataTVALaIncasareFM();
