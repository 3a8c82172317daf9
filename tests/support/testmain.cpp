// The main of every test program: widgets run offscreen (MERIVALTO_TEST_QPA
// names another platform, e.g. "xcb" under Xvfb for pictures of windows), and
// ODBC reads and writes a private folder of this process, never the user's
// own files.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char **argv)
{
    const QByteArray platforma = qgetenv("MERIVALTO_TEST_QPA");
    qputenv("QT_QPA_PLATFORM", platforma.isEmpty() ? QByteArray("offscreen") : platforma);
    qputenv("LC_ALL", "C.UTF-8");
    std::setlocale(LC_ALL, "C.UTF-8");

    QTemporaryDir odbcDir(QDir::tempPath() + QStringLiteral("/merivalto-odbc-XXXXXX"));
    {
        QFile inst(odbcDir.filePath(QStringLiteral("odbcinst.ini")));
        if (inst.open(QIODevice::WriteOnly)) {
            inst.write("[PostgreSQL ANSI]\nDescription=PostgreSQL ODBC driver (ANSI version)\n"
                       "Driver=psqlodbca.so\nDebug=0\nCommLog=0\n");
        }
        QFile ini(odbcDir.filePath(QStringLiteral("odbc.ini")));
        (void)ini.open(QIODevice::WriteOnly);
    }
    qputenv("ODBCSYSINI", QFile::encodeName(odbcDir.path()));
    qputenv("ODBCINI", QFile::encodeName(odbcDir.filePath(QStringLiteral("odbc.ini"))));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merivalto"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
