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
// Changes the sales zone of a saved partner (nothing chosen: none).
class TmodifZonaFirmaFM : public TmodifFirmaBaza
{
    Q_OBJECT

public:
    explicit TmodifZonaFirmaFM(QWidget *parent = nullptr);

    QLabel *adrFirmaLL = nullptr;
    QLabel *zonaLL = nullptr;
    platform::ui::LookupCombo *zonaDBLCB = nullptr;
    platform::Query *zonaQ = nullptr;

    // Opens the zone list; the lookup keeps the zone chosen at the last use.
    void deschideZone();
    void salvezBBClick();

protected:
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifZonaFirmaFM *modifZonaFirmaFM();
