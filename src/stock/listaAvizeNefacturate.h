#pragma once

#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}

// The delivery-note lines of a period with the quantity of each that was
// still not invoiced at the period's end, written to a spreadsheet:
// cumulated per product and price, one row per note line, or each note line
// followed by the invoice lines that invoiced it.
//
// listaAvizeNefacturate.cpp: the window, its filters and the temporary table.
// listaAvizeNefacturateExcel.cpp: the spreadsheet.
class TlistaAvizeNefacturateFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaAvizeNefacturateFM(QWidget *parent = nullptr);
    ~TlistaAvizeNefacturateFM() override;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QCheckBox *interneCB = nullptr;
    QCheckBox *filtruNumarCB = nullptr;
    QLabel *delanumarulLL = nullptr;
    QLineEdit *delanumarulEB = nullptr;
    QLabel *lanumarulLL = nullptr;
    QLineEdit *lanumarulEB = nullptr;
    QLineEdit *denFirmaEB = nullptr;
    QLineEdit *denProdusEB = nullptr;
    QCheckBox *detaliiFacturareCB = nullptr;
    QCheckBox *detaliiFacturareCompletCB = nullptr;
    QCheckBox *cumulatCB = nullptr;
    QPushButton *excelBB = nullptr;
    QPushButton *iesireBB = nullptr;

    // The report, in the order the export calls them; each true on success.
    bool verificaPerioada();
    bool creeazaTabelaVanzariExcel();
    bool incarcaLiniiAvize();

    void delaEBClick();
    void panalaEBClick();
    void filtruNumarCBClick();
    void cumulatCBClick();
    void detaliiFacturareCBClick();
    void iesireBBClick();
    void excelBBClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    // true when the number range takes part in the filter.
    bool filtruNumarActiv() const;
    platform::Query *vanzariQ = nullptr;
};

TlistaAvizeNefacturateFM *listaAvizeNefacturateFM();
