// The transfer of tables between two databases: the destination's rows are
// replaced by the source's, its keys go on after them, and a failure leaves
// the destination as it was.
#include "admin/transferTabele.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

// Turns a table into one text for comparison. Both arguments are placed in the SQL unquoted, so
// coloane may be a whole expression, and both must come from the test itself.
QString randuri(testsupport::CompanyDatabase &bd, const QString &tabela, const QString &coloane)
{
    return bd.scalar(QStringLiteral("SELECT string_agg(%1, ';' ORDER BY 1) FROM %2").arg(coloane, tabela));
}

} // namespace

TEST(TransferTabele, ReplacesTheDestinationsRowsAndMovesItsKeysOn)
{
    testsupport::CompanyDatabase a;
    testsupport::CompanyDatabase b;
    // The rows carry what a copy could easily spoil: nulls, an apostrophe and a leap day.
    a.exec(QStringLiteral("INSERT INTO angajat (nume, prenume, cnp, data_lichidare) VALUES "
                          "('Pop', 'Ion', '180', NULL), ('Ionescu', 'Ana ''Maria''', NULL, '2024-02-29'), "
                          "('Vasile', NULL, NULL, NULL)"));
    a.exec(QStringLiteral("INSERT INTO firma (denfirma, ordine) VALUES ('Alfa', 3)"));
    // This row must vanish with the transfer, while the one in firma must stay because that table
    // is not asked for.
    b.exec(QStringLiteral("INSERT INTO angajat (nume) VALUES ('De inlocuit')"));
    b.exec(QStringLiteral("INSERT INTO firma (denfirma) VALUES ('Ramane')"));

    platform::Database sursa(QStringLiteral("transfer-sursa"));
    platform::Database destinatie(QStringLiteral("transfer-destinatie"));
    a.connect(sursa);
    b.connect(destinatie);
    // Joining with || gives null as soon as one part is null, and string_agg skips nulls, so a row
    // with an empty field would drop out of the comparison without coalesce.
    const QString coloane = QStringLiteral("idang || '|' || nume || '|' || coalesce(prenume, '-') || '|' || "
                                           "coalesce(cnp, '-') || '|' || coalesce(CAST(data_lichidare AS text), '-')");
    // The result is the number of rows copied, and the ids are compared along with the other
    // columns.
    EXPECT_EQ(transferaTabele(sursa, destinatie, {QStringLiteral("angajat")}), 3);
    EXPECT_EQ(randuri(b, QStringLiteral("angajat"), coloane), randuri(a, QStringLiteral("angajat"), coloane));
    EXPECT_EQ(randuri(b, QStringLiteral("firma"), QStringLiteral("denfirma")), QStringLiteral("Ramane"));
    // The copied rows hold keys 1 to 3, while the destination had handed out one key of its own.
    // If its counter were not moved on, the new row would get a number already taken.
    EXPECT_EQ(b.insertRow(QStringLiteral("angajat"), {{QStringLiteral("nume"), QStringLiteral("Nou")}},
                          QStringLiteral("idang")),
              QStringLiteral("4"));

    // A table missing from one side: nothing of the transfer stays.
    const QString inainte = randuri(b, QStringLiteral("firma"), QStringLiteral("denfirma"));
    // The existing table is named first, so its rows may already be replaced when the second name
    // fails; "Ramane" must still be there afterwards. The double quote in that name also tests how
    // table names are put into SQL.
    EXPECT_THROW(transferaTabele(sursa, destinatie, {QStringLiteral("firma"), QStringLiteral("nu\"exista")}),
                 platform::DbError);
    EXPECT_EQ(randuri(b, QStringLiteral("firma"), QStringLiteral("denfirma")), inainte);
    EXPECT_TRUE(tabeleBazaDate(sursa).contains(QStringLiteral("setaridiverse")));
}
