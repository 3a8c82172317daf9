#pragma once

#include "platform/ui/form.h"
#include "stock/listaStocuri.h"

#include <QList>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class ListView;
}

// "Situatie stocuri pe gestiuni": the stock at a date of the warehouses whose
// stock the user may see, for looking at other work points; shown beside
// the other windows. A reduced stock situation window: no cumulated view,
// no batch valuation, no stock card and no rebuild.
class TsituatieStocuriUserStocFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatieStocuriUserStocFM(QWidget *parent = nullptr);
    ~TsituatieStocuriUserStocFM() override;

    static constexpr int NumarColoaneStoc = 26;
    QList<int> pozitieColoana; // 0..25, every cell is reached through it

    QLineEdit *dataEB;
    QLineEdit *codProdusEB;
    QLineEdit *denProdusEB;
    QLabel *furnizorLL;
    QLineEdit *furnizorEB;
    QCheckBox *cautaInTimpRealCB;
    platform::ui::ListView *gestiuniLV;
    QRadioButton *pretNomenclatorRB;
    QRadioButton *pretIntrareRB;
    QRadioButton *pretFurnizorRB;
    QRadioButton *conformSetariRB;
    QCheckBox *laNivelDeFirmaCB;
    QCheckBox *stocZeroCB;
    QRadioButton *ordonareProdusCB;
    QRadioButton *ordonareCodCB;
    QRadioButton *ordonareGestiuneCB;
    QPushButton *afiseazaBB;
    QPushButton *BitBtn5;
    QPushButton *BitBtn1;
    platform::ui::ListView *stocLV;
    QMenu *stocPM;
    QAction *Seteazacoloanelecaresaaparainfisierulgenerat1;
    QAction *Refastoculareperulselectat1;
    QPushButton *iesireBB;

    void afiseazaBBClick();
    void afiseazaStocuri();
    void reafiseazaStocuri();
    bool asiguraGestiuniBifate();
    QString construiesteConditieGestiuniBifate(const QString &prefix) const;
    QString construiesteListaGestiuniBifate() const;
    QString compuneTextGestiuniBifate() const;
    QString compuneTextMetodaEvaluare() const;
    listaStocuri::Cerere cerereLista() const;
    void Seteazacoloanelecaresaaparainfisierulgenerat1Click();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void aplicaVizibilitati();
};

TsituatieStocuriUserStocFM *situatieStocuriUserStocFM();
