/*
 * Declares a window class whose widgets, menus, actions and queries are public raw pointers that
 * start null, so code may use them once they have been assigned and not before. The plain fields
 * beside them start at zero or empty in the same way. Loading, distributing, checking and saving
 * are separate public methods: the three checks report through a bool, while the other methods
 * return nothing.
 */
#pragma once

#include "platform/ui/form.h"

// Forward declarations are enough here because the class holds nothing but pointers to these
// types; a source file that calls their methods has to include the Qt headers itself.
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// "Preia Plata Multipla": one payment made outside the program spread over
// several received invoices of a supplier, or tied to none.
class TpreiaPlataMultiplaFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TpreiaPlataMultiplaFM(QWidget *parent = nullptr);
    ~TpreiaPlataMultiplaFM() override;

    int modDeschidere = 0;
    int idFirma = 0;
    QString codValuta;
    int optiune26 = 0;

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    platform::ui::DbGrid *DBGrid1 = nullptr;
    platform::ui::DbGrid *DBGrid3 = nullptr;
    QLabel *firmaLL = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLineEdit *valPlatitaEB = nullptr;
    QLineEdit *reprezEB = nullptr;
    platform::ui::LookupCombo *monedaDBLCB = nullptr;
    QLabel *cursSchimbLL = nullptr;
    QLineEdit *cursSchimbEB = nullptr;
    QLabel *cursSchimb2LL = nullptr;
    platform::ui::LookupCombo *modPlataDBLCB = nullptr;
    QLineEdit *infoModPlataEB = nullptr;
    QLineEdit *dataPlataEB = nullptr;
    QLabel *casierieLL = nullptr;
    platform::ui::LookupCombo *casierieDBLCB = nullptr;
    QLabel *emiContBancaLL = nullptr;
    platform::ui::LookupCombo *emiContBancaDBLCB = nullptr;
    QCheckBox *marcateIncasateCB = nullptr;
    platform::ui::ListView *listaFacturiNeplatiteLV = nullptr;
    QPushButton *salveazaBB = nullptr;
    QPushButton *iesireBB = nullptr;
    QMenu *meniuLista = nullptr;
    QAction *distribuieBifateMI = nullptr;
    QAction *marcheazaAchitataMI = nullptr;
    QMenu *meniuSuma = nullptr;
    QAction *distribuieOrdineMI = nullptr;

    platform::Query *listaFirmeQ = nullptr;
    platform::Query *contbancaQ = nullptr;
    platform::Query *monedaQ = nullptr;
    platform::Query *modPlataQ = nullptr;
    platform::Query *casierieTT = nullptr;
    platform::Query *emiContBancaQ = nullptr;

    void incarcaFirma(int id);
    void cautaFirme();
    void firmaSchimbata();
    void afiseazaCursSchimb();
    void compuneTextReprezentand();
    void calculeazaSumaBifate();
    void repartizeazaLaFacturileBifate();
    void repartizeazaInOrdineaAfisarii();
    bool verificaRepartizare();
    bool existaDocumentPlata();
    bool valideazaPlata();
    void salveazaBBClick();

protected:
    // Both functions override virtual ones of the base form, so a change of signature there stops
    // this class from compiling instead of silently disconnecting them.
    void FormShow() override;
    void FormActivate() override;
};

TpreiaPlataMultiplaFM *preiaPlataMultiplaFM();
