#pragma once

#include "platform/ui/form.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The document series whose documents are left out of the daily management
// report: listed by year, excluded and included again.
class TseteazaSerieDocRaportZilnicDeGestiuneFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TseteazaSerieDocRaportZilnicDeGestiuneFM(QWidget *parent = nullptr);
    ~TseteazaSerieDocRaportZilnicDeGestiuneFM() override;

    QLineEdit *anulEB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QToolButton *Image1 = nullptr; // "HELP online"
    QMenu *PopupMenu1 = nullptr;
    QAction *excludeMI = nullptr;
    QAction *includeMI = nullptr;
    platform::Query *serieDocQ = nullptr;

    void anulEBChange();
    void excludeMIClick();
    void includeMIClick();
    void PopupMenu1Popup();
    void Image1Click();

protected:
    void FormShow() override;

private:
    void marcheaza(const QString &sql);
};

TseteazaSerieDocRaportZilnicDeGestiuneFM *seteazaSerieDocRaportZilnicDeGestiuneFM();
