#pragma once

#include "stock/situatieStocFirme.h"

class QAction;
class QCheckBox;

// "Stocuri marfa pe furnizori": the stock at a date of the products linked
// to a supplier, spread over their newest goods-received lines with the
// supplier documents behind them and what is left to pay; the removal of
// product-supplier links.
class TsituatieStocFurnizoriFM : public TsituatieStocFirmeFM
{
    Q_OBJECT

public:
    explicit TsituatieStocFurnizoriFM(QWidget *parent = nullptr);
    ~TsituatieStocFurnizoriFM() override;

    QCheckBox *produseleFaraFurnizoriCB;
    QCheckBox *totiFurnizoriiCB;
    QAction *Asociazafurnizorulselectatlaprodusulselectat1;
    QAction *Asociazafurnizorullatoateproduseledinlista1;
    QAction *StergeasociereaReperFurnizorlareperulselectat1;
    QAction *StergeTOTIFURNIZORIIasociatilareperulseelctat1;
    QAction *StergeTOATEREPERELEasociatelafurnizorulselectat1;
    QAction *StergeTOATEASOCIERILEReperFurnizor1;
    QAction *Situatieplatifacturi1;
    QAction *Situatiestocfisademagazieprodus1;
    QAction *ListaasociereProdusFurnizor1;

    void afiseazaBBClick() override;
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

private:
    int idFirmaCurenta() const;
};

TsituatieStocFurnizoriFM *situatieStocFurnizoriFM();
