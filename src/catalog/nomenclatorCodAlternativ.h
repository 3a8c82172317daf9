/*
 * Declares the form that edits one product's alternative codes, with its widgets, list query and
 * click handlers public and only the show and close hooks protected.
 */
#pragma once

#include "platform/ui/form.h"

class QAction;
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

// The alternative codes (with alternative names) of one product: add, change
// the selected one, delete.
class TnomenclatorCodAlternativFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TnomenclatorCodAlternativFM(QWidget *parent = nullptr);
    ~TnomenclatorCodAlternativFM() override;

    // Read when the list opens and again at each save, so it must not change while the form is
    // shown. Left at 0, the list is filtered on product 0.
    int idReper = 0;
    // Mode of the next save; both false means none chosen, and salveazaBBClick then only shows a
    // message.
    bool esteAdaugare = false;
    bool esteModificare = false;

    QLabel *codReperLL;
    QLabel *denumireReperLL;
    platform::ui::DbGrid *nomenclatorCodAlternativDBG;
    QMenu *PopupMenu1;
    QAction *Adaugacodalternativ1;
    QAction *Modificacodulalternativselectata1;
    QAction *STERGEcodulalternativselectat1;
    QLineEdit *codAlternativEB;
    QLineEdit *denumireAlternativaEB;
    QRadioButton *adaugaCB;
    QRadioButton *modificaCB;
    QPushButton *salveazaBB;
    QPushButton *BitBtn1;
    QPushButton *BitBtn3;
    platform::Query *nomenclatorCodAlternativQ;

    void salveazaBBClick();
    void adaugaCBClick();
    void modificaCBClick();
    void BitBtn1Click();
    void STERGEcodulalternativselectat1Click();

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;
};

TnomenclatorCodAlternativFM *nomenclatorCodAlternativFM();
