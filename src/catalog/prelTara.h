#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The countries partners are placed in: listed, added, and deleted while no
// partner names them. After it closes, the openers position their country
// list on codTaraAdaugat.
class TprelTaraFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TprelTaraFM(QWidget *parent = nullptr);
    ~TprelTaraFM() override;

    // The code, as stored, of the last country added since the program started.
    QString codTaraAdaugat;

    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *StergeTara1 = nullptr;
    QLineEdit *codtaraEB = nullptr;
    QLineEdit *denRoEB = nullptr;
    QLineEdit *denEnEB = nullptr;
    QPushButton *adaugaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *taraQ = nullptr;

    void adaugaBBClick();
    void StergeTara1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TprelTaraFM *prelTaraFM();
