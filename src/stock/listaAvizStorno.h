#pragma once

#include "stock/listaStorno.h"

#include <QString>

class QLabel;

namespace platform {
class Database;
}

// The picker of the issued delivery-note line that a new reversal (storno)
// line cancels. The opener sets idReper, idGestiune and idFirma (and the
// client's name, the product's name and the warehouse caption), shows the
// window modally and reads the hand-back members when idReperAviz > 0.
// Leaving without a choice clears them. The picker writes nothing.
class TlistaAvizStornoFM : public TlistaStornoFM
{
    Q_OBJECT

public:
    explicit TlistaAvizStornoFM(QWidget *parent = nullptr);
    ~TlistaAvizStornoFM() override;

    // --- preset by the opener
    int idReper = 0;
    int idGestiune = 0;
    int idFirma = 0;

    // --- handed back
    int idReperAviz = 0;
    int idReperNir = 0;
    QString nrDocAviz;
    QString dataDocAviz;
    int pozAviz = 0;
    double pretFaraTva = 0;
    int faraTva = 0;
    double cantitateDisponibila = 0;
    QString idReperNirStorno;
    QString lot;
    QString dataExpirare;

    // --- controls
    QLabel *gestiuneaLL;

    void afiseazaBBClick() override;
    void afiseazaContinutAviz();
    void selecteazaBBClick() override;
    void preiaReperSelectat();
    void golesteSelectia() override;

    // What is left to reverse of an issued line: its quantity plus the
    // (negative) quantities of the lines reversing it, cancelled notes left
    // out. With lock, the line's row is locked until the transaction ends, so
    // that two reversals saved at once see each other.
    static double cantitateStornabila(platform::Database &db, int idReperAviz, bool blocheaza = false);

protected:
    void documentSchimbat() override;
    void denumireSchimbata() override;
};

TlistaAvizStornoFM *listaAvizStornoFM();
