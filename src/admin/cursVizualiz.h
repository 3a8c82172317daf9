#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The exchange rates stored for a period, listed and sorted by a column
// title. The plain listing reads the daily rates; its twin reads the rates of
// the product currency groups and shows the group as one more column.
class TcursVizualizBaza : public platform::ui::Form
{
    Q_OBJECT

public:
    TcursVizualizBaza(bool peGrupe, QWidget *parent);
    ~TcursVizualizBaza() override;

    // The listing statement without its ORDER BY; set when the window is shown.
    QString selectCursPerioada;

    QLineEdit *delaEB = nullptr;
    QLineEdit *panalaEB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *excelBB = nullptr;
    QPushButton *iesireBB = nullptr;
    platform::Query *cursQ = nullptr;

    void delaEBClick();
    void panalaEBClick();
    void afiseazaBBClick();
    // A click on the title of the grid's column.
    void DBGrid1TitleClick(int coloana);
    void iesireBBClick();
    // The rates of the period of the date boxes into a new workbook.
    void excelBBClick();
    void stergeTabelaCursExcel();
    bool creeazaTabelaCursExcel();
    bool incarcaTabelaCursExcel();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void alegeData(QLineEdit *caseta);
    void deschideOrdonat(const QString &ordine);

    const bool m_peGrupe;
};

class TcursVizualizFM : public TcursVizualizBaza
{
    Q_OBJECT

public:
    explicit TcursVizualizFM(QWidget *parent = nullptr);
};

class TcursVizualizGrupeFM : public TcursVizualizBaza
{
    Q_OBJECT

public:
    explicit TcursVizualizGrupeFM(QWidget *parent = nullptr);
};

TcursVizualizFM *cursVizualizFM();
TcursVizualizGrupeFM *cursVizualizGrupeFM();
