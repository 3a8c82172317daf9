#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
}

// "Stocuri marfa": the stock of products at a date beside their minimum and
// maximum, coloured when outside them, with sales and the last supplier; the
// limits are edited from a row.
class TsituatieStocAtentionareFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatieStocAtentionareFM(QWidget *parent = nullptr);
    ~TsituatieStocAtentionareFM() override;

    QLineEdit *Edit1;
    QPushButton *afiseazaBB;
    QCheckBox *firmeInchiseCB;
    platform::ui::DbGrid *DBGrid1;
    platform::Query *listaFirmeQ;
    platform::ui::ListView *gestiuniLV;
    QLineEdit *dataEB;
    QLineEdit *codProdusEB;
    QLineEdit *denumireProdusEB;
    QCheckBox *doarCeleCuSetareCB;
    QRadioButton *stocDepasitRB;
    QRadioButton *stocSubMinimRB;
    QRadioButton *nuEsteInLimiteRB;
    QRadioButton *toateRB;
    QRadioButton *toateFirmeleRB;
    QRadioButton *doarFirmaSelectataRB;
    QRadioButton *cumulatRB;
    QRadioButton *detaliatRB;
    QPushButton *afiseazaStocBB;
    QPushButton *BitBtn1;
    platform::ui::DbGrid *stocDBG;
    platform::Query *stocQ;
    QMenu *PopupMenu1;
    QAction *Seteazastocminimmaximlaprodusulselectat1;

    void afiseazaBBClick();
    void creeazaTabelaStocTmp();
    void incarcaSituatieStoc();
    void deschideModificareStocMinim();
    void doarCeleCuSetareCBClick();
    // The row's colour: red under its minimum, fuchsia over its maximum.
    QColor culoareRand(int rand) const;

protected:
    void FormShow() override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    QString conditieGestiuni() const;
    void alegeData();
};

TsituatieStocAtentionareFM *situatieStocAtentionareFM();
