/*
 * Declares the form that moves a product to another group, along with the ids it must be given.
 */
#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The group of a product in a warehouse, or in every warehouse that holds it.
class TmodifGrupaProdusFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifGrupaProdusFM(QWidget *parent = nullptr);
    ~TmodifGrupaProdusFM() override;

    // Selects the rows to change; it stays 0 until set from outside.
    int idReper = 0;
    // Used only while toateCB is unticked.
    int idGestiune = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLabel *gestLL;
    platform::ui::LookupCombo *grupaProdusDBLCB;
    QPushButton *adaugaGrupaBB;
    QCheckBox *toateCB;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    // Owned by the form; open it through deschideGrupe.
    platform::Query *grupaProdusQ;

    void deschideGrupe();
    void adaugaGrupaBBClick();
    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifGrupaProdusFM *modifGrupaProdusFM();
