#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

namespace platform {

class Query;

// Feeds a grid or a lookup combo from a dataset. Follows the dataset when it is
// reopened or closed; shows values as Field::asString() does.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(QObject *parent = nullptr);

    void setDataset(Query *query);
    Query *dataset() const { return m_query; }
    // Column caption shown in the header; the field name is shown otherwise.
    void setCaption(const QString &field, const QString &caption);
    // Only these fields, in this order (all fields when empty).
    void setVisibleFields(const QStringList &fields);
    QStringList visibleFields() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int fieldColumn(int column) const; // dataset column of a model column

private:
    void reset();

    QPointer<Query> m_query;
    QHash<QString, QString> m_captions;
    QStringList m_visible;
    QVector<int> m_columns;
};

} // namespace platform
