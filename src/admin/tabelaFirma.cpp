/*
 * Shows the rows of the firma table in a list and lets the user type a display order number for
 * each one. Showing the window or clicking a column header reloads the list, sorted by that
 * column. A finished edit in the order cell goes through the item-changed signal to a single-row
 * UPDATE, and a refused edit is replaced with the value read back from the database. A loading
 * flag shared by the reload and edit paths keeps cell changes made by the code from being saved as
 * if the user had typed them.
 */
#include "admin/tabelaFirma.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// The firma column of each list column, in the list's order.
const char *const kCampuri[] = {"ordine", "denfirma", "codfiscal", "codjudet", "codtara", "adrfirma", "nrregcom",
                                "idfirma"};

} // namespace

TtabelaFirmaFM::TtabelaFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    // FormActivate registers the window under this object name, so changing it changes the name
    // that gets registered.
    setObjectName(QStringLiteral("tabelaFirmaFM"));
    setWindowTitle(QStringLiteral("Stabilire ordine de afisare"));
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    ListView1 = new platform::ui::ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumns({QStringLiteral("Ordonare"), QStringLiteral("Denumire"), QStringLiteral("Cod fiscal"),
                           QStringLiteral("Judet"), QStringLiteral("Tara"), QStringLiteral("Adresa"),
                           QStringLiteral("Nr. Reg. Com."), QStringLiteral("idfirma")},
                          {70, 260, 110, 60, 60, 260, 120, 0});
    // The hidden column carries each row's idfirma, which the UPDATE and the read-back use as
    // their key.
    ListView1->setColumnHidden(IdFirma, true);
    // Rows are flagged editable as a whole, since Qt has no per-column flag here. Built-in
    // triggers are therefore off, and the double-click handler opens the editor for the order cell
    // alone.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setSectionsClickable(true);
    layout->addWidget(ListView1);

    // Only the order column is typed into.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *element, int coloana) {
        if (coloana == Ordonare)
            ListView1->editItem(element, Ordonare);
    });
    connect(ListView1, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *element, int coloana) { elementModificat(element, coloana); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int coloana) { incarcaFirme(coloana); });
}

TtabelaFirmaFM::~TtabelaFirmaFM() = default;

TtabelaFirmaFM *tabelaFirmaFM()
{
    return platform::ui::instance<TtabelaFirmaFM>();
}

void TtabelaFirmaFM::FormShow()
{
    incarcaFirme(m_coloanaOrdonare);
}

void TtabelaFirmaFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Stabilire ordine de afisare a firmelor"),
                                        windowTitle(), 1, QStringLiteral("admin"));
    utilityFM()->verificaDreptFereastra(this);
}

void TtabelaFirmaFM::incarcaFirme(int coloanaOrdonare)
{
    // The column indexes kCampuri, so an out-of-range value falls back to the order column.
    // Clicking column 2, for example, sorts by codfiscal, then by denfirma and idfirma, which
    // keeps equal values in a stable sequence.
    if (coloanaOrdonare < 0 || coloanaOrdonare > NrRegCom)
        coloanaOrdonare = Ordonare;
    m_coloanaOrdonare = coloanaOrdonare;
    // Must be set before the rows are filled: setFlags on an item already in the tree emits
    // itemChanged, which would otherwise reach the save path.
    m_incarcare = true;
    ListView1->clear();
    try {
        platform::Query q(principalFM()->facturareDB);
        // The sort column is one of the fixed names above.
        q.setSql(QStringLiteral("SELECT * FROM firma ORDER BY ") + QLatin1String(kCampuri[coloanaOrdonare])
                 + QStringLiteral(", denfirma, idfirma"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList texte;
            for (int c = Denumire; c <= IdFirma; ++c)
                texte << q.field(QLatin1String(kCampuri[c])).asString();
            QTreeWidgetItem *element = ListView1->addItem(q.field(QStringLiteral("ordine")).asString(), texte);
            element->setFlags(element->flags() | Qt::ItemIsEditable);
        }
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la citirea firmelor!\r\n") + e.message());
    }
    // Reached after a database error too, so editing works again on whatever rows were loaded.
    m_incarcare = false;
}

void TtabelaFirmaFM::elementModificat(QTreeWidgetItem *element, int coloana)
{
    if (m_incarcare || coloana != Ordonare)
        return;
    // After a successful save the list is not reloaded, so the row keeps its place until the next
    // header click or showing of the window.
    const int rand = ListView1->indexOfTopLevelItem(element);
    if (salveazaOrdine(rand, element->text(Ordonare)))
        return;
    // The row shows again what is stored.
    QString stocata;
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("SELECT ordine FROM firma WHERE idfirma = :pidfirma"));
        q.setParam(QStringLiteral("pidfirma"), element->text(IdFirma).toInt());
        q.open();
        if (!q.isEmpty())
            stocata = q.field(QStringLiteral("ordine")).asString();
    } catch (const platform::DbError &) {
    }
    // Writing the cell emits itemChanged again; without the flag the restored text would trigger
    // another save.
    m_incarcare = true;
    element->setText(Ordonare, stocata);
    m_incarcare = false;
}

bool TtabelaFirmaFM::salveazaOrdine(int rand, const QString &ordine)
{
    if (rand < 0 || rand >= ListView1->itemCount())
        return false;
    // A null that still has the int type: a blank cell clears the stored order instead of writing
    // 0.
    QVariant valoare = QVariant(QMetaType(QMetaType::Int));
    const QString text = ordine.trimmed();
    if (!text.isEmpty()) {
        bool ok = false;
        // Surrounding spaces are accepted, so " 12 " gives 12, while "1.5", "abc" or a number too
        // large for int fails and nothing is written.
        const int numar = text.toInt(&ok);
        if (!ok) {
            platform::ui::warning(QStringLiteral("Accepta numai CIFRE, numere intregi !"));
            return false;
        }
        valoare = numar;
    }
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE firma SET ordine = :pordine WHERE idfirma = :pidfirma"));
        q.setParam(QStringLiteral("pordine"), valoare);
        q.setParam(QStringLiteral("pidfirma"), ListView1->text(rand, IdFirma).toInt());
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Eroare la salvarea ordinii!\r\n") + e.message());
        return false;
    }
    return true;
}
