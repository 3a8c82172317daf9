// The user's key that encrypts the secrets kept in the company database.
#include "platform/sys/secret.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Encrypts and decrypts short texts with a key file in a folder named by the environment variable
// MERIVALTO_SECRET_DIR. Every test gets its own temporary folder, and the key appears there on the
// first encryption. The tests therefore encrypt first and only then alter the text, switch to
// another folder or change the file's permissions, and check that decryption fails.
class EmailSecretTest : public ::testing::Test
{
protected:
    // Only the temporary base exists at this point; the two folders below it have to be made
    // together with the key.
    void SetUp() override { useKeyFolder(base.filePath(QStringLiteral("config/merivalto"))); }
    void TearDown() override { qunsetenv("MERIVALTO_SECRET_DIR"); }

    static void useKeyFolder(const QString &dir) { qputenv("MERIVALTO_SECRET_DIR", QFile::encodeName(dir)); }
    static int mode(const QString &path)
    {
        struct stat st;
        // Keeps only the permission bits. A path that cannot be read gives -1, which equals no
        // expected mode.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }

    QTemporaryDir base;
};

TEST_F(EmailSecretTest, KeyIsMadeOnFirstUseForTheUserAlone)
{
    const QString keyFile = platform::sys::secretKeyFile();
    EXPECT_EQ(keyFile, base.filePath(QStringLiteral("config/merivalto/secret.key")));
    // Asking for the path must not create the key.
    EXPECT_FALSE(QFile::exists(keyFile));

    QString first;
    QString second;
    ASSERT_TRUE(platform::sys::encryptSecret(QStringLiteral("parolă secretă"), &first));
    ASSERT_TRUE(platform::sys::encryptSecret(QStringLiteral("parolă secretă"), &second));
    EXPECT_EQ(mode(keyFile), 0600);
    EXPECT_EQ(mode(QFileInfo(keyFile).absolutePath()), 0700);
    // The key is 32 raw bytes, that is 256 bits.
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);

    EXPECT_TRUE(first.startsWith("v1:"));
    EXPECT_FALSE(first.contains("secret"));
    EXPECT_NE(first, second); // a fresh nonce each time
    QString plain;
    ASSERT_TRUE(platform::sys::decryptSecret(first, &plain));
    EXPECT_EQ(plain, "parolă secretă");
    ASSERT_TRUE(platform::sys::decryptSecret(second, &plain));
    EXPECT_EQ(plain, "parolă secretă");

    // No secret, nothing to encrypt.
    ASSERT_TRUE(platform::sys::encryptSecret(QString(), &first));
    // Empty text stays empty in both directions, without even the "v1:" prefix.
    EXPECT_EQ(first, "");
    ASSERT_TRUE(platform::sys::decryptSecret(QString(), &plain));
    EXPECT_EQ(plain, "");
}

TEST_F(EmailSecretTest, DecryptionRefusesWhatTheKeyDidNotMake)
{
    QString stored;
    ASSERT_TRUE(platform::sys::encryptSecret(QStringLiteral("parola"), &stored));
    QString changed = stored;
    // Swapping to A or B guarantees a different character. The sixth from the end lies before the
    // last group of four in base64, so it is neither padding nor a character with unused bits.
    changed[changed.size() - 6] = changed[changed.size() - 6] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    const struct
    {
        const char *what;
        QString stored;
    } refused[] = {
        {"changed", changed},
        {"clear text", QStringLiteral("parola")},
        {"not base64", QStringLiteral("v1:@@@@")},
        {"too short", QStringLiteral("v1:AAAA")},
    };
    for (const auto &c : refused) {
        // Filled beforehand so that the check for "" proves a failed decryption clears the output
        // instead of leaving the old text.
        QString plain = QStringLiteral("ramas");
        QString error;
        EXPECT_FALSE(platform::sys::decryptSecret(c.stored, &plain, &error)) << c.what;
        EXPECT_EQ(plain, "") << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }

    // Another user's (or another computer's) key.
    QTemporaryDir other;
    // The stored text is intact here; only the key folder differs, so the failure comes from the
    // key alone.
    useKeyFolder(other.path());
    QString plain;
    EXPECT_FALSE(platform::sys::decryptSecret(stored, &plain));
}

TEST_F(EmailSecretTest, KeyFileOthersMayReadIsRefused)
{
    QString stored;
    // This first encryption creates the key file whose mode is changed next.
    ASSERT_TRUE(platform::sys::encryptSecret(QStringLiteral("parola"), &stored));
    const QByteArray keyFile = QFile::encodeName(platform::sys::secretKeyFile());
    ASSERT_EQ(::chmod(keyFile.constData(), 0644), 0);

    QString error;
    QString plain;
    // The key's bytes are unchanged, so the mode alone causes the refusal, and the error names the
    // mode required. Encryption is refused in the same way.
    EXPECT_FALSE(platform::sys::decryptSecret(stored, &plain, &error));
    EXPECT_TRUE(error.contains("0600")) << error.toStdString();
    EXPECT_FALSE(platform::sys::encryptSecret(QStringLiteral("alta"), &stored, &error));
}

} // namespace
