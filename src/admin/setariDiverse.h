#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The numbered options of the company: the list (filtered by number or by a
// word of their text), the change of the current option within its limits and,
// after a save, the main window's option members loaded again.
class TsetariDiverseFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsetariDiverseFM(QWidget *parent = nullptr);
    ~TsetariDiverseFM() override;

    // Copies the options into the main window's members, as after login
    // (option 5 stays as read at login).
    static void incarcaSetariAplicatie();

    // Saves the value of the current option.
    void salv2BBClick();
    void inchideBBClick();
    // Lists again the options that match Edit1 and Edit2.
    void aplicaFiltru();
    // Shows the current option in the editing boxes.
    void incarcaOptiuneaCurenta();

    // Filters a caller may preset before showing: Edit1 an option number
    // (or a part of the text), Edit2 a word of the option's text.
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;

    platform::Query *Query1 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLabel *optiuneLL = nullptr;
    QLabel *limiteLL = nullptr;
    QCheckBox *valoareCB = nullptr;
    QLineEdit *valoareEB = nullptr;
    QPushButton *salv2BB = nullptr;
    QPushButton *inchideBB = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void aseazaColoanele();
    // After a save: the menus and commands that follow some options.
    void aplicaEfecteOptiune(int idSetare, int valoare);
};

TsetariDiverseFM *setariDiverseFM();
