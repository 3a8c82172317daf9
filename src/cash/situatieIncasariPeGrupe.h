#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
}

// "Situatia incasarilor pe grupe de produs vandute": the goods invoiced in a
// period split by product group and VAT rate, each part with its share of
// the invoice's collections.
class TsituatieIncasariPeGrupeFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsituatieIncasariPeGrupeFM(QWidget *parent = nullptr);
    ~TsituatieIncasariPeGrupeFM() override;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QLineEdit *beneficiarEB = nullptr;
    QLineEdit *denProdusEB = nullptr;
    platform::ui::ListView *grupeProdusLV = nullptr;
    QPushButton *BitBtn2 = nullptr;
    platform::ui::DbGrid *listaDBG = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *listaQ = nullptr;

    void BitBtn2Click();
    void BitBtn1Click();
    QString subtitluExport() const;

protected:
    void FormShow() override;
};

TsituatieIncasariPeGrupeFM *situatieIncasariPeGrupeFM();
