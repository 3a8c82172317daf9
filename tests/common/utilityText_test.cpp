// Cleaning texts before they go into register files, SQL and prints, and
// reading a whole text file.
#include "common/utilityText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace u = utilityText;

// Checks the utilityText helpers on literal inputs: removing or replacing a piece of text, and
// loading a file into a string. The first test collects results beside their expected texts and
// compares them in one loop. The second writes small files into a temporary directory and reads
// them back, including an empty file, a missing file and an empty path.
TEST(UtilityText, RemovingAndReplacing)
{
    struct Caz
    {
        QString rezultat, asteptat;
    };
    // The calls run while the list is being built, and the loop below only compares. Removing "--"
    // from "a--b" takes out one character for the match and leaves "a-b". inlocuiesteText ignores
    // case, so " ASC " finds " asc " and the replacement goes in as given. An empty search text
    // leaves the input unchanged.
    const QList<Caz> cazuri = {
        {u::eliminaCaracter(QStringLiteral("1.234.567,89"), QStringLiteral(".")), QStringLiteral("1234567,89")},
        {u::eliminaCaracter(QStringLiteral("a--b"), QStringLiteral("--")), QStringLiteral("a-b")},
        {u::eliminaCaracter(QStringLiteral("abc"), QString()), QStringLiteral("abc")},
        {u::inlocuiesteCaracter(QStringLiteral("1.234.567,89"), QStringLiteral("."), QString()),
         QStringLiteral("1234567,89")},
        {u::inlocuiesteCaracter(QStringLiteral("1234567,89"), QStringLiteral(","), QStringLiteral(".")),
         QStringLiteral("1234567.89")},
        // A replacement holding the character itself goes in once.
        {u::inlocuiesteCaracter(QStringLiteral("1,5"), QStringLiteral(","), QStringLiteral(",")),
         QStringLiteral("1,5")},
        {u::inlocuiesteCaracter(QStringLiteral("a;b;c"), QStringLiteral(";"), QStringLiteral(", ")),
         QStringLiteral("a, b, c")},
        {u::inlocuiesteCaracter(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc")},
        {u::inlocuiesteText(QStringLiteral("ORDER BY den asc "), QStringLiteral(" ASC "), QStringLiteral(" DESC ")),
         QStringLiteral("ORDER BY den DESC ")},
        {u::inlocuiesteText(QStringLiteral("Linia 1\r\nLinia 2\r\n"), QStringLiteral("\r\n"), QStringLiteral(" ")),
         QStringLiteral("Linia 1 Linia 2 ")},
        {u::inlocuiesteText(QStringLiteral("WHERE idgestiune = 1"), QStringLiteral(" IDGESTIUNE"),
                            QStringLiteral(" gn.idGestiune")),
         QStringLiteral("WHERE gn.idGestiune = 1")},
        {u::inlocuiesteText(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc")},
    };
    for (const Caz &c : cazuri)
        EXPECT_EQ(c.rezultat.toStdString(), c.asteptat.toStdString());
}

TEST(UtilityText, ReadingAFile)
{
    QTemporaryDir dosar;
    // Returns the path so that the call can stand inside the read. The QFile closes when the
    // lambda ends, which flushes the bytes before citesteFisierText opens the file.
    const auto scrie = [&](const QString &nume, const QByteArray &continut) {
        QFile f(dosar.filePath(nume));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(continut);
        return f.fileName();
    };
    const QByteArray lung(600, 'x');
    EXPECT_EQ(u::citesteFisierText(scrie(QStringLiteral("lung.txt"), lung)), QString::fromLatin1(lung));
    EXPECT_EQ(u::citesteFisierText(scrie(QStringLiteral("gol.txt"), QByteArray())), QString());
    // CR LF comes back as a single line feed, and the one byte E2 is read as the letter U+00E2, so
    // the file is not taken as UTF-8.
    EXPECT_EQ(u::citesteFisierText(scrie(QStringLiteral("linii.txt"), "OK\r\nP\xE2ine\r\n")),
              QStringLiteral("OK\nP\u00e2ine\n"));
    // The length 3 is given because a plain literal would end at the NUL. The reader drops that
    // NUL and keeps the text after it.
    EXPECT_EQ(u::citesteFisierText(scrie(QStringLiteral("zero.txt"), QByteArray("A\0B", 3))), QStringLiteral("AB"));
    const QString lipsa = dosar.filePath(QStringLiteral("lipsa.txt"));
    // A missing file is reported in the returned text itself, so a caller gets a string in either
    // case.
    EXPECT_EQ(u::citesteFisierText(lipsa), QStringLiteral("nu exista fisierul ") + lipsa);
    EXPECT_EQ(u::citesteFisierText(QString()), QStringLiteral("nu exista fisierul "));
}

} // namespace
