#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// The fraction of a product (how many smaller units one unit holds) and the
// unit of that fraction.
class TmodifFractieFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifFractieFM(QWidget *parent = nullptr);
    ~TmodifFractieFM() override;

    int idReper = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLineEdit *fractieEB;
    QLineEdit *umFractieEB;
    QLineEdit *fractieNouEB;
    platform::ui::LookupCombo *umNouaDBLCB;
    QPushButton *adaugaUMBB;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    platform::Query *umQ;

    void deschideUM();
    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifFractieFM *modifFractieFM();
