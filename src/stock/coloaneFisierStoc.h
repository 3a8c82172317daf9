#pragma once

#include "platform/ui/form.h"

#include <QList>
#include <QStringList>

class QPushButton;

namespace platform {
class Database;
}
namespace platform::ui {
class ListView;
}

// "Coloane vizibile in fisierul STOC": which columns of the stock list go
// into the stock file, one company-wide row per column (coloanefisierstoc).
class TcoloaneFisierStocFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcoloaneFisierStocFM(QWidget *parent = nullptr);
    ~TcoloaneFisierStocFM() override;

    platform::ui::ListView *coloaneFisierStocLV;
    QPushButton *iesireBB;

    void incarcaColoane();
    // Stores the tick of a row whose check box the user clicked.
    void salveazaBifa(int rand);

protected:
    void FormShow() override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    bool m_clic = false;
};

TcoloaneFisierStocFM *coloaneFisierStocFM();

// When the table does not hold one row per column of the calling list, it is
// filled anew: the captions in list order, visible where the column is
// shown. A table that already has as many rows is left as it is.
void reseteazaColoaneFisierStoc(platform::Database &db, const QStringList &titluri, const QList<bool> &vizibile);
