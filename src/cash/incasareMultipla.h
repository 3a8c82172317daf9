#pragma once

#include "cash/incasare.h"

class QAction;
class QCheckBox;
class QMenu;

namespace platform::ui {
class ListView;
}

// A collection document made outside the program spread over several
// issued invoices of the paying partner, or over none (an advance). The
// document's currency may differ from an invoice's: each row keeps the
// amount in the document's currency, the rate and its equivalent in the
// invoice's currency.
class TincasareMultiplaFM : public TincasareFM
{
    Q_OBJECT

public:
    explicit TincasareMultiplaFM(QWidget *parent = nullptr);
    ~TincasareMultiplaFM() override;

    enum Coloana { MonedaIncasare = 8, Curs = 9, Echivalent = 10 };

    int nrFacturiBifate = 0;
    QLabel *cursSchimbLL = nullptr;
    QLineEdit *cursSchimbEB = nullptr;
    QLabel *cursSchimb2LL = nullptr;
    platform::ui::ListView *listaFacturiNeincasateLV = nullptr;
    QCheckBox *marcateIncasateCB = nullptr;
    QPushButton *repartizeazaIncasareBB = nullptr;
    QMenu *meniuLista = nullptr;
    QAction *marcheazaIncasataMI = nullptr;
    QAction *ajusteazaMI = nullptr;
    QMenu *meniuSuma = nullptr;
    QAction *distribuieBifateMI = nullptr;

    QString monedaFacturilorBifate();
    void afiseazaCursSchimb();
    void calculeazaSumaBifate();
    void repartizeazaLaFacturileBifate();
    bool verificaRepartizare();
    void compuneTextReprezentand();
    void ajusteazaColoaneValuta();
    void ajusteazaEchivalent();
    void listaFacturiNeincasateLVClick();
    void incarcaFacturi();

    void firmaSchimbata() override;
    bool verificaIncasare() override;
    void salveazaBBClick() override;
    void golesteCampuri() override;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    double curs();
    double deIncasatInMoneda(int rand);
    void coloreaza();
};

TincasareMultiplaFM *incasareMultiplaFM();
