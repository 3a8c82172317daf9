#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// dBase tables of an outside program, reached through the folder its ODBC
// data source names (the "DefaultDir" of the data source, as the dBase
// driver keeps it). The tables and their fields belong to that program: they
// are emptied and filled, never created. Texts are written in the Windows
// Central European code page (1250).
namespace platform::dbf {

// The folder of a dBase data source; throws DbError when the data source or
// its folder is missing.
QString dataSourceFolder(const QString &dataSource);

class Table
{
public:
    // Opens "<name>.dbf" of the folder (any letter case); throws DbError.
    Table(const QString &folder, const QString &name);
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    QStringList fieldNames() const;
    int recordCount() const;
    // Deletes every record: the table is written again with its fields and no rows.
    void empty();
    // Appends one record; a field missing from the values stays blank, a text
    // longer than its field is cut to the field's width. Throws DbError for a
    // column the table lacks or a value the file refuses.
    void append(const QVariantMap &values);

private:
    void open();
    void close();
    QString m_path;
    void *m_handle = nullptr;
};

} // namespace platform::dbf
