#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Lista Documente EMISE -  Facturi, Avize, Chitante": the documents issued
// in a period, by kind, gathered into the connection's temporary table
// facturiexcel and written to a spreadsheet.
class TlistaFacturiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TlistaFacturiFM(QWidget *parent = nullptr);
    ~TlistaFacturiFM() override;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QCheckBox *facturiServiciiCB = nullptr;
    QCheckBox *facturiMarfaCB = nullptr;
    QCheckBox *avizeCB = nullptr;
    QCheckBox *chitanteCB = nullptr;
    QCheckBox *proformeCB = nullptr;
    QCheckBox *blancoCB = nullptr;
    QCheckBox *excludeAnulateCB = nullptr;
    QLineEdit *firmaEB = nullptr;
    QPushButton *excelBB = nullptr;
    QPushButton *iesireBB = nullptr;

    bool creeazaTabelaFacturiExcel();
    bool incarcaDocumenteEmise();
    // The union of the ticked kinds (without its ORDER): exposed for the tests.
    QString construiesteSelectDocumente() const;
    void excelBBClick();
    void iesireBBClick();

protected:
    void FormShow() override;
};

TlistaFacturiFM *listaFacturiFM();
