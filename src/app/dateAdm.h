#pragma once

#include "platform/ui/form.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class ListView;
class LookupCombo;
}

// First-run setup of a company database that has no issuing company yet:
// the administrator user, the issuing company, its bank accounts and the
// first invoice and delivery-note series. Everything is saved in one
// transaction; nothing is left behind when any step fails.
class TdateAdmFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TdateAdmFM(QWidget *parent = nullptr);
    ~TdateAdmFM() override;

    // Before showing: the user connected now, proposed as the administrator.
    void pregateste(const QString &utilizatorConectat);

    void adaugaContBBClick();
    void stergeContBBClick();
    void bancaNouaBBClick();
    void salveazaBBClick();
    void renuntaBBClick();

    // After closing: true when the setup was saved, and the administrator's name.
    bool salvat = false;
    QString utilizatorAdministrator;

    // The banks window, once it is built, is wired here: it returns the id of
    // the bank chosen there (0 when none).
    std::function<int()> bancaNoua;

    // Administrator.
    QLineEdit *utilizatorEB = nullptr;
    QLineEdit *parolaEB = nullptr;
    QLineEdit *confirmareParolaEB = nullptr;
    // Issuing company.
    QLineEdit *denumireEB = nullptr;
    QLineEdit *adresaEB = nullptr;
    platform::ui::LookupCombo *judetLCB = nullptr;
    QLineEdit *punctLucruEB = nullptr;
    QLineEdit *codFiscalEB = nullptr;
    QLineEdit *nrRegComEB = nullptr;
    QLineEdit *capitalSocialEB = nullptr;
    QCheckBox *platitorTvaCB = nullptr;
    // Bank accounts.
    platform::ui::LookupCombo *bancaLCB = nullptr;
    QLineEdit *codibanEB = nullptr;
    QPushButton *adaugaContBB = nullptr;
    QPushButton *stergeContBB = nullptr;
    QPushButton *bancaNouaBB = nullptr;
    platform::ui::ListView *conturiLV = nullptr;
    // First series.
    QLineEdit *serieFacturaEB = nullptr;
    QLineEdit *nrFacturaEB = nullptr;
    QLineEdit *serieAvizEB = nullptr;
    QLineEdit *nrAvizEB = nullptr;

    QPushButton *salveazaBB = nullptr;
    QPushButton *renuntaBB = nullptr;

protected:
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool verificaDatele();
    // Something was typed that closing without saving would lose.
    bool areDateIntroduse() const;
    void salveaza();

    platform::Query *judetQ = nullptr;
    platform::Query *bancaQ = nullptr;
    QString m_utilizatorConectat;
};

TdateAdmFM *dateAdmFM();

// The SCRAM-SHA-256 verifier PostgreSQL stores for a password: the role's
// password is sent to the server only in this hashed form.
QString verificatorParolaScram(const QString &parola);
