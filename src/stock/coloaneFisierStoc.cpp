/*
 * Shows the rows of coloanefisierstoc as a list of check boxes and writes a tick back to its row
 * as soon as the user clicks it, so there is no save button. Showing the window reloads the list.
 * The event filter on the list's viewport notes whether the last mouse button was the left one,
 * and the itemChanged handler stores a change only when that holds and no load is running. A
 * separate function rebuilds the table from a list of captions, and both writers encode the tick
 * through the same helper.
 */
#include "stock/coloaneFisierStoc.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A hidden column gives a null variant that still carries the integer type, not 0. incarcaColoane
// ticks a row only when the value reads as 1, so the two stay in step.
QVariant vizibila(bool da)
{
    return da ? QVariant(1) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

TcoloaneFisierStocFM::TcoloaneFisierStocFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("coloaneFisierStocFM"));
    setWindowTitle(QStringLiteral("Coloane vizibile in fisierul STOC"));
    resize(360, 520);
    coloaneFisierStocLV = new platform::ui::ListView(this);
    coloaneFisierStocLV->setColumns({QStringLiteral("Coloane in fisier STOC"), QStringLiteral("idcoloana")}, {300, 0});
    // The hidden column carries idcoloana, which salveazaBifa reads back as the key of its UPDATE.
    coloaneFisierStocLV->setColumnHidden(1, true);
    coloaneFisierStocLV->setRootIsDecorated(false);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Coloanele bifate sunt afisate in fisierul generat"), this));
    l->addWidget(coloaneFisierStocLV, 1);
    l->addLayout(b);
    // Only a click on a check box stores; a key toggling it changes the list alone.
    connect(coloaneFisierStocLV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int coloana) {
        if (coloana == 0 && coloaneFisierStocLV->property("incarcare").toBool() == false && m_clic)
            salveazaBifa(coloaneFisierStocLV->indexOfTopLevelItem(item));
    });
    coloaneFisierStocLV->viewport()->installEventFilter(this);
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TcoloaneFisierStocFM::~TcoloaneFisierStocFM() = default;

void TcoloaneFisierStocFM::FormShow()
{
    incarcaColoane();
}

void TcoloaneFisierStocFM::incarcaColoane()
{
    // Setting a check state emits itemChanged. The property tells the handler that a load is
    // running, so the rows are not written back while they are being read.
    coloaneFisierStocLV->setProperty("incarcare", true);
    coloaneFisierStocLV->clear();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM coloanefisierstoc ORDER BY idcoloana"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QTreeWidgetItem *item = coloaneFisierStocLV->addItem(q.field(QStringLiteral("coloana")).asString(),
                                                             {q.field(QStringLiteral("idcoloana")).asExactText()});
        item->setCheckState(0, q.field(QStringLiteral("vizibila")).asInteger() == 1 ? Qt::Checked : Qt::Unchecked);
    }
    coloaneFisierStocLV->setProperty("incarcare", false);
}

void TcoloaneFisierStocFM::salveazaBifa(int rand)
{
    // indexOfTopLevelItem gives -1 for an item it does not find, and then there is no row to
    // store.
    if (rand < 0)
        return;
    coloaneFisierStocLV->selectRow(rand);
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE coloanefisierstoc SET vizibila = :pvizibila WHERE idcoloana = :pidcoloana"));
    q.setParam(QStringLiteral("pvizibila"), vizibila(coloaneFisierStocLV->item(rand)->checkState(0) == Qt::Checked));
    q.setParam(QStringLiteral("pidcoloana"), coloaneFisierStocLV->text(rand, 1).toInt());
    q.exec();
}

bool TcoloaneFisierStocFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // A left click on a row's check box: the toggle that follows is stored.
    if (obiect == coloaneFisierStocLV->viewport()) {
        // The filter sees the mouse event before the list acts on it, so m_clic is already up to
        // date when the toggle emits itemChanged.
        if (eveniment->type() == QEvent::MouseButtonPress || eveniment->type() == QEvent::MouseButtonRelease)
            m_clic = static_cast<QMouseEvent *>(eveniment)->button() == Qt::LeftButton;
        else if (eveniment->type() == QEvent::KeyPress)
            m_clic = false;
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

void reseteazaColoaneFisierStoc(platform::Database &db, const QStringList &titluri, const QList<bool> &vizibile)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM coloanefisierstoc"));
    q.open();
    // Only the counts are compared: 12 rows against 12 captions return here, while 12 against 13
    // delete the rows and insert idcoloana 0 to 12.
    if (q.field(QStringLiteral("nr")).asInteger() == titluri.size())
        return;
    q.setSql(QStringLiteral("DELETE FROM coloanefisierstoc"));
    q.exec();
    q.setSql(QStringLiteral(
        "INSERT INTO coloanefisierstoc (idcoloana, coloana, vizibila) VALUES (:pidcoloana, :pcoloana, :pvizibila)"));
    for (int i = 0; i < titluri.size(); ++i) {
        q.setParam(QStringLiteral("pidcoloana"), i);
        q.setParam(QStringLiteral("pcoloana"), titluri.at(i));
        // value(i) gives false past the end of vizibile, so columns without an entry there are
        // stored as hidden.
        q.setParam(QStringLiteral("pvizibila"), vizibila(vizibile.value(i)));
        q.exec();
    }
}

TcoloaneFisierStocFM *coloaneFisierStocFM()
{
    return platform::ui::instance<TcoloaneFisierStocFM>();
}
