#pragma once

#include <QString>
#include <QStringList>

namespace platform::net {

// An outgoing mail server reached over SMTP, plain or through TLS. Calls are
// synchronous. connect() opens a session (greeting, TLS, login, a NOOP) that
// later sends reuse; disconnect() ends it. Certificates are always verified
// against the system's authorities, or against caFile when one is given.
class SmtpClient
{
public:
    enum class TlsMode {
        None,     // plain SMTP
        StartTls, // plain SMTP upgraded with STARTTLS; refused when the server cannot
        Implicit, // TLS from the first byte (SMTPS)
    };
    // The lowest protocol version accepted; the highest both sides know is used.
    enum class TlsVersion { Default, Tls1_0, Tls1_1, Tls1_2, Tls1_3 };

    SmtpClient();
    ~SmtpClient();
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    void setHost(const QString &host) { m_host = host; }
    QString host() const { return m_host; }
    // 0 uses the protocol's port (25, or 465 for implicit TLS).
    void setPort(int port) { m_port = port; }
    int port() const { return m_port; }
    // No login is made when the user name is empty.
    void setUserName(const QString &userName) { m_userName = userName; }
    QString userName() const { return m_userName; }
    void setPassword(const QString &password) { m_password = password; }
    void setTlsMode(TlsMode mode) { m_tlsMode = mode; }
    TlsMode tlsMode() const { return m_tlsMode; }
    void setTlsVersion(TlsVersion version) { m_tlsVersion = version; }
    TlsVersion tlsVersion() const { return m_tlsVersion; }
    // A PEM file of the authorities to trust instead of the system's (tests).
    void setCaFile(const QString &path) { m_caFile = path; }
    QString caFile() const { return m_caFile; }
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

    // Opens the session; false with the reason in errorText() when it fails.
    bool connect();
    bool isConnected() const { return m_connected; }
    // Ends the session (QUIT); never fails.
    void disconnect();

    // Sends one text message to the to and cc addresses. Connects first when
    // needed. Returns "" when the server accepted it, else the reason.
    QString send(const QString &from, const QString &fromName, const QStringList &to, const QStringList &cc,
                 const QString &replyTo, const QString &subject, const QString &body);

    // The reason of the last failure.
    QString errorText() const { return m_errorText; }

private:
    struct Transfer;
    QString perform(Transfer &transfer);

    void *m_curl = nullptr;
    QString m_host;
    int m_port = 0;
    QString m_userName;
    QString m_password;
    TlsMode m_tlsMode = TlsMode::None;
    TlsVersion m_tlsVersion = TlsVersion::Default;
    QString m_caFile;
    int m_timeoutSeconds = 60;
    bool m_connected = false;
    QString m_errorText;
};

} // namespace platform::net
