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
class ListView;
}

// Visibility and width of the columns of one list of one window, for one
// user. The caller fills the four labels and the parameters pdenfereastra,
// pcomponenta and pusername of Query1, refreshes Query1 and shows the window.
class TsetareColoaneGridFereastraFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TsetareColoaneGridFereastraFM(QWidget *parent = nullptr);
    ~TsetareColoaneGridFereastraFM() override;

    // Writes the boxes into the current column row.
    void salveazaBBClick();
    void inchideBBClick();
    void incarcaColoanaCurenta();

    QLabel *fereastraLL = nullptr;
    QLabel *listaLL = nullptr;
    QLabel *denfereastraLL = nullptr;
    QLabel *componentaLL = nullptr;

    platform::Query *Query1 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QCheckBox *vizibilaCB = nullptr;
    QLineEdit *latimeEB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *inchideBB = nullptr;

protected:
    void FormActivate() override;
};

TsetareColoaneGridFereastraFM *setareColoaneGridFereastraFM();

// "Seteaza vizibilitatea coloanelor si latimea lor" of a window's list: the
// window's caption, the list's title and the user's column rows of that list
// (stored under `numeFereastra` and `componenta`) in the column window shown
// modally, then the user's widths applied to the list.
void seteazaColoaneListaFereastra(QWidget *fereastra, const QString &numeFereastra, platform::ui::ListView *lista,
                                  const QString &componenta, const QString &titluLista);
