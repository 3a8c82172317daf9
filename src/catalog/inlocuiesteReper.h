#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
}

// Moves every document line and stock movement of one product, in the ticked
// warehouses, to another product: a repair of documents drawn up on the wrong
// product. All or nothing.
class TinlocuiesteReperFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TinlocuiesteReperFM(QWidget *parent = nullptr);
    ~TinlocuiesteReperFM() override;

    int idReperVechi = 0;

    QLineEdit *codEB;
    QLineEdit *codBareEB;
    QLineEdit *denEB;
    QLineEdit *idreperEB;
    QLineEdit *cautaEB;
    platform::ui::DbGrid *DBGrid1;
    platform::ui::ListView *gestiuniLV;
    QCheckBox *denumireaCB;
    QPlainTextEdit *Memo1;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    platform::Query *Query1;

    void cautaReperInlocuitor();
    void DataSource1DataChange();
    // The ticked warehouses as " ( id , id ) "; "" when none is ticked.
    QString listaGestiuniBifate() const;
    void modifBBClick();

protected:
    void FormShow() override;
};

TinlocuiesteReperFM *inlocuiesteReperFM();
