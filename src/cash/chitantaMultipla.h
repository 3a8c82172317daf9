#pragma once

#include "cash/chitantaComun.h"

class QAction;
class QMenu;

// One cash receipt for several issued invoices of a customer, the amount
// distributed over the ticked invoices, or an advance tied to none.
class TchitantaMultiplaFM : public TchitantaBazaFM
{
    Q_OBJECT

public:
    explicit TchitantaMultiplaFM(QWidget *parent = nullptr);
    ~TchitantaMultiplaFM() override;

    platform::ui::ListView *listaFacturiNeincasateLV = nullptr;
    QCheckBox *marcateIncasateCB = nullptr;
    QPushButton *repartizeazaIncasareBB = nullptr;
    QMenu *meniuSuma = nullptr;
    QAction *distribuieBifateMI = nullptr;
    QAction *distribuieOrdineMI = nullptr;
    QMenu *meniuLista = nullptr;
    QAction *marcheazaIncasataMI = nullptr;

    void calculeazaSumaBifate();
    void compuneTextReprezentand();
    void repartizeazaLaFacturileBifate();
    void repartizeazaInOrdineaAfisarii();
    bool verificaRepartizare();
    // The invoice the receipt document is linked to: the one ticked row
    // whose whole remainder it pays, dated as the receipt; else 0.
    int idFacturaAchitataIntegral();
    void listaFacturiNeincasateLVClick();
    void marcheazaFacturaIncasataClick();
    void incarcaFacturi();

protected:
    void FormActivate() override;
    bool verificaChitanta() override;
    void completeazaFacturi(DateChitanta &date) override;
    void firmaSchimbata() override;
    void dupaSalvare() override;
    void leiEBExit() override;
};

TchitantaMultiplaFM *chitantaMultiplaFM();
