/*
 * Shows the translation table traducere as a grid and writes each edited cell straight back. Each
 * language is a column of that table, so adding or removing one alters the table itself, after
 * which the grid and the list of removable languages are loaded again. m_limbi links the two
 * sides: its order gives both the grid columns and the database column an edit goes to.
 * m_incarcare keeps the loading of the grid from being taken for user edits. Language names become
 * part of SQL text, so they are checked with esteNumeLimba before any statement that changes the
 * table.
 */
#include "admin/dictionar.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/tiparireTraducere.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The grid's fixed columns: the document, the Romanian caption; the row's
// key (report form, component) rides on the first cell.
constexpr int kColoanaDocument = 0;
constexpr int kColoanaRomana = 1;
// The language at index i of m_limbi sits in grid column kPrimaLimba + i, so index 0 is column 2.
// Loading, saving and removal all rely on this offset.
constexpr int kPrimaLimba = 2;
// Qt leaves the roles from UserRole upwards to the application, so the keys do not disturb what
// the cell displays.
constexpr int kRolRaport = Qt::UserRole;
constexpr int kRolCamp = Qt::UserRole + 1;

QString titluLimba(const QString &limba)
{
    // Only the first letter changes: "germana" is shown as "Germana", and an empty name is
    // returned as it is.
    return limba.isEmpty() ? limba : limba.left(1).toUpper() + limba.mid(1);
}

} // namespace

TdictionarFM::TdictionarFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("dictionarFM"));
    setWindowTitle(QStringLiteral("Dictionar pentru tiparirea in alta limba"));
    resize(860, 560);
    limbiQ = new platform::Query(principalFM()->facturareDB, this);

    DBGrid2 = new QTableWidget(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->verticalHeader()->setVisible(false);
    languageEB = new QLineEdit(this);
    salvezBB = new QPushButton(QStringLiteral("Salveaza"), this);
    // The label, the list and the button of the removal are children of this panel, so hiding it
    // hides them together.
    panelSterge = new QFrame(this);
    delLanguageDBLCB = new platform::ui::LookupCombo(panelSterge);
    delLanguageDBLCB->setObjectName(QStringLiteral("delLanguageDBLCB"));
    stergeBB = new QPushButton(QStringLiteral("Sterge"), panelSterge);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *sterge = new QHBoxLayout(panelSterge);
    sterge->setContentsMargins(0, 0, 0, 0);
    sterge->addWidget(new QLabel(QStringLiteral("Sterge complet traducerea in :"), panelSterge));
    sterge->addWidget(delLanguageDBLCB, 1);
    sterge->addWidget(stergeBB);
    auto *adauga = new QHBoxLayout;
    adauga->addWidget(new QLabel(QStringLiteral("Adauga traducere in :"), this));
    adauga->addWidget(languageEB, 1);
    adauga->addWidget(salvezBB);
    adauga->addSpacing(20);
    adauga->addWidget(panelSterge, 1);
    adauga->addStretch(1);
    adauga->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("  Modificati direct in tabel traducerea daca este cazul."), this));
    layout->addWidget(new QLabel(QStringLiteral("  Salvarea se realizeaza automat."), this));
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(adauga);

    connect(salvezBB, &QPushButton::clicked, this, [this] { salvezBBClick(); });
    connect(stergeBB, &QPushButton::clicked, this, [this] { stergeBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // itemChanged is also sent when code puts items into the table, not only after typing, hence
    // the test of the loading flag.
    connect(DBGrid2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *celula) {
        if (!m_incarcare)
            scrieCelula(celula);
    });
    // Enter in the language box does the same as the Salveaza button.
    onKeyDown(languageEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        salvezBBClick();
        return true;
    });
}

TdictionarFM::~TdictionarFM() = default;

TdictionarFM *dictionarFM()
{
    return platform::ui::instance<TdictionarFM>();
}

void TdictionarFM::FormShow()
{
    incarcaTabel();
    languageEB->clear();
    deschideListaLimbi();
}

void TdictionarFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Deletes the row items; FormShow fills the grid again at the next showing.
    DBGrid2->setRowCount(0);
    limbiQ->close();
}

// Lists the languages that may be removed, read from the database catalogue so that added columns
// appear without further bookkeeping. The key columns, the document, Romanian and English are left
// out and so cannot be chosen for removal.
void TdictionarFM::deschideListaLimbi()
{
    limbiQ->close();
    limbiQ->setSql(QStringLiteral("select column_name from information_schema.columns where table_name='traducere' "
                                  "and table_schema = current_schema() and column_name not in ( 'denraport', "
                                  "'dencamp', 'document', 'romana', 'engleza') order by ordinal_position"));
    limbiQ->open();
    delLanguageDBLCB->setDataset(limbiQ, QStringLiteral("column_name"), QStringLiteral("column_name"));
    delLanguageDBLCB->reload();
    // The first language is preselected, or none when the list is empty; in that case the whole
    // removal panel is hidden.
    delLanguageDBLCB->setCurrentIndex(limbiQ->isEmpty() ? -1 : 0);
    panelSterge->setVisible(!limbiQ->isEmpty());
}

// The whole dictionary: the document, the Romanian caption, then one editable
// column per language but Romanian, in the catalogue's order.
void TdictionarFM::incarcaTabel()
{
    // Read again at each load, so the list follows columns that have just been added or dropped.
    // Romanian is taken out because it has its own read-only column.
    m_limbi = TtiparireTraducere::limbi();
    m_limbi.removeAll(QStringLiteral("romana"));
    // Must be set before the first item goes in: otherwise each setItem below would run
    // scrieCelula and write the value back to the database.
    m_incarcare = true;
    DBGrid2->clear();
    QStringList titluri{QStringLiteral("Formular Document"), QStringLiteral("Romana")};
    for (const QString &l : m_limbi)
        titluri << titluLimba(l);
    DBGrid2->setColumnCount(titluri.size());
    DBGrid2->setHorizontalHeaderLabels(titluri);
    DBGrid2->setColumnWidth(kColoanaDocument, 150);
    DBGrid2->setColumnWidth(kColoanaRomana, 240);
    DBGrid2->setColumnWidth(kPrimaLimba, 240);
    // The first language keeps a wide column; those after it are narrow and have a dark blue
    // title.
    for (int c = kPrimaLimba + 1; c < titluri.size(); ++c) {
        DBGrid2->horizontalHeaderItem(c)->setForeground(QColor(Qt::darkBlue));
        DBGrid2->setColumnWidth(c, 80);
    }
    platform::Query q(principalFM()->facturareDB);
    QString coloane;
    // Each language adds one trimmed column, for example ", trim(germana) AS germana". The alias
    // lets the field be read below under the plain language name.
    for (const QString &l : m_limbi)
        coloane += QStringLiteral(", trim(") + l + QStringLiteral(") AS ") + l;
    q.setSql(QStringLiteral("select trim(denraport) AS denraport, trim(dencamp) AS dencamp, trim(document) AS "
                            "document, trim(romana) AS romana")
             + coloane + QStringLiteral(" from traducere order by document, denraport, dencamp"));
    q.open();
    // The rows must exist before setItem can place items in them.
    DBGrid2->setRowCount(q.recordCount());
    int rand = 0;
    for (q.first(); !q.eof(); q.next(), ++rand) {
        auto *document = new QTableWidgetItem(q.field(QStringLiteral("document")).asString());
        // Without the editable flag the document and the Romanian caption can be read but not
        // changed; the language cells keep Qt's default, which allows editing.
        document->setFlags(document->flags() & ~Qt::ItemIsEditable);
        // The two key values travel with the row's first cell, and scrieCelula takes them from
        // there to find the record.
        document->setData(kRolRaport, q.field(QStringLiteral("denraport")).asString());
        document->setData(kRolCamp, q.field(QStringLiteral("dencamp")).asString());
        DBGrid2->setItem(rand, kColoanaDocument, document);
        auto *romana = new QTableWidgetItem(q.field(QStringLiteral("romana")).asString());
        romana->setFlags(romana->flags() & ~Qt::ItemIsEditable);
        DBGrid2->setItem(rand, kColoanaRomana, romana);
        for (int i = 0; i < m_limbi.size(); ++i)
            DBGrid2->setItem(rand, kPrimaLimba + i, new QTableWidgetItem(q.field(m_limbi.at(i)).asString()));
    }
    m_incarcare = false;
}

// Saves one edited cell. It needs m_limbi to be the list the grid was loaded with, because the
// column position alone tells which language is meant.
void TdictionarFM::scrieCelula(QTableWidgetItem *celula)
{
    // Column 3 gives index 1, the second language. The document and Romanian columns give -2 and
    // -1 and are ignored.
    const int i = celula->column() - kPrimaLimba;
    if (i < 0 || i >= m_limbi.size())
        return;
    const QString limba = m_limbi.at(i);
    // A column name cannot be bound as a parameter and is joined into the statement, so it has to
    // be a plain name; the text and the keys are bound.
    if (!TtiparireTraducere::esteNumeLimba(limba))
        return;
    const QTableWidgetItem *cheie = DBGrid2->item(celula->row(), kColoanaDocument);
    try {
        platform::Query q(principalFM()->facturareDB);
        // The keys were trimmed when loaded, so the stored values are trimmed as well for the
        // comparison to match.
        q.setSql(QStringLiteral("update traducere set ") + limba
                 + QStringLiteral(" = :ptext where trim(denraport) = :pdenraport and trim(dencamp) = :pdencamp"));
        q.setParam(QStringLiteral("ptext"), celula->text());
        q.setParam(QStringLiteral("pdenraport"), cheie->data(kRolRaport).toString());
        q.setParam(QStringLiteral("pdencamp"), cheie->data(kRolCamp).toString());
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(e.message());
    }
}

void TdictionarFM::salvezBBClick()
{
    const QString limba = languageEB->text().trimmed();
    platform::Database &bd = principalFM()->facturareDB;
    // Only a plain name becomes a column; any other counts as a failed addition.
    bool adaugata = TtiparireTraducere::esteNumeLimba(limba);
    if (adaugata) {
        // The column is added inside a transaction, so that an error, such as a name already in
        // use, is rolled back and the connection can go on working.
        bd.startTransaction();
        try {
            platform::Query q(bd);
            // CHAR pads values with blanks up to 100 characters, which is why incarcaTabel trims
            // what it reads.
            q.setSql(QStringLiteral("alter table traducere add column ") + limba + QStringLiteral(" CHAR(100)"));
            q.exec();
            bd.commit();
        } catch (const platform::DbError &) {
            bd.rollback();
            adaugata = false;
        }
    }
    // A refused name and a database error end in the same message. The box keeps its text, so the
    // user can correct it; it is cleared only after success.
    if (!adaugata) {
        interfata::mesaj(QStringLiteral("Nu s-a reusit adaugarea unei noi coloane."), QStringLiteral("Mesaj"));
        return;
    }
    // Loading again gives the new language its grid column and refreshes m_limbi, then the removal
    // list picks it up too.
    incarcaTabel();
    deschideListaLimbi();
    languageEB->clear();
}

void TdictionarFM::stergeBBClick()
{
    const QString limba = delLanguageDBLCB->keyValue();
    if (limba.isEmpty()) {
        interfata::mesaj(QStringLiteral("Selectati din lista coloana pe care doriti sa o stergeti."),
                         QStringLiteral("Mesaj"));
        return;
    }
    platform::ui::DialogRequest intrebare;
    intrebare.caption = QStringLiteral("A t e n t i e!");
    intrebare.text = QStringLiteral("Doriti sa stergeti traducerea in ") + limba + QStringLiteral("? ");
    intrebare.icon = platform::ui::Icon::Warning;
    intrebare.buttons = platform::ui::Yes | platform::ui::No | platform::ui::Cancel;
    // Removal discards all texts of that language, so No is the default answer and anything other
    // than Yes leaves without a change.
    intrebare.defaultButton = platform::ui::No;
    if (platform::ui::ask(intrebare) != platform::ui::Yes)
        return;
    // indexOf gives -1 for a name not in the grid, which makes the column 1; that is below
    // kPrimaLimba, so the Romanian column is not hidden by mistake.
    const int coloana = kPrimaLimba + m_limbi.indexOf(limba);
    if (coloana >= kPrimaLimba)
        DBGrid2->setColumnHidden(coloana, true);
    platform::Database &bd = principalFM()->facturareDB;
    // The name must be both a plain name and one of the added languages before it reaches the DROP
    // COLUMN text; otherwise the table is not touched.
    bool stearsa = TtiparireTraducere::esteNumeLimba(limba) && TtiparireTraducere::limbiAdaugate().contains(limba);
    if (stearsa) {
        bd.startTransaction();
        try {
            platform::Query q(bd);
            q.setSql(QStringLiteral("alter table traducere drop column ") + limba);
            q.exec();
            bd.commit();
        } catch (const platform::DbError &) {
            bd.rollback();
            stearsa = false;
        }
    }
    // Reached both when the name was refused and when the database rejected the change, which has
    // been rolled back by then.
    if (!stearsa) {
        interfata::mesaj(QStringLiteral("Stergerea nu a fost realizata."), QStringLiteral("Mesaj"));
        return;
    }
    // The languages after the dropped one move one place to the left, so m_limbi and the grid are
    // rebuilt together; edits would otherwise go to the wrong column.
    incarcaTabel();
    deschideListaLimbi();
}
