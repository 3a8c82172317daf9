/*
 * Declares the window that works on one invoice at a time: the invoice fields are set first, the
 * window is shown, and its save and delete handlers then refresh the payment list.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// "Preia Plata": a payment made outside the program recorded against one
// received invoice; lists the invoice's payments and deletes one.
class TpreiaPlataFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TpreiaPlataFM(QWidget *parent = nullptr);
    ~TpreiaPlataFM() override;

    // Both ids must be set before showing: FormShow lists payments by idFactura, and saving stores
    // idFirma in the payment.
    int idFactura = 0;
    int idFirma = 0;
    // Holds 1 or 0 from setting 26, read again at each FormShow.
    int optiune26 = 0;

    QLabel *nrFactLL = nullptr;
    QLabel *dataFactLL = nullptr;
    QLabel *furnizorLL = nullptr;
    QLabel *tarajudetLL = nullptr;
    QLabel *monedaLL = nullptr;
    platform::ui::LookupCombo *modPlataDBLCB = nullptr;
    QLineEdit *infoModPlataEB = nullptr;
    QLineEdit *dataPlataEB = nullptr;
    QLineEdit *valPlatitaEB = nullptr;
    QLabel *casierieLL = nullptr;
    // Required on saving only while visible.
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    QLabel *emiContBancaLL = nullptr;
    platform::ui::LookupCombo *emiContBancaDBLCB = nullptr;
    platform::ui::DbGrid *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Stergeincasarea1 = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;

    platform::Query *modPlataQ = nullptr;
    platform::Query *casierieTT = nullptr;
    platform::Query *emiContBancaQ = nullptr;
    platform::Query *listaPlatiFacturaQ = nullptr;

    void salveazaBBClick();
    void Stergeincasarea1Click();
    void modPlataSchimbata();
    // Reopens the list for the current idFactura; call it after changing the payments.
    void deschidePlati();

protected:
    void FormShow() override;
    void FormActivate() override;
};

TpreiaPlataFM *preiaPlataFM();
