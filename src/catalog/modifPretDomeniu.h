#pragma once

#include "platform/ui/form.h"

class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}

// What the windows that change stored sale prices over a scope share: the
// product, its warehouse, stored price and currency shown read-only, the new
// price, the four scopes (the selected product in the warehouse, in every
// warehouse, every product of the warehouse, every product everywhere) and
// the buttons. Each window adds its own box between the product and the new
// price, and its own statement.
class TmodifPretDomeniuFM : public platform::ui::Form
{
    Q_OBJECT

public:
    ~TmodifPretDomeniuFM() override;

    int idReper = 0;
    int idGestiune = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLineEdit *pretEB;
    QLabel *gestLL;
    QRadioButton *cuTvaRB;
    QRadioButton *faraTvaRB;
    QLabel *monedaLL;
    QLineEdit *Edit1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QPushButton *modifBB;
    QPushButton *iesireBB;

    void iesireBBClick();

protected:
    // Makes the product's boxes; the window makes its own box next.
    TmodifPretDomeniuFM(const QString &nume, const QString &titlu, QWidget *parent);

    // Makes the new price box and the group of scopes (the first chosen),
    // not yet laid out; returns the group.
    QGroupBox *creeazaDomenii();
    // Makes the two buttons; "IESIRE" closes the window.
    void creeazaButoane();
    // Lays the window out: the product's rows, the window's row under its
    // caption and the explanation under it, the new price, the group (laid
    // out by the window), the buttons.
    void aseaza(const QString &titluRand, QLayout *rand, const QString &explicatie, QGroupBox *grup);

    // 1 to 4, the scope chosen, in the order of the group.
    int domeniu() const;
    // Binds the product (scopes 1 and 2) and the warehouse (1 and 3) of the
    // scope's condition.
    void legaDomeniu(platform::Query &q, int domeniu) const;

    // A key typed into a price box: "." becomes ","; only digits, ",", "-"
    // and backspace pass, any other key is refused with a message. True for
    // Enter (then refused too).
    static bool filtruPret(QChar &k);

private:
    QWidget *m_tva;
};
