/*
 * Declares a form where two ticked lists supply the pairs to save and a grid shows the stored
 * ones. Each loader picks its SQL by its check box, so it has to be called again after a change of
 * the box or of the links.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
}

// Links sales zones to counties; every save gives each partner of a linked
// county the zone of its county.
class TasociereZonaJudetFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TasociereZonaJudetFM(QWidget *parent = nullptr);
    ~TasociereZonaJudetFM() override;

    platform::ui::ListView *listaZonaLV = nullptr;
    QCheckBox *zonaNeasociateCB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AdaugaModificaZona1 = nullptr;
    platform::ui::ListView *listaJudetLV = nullptr;
    QCheckBox *judetNeasociateCB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Stergeasociereaselectata1 = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    // Feeds DBGrid1; saving walks all its rows and deleting takes its current row as the key.
    platform::Query *asocieriQ = nullptr;

    void incarcaZone();
    void incarcaJudete();
    void salveazaBBClick();
    void Stergeasociereaselectata1Click();
    void AdaugaModificaZona1Click();
    void iesireBBClick();

protected:
    void FormShow() override;
};

TasociereZonaJudetFM *asociereZonaJudetFM();
