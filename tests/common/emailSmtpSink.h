#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace emailtest {

// One message as the sink received it.
struct ReceivedMail
{
    QString user;      // from AUTH PLAIN
    QString password;
    bool encrypted = false; // the DATA came over TLS
    QString from;      // MAIL FROM
    QStringList recipients; // RCPT TO, in order
    QByteArray data;   // the message, dot-unstuffed

    // A header, unfolded, with its encoded words decoded ("" when absent).
    QString header(const QString &name) const;
    // The text of the message, decoded.
    QString body() const;
};

// A small SMTP server on 127.0.0.1 for tests: it accepts every message, except
// recipients whose address holds "refuzat" (550). Offers AUTH PLAIN; with
// StartTls it also offers STARTTLS, with ImplicitTls it speaks TLS from the
// first byte. TLS uses a self-signed certificate for 127.0.0.1 (certificateFile()).
class SmtpSink
{
public:
    enum class Mode { Plain, StartTls, ImplicitTls };

    explicit SmtpSink(Mode mode = Mode::Plain);
    ~SmtpSink();
    SmtpSink(const SmtpSink &) = delete;
    SmtpSink &operator=(const SmtpSink &) = delete;

    int port() const { return m_port; }
    QList<ReceivedMail> messages() const;
    // The command verbs received, in order ("EHLO", "STARTTLS", "AUTH", ...).
    QStringList commands() const;

    // The PEM certificate the client must trust (made once per test run).
    static QString certificateFile();
    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

private:
    void accept();
    void serve(qintptr descriptor);
    void record(const QString &verb);

    Mode m_mode;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<QThread> m_acceptor;
    mutable QMutex m_mutex;
    std::vector<std::unique_ptr<QThread>> m_workers;
    QList<ReceivedMail> m_messages;
    QStringList m_commands;
};

} // namespace emailtest
