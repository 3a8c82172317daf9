#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The product names translated into the print languages: every name of the
// catalogue with its translation in the chosen language (or in all of them),
// searched by words, translated one at a time and exported to a spreadsheet.
class TtraducereNomenclatorFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TtraducereNomenclatorFM(QWidget *parent = nullptr);
    ~TtraducereNomenclatorFM() override;

    platform::ui::LookupCombo *limbaDBLCB = nullptr;
    QLineEdit *cautaReperEB = nullptr;
    QCheckBox *toateLimbileCB = nullptr;
    platform::ui::DbGrid *traducereDBG = nullptr;
    QLabel *denreperLL = nullptr;
    QLabel *traducereLL = nullptr;
    QLineEdit *denreperTradusaEB = nullptr;
    QPushButton *BitBtn2 = nullptr; // save
    QPushButton *BitBtn1 = nullptr; // "Exporta in fisier"
    QPushButton *iesireBB = nullptr;
    platform::Query *limbiQ = nullptr;
    platform::Query *traducereQ = nullptr;

    // The language chosen in the list.
    QString limbaAleasa() const;
    void construiesteLista();
    void afiseazaRandCurent();
    void BitBtn2Click();
    void BitBtn1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TtraducereNomenclatorFM *traducereNomenclatorFM();
