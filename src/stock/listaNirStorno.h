#pragma once

#include "stock/listaStorno.h"

#include <QString>

// "Lista NIR-uri la care se face STORNO": the picker of the entry line that a
// new reversal line of a goods-received note cancels. The opener sets
// idReper, idGestiune and idFirma, shows the window modally and reads the
// hand-back members when idReperNir is not 0. It lists the supplier's notes
// and the transfer notes that brought the product into the warehouse; leaving
// without a choice clears the choice. The picker writes nothing.
class TlistaNirStornoFM : public TlistaStornoFM
{
    Q_OBJECT

public:
    explicit TlistaNirStornoFM(QWidget *parent = nullptr);
    ~TlistaNirStornoFM() override;

    // --- preset by the opener
    int idReper = 0;
    int idGestiune = 0;
    int idFirma = 0;

    // --- handed back
    int idReperNir = 0;
    QString nrDocNir;
    int pozNir = 0;
    double pretFurnizor = 0;
    double pretReceptie = 0;
    double cantitateMinima = 0; // minus what is left of the line
    QString lot;
    QString dataExpirare;


    void afiseazaBBClick() override;
    void incarcaContinutNir();
    void selecteazaBBClick() override;
    void preiaReperSelectat();
    void golesteSelectia() override;

protected:
    void documentSchimbat() override;
    void denumireSchimbata() override;
};

TlistaNirStornoFM *listaNirStornoFM();
