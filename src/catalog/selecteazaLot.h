#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The batches of the goods-received lines with the quantity of each still in
// stock. The caller presets the product, the warehouse and the batch text; the
// row current when the window closes is handed back in lotAles,
// idReperNirAles and dataExpirareAleasa.
class TselecteazaLotFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TselecteazaLotFM(QWidget *parent = nullptr);
    ~TselecteazaLotFM() override;

    int idReperFiltru = 0;
    int idGestiuneFiltru = 0;

    QString lotAles;
    QString idReperNirAles;
    QString dataExpirareAleasa;

    QLineEdit *lotEB;
    QCheckBox *stocLotZeroCB;
    platform::ui::DbGrid *DBGrid1;
    QPushButton *BitBtn3;
    platform::Query *listaLotQ;

    void filtreazaLoturi();
    void aplicaFiltre();
    void lotEBChange();
    void stocLotZeroCBClick();
    void listaLotDSDataChange();
    void DBGrid1DblClick();
    void BitBtn3Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void deschideLista();
    QString m_tiparLot = QStringLiteral("%%");
};

TselecteazaLotFM *selecteazaLotFM();
