#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The tariff code and the country of origin of a product, or of every
// product of the catalogue's current list.
class TmodifCodTARICFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifCodTARICFM(QWidget *parent = nullptr);
    ~TmodifCodTARICFM() override;

    // Preset by the catalogue before showing.
    int idReper = 0;
    // Sets the product and its current code and country into the window.
    void pregateste(int idReperAles);

    QLineEdit *codProdusEB = nullptr;
    QLineEdit *denumireProdusEB = nullptr;
    QLineEdit *codTaricEB = nullptr;
    QLineEdit *denumireTaricEB = nullptr;
    QLineEdit *taraOrigineEB = nullptr;
    platform::ui::LookupCombo *coduriTARICDBLCB = nullptr;
    QPushButton *adaugaCodBB = nullptr;
    QCheckBox *stergeCodCB = nullptr;
    QCheckBox *toateCodCB = nullptr;
    QPushButton *modificaCodBB = nullptr;
    platform::ui::LookupCombo *taraDBLCB = nullptr;
    QPushButton *adaugaTaraBB = nullptr;
    QCheckBox *stergeTaraCB = nullptr;
    QCheckBox *toateTaraCB = nullptr;
    QPushButton *modificaTaraBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *coduriTARICQ = nullptr;
    platform::Query *taraQ = nullptr;

    void modificaCodBBClick();
    void modificaTaraBBClick();
    void adaugaCodBBClick();
    void adaugaTaraBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    // The products the change goes to: the preset one, or the catalogue's list.
    QList<int> produse(bool toate);
};

TmodifCodTARICFM *modifCodTARICFM();
