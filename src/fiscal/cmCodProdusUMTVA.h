/*
 * Declares the dialog that lists, adds and deletes the register product codes. FormShow opens its
 * queries and FormClose closes them, so the click handlers expect a form that is being shown.
 */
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

// The register product codes by model, VAT rate, unit and register department.
class TcmCodProdusUMTVAFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcmCodProdusUMTVAFM(QWidget *parent = nullptr);
    ~TcmCodProdusUMTVAFM() override;

    // The current row of this query is the one that StergevaloareTVA1Click deletes, so moving it
    // changes the target.
    platform::Query *tvaQ;
    platform::Query *cmModelQ;
    platform::Query *umQ;
    platform::Query *cotaTvaQ;
    platform::ui::DbGrid *tvaDBG;
    QMenu *PopupMenu1;
    QAction *StergevaloareTVA1;
    QPushButton *BitBtn4;
    platform::ui::LookupCombo *cmModelDBLCB;
    QLineEdit *departamentEB;
    QLineEdit *codProdusEB;
    platform::ui::LookupCombo *umDBLCB;
    platform::ui::LookupCombo *tvaDBLCB;
    QPushButton *BitBtn1;
    QPushButton *iesireBB;

    void BitBtn1Click();
    void StergevaloareTVA1Click();
    void BitBtn4Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TcmCodProdusUMTVAFM *cmCodProdusUMTVAFM();
