#pragma once

#include "stock/corectieNirSalvat.h"

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// Moves a saved goods-received note, its lines and its stock entries to
// another warehouse, while the note is inside the correction interval
// (option 16).
class TnirVechiModifGestiuneFM : public TcorectieNirSalvatFM
{
    Q_OBJECT

public:
    explicit TnirVechiModifGestiuneFM(QWidget *parent = nullptr);

    platform::Query *gestiuneQ = nullptr;
    platform::ui::LookupCombo *DBLookupComboBox1 = nullptr;

    void afiseazaDateNir(int idDoc);
    void modificaGestiunea();
    void BitBtn1Click() override;

protected:
    void FormShow() override;
    void FormActivate() override;
};

TnirVechiModifGestiuneFM *nirVechiModifGestiuneFM();
