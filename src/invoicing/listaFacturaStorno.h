#pragma once

#include "stock/listaStorno.h"

#include <QString>

// "Lista FACTURI EMISE la care se face STORNO": the picker of the issued
// invoice line that a new reversal line cancels. The opener sets the filters
// (product, warehouse, buyer and the two name boxes), shows the window
// modally and reads the results when idReperAvizAles is 1 or more.
// Leaving without a choice clears them. The picker writes nothing.
class TlistaFacturaStornoFM : public TlistaStornoFM
{
    Q_OBJECT

public:
    explicit TlistaFacturaStornoFM(QWidget *parent = nullptr);
    ~TlistaFacturaStornoFM() override;

    // --- set by the opener
    int idReperCautat = 0;
    int idGestiuneCautata = 0;
    int idFirmaCautata = 0;

    // --- handed back
    int idReperAvizAles = 0;
    int idReperNirAles = 0;
    QString nrDocAles;
    QString dataDocAles;
    QString tipDocFactura;
    int pozitieAleasa = 0;
    double pretAles = 0;
    int faraTvaAles = 0;
    QString umAleasa;
    double cantitateDeStornat = 0;
    QString idReperNirLotAles;
    QString lotAles;
    QString dataExpirareAleasa;

    void afiseazaBBClick() override;
    void afiseazaPozitiiFactura();
    void nirVechiDSDataChange();
    void denprodusEBChange();
    void selecteazaBBClick() override;
    void DBGrid2DblClick();
    void preiaPozitiaSelectata();
    void golesteSelectia() override;

protected:
    void documentSchimbat() override { nirVechiDSDataChange(); }
    void denumireSchimbata() override { denprodusEBChange(); }
    void linieActivata() override { DBGrid2DblClick(); }
};

TlistaFacturaStornoFM *listaFacturaStornoFM();
