#pragma once

#include "platform/ui/form.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Lista FACTURI EMISE la care se face STORNO": the picker of the issued
// invoice line that a new reversal line cancels. The opener sets the filters
// (product, warehouse, buyer and the two name boxes), shows the window
// modally and reads the results when idReperAvizStornat is 1 or more.
// Leaving without a choice clears them. The picker writes nothing.
class TlistaFacturaStornoFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaFacturaStornoFM(QWidget *parent = nullptr);
    ~TlistaFacturaStornoFM() override;

    // --- set by the opener
    int idReperFiltru = 0;
    int idGestiuneFiltru = 0;
    int idFirmaFiltru = 0;

    // --- handed back
    int idReperAvizStornat = 0;
    int idReperNirLot = 0;
    QString nrDocFactura;
    QString dataDocFactura;
    QString tipDocFactura;
    int pozitieFactura = 0;
    double pretLinie = 0;
    int faraTvaLinie = 0;
    QString umLinie;
    double cantitateRamasa = 0;
    QString idReperNirPozitie;
    QString lotLinie;
    QString dataExpirareLinie;

    QLineEdit *delaEB;
    QLineEdit *panalaEB;
    QPushButton *afiseazaBB;
    QLineEdit *beneficiarEB;
    QLineEdit *observatiiEB;
    platform::ui::DbGrid *DBGrid1;
    QLineEdit *denprodusEB;
    platform::ui::DbGrid *DBGrid2;
    QPushButton *selecteazaBB;
    QPushButton *iesireBB;
    platform::Query *nirVechiQ;
    platform::Query *continutNirQR;

    void afiseazaBBClick();
    void afiseazaPozitiiFactura();
    void nirVechiDSDataChange();
    void denprodusEBChange();
    void selecteazaBBClick();
    void DBGrid2DblClick();
    void preiaPozitiaSelectata();
    void golesteSelectia();
    void iesireBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool m_ales = false;
};

TlistaFacturaStornoFM *listaFacturaStornoFM();
