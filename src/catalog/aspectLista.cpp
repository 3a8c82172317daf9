/*
 * Lets forms hook widget events with plain functions and keeps a grid's column widths across
 * reloads. Each hook is an event filter owned by its widget, so callers keep no pointer to it.
 * ColoaneLista stores widths by field name and lays them out through aplica, while StilRanduri
 * hands the style options of a cell to a callback before painting.
 */
#include "catalog/aspectLista.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>

namespace {

// Calls a handler for one kind of event of a widget; the event goes on as usual.
class FiltruEveniment : public QObject
{
public:
    FiltruEveniment(QWidget *control, QEvent::Type tip, std::function<void(QEvent *)> handler)
        : QObject(control)
        , m_tip(tip)
        , m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_tip && m_handler)
            m_handler(event);
        return false;
    }

private:
    QEvent::Type m_tip;
    std::function<void(QEvent *)> m_handler;
};

} // namespace

void laIntrare(QWidget *control, std::function<void()> handler)
{
    new FiltruEveniment(control, QEvent::FocusIn, [handler](QEvent *) { handler(); });
}

void laTastaEliberata(QWidget *control, std::function<void(int)> handler)
{
    new FiltruEveniment(control, QEvent::KeyRelease, [handler](QEvent *e) {
        auto *k = static_cast<QKeyEvent *>(e);
        // A key held down sends repeated releases; skipping them runs the handler once, at the
        // real release.
        if (!k->isAutoRepeat())
            handler(k->key());
    });
}

void laMouseEliberat(QWidget *control, std::function<void()> handler)
{
    new FiltruEveniment(control, QEvent::MouseButtonRelease, [handler](QEvent *) { handler(); });
}

void laDubluClick(QWidget *control, std::function<void()> handler)
{
    new FiltruEveniment(control, QEvent::MouseButtonDblClick, [handler](QEvent *) { handler(); });
}

ColoaneLista::ColoaneLista(platform::ui::DbGrid *grid)
    : QObject(grid)
    , m_grid(grid)
{
}

void ColoaneLista::seteaza(const QList<ColoanaLista> &coloane)
{
    QStringList campuri;
    QStringList titluri;
    m_latimi.clear();
    for (const ColoanaLista &c : coloane) {
        campuri << c.camp;
        titluri << c.titlu;
        // Lower-case keys make later lookups ignore the case in which the dataset spells a field.
        m_latimi.insert(c.camp.toLower(), c.latime);
    }
    m_grid->setColumns(campuri, titluri);
    // The grid needs its dataset before this call, or the widths are not laid out again on
    // reopening. The unique connection keeps a second call from making aplica run twice per
    // reopening.
    if (platform::Query *q = m_grid->dataset())
        connect(q, &platform::Query::reopened, this, &ColoaneLista::aplica, Qt::UniqueConnection);
    aplica();
}

void ColoaneLista::seteazaLatime(const QString &camp, int latime)
{
    m_latimi.insert(camp.toLower(), latime);
    aplica();
}

QString ColoaneLista::titluColoana(int coloana) const
{
    return m_grid->datasetModel()->headerData(coloana, Qt::Horizontal).toString();
}

int ColoaneLista::pozitie(const QString &camp) const
{
    const QStringList campuri = m_grid->datasetModel()->visibleFields();
    for (int i = 0; i < campuri.size(); ++i) {
        if (campuri.at(i).compare(camp, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ColoaneLista::aplica()
{
    const QStringList campuri = m_grid->datasetModel()->visibleFields();
    for (int i = 0; i < campuri.size(); ++i) {
        // A field with no stored width gets 0 and is hidden. Giving it 120 later through
        // seteazaLatime shows it again, because the hidden flag is set both ways here.
        const int latime = m_latimi.value(campuri.at(i).toLower(), 0);
        m_grid->setColumnHidden(i, latime <= 0);
        if (latime > 0)
            m_grid->setColumnWidth(i, latime);
    }
}

StilRanduri::StilRanduri(Stil stil, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_stil(std::move(stil))
{
}

void StilRanduri::initStyleOption(QStyleOptionViewItem *optiune, const QModelIndex &index) const
{
    // The base call comes first because it fills the font and colours from the model, which would
    // overwrite what m_stil sets.
    QStyledItemDelegate::initStyleOption(optiune, index);
    if (m_stil)
        m_stil(index.row(), index.column(), *optiune);
}
