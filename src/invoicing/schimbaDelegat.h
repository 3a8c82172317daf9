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
class LookupCombo;
}

// Changes the delegate and the vehicle of a document already issued: the
// registers of invoices, delivery notes, custody notes and customer orders
// set the document and show it. A delegate not in the list yet is added.
class TschimbaDelegatFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TschimbaDelegatFM(QWidget *parent = nullptr);
    ~TschimbaDelegatFM() override;

    int idDoc = -1;     // a delivery or custody note; negative: by invoice
    int idFactura = 0;  // used when idDoc is negative
    int idFirma = 0;    // the document's partner, filters the picker
    QString nrDocument; // shown in the question before saving

    QLabel *Label1; // title
    QLineEdit *numeDelegEB;
    QLineEdit *prenDelegEB; // hidden
    QLineEdit *serieBuletinEB;
    QLineEdit *nrBuletinEB;
    platform::ui::LookupCombo *transportLCB;
    QLineEdit *nrTranspEB;
    QPushButton *BitBtn3; // "Alege delegat din lista"
    QPushButton *BitBtn1; // "SALVEZ Modificarea Factura-Delegat"
    QPushButton *BitBtn2; // "IESIRE"

    platform::Query *mijlTranspQ;

    // The id of the delegate of the boxes, added when missing; -1 after a
    // failed insert (told to the user).
    int gasesteSauAdaugaDelegat();

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TschimbaDelegatFM *schimbaDelegatFM();
