/*
 * Turns short texts into encrypted, tamper-evident strings and back, using AES-256-GCM from
 * OpenSSL. Both directions get the key through userKey, which reads the key file and, when there
 * is none, has createKey make it and then reads it again. The key is not cached: it is loaded for
 * each call and wiped when the call ends. The internal helpers write their reason through a
 * pointer that must not be null; the public functions pass them a local string and hand it on
 * through setError, since their own error argument may be null.
 */
#include "platform/sys/secret.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys {

namespace {

constexpr int keySize = 32;   // AES-256
constexpr int nonceSize = 12; // GCM's standard nonce
constexpr int tagSize = 16;
const char prefix[] = "v1:";

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Wipes a buffer that held a key or a clear secret.
struct Wipe
{
    // A reference, so the Wipe must be declared after its buffer: it is then destroyed first,
    // while the bytes still exist. The buffer must not be shared with another QByteArray, because
    // data() would detach and the wipe would clear only the new copy.
    QByteArray &bytes;
    ~Wipe()
    {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    }
};

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// 0 when the key was read, ENOENT when there is no key file, -1 for any other
// failure (with the reason).
int readKey(const QByteArray &path, QByteArray *key, QString *error)
{
    // With O_NOFOLLOW a symbolic link in place of the key file makes open fail with an error other
    // than ENOENT, so it is reported and no new key is made.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ENOENT;
        *error = QStringLiteral("The key file %1 cannot be opened: %2")
                     .arg(QFile::decodeName(path), systemError(errno));
        return -1;
    }
    // The checks use the open descriptor, not the path, so they hold for the very file that is
    // read below even if the name is pointed elsewhere meanwhile.
    struct stat st;
    int result = -1;
    if (::fstat(fd, &st) != 0) {
        *error = QStringLiteral("The key file %1 cannot be read: %2").arg(QFile::decodeName(path), systemError(errno));
    } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        *error = QStringLiteral("The key file %1 must be a file of this user that no other user may read or write "
                                "(mode 0600)")
                     .arg(QFile::decodeName(path));
    } else if (st.st_size != keySize) {
        *error = QStringLiteral("The key file %1 does not hold a key").arg(QFile::decodeName(path));
    } else {
        key->resize(keySize);
        ssize_t got = 0;
        // read may return fewer bytes than asked or be interrupted by a signal, so it is repeated
        // until all 32 bytes are in; end of file or a real error stops it.
        while (got < keySize) {
            const ssize_t n = ::read(fd, key->data() + got, static_cast<size_t>(keySize - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        if (got == keySize) {
            result = 0;
        } else {
            // A partly read key is wiped before clear(), which would only let go of the memory.
            OPENSSL_cleanse(key->data(), static_cast<size_t>(key->size()));
            key->clear();
            *error = QStringLiteral("The key file %1 cannot be read").arg(QFile::decodeName(path));
        }
    }
    ::close(fd);
    return result;
}

// Writes a new random key next to the final name and links it into place, so
// that a reader never sees half a key and two programs starting together end
// up with the same key.
bool createKey(const QByteArray &path, QString *error)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    // Parent folders get the default rights; only the last one, made by mkdir, is private. EEXIST
    // is accepted, and a folder that was already there keeps its mode.
    QDir().mkpath(QFileInfo(QFile::decodeName(dir)).absolutePath());
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("The folder %1 cannot be created: %2").arg(QFile::decodeName(dir), systemError(errno));
        return false;
    }

    QByteArray key(keySize, '\0');
    Wipe wipeKey{key};
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), keySize) != 1) {
        *error = QStringLiteral("No random key could be made");
        return false;
    }

    // The temporary file must be in the same folder as the key because link cannot cross file
    // systems. mkstemp writes the chosen name back into temp.
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // mode 0600
    if (fd < 0) {
        *error = QStringLiteral("The key file %1 cannot be created: %2")
                     .arg(QFile::decodeName(path), systemError(errno));
        return false;
    }
    ssize_t written = 0;
    while (written < keySize) {
        const ssize_t n = ::write(fd, key.constData() + written, static_cast<size_t>(keySize - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // The data is forced to disk before the final name exists, so a crash cannot leave that name
    // on an incomplete key.
    const bool complete = written == keySize && ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    // link, unlike rename, fails when the target exists. A key already in place is therefore never
    // overwritten, which would make everything encrypted with it unreadable.
    bool ok = false;
    if (!complete) {
        *error = QStringLiteral("The key file %1 cannot be written: %2")
                     .arg(QFile::decodeName(path), systemError(writeErrno));
    } else if (::link(temp.constData(), path.constData()) == 0 || errno == EEXIST) {
        ok = true; // ours, or the one another program made a moment ago
    } else {
        *error = QStringLiteral("The key file %1 cannot be created: %2")
                     .arg(QFile::decodeName(path), systemError(errno));
    }
    ::unlink(temp.constData());
    return ok;
}

// Leaves the user's key in *key, creating the file if needed. The second readKey is needed because
// createKey also succeeds when another program's key got there first: the key in the file is the
// one to use, and it has to pass the same ownership and mode checks.
bool userKey(QByteArray *key, QString *error)
{
    const QByteArray path = QFile::encodeName(secretKeyFile());
    int state = readKey(path, key, error);
    if (state == ENOENT) {
        if (!createKey(path, error))
            return false;
        state = readKey(path, key, error);
    }
    // readKey gives no reason for ENOENT, so one is supplied here in case the file is gone again
    // after createKey.
    if (state == ENOENT)
        *error = QStringLiteral("The key file %1 cannot be created").arg(QFile::decodeName(path));
    return state == 0;
}

void setError(QString *target, const QString &text)
{
    if (target)
        *target = text;
}

} // namespace

QString secretKeyFile()
{
    QString dir = qEnvironmentVariable("MERIVALTO_SECRET_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (dir.isEmpty())
            dir = QDir::homePath() + QStringLiteral("/.config");
        dir += QStringLiteral("/merivalto");
    }
    // A relative folder in the variable is resolved against the current directory.
    return QDir(dir).absoluteFilePath(QStringLiteral("secret.key"));
}

// The output is cleared before the input is read, so plain and stored must be different strings.
// On failure stored is left empty.
bool encryptSecret(const QString &plain, QString *stored, QString *error)
{
    stored->clear();
    if (plain.isEmpty())
        return true;

    QString why;
    QByteArray key;
    Wipe wipeKey{key};
    if (!userKey(&key, &why)) {
        setError(error, why);
        return false;
    }

    QByteArray clear = plain.toUtf8();
    Wipe wipeClear{clear};
    // One buffer holds nonce, ciphertext and tag in that order. GCM does not pad, so a 5-byte text
    // takes 12 + 5 + 16 = 33 bytes, which is 44 base64 characters, or 47 with the prefix.
    QByteArray out(nonceSize + clear.size() + tagSize, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    auto *body = nonce + nonceSize;
    // A fresh nonce for each call is essential: repeating one under the same key breaks GCM. It
    // also makes equal texts give different results.
    if (RAND_bytes(nonce, nonceSize) != 1) {
        setError(error, QStringLiteral("No random nonce could be made"));
        return false;
    }

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    // The chain stops at the first failing step. The update without an output buffer feeds in
    // "v1:" (3 bytes, without the NUL) as authenticated data: it is not encrypted, but the tag
    // covers it. The next update overwrites len with the ciphertext's length.
    bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()), nonce) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(prefix),
                             int(sizeof prefix - 1)) == 1
        && EVP_EncryptUpdate(ctx.get(), body, &len, reinterpret_cast<const unsigned char *>(clear.constData()),
                             int(clear.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), body + total, &len) == 1;
    total += len;
    // The tag can be fetched only after the final step.
    ok = ok && total == clear.size()
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagSize, body + total) == 1;
    if (!ok) {
        setError(error, QStringLiteral("The secret could not be encrypted"));
        return false;
    }
    *stored = QLatin1String(prefix) + QString::fromLatin1(out.toBase64());
    return true;
}

bool decryptSecret(const QString &stored, QString *plain, QString *error)
{
    plain->clear();
    if (stored.isEmpty())
        return true;

    const QLatin1String head(prefix);
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(head.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // At least 28 bytes are needed, 12 for the nonce and 16 for the tag, which keeps bodySize from
    // going negative. The test comes before userKey, so text of the wrong form never causes a key
    // file to be made.
    if (!stored.startsWith(head) || !decoded || decoded.decoded.size() < nonceSize + tagSize) {
        setError(error, QStringLiteral("The stored text is not an encrypted secret"));
        return false;
    }
    const QByteArray &in = decoded.decoded;
    const int bodySize = int(in.size()) - nonceSize - tagSize;

    QString why;
    QByteArray key;
    Wipe wipeKey{key};
    if (!userKey(&key, &why)) {
        setError(error, why);
        return false;
    }

    const auto *nonce = reinterpret_cast<const unsigned char *>(in.constData());
    const auto *body = nonce + nonceSize;
    QByteArray tag = in.right(tagSize);
    QByteArray clear(bodySize, '\0');
    Wipe wipeClear{clear};
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    // Mirrors the steps of encryptSecret; the same prefix must be fed in as authenticated data or
    // the tag will not match.
    bool ok = ctx
        && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()), nonce) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(prefix),
                             int(sizeof prefix - 1)) == 1
        && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(clear.data()), &len, body, bodySize) == 1;
    total = len;
    // The tag has to be set before the final step, which compares it. Until that succeeds the
    // bytes in clear are unverified, so *plain is filled only afterwards.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(clear.data()) + total, &len) == 1;
    if (!ok) {
        setError(error, QStringLiteral("The secret was encrypted with another key or was changed"));
        return false;
    }
    *plain = QString::fromUtf8(clear.constData(), total + len);
    return true;
}

} // namespace platform::sys
