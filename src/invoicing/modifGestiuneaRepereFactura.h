#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QGroupBox;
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

// "Modificare gestiune repere facturate": moves one line, or every line, of an
// issued invoice's document to another warehouse, with the lines' stock
// movements.
class TmodifGestiuneaRepereFacturaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifGestiuneaRepereFacturaFM(QWidget *parent = nullptr);
    ~TmodifGestiuneaRepereFacturaFM() override;

    // Filled by the register.
    QLineEdit *nrFacturaEB = nullptr;
    QLineEdit *dataFacturaEB = nullptr;
    QLineEdit *beneficiarEB = nullptr;
    QLineEdit *iddocEB = nullptr;     // hidden
    QLineEdit *idfacturaEB = nullptr; // hidden

    platform::Query *repereQ = nullptr;    // the document's lines
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::Query *gestiuniQ = nullptr;  // the warehouses
    QMenu *PopupMenu1 = nullptr;
    QGroupBox *schimbaGestiuneGB = nullptr; // "Schimba gestiunea la pozitia selectata"
    platform::ui::LookupCombo *gestiuneDBLCB = nullptr;
    QCheckBox *toatePozitiileCB = nullptr;  // "La toate pozitiile din factura"
    QPushButton *modificaBB = nullptr;      // "Modifica"
    QPushButton *inchideBB = nullptr;       // "X"
    QPushButton *iesireBB = nullptr;

    // "Schimba gestiunea din care a fost facturat produsul": shows the panel.
    void Schimbagestiuneadincareafostfacturatprodusul1Click();
    void modificaBBClick();
    void inchideBBClick();
    void iesireBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void deschideRepere();
};

TmodifGestiuneaRepereFacturaFM *modifGestiuneaRepereFacturaFM();
