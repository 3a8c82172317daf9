/*
 * Brings a delimited text file of products into a temporary table, to be checked and corrected
 * before an import. The user lists the file's columns, BitBtn1Click builds fisierImportTMP from
 * that list and loads the rows, and BitBtn2Click runs the checks in a fixed order. The first check
 * that fails stops the run and shows its panel or marks its rows; after a correction the user
 * checks again. When all pass, the import settings appear, rows are matched with catalogue
 * products, and confirmCBClick reveals the import button. The queries share one database
 * connection, which the temporary table needs.
 */
#include "catalog/importNomenclator.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/importCorectii.h"
#include "catalog/importNomenclatorFisier.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using importnomenclator::ColoanaFisier;
using importnomenclator::TipColoana;

namespace {

const QString kAtentionare = QStringLiteral("Atentionare");

void avertizeaza(const QString &text)
{
    platform::ui::message(text, kAtentionare, platform::ui::Icon::Warning);
}

// The temporary column of a caption at position n of the structure list.
ColoanaFisier coloanaFisier(const QString &titlu, int n)
{
    // A caption is recognised by its place in utilityFM's list, so reordering that list changes
    // which column each caption becomes. A caption that matches none of the first seven ends up as
    // cotatva.
    const QStringList &c = utilityFM()->coloaneImportNomenclator;
    if (titlu == c.value(0))
        return {QStringLiteral("cod"), TipColoana::Text, 50, 0, 0};
    if (titlu == c.value(1))
        return {QStringLiteral("denreper_ro"), TipColoana::Text, 250, 0, 0};
    if (titlu == c.value(2))
        return {QStringLiteral("um"), TipColoana::Text, 100, 0, 0};
    // The last two numbers agree with the SQL type written by definitie: 12 + 5 digits make
    // NUMERIC(17,5), and the 3 + 2 of cotatva make NUMERIC(5,2).
    if (titlu == c.value(3))
        return {QStringLiteral("pret"), TipColoana::Numar, 0, 12, 5};
    if (titlu == c.value(4))
        return {QStringLiteral("codvaluta"), TipColoana::Text, 30, 0, 0};
    // For this caption and the next the position is part of the column name, so the same caption
    // can stand in the structure more than once. At positions 4 and 6 it gives pret_4 and pret_6,
    // where a repeated name would make CREATE TABLE fail.
    if (titlu == c.value(5))
        return {QStringLiteral("pret_") + QString::number(n), TipColoana::Numar, 0, 12, 5};
    if (titlu == c.value(6))
        return {QStringLiteral("cantminima_") + QString::number(n), TipColoana::Numar, 0, 12, 5};
    return {QStringLiteral("cotatva"), TipColoana::Numar, 0, 3, 2};
}

// CHAR pads a text with blanks to its full width, which is why the statements on this table use
// trim or rtrim where they list, join or measure a text.
QString definitie(const ColoanaFisier &c)
{
    if (c.tip == TipColoana::Text)
        return QStringLiteral(" %1 CHAR(%2) ").arg(c.nume).arg(c.latime);
    if (c.nume == QLatin1String("cotatva"))
        return QStringLiteral(" cotatva NUMERIC(5,2) ");
    return QStringLiteral(" %1 NUMERIC(17,5) ").arg(c.nume);
}

} // namespace

// Builds the window and its queries but opens none of them: the statements on fisierImportTMP can
// run only after BitBtn1Click has created that table.
TimportNomenclatorFM::TimportNomenclatorFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("importNomenclatorFM"));
    setWindowTitle(QStringLiteral("Import NOMENCLATOR PRODUSE"));
    resize(1200, 760);
    setStyleSheet(QStringLiteral("QLabel, QCheckBox, QPushButton, QRadioButton, QGroupBox { color: navy; font-weight: bold; }"));

    platform::Database &db = principalFM()->facturareDB;
    auto interogare = [&](const QString &sql) {
        auto *q = new platform::Query(db, this);
        q->setSql(sql);
        return q;
    };
    fisierImportQ = interogare(QString());
    // Lists each unit of the file that table um does not know, once however many rows use it.
    // rtrim drops the CHAR padding, so the combo offers the bare value. The currency query below
    // follows the same pattern.
    umImportQ = interogare(QStringLiteral("SELECT DISTINCT rtrim(um) AS um FROM fisierImportTMP WHERE um NOT IN (SELECT um FROM um)"));
    umBazaQ = interogare(QStringLiteral("SELECT um FROM um"));
    monedaImportQ = interogare(QStringLiteral(
        "SELECT DISTINCT rtrim(codvaluta) AS codvaluta FROM fisierImportTMP WHERE codvaluta NOT IN "
        "(SELECT codvaluta FROM valuta)"));
    monedaBazaQ = interogare(QStringLiteral("SELECT DISTINCT codvaluta FROM valuta"));
    cotaTVAImportQ = interogare(QStringLiteral(
        "SELECT DISTINCT cotatva FROM fisierImportTMP WHERE cotatva NOT IN (SELECT cotatva FROM cotatva)"));
    cotaTVABazaQ = interogare(QStringLiteral("SELECT * FROM cotatva"));
    // Rows without a code are left out, so several products with no code are not reported as
    // duplicates of one another. GROUP BY 1 groups by the trimmed code.
    coduriDublateQ = interogare(QStringLiteral("SELECT rtrim(cod) AS cod, count(*) AS nr FROM fisierImportTMP WHERE length(trim(cod)) > 0   "
                                               "GROUP BY 1 HAVING count(*) > 1"));
    denumiriDublateQ = interogare(QStringLiteral("SELECT rtrim(denreper_ro) AS denreper_ro, count(*) AS nr FROM fisierImportTMP WHERE "
                                                 "length(trim(denreper_ro)) > 0   GROUP BY 1 HAVING count(*) > 1"));
    gestiuneQ = interogare(QStringLiteral("SELECT * FROM gestiune"));
    inUMQ = interogare(QStringLiteral("SELECT * FROM UM"));
    inMonedaQ = interogare(QStringLiteral("SELECT * FROM valuta ORDER BY ordine"));
    inCotaTVAQ = interogare(QStringLiteral("SELECT * FROM cotatva"));

    // --- The file and its columns ---
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItem(QStringLiteral("CSV"));
    ComboBox1->setToolTip(QStringLiteral("Selecteaza tipul de fisier"));
    caleFisierEB = new QLineEdit(this);
    caleFisierEB->setReadOnly(true);
    delimitatorEB = new QLineEdit(this);
    // Three characters leave room for the word TAB, which the tooltip allows in place of a single
    // character.
    delimitatorEB->setMaxLength(3);
    delimitatorEB->setToolTip(QStringLiteral("Un caracter; TAB sau \\t pentru tabulator"));
    delimitatorEB->setMaximumWidth(40);
    coloaneLV = new platform::ui::ListView(this);
    coloaneLV->setColumns({QStringLiteral("Coloane")});
    coloaneLV->setToolTip(QStringLiteral("Informatii care pot fi importate"));
    structuraFisierLV = new platform::ui::ListView(this);
    structuraFisierLV->setColumns({QStringLiteral("Structura fisier importat")});
    structuraFisierLV->setToolTip(QStringLiteral("structura fisierului din care se face importul"));
    for (platform::ui::ListView *l : {coloaneLV, structuraFisierLV})
        l->setMaximumHeight(170);
    addBB = new QPushButton(QStringLiteral(">>>"), this);
    addBB->setToolTip(QStringLiteral("Adauga coloana"));
    removeBB = new QPushButton(QStringLiteral("<<<"), this);
    removeBB->setToolTip(QStringLiteral("Sterge coloana selectata"));
    BitBtn1 = new QPushButton(QStringLiteral("Vizualizeaza date de importat"), this);
    BitBtn4 = new QPushButton(QStringLiteral("XLS"), this);
    BitBtn4->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    verificaDateBB = new QPushButton(QStringLiteral("  Verifica date"), this);
    verificaDateBB->hide();

    auto *sus = new QGridLayout;
    sus->addWidget(new QLabel(QStringLiteral("Tip fisier importat"), this), 0, 0);
    sus->addWidget(ComboBox1, 0, 1);
    sus->addWidget(new QLabel(QStringLiteral("Cale fisier de importat"), this), 1, 0);
    sus->addWidget(caleFisierEB, 1, 1, 1, 3);
    sus->addWidget(new QLabel(QStringLiteral("Delimitator"), this), 2, 0);
    auto *delim = new QHBoxLayout;
    delim->addWidget(delimitatorEB);
    delim->addWidget(new QLabel(QStringLiteral("(completati daca este cazul)"), this));
    delim->addStretch();
    sus->addLayout(delim, 2, 1, 1, 3);
    sus->addWidget(new QLabel(QStringLiteral("Informatii care se pot importa"), this), 3, 0);
    sus->addWidget(new QLabel(QStringLiteral("Ordinea coloanelor in fisierul din care se importa"), this), 3, 2);
    sus->addWidget(coloaneLV, 4, 0);
    auto *sageti = new QVBoxLayout;
    sageti->addStretch();
    sageti->addWidget(addBB);
    sageti->addWidget(removeBB);
    sageti->addStretch();
    sus->addLayout(sageti, 4, 1);
    sus->addWidget(structuraFisierLV, 4, 2);

    // --- Checks and corrections ---
    validariPanel = new QGroupBox(this);
    auto *v = new QVBoxLayout(validariPanel);
    v->addWidget(new QLabel(QStringLiteral("Verificari fisier import"), validariPanel));
    monedaCB = new QCheckBox(QStringLiteral("Moneda"), validariPanel);
    umCB = new QCheckBox(QStringLiteral("UM"), validariPanel);
    coduriCB = new QCheckBox(QStringLiteral("Coduri"), validariPanel);
    denumiriCB = new QCheckBox(QStringLiteral("Denumiri"), validariPanel);
    cotaTVACB = new QCheckBox(QStringLiteral("Cota TVA"), validariPanel);
    for (QCheckBox *c : {monedaCB, umCB, coduriCB, denumiriCB, cotaTVACB}) {
        // The result of a check is shown as the background colour, which Qt fills in for a child
        // widget only with this switched on.
        c->setAutoFillBackground(true);
        v->addWidget(c);
    }
    // The boxes display results and are not meant to be clicked: disabled through their panel,
    // they change only when the code sets them.
    validariPanel->setEnabled(false);

    umImportDBLCB = new platform::ui::LookupCombo(this);
    umBazaDBLCB = new platform::ui::LookupCombo(this);
    coreleazaUMBB = new QPushButton(QStringLiteral("C o r e l e a z a"), this);
    umPanel = importcorectii::panouCorelare(this, QStringLiteral("Unitati de masura fisier import"), umImportDBLCB,
                                            QStringLiteral("Unitati de masura existente"), umBazaDBLCB, coreleazaUMBB,
                                            false);
    monedaImportDBLCB = new platform::ui::LookupCombo(this);
    monedaBazaDBLCB = new platform::ui::LookupCombo(this);
    coreleazaMonedaBB = new QPushButton(QStringLiteral("C o r e l e a z a"), this);
    monedaPanel = importcorectii::panouCorelare(this, QStringLiteral("Moneda fisier import"), monedaImportDBLCB,
                                                QStringLiteral("Moneda existenta"), monedaBazaDBLCB,
                                                coreleazaMonedaBB, false);
    cotaTVAImportDBLCB = new platform::ui::LookupCombo(this);
    cotaTVABazaDBLCB = new platform::ui::LookupCombo(this);
    coreleazaCotaTVABB = new QPushButton(QStringLiteral("C o r e l e a z a"), this);
    cotaTVAPanel = importcorectii::panouCorelare(this, QStringLiteral("Cote TVA fisier import"), cotaTVAImportDBLCB,
                                                 QStringLiteral("Cote TVA existente"), cotaTVABazaDBLCB,
                                                 coreleazaCotaTVABB, false);
    coduriDublateDBLCB = new platform::ui::LookupCombo(this);
    coduriDublatePanel = importcorectii::panouDublate(this, QStringLiteral("Coduri dublate in fisier import"),
                                                      coduriDublateDBLCB, false);
    denumiriDublateDBLCB = new platform::ui::LookupCombo(this);
    stergeDublateCB = new QCheckBox(QStringLiteral("Sterge denumirile dublate"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Adauga cod in denumire"), this);
    denumiriDublatePanel = importcorectii::panouDublate(this, QStringLiteral("Denumiri dublate fisier import"),
                                                        denumiriDublateDBLCB, false);
    // The panel comes with a QGridLayout whose rows 0 and 1 already hold the caption, the list and
    // the hint.
    auto *gd = static_cast<QGridLayout *>(denumiriDublatePanel->layout());
    gd->addWidget(stergeDublateCB, 2, 0);
    gd->addWidget(CheckBox1, 2, 1);

    // --- Import settings ---
    importInLL = new QLabel(QStringLiteral(" Importul se face in "), this);
    gestiuneaLL = new QLabel(QStringLiteral(" Gestiunea"), this);
    gestiuneaDBLCB = new platform::ui::LookupCombo(this);
    gestiuneaDBLCB->setToolTip(QStringLiteral("Selecteaza gestiunea"));
    toateCB = new QCheckBox(QStringLiteral("Toate"), this);
    toateCB->setToolTip(QStringLiteral(
        "Daca doriti ca denumirile produselor si preturile sa fie vizibile in toate gestiunile bifati Toate"));
    inUMLL = new QLabel(QStringLiteral(" UM PRODUS"), this);
    inUMDBLCB = new platform::ui::LookupCombo(this);
    inMonedaLL = new QLabel(QStringLiteral(" Moneda"), this);
    inMonedaDBLCB = new platform::ui::LookupCombo(this);
    inCotaTVALL = new QLabel(QStringLiteral(" Cota TVA"), this);
    inCotaTVADBLCB = new platform::ui::LookupCombo(this);
    pretCuTVAGB = new QGroupBox(QStringLiteral(" Preturile importate "), this);
    cuTVARB = new QRadioButton(QStringLiteral("includ TVA"), pretCuTVAGB);
    faraTVARB = new QRadioButton(QStringLiteral("NU includ TVA"), pretCuTVAGB);
    auto *gb = new QHBoxLayout(pretCuTVAGB);
    gb->addWidget(cuTVARB);
    gb->addWidget(faraTVARB);
    confirmCB = new QCheckBox(QStringLiteral("Confirm CORECTITUDINEA DATELOR"), this);
    executaImportBB = new QPushButton(QStringLiteral("   EXECUTA  IMPORT "), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *setari = new QGridLayout;
    setari->addWidget(importInLL, 0, 0);
    setari->addWidget(gestiuneaLL, 0, 1);
    setari->addWidget(gestiuneaDBLCB, 0, 2);
    setari->addWidget(toateCB, 0, 3);
    setari->addWidget(inUMLL, 1, 1);
    setari->addWidget(inUMDBLCB, 1, 2);
    setari->addWidget(inMonedaLL, 2, 1);
    setari->addWidget(inMonedaDBLCB, 2, 2);
    setari->addWidget(inCotaTVALL, 3, 1);
    setari->addWidget(inCotaTVADBLCB, 3, 2);
    setari->addWidget(pretCuTVAGB, 0, 4, 2, 1);
    setari->addWidget(confirmCB, 2, 4);
    setari->addWidget(executaImportBB, 3, 4);
    setari->setColumnStretch(5, 1);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(fisierImportQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Matched rows in lime, rows in conflict with the catalogue in red.
    DBGrid1->setItemDelegate(new StilRanduri(
        [this](int rand, int, QStyleOptionViewItem &o) {
            // The index is negative while the query has no such column, for example before a file
            // is loaded, so it is tested before any value is asked for.
            const int idreper = fisierImportQ->fieldIndex(QStringLiteral("idreper"));
            const int eroare = fisierImportQ->fieldIndex(QStringLiteral("eroare"));
            if (idreper >= 0 && fisierImportQ->fieldAt(rand, idreper).asInteger() > 0)
                o.palette.setColor(QPalette::Text, QColor(0, 160, 0));
            // Tested second, so a row that is both matched and in conflict ends up red.
            if (eroare >= 0 && !fisierImportQ->fieldAt(rand, eroare).asString().trimmed().isEmpty())
                o.palette.setColor(QPalette::Text, Qt::red);
        },
        DBGrid1));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *PopupMenu1 = new QMenu(this);
    QAction *sterge = PopupMenu1->addAction(QStringLiteral("Sterge inregistrarea selectata"));
    sterge->setObjectName(QStringLiteral("Stergeinregistrareaselectat1"));
    connect(sterge, &QAction::triggered, this, [this] { Stergeinregistrareaselectat1Click(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, PopupMenu1](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addWidget(verificaDateBB);
    butoane->addWidget(BitBtn4);
    butoane->addStretch();
    auto *ajutor = new QPushButton(QStringLiteral("Help"), this);
    ajutor->setToolTip(QStringLiteral("Help"));
    connect(ajutor, &QPushButton::clicked, this, [this] { Image1Click(); });
    butoane->addWidget(ajutor);
    butoane->addWidget(iesireBB);

    auto *corectii = new QHBoxLayout;
    corectii->addWidget(validariPanel);
    for (QWidget *p : {umPanel, monedaPanel, cotaTVAPanel, coduriDublatePanel, denumiriDublatePanel})
        corectii->addWidget(p);
    corectii->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addLayout(butoane);
    layout->addLayout(corectii);
    layout->addLayout(setari);
    layout->addWidget(DBGrid1, 1);

    connect(addBB, &QPushButton::clicked, this, [this] { addBBClick(); });
    connect(removeBB, &QPushButton::clicked, this, [this] { removeBBClick(); });
    laDubluClick(coloaneLV, [this] { addBBClick(); });
    laDubluClick(structuraFisierLV, [this] { removeBBClick(); });
    interfata::laClick(caleFisierEB, [this] { caleFisierEBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(verificaDateBB, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(coreleazaUMBB, &QPushButton::clicked, this, [this] { coreleazaUMBBClick(); });
    connect(coreleazaMonedaBB, &QPushButton::clicked, this, [this] { coreleazaMonedaBBClick(); });
    connect(coreleazaCotaTVABB, &QPushButton::clicked, this, [this] { coreleazaCotaTVABBClick(); });
    connect(coduriDublateDBLCB, &QComboBox::activated, this, [this] { coduriDublateDBLCBCloseUp(); });
    connect(denumiriDublateDBLCB, &QComboBox::activated, this, [this] { denumiriDublateDBLCBCloseUp(); });
    connect(stergeDublateCB, &QCheckBox::clicked, this, [this] { stergeDublateCBClick(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(toateCB, &QCheckBox::clicked, this, [this] { toateCBClick(); });
    connect(confirmCB, &QCheckBox::clicked, this, [this] { confirmCBClick(); });
    connect(executaImportBB, &QPushButton::clicked, this, [this] { executaImportBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // This comes last because it touches the lights, queries and setting controls created above.
    // The window thus opens with neutral lights and no import settings.
    reseteazaVerificari();
}

TimportNomenclatorFM::~TimportNomenclatorFM() = default;

void TimportNomenclatorFM::FormShow()
{
    incarcaColoaneImport();
}

// The list is emptied first, because FormShow runs at every showing and would otherwise add the
// captions again. A blank caption keeps its position in utilityFM's list, which coloanaFisier
// counts on, but is not offered to the user.
void TimportNomenclatorFM::incarcaColoaneImport()
{
    coloaneLV->clear();
    for (const QString &c : utilityFM()->coloaneImportNomenclator)
        if (!c.trimmed().isEmpty())
            coloaneLV->addItem(c);
}

void TimportNomenclatorFM::caleFisierEBClick()
{
    // Cancelling the dialog gives an empty path, and the file chosen earlier stays.
    const QString cale = QFileDialog::getOpenFileName(this, QStringLiteral("Cale fisier de importat"));
    if (!cale.isEmpty())
        caleFisierEB->setText(cale);
}

void TimportNomenclatorFM::addBBClick()
{
    utilityFM()->adaugaColoanaImport(coloaneLV, structuraFisierLV);
}

void TimportNomenclatorFM::removeBBClick()
{
    stergeColoanaSelectata();
}

void TimportNomenclatorFM::stergeColoanaSelectata()
{
    utilityFM()->stergeElementSelectat(structuraFisierLV);
}

// Tells whether the file itself supplies a value, which decides both the checks to run and the
// settings to ask for. Only the start of the caption is compared, so the texts passed in must stay
// in step with the beginnings of the captions in utilityFM's list.
bool TimportNomenclatorFM::areColoana(const QString &titlu) const
{
    for (int r = 0; r < structuraFisierLV->itemCount(); ++r)
        if (structuraFisierLV->text(r, 0).startsWith(titlu))
            return true;
    return false;
}

// Rebuilds the temporary table from the chosen structure and fills it from the file. The steps are
// table, reading, insertion and grid; a failure in one of them ends the method with a message, and
// the check button is made visible only after the last.
void TimportNomenclatorFM::BitBtn1Click()
{
    // Earlier results describe rows that are about to be dropped, so the lights, the filter and
    // the settings go back to the start.
    reseteazaVerificari();
    // The grid's query reads the table dropped below, so it is closed first.
    fisierImportQ->close();
    QList<ColoanaFisier> coloane;
    for (int r = 0; r < structuraFisierLV->itemCount(); ++r)
        coloane.append(coloanaFisier(structuraFisierLV->text(r, 0), r));

    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    try {
        // On the first load there is no such table yet, hence IF EXISTS; on later loads the
        // structure may differ, so the table is made anew instead of being emptied.
        q.setSql(QStringLiteral("DROP TABLE IF EXISTS fisierImportTMP"));
        q.exec();
        q.setSql(QStringLiteral("DROP TABLE IF EXISTS fisierImportTMP1"));
        q.exec();
        QStringList definitii;
        // Each definition carries its own trailing comma, since the fixed columns follow in any
        // case. With a code and a unit the list reads cod CHAR(50), um CHAR(100), idinregistrare
        // SERIAL and so on.
        for (const ColoanaFisier &c : std::as_const(coloane))
            definitii << definitie(c) + QStringLiteral("\n,\n");
        q.setSql(QStringLiteral("CREATE TEMP TABLE fisierImportTMP ( ") + definitii.join(QString())
                 + QStringLiteral(" idinregistrare SERIAL NOT NULL, idreper INTEGER, PRIMARY KEY (idinregistrare), "
                                  "eroare CHAR(1) DEFAULT NULL)"));
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return;
    }

    const QString mesaj = QStringLiteral(
        "Este o eroare in fisierul care se importa sau nu corespund coloanele selectate cu structura fisierului "
        "importat.\r\nVerificati structura fisierului sau contactati suportul tehnic.");
    QFile fisier(caleFisierEB->text());
    if (!fisier.open(QIODevice::ReadOnly)) {
        avertizeaza(mesaj + fisier.errorString());
        return;
    }
    // The reader gets the columns in the order of the structure list, and the insertion below
    // pairs value c of a row with name c, so both must use this same list.
    const importnomenclator::Rezultat citit =
        importnomenclator::citesteFisier(importnomenclator::decodeaza(fisier.readAll()),
                                         importnomenclator::delimitator(delimitatorEB->text()), coloane);
    if (!citit.eroare.isEmpty()) {
        avertizeaza(mesaj + citit.eroare);
        return;
    }

    // The rows go over in blocks, numbered 1, 2, 3 ... in the order of the file.
    QStringList nume;
    for (const ColoanaFisier &c : std::as_const(coloane))
        nume << c.nume;
    const QString lista = nume.join(QStringLiteral(", "));
    try {
        // One transaction spans all the blocks and commits after the last, so that a failure in a
        // later block does not leave the file half loaded.
        platform::Transaction t(db);
        // json_populate_recordset pairs the keys of each object with the table's columns by name
        // and converts the values to their types, so a whole block travels as one parameter. WITH
        // ORDINALITY counts from 1 within each block, and pcontor adds the rows of the blocks
        // before it.
        q.setSql(QStringLiteral("INSERT INTO fisierImportTMP (") + lista
                 + QStringLiteral(", idinregistrare, idreper, eroare) SELECT ") + (nume.isEmpty() ? QString() : QStringLiteral("x.") + nume.join(QStringLiteral(", x.")) + QStringLiteral(", "))
                 + QStringLiteral(":pcontor + x.ordinality, NULL, NULL FROM json_populate_recordset(NULL::fisierImportTMP, "
                                  "CAST(:pdate AS json)) WITH ORDINALITY AS x"));
        // With 4500 rows the blocks start at 0, 2000 and 4000; the last one holds 500 rows,
        // numbered 4001 to 4500. A file without rows runs no insert at all and leaves the table
        // empty.
        const int bloc = 2000;
        for (int inceput = 0; inceput < citit.randuri.size(); inceput += bloc) {
            QJsonArray date;
            const int sfarsit = std::min<int>(inceput + bloc, int(citit.randuri.size()));
            for (int r = inceput; r < sfarsit; ++r) {
                QJsonObject rand;
                for (int c = 0; c < nume.size(); ++c)
                    rand.insert(nume.at(c), citit.randuri.at(r).at(c));
                date.append(rand);
            }
            q.setParam(QStringLiteral("pcontor"), inceput);
            q.setParam(QStringLiteral("pdate"), QString::fromUtf8(QJsonDocument(date).toJson(QJsonDocument::Compact)));
            q.exec();
        }
        t.commit();
    } catch (const platform::DbError &e) {
        avertizeaza(mesaj + e.message());
        return;
    }
    try {
        deschideGrila();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
        return;
    }
    verificaDateBB->show();
}

// Rereads the grid with an optional filter and remembers that filter, so that a deletion can come
// back to it. A call without arguments shows all rows again and forgets the filter. A positive
// `idInregistrare` moves the grid to that row; loaded rows are numbered from 1, so 0 can stand for
// none.
void TimportNomenclatorFM::deschideGrila(const QString &coloanaFiltru, const QString &valoare, int idInregistrare)
{
    m_coloanaFiltru = coloanaFiltru;
    m_valoareFiltru = valoare;
    fisierImportQ->close();
    // A value left from an earlier code or name filter has no place in a statement without
    // :pfiltru.
    fisierImportQ->clearParams();
    QString sql = QStringLiteral("SELECT * FROM fisierImportTMP ");
    // The filter column is one of the fixed names below, never typed text.
    if (coloanaFiltru == QLatin1String("eroare")) {
        sql += QStringLiteral("WHERE eroare = 'X' ");
    } else if (coloanaFiltru == QLatin1String("cod") || coloanaFiltru == QLatin1String("denreper_ro")) {
        sql += QStringLiteral("WHERE ") + coloanaFiltru + QStringLiteral(" = :pfiltru ");
        // The value goes in as a parameter, so a quote in a product name cannot break the
        // statement.
        fisierImportQ->setParam(QStringLiteral("pfiltru"), valoare);
    }
    fisierImportQ->setSql(sql + QStringLiteral("ORDER BY cod, denreper_ro"));
    fisierImportQ->open();
    if (idInregistrare > 0)
        fisierImportQ->locate(QStringLiteral("idinregistrare"), idInregistrare);
}

// The neutral colour is the window's own button colour, read at each call so that it follows the
// current palette.
void TimportNomenclatorFM::seteazaLumina(QCheckBox *lumina, int stare)
{
    importcorectii::aprindeIndicator(lumina, stare, palette().color(QPalette::Button));
}

// Takes the window back to the state before any check. It runs both when a file is loaded and at
// the start of each verification, so settings confirmed for earlier rows have to be confirmed
// again.
void TimportNomenclatorFM::reseteazaVerificari()
{
    for (QCheckBox *c : {monedaCB, umCB, coduriCB, denumiriCB, cotaTVACB}) {
        seteazaLumina(c, 0);
        // A check whose column was not in the structure hid its light; the structure may have
        // changed since, so all of them are shown again.
        c->show();
    }
    for (platform::Query *q : {umImportQ, umBazaQ, monedaImportQ, cotaTVAImportQ})
        q->close();
    m_coloanaFiltru.clear();
    m_valoareFiltru.clear();
    for (QWidget *w : std::initializer_list<QWidget *>{importInLL, gestiuneaLL, gestiuneaDBLCB, toateCB, pretCuTVAGB,
                                                       inMonedaLL, inMonedaDBLCB, inUMLL, inUMDBLCB, inCotaTVALL,
                                                       inCotaTVADBLCB, confirmCB, executaImportBB})
        w->hide();
    // setChecked does not emit clicked, so confirmCBClick does not run here; that is why the
    // import button is hidden in the list above.
    confirmCB->setChecked(false);
}

// Runs the checks and, only when all have passed, opens the settings that ask for what the file
// lacks: the combos for unit, currency and VAT rate appear only when the structure has no such
// column. A database error in any step, including the checks, is reported here.
void TimportNomenclatorFM::BitBtn2Click()
{
    // Panels of a previous run go first, so that only the panel of the check that fails now is
    // seen.
    for (QWidget *p : {cotaTVAPanel, coduriDublatePanel, denumiriDublatePanel, monedaPanel, umPanel})
        p->hide();
    try {
        if (!verificaFisierImport())
            return;
        importInLL->show();
        toateCB->show();
        gestiuneaLL->show();
        gestiuneQ->close();
        gestiuneQ->open();
        gestiuneaDBLCB->setDataset(gestiuneQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
        // No warehouse is preselected, because confirmCBClick takes an empty combo as a choice not
        // yet made. The combos below follow the same rule.
        gestiuneaDBLCB->setCurrentIndex(-1);
        gestiuneaDBLCB->show();
        confirmCB->show();
        pretCuTVAGB->show();
        if (!areColoana(QStringLiteral("UM"))) {
            inUMQ->close();
            inUMQ->open();
            inUMDBLCB->setDataset(inUMQ, QStringLiteral("um"), QStringLiteral("um"));
            inUMDBLCB->setCurrentIndex(-1);
            inUMLL->show();
            inUMDBLCB->show();
        }
        if (!areColoana(QStringLiteral("Moneda"))) {
            inMonedaQ->close();
            inMonedaQ->open();
            inMonedaDBLCB->setDataset(inMonedaQ, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
            inMonedaDBLCB->setCurrentIndex(-1);
            inMonedaLL->show();
            inMonedaDBLCB->show();
        }
        if (!areColoana(QStringLiteral("Cota TVA produs"))) {
            inCotaTVAQ->close();
            inCotaTVAQ->open();
            // Here the key is the id of the rate and the rate is only the text shown. In the
            // correction panel the rate itself is the key, since it is written into the file's
            // rows.
            inCotaTVADBLCB->setDataset(inCotaTVAQ, QStringLiteral("idcotatva"), QStringLiteral("cotatva"));
            inCotaTVADBLCB->setCurrentIndex(-1);
            inCotaTVALL->show();
            inCotaTVADBLCB->show();
        }
        // Matching writes idreper into the table, so the grid is reread after it; only then can
        // the matched rows be coloured.
        potrivesteProduse();
        deschideGrila();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

void TimportNomenclatorFM::potrivesteProduse()
{
    // A row takes the one catalogue product of its name (case and blanks
    // aside) whose code is the row's, or that has no code; an empty code
    // only matches products without one. None or several: a new product.
    platform::Query q(principalFM()->facturareDB);
    // Matches of an earlier run are cleared first, because the update below writes only the rows
    // that match now and would leave the old ones standing.
    q.setSql(QStringLiteral("UPDATE fisierImportTMP SET idreper = NULL"));
    q.exec();
    // NULLIF turns an empty code into NULL, so the comparison of codes cannot hold and only
    // products with a null code remain. HAVING drops a row with several candidates, and min merely
    // lets the single idreper through the GROUP BY. If the catalogue has "Surub" twice without a
    // code, a row "surub" counts 2 and keeps idreper NULL.
    q.setSql(QStringLiteral(
        "UPDATE fisierImportTMP f SET idreper = m.idreper FROM ("
        "SELECT t.idinregistrare, min(n.idreper) AS idreper FROM fisierImportTMP t, nomenclator AS n, denreper AS dr "
        "WHERE (UPPER(TRIM(n.cod)) = UPPER(TRIM(NULLIF(TRIM(t.cod), ''))) OR n.cod IS NULL) "
        "AND UPPER(TRIM(dr.denreper_ro)) = UPPER(TRIM(t.denreper_ro)) AND n.iddenreper = dr.iddenreper "
        "GROUP BY t.idinregistrare HAVING count(*) = 1) m WHERE f.idinregistrare = m.idinregistrare"));
    q.exec();
}

// The && chain stops at the first check that fails, so the later lights stay neutral and the user
// deals with one problem at a time. Each check shows its own message and panel or rows, and the
// caller only needs the result.
bool TimportNomenclatorFM::verificaFisierImport()
{
    reseteazaVerificari();
    // Opened without a filter, so rows left out by an earlier choice of a duplicate or by the
    // conflict filter are seen again.
    deschideGrila();
    return verificaUM() && verificaMonede() && verificaCoteTVA() && verificaCoduriDublate()
           && verificaDenumiriDublate() && verificaConcordantaNomenclator();
}

namespace {

// One check of a column against its reference table.
bool verificaReferinte(bool areColoana, QCheckBox *lumina, platform::Query *importQ, platform::Query *bazaQ,
                       platform::ui::LookupCombo *importCB, platform::ui::LookupCombo *bazaCB, const QString &camp,
                       const QString &campBaza, const QString &afisatBaza, QWidget *panou, const QString &mesaj,
                       const std::function<void(QCheckBox *, int)> &lumineaza)
{
    // A column that is not in the structure has nothing to check: its light is hidden and the
    // check passes. The value is then asked for once, for the whole file, in the settings of
    // BitBtn2Click.
    if (!areColoana) {
        lumina->hide();
        return true;
    }
    // Run again at each check, because corrections and deletions since the last one have changed
    // the rows. No rows means that no unknown value is left.
    importQ->close();
    importQ->open();
    if (importQ->isEmpty()) {
        lumineaza(lumina, 1);
        return true;
    }
    importCB->setDataset(importQ, camp, camp);
    // The reference list is reread as well, so a value added to the application since the last
    // check can be chosen.
    bazaQ->close();
    bazaQ->open();
    bazaCB->setDataset(bazaQ, campBaza, afisatBaza);
    panou->show();
    lumineaza(lumina, -1);
    avertizeaza(mesaj);
    return false;
}

} // namespace

bool TimportNomenclatorFM::verificaUM()
{
    // The lambda lends verificaReferinte, a free function, the window's own seteazaLumina and with
    // it the neutral colour.
    return verificaReferinte(areColoana(QStringLiteral("UM")), umCB, umImportQ, umBazaQ, umImportDBLCB, umBazaDBLCB,
                             QStringLiteral("um"), QStringLiteral("um"), QStringLiteral("um"), umPanel,
                             QStringLiteral(" Fisierul de importat contine unitati de masura inexistente in "
                                            "aplicatie.\r\nFie preluati aceste unitati de masura in aplicatie fie le "
                                            "corectati!"),
                             [this](QCheckBox *c, int s) { seteazaLumina(c, s); });
}

bool TimportNomenclatorFM::verificaMonede()
{
    return verificaReferinte(areColoana(QStringLiteral("Moneda")), monedaCB, monedaImportQ, monedaBazaQ,
                             monedaImportDBLCB, monedaBazaDBLCB, QStringLiteral("codvaluta"),
                             QStringLiteral("codvaluta"), QStringLiteral("codvaluta"), monedaPanel,
                             QStringLiteral(" Fisierul de importat contine valute inexistente in aplicatie.\r\nFie "
                                            "preluati aceste valute in aplicatie fie le corectati!"),
                             [this](QCheckBox *c, int s) { seteazaLumina(c, s); });
}

bool TimportNomenclatorFM::verificaCoteTVA()
{
    return verificaReferinte(areColoana(QStringLiteral("Cota TVA produs")), cotaTVACB, cotaTVAImportQ, cotaTVABazaQ,
                             cotaTVAImportDBLCB, cotaTVABazaDBLCB, QStringLiteral("cotatva"),
                             QStringLiteral("cotatva"), QStringLiteral("cotatva"), cotaTVAPanel,
                             QStringLiteral(" Fisierul de importat contine cote de TVA inexistente in aplicatie.\r\nFie "
                                            "preluati aceste cote de TVA in aplicatie fie le corectati!"),
                             [this](QCheckBox *c, int s) { seteazaLumina(c, s); });
}

// A code may occur only once in the file, while rows without a code are allowed in any number. The
// check passes with its light hidden when the structure has no code column.
bool TimportNomenclatorFM::verificaCoduriDublate()
{
    if (!areColoana(QStringLiteral("Cod produs"))) {
        coduriCB->hide();
        return true;
    }
    coduriDublateQ->close();
    coduriDublateQ->open();
    if (coduriDublateQ->isEmpty()) {
        coduriDublatePanel->hide();
        seteazaLumina(coduriCB, 1);
        return true;
    }
    coduriDublateDBLCB->setDataset(coduriDublateQ, QStringLiteral("cod"), QStringLiteral("cod"));
    // Starts with no code chosen; picking one runs coduriDublateDBLCBCloseUp, which narrows the
    // grid to the rows that share it.
    coduriDublateDBLCB->setCurrentIndex(-1);
    coduriDublatePanel->show();
    seteazaLumina(coduriCB, -1);
    avertizeaza(QStringLiteral(" Fisierul de importat contine coduri de produs multiplicate.\r\nCodurile care se dubleaza "
                               "ori le stergeti ori le modificati astfel incat sa fie unice in fisierul de importat."));
    return false;
}

// Names have to be unique as well, trailing blanks aside. With "Cablu" on two rows the query
// returns one line with nr = 2 and the check fails; rows with an empty name are not counted.
bool TimportNomenclatorFM::verificaDenumiriDublate()
{
    denumiriDublateQ->close();
    denumiriDublateQ->open();
    if (denumiriDublateQ->isEmpty()) {
        denumiriDublatePanel->hide();
        seteazaLumina(denumiriCB, 1);
        return true;
    }
    denumiriDublateDBLCB->setDataset(denumiriDublateQ, QStringLiteral("denreper_ro"), QStringLiteral("denreper_ro"));
    denumiriDublateDBLCB->setCurrentIndex(-1);
    denumiriDublatePanel->show();
    seteazaLumina(denumiriCB, -1);
    avertizeaza(QStringLiteral(" Fisierul de importat contine denumiri de produs multiplicate.\r\nDenumirile care se "
                               "dubleaza ori le stergeti ori le modificati astfel incat sa fie unice in fisierul de "
                               "importat."));
    return false;
}

// Marks the rows whose code exists in the catalogue under another name. If the catalogue has A1 as
// "Cablu" and the file gives A1 as "Priza", the row gets eroare = 'X'; a code the catalogue does
// not have marks nothing.
bool TimportNomenclatorFM::verificaConcordantaNomenclator()
{
    platform::Query q(principalFM()->facturareDB);
    // Marks of an earlier run go first, otherwise a row that no longer conflicts would still count
    // as an error.
    q.setSql(QStringLiteral("UPDATE fisierImportTMP SET eroare = NULL"));
    q.exec();
    q.setSql(QStringLiteral("UPDATE fisierImportTMP f SET eroare = 'X' FROM nomenclator n, denreper dr "
                            "WHERE n.iddenreper = dr.iddenreper AND n.cod = f.cod AND dr.denreper_ro <> f.denreper_ro"));
    q.exec();
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM fisierImportTMP WHERE eroare IS NOT NULL "));
    q.open();
    if (q.field(QStringLiteral("nr")).asInteger() == 0)
        return true;
    // Narrows the grid to the marked rows, so that the user need not search for them in a long
    // file.
    deschideGrila(QStringLiteral("eroare"));
    avertizeaza(QStringLiteral(" Fisierul de importat contine coduri de produs/denumiri necorespunzatoare.\r\ncodul sau "
                               "denumirea exista deja in nomenclatorul de produse dar in alta asociere "
                               "cod/denumire.\r\n\r\nAcestea sunt MARCATE CU ROSU."));
    return false;
}

namespace {

// Replaces one value of the file by an existing one.
void coreleaza(const QString &sql, const QString &paramBaza, const QVariant &baza, const QString &paramImport,
               const QVariant &import)
{
    // One statement changes all the rows that hold the value. A database error is left to the
    // caller, which shows it.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(sql);
    q.setParam(paramBaza, baza);
    q.setParam(paramImport, import);
    q.exec();
}

} // namespace

// Replaces the one unknown unit chosen in the panel. If the file has others, the next check lists
// them and shows the panel again, which is why it can be hidden here after each attempt. The
// methods for currency and VAT rate below work the same way.
void TimportNomenclatorFM::coreleazaUMBBClick()
{
    try {
        coreleaza(QStringLiteral("UPDATE fisierImportTMP SET um = :pumbaza WHERE um = :pumimport"),
                  QStringLiteral("pumbaza"), umBazaDBLCB->keyValue(), QStringLiteral("pumimport"),
                  umImportDBLCB->keyValue());
        deschideGrila();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    umPanel->hide();
}

void TimportNomenclatorFM::coreleazaMonedaBBClick()
{
    try {
        coreleaza(QStringLiteral("UPDATE fisierImportTMP SET codvaluta = :pmonedabaza WHERE codvaluta = :pmonedaimport"),
                  QStringLiteral("pmonedabaza"), monedaBazaDBLCB->keyValue(), QStringLiteral("pmonedaimport"),
                  monedaImportDBLCB->keyValue());
        deschideGrila();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    monedaPanel->hide();
}

void TimportNomenclatorFM::coreleazaCotaTVABBClick()
{
    try {
        // The combos hand over the rates as text; the casts make the database compare and store
        // numbers, so 19 finds a row that holds 19.00.
        coreleaza(QStringLiteral("UPDATE fisierImportTMP SET cotatva = CAST(:pcotatvabaza AS numeric) "
                                 "WHERE cotatva = CAST(:pcotatvaimport AS numeric)"),
                  QStringLiteral("pcotatvabaza"), cotaTVABazaDBLCB->keyValue(), QStringLiteral("pcotatvaimport"),
                  cotaTVAImportDBLCB->keyValue());
        deschideGrila();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    cotaTVAPanel->hide();
}

void TimportNomenclatorFM::coduriDublateDBLCBCloseUp()
{
    const QString cod = coduriDublateDBLCB->currentText().trimmed();
    if (!cod.isEmpty())
        deschideGrila(QStringLiteral("cod"), cod);
}

void TimportNomenclatorFM::denumiriDublateDBLCBCloseUp()
{
    // Kept untrimmed for the filter: the list comes from rtrim(denreper_ro), so a leading blank is
    // part of the name and has to match. The trim below only tests for an empty choice.
    const QString den = denumiriDublateDBLCB->currentText();
    if (!den.trimmed().isEmpty())
        deschideGrila(QStringLiteral("denreper_ro"), den);
}

void TimportNomenclatorFM::Stergeinregistrareaselectat1Click()
{
    if (!fisierImportQ->isActive() || fisierImportQ->isEmpty())
        return;
    const int id = fisierImportQ->field(QStringLiteral("idinregistrare")).asInteger();
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("DELETE FROM fisierImportTMP WHERE idinregistrare = :pidinregistrare"));
        q.setParam(QStringLiteral("pidinregistrare"), id);
        q.exec();
        // The filter in force is handed back, so the user stays among the duplicates being worked
        // on. The arguments are the members themselves, passed by reference, so deschideGrila must
        // not clear those members before it has read its parameters.
        deschideGrila(m_coloanaFiltru, m_valoareFiltru, id);
        // A visible panel means that duplicates are being corrected. Its query runs again so that
        // a code now left on a single row disappears from the list; the names below are treated
        // alike.
        if (coduriDublatePanel->isVisibleTo(this)) {
            coduriDublateQ->close();
            coduriDublateQ->open();
            coduriDublateDBLCB->reload();
        }
        if (denumiriDublatePanel->isVisibleTo(this)) {
            denumiriDublateQ->close();
            denumiriDublateQ->open();
            denumiriDublateDBLCB->reload();
        }
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

void TimportNomenclatorFM::stergeDublateCBClick()
{
    // The box serves as a command: ticking it runs the deletion, and it is unticked at the end.
    // Clearing it from code emits no clicked signal, so the method is not entered again.
    if (!stergeDublateCB->isChecked())
        return;
    try {
        platform::Query q(principalFM()->facturareDB);
        // The name alone selects the rows, so all the rows that carry it are deleted and not one
        // of them is kept.
        q.setSql(QStringLiteral("DELETE FROM fisierImportTMP WHERE denreper_ro = :pdenreper_ro"));
        q.setParam(QStringLiteral("pdenreper_ro"), denumiriDublateDBLCB->currentText());
        q.exec();
        deschideGrila();
        denumiriDublateQ->close();
        denumiriDublateQ->open();
        denumiriDublateDBLCB->reload();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    stergeDublateCB->setChecked(false);
}

void TimportNomenclatorFM::CheckBox1Click()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        // Rows with the same name but different codes become distinct: "Cablu" with codes A1 and
        // B2 turns into "Cablu (A1)" and "Cablu (B2)". This changes all the rows that have a code,
        // not only the duplicated names; rows without one are skipped, so no name gets empty
        // parentheses.
        q.setSql(QStringLiteral("UPDATE fisierImportTMP SET denreper_ro = rtrim(denreper_ro) || ' (' || rtrim(cod) || ')' "
                                "WHERE length(trim(cod)) > 0"));
        q.exec();
        deschideGrila();
        // The duplicates found before no longer hold once the names have changed; the next check
        // opens the query again.
        denumiriDublateQ->close();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
    // A second run would append the code again and give "Cablu (A1) (A1)", so the box goes away
    // after use.
    CheckBox1->hide();
}

void TimportNomenclatorFM::toateCBClick()
{
    // With all warehouses ticked a single one has no meaning, and confirmCBClick then accepts an
    // empty choice.
    gestiuneaDBLCB->setEnabled(!toateCB->isChecked());
}

// Shows the import button once the needed settings are filled in. The tests run in order, and the
// first setting without a choice is named in a message and gets the focus, so the user is led
// through them one by one.
void TimportNomenclatorFM::confirmCBClick()
{
    auto lipsa = [this](QWidget *control, const QString &mesaj) {
        platform::ui::message(mesaj, kAtentionare, platform::ui::Icon::Warning);
        control->setFocus();
    };
    if (confirmCB->isChecked()) {
        if (gestiuneaDBLCB->isVisibleTo(this) && gestiuneaDBLCB->currentText().trimmed().isEmpty()
            && !toateCB->isChecked()) {
            lipsa(gestiuneaDBLCB, QStringLiteral("Selectati gestiunea in care se efectueaza importul!\r\nDaca doriti ca "
                                                 "denumirile produselor si preturile sa fie vizibile in toate gestiunile "
                                                 "bifati Toate."));
            confirmCB->setChecked(false);
            return;
        }
        const struct
        {
            platform::ui::LookupCombo *combo;
            const char *mesaj;
        } alegeri[] = {{inMonedaDBLCB, "Selectati moneda in care se efectueaza importul!"},
                       {inUMDBLCB, "Selectati UM produs in care se efectueaza importul!"},
                       {inCotaTVADBLCB, "Selectati cota TVA in care se efectueaza importul!"}};
        for (const auto &a : alegeri) {
            // isVisibleTo(this) tells whether BitBtn2Click showed the combo, so a value that the
            // file supplies in its own column is not demanded here.
            if (a.combo->isVisibleTo(this) && a.combo->currentText().trimmed().isEmpty()) {
                lipsa(a.combo, QString::fromLatin1(a.mesaj));
                confirmCB->setChecked(false);
                return;
            }
        }
        if (!cuTVARB->isChecked() && !faraTVARB->isChecked()) {
            lipsa(cuTVARB, QStringLiteral("Specificati daca preturile din lista INCLUD sau NU TVA !"));
            return;
        }
    }
    // Unticking skips the tests above and comes straight here, which hides the button again.
    executaImportBB->setVisible(confirmCB->isChecked());
}

void TimportNomenclatorFM::BitBtn4Click()
{
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Nomenclator prelucrat"), QString());
}

void TimportNomenclatorFM::Image1Click()
{
    const QString adresa = adresaAjutor(QStringLiteral("importNomenclator"));
    // With no help address for this window, the button does nothing.
    if (!adresa.isEmpty())
        utilityFM()->deschidePaginaWeb(adresa);
}

TimportNomenclatorFM *importNomenclatorFM()
{
    return platform::ui::instance<TimportNomenclatorFM>();
}
