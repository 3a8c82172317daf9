// The company database built from db/ holds every table and column the
// program's modules rely on, with the expected kind of type and the sequences
// that the program's SQL names.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace {

// Compares the columns of a company database with the tab-separated lists kept in the source tree,
// then checks named sequences and reference rows with scalar queries. PostgreSQL type names are
// first reduced to families, so that integer and bigint count as the same kind, and a default
// drawn from a sequence makes the column "serial". Differences are gathered and reported together,
// so one run shows them all.
QString family(const QString &dataType, const QString &columnDefault)
{
    // This test comes before the map because PostgreSQL reports a sequence-backed column with a
    // plain integer data type; only the default tells them apart.
    if (columnDefault.startsWith(QLatin1String("nextval(")))
        return QStringLiteral("serial");
    static const QHash<QString, QString> map = {
        {"integer", "int"},        {"smallint", "int"},         {"bigint", "int"},
        {"numeric", "numeric"},    {"double precision", "numeric"}, {"real", "numeric"},
        {"money", "numeric"},      {"character varying", "text"}, {"character", "text"},
        {"text", "text"},          {"date", "date"},            {"timestamp without time zone", "timestamp"},
        {"timestamp with time zone", "timestamp"}, {"boolean", "bool"}, {"bytea", "bytea"},
        {"time without time zone", "time"},
    };
    // A type without a family keeps its own name, which then appears in the mismatch report.
    return map.value(dataType, dataType);
}

TEST(Schema, EveryExpectedTableAndColumnExistsWithItsType)
{
    testsupport::CompanyDatabase company;
    platform::Database db;
    company.connect(db);

    platform::Query q(db);
    q.setSql("SELECT table_name, column_name, data_type, coalesce(column_default, '') AS def "
             "FROM information_schema.columns WHERE table_schema = 'public'");
    q.open();
    QHash<QString, QString> actual; // "table.column" -> type family
    for (q.first(); !q.eof(); q.next()) {
        actual.insert(q.field("table_name").asString() + QLatin1Char('.') + q.field("column_name").asString(),
                      family(q.field("data_type").asString(), q.field("def").asString()));
    }

    const QDir dir(QStringLiteral(MERIVALTO_SOURCE_DIR "/tests/db/expected"));
    const QStringList files = dir.entryList({"*.tsv"}, QDir::Files, QDir::Name);
    // Without this stop, a wrong directory would give a loop that compares nothing.
    ASSERT_FALSE(files.isEmpty());
    QStringList problems;
    int checked = 0;
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QByteArray &raw : f.readAll().split('\n')) {
            // Trimming removes the line end, but also trailing tabs, so a row whose third column
            // is empty has fewer than three parts and is skipped like a blank line.
            const QStringList cols = QString::fromUtf8(raw).trimmed().split(QLatin1Char('\t'));
            if (cols.size() < 3 || cols[0].startsWith(QLatin1Char('#')))
                continue;
            ++checked;
            // PostgreSQL folds unquoted names to lower case, so the lists may use any case.
            const QString key = cols[0].toLower() + QLatin1Char('.') + cols[1].toLower();
            // A column listed as "int" may turn out "serial", but not the reverse: "serial" in the
            // list and a plain integer in the database means that the sequence default is absent,
            // which is reported.
            const auto it = actual.constFind(key);
            if (it == actual.constEnd())
                problems << name + QStringLiteral(": missing ") + key;
            else if (*it != cols[2] && !(cols[2] == QLatin1String("int") && *it == QLatin1String("serial")))
                problems << name + QStringLiteral(": ") + key + QStringLiteral(" is ") + *it
                                + QStringLiteral(", expected ") + cols[2];
        }
    }
    // Guards against lists that exist but parse to almost nothing, which would leave the problem
    // list empty too.
    EXPECT_GT(checked, 1500);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(Schema, NamedSequencesAndReferenceRowsShipWithTheDatabase)
{
    testsupport::CompanyDatabase company;
    // Results are compared as text, so a true condition is expected as "1". The two longest
    // sequence names are exactly 63 characters, the most PostgreSQL keeps of an identifier, and
    // must be written here just as the catalogue stores them.
    struct Case
    {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT count(*) FROM pg_class WHERE relkind = 'S' AND relname IN ('doc_iddoc_seq', "
         "'seriedoc_idseriedoc_seq', 'nomenclator_idreper_seq', 'firma_idfirma_seq', 'repereaviz_idreperaviz_seq', "
         "'reciclare_firma_punctcolectar_idreciclarefirmapunctcolectar_seq', "
         "'reciclare_traseu_punctcolecta_idreciclaretraseupunctcolecta_seq')",
         "7"},
        {"SELECT count(*) > 150 FROM setaridiverse", "1"},
        {"SELECT count(*) > 0 FROM tipdoc WHERE tipdoc IN ('F', 'AE', 'NIR')", "1"},
        {"SELECT count(*) > 0 FROM tipfactura", "1"},
        {"SELECT count(*) FROM metodastoc", "4"},
        {"SELECT max(versiune) FROM schemaversiune", "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(company.scalar(QString::fromUtf8(c.sql)).toStdString(), c.expected) << c.sql;
}

} // namespace
