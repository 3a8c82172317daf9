#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// Loads products from a delimited text file into the catalogue: the user
// lists the file's columns in order, loads the file into the session's
// temporary table fisierImportTMP, checks it against the catalogue and the
// reference tables, corrects what the checks reject, chooses the warehouse
// and the missing defaults, confirms and imports in one transaction. New
// products are created; products matched by code and name get their code,
// unit, VAT rate, currency, warehouse prices and price breaks replaced.
//
// Split by concern: importNomenclator.cpp (the window, loading, checking and
// correcting) and importNomenclatorExecutie.cpp (the import itself).
class TimportNomenclatorFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TimportNomenclatorFM(QWidget *parent = nullptr);
    ~TimportNomenclatorFM() override;

    QComboBox *ComboBox1;
    QLineEdit *caleFisierEB;
    QLineEdit *delimitatorEB;
    platform::ui::ListView *coloaneLV;
    platform::ui::ListView *structuraFisierLV;
    QPushButton *addBB;
    QPushButton *removeBB;
    QPushButton *BitBtn1;
    QPushButton *BitBtn4;
    QPushButton *verificaDateBB;
    platform::ui::DbGrid *DBGrid1;
    platform::Query *fisierImportQ;

    QWidget *validariPanel;
    QCheckBox *monedaCB;
    QCheckBox *umCB;
    QCheckBox *coduriCB;
    QCheckBox *denumiriCB;
    QCheckBox *cotaTVACB;

    QWidget *umPanel;
    platform::ui::LookupCombo *umImportDBLCB;
    platform::ui::LookupCombo *umBazaDBLCB;
    QPushButton *coreleazaUMBB;
    QWidget *monedaPanel;
    platform::ui::LookupCombo *monedaImportDBLCB;
    platform::ui::LookupCombo *monedaBazaDBLCB;
    QPushButton *coreleazaMonedaBB;
    QWidget *cotaTVAPanel;
    platform::ui::LookupCombo *cotaTVAImportDBLCB;
    platform::ui::LookupCombo *cotaTVABazaDBLCB;
    QPushButton *coreleazaCotaTVABB;
    QWidget *coduriDublatePanel;
    platform::ui::LookupCombo *coduriDublateDBLCB;
    QWidget *denumiriDublatePanel;
    platform::ui::LookupCombo *denumiriDublateDBLCB;
    QCheckBox *stergeDublateCB;
    QCheckBox *CheckBox1;

    QLabel *importInLL;
    QLabel *gestiuneaLL;
    platform::ui::LookupCombo *gestiuneaDBLCB;
    QCheckBox *toateCB;
    QLabel *inUMLL;
    platform::ui::LookupCombo *inUMDBLCB;
    QLabel *inMonedaLL;
    platform::ui::LookupCombo *inMonedaDBLCB;
    QLabel *inCotaTVALL;
    platform::ui::LookupCombo *inCotaTVADBLCB;
    QGroupBox *pretCuTVAGB;
    QRadioButton *cuTVARB;
    QRadioButton *faraTVARB;
    QCheckBox *confirmCB;
    QPushButton *executaImportBB;
    QPushButton *iesireBB;

    platform::Query *umImportQ;
    platform::Query *umBazaQ;
    platform::Query *monedaImportQ;
    platform::Query *monedaBazaQ;
    platform::Query *cotaTVAImportQ;
    platform::Query *cotaTVABazaQ;
    platform::Query *coduriDublateQ;
    platform::Query *denumiriDublateQ;
    platform::Query *gestiuneQ;
    platform::Query *inUMQ;
    platform::Query *inMonedaQ;
    platform::Query *inCotaTVAQ;

    void incarcaColoaneImport();
    void caleFisierEBClick();
    void addBBClick();
    void removeBBClick();
    void stergeColoanaSelectata();
    void BitBtn1Click();
    void BitBtn2Click();
    void reseteazaVerificari();
    // True when every check passed.
    bool verificaFisierImport();
    bool verificaUM();
    bool verificaMonede();
    bool verificaCoteTVA();
    bool verificaCoduriDublate();
    bool verificaDenumiriDublate();
    bool verificaConcordantaNomenclator();
    void coreleazaUMBBClick();
    void coreleazaMonedaBBClick();
    void coreleazaCotaTVABBClick();
    void coduriDublateDBLCBCloseUp();
    void denumiriDublateDBLCBCloseUp();
    void stergeDublateCBClick();
    void CheckBox1Click();
    void Stergeinregistrareaselectat1Click();
    void toateCBClick();
    void confirmCBClick();
    void executaImportBBClick();
    void BitBtn4Click();
    void Image1Click();

    // Whether the structure list holds the column (an entry beginning with its caption).
    bool areColoana(const QString &titlu) const;

protected:
    void FormShow() override;

private:
    // Reopens the grid, showing only the rows whose column equals the value
    // (no column: every row), and goes back to the row of that number.
    void deschideGrila(const QString &coloanaFiltru = QString(), const QString &valoare = QString(),
                       int idInregistrare = 0);
    void potrivesteProduse();
    void seteazaLumina(QCheckBox *lumina, int stare); // 0 not checked, 1 passed, -1 failed
    QString m_coloanaFiltru;
    QString m_valoareFiltru;
};

TimportNomenclatorFM *importNomenclatorFM();
