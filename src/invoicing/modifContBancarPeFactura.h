#pragma once

#include "platform/ui/form.h"

class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Modifica cont bancar pe factura": the issuer bank account printed on an
// issued invoice is replaced by one of the issuer's accounts valid today.
class TmodifContBancarPeFacturaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifContBancarPeFacturaFM(QWidget *parent = nullptr);
    ~TmodifContBancarPeFacturaFM() override;

    int idFactura = 0;

    platform::Query *facturaQ = nullptr; // the invoice with its account
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::Query *conturiQ = nullptr; // the issuer's accounts valid today
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *iesireBB = nullptr;

    // "Asociaza contul la factura": the account under the cursor.
    void Asociazacontullafactura1Click();
    void iesireBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodifContBancarPeFacturaFM *modifContBancarPeFacturaFM();
