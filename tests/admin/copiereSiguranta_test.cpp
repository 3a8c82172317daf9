// Backup of a company database with pg_dump and restore into a new database
// with psql: the same rows come back; names and files that cannot be used are
// refused and leave no database behind; the window for administrators only.
#include "admin/copiereSiguranta.h"
#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "support/scripteddialogs.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

ContServerBazeDate serverCopiereSiguranta()
{
    const auto &s = testsupport::Server::get();
    return {s.host, s.port, s.adminUser, s.adminPassword};
}

QString numeNou()
{
    // Lower-case letters and digits only, since the restore refuses a name such as "Db1". It also
    // lets the DROP DATABASE go without quotes.
    return QStringLiteral("dbrest%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
}

// Every table of the database as "table:rows:md5 of its ordered rows".
QStringList continut(platform::Database &bd)
{
    // relkind 'r' limits the list to ordinary tables, leaving out views, sequences and indexes.
    // Sorting by name lets the lists of two databases be compared entry by entry.
    platform::Query tabele(bd);
    tabele.setSql(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE n.nspname = 'public' AND c.relkind = 'r' ORDER BY c.relname"));
    tabele.open();
    QStringList rezultat;
    for (tabele.first(); !tabele.eof(); tabele.next()) {
        const QString t = tabele.field(0).asString();
        platform::Query q(bd);
        // x::text turns a whole row into one text, and sorting by that text makes the hash
        // independent of the order in which rows are stored. string_agg gives NULL for a table
        // without rows, which would make the whole concatenation NULL, hence the coalesce: an
        // empty table "a" yields "a:0:". The quotes around %1 keep unusual table names valid.
        q.setSql(QStringLiteral("SELECT count(*) || ':' || coalesce(md5(string_agg(x::text, '|' ORDER BY x::text)), '') "
                                "FROM \"%1\" x").arg(t));
        q.open();
        rezultat << t + QLatin1Char(':') + q.field(0).asString();
    }
    return rezultat;
}

// pg_database is shared by all databases of a server, so a connection to one of them can look up
// another. Names are unique there, so the count is "0" or "1".
bool existaBaza(testsupport::CompanyDatabase &oricare, const QString &nume)
{
    return oricare.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = :n"),
                          {{QStringLiteral("n"), nume}})
           == QLatin1String("1");
}

} // namespace

TEST(CopiereSiguranta, BackupThenRestoreIntoANewDatabaseGivesTheSameRows)
{
    testsupport::CompanyDatabase company;
    // The rows carry what a text dump can easily spoil: a comma, double quotes and a NULL here,
    // then an apostrophe and a leap day in the next two inserts.
    company.exec(QStringLiteral("INSERT INTO angajat (nume, prenume, cnp) VALUES ('Pop', 'Ion', '1800101'), "
                                "('Ionescu', 'Ana, \"Maria\"', NULL)"));
    company.exec(QStringLiteral("INSERT INTO firma (denfirma, codfiscal, ordine) VALUES ('Alfa SRL', 'RO1', 2), "
                                "('Beta''s SA', 'RO2', NULL)"));
    company.exec(QStringLiteral("INSERT INTO gestiune (cod, den, infiintare) VALUES ('G1', 'Magazin', '2024-02-29')"));
    company.exec(QStringLiteral("UPDATE setaridiverse SET valoarecurenta = 1 WHERE idsetaridiverse = 81"));

    QTemporaryDir dir;
    const QString fisier = dir.filePath(QStringLiteral("copie.sql"));
    QString eroare;
    ASSERT_TRUE(salveazaBazaDate(serverCopiereSiguranta(), company.name(), fisier, &eroare)) << eroare.toStdString();
    const QString baza = numeNou();
    ASSERT_TRUE(restaureazaBazaDate(serverCopiereSiguranta(), fisier, baza, &eroare)) << eroare.toStdString();
    {
        platform::Database restaurata(QStringLiteral("restaurata"));
        const auto &s = testsupport::Server::get();
        restaurata.setParams(testsupport::writeDataSource(baza), s.adminUser, s.adminPassword);
        restaurata.open();
        const QStringList original = continut(company.fixture());
        // Two empty lists would compare as equal. This makes sure the comparison below really
        // covers the schema.
        EXPECT_GT(original.size(), 200);
        EXPECT_EQ(continut(restaurata), original);
        // The keys go on after those restored.
        platform::Query q(restaurata);
        q.setSql(QStringLiteral("INSERT INTO angajat (nume) VALUES ('Nou') RETURNING idang"));
        q.open();
        // The two employees inserted above took keys 1 and 2, so the restored sequence must give
        // 3. A restore that brought back rows without the sequence position would give 1.
        EXPECT_EQ(q.field(0).asInteger(), 3);
    }
    testsupport::serverExec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(baza));
}

TEST(CopiereSiguranta, RestoreRefusesExistingOrOddNamesAndLeavesNothingOnFailure)
{
    testsupport::CompanyDatabase company;
    QTemporaryDir dir;
    const QString stricat = dir.filePath(QStringLiteral("stricat.sql"));
    {
        QFile f(stricat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first statement is valid and the second is not, so the failure comes when the new
        // database already exists and holds a table.
        f.write("CREATE TABLE a (x integer);\nTHIS IS NOT SQL;\n");
    }
    // Each case pairs a target name and a file with a part of the expected error. The first three
    // use the broken file but must report the name, which shows that the name is checked before
    // the file is run. "Db1" has no odd characters and is refused for its capital letter. The
    // fourth has a good name and a file that does not exist.
    const struct
    {
        QString baza;
        QString fisier;
        const char *motiv;
    } cazuri[] = {
        {company.name(), stricat, "exista deja"},
        {QStringLiteral("db1; DROP DATABASE postgres"), stricat, "Nume de baza de date invalid"},
        {QStringLiteral("Db1"), stricat, "Nume de baza de date invalid"},
        {numeNou(), dir.filePath(QStringLiteral("lipsa.sql")), "nu exista"},
        {numeNou(), stricat, "syntax error"},
    };
    for (const auto &c : cazuri) {
        SCOPED_TRACE(c.baza.toStdString());
        QString eroare;
        EXPECT_FALSE(restaureazaBazaDate(serverCopiereSiguranta(), c.fisier, c.baza, &eroare));
        EXPECT_TRUE(eroare.contains(QLatin1String(c.motiv))) << eroare.toStdString();
    }
    // Index 4 is the case with a new name and the broken file, the one where a database had been
    // created before the error. numeNou() ran once, when the array was built, so this is the very
    // name that was tried. Adding or moving cases means adjusting the index.
    EXPECT_FALSE(existaBaza(company, cazuri[4].baza));
    // The cleanup after a refused restore must not drop a database that was there before, as in
    // the first case.
    EXPECT_TRUE(existaBaza(company, company.name()));
}

TEST(CopiereSiguranta, WindowSavesTheConnectedCompanyForAnAdministratorOnly)
{
    testsupport::CompanyDatabase company;
    TprincipalFM *p = principalFM();
    company.connect(p->facturareDB);
    p->esteConectat = true;
    // The window is given just a password, so the user name that goes with it is set on the main
    // window.
    p->numeUtilizator = testsupport::Server::get().adminUser;
    QTemporaryDir dir;
    const QString fisier = dir.filePath(QStringLiteral("firma.sql"));
    TcopiereSigurantaFM *w = copiereSigurantaFM();
    w->fisierSalvareEB->setText(fisier);
    w->parolaEB->setText(testsupport::Server::get().adminPassword);

    // First the refusal: with level 1 the click must stop before a file is made, which the check
    // after the block confirms.
    p->nivelDrept = 1;
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Numai utilizatorul cu drepturi de administrare"));
        w->salveazaBBClick();
    }
    EXPECT_FALSE(QFile::exists(fisier));

    p->nivelDrept = 0;
    {
        testsupport::ScriptedDialogs dialoguri;
        dialoguri.expect(QStringLiteral("Baza de date a fost salvata in fisierul"));
        w->salveazaBBClick();
    }
    QFile f(fisier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray salvat = f.readAll();
    f.close();
    // A statement from the dump shows that the file has real content. The permission check that
    // follows masks out the User bits, because Qt sets those for whoever runs the program; what
    // remains must be read and write for the owner, with no group or other bits.
    EXPECT_TRUE(salvat.contains("CREATE TABLE public.setaridiverse"));
    // The dump holds the whole company: its owner alone reads it, and the
    // password does not stay in the window.
    EXPECT_EQ(QFile::permissions(fisier) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(w->parolaEB->text().isEmpty());

    // A backup that fails (a wrong password) leaves the previous file whole
    // and no half-written file beside it.
    w->parolaEB->setText(QStringLiteral("parola gresita"));
    {
        testsupport::ScriptedDialogs dialoguri;
        // The path still names the file saved above, so the window asks about replacing it.
        // Answering yes matters here: even with consent, the old dump must stay until a new one is
        // complete.
        dialoguri.answerYes(QStringLiteral("exista deja. Il inlocuiti?"))
            .expect(QStringLiteral("Salvarea bazei de date a esuat!"));
        w->salveazaBBClick();
        // The reason given by pg_dump has to reach the user inside the window's own message.
        EXPECT_TRUE(dialoguri.seen().join(QString()).contains(QLatin1String("password authentication failed")))
            << dialoguri.seen().join(QLatin1Char('\n')).toStdString();
    }
    // The file was closed after the first read, so opening it again reads what is on disk now, to
    // be compared with the bytes kept in salvat.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), salvat);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("firma.sql")});
    // The password is cleared after a failed backup as well as after a good one.
    EXPECT_TRUE(w->parolaEB->text().isEmpty());
    // There is no fixture here to do this. It runs before the local company goes out of scope, so
    // the windows are gone before their database.
    platform::ui::destroyAllInstances();
}
