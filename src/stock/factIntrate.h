#pragma once

#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
} // namespace platform::ui

// A supplier invoice that arrives after the goods: one received invoice with
// its totals (and, when taken in, the payment made for it), linked to the
// supplier's incoming delivery notes that it covers. It may also be saved
// with no note ticked. No series, no lines, no stock movement.
class TfactIntrateFM : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TfactIntrateFM(QWidget *parent = nullptr);
    ~TfactIntrateFM() override;

    // Columns of the note list (0 is the note's number).
    enum ColoanaAviz {
        colDataAviz = 1,
        colDenFirma,
        colCodFiscal,
        colJudet,
        colTara,
        colValoare,
        colMoneda,
        colNir,
        colIdFactura,
        colIdFirma
    };

    platform::Query *listaFirmeQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *modplataQ = nullptr;

    QLineEdit *cifEB = nullptr;
    QLineEdit *denEB = nullptr;
    QPushButton *afiseazaBB = nullptr;
    QPushButton *adaugareBB = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QLabel *listaAvizeLL = nullptr;
    platform::ui::ListView *ListView1 = nullptr;
    QLabel *denFurnizLL = nullptr;
    QLineEdit *serieFactEB = nullptr;
    QLineEdit *descrFactEB = nullptr;
    QLineEdit *dataFactEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QLineEdit *valFaraTVaEB = nullptr;
    QLineEdit *cotaTVaEB = nullptr;
    QLineEdit *valoareTVaEB = nullptr;
    QLineEdit *valFactEB = nullptr;
    platform::ui::LookupCombo *modPlataDBLCB = nullptr;
    QCheckBox *preiaPlataCB = nullptr;
    QWidget *Panel3 = nullptr;
    QLineEdit *scadentZileEB = nullptr;
    QLineEdit *scadentDataEB = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *serieDocPlataLL = nullptr;
    QLabel *dataDocPlataLL = nullptr;
    QLabel *valDocPlataLL = nullptr;
    QLineEdit *serieDocPlataEB = nullptr;
    QLineEdit *dataDocPlataEB = nullptr;
    QLineEdit *valDocPlataEB = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;

    void afiseazaBBClick();
    void selecteazaFurnizor();
    void adaugareBBClick();
    void incarcaAvizeNefacturate();
    void ListView1Click();
    void schimbaEtichetePlata();
    void preiaPlataCBClick();
    void golesteFereastra();
    bool verificaDate();
    void salveazaBBClick();
    // Amounts
    void valFaraTVaEBExit();
    void valFaraTVaEBDblClick();
    void cotaTVaEBExit();
    void valFactEBExit();
    void valDocPlataEBExit();
    // Dates
    void dataFactEBClick();
    void dataDocPlataEBClick();
    void scadentZileEBKeyUp();
    void scadentZileEBExit();
    void scadentDataEBClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void construiesteControale();
    void conecteazaHandlere();
    void deschideListe();
    int idFurnizor() const;
};

TfactIntrateFM *factIntrateFM();
