/*
 * Provides widgets that show data: a grid and a combo over a Query, and a list filled by hand. The
 * grid and its query follow each other's current row, and m_syncing cuts the echo, so a move from
 * one side does not come back from the other. The combo copies the rows into items instead, so it
 * needs reload() once the query has changed.
 */
#include "platform/ui/widgets.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace platform::ui {

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DatasetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Returning while syncFromDataset moves the selection means that the grid's
                // currentRowChanged signal reports only moves that begin in the grid, not those of
                // the dataset.
                if (m_syncing || !dataset() || !current.isValid())
                    return;
                m_syncing = true;
                dataset()->setRecNo(current.row());
                m_syncing = false;
                Q_EMIT currentRowChanged(current.row());
            });
    connect(this, &QTableView::doubleClicked, this, [this] { Q_EMIT activated(); });
}

void DbGrid::setDataset(Query *query)
{
    // Cuts all connections from the old query to this grid, so that setting the same query again
    // does not connect it twice. Connections made elsewhere with the grid as receiver go too.
    if (Query *old = dataset())
        disconnect(old, nullptr, this, nullptr);
    m_model->setDataset(query);
    if (query) {
        connect(query, &Query::moved, this, &DbGrid::syncFromDataset);
        connect(query, &Query::reopened, this, &DbGrid::syncFromDataset);
    }
    syncFromDataset();
}

Query *DbGrid::dataset() const
{
    return m_model->dataset();
}

void DbGrid::setColumns(const QStringList &fields, const QStringList &captions, const QList<int> &widths)
{
    m_model->setVisibleFields(fields);
    for (int i = 0; i < fields.size() && i < captions.size(); ++i)
        m_model->setCaption(fields[i], captions[i]);
    // Widths go by position among the visible fields: {0, 80} leaves the first column as it is and
    // makes the second 80 wide.
    for (int i = 0; i < widths.size(); ++i) {
        if (widths[i] > 0)
            setColumnWidth(i, widths[i]);
    }
}

void DbGrid::syncFromDataset()
{
    if (m_syncing || !dataset())
        return;
    // With no rows, or a row the model does not have, the current cell stays as it is. Otherwise
    // the row changes and the user's column is kept.
    const int row = dataset()->recNo();
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_syncing = true;
    setCurrentIndex(m_model->index(row, qMax(0, currentIndex().column())));
    m_syncing = false;
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter is consumed here, so it does not go on to the window and press its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT activated();
        return;
    }
    QTableView::keyPressEvent(event);
}

LookupCombo::LookupCombo(QWidget *parent)
    : QComboBox(parent)
{
}

void LookupCombo::setDataset(Query *query, const QString &keyField, const QString &listField)
{
    m_query = query;
    m_keyField = keyField;
    m_listField = listField;
    reload();
}

void LookupCombo::reload()
{
    // Read before clear(), which drops the items and the chosen key with them.
    const QString keep = keyValue();
    clear();
    if (!m_query || !m_query->isActive())
        return;
    const int keyCol = m_query->fieldIndex(m_keyField);
    const int listCol = m_query->fieldIndex(m_listField);
    for (int r = 0; r < m_query->recordCount(); ++r)
        addItem(m_query->fieldAt(r, listCol).asString(), m_query->fieldAt(r, keyCol).asExactText());
    // Adding the first item to an empty combo makes it current. Undo that, so that a key missing
    // from the new rows leaves nothing chosen.
    setCurrentIndex(-1);
    if (!keep.isEmpty())
        setKeyValue(keep);
}

QString LookupCombo::keyValue() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

bool LookupCombo::setKeyValue(const QString &key)
{
    // An unknown key gives -1, which also drops the previous choice.
    const int i = findData(key);
    setCurrentIndex(i);
    return i >= 0;
}

ListView::ListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    // A width of 0 hides a column; a width given later shows it again.
    header()->setMinimumSectionSize(0);
}

void ListView::setColumns(const QStringList &captions, const QList<int> &widths)
{
    setColumnCount(captions.size());
    setHeaderLabels(captions);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths[i]);
}

QTreeWidgetItem *ListView::addItem(const QString &caption, const QStringList &subItems)
{
    QStringList texts{caption};
    texts += subItems;
    // The caption lands in column 0 and the sub-items follow from column 1. The tree owns the item
    // once it is added.
    auto *item = new QTreeWidgetItem(texts);
    addTopLevelItem(item);
    return item;
}

QString ListView::text(int row, int column) const
{
    const QTreeWidgetItem *it = topLevelItem(row);
    return it ? it->text(column) : QString();
}

void ListView::setText(int row, int column, const QString &text)
{
    if (QTreeWidgetItem *it = topLevelItem(row))
        it->setText(column, text);
}

int ListView::selectedRow() const
{
    const QTreeWidgetItem *it = currentItem();
    return it ? indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(it)) : -1;
}

void ListView::selectRow(int row)
{
    setCurrentItem(topLevelItem(row));
}

void ListView::removeRow(int row)
{
    // Taking an item hands its ownership over, hence the delete. A row out of range yields null,
    // which delete ignores.
    delete takeTopLevelItem(row);
}

} // namespace platform::ui
