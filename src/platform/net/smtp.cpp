/*
 * Sends text mail through libcurl, one blocking transfer at a time. send() checks the addresses,
 * builds the whole message in memory and hands it to perform(); connect() hands over an empty
 * Transfer, which perform() turns into a NOOP. perform() sets its options anew on one kept handle,
 * so the current host, login and TLS settings count at each transfer while an open connection can
 * be reused. It returns the reason as text, empty on success, which connect() and send() keep in
 * m_errorText. The header builders count on addresses having passed isUsableAddress() first.
 */
#include "platform/net/smtp.h"

#include "platform/net/http.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <curl/curl.h>

#include <cstring>

namespace platform::net {

namespace {

// Claims the whole block as handled, because a smaller count would make libcurl abort the
// transfer.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Text a header may carry as it is: printable ASCII that cannot be taken
// for an encoded word.
bool isPlainHeaderText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return !text.contains(QLatin1String("=?"));
}

// RFC 2047 encoded words (UTF-8, base64), cut between characters so that each
// word stays under the line limit; line breaks of the text cannot reach the header.
QByteArray encodedWords(const QString &text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (const char32_t codePoint : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&codePoint, 1).toUtf8();
        // 45 bytes become 60 base64 characters, and the 12 of "=?UTF-8?B?" and "?=" make 72, under
        // the limit of 75 for an encoded word. With 44 bytes collected, a two-byte "ä" would make
        // 46, so it starts the next word whole.
        if (chunk.size() + bytes.size() > 45) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words.append(chunk);
    QByteArray out;
    for (const QByteArray &word : words) {
        // A line break followed by a space continues the same header; readers drop that white
        // space between two encoded words, so the text joins up again.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return out;
}

QByteArray headerText(const QString &text)
{
    // Control characters are not plain, so a subject with a line break is encoded and cannot start
    // a header of its own. Plain text is ASCII, so toLatin1() loses nothing.
    return isPlainHeaderText(text) ? text.toLatin1() : encodedWords(text);
}

QByteArray mailbox(const QString &name, const QString &address)
{
    if (name.isEmpty())
        return address.toLatin1();
    QByteArray shown;
    if (isPlainHeaderText(name)) {
        QString quoted = name;
        // Backslashes are doubled before quotes are escaped; the other way round, the backslash
        // just added for a quote would be doubled too. The name a"b is sent as "a\"b".
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        shown = '"' + quoted.toLatin1() + '"';
    } else {
        shown = encodedWords(name);
    }
    return shown + " <" + address.toLatin1() + '>';
}

QByteArray addressList(const QStringList &addresses)
{
    QByteArray out;
    for (const QString &a : addresses) {
        // Each further address goes on a continuation line, which keeps a long list from growing
        // into one long header line.
        if (!out.isEmpty())
            out += ",\r\n ";
        out += a.toLatin1();
    }
    return out;
}

// What may go between "<" and ">" of an SMTP command and into an address header.
bool isUsableAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    for (const QChar c : address) {
        // Spaces, control characters and non-ASCII are refused, so the later toLatin1() calls are
        // lossless and no line break gets into a command or header. A comma would split the
        // address in two in a To or Cc list.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char(','))
            return false;
    }
    return true;
}

// The host is pasted into a URL, where these characters would end it or change its meaning: in
// "mail/x" the "x" would become the path. A colon is allowed for IPv6 addresses, which perform()
// puts in brackets.
bool isUsableHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || QStringLiteral("/\\@?#%").contains(c))
            return false;
    }
    return true;
}

// Writes headers and body in one piece, with CRLF line ends throughout. Empty to, cc and replyTo
// leave their header out. The empty line after the last header separates it from the body.
QByteArray buildMessage(const QString &from, const QString &fromName, const QStringList &to, const QStringList &cc,
                        const QString &replyTo, const QString &subject, const QString &body)
{
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: " + mailbox(fromName, from) + "\r\n";
    if (!to.isEmpty())
        m += "To: " + addressList(to) + "\r\n";
    if (!cc.isEmpty())
        m += "Cc: " + addressList(cc) + "\r\n";
    if (!replyTo.isEmpty())
        m += "Reply-To: " + replyTo.toLatin1() + "\r\n";
    m += "Subject: " + headerText(subject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";

    QString text = body;
    // CRLF is reduced to LF first, so that it does not count as two breaks. "a\r\nb\rc\n" turns
    // into "a\nb\nc\n" and then "a\r\nb\r\nc\r\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray encoded = text.toUtf8().toBase64();
    // MIME allows 76 characters on a base64 line. A body of 100 bytes gives 136 characters, sent
    // as one line of 76 and one of 60.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        m += encoded.mid(i, 76) + "\r\n";
    return m;
}

} // namespace

struct SmtpClient::Transfer
{
    // A message to upload, or else one command (NOOP) whose answer is dropped.
    bool upload = false;
    QByteArray from;
    QList<QByteArray> recipients;
    QByteArray message;
    // Bytes of message already handed to libcurl; it never passes message.size().
    qsizetype offset = 0;

    // libcurl calls this repeatedly for the next piece of the message. Once offset reaches the end
    // it copies nothing and returns 0, which tells libcurl that the upload is complete.
    static size_t read(char *buffer, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const size_t left = static_cast<size_t>(t->message.size() - t->offset);
        const size_t n = qMin(left, size * count);
        std::memcpy(buffer, t->message.constData() + t->offset, n);
        t->offset += static_cast<qsizetype>(n);
        return n;
    }
};

SmtpClient::SmtpClient() = default;

SmtpClient::~SmtpClient()
{
    disconnect();
}

// Runs one transfer with the present settings and returns "" or the reason. The handle is made on
// first use and kept in m_curl until disconnect(), which is why send() works without a connect()
// before it.
QString SmtpClient::perform(Transfer &transfer)
{
    if (!isUsableHost(m_host))
        return QStringLiteral("The mail server name \"%1\" is not valid").arg(m_host);
    ensureCurl();
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL *curl = static_cast<CURL *>(m_curl);
    if (!curl)
        return QStringLiteral("libcurl could not be initialised");
    // A reset keeps the open connection, which the next transfer reuses.
    curl_easy_reset(curl);

    QString host = m_host;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString url = (m_tlsMode == TlsMode::Implicit ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + host;
    if (m_port > 0)
        url += QLatin1Char(':') + QString::number(m_port);
    const QByteArray urlBytes = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    // CURLUSESSL_ALL fails the transfer when TLS cannot be had, instead of going on in clear text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, m_tlsMode == TlsMode::None ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    long version = CURL_SSLVERSION_DEFAULT;
    switch (m_tlsVersion) {
    case TlsVersion::Default:
        break;
    case TlsVersion::Tls1_0:
        version = CURL_SSLVERSION_TLSv1_0;
        break;
    case TlsVersion::Tls1_1:
        version = CURL_SSLVERSION_TLSv1_1;
        break;
    case TlsVersion::Tls1_2:
        version = CURL_SSLVERSION_TLSv1_2;
        break;
    case TlsVersion::Tls1_3:
        version = CURL_SSLVERSION_TLSv1_3;
        break;
    }
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, version);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = m_caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    const QByteArray user = m_userName.toUtf8();
    QByteArray password = m_password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    // Connecting may take at most 30 seconds of the total: a timeout of 60 gives 30 and 60, one of
    // 10 gives 10 and 10.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMin(m_timeoutSeconds, 30)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(m_timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    curl_slist *recipients = nullptr;
    const QByteArray from = '<' + transfer.from + '>';
    if (transfer.upload) {
        // curl_slist_append() copies the string, so the temporary may go, but the list itself is
        // not copied by the handle and has to live until the transfer is over.
        for (const QByteArray &r : transfer.recipients)
            recipients = curl_slist_append(recipients, QByteArray('<' + r + '>').constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Transfer::read);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.message.size()));
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
        // Without a callback libcurl would write the server's answer to standard output.
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    // The options pointed at these buffers; nothing of the password may stay behind.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, nullptr);
    password.fill('\0');
    if (code == CURLE_OK)
        return QString();
    // The buffer has the detailed reason when libcurl wrote one; otherwise the general text for
    // the code is returned, so a failure never comes back as the empty string that means success.
    const QString text = QString::fromUtf8(errorBuffer).trimmed();
    return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
}

bool SmtpClient::connect()
{
    m_errorText.clear();
    Transfer probe;
    m_errorText = perform(probe);
    m_connected = m_errorText.isEmpty();
    // Drops the handle of the failed attempt, so the next one starts with a new connection.
    // disconnect() leaves m_errorText alone, and the reason stays readable.
    if (!m_connected)
        disconnect();
    return m_connected;
}

void SmtpClient::disconnect()
{
    if (m_curl) {
        curl_easy_cleanup(static_cast<CURL *>(m_curl)); // says QUIT on an open connection
        m_curl = nullptr;
    }
    m_connected = false;
}

QString SmtpClient::send(const QString &from, const QString &fromName, const QStringList &to, const QStringList &cc,
                         const QString &replyTo, const QString &subject, const QString &body)
{
    m_errorText.clear();
    Transfer transfer;
    transfer.upload = true;
    if (!isUsableAddress(from))
        m_errorText = QStringLiteral("The sender's address \"%1\" is not valid").arg(from);
    // The envelope takes to and cc together, while buildMessage() lists them in separate headers.
    // The isEmpty() tests keep the first error found from being overwritten by a later one.
    for (const QString &a : to + cc) {
        if (m_errorText.isEmpty() && !isUsableAddress(a))
            m_errorText = QStringLiteral("The address \"%1\" is not valid").arg(a);
        transfer.recipients.append(a.toLatin1());
    }
    if (m_errorText.isEmpty() && transfer.recipients.isEmpty())
        m_errorText = QStringLiteral("The message has no recipient");
    if (m_errorText.isEmpty() && !replyTo.isEmpty() && !isUsableAddress(replyTo))
        m_errorText = QStringLiteral("The reply-to address \"%1\" is not valid").arg(replyTo);
    // Everything is checked before perform(), so a bad address stops the whole message before
    // anything is sent, even to the good ones.
    if (!m_errorText.isEmpty())
        return m_errorText;

    transfer.from = from.toLatin1();
    transfer.message = buildMessage(from, fromName, to, cc, replyTo, subject, body);
    m_errorText = perform(transfer);
    if (m_errorText.isEmpty())
        m_connected = true;
    return m_errorText;
}

} // namespace platform::net
