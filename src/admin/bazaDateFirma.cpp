/*
 * Builds a company's PostgreSQL database by running the psql program, not through a database
 * connection of its own. creeazaBazaDateFirma checks the name, collects the SQL files, makes sure
 * the database does not exist, creates it and applies the files; the first step that fails ends
 * the work with a reason. The order matters, because the clean-up drops the database by name and
 * may run only after this call has created it.
 */
#include "admin/bazaDateFirma.h"

#include "platform/sys/host.h"

#include <QDir>
#include <QRegularExpression>

#ifndef MERIVALTO_DB_DIR
#define MERIVALTO_DB_DIR ""
#endif

namespace {

platform::host::ProcessResult psql(const ContServerBazeDate &server, const QString &database, QStringList args)
{
    // -X skips the user's psqlrc, which could change the output. ON_ERROR_STOP makes a failing
    // script end with a non-zero exit code, which the callers test; without it psql would carry on
    // past errors.
    QStringList all = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                       QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), server.host,
                       QStringLiteral("-p"), server.port, QStringLiteral("-U"), server.utilizator,
                       QStringLiteral("-d"), database};
    all += args;
    // The password goes to the child through its environment, never on its command line.
    return platform::host::runAndWait(QStringLiteral("psql"), all, QString(),
                                      {QStringLiteral("PGPASSWORD=") + server.parola,
                                       QStringLiteral("PGCONNECT_TIMEOUT=10")},
                                      10 * 60 * 1000);
}

QString motiv(const platform::host::ProcessResult &r)
{
    // If psql never started, only the launcher has a reason. Otherwise the error output comes
    // first, and errorText fills in when that is blank.
    if (!r.started)
        return QStringLiteral("psql nu poate fi pornit: ") + r.errorText;
    const QString text = QString::fromLocal8Bit(r.standardError).trimmed();
    return text.isEmpty() ? r.errorText : text;
}

} // namespace

QString numeBazaDateFirma(const QString &codFiscal)
{
    // "RO 123-45" gives db12345; a code without digits gives just "db".
    QString digits;
    for (const QChar c : codFiscal) {
        if (c.isDigit())
            digits += c;
    }
    return QStringLiteral("db") + digits;
}

QString directorSchemaBazaDate()
{
    const QString fromEnv = qEnvironmentVariable("MERIVALTO_DB_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStringLiteral(MERIVALTO_DB_DIR);
}

bool creeazaBazaDateFirma(const ContServerBazeDate &server, const QString &numeBaza, QString *eroare,
                          const QString &directorSchema)
{
    auto fail = [eroare](const QString &text) {
        if (eroare)
            *eroare = text;
        return false;
    };
    // The name becomes an identifier in CREATE DATABASE: only plain names pass.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    // One character plus up to 62 makes 63, PostgreSQL's usual name limit. The name goes unquoted
    // into CREATE, where capitals would be folded to lower case and no longer match the datname
    // lookup.
    if (!plain.match(numeBaza).hasMatch())
        return fail(QStringLiteral("Nume de baza de date invalid: ") + numeBaza);

    const QDir dir(directorSchema.isEmpty() ? directorSchemaBazaDate() : directorSchema);
    QStringList files;
    // Tables must exist before their rows, so schema comes before data; within each folder the
    // file names set the order.
    for (const QString &sub : {QStringLiteral("schema"), QStringLiteral("data")}) {
        const QDir d(dir.filePath(sub));
        for (const QString &f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            files << d.filePath(f);
    }
    if (files.isEmpty())
        return fail(QStringLiteral("Nu exista fisierele de structura in ") + dir.path());

    // Connects to the postgres database, as the new one does not exist yet. -tA strips headings
    // and padding, leaving a bare 1 to compare.
    auto exists = psql(server, QStringLiteral("postgres"),
                       {QStringLiteral("-tAc"),
                        QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(numeBaza)});
    if (!exists.started || exists.exitCode != 0)
        return fail(motiv(exists));
    if (QString::fromLocal8Bit(exists.standardOutput).trimmed() == QLatin1String("1"))
        return fail(QStringLiteral("Baza de date ") + numeBaza + QStringLiteral(" exista deja."));

    // template0 accepts an encoding different from the one of the server's default template.
    auto created = psql(server, QStringLiteral("postgres"),
                        {QStringLiteral("-c"),
                         QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(numeBaza)});
    if (!created.started || created.exitCode != 0)
        return fail(motiv(created));

    // All files run in one psql session and one transaction. CREATE DATABASE cannot run inside a
    // transaction, so it had to be a separate call.
    QStringList args{QStringLiteral("--single-transaction")};
    for (const QString &f : std::as_const(files))
        args << QStringLiteral("-f") << f;
    auto applied = psql(server, numeBaza, args);
    if (!applied.started || applied.exitCode != 0) {
        const QString why = motiv(applied);
        // FORCE ends sessions still connected, which would block the drop. Its own result is not
        // examined: the caller gets the reason the files failed.
        psql(server, QStringLiteral("postgres"),
             {QStringLiteral("-c"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(numeBaza)});
        return fail(why);
    }
    return true;
}
