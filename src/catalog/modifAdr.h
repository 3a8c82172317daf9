#pragma once

#include "catalog/modifFirmaBaza.h"

class QLabel;
class QLineEdit;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}
// Corrects the address, locality and county of a saved partner.
class TmodifAdrFM : public TmodifFirmaBaza
{
    Q_OBJECT

public:
    explicit TmodifAdrFM(QWidget *parent = nullptr);

    QLabel *adrFirmaLL = nullptr;
    QLabel *localitateaLL = nullptr;
    QLineEdit *modifAdrEB = nullptr;
    QLineEdit *modifLocalitateaEB = nullptr;
    platform::ui::LookupCombo *judetDBLCB = nullptr;
    platform::Query *judetQ = nullptr;

    // Opens the county list and chooses the partner's county.
    void deschideJudete(const QString &codJudet);
    void salvezBBClick();

protected:
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifAdrFM *modifAdrFM();
