#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// "Documente Blanco": the blank document numbers handed out in a period, and
// their cancellation for good.
class TblancoVechiFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TblancoVechiFM(QWidget *parent = nullptr);
    ~TblancoVechiFM() override;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QCheckBox *faraStampilaCB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::Query *docBlancoQ = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *iesireBB = nullptr;

    void afiseazaBBClick();
    void Anularedocument1Click();
    void iesireBBClick();

    // The selected blank on the layout of its kind, dotted where the hand
    // writes, in the preview: an invoice ('F'), a delivery note ('AE') or a
    // receipt ('C'); any other kind prints nothing.
    void tiparesteDocumentBlanco();
    void tiparesteFacturaBlanco();
    void tiparesteAvizBlanco();
    void tiparesteChitantaBlanco();
    // The one empty line that lets the band layout print, in reperetemp.
    bool pregatesteLiniiFacturaBlanco();
    bool pregatesteLiniiAvizBlanco();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TblancoVechiFM *blancoVechiFM();
