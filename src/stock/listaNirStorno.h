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

// "Lista NIR-uri la care se face STORNO": the picker of the entry line that a
// new reversal line of a goods-received note cancels. The opener sets
// idReper, idGestiune and idFirma, shows the window modally and reads the
// hand-back members when idReperNir is not 0. It lists the supplier's notes
// and the transfer notes that brought the product into the warehouse; leaving
// without a choice clears the choice. The picker writes nothing.
class TlistaNirStornoFM : public platform::ui::Form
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
    void incarcaContinutNir();
    void selecteazaBBClick();
    void preiaReperSelectat();
    void golesteSelectia();
    void iesireBBClick();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool m_ales = false;
};

TlistaNirStornoFM *listaNirStornoFM();
