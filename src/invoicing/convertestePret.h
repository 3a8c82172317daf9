#pragma once

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class LookupCombo;
}

// Converts a price from one currency into another at the rate stored for a
// date. The invoice and delivery-note windows open it and take a non-blank
// pretEchivalentEB into their price box afterwards. The boxes keep their
// values between openings.
class TconvertestePretFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TconvertestePretFM(QWidget *parent = nullptr);
    ~TconvertestePretFM() override;

    QLineEdit *dataEB;                 // "Curs la data", only through the calendar
    platform::ui::LookupCombo *monedaValutaDBLCB;    // currency of the price
    QLineEdit *cursSchimbEB;           // value of 1 unit of the first currency in the second
    platform::ui::LookupCombo *monedaReferintaDBLCB; // currency of the result
    QLineEdit *dataCursAfisatEB;       // date of the rate found
    QLineEdit *pretEB;
    QLabel *monedaValutaLL;
    QLabel *monedaReferintaLL;
    QLineEdit *pretEchivalentEB;
    QPushButton *iesireBB;

    platform::Query *monedaValutaQ;
    platform::Query *monedaReferintaQ;

    void citesteCursLaData();
    void calculeazaPretEchivalent();

    void dataEBClick();
    void monedaValutaDBLCBCloseUp();
    void monedaReferintaDBLCBCloseUp();
    void pretEBKeyPress(QChar &tasta);
    void cursSchimbEBKeyPress(QChar &tasta);
    void iesireBBClick();

    void FormActivate() override;
};

TconvertestePretFM *convertestePretFM();
