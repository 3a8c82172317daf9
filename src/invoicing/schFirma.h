#pragma once

#include "platform/ui/form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// Moves an issued invoice to another buyer or to another work point of one:
// the register sets the invoice and shows it; the operator searches the
// partners, picks a partner row (with one of its work points) and the bank
// account printed on the invoice, and saves.
class TschFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TschFirmaFM(QWidget *parent = nullptr);
    ~TschFirmaFM() override;

    int idFactura = 0;
    QString nrFactura; // shown in the question before saving

    QLabel *Label1 = nullptr; // set by the register
    QLineEdit *Edit1 = nullptr; // search by name (contains); kept between uses
    platform::Query *listaFirmeQ = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::Query *conturiBancaQ = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "SALVEZ Modificarea Factura-Firma"
    QPushButton *BitBtn2 = nullptr; // "IESIRE"
    QPushButton *afiseazaBB = nullptr; // hidden, run by code

    void afiseazaBBClick();
    void afiseazaConturiBancare();
    virtual void BitBtn1Click();
    void BitBtn2Click();
    // A work-point row is drawn bold.
    bool DBGrid1DrawColumnCell(int rand) const;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TschFirmaFM *schFirmaFM();
