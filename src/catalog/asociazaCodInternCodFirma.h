#pragma once

#include "platform/ui/form.h"

class ColoaneLista;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
}

// A partner's own code for a product: the partners on the left, the catalogue
// with the chosen partner's codes on the right, the code of the current pair
// below.
class TasociazaCodInternCodFirmaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TasociazaCodInternCodFirmaFM(QWidget *parent = nullptr);
    ~TasociazaCodInternCodFirmaFM() override;

    QLineEdit *Edit1;
    QPushButton *afiseazaBB;
    QCheckBox *firmeInchiseCB;
    platform::ui::DbGrid *DBGrid1;
    QMenu *PopupMenu2;
    QAction *StergeFirmadacanuaufostemisedocumentepentruaceastafirma1;
    QAction *Inchidefirma1;
    QAction *Deschidefirma1;
    QPushButton *BitBtn1;
    QLineEdit *codEB;
    QLineEdit *denEB;
    QRadioButton *toateRB;
    QRadioButton *cuAsocieriRB;
    QRadioButton *faraAsocieriRB;
    platform::ui::DbGrid *nomenclatorDBG;
    QPushButton *BitBtn2;
    QLabel *denFirmaLL;
    QLabel *codProdusLL;
    QLabel *denProdusLL;
    QLineEdit *codReperFirmaEB;
    QCheckBox *permiteModificareCB;
    QCheckBox *codToateFirmeleCB;
    QPushButton *salveazaAsociereBB;
    QPushButton *iesireBB;

    platform::Query *listaFirmeQ;
    platform::Query *nomenclatorQ;

    void afiseazaBBClick();
    void incarcaListaProduse();
    void afiseazaAsociereCurenta();
    // True when the partner has more than five documents or more than five
    // issued invoices.
    bool verificaDocumenteEmiseFirma(int idFirma);
    void PopupMenu2Popup();
    void permiteModificareCBClick();
    void salveazaAsociereBBClick();
    void StergeFirmadacanuaufostemisedocumentepentruaceastafirma1Click();
    void Inchidefirma1Click();
    void Deschidefirma1Click();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    int idFirmaCurenta() const;
    QString m_sqlFirme;
    ColoaneLista *m_coloaneFirme = nullptr;
};

TasociazaCodInternCodFirmaFM *asociazaCodInternCodFirmaFM();
