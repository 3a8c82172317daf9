/*
 * Provides the common part of the import forms: it builds the window, loads delimited text into
 * temporary tables, shows the rows in a grid and offers checks with corrections. Text goes first
 * into a raw table holding just the chosen columns, then into a staged table that adds bookkeeping
 * columns. Checks, corrections and the grid all work on the staged table, and corrections reopen
 * the grid to show their effect. The structure list sets the column order and must match the
 * loaded table. A derived form supplies the settings and connects the verify, confirm and execute
 * controls to its own steps.
 */
#include "stock/importDocument.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/importCorectii.h"
#include "catalog/importNomenclatorFisier.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/importDocumentText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The value chosen in a lookup list: its current item, else the first row of its data set.
QString valoareAleasa(platform::ui::LookupCombo *lista, platform::Query *setDate, const QString &camp)
{
    if (!lista->keyValue().isEmpty())
        return lista->keyValue();
    // With nothing picked in the list, its first row counts as the choice. A closed or empty data
    // set gives empty text.
    if (setDate->isActive() && !setDate->isEmpty())
        return setDate->fieldAt(0, setDate->fieldIndex(camp)).asExactText().trimmed();
    return QString();
}

} // namespace

// Creates the queries and widgets, lays them out and connects the signals. The queries get their
// SQL here but are not opened, because the staged table some of them read is created later by
// incarcaDate.
TimportDocumentFM::TimportDocumentFM(const Setari &setari, QWidget *parent)
    : platform::ui::Form(parent)
    , m_setari(setari)
{
    setObjectName(setari.obiect);
    setWindowTitle(setari.titlu);
    resize(1200, 780);
    setStyleSheet(QStringLiteral("QLabel, QCheckBox, QPushButton, QRadioButton, QGroupBox { color: navy; }"));

    platform::Database &db = principalFM()->facturareDB;
    auto interogare = [&](const QString &sql) {
        // The form is the parent, so the queries are deleted together with it.
        auto *q = new platform::Query(db, this);
        q->setSql(sql);
        return q;
    };
    const QString t = setari.tabela;
    // Left without SQL; deschideGrila composes it each time from the table, the filter and the
    // sort order.
    fisierImportQ = interogare(QString());
    // Lists the units found in the staged rows but not in the reference table, each once. An empty
    // result means that the check passes.
    umImportQ = interogare(QStringLiteral("SELECT DISTINCT rtrim(um) AS um FROM ") + t
                           + QStringLiteral(" WHERE um NOT IN (SELECT um FROM um)"));
    umBazaQ = interogare(QStringLiteral("SELECT um FROM um"));
    // Rates are compared as numbers, so 19.00 in the file matches 19 in the table. Text that is
    // not a number makes the cast fail with a database error.
    cotaTVAImportQ = interogare(QStringLiteral("SELECT DISTINCT trim(cotatva) AS cotatva FROM ") + t
                                + QStringLiteral(" WHERE CAST(cotatva AS NUMERIC) NOT IN (SELECT cotatva FROM cotatva)"));
    cotaTVABazaQ = interogare(QStringLiteral("SELECT * FROM cotatva"));
    // Blank codes are left out, otherwise several lines without a code would be reported as
    // duplicates of each other.
    coduriDublateQ = interogare(QStringLiteral("SELECT rtrim(cod) AS cod, count(*) AS nr FROM ") + t
                                + QStringLiteral(" WHERE length(trim(cod)) > 0   GROUP BY 1 HAVING count(*) > 1"));
    denumiriDublateQ = interogare(QStringLiteral("SELECT rtrim(denreper_ro) AS denreper_ro, count(*) AS nr FROM ") + t
                                  + QStringLiteral(" WHERE length(trim(denreper_ro)) > 0   GROUP BY 1 HAVING count(*) > 1"));
    gestiuneaQ = interogare(QStringLiteral("SELECT * FROM gestiune"));
    inMonedaQ = interogare(QStringLiteral("SELECT * FROM valuta ORDER BY ordine"));
    inUMQ = interogare(QStringLiteral("SELECT * FROM UM"));
    inCotaTVAQ = interogare(QStringLiteral("SELECT * FROM cotatva"));

    // --- Source ---
    sursaGB = new QGroupBox(setari.titluSursa, this);
    RadioButton1 = new QRadioButton(QStringLiteral("Fisierul text (csv) specificat"), sursaGB);
    RadioButton2 = new QRadioButton(setari.textRadio2, sursaGB);
    auto *sursa = new QVBoxLayout(sursaGB);
    sursa->addWidget(RadioButton1);
    sursa->addWidget(RadioButton2);
    // When the form takes no pasted text, the file is preselected and the source box and text area
    // are hidden, which leaves the file as the single source.
    RadioButton2->setChecked(setari.textLipit);
    RadioButton1->setChecked(!setari.textLipit);
    sursaGB->setVisible(setari.textLipit);
    Label1 = new QLabel(QStringLiteral("Tip fisier importat"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItem(QStringLiteral("CSV"));
    ComboBox1->setToolTip(QStringLiteral("Selecteaza tipul de fisier"));
    Label2 = new QLabel(QStringLiteral("Cale fisier de importat"), this);
    caleFisierEB = new QLineEdit(this);
    // The path is set through the file dialog that opens on a click, not by typing.
    caleFisierEB->setReadOnly(true);
    delimitatorEB = new QLineEdit(setari.delimitator, this);
    delimitatorEB->setMaximumWidth(50);
    Label19 = new QLabel(setari.etichetaText, this);
    deImportatMemo = new QPlainTextEdit(this);
    deImportatMemo->setPlainText(setari.textModel);
    Label19->setVisible(setari.textLipit);
    deImportatMemo->setVisible(setari.textLipit);

    auto *sus = new QGridLayout;
    sus->addWidget(sursaGB, 0, 0, 1, 3);
    sus->addWidget(new QLabel(setari.etichetaDelimitator, this), 1, 0);
    auto *delim = new QHBoxLayout;
    delim->addWidget(delimitatorEB);
    delim->addWidget(new QLabel(setari.notaDelimitator, this));
    delim->addStretch();
    sus->addLayout(delim, 1, 1, 1, 2);
    sus->addWidget(Label1, 2, 0);
    sus->addWidget(ComboBox1, 2, 1);
    sus->addWidget(Label2, 3, 0);
    sus->addWidget(caleFisierEB, 3, 1, 1, 2);
    auto *lipit = new QVBoxLayout;
    lipit->addWidget(Label19);
    lipit->addWidget(deImportatMemo);

    // --- Columns ---
    coloaneLV = new platform::ui::ListView(this);
    coloaneLV->setColumns({QStringLiteral("Coloane")});
    structuraFisierLV = new platform::ui::ListView(this);
    structuraFisierLV->setColumns({QStringLiteral("Structura fisier importat")});
    for (platform::ui::ListView *l : {coloaneLV, structuraFisierLV})
        l->setMaximumHeight(170);
    addBB = new QPushButton(QStringLiteral(">>>"), this);
    addBB->setToolTip(QStringLiteral("Adauga coloana"));
    removeBB = new QPushButton(QStringLiteral("<<<"), this);
    removeBB->setToolTip(QStringLiteral("Sterge coloana selectata"));
    auto *coloane = new QGridLayout;
    coloane->addWidget(new QLabel(QStringLiteral("Informatii care se pot importa"), this), 0, 0);
    coloane->addWidget(new QLabel(QStringLiteral("Ordinea coloanelor in fisierul din care se importa"), this), 0, 2);
    coloane->addWidget(coloaneLV, 1, 0);
    auto *sageti = new QVBoxLayout;
    sageti->addStretch();
    sageti->addWidget(addBB);
    sageti->addWidget(removeBB);
    sageti->addStretch();
    coloane->addLayout(sageti, 1, 1);
    coloane->addWidget(structuraFisierLV, 1, 2);

    pretCuTVAGB = new QGroupBox(setari.titluPret, this);
    cuTVARB = new QRadioButton(setari.textCuTva, pretCuTVAGB);
    faraTVARB = new QRadioButton(setari.textFaraTva, pretCuTVAGB);
    auto *gp = new QHBoxLayout(pretCuTVAGB);
    gp->addWidget(cuTVARB);
    gp->addWidget(faraTVARB);
    BitBtn1 = new QPushButton(QStringLiteral("   Vizualizeaza    date de importat"), this);
    importDinAvizCB = new QCheckBox(QStringLiteral("Sunt produse in nomenclator"), this);
    verificaDateBB = new QPushButton(QStringLiteral("  Verifica date"), this);
    // Stays hidden until incarcaDate has staged the rows, because the checks need that table.
    verificaDateBB->hide();
    Image1 = new QPushButton(QStringLiteral("Help"), this);
    Image1->setToolTip(QStringLiteral("Help - instructini de utilizare"));
    zonaOptiuni = new QHBoxLayout;
    zonaOptiuni->addWidget(pretCuTVAGB);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addWidget(importDinAvizCB);
    butoane->addWidget(verificaDateBB);
    butoane->addStretch();
    butoane->addWidget(Image1);

    // --- Checks and corrections ---
    validariPanel = new QGroupBox(this);
    auto *v = new QVBoxLayout(validariPanel);
    v->addWidget(new QLabel(QStringLiteral("Verificari fisier import"), validariPanel));
    umCB = new QCheckBox(QStringLiteral("UM"), validariPanel);
    coduriCB = new QCheckBox(QStringLiteral("Coduri"), validariPanel);
    denumiriCB = new QCheckBox(QStringLiteral("Denumiri"), validariPanel);
    cotaTVACB = new QCheckBox(QStringLiteral("Cota TVA"), validariPanel);
    monedaCB = new QCheckBox(QStringLiteral("Moneda"), validariPanel);
    for (QCheckBox *c : {umCB, coduriCB, denumiriCB, cotaTVACB, monedaCB}) {
        c->setAutoFillBackground(true);
        v->addWidget(c);
    }
    monedaCB->hide();
    // The boxes in this panel serve as result lamps. They are set by seteazaIndicator, and
    // disabling the panel keeps the operator from ticking them.
    validariPanel->setEnabled(false);

    umImportDBLCB = new platform::ui::LookupCombo(this);
    umBazaDBLCB = new platform::ui::LookupCombo(this);
    coreleazaUMBB = new QPushButton(QStringLiteral("C o r e l e a z a"), this);
    umPanel = importcorectii::panouCorelare(this, QStringLiteral("Unitati de masura fisier import"), umImportDBLCB,
                                            QStringLiteral("Unitati de masura existente"), umBazaDBLCB, coreleazaUMBB,
                                            true);
    cotaTVAImportDBLCB = new platform::ui::LookupCombo(this);
    cotaTVABazaDBLCB = new platform::ui::LookupCombo(this);
    coreleazaCotaTVABB = new QPushButton(QStringLiteral("C o r e l e a z a"), this);
    cotaTVAPanel = importcorectii::panouCorelare(this, QStringLiteral("Cote TVA fisier import"), cotaTVAImportDBLCB,
                                                 QStringLiteral("Cote TVA existente"), cotaTVABazaDBLCB,
                                                 coreleazaCotaTVABB, true);
    coduriDublateDBLCB = new platform::ui::LookupCombo(this);
    coduriDublatePanel = importcorectii::panouDublate(this, QStringLiteral("Coduri dublate in fisier import"),
                                                      coduriDublateDBLCB, true);
    denumiriDublateDBLCB = new platform::ui::LookupCombo(this);
    stergeDublateCB = new QCheckBox(QStringLiteral("Sterge denumirile dublate"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Adauga cod in denumire"), this);
    denumiriDublatePanel = importcorectii::panouDublate(this, QStringLiteral("Denumiri dublate fisier import"),
                                                        denumiriDublateDBLCB, true);
    // The cast is not checked at run time, so panouDublate must keep returning a panel with a grid
    // layout. Row 2 takes the two extra boxes.
    auto *gd = static_cast<QGridLayout *>(denumiriDublatePanel->layout());
    gd->addWidget(stergeDublateCB, 2, 0);
    gd->addWidget(CheckBox1, 2, 1);
    auto *corectii = new QHBoxLayout;
    corectii->addWidget(validariPanel);
    for (QWidget *p : {umPanel, cotaTVAPanel, coduriDublatePanel, denumiriDublatePanel})
        corectii->addWidget(p);
    corectii->addStretch();

    // --- Hand-off choices ---
    importInLL = new QLabel(QStringLiteral(" Importul se face in "), this);
    gestiuneaLL = new QLabel(QStringLiteral(" Gestiunea"), this);
    gestiuneaDBLCB = new platform::ui::LookupCombo(this);
    gestiuneaDBLCB->setToolTip(QStringLiteral("Selecteaza gestiunea"));
    inMonedaLL = new QLabel(QStringLiteral(" Moneda"), this);
    inMonedaDBLCB = new platform::ui::LookupCombo(this);
    inUMLL = new QLabel(QStringLiteral(" UM PRODUS"), this);
    inUMDBLCB = new platform::ui::LookupCombo(this);
    inCotaTVALL = new QLabel(QStringLiteral(" Cota TVA"), this);
    inCotaTVADBLCB = new platform::ui::LookupCombo(this);
    confirmCB = new QCheckBox(QStringLiteral("Confirm CORECTITUDINEA DATELOR"), this);
    confirmCB->setStyleSheet(QStringLiteral("background-color: lime;"));
    confirmCB->hide();
    executaImportBB = new QPushButton(QStringLiteral("   EXECUTA  IMPORT "), this);
    // Shown by the derived form after the choices are complete and the data confirmed.
    executaImportBB->hide();
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    zonaAlegeri = new QGridLayout;
    zonaAlegeri->addWidget(importInLL, 0, 0);
    zonaAlegeri->addWidget(gestiuneaLL, 0, 1);
    zonaAlegeri->addWidget(gestiuneaDBLCB, 0, 2);
    zonaAlegeri->addWidget(inUMLL, 0, 3);
    zonaAlegeri->addWidget(inUMDBLCB, 0, 4);
    zonaAlegeri->addWidget(inMonedaLL, 0, 5);
    zonaAlegeri->addWidget(inMonedaDBLCB, 0, 6);
    zonaAlegeri->addWidget(inCotaTVALL, 0, 7);
    zonaAlegeri->addWidget(inCotaTVADBLCB, 0, 8);
    zonaAlegeri->addWidget(confirmCB, 0, 9);
    zonaAlegeri->addWidget(executaImportBB, 0, 10);
    zonaAlegeri->setColumnStretch(11, 1);
    zonaAlegeri->addWidget(iesireBB, 0, 12);

    DBGrid1 = new platform::ui::DbGrid(this);
    // The grid stays bound to this one query object, so closing and reopening it with other SQL is
    // enough to change what is shown.
    DBGrid1->setDataset(fisierImportQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The lambda calls the virtual stilRand, so a derived form changes the look of a row by
    // overriding that method, without a delegate of its own.
    DBGrid1->setItemDelegate(
        new StilRanduri([this](int rand, int, QStyleOptionViewItem &o) { stilRand(rand, o); }, DBGrid1));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    QAction *sterge = PopupMenu1->addAction(QStringLiteral("Sterge inregistrarea selectata"));
    sterge->setObjectName(QStringLiteral("Stergeinregistrareaselectat1"));
    connect(sterge, &QAction::triggered, this, [this] { Stergeinregistrareaselectat1Click(); });
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the grid, whose header would shift the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *stanga = new QVBoxLayout;
    stanga->addLayout(sus);
    stanga->addLayout(coloane);
    auto *susTot = new QHBoxLayout;
    susTot->addLayout(stanga, 3);
    susTot->addLayout(lipit, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(susTot);
    layout->addLayout(zonaOptiuni);
    layout->addLayout(butoane);
    layout->addLayout(corectii);
    layout->addLayout(zonaAlegeri);
    layout->addWidget(DBGrid1, 1);

    connect(addBB, &QPushButton::clicked, this, [this] { addBBClick(); });
    connect(removeBB, &QPushButton::clicked, this, [this] { removeBBClick(); });
    laDubluClick(coloaneLV, [this] { addBBClick(); });
    laDubluClick(structuraFisierLV, [this] { removeBBClick(); });
    interfata::laClick(caleFisierEB, [this] { caleFisierEBClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    // Connected after the model text has been set, so filling in the model does not trigger it.
    connect(deImportatMemo, &QPlainTextEdit::textChanged, this, [this] { deImportatMemoChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(coreleazaUMBB, &QPushButton::clicked, this, [this] { coreleazaUMBBClick(); });
    connect(coreleazaCotaTVABB, &QPushButton::clicked, this, [this] { coreleazaCotaTVABBClick(); });
    connect(coduriDublateDBLCB, &QComboBox::activated, this, [this] { coduriDublateDBLCBCloseUp(); });
    connect(denumiriDublateDBLCB, &QComboBox::activated, this, [this] { denumiriDublateDBLCBCloseUp(); });
    connect(stergeDublateCB, &QCheckBox::clicked, this, [this] { stergeDublateCBClick(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Image1, &QPushButton::clicked, this, [this] { Image1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // These choices belong to the end of the process and appear through afiseazaAlegeri once the
    // checks have passed.
    for (QWidget *w : std::initializer_list<QWidget *>{importInLL, gestiuneaLL, gestiuneaDBLCB, inMonedaLL,
                                                       inMonedaDBLCB, inUMLL, inUMDBLCB, inCotaTVALL, inCotaTVADBLCB})
        w->hide();
    // Applies the preselected source to the enabled state of the inputs; setting a radio button in
    // code does not emit clicked.
    RadioButton2Click();
}

TimportDocumentFM::~TimportDocumentFM() = default;

void TimportDocumentFM::avertizeaza(const QString &text) const
{
    platform::ui::message(text, QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
}

// Used as the opening of a longer message; callers append the file, parsing or database error to
// it.
QString TimportDocumentFM::mesajEroareFisier() const
{
    return QStringLiteral("Este o eroare in fisierul care se importa sau nu corespund coloanele selectate cu structura "
                          "fisierului importat.\r\nVerificati structura fisierului sau contactati suportul tehnic.");
}

// Gives 0 when prices include VAT and 1 otherwise. With neither button chosen it would also give
// 1, which is why BitBtn1Click insists on a choice before loading.
int TimportDocumentFM::cuFaraTva() const
{
    return cuTVARB->isChecked() ? 0 : 1;
}

// ------------------------------------------------------------ the columns

void TimportDocumentFM::caleFisierEBClick()
{
    const QString cale = QFileDialog::getOpenFileName(this, QStringLiteral("Cale fisier de importat"));
    // A cancelled dialog returns an empty path, and the one chosen earlier is then kept.
    if (!cale.isEmpty())
        caleFisierEB->setText(cale);
}

void TimportDocumentFM::addBBClick()
{
    utilityFM()->adaugaColoanaImport(coloaneLV, structuraFisierLV);
}

void TimportDocumentFM::removeBBClick()
{
    stergeColoanaSelectata();
}

void TimportDocumentFM::stergeColoanaSelectata()
{
    // No selection gives a negative row, and nothing is removed.
    const int rand = structuraFisierLV->selectedRow();
    if (rand >= 0)
        structuraFisierLV->removeRow(rand);
}

void TimportDocumentFM::RadioButton1Click()
{
    // Both buttons lead to the same routine, which reads the state of RadioButton2 and so handles
    // either choice.
    RadioButton2Click();
}

void TimportDocumentFM::RadioButton2Click()
{
    // Exactly one source is usable at a time: the text area for pasted text, or the file type and
    // path for a file.
    const bool lipit = RadioButton2->isChecked();
    deImportatMemo->setEnabled(lipit);
    Label19->setEnabled(lipit);
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, ComboBox1, caleFisierEB})
        w->setEnabled(!lipit);
}

void TimportDocumentFM::deImportatMemoChange()
{
    // Once the text has been edited the grid no longer matches it, so the rows disappear until the
    // data is loaded again. The temporary tables themselves stay until the next load.
    fisierImportQ->close();
}

// Returns the row of the title in the structure list, or -1 when it is absent. The row can serve
// as a field index because incarcaDate creates the staged columns in the same order.
int TimportDocumentFM::pozitieColoanaInStructura(const QString &denumire) const
{
    for (int r = 0; r < structuraFisierLV->itemCount(); ++r)
        if (structuraFisierLV->text(r, 0) == denumire)
            return r;
    return -1;
}

// Translates a column title into its staged field name. Titles without a field name give an empty
// string, and incarcaDate leaves those out of the table.
QString TimportDocumentFM::campStructura(const QString &denumire) const
{
    for (const ColoanaImport &c : coloaneImport)
        if (!c.campImport.trimmed().isEmpty() && c.denumireColoana == denumire)
            return c.campImport;
    return QString();
}

// ------------------------------------------------------------ staging

void TimportDocumentFM::BitBtn1Click()
{
    // The VAT choice is needed before loading because it is written into each staged row as
    // cufaratva.
    if (!cuTVARB->isChecked() && !faraTVARB->isChecked()) {
        avertizeaza(QStringLiteral("Specificati daca pretul este cu sau fara TVA!"));
        cuTVARB->setFocus();
        return;
    }
    incarcaDate();
}

// Recreates both tables from the current structure list, fills the raw one, copies it into the
// staged one and opens the grid. Each failure is reported before false is returned, so the caller
// has no message to add.
bool TimportDocumentFM::incarcaDate()
{
    // The query is closed before its table is dropped, so the grid does not hold on to rows of a
    // table that is going away.
    fisierImportQ->close();
    reinitializeazaVerificari();
    QStringList coloane;
    for (int r = 0; r < structuraFisierLV->itemCount(); ++r) {
        const QString camp = campStructura(structuraFisierLV->text(r, 0));
        // All imported columns are text, so a malformed number can still be loaded and then be
        // reported by verificaNumere with its line. The fields cod and pret give two CHAR(250)
        // columns in that order.
        if (!camp.isEmpty())
            coloane << camp + QStringLiteral(" CHAR(250) ");
    }
    platform::Query q(principalFM()->facturareDB);
    try {
        q.setSql(QStringLiteral("DROP TABLE IF EXISTS ") + tabela());
        q.exec();
        q.setSql(QStringLiteral("DROP TABLE IF EXISTS ") + tabelaBruta());
        q.exec();
        const QString definitie = coloane.join(QLatin1Char(','));
        // The separating comma is added just when there are imported columns, since the
        // bookkeeping columns alone must also form a valid definition.
        q.setSql(QStringLiteral("CREATE TEMP TABLE ") + tabela() + QStringLiteral(" ( ") + definitie
                 + (definitie.isEmpty() ? QString() : QStringLiteral(", ")) + m_setari.coloaneEvidenta
                 + QStringLiteral(" )"));
        q.exec();
        // Without columns the raw table cannot be made: the database says why.
        q.setSql(QStringLiteral("CREATE TEMP TABLE ") + tabelaBruta() + QStringLiteral(" ( ") + definitie
                 + QStringLiteral(" )"));
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return false;
    }
    // The tables exist by now; incarcaBrut shows its own message, so nothing more is reported
    // here.
    if (!incarcaBrut())
        return false;
    try {
        copiazaInStagiu();
        deschideGrila();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return false;
    }
    verificaDateBB->show();
    return true;
}

// Fills the raw table from the pasted text or from the file. Pasted lines are inserted one by one
// and the first that fails stops the load, while the file goes in as a single transaction.
bool TimportDocumentFM::incarcaBrut()
{
    platform::Database &db = principalFM()->facturareDB;
    const int coloane = structuraFisierLV->itemCount();
    // The INSERT names no columns, so the pieces of a line fill the table from left to right.
    // Three pieces give VALUES (:pcamp0, :pcamp1, :pcamp2), and a line with more pieces than the
    // table has columns is refused by the database.
    auto insereaza = [&](const QStringList &bucati) {
        QStringList parametri;
        platform::Query q(db);
        for (int i = 0; i < bucati.size(); ++i)
            parametri << QStringLiteral(":pcamp") + QString::number(i);
        q.setSql(QStringLiteral("INSERT INTO ") + tabelaBruta() + QStringLiteral(" VALUES (")
                 + parametri.join(QStringLiteral(", ")) + QStringLiteral(")"));
        // The pieces are bound as parameters, so quotes or commas inside a product name are stored
        // as text.
        for (int i = 0; i < bucati.size(); ++i)
            q.setParam(QStringLiteral("pcamp") + QString::number(i), bucati.at(i));
        q.exec();
    };

    if (RadioButton2->isChecked()) {
        const QList<importdocument::LinieText> linii =
            importdocument::imparteTextLipit(deImportatMemo->toPlainText(), delimitatorEB->text());
        for (const importdocument::LinieText &l : linii) {
            try {
                insereaza(l.bucati);
            } catch (const platform::DbError &e) {
                // The text turns red while the message is shown and gets its former palette back
                // afterwards. The line number comes from the splitter, so it need not equal the
                // count of lines inserted so far.
                const QPalette inainte = deImportatMemo->palette();
                QPalette rosu = inainte;
                rosu.setColor(QPalette::Text, Qt::red);
                deImportatMemo->setPalette(rosu);
                avertizeaza(QStringLiteral("Este o eroare in continutul care se importa sau nu corespund coloanele "
                                           "selectate cu structura importata.\r\nVerificati continutul care doriti sa "
                                           "il importati sau contactati suportul tehnic.")
                            + QStringLiteral("\r\nEroare la linia ") + QString::number(l.numar) + QStringLiteral("\r\n")
                            + e.message());
                deImportatMemo->setPalette(inainte);
                deImportatMemo->setFocus();
                // Lines inserted before the failing one stay in the raw table; the next load drops
                // that table before starting again.
                return false;
            }
        }
        return true;
    }

    // The file: read here and staged whole or not at all.
    QFile fisier(caleFisierEB->text());
    // An empty or unreadable path ends here, with the system's reason added to the message.
    if (!fisier.open(QIODevice::ReadOnly)) {
        avertizeaza(mesajEroareFisier() + fisier.errorString());
        return false;
    }
    QList<importdocument::LinieText> linii;
    QString eroare;
    // The number of columns is passed along, so the splitter can refuse the file before any row is
    // written.
    if (!importdocument::imparteFisier(importnomenclator::decodeaza(fisier.readAll()), delimitatorEB->text(), coloane,
                                       linii, eroare)) {
        avertizeaza(mesajEroareFisier() + eroare);
        return false;
    }
    try {
        platform::Transaction tranzactie(db);
        for (const importdocument::LinieText &l : std::as_const(linii)) {
            try {
                insereaza(l.bucati);
            } catch (const platform::DbError &e) {
                // Adds the line number to the database message and keeps the SQL and state. The
                // outer handler catches it after the transaction has been left without a commit.
                throw platform::DbError(QStringLiteral("Linia %1: ").arg(l.numar) + e.message(), e.sql(), e.sqlState());
            }
        }
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        avertizeaza(mesajEroareFisier() + e.message());
        return false;
    }
    return true;
}

// Copies the raw rows into the staged table and adds the running number and the VAT flag. The
// settings must therefore define idinregistrare and cufaratva, while the other bookkeeping columns
// take their defaults.
void TimportDocumentFM::copiazaInStagiu()
{
    platform::Database &db = principalFM()->facturareDB;
    platform::Query bruta(db);
    bruta.setSql(QStringLiteral("SELECT * FROM ") + tabelaBruta());
    bruta.open();
    QStringList nume;
    QStringList parametri;
    for (int c = 0; c < bruta.fieldCount(); ++c) {
        // The names are read from the raw table itself, so they match its columns even if the
        // structure list has been changed since.
        nume << bruta.fieldNames().at(c);
        parametri << QStringLiteral(":pcamp") + QString::number(c);
    }
    platform::Transaction tranzactie(db);
    platform::Query q(db);
    // For raw columns cod and pret this gives (cod, pret, idinregistrare, cufaratva) VALUES
    // (:pcamp0, :pcamp1, :pcontor, :pcufaratva).
    q.setSql(QStringLiteral("INSERT INTO ") + tabela() + QStringLiteral(" (") + nume.join(QStringLiteral(", "))
             + (nume.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("idinregistrare, cufaratva) VALUES (")
             + parametri.join(QStringLiteral(", ")) + (nume.isEmpty() ? QString() : QStringLiteral(", "))
             + QStringLiteral(":pcontor, :pcufaratva )"));
    for (int r = 0; r < bruta.recordCount(); ++r) {
        // The second argument marks the first column of the row, which the conversion is told
        // about separately.
        for (int c = 0; c < bruta.fieldCount(); ++c)
            q.setParam(QStringLiteral("pcamp") + QString::number(c),
                       importdocument::valoareStagiata(bruta.valueAt(r, c), c == 0));
        // Numbering starts at 1 and becomes the key by which corrections and deletions find a row.
        q.setParam(QStringLiteral("pcontor"), r + 1);
        q.setParam(QStringLiteral("pcufaratva"), cuFaraTva());
        q.exec();
    }
    // Without this commit none of the copied rows would stay, so a failure halfway leaves the
    // staged table empty.
    tranzactie.commit();
}

// ------------------------------------------------------------ the grid

void TimportDocumentFM::seteazaFiltru(const QString &coloana, const QString &valoare)
{
    // The filter is remembered, so it still applies when a correction reopens the grid. Two empty
    // strings show all rows again.
    m_filtruColoana = coloana;
    m_filtruValoare = valoare;
    deschideGrila();
}

// Composes the SELECT from scratch and opens it, so the rows always come from the current state of
// the table. Callers use it after each change made directly in the database.
void TimportDocumentFM::deschideGrila()
{
    fisierImportQ->close();
    // The parameter of an earlier filter must go, since the new SQL may not contain it.
    fisierImportQ->clearParams();
    QString sql = QStringLiteral("SELECT * FROM ") + tabela() + QLatin1Char(' ');
    // The filter column is one of these fixed names, its value a parameter.
    if (m_filtruColoana == QLatin1String("cod") || m_filtruColoana == QLatin1String("denreper_ro")
        || m_filtruColoana == QLatin1String("eroare")) {
        sql += QStringLiteral("WHERE ") + m_filtruColoana + QStringLiteral(" = :pfiltru ");
        fisierImportQ->setParam(QStringLiteral("pfiltru"), m_filtruValoare);
    }
    if (!m_setari.ordine.isEmpty())
        sql += QStringLiteral("\nORDER BY ") + m_setari.ordine;
    fisierImportQ->setSql(sql);
    fisierImportQ->open();
    // Needs the open query, because the field names are taken from its result.
    aplicaTitluriGrila();
}

// Reopens the grid and puts the cursor back where it was, within the new row count. Positions
// count from 0, so after deleting the last of 10 rows position 9 becomes 8.
void TimportDocumentFM::redeschideGrila()
{
    const int rand = fisierImportQ->isActive() ? fisierImportQ->recNo() : 0;
    deschideGrila();
    if (!fisierImportQ->isEmpty())
        fisierImportQ->setRecNo(qMin(qMax(rand, 0), fisierImportQ->recordCount() - 1));
}

void TimportDocumentFM::aplicaTitluriGrila()
{
    QStringList campuri;
    QStringList titluri;
    QList<int> latimi;
    // The imported columns come first in the table, so field c belongs to title c. Stopping at the
    // length of the structure list keeps the bookkeeping columns out of the grid.
    for (int c = 0; c < structuraFisierLV->itemCount() && c < fisierImportQ->fieldCount(); ++c) {
        campuri << fisierImportQ->fieldNames().at(c);
        titluri << structuraFisierLV->text(c, 0);
        latimi << 70;
    }
    DBGrid1->setColumns(campuri, titluri, latimi);
}

void TimportDocumentFM::stilRand(int rand, QStyleOptionViewItem &o)
{
    // Rows with a non-blank eroare are written in red. A table without that column is accepted and
    // leaves the style unchanged.
    const int eroare = fisierImportQ->fieldIndex(QStringLiteral("eroare"));
    if (eroare >= 0 && !fisierImportQ->fieldAt(rand, eroare).asString().trimmed().isEmpty())
        o.palette.setColor(QPalette::Text, Qt::red);
}

// Deletes the grid's current row by its key and does nothing when no rows are loaded.
void TimportDocumentFM::Stergeinregistrareaselectat1Click()
{
    if (!fisierImportQ->isActive() || fisierImportQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM ") + tabela() + QStringLiteral(" WHERE idinregistrare = :pidinregistrare"));
    q.setParam(QStringLiteral("pidinregistrare"), fisierImportQ->field(QStringLiteral("idinregistrare")).asInteger());
    q.exec();
    redeschideGrila();
    // Removing a row can end a duplicate, so a visible duplicates list is counted again.
    // isVisibleTo looks at the panel's own state in the form, even if the form itself is not on
    // screen.
    if (coduriDublatePanel->isVisibleTo(this)) {
        coduriDublateQ->refresh();
        coduriDublateDBLCB->reload();
    }
    if (denumiriDublatePanel->isVisibleTo(this)) {
        denumiriDublateQ->refresh();
        denumiriDublateDBLCB->reload();
    }
}

void TimportDocumentFM::Image1Click()
{
    // An empty address means that there is no help page to open, and the click has no effect.
    const QString adresa = adresaAjutor(m_setari.ajutor);
    if (!adresa.isEmpty())
        utilityFM()->deschideAdresaWeb(adresa);
}

// ------------------------------------------------------------ checks

void TimportDocumentFM::seteazaIndicator(QCheckBox *indicator, int stare)
{
    importcorectii::aprindeIndicator(indicator, stare, palette().color(QPalette::Button));
}

// Returns the form to its state before the checks: neutral lamps, closed check queries, no filter
// and most of the final choices hidden. It runs at the start of each load, so nothing from the
// previous data remains on show.
void TimportDocumentFM::reinitializeazaVerificari()
{
    for (QCheckBox *c : {umCB, coduriCB, denumiriCB, cotaTVACB})
        seteazaIndicator(c, 0);
    // verificaDacaExista hides the lamp of a column that was not imported; the next structure may
    // contain it, so the lamps come back first.
    for (QCheckBox *c : {umCB, coduriCB, cotaTVACB})
        c->show();
    for (platform::Query *q : {umImportQ, umBazaQ, cotaTVAImportQ})
        q->close();
    // Just the stored filter is cleared. The grid keeps its current rows until deschideGrila is
    // called.
    m_filtruColoana.clear();
    m_filtruValoare.clear();
    for (QWidget *w : std::initializer_list<QWidget *>{importInLL, gestiuneaLL, gestiuneaDBLCB, inMonedaLL,
                                                       inCotaTVALL, confirmCB, pretCuTVAGB})
        w->hide();
}

namespace {

// One check of a staged column against its reference table.
bool verificaReferinte(platform::Query *importQ, platform::Query *bazaQ,
                       platform::ui::LookupCombo *importCB, platform::ui::LookupCombo *bazaCB, const QString &camp,
                       const QString &cheieBaza, QWidget *panou, const QString &mesaj,
                       const std::function<void(int)> &indica)
{
    // The panel left by an earlier run is hidden first and comes back only if unknown values are
    // still found.
    panou->hide();
    importQ->close();
    // Reopened on each run, so values corrected since the last check no longer appear.
    importQ->open();
    if (importQ->isEmpty()) {
        importQ->close();
        indica(1);
        return true;
    }
    // Both queries stay open after a failed check, because the correction panel and valoareAleasa
    // read from them. If the file has a unit the um table lacks, the left list offers that unit
    // and the right one the existing units.
    importCB->setDataset(importQ, camp, camp);
    bazaQ->close();
    bazaQ->open();
    bazaCB->setDataset(bazaQ, cheieBaza, camp);
    panou->show();
    indica(-1);
    platform::ui::message(mesaj, QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
    return false;
}

} // namespace

bool TimportDocumentFM::verificaUnitatiMasura()
{
    return verificaReferinte(umImportQ, umBazaQ, umImportDBLCB, umBazaDBLCB, QStringLiteral("um"),
                             QStringLiteral("um"), umPanel,
                             QStringLiteral(" Fisierul de importat contine unitati de masura inexistente in "
                                            "aplicatie.\r\nFie preluati aceste unitati de masura in aplicatie fie le "
                                            "corectati!"),
                             [this](int s) { seteazaIndicator(umCB, s); });
}

bool TimportDocumentFM::verificaCoteTva()
{
    // The rate itself is the key here, not its id, because the correction writes the chosen key
    // into the staged cotatva column.
    return verificaReferinte(cotaTVAImportQ, cotaTVABazaQ, cotaTVAImportDBLCB, cotaTVABazaDBLCB,
                             QStringLiteral("cotatva"), QStringLiteral("cotatva"), cotaTVAPanel,
                             QStringLiteral(" Fisierul de importat contine cote de TVA inexistente in aplicatie.\r\nFie "
                                            "preluati aceste cote de TVA in aplicatie fie le corectati!"),
                             [this](int s) { seteazaIndicator(cotaTVACB, s); });
}

// Tests the named columns value by value and stops at the first one that cannot be read as a
// number. Titles that are not in the structure list are passed over, so a column that was not
// imported cannot fail.
bool TimportDocumentFM::verificaNumere(const QStringList &denumiri)
{
    if (!fisierImportQ->isActive())
        deschideGrila();
    for (int c = 0; c < structuraFisierLV->itemCount(); ++c) {
        const QString denumire = structuraFisierLV->text(c, 0);
        if (!denumiri.contains(denumire))
            continue;
        for (int r = 0; r < fisierImportQ->recordCount(); ++r) {
            // c is both the row in the structure list and the field index, which holds while the
            // list is as it was at loading.
            const QString valoare = fisierImportQ->fieldAt(r, c).asString();
            double v = 0;
            if (importdocument::citesteNumar(valoare, v))
                continue;
            // The line given is the position in the grid, counted from 1. After a deletion it can
            // differ from idinregistrare, since the remaining rows keep their keys.
            platform::ui::message(QStringLiteral("Eroare in valorile de importat campul ") + denumire
                                      + QStringLiteral(", linia ") + QString::number(r + 1)
                                      + QStringLiteral("\r\nValoare eronata ") + valoare,
                                  QStringLiteral("Atentionare"), platform::ui::Icon::Error);
            return false;
        }
    }
    return true;
}

bool TimportDocumentFM::verificaDacaExista(const QString &denumire, QCheckBox *indicator,
                                           const std::function<bool()> &verificare)
{
    // A check on a column that was not imported must not run, because its query names a field the
    // staged table lacks. The lamp is hidden and the result counts as passed.
    if (areInStructura(denumire))
        return verificare();
    indicator->hide();
    return true;
}

// Looks for codes that occur more than once. If there are any, they are offered in a list and the
// query stays open for it; otherwise the query is closed and the panel hidden.
bool TimportDocumentFM::verificaCoduriDublate()
{
    coduriDublateQ->close();
    coduriDublateQ->open();
    if (coduriDublateQ->isEmpty()) {
        coduriDublateQ->close();
        coduriDublatePanel->hide();
        seteazaIndicator(coduriCB, 1);
        return true;
    }
    coduriDublateDBLCB->setDataset(coduriDublateQ, QStringLiteral("cod"), QStringLiteral("cod"));
    coduriDublatePanel->show();
    seteazaIndicator(coduriCB, -1);
    avertizeaza(QStringLiteral(" Fisierul de importat contine coduri de produs multiplicate.\r\nCodurile care se dubleaza "
                               "ori le stergeti ori le modificati astfel incat sa fie unice in fisierul de importat."));
    return false;
}

// Works as the check on codes does, for names. The open query also supplies the first duplicate
// name to stergeDublateCBClick when none has been picked.
bool TimportDocumentFM::verificaDenumiriDublate()
{
    denumiriDublateQ->close();
    denumiriDublateQ->open();
    if (denumiriDublateQ->isEmpty()) {
        denumiriDublateQ->close();
        denumiriDublatePanel->hide();
        seteazaIndicator(denumiriCB, 1);
        return true;
    }
    denumiriDublateDBLCB->setDataset(denumiriDublateQ, QStringLiteral("denreper_ro"), QStringLiteral("denreper_ro"));
    denumiriDublatePanel->show();
    seteazaIndicator(denumiriCB, -1);
    avertizeaza(QStringLiteral(" Fisierul de importat contine denumiri de produs multiplicate.\r\nDenumirile care se "
                               "dubleaza ori le stergeti ori le modificati astfel incat sa fie unice in fisierul de "
                               "importat."));
    return false;
}

// Replaces one unknown unit with an existing one in all staged rows that use it. The check is not
// repeated here, so further unknown units show up at the next verification.
void TimportDocumentFM::coreleazaUMBBClick()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE ") + tabela() + QStringLiteral(" SET um = :pumbaza WHERE um = :pumimport"));
    q.setParam(QStringLiteral("pumbaza"), valoareAleasa(umBazaDBLCB, umBazaQ, QStringLiteral("um")));
    q.setParam(QStringLiteral("pumimport"), valoareAleasa(umImportDBLCB, umImportQ, QStringLiteral("um")));
    q.exec();
    redeschideGrila();
    // The panel closes after one correction and returns with the next failed check, its list then
    // shorter by the unit just replaced.
    umPanel->hide();
}

void TimportDocumentFM::coreleazaCotaTVABBClick()
{
    const QString baza = valoareAleasa(cotaTVABazaDBLCB, cotaTVABazaQ, QStringLiteral("cotatva"));
    platform::Query q(principalFM()->facturareDB);
    // The list offers trimmed rates, so the column is trimmed as well before the comparison.
    q.setSql(QStringLiteral("UPDATE ") + tabela()
             + QStringLiteral(" SET cotatva = :pcotatvabaza WHERE trim(cotatva) = :pcotatvaimport"));
    q.setParam(QStringLiteral("pcotatvabaza"), baza);
    q.setParam(QStringLiteral("pcotatvaimport"),
               valoareAleasa(cotaTVAImportDBLCB, cotaTVAImportQ, QStringLiteral("cotatva")));
    q.exec();
    redeschideGrila();
    cotaTVAPanel->hide();
}

void TimportDocumentFM::coduriDublateDBLCBCloseUp()
{
    const QString cod = coduriDublateDBLCB->keyValue().trimmed();
    // Limits the grid to the rows that share the chosen code, so they can be compared and the
    // extra ones deleted. The filter lasts until it is replaced or the checks are reset.
    if (!cod.isEmpty())
        seteazaFiltru(QStringLiteral("cod"), cod);
}

void TimportDocumentFM::denumiriDublateDBLCBCloseUp()
{
    const QString denumire = denumiriDublateDBLCB->keyValue();
    // Does the same for a name; an empty choice leaves the present filter alone.
    if (!denumire.isEmpty())
        seteazaFiltru(QStringLiteral("denreper_ro"), denumire);
}

// The box works like a button: ticking it deletes and then clears the tick.
void TimportDocumentFM::stergeDublateCBClick()
{
    if (!stergeDublateCB->isChecked())
        return;
    platform::Query q(principalFM()->facturareDB);
    // Every row with the name is deleted, not just the repeats. A name found on three lines leaves
    // none of them.
    q.setSql(QStringLiteral("DELETE FROM ") + tabela() + QStringLiteral(" WHERE denreper_ro = :pdenreper_ro"));
    q.setParam(QStringLiteral("pdenreper_ro"),
               valoareAleasa(denumiriDublateDBLCB, denumiriDublateQ, QStringLiteral("denreper_ro")));
    q.exec();
    redeschideGrila();
    denumiriDublateQ->refresh();
    denumiriDublateDBLCB->reload();
    // Changing the state in code does not emit clicked, so this does not start the method again.
    stergeDublateCB->setChecked(false);
}

void TimportDocumentFM::CheckBox1Click()
{
    if (!CheckBox1->isChecked())
        return;
    platform::Query q(principalFM()->facturareDB);
    // Makes equal names distinct by adding the code: program facturare with code 13131 becomes
    // program facturare (13131). Rows without a code keep their name.
    q.setSql(QStringLiteral("UPDATE ") + tabela()
             + QStringLiteral(" SET denreper_ro = rtrim(denreper_ro) || ' (' || rtrim(cod) || ')' WHERE cod IS NOT NULL "
                              "AND LENGTH(TRIM(cod)) > 0 "));
    q.exec();
    redeschideGrila();
    denumiriDublateQ->close();
    // Hidden after use, because a second run would append the code again.
    CheckBox1->hide();
}

// ------------------------------------------------------------ hand-off choices

void TimportDocumentFM::afiseazaAlegeri(const QString &coloanaUM, const QString &coloanaCotaTva)
{
    auto deschide = [](platform::Query *q, platform::ui::LookupCombo *lista, QLabel *eticheta, const QString &cheie,
                       const QString &afisat) {
        // Reopening picks up changes made to the reference tables since the form was last used,
        // and the list is bound once the rows are there.
        q->close();
        q->open();
        lista->setDataset(q, cheie, afisat);
        eticheta->show();
        lista->show();
    };
    importInLL->show();
    deschide(gestiuneaQ, gestiuneaDBLCB, gestiuneaLL, QStringLiteral("idgestiune"), QStringLiteral("den"));
    confirmCB->show();
    pretCuTVAGB->show();
    if (!areInStructura(coloanaUM))
        deschide(inUMQ, inUMDBLCB, inUMLL, QStringLiteral("um"), QStringLiteral("um"));
    // This list is keyed by the id of the rate while showing the rate, so code that needs the
    // percentage has to read the displayed text.
    if (!areInStructura(coloanaCotaTva))
        deschide(inCotaTVAQ, inCotaTVADBLCB, inCotaTVALL, QStringLiteral("idcotatva"), QStringLiteral("cotatva"));
    deschide(inMonedaQ, inMonedaDBLCB, inMonedaLL, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
}

// Called after a failed check. The warehouse list and the confirm box are not treated here because
// reinitializeazaVerificari has already hidden them.
void TimportDocumentFM::ascundeAlegeri()
{
    for (QWidget *w : std::initializer_list<QWidget *>{inMonedaLL, inMonedaDBLCB, inUMLL, inUMDBLCB})
        w->hide();
    inUMQ->close();
}

// Goes through the choices in order and stops at the first one left empty, so the operator gets
// one message and the focus lands on the list concerned.
bool TimportDocumentFM::alegeriCompletate()
{
    const QList<QPair<platform::ui::LookupCombo *, QString>> alegeri{
        {gestiuneaDBLCB, QStringLiteral("Selectati gestiunea in care se efectueaza importul!\r\nDaca doriti ca denumirile "
                                        "produselor si preturile sa fie vizibile in toate gestiunile bifati Toate.")},
        {inMonedaDBLCB, QStringLiteral("Selectati moneda in care se efectueaza importul!")},
        {inUMDBLCB, QStringLiteral("Selectati UM produs in care se efectueaza importul!")},
        {inCotaTVADBLCB, QStringLiteral("Selectati cota TVA in care se efectueaza importul!")}};
    for (const auto &[cutie, mesaj] : alegeri) {
        // A hidden list is not required: its value comes from an imported column, or it was never
        // asked for.
        if (!cutie->isVisibleTo(this) || !cutie->currentText().trimmed().isEmpty())
            continue;
        avertizeaza(mesaj);
        cutie->setFocus();
        // The confirmation is withdrawn together with the execute button, so both have to be
        // earned again after the choice is made.
        confirmCB->setChecked(false);
        executaImportBB->hide();
        return false;
    }
    if (!cuTVARB->isChecked() && !faraTVARB->isChecked()) {
        avertizeaza(QStringLiteral("Specificati daca preturile din lista INCLUD sau NU TVA !"));
        cuTVARB->setFocus();
        return false;
    }
    return true;
}

// Sorts the hand-off table physically by its running number: the rows are copied out in order, the
// table is emptied and the rows are put back. The caller gives the number of the column to sort
// by, so 0 means col0.
void TimportDocumentFM::rescrieInOrdine(const QString &tabelaPredare, int coloanaNumar)
{
    platform::Database &db = principalFM()->facturareDB;
    // Between the DELETE and the INSERT the table is empty, so both belong to one transaction; a
    // failure in between must not lose the lines.
    platform::Transaction tranzactie(db);
    platform::Query q(db);
    // The running number is stored as text and is cast for sorting, otherwise 10 would come before
    // 2. Blank text becomes NULL first, since it cannot be cast to an integer. The leading DROP
    // clears a copy left under the same name.
    for (const QString &sql :
         {QStringLiteral("DROP TABLE IF EXISTS importordonatTMP"),
          QStringLiteral("CREATE TEMP TABLE importordonatTMP AS SELECT * FROM %1 ORDER BY CAST(NULLIF(TRIM(col%2), '') AS INTEGER)")
              .arg(tabelaPredare)
              .arg(coloanaNumar),
          QStringLiteral("DELETE FROM %1").arg(tabelaPredare),
          QStringLiteral("INSERT INTO %1 SELECT * FROM importordonatTMP").arg(tabelaPredare),
          QStringLiteral("DROP TABLE importordonatTMP")}) {
        q.setSql(sql);
        q.exec();
    }
    tranzactie.commit();
}
