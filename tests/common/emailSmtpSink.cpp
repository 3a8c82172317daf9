/*
 * Runs a loopback SMTP server for tests and keeps what clients send to it. The constructor starts
 * an acceptor thread, which passes each accepted descriptor to a worker thread of its own; there
 * serve() holds the SMTP dialogue until QUIT, a lost connection, a stop request or the time limit.
 * Workers append to the message and command lists while a test reads copies of them, so both sides
 * lock m_mutex. The destructor raises m_stop, then joins the acceptor before the workers. Sinks
 * that use TLS share one key pair, made by openssl once per process.
 */
#include "emailSmtpSink.h"

#include "platform/sys/host.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <future>
#include <utility>

namespace emailtest {

namespace {

struct Credentials
{
    QString certFile;
    QString keyFile;
};

// Runs openssl on the first call and returns the same paths afterwards. C++ initialises a
// function's statics once even when threads arrive together, so workers may call this too.
const Credentials &credentials()
{
    // Must stand before the lambda below, which builds its paths from it. Being static, the
    // directory keeps the files until the process exits.
    static QTemporaryDir dir;
    static const Credentials made = [] {
        Credentials c{dir.filePath(QStringLiteral("cert.pem")), dir.filePath(QStringLiteral("key.pem"))};
        // The -nodes option leaves the key without a passphrase, so serve() can load it directly.
        // The subjectAltName carries the IP address, because clients check the host they dialled
        // against it.
        const auto r = platform::host::runAndWait(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), c.keyFile, QStringLiteral("-out"), c.certFile,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")},
            QString(), {}, 30000);
        if (r.exitCode != 0)
            qFatal("openssl req failed: %s", r.standardError.constData());
        return c;
    }();
    return made;
}

// Hands every accepted connection over as a descriptor, so that the worker
// thread can own its socket.
class Listener : public QTcpServer
{
public:
    // Descriptors accepted but not yet given to a worker. Only the acceptor thread touches the
    // list, so it needs no lock.
    QList<qintptr> pending;

protected:
    // Not calling the base version keeps Qt from creating a QTcpSocket that belongs to the
    // acceptor thread.
    void incomingConnection(qintptr descriptor) override { pending.append(descriptor); }
};

// Decodes base64 encoded words in UTF-8 and leaves all other text as it is: "Re:
// =?UTF-8?B?QWxmYQ==?= x" becomes "Re: Alfa x".
QString decodeWords(QString text)
{
    static const QRegularExpression between(QStringLiteral("\\?=\\s+=\\?"));
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="),
                                         QRegularExpression::CaseInsensitiveOption);
    // Blanks between two adjacent encoded words only separate them and are not part of the text,
    // so they go before the words are matched.
    text.replace(between, QStringLiteral("?==?"));
    QString out;
    qsizetype last = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        last = m.capturedEnd();
    }
    // Adds what follows the last word, or the whole text when no word matched.
    return out + text.mid(last);
}

} // namespace

QString ReceivedMail::header(const QString &name) const
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    const QStringList lines = QString::fromLatin1(data.left(end)).split(QStringLiteral("\r\n"));
    QString value;
    bool inside = false;
    for (const QString &line : lines) {
        // A folded line starts with a blank or a tab. It is appended with that blank, which
        // decodeWords() then drops if it stands between two encoded words.
        if (inside && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))) {
            value += line;
            continue;
        }
        // The first line that is not a continuation ends the value, so a later header of the same
        // name is ignored.
        if (inside)
            break;
        if (line.section(QLatin1Char(':'), 0, 0).compare(name, Qt::CaseInsensitive) == 0) {
            inside = true;
            // Takes everything after the first colon, so "Subject: a:b" keeps its second colon.
            value = line.section(QLatin1Char(':'), 1);
        }
    }
    return decodeWords(value).trimmed();
}

QString ReceivedMail::body() const
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    // Skips the four bytes of the blank line. Data without a blank line has an empty body.
    const QByteArray raw = end < 0 ? QByteArray() : data.mid(end + 4);
    // Base64 is the one transfer encoding undone here; a body in another one is returned as it
    // came, read as UTF-8.
    if (header(QStringLiteral("Content-Transfer-Encoding")).compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(QByteArray::fromBase64(QByteArray(raw).replace("\r\n", "")));
    return QString::fromUtf8(raw);
}

SmtpSink::SmtpSink(Mode mode)
    : m_mode(mode)
{
    // Made before the threads start, so that no client waits for openssl during its handshake.
    if (mode != Mode::Plain)
        credentials();
    // The thread holds this local by reference. The get() at the end keeps the constructor from
    // returning before the port, or 0 when listening failed, has been set.
    std::promise<int> port;
    auto ready = port.get_future();
    m_acceptor.reset(QThread::create([this, &port] {
        Listener listener;
        // Port 0 lets the system choose a free port, so several sinks can run side by side.
        if (!listener.listen(QHostAddress::LocalHost, 0)) {
            port.set_value(0);
            return;
        }
        port.set_value(listener.serverPort());
        while (!m_stop) {
            // Waits at most 50 ms, so that m_stop is noticed soon. The wait also calls
            // incomingConnection(), as this thread runs no event loop.
            listener.waitForNewConnection(50);
            for (const qintptr descriptor : std::exchange(listener.pending, {})) {
                QMutexLocker lock(&m_mutex);
                m_workers.emplace_back(QThread::create([this, descriptor] { serve(descriptor); }));
                m_workers.back()->start();
            }
        }
    }));
    m_acceptor->start();
    m_port = ready.get();
}

SmtpSink::~SmtpSink()
{
    m_stop = true;
    // The acceptor goes first because it is what adds workers; after that m_workers no longer
    // changes and can be walked without the lock.
    m_acceptor->wait();
    for (auto &worker : m_workers)
        worker->wait();
}

QList<ReceivedMail> SmtpSink::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

QStringList SmtpSink::commands() const
{
    QMutexLocker lock(&m_mutex);
    return m_commands;
}

QString SmtpSink::certificateFile()
{
    return credentials().certFile;
}

int SmtpSink::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read while the probe still listens, as a closed server reports port 0.
    const int port = probe.serverPort();
    probe.close();
    return port;
}

void SmtpSink::record(const QString &verb)
{
    QMutexLocker lock(&m_mutex);
    m_commands.append(verb);
}

void SmtpSink::serve(qintptr descriptor)
{
    // Created on the worker thread, which must own the socket it waits on.
    QSslSocket socket;
    if (!socket.setSocketDescriptor(descriptor))
        return;
    auto startTls = [&socket] {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate::fromPath(credentials().certFile).value(0));
        QFile keyFile(credentials().keyFile);
        (void)keyFile.open(QIODevice::ReadOnly);
        conf.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        // The server asks the client for no certificate.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(conf);
        socket.startServerEncryption();
        return socket.waitForEncrypted(5000);
    };
    auto reply = [&socket](const QByteArray &text) {
        socket.write(text + "\r\n");
        socket.flush();
        socket.waitForBytesWritten(2000);
    };
    // One limit of 30 seconds for the whole connection, not for each line.
    QDeadlineTimer deadline(30000);
    auto readLine = [&](QByteArray *line) {
        while (!m_stop && !deadline.hasExpired()) {
            // Tested before the connection state, so lines that arrived before the client hung up
            // are still read.
            if (socket.canReadLine()) {
                *line = socket.readLine();
                line->chop(line->endsWith("\r\n") ? 2 : 1);
                return true;
            }
            if (socket.state() != QAbstractSocket::ConnectedState)
                return false;
            socket.waitForReadyRead(50);
        }
        return false;
    };

    // With implicit TLS the handshake comes before the greeting.
    if (m_mode == Mode::ImplicitTls && !startTls())
        return;
    reply("220 sink ESMTP");
    // Lives as long as the connection, so a login also counts for later messages sent over it.
    ReceivedMail mail;
    QByteArray line;
    while (readLine(&line)) {
        const qsizetype space = line.indexOf(' ');
        const QString verb = QString::fromLatin1(space < 0 ? line : line.left(space)).toUpper();
        const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
        record(verb);
        if (verb == QLatin1String("EHLO")) {
            QByteArray text = "250-sink\r\n";
            // Offered only until the connection is encrypted; the EHLO a client repeats after the
            // handshake no longer lists it.
            if (m_mode == Mode::StartTls && !socket.isEncrypted())
                text += "250-STARTTLS\r\n";
            reply(text + "250-AUTH PLAIN\r\n250 8BITMIME");
        } else if (verb == QLatin1String("HELO") || verb == QLatin1String("NOOP")
                   || verb == QLatin1String("RSET")) {
            reply("250 OK");
        } else if (verb == QLatin1String("STARTTLS") && m_mode == Mode::StartTls && !socket.isEncrypted()) {
            // Must go out in plain text before the handshake begins.
            reply("220 Ready to start TLS");
            if (!startTls())
                return;
        } else if (verb == QLatin1String("AUTH")) {
            const qsizetype gap = argument.indexOf(' ');
            QByteArray response = gap < 0 ? QByteArray() : argument.mid(gap + 1);
            // The response may come on the AUTH line itself or, after an empty 334 challenge, on a
            // line of its own.
            if (response.isEmpty()) {
                reply("334 ");
                if (!readLine(&response))
                    return;
            }
            // The decoded text is identity, user and password split by zero bytes: "\0office\0pw"
            // gives "", "office", "pw". Missing parts become empty, and every login is accepted.
            const QList<QByteArray> parts = QByteArray::fromBase64(response).split('\0');
            mail.user = QString::fromUtf8(parts.value(1));
            mail.password = QString::fromUtf8(parts.value(2));
            reply("235 Authentication successful");
        } else if (verb == QLatin1String("MAIL")) {
            mail.from = QString::fromLatin1(argument).section(QLatin1Char('<'), 1).section(QLatin1Char('>'), 0, 0);
            mail.recipients.clear();
            reply("250 OK");
        } else if (verb == QLatin1String("RCPT")) {
            const QString to = QString::fromLatin1(argument).section(QLatin1Char('<'), 1).section(QLatin1Char('>'), 0, 0);
            if (to.contains(QLatin1String("refuzat"))) {
                reply("550 No such user here");
            } else {
                mail.recipients.append(to);
                reply("250 OK");
            }
        } else if (verb == QLatin1String("DATA")) {
            reply("354 End data with <CR><LF>.<CR><LF>");
            QByteArrayList lines;
            // The lone dot is tested before unstuffing, so a text line sent as ".." is stored as
            // "." and does not end the message.
            while (readLine(&line) && line != ".")
                lines.append(line.startsWith("..") ? line.mid(1) : line);
            mail.data = lines.join("\r\n") + "\r\n";
            mail.encrypted = socket.isEncrypted();
            {
                // Stored before the reply, so a client that has read "250 Queued" will find its
                // mail in messages().
                QMutexLocker lock(&m_mutex);
                m_messages.append(mail);
            }
            reply("250 Queued");
        } else if (verb == QLatin1String("QUIT")) {
            reply("221 Bye");
            break;
        } else {
            reply("502 Command not implemented");
        }
    }
    socket.disconnectFromHost();
}

} // namespace emailtest
