/*
 * Declares the form that assigns a product its place within a warehouse, and the list of places it
 * offers.
 */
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

// Where a product lies in a warehouse (shelf, zone...).
class TmodifLocGestiuneFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TmodifLocGestiuneFM(QWidget *parent = nullptr);
    ~TmodifLocGestiuneFM() override;

    int idReper = 0;
    // Names the row to update and also the warehouse whose places are relisted after an addition.
    int idGestiune = 0;

    QLineEdit *codEB;
    QLineEdit *denEB;
    QLabel *gestLL;
    platform::ui::LookupCombo *locGestiuneDBLCB;
    QPushButton *adaugaLocGestiuneBB;
    QPushButton *modifBB;
    QPushButton *iesireBB;
    // Takes the warehouse as a parameter; open it through deschideLocatii.
    platform::Query *locGestiuneQ;

    void deschideLocatii(int idGestiuneLista);
    void adaugaLocGestiuneBBClick();
    void modifBBClick();

protected:
    void FormShow() override;
};

TmodifLocGestiuneFM *modifLocGestiuneFM();
