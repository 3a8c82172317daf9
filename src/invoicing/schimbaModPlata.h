#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Database;
class Query;
namespace ui {
class LookupCombo;
}
} // namespace platform

// "Schimba Modalitatea de Plata": the payment method printed on an issued
// invoice with its due date, or a collection document recorded on it, while
// no payment is attached to the invoice yet.
class TschimbaModPlataFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TschimbaModPlataFM(QWidget *parent = nullptr);
    ~TschimbaModPlataFM() override;

    // Set by the caller before showing.
    int idFactura = 0;
    QString nrFactura;
    int idFirma = 0;

    QLabel *Label1 = nullptr;
    QLabel *dataFactLL = nullptr;
    QLabel *monedaLL = nullptr;
    QLabel *modPlataLL = nullptr;
    QLabel *arePlatiLL = nullptr;
    QFrame *Panel1 = nullptr;
    platform::ui::LookupCombo *DBLookupComboBox1 = nullptr;
    QPushButton *modPlBB = nullptr;
    QCheckBox *preiaDocIncasareCB = nullptr;
    QLabel *Label15 = nullptr;
    QLineEdit *zileEB = nullptr;
    QLabel *dataScadentaLB = nullptr;
    QLineEdit *dataScadentaEB = nullptr;
    QGroupBox *panelPlata = nullptr;
    QLineEdit *seriaDocPlataEB = nullptr;
    QLineEdit *dataDocPlataEB = nullptr;
    QLineEdit *valoarePlataEB = nullptr;
    QPushButton *salveazaModificariBB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    platform::Query *modPlataQ = nullptr;

    void reinitializeaza();
    bool existaPlatiFactura();
    void aranjeazaCampuri();
    void DBLookupComboBox1CloseUp();
    void preiaDocIncasareCBClick();
    void modPlBBClick();
    void zileEBChange();
    void zileEBExit();
    void dataScadentaEBClick();
    void dataDocPlataEBClick();
    QString compuneTextModPlata() const;
    void salveazaModificariBBClick();

protected:
    void FormShow() override;

private:
    int codAles() const;
    void arataPlati();
    void salveazaIncasare(platform::Database &db);
};

TschimbaModPlataFM *schimbaModPlataFM();
