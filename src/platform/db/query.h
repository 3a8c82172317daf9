#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {

class Database;

// One column of the current row of a dataset.
class Field
{
public:
    Field(const QString &name, const QVariant &value, bool numeric = false);

    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    bool isNull() const;

    // Text as a user sees it: numbers with the process-wide decimal separator
    // and no thousand separators, dates in the short date format, NULL as "".
    QString asString() const;
    // Numbers exactly as the server wrote them ("9999999999999.99").
    QString asExactText() const;
    int asInteger() const;
    qlonglong asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;

private:
    QString m_name;
    QVariant m_value;
    bool m_numeric = false;
};

// A statement with named parameters (":pidfirma") run on the one connection.
// A query that returns rows buffers them all; the cursor moves over the buffer.
class Query : public QObject
{
    Q_OBJECT

public:
    explicit Query(Database &db, QObject *parent = nullptr);
    ~Query() override;

    void setSql(const QString &sql);
    void addSql(const QString &line);
    void clearSql();
    QString sql() const;

    // name without the colon; a parameter keeps its value until set again or clearParams().
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();
    QStringList paramNames() const;

    // Runs the statement and buffers the rows it returns. Throws DbError.
    void open();
    // The last statement of a transaction: runs it and commits in the same
    // round trip, so the rows it locks are free as soon as the server has run
    // it rather than after the program has read its rows and asked for the
    // commit. When it fails nothing is committed; once it returns the
    // transaction is over, so nothing after it may roll back (the
    // Transaction's own commit is then a no-op).
    void openCommitting();
    // Runs a statement that returns no rows; returns the number of rows affected.
    int exec();
    void close();
    bool isActive() const { return m_active; }
    // Closes and opens again, keeping the current row number where possible.
    void refresh();

    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_pos; } // 0-based current row
    void setRecNo(int row);
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves to the first row whose field equals value; keeps the position when none.
    bool locate(const QString &field, const QVariant &value, bool caseInsensitive = false);

    int fieldCount() const { return m_fieldNames.size(); }
    QStringList fieldNames() const { return m_fieldNames; }
    int fieldIndex(const QString &name) const; // -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // Field of the current row; throws DbError when the dataset has no such field.
    Field field(const QString &name) const;
    Field field(int index) const;
    QVariant valueAt(int row, int column) const;
    Field fieldAt(int row, int column) const;

    // The statement with :names turned into ? and the names in order (for tests and the model).
    static QString toPositional(const QString &sql, QStringList *names);

Q_SIGNALS:
    void reopened();
    void closed();
    void moved();

private:
    void run(bool fetchRows, bool commit = false);

    Database &m_db;
    QStringList m_sql;
    QMap<QString, QVariant> m_params; // lower-case names
    QStringList m_fieldNames;
    QVector<bool> m_numeric; // column holds numbers (sent as exact text)
    QVector<QVector<QVariant>> m_rows;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_active = false;
};

} // namespace platform
