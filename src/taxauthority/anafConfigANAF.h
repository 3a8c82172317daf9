#pragma once

#include "platform/ui/form.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}
namespace conector {
class Cerere;
class PanouStatus;
}

// The tax authority's OAuth clients of the two services and the tokens the
// connector holds for them: a client is recorded, a token asked for,
// prolonged and revoked through the connector.
class TanafConfigANAFFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TanafConfigANAFFM(QWidget *parent = nullptr);
    ~TanafConfigANAFFM() override;

    bool conectorPornit = false;
    // Opens the tax authority's authorisation page (the desktop's browser,
    // where the user's digital certificate is); tests put a recorder here.
    std::function<void(const QString &adresa)> deschideAutorizare;
    // How long a token prolongation may take before the list is read again.
    int asteptareReinnoireMs = 15000;

    QComboBox *serviciuCB = nullptr;
    QLineEdit *denumireAplicatieEB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QWidget *panelClientSecretANAF = nullptr;
    QLineEdit *callbackUrlEB = nullptr;
    QLineEdit *clientIdEB = nullptr;
    QLineEdit *clientSecretEB = nullptr;
    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QPushButton *closePanelClientSecretANAF = nullptr;
    QCheckBox *toateTokeneleCB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Stergeconfigurareaselectata1 = nullptr;
    QLabel *mesajLL = nullptr;
    QPushButton *refreshTokenBB = nullptr;
    QPushButton *revokeTokenBB = nullptr;
    QPushButton *genereazaTokenBB = nullptr;
    conector::PanouStatus *panelStatusServer = nullptr;
    platform::ui::DbGrid *anaf_tokenDBGrid = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *anaf_configQ = nullptr;
    platform::Query *anaf_tokenQ = nullptr;

    void serviciuCBChange();
    void salveazaBBClick();
    void Stergeconfigurareaselectata1Click();
    void anaf_configDSDataChange();
    void toateTokeneleCBClick();
    void genereazaTokenBBClick();
    void refreshTokenBBClick();
    void revokeTokenBBClick();
    void BitBtn4Click();
    void denumireAplicatieEBDblClick();
    void closePanelClientSecretANAFClick();
    void delaEBClick();
    void panalaEBClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void verificaStatusBBClick();

    void completeazaValoriImplicite();
    bool valideazaConfigurare();
    void incarcaTokene();
    QString genereazaStare();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void seteazaConector(bool pornit);
    conector::Cerere *m_cerere = nullptr;
};

TanafConfigANAFFM *anafConfigANAFFM();
