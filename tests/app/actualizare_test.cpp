// The update check: versions compared part by part, and a downloaded program
// started only when its SHA-256 equals the one published beside it.
#include "app/actualizare.h"
#include "support/scripteddialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Builds an update site from a version file, a program and its checksum, then runs Actualizare
// against it. The object made by actualizare() has its download folder and its launcher replaced:
// the launcher runs nothing and records the path and content it was given in pornit and
// continutPornit. Tests spoil or replace files on the site and judge the outcome by those two
// fields, the message boxes and what is left in descarcari. Writing truncates, so publishing again
// replaces the earlier file.
void scrie(const QString &cale, const QByteArray &continut)
{
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(continut);
}

// An update site in a folder, reached through file: addresses.
class ActualizareTest : public ::testing::Test
{
protected:
    // Also called by hand in the middle of a test to repair the site, so it must rewrite every
    // file that a test may alter or remove.
    void SetUp() override
    {
        ASSERT_TRUE(site.isValid());
        ASSERT_TRUE(descarcari.isValid());
        scrie(site.filePath(QStringLiteral("versiuneMerivalto.txt")), "3.10.0\n");
        scrie(site.filePath(QStringLiteral("merivalto-update.run")), program);
        publica(QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex());
    }

    // Writes the usual sha256sum line: the sum, two spaces, the file name. The sum is not checked
    // here, so a test can publish nonsense.
    void publica(const QByteArray &suma)
    {
        scrie(site.filePath(QStringLiteral("merivalto-update.run.sha256")), suma + "  merivalto-update.run\n");
    }

    Actualizare actualizare()
    {
        Actualizare a(QUrl::fromLocalFile(site.path()).toString());
        a.directorDescarcare = descarcari.path();
        // The launcher keeps a pointer to the fixture, so the object must not outlive the test.
        // The content is read at the moment of starting, which proves what would have run even if
        // the file is removed later.
        a.pornesteProgram = [this](const QString &p) {
            pornit = p;
            QFile f(p);
            continutPornit = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return true;
        };
        return a;
    }

    // Files left in the download folder (in their private sub-folders).
    int fisiereDescarcate() const
    {
        // Looks exactly one level down: a file lying directly in the download folder, or deeper
        // than its sub-folders, is not counted.
        int n = 0;
        const QStringList dirs = QDir(descarcari.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &d : dirs)
            n += QDir(descarcari.filePath(d)).entryList(QDir::Files).size();
        return n;
    }

    QTemporaryDir site;
    QTemporaryDir descarcari;
    QByteArray program = "#!/bin/sh\necho actualizare\n";
    // Empty means that nothing was started; SetUp does not reset it.
    QString pornit;
    QByteArray continutPornit;
};

} // namespace

TEST(VersiuneTest, LaterVersionsAreComparedPartByPart)
{
    struct Caz
    {
        const char *oferita;
        const char *instalata;
        bool maiNoua;
    };
    // Parts compare as numbers, so 2.10 is later than 2.9. Missing parts count as zero, which
    // makes 3.0 equal to 3.0.0. An empty installed version is older than 1.2, an empty offer is
    // never newer, and a leading v is ignored.
    const Caz cazuri[] = {
        {"2.10", "2.9", true}, {"2.9", "2.10", false}, {"3.0", "3.0.0", false}, {"3.0.1", "3.0", true},
        {"1.2", "", true},     {"", "1.2", false},     {"v2.0", "1.9.9", true},  {"1.0", "1.0", false},
    };
    for (const Caz &c : cazuri) {
        EXPECT_EQ(Actualizare::esteVersiuneMaiNoua(QString::fromLatin1(c.oferita), QString::fromLatin1(c.instalata)),
                  c.maiNoua)
            << c.oferita << " vs " << c.instalata;
    }
}

TEST_F(ActualizareTest, AVerifiedDownloadIsStarted)
{
    Actualizare a = actualizare();
    EXPECT_TRUE(a.descarcaSiPorneste());
    EXPECT_FALSE(pornit.isEmpty());
    EXPECT_EQ(continutPornit, program);
    // A newly written file normally has no execute permission, so the download has to be given it
    // before the start.
    EXPECT_TRUE(QFileInfo(pornit).isExecutable());
}

TEST_F(ActualizareTest, AMismatchedOrMissingChecksumRefusesAndSaysSo)
{
    struct Caz
    {
        const char *descriere;
        std::function<void()> pregateste;
        const char *mesaj;
    };
    // The altered program keeps the old sum and must be reported as a mismatch; the other two
    // cases have no usable sum to compare with.
    const Caz cazuri[] = {
        {"altered program",
         [this] { scrie(site.filePath(QStringLiteral("merivalto-update.run")), program + "rm -rf ~\n"); },
         "nu corespunde sumei de control SHA-256"},
        {"no checksum published", [this] { QFile::remove(site.filePath(QStringLiteral("merivalto-update.run.sha256"))); },
         "suma de control SHA-256"},
        {"checksum not hex", [this] { publica("nu-este-o-suma"); }, "suma de control SHA-256"},
    };
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.descriere);
        // Undoes what the previous case did to the site. The folders stay the same, so a download
        // left behind by one case would also be counted in the next.
        SetUp();
        c.pregateste();
        testsupport::ScriptedDialogs dialogs;
        dialogs.expect(QString::fromUtf8(c.mesaj), platform::ui::Ok, QStringLiteral("Eroare"));
        Actualizare a = actualizare();
        EXPECT_FALSE(a.descarcaSiPorneste());
        dialogs.verify();
        EXPECT_TRUE(pornit.isEmpty());
        EXPECT_EQ(fisiereDescarcate(), 0);
    }
}

TEST_F(ActualizareTest, TheCheckAsksOnlyForANewerVersion)
{
    QTemporaryDir lucru;
    // The current folder belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(lucru.path());

    scrie(lucru.filePath(QStringLiteral("versiuneMerivalto.txt")), "3.10.0\n");
    // The installed version is read from the file in the current folder, hence the move to lucru
    // above.
    EXPECT_EQ(Actualizare::versiuneInstalata(), QStringLiteral("3.10.0"));
    {
        testsupport::ScriptedDialogs nimic; // the same version: no question
        actualizare().verifica();
    }
    // As text 3.10.0 sorts before 3.9.4; only a comparison of 10 with 9 as numbers finds the
    // update.
    scrie(lucru.filePath(QStringLiteral("versiuneMerivalto.txt")), "3.9.4\n");
    {
        testsupport::ScriptedDialogs dialogs;
        dialogs.answerNo(QStringLiteral("Este disponibila o versiune noua a programului: 3.10.0"));
        actualizare().verifica();
        dialogs.verify();
        EXPECT_TRUE(pornit.isEmpty());
        // Same question, matched this time by the part that names the installed version; the yes
        // leads to the download and the start.
        dialogs.answerYes(QStringLiteral("Versiunea instalata: 3.9.4"));
        actualizare().verifica();
        dialogs.verify();
        EXPECT_FALSE(pornit.isEmpty());
    }
    {
        // A site that cannot be reached is passed over in silence.
        testsupport::ScriptedDialogs nimic;
        Actualizare(QUrl::fromLocalFile(lucru.filePath(QStringLiteral("nu-exista"))).toString()).verifica();
    }
    // Done while lucru still exists, because its destructor removes the folder.
    QDir::setCurrent(anterior);
}
