#pragma once

#include "platform/ui/form.h"

#include <QString>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// The frame shared by the pickers of the document line that a new reversal
// (storno) line cancels: the period and the two filters at the top, the
// documents of the period, the product filter, the chosen document's lines,
// "select" and "leave without choosing". Each picker builds its queries,
// hands back its own choice and says which of its lines the grids follow.
// Leaving without a choice (the leave button or the close box) clears it.
class TlistaStornoFM : public platform::ui::Form
{
    Q_OBJECT

public:
    QLineEdit *delaEB;
    QLineEdit *panalaEB;
    QPushButton *afiseazaBB;
    QLineEdit *beneficiarEB;
    QLineEdit *observatiiEB;
    platform::ui::DbGrid *DBGrid1;
    QLineEdit *denprodusEB;
    platform::ui::DbGrid *DBGrid2;
    QPushButton *selecteazaBB;
    QPushButton *iesireBB;
    platform::Query *nirVechiQ;     // the documents of the period
    platform::Query *continutNirQR; // the chosen document's lines

    virtual void afiseazaBBClick() = 0;
    virtual void selecteazaBBClick() = 0;
    virtual void golesteSelectia() = 0;
    void iesireBBClick();

protected:
    struct Aspect
    {
        QString numeObiect;
        QString titlu;
        QString explicatieLinii;  // the caption above the lines
        int zilePerioada = 60;    // the period shown first ends today and starts so many days before
        bool dataCuZerouri = false; // a picked date as dd.mm.yyyy rather than d.m.yyyy
    };
    TlistaStornoFM(const Aspect &aspect, QWidget *parent);

    // The row of the product filter, for a picker to add its own controls to.
    QBoxLayout *randDenumire() const { return m_randDenumire; }

    // The document under the cursor changed, the product filter changed.
    virtual void documentSchimbat() = 0;
    virtual void denumireSchimbata() = 0;
    // A double click on a line.
    virtual void linieActivata() { selecteazaBBClick(); }

    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

    bool m_ales = false;

private:
    Aspect m_aspect;
    QBoxLayout *m_randDenumire;
};
