#pragma once

#include <QComboBox>
#include <QStringList>
#include <QTableView>
#include <QTreeWidget>

namespace platform {
class Query;
class DatasetModel;
}

namespace platform::ui {

// A grid over a dataset: the current row of the grid is the current row of the dataset.
class DbGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DbGrid(QWidget *parent = nullptr);

    void setDataset(Query *query);
    Query *dataset() const;
    DatasetModel *datasetModel() const { return m_model; }
    // Visible columns in order, with their captions and widths (0 = automatic).
    void setColumns(const QStringList &fields, const QStringList &captions = QStringList(),
                    const QList<int> &widths = QList<int>());

Q_SIGNALS:
    void currentRowChanged(int row);
    void activated(); // double click or Enter on a row

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void syncFromDataset();
    DatasetModel *m_model;
    bool m_syncing = false;
};

// A combo listing one field of a dataset and keeping another as the key.
class LookupCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupCombo(QWidget *parent = nullptr);

    void setDataset(Query *query, const QString &keyField, const QString &listField);
    // Reloads the items from the dataset (after it was reopened).
    void reload();
    QString keyValue() const;      // "" when nothing chosen
    bool setKeyValue(const QString &key);
    QString listText() const { return currentText(); }

private:
    Query *m_query = nullptr;
    QString m_keyField;
    QString m_listField;
};

// A report-style list: a caption column and sub-items, like a list view.
class ListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr);

    void setColumns(const QStringList &captions, const QList<int> &widths = QList<int>());
    QTreeWidgetItem *addItem(const QString &caption, const QStringList &subItems = QStringList());
    int itemCount() const { return topLevelItemCount(); }
    QTreeWidgetItem *item(int row) const { return topLevelItem(row); }
    // Text of a column of a row (0 = caption); "" when out of range.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    int selectedRow() const; // -1 when none
    void selectRow(int row);
    void removeRow(int row);
};

} // namespace platform::ui
