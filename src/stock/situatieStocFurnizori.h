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

// "Stocuri marfa pe furnizori": the stock at a date of the products linked
// to a supplier, spread over their newest goods-received lines with the
// supplier documents behind them and what is left to pay; the removal of
// product-supplier links.
class TsituatieStocFurnizoriFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatieStocFurnizoriFM(QWidget *parent = nullptr);
    ~TsituatieStocFurnizoriFM() override;

    QLineEdit *Edit1;
    QPushButton *afiseazaBB;
    QCheckBox *firmeInchiseCB;
    platform::ui::DbGrid *DBGrid1;
    platform::Query *listaFirmeQ;
    QLineEdit *dataEB;
    QLineEdit *codProdusEB;
    QLineEdit *denumireProdusEB;
    platform::ui::ListView *gestiuniLV;
    QCheckBox *produseleFaraFurnizoriCB;
    QCheckBox *totiFurnizoriiCB;
    QRadioButton *cumulatRB;
    QRadioButton *detaliatRB;
    QPushButton *afiseazaStocBB;
    platform::ui::DbGrid *stocDBG;
    platform::Query *stocQ;
    QPushButton *BitBtn1;
    QMenu *PopupMenu1;
    QAction *Asociazafurnizorulselectatlaprodusulselectat1;
    QAction *Asociazafurnizorullatoateproduseledinlista1;
    QAction *StergeasociereaReperFurnizorlareperulselectat1;
    QAction *StergeTOTIFURNIZORIIasociatilareperulseelctat1;
    QAction *StergeTOATEREPERELEasociatelafurnizorulselectat1;
    QAction *StergeTOATEASOCIERILEReperFurnizor1;
    QAction *Situatieplatifacturi1;
    QAction *Situatiestocfisademagazieprodus1;
    QAction *ListaasociereProdusFurnizor1;

    void afiseazaBBClick();
    void afiseazaStocFurnizor();
    // Computes stocurifurnizortmp; the statement that lists it, "" when the
    // table cannot be created.
    QString incarcaStocFurnizorLaData();
    bool creeazaTabelaStocFurnizor();
    QString compuneFiltruGestiuniBifate(const QString &alias) const;
    // Deletes the links of the current stock row's product and/or of the
    // current supplier (every link with toate), then computes the list again.
    void stergeAsocieri(bool dupaReper, bool dupaFirma, bool toate = false);
    void Situatiestocfisademagazieprodus1Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void alegeData();
    int idFirmaCurenta() const;
};

TsituatieStocFurnizoriFM *situatieStocFurnizoriFM();
