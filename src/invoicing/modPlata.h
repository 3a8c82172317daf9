#pragma once

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Specificarea unei noi modallitati de plata": the payment and collection
// methods. A new name is added as a method; the selected method's own name
// changes only its cash, bank and VAT-on-collection flags. A method no
// invoice or cash/bank document names may be deleted, the predefined ones
// never. Callers select `codModPlataNou` (0: nothing) in their own picker.
class TmodPlataFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodPlataFM(QWidget *parent = nullptr);
    ~TmodPlataFM() override;

    int codModPlataNou = 0;

    platform::Query *modplataQ = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *modplataEB = nullptr;
    QCheckBox *plataPrinCasaCB = nullptr;
    QCheckBox *plataPrinBancaCB = nullptr;
    QCheckBox *tvalaincasareCB = nullptr;
    QPushButton *okBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QAction *Stergemodalitatedeplatadacanuafostspecificatapeniciundocument1 = nullptr;
    QAction *Stergemodalitatedeplatadacanuafostspecificatapeniciundocument2 = nullptr;
    QAction *Help1 = nullptr;

    void modplataDSDataChange();
    void okBBClick();
    void Stergemodalitatedeplatadacanuafostspecificatapeniciundocument1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TmodPlataFM *modPlataFM();
