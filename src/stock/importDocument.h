#pragma once

#include "platform/ui/form.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStyleOptionViewItem;
class QWidget;

namespace platform {
class Query;
}
namespace platform::ui {
class DbGrid;
class ListView;
class LookupCombo;
}

// One entry of an importer's column catalogue: the caption of a column of
// the target lines list and the staging column its values go into (empty
// when the column cannot be imported).
struct ColoanaImport
{
    QString denumireColoana;
    QString campImport;
};

// What the document importers share: the operator lists the columns of the
// file (or of the pasted text) in order, the view button stages the lines in
// two temporary tables of the session (<tabela>1 the raw fields, <tabela>
// the staged lines with the importer's own bookkeeping columns), the verify
// button checks units, VAT rates, numbers and duplicates with their
// correlation panels, and the grid shows the staged lines. Each importer
// gives its catalogue, its tables, its matching and its last step.
//
// A file is read by the program (the operator's file, with the operator's
// rights) and staged line by line with bound inserts, as pasted text is.
class TimportDocumentFM : public platform::ui::Form
{
    Q_OBJECT

public:
    // What sets one importer apart.
    struct Setari
    {
        QString obiect;           // the window's object name
        QString titlu;            // caption
        QString tabela;           // staged lines; the raw fields in tabela + "1"
        QString coloaneEvidenta;  // the bookkeeping columns after the data columns
        bool textLipit = true;    // the pasted text is a source
        QString titluSursa;
        QString textRadio2;
        QString etichetaText;
        QString textModel;
        QString delimitator;
        QString etichetaDelimitator;
        QString notaDelimitator;
        QString titluPret;
        QString textCuTva;
        QString textFaraTva;
        QString ordine;           // ORDER BY of the grid's query ("" none)
        QString ajutor;           // key of the help page
    };

    ~TimportDocumentFM() override;

    // The column catalogue.
    QVector<ColoanaImport> coloaneImport;

    // Source and columns.
    QWidget *sursaGB = nullptr;
    QRadioButton *RadioButton1 = nullptr; // the file
    QRadioButton *RadioButton2 = nullptr; // the pasted text
    QLabel *Label1 = nullptr;             // "Tip fisier importat"
    QLabel *Label2 = nullptr;             // "Cale fisier de importat"
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *caleFisierEB = nullptr;
    QLineEdit *delimitatorEB = nullptr;
    QLabel *Label19 = nullptr;            // label of the pasted text
    QPlainTextEdit *deImportatMemo = nullptr;
    platform::ui::ListView *coloaneLV = nullptr;
    platform::ui::ListView *structuraFisierLV = nullptr;
    QPushButton *addBB = nullptr;
    QPushButton *removeBB = nullptr;
    QGroupBox *pretCuTVAGB = nullptr;
    QRadioButton *cuTVARB = nullptr;
    QRadioButton *faraTVARB = nullptr;
    QPushButton *BitBtn1 = nullptr;       // view
    QCheckBox *importDinAvizCB = nullptr; // "Sunt produse in nomenclator"
    QPushButton *verificaDateBB = nullptr;
    QPushButton *Image1 = nullptr;        // help

    // Checks and corrections.
    QWidget *validariPanel = nullptr;
    QCheckBox *umCB = nullptr;
    QCheckBox *coduriCB = nullptr;
    QCheckBox *denumiriCB = nullptr;
    QCheckBox *cotaTVACB = nullptr;
    QCheckBox *monedaCB = nullptr;
    QWidget *umPanel = nullptr;
    platform::ui::LookupCombo *umImportDBLCB = nullptr;
    platform::ui::LookupCombo *umBazaDBLCB = nullptr;
    QPushButton *coreleazaUMBB = nullptr;
    QWidget *cotaTVAPanel = nullptr;
    platform::ui::LookupCombo *cotaTVAImportDBLCB = nullptr;
    platform::ui::LookupCombo *cotaTVABazaDBLCB = nullptr;
    QPushButton *coreleazaCotaTVABB = nullptr;
    QWidget *coduriDublatePanel = nullptr;
    platform::ui::LookupCombo *coduriDublateDBLCB = nullptr;
    QWidget *denumiriDublatePanel = nullptr;
    platform::ui::LookupCombo *denumiriDublateDBLCB = nullptr;
    QCheckBox *stergeDublateCB = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Adauga cod in denumire"

    // Hand-off choices.
    QLabel *importInLL = nullptr;
    QLabel *gestiuneaLL = nullptr;
    platform::ui::LookupCombo *gestiuneaDBLCB = nullptr;
    QLabel *inMonedaLL = nullptr;
    platform::ui::LookupCombo *inMonedaDBLCB = nullptr;
    QLabel *inUMLL = nullptr;
    platform::ui::LookupCombo *inUMDBLCB = nullptr;
    QLabel *inCotaTVALL = nullptr;
    platform::ui::LookupCombo *inCotaTVADBLCB = nullptr;
    QCheckBox *confirmCB = nullptr;
    QPushButton *executaImportBB = nullptr;
    QPushButton *iesireBB = nullptr;

    platform::ui::DbGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    platform::Query *fisierImportQ = nullptr;
    platform::Query *umImportQ = nullptr;
    platform::Query *umBazaQ = nullptr;
    platform::Query *cotaTVAImportQ = nullptr;
    platform::Query *cotaTVABazaQ = nullptr;
    platform::Query *coduriDublateQ = nullptr;
    platform::Query *denumiriDublateQ = nullptr;
    platform::Query *gestiuneaQ = nullptr;
    platform::Query *inMonedaQ = nullptr;
    platform::Query *inUMQ = nullptr;
    platform::Query *inCotaTVAQ = nullptr;

    // The staging tables: the staged lines and the raw fields.
    QString tabela() const { return m_setari.tabela; }
    QString tabelaBruta() const { return m_setari.tabela + QStringLiteral("1"); }

    void caleFisierEBClick();
    void addBBClick();
    void removeBBClick();
    void stergeColoanaSelectata();
    void RadioButton1Click();
    void RadioButton2Click();
    void deImportatMemoChange();
    // The view button: the importer's own checks, then the staging.
    virtual void BitBtn1Click();
    // The index of the file-structure item with that caption (its field in
    // the staged lines), -1 when absent.
    int pozitieColoanaInStructura(const QString &denumire) const;
    bool areInStructura(const QString &denumire) const { return pozitieColoanaInStructura(denumire) >= 0; }
    // The staging column of a file-structure caption ("" when none).
    virtual QString campStructura(const QString &denumire) const;

    // Checks and corrections.
    virtual void reinitializeazaVerificari();
    bool verificaUnitatiMasura();
    bool verificaCoteTva();
    // The numbers of the structure's columns with these captions, in
    // structure order.
    bool verificaNumere(const QStringList &denumiri);
    // A check of a column that the structure may lack: run when it holds the
    // caption, else the check's indicator is hidden and the check passes.
    bool verificaDacaExista(const QString &denumire, QCheckBox *indicator, const std::function<bool()> &verificare);
    bool verificaCoduriDublate();
    bool verificaDenumiriDublate();
    void coreleazaUMBBClick();
    void coreleazaCotaTVABBClick();
    void coduriDublateDBLCBCloseUp();
    void denumiriDublateDBLCBCloseUp();
    void stergeDublateCBClick();
    void CheckBox1Click();
    void Stergeinregistrareaselectat1Click();
    void Image1Click();

    // The hand-off choices after a verification that passed: warehouse,
    // currency, and the unit and VAT rate when the structure has no column
    // of that caption; the confirmation box and the price choice.
    void afiseazaAlegeri(const QString &coloanaUM, const QString &coloanaCotaTva);
    // After a verification that failed.
    void ascundeAlegeri();
    // The confirmation's preconditions: every choice shown is made and a
    // price mode chosen; otherwise the message, the focus and the box unticked.
    bool alegeriCompletate();

    // Opens the grid on the staged lines (filtered by `filtruColoana` =
    // `filtruValoare` while a filter stands) and runs the grid layout.
    void deschideGrila();
    // Reopens the grid on the same line when it still exists.
    void redeschideGrila();
    void seteazaFiltru(const QString &coloana, const QString &valoare);
    QString filtruColoana() const { return m_filtruColoana; }

protected:
    TimportDocumentFM(const Setari &setari, QWidget *parent);

    // The rows of the window that the importers fill: beside the price
    // choice (options of their own) and below the checks (their last step).
    QHBoxLayout *zonaOptiuni = nullptr;
    QGridLayout *zonaAlegeri = nullptr;

    // Stages the lines (the view button after the importer's checks): drops
    // and creates the tables, loads the raw fields, copies them into the
    // staged lines and opens the grid. False when nothing was staged.
    bool incarcaDate();
    // Every opening of the grid's data set.
    virtual void aplicaTitluriGrila();
    // The colours of a staged line.
    virtual void stilRand(int rand, QStyleOptionViewItem &optiune);
    // The bookkeeping values of the staged line numbered `contor` (from 1):
    // the insert names idinregistrare and cufaratva.
    int cuFaraTva() const;
    // Writes the hand-off table's rows again in the order of their running
    // number (column `coloanaNumar`), so that the list restore, which reads
    // the table as it lies, gets them in the staged lines' order after the
    // updates that computed them.
    void rescrieInOrdine(const QString &tabelaPredare, int coloanaNumar);
    void seteazaIndicator(QCheckBox *indicator, int stare); // 0 reset, 1 passed, -1 failed
    void avertizeaza(const QString &text) const;
    QString mesajEroareFisier() const;

    Setari m_setari;

private:
    bool incarcaBrut();
    void copiazaInStagiu();
    QString m_filtruColoana;
    QString m_filtruValoare;
};
