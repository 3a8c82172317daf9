#pragma once

#include "platform/ui/form.h"

class QLabel;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// Moves a saved goods-received note, its lines and its stock entries to
// another warehouse, while the note is inside the correction interval
// (option 16).
class TnirVechiModifGestiuneFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TnirVechiModifGestiuneFM(QWidget *parent = nullptr);

    int iddoc = 0; // the note; set by the opener, 0 once the window closes

    QLabel *numarLL = nullptr;
    QLabel *dataLL = nullptr;
    QLabel *gestiuneaLL = nullptr;
    platform::Query *gestiuneQ = nullptr;
    platform::ui::LookupCombo *DBLookupComboBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void afiseazaDateNir(int idDoc);
    void modificaGestiunea();
    void BitBtn1Click();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TnirVechiModifGestiuneFM *nirVechiModifGestiuneFM();

// "Intervalul de " N " zile permis pentru corectii s-a depasit!": the value of
// option 16 as the messages show it.
QString valoareIntervalCorectii();
