/*
 * Checks reading and writing ODBC data sources in an ini file, and the host helpers that find
 * files and run programs. The first test is one chain: it writes three sources, changes a value,
 * lists by name ending and removes one, each step building on the file left by those before. The
 * second works in a temporary folder and starts real programs from /bin, so it needs a Unix-like
 * system.
 */
#include "platform/sys/host.h"
#include "platform/sys/odbcini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace odbc = platform::odbc;

TEST(OdbcIni, ValuesAreReadAndWrittenInThePrivateFile)
{
    // The test main points ODBCINI at a folder of this process.
    const QString file = qEnvironmentVariable("ODBCINI");
    // Stops before the first write if the path lies outside the temporary folder, so the user's
    // own data sources are not changed.
    ASSERT_TRUE(file.startsWith(QDir::tempPath())) << file.toStdString();

    ASSERT_TRUE(odbc::writeDataSource("db111PGSQLDSN", "PostgreSQL ANSI",
                                      {{"Servername", "10.0.0.5"}, {"Database", "db111"}}));
    ASSERT_TRUE(odbc::writeDataSource("db222PGSQLDSN_IP", "PostgreSQL ANSI", {{"Servername", "srv"}}));
    ASSERT_TRUE(odbc::writeDataSource("altceva", "PostgreSQL ANSI", {}));
    EXPECT_EQ(odbc::readValue("db111PGSQLDSN", "Servername"), "10.0.0.5");
    EXPECT_TRUE(odbc::writeValue("db111PGSQLDSN", "Servername", "192.168.1.20"));
    EXPECT_EQ(odbc::readValue("db111PGSQLDSN", "Servername"), "192.168.1.20");
    EXPECT_EQ(odbc::readValue("db111PGSQLDSN", "Database"), "db111");
    EXPECT_EQ(odbc::readValue("db111PGSQLDSN", "Lipsa", "implicit"), "implicit");

    // The match is on the end of the name: db222PGSQLDSN_IP contains PGSQLDSN but does not end
    // with it, and altceva fits neither list.
    EXPECT_EQ(odbc::dataSourcesEndingWith("PGSQLDSN"), QStringList{"db111PGSQLDSN"});
    EXPECT_EQ(odbc::dataSourcesEndingWith("PGSQLDSN_IP"), QStringList{"db222PGSQLDSN_IP"});

    // Reading the file directly proves that the changed value reached the disk.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("192.168.1.20"));

    EXPECT_TRUE(odbc::removeDataSource("altceva"));
    EXPECT_FALSE(odbc::dataSources().contains("altceva"));
}

TEST(Host, ProgramsRunWithArgumentListsAndFilesAreFoundWithoutCase)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("Sigla123.BMP"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The answer carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(platform::host::findFileCaseInsensitive("sigla123.bmp", dir.path()), dir.filePath("Sigla123.BMP"));
    EXPECT_TRUE(platform::host::findFileCaseInsensitive("stampila123.bmp", dir.path()).isEmpty());

    // An argument with shell characters stays one argument.
    const auto r = platform::host::runAndWait("/bin/echo", {"a; touch " + dir.filePath("x"), "$HOME"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    // echo joins its arguments with a space. A shell would have expanded $HOME and run touch,
    // creating the file x.
    EXPECT_EQ(QString::fromUtf8(r.standardOutput).trimmed(), "a; touch " + dir.filePath("x") + " $HOME");
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));

    const auto env = platform::host::runAndWait("/bin/sh", {"-c", "echo \"$MV_SECRET\""}, QString(),
                                                 {"MV_SECRET=s3"});
    EXPECT_EQ(QString::fromUtf8(env.standardOutput).trimmed(), "s3");

    // A program that cannot be started is told by the started flag, not by an exit code.
    EXPECT_FALSE(platform::host::runAndWait("/nu/exista", {}).started);
    EXPECT_FALSE(platform::host::computerName().isEmpty());
    EXPECT_FALSE(platform::host::localIpAddress().isEmpty());
}
