#pragma once

#include "platform/ui/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The SQL console of the administrator: runs the statement typed, shows the
// rows it returns in a grid and exports them to a spreadsheet. For right
// level 0 only; the statement runs with the user's own database rights.
class TconsolaSqlFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TconsolaSqlFM(QWidget *parent = nullptr);
    ~TconsolaSqlFM() override;

    void executaBBClick();
    void exportaBBClick();
    void inchideBBClick();

    QPlainTextEdit *sqlMM = nullptr;
    QPushButton *executaBB = nullptr;
    QPushButton *exportaBB = nullptr;
    QPushButton *inchideBB = nullptr;
    QLabel *rezultatLL = nullptr;
    platform::Query *rezultatQ = nullptr;
    platform::ui::DbGrid *rezultatDBG = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

private:
    bool verificaAdministrator();
};

TconsolaSqlFM *consolaSqlFM();
