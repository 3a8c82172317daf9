/*
 * Presents a query's rows as a read-only table without keeping a copy of them. The model stores
 * only a map from its own columns to the dataset's, rebuilt by reset() when the query, its open
 * state or the visible fields change. Cell and header reads go through that map to the query.
 */
#include "platform/db/datasetmodel.h"

#include "platform/db/query.h"

namespace platform {

DatasetModel::DatasetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// The old query's signals are cut first, so it can no longer reset a model that shows another one.
void DatasetModel::setDataset(Query *query)
{
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = query;
    if (m_query) {
        connect(m_query, &Query::reopened, this, &DatasetModel::reset);
        connect(m_query, &Query::closed, this, &DatasetModel::reset);
    }
    reset();
}

// Keys are stored in lower case, as headerData() looks them up. Without columns there is no valid
// range to announce.
void DatasetModel::setCaption(const QString &field, const QString &caption)
{
    m_captions.insert(field.toLower(), caption);
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns.size() - 1);
}

void DatasetModel::setVisibleFields(const QStringList &fields)
{
    m_visible = fields;
    reset();
}

QStringList DatasetModel::visibleFields() const
{
    QStringList names;
    if (!m_query)
        return names;
    for (int c : m_columns)
        names.append(m_query->fieldNames().at(c));
    return names;
}

void DatasetModel::reset()
{
    beginResetModel();
    m_columns.clear();
    if (m_query) {
        if (m_visible.isEmpty()) {
            for (int c = 0; c < m_query->fieldCount(); ++c)
                m_columns.append(c);
        } else {
            // Unknown names are skipped. For a dataset a, b, c, the visible list c, x, a gives the
            // map 2, 0.
            for (const QString &name : std::as_const(m_visible)) {
                const int c = m_query->fieldIndex(name);
                if (c >= 0)
                    m_columns.append(c);
            }
        }
    }
    endResetModel();
}

// A table's cells have no children, so a valid parent counts zero rows.
int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return (parent.isValid() || !m_query) ? 0 : m_query->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

int DatasetModel::fieldColumn(int column) const
{
    return (column >= 0 && column < m_columns.size()) ? m_columns[column] : -1;
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_query || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_query->fieldAt(index.row(), fieldColumn(index.column())).asString();
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_query)
        return QVariant();
    // A section out of range maps to -1, for which value() returns an empty name instead of
    // failing.
    const QString name = m_query->fieldNames().value(fieldColumn(section));
    return m_captions.value(name.toLower(), name);
}

} // namespace platform
