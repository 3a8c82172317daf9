/*
 * Empties and fills dBase files through the shapelib library, in a folder read from the settings
 * of an ODBC data source. dataSourceFolder gives the folder; a Table finds its file there and
 * holds one library handle from constructor to destructor. empty() puts a new file in place of the
 * old one, so it closes and reopens that handle, while append() writes a record after the last
 * one. Failures come out as DbError.
 */
#include "platform/db/dbf.h"

#include "platform/db/dberror.h"
#include "platform/sys/host.h"
#include "platform/sys/odbcini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <shapefil.h>

namespace platform::dbf {

namespace {

DBFHandle h(void *handle)
{
    return static_cast<DBFHandle>(handle);
}

// Texts in the Central European code page of the Windows programs that own
// such tables; S and T with comma below, which it lacks, become their
// cedilla forms.
QByteArray encode(const QString &text)
{
    QString t = text;
    t.replace(QChar(0x0218), QChar(0x015E));
    t.replace(QChar(0x0219), QChar(0x015F));
    t.replace(QChar(0x021A), QChar(0x0162));
    t.replace(QChar(0x021B), QChar(0x0163));
    QStringEncoder encoder("windows-1250");
    return encoder.isValid() ? QByteArray(encoder(t)) : t.toLatin1();
}

} // namespace

QString dataSourceFolder(const QString &dataSource)
{
    QString folder = platform::odbc::readValue(dataSource, QStringLiteral("DefaultDir"));
    if (folder.isEmpty())
        folder = platform::odbc::readValue(dataSource, QStringLiteral("Database"));
    if (folder.isEmpty())
        throw DbError(QStringLiteral("Data source name not found: ") + dataSource);
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("The folder of the data source ") + dataSource + QStringLiteral(" does not exist: ")
                      + folder);
    return folder;
}

Table::Table(const QString &folder, const QString &name)
{
    m_path = platform::host::findFileCaseInsensitive(name + QStringLiteral(".dbf"), folder);
    if (m_path.isEmpty())
        throw DbError(QStringLiteral("Table not found: ") + QDir(folder).filePath(name + QStringLiteral(".dbf")));
    open();
}

Table::~Table()
{
    close();
}

void Table::open()
{
    m_handle = DBFOpen(QFile::encodeName(m_path).constData(), "rb+");
    if (!m_handle)
        throw DbError(QStringLiteral("Cannot open table ") + m_path);
}

void Table::close()
{
    // The handle is null here when the open() that ends empty() threw, and the destructor still
    // calls close().
    if (m_handle)
        DBFClose(h(m_handle));
    m_handle = nullptr;
}

QStringList Table::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < DBFGetFieldCount(h(m_handle)); ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(h(m_handle), i, name, nullptr, nullptr);
        names << QString::fromLatin1(name);
    }
    return names;
}

int Table::recordCount() const
{
    return DBFGetRecordCount(h(m_handle));
}

void Table::empty()
{
    // The library names the files it writes "<base>.dbf": the copy's name ends so.
    const QFileInfo info(m_path);
    const QString temporary = info.dir().filePath(info.completeBaseName() + QStringLiteral("-empty.dbf"));
    QFile::remove(temporary);
    DBFHandle clone = DBFCloneEmpty(h(m_handle), QFile::encodeName(temporary).constData());
    if (!clone)
        throw DbError(QStringLiteral("Cannot empty table ") + m_path);
    // Closing writes the copy out to disk, which has to happen before it is renamed.
    DBFClose(clone);
    close();
    // QFile::rename does not overwrite an existing file, so the old table has to go first. Its own
    // handle is closed by then, because Windows refuses to delete an open file.
    if (!QFile::remove(m_path) || !QFile::rename(temporary, m_path)) {
        QFile::remove(temporary);
        open();
        throw DbError(QStringLiteral("Cannot replace table ") + m_path);
    }
    open();
}

void Table::append(const QVariantMap &values)
{
    DBFHandle t = h(m_handle);
    // Record numbers start at 0, so the count is the number of the new record: with 3 records it
    // is 3. It is read once, before the first write raises the count, so that the fields all land
    // in the same record.
    const int record = DBFGetRecordCount(t);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const int field = DBFGetFieldIndex(t, it.key().toLatin1().constData());
        if (field < 0)
            throw DbError(QStringLiteral("Column not found: ") + it.key());
        int width = 0;
        int decimals = 0;
        const DBFFieldType type = DBFGetFieldInfo(t, field, nullptr, &width, &decimals);
        int ok = 0;
        if (it.value().isNull()) {
            ok = DBFWriteNULLAttribute(t, record, field);
        } else if (type == FTInteger || type == FTDouble) {
            bool numeric = false;
            const double v = it.value().toDouble(&numeric);
            if (!numeric)
                throw DbError(QStringLiteral("Not a number for ") + it.key() + QStringLiteral(": ")
                              + it.value().toString());
            ok = type == FTInteger ? DBFWriteIntegerAttribute(t, record, field, int(v))
                                   : DBFWriteDoubleAttribute(t, record, field, v);
        } else {
            // The code page has one byte per character, so a cut by characters also fits the
            // field's bytes: "Bucharest" in a field of width 5 becomes "Bucha".
            const QByteArray text = encode(it.value().toString().left(width));
            ok = DBFWriteStringAttribute(t, record, field, text.constData());
        }
        if (!ok)
            throw DbError(QStringLiteral("Value refused for ") + it.key() + QStringLiteral(": ") + it.value().toString());
    }
    // With no values the loop wrote nothing and no record exists yet; a null in the first field
    // makes the blank one.
    if (values.isEmpty())
        DBFWriteNULLAttribute(t, record, 0);
}

} // namespace platform::dbf
