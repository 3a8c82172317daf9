// E-mail routines of the helper module: the address check, connecting the
// caller's SMTP client with or without TLS from the account of
// emailconfigclient, sending one message with its emaillog row, disconnecting.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/net/smtp.h"
#include "platform/sys/secret.h"
#include "platform/ui/dialogs.h"

#include <QStringList>

using platform::net::SmtpClient;

namespace {

// The sending account: the first row of emailconfigclient (all empty when
// there is none). The password is kept encrypted in the table.
struct ContEmail
{
    // Display name of the sender; trimiteEmail uses it together with fromEmail when the caller's
    // own address fails the check, so the two change as a pair.
    QString nume;
    QString fromEmail;
    QString utilizator;
    // Plain text after decryption. It goes to the client when the caller passes no password of its
    // own.
    QString parola;
    QString eroareParola; // why the stored password could not be decrypted
    QString replyTo;
    QString cc;
    QString server;
    // Stays 0 when the table has no row, and conecteazaSmtp passes that value on to the client.
    int port = 0;
    // Compared exactly and with case in versiuneTls, so it is trimmed when it is read.
    QString metoda;
    QString semnatura;
};

// Reads the account afresh on each call, so a change in the table takes effect at the next connect
// or send. A DbError is not caught here; both callers turn it into their own error text.
ContEmail citesteContEmail()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM emailconfigclient"));
    q.open();
    ContEmail cont;
    // Returning here leaves the default ContEmail: empty texts and port 0. The field reads below
    // need a current row.
    if (q.isEmpty())
        return cont;
    cont.nume = q.field(QStringLiteral("name")).asString();
    cont.fromEmail = q.field(QStringLiteral("fromemail")).asString();
    cont.utilizator = q.field(QStringLiteral("username")).asString();
    cont.replyTo = q.field(QStringLiteral("emailreplyto")).asString();
    cont.cc = q.field(QStringLiteral("emailcc")).asString();
    // A blank around the host name would become part of the name being looked up, hence the trim.
    cont.server = q.field(QStringLiteral("outgoingmailserver")).asString().trimmed();
    cont.port = q.field(QStringLiteral("outgoingserverport")).asInteger();
    cont.metoda = q.field(QStringLiteral("method")).asString().trimmed();
    cont.semnatura = q.field(QStringLiteral("semnaturaemail")).asString();
    QString eroare;
    // A failed decryption is stored and not reported at once, because a caller that brings its own
    // password can still connect. seteazaAutentificare decides whether the error matters.
    if (!platform::sys::decryptSecret(q.field(QStringLiteral("pass")).asString(), &cont.parola, &eroare))
        cont.eroareParola = QStringLiteral("The password of the e-mail account cannot be read: ") + eroare;
    return cont;
}

// The account's TLS method names. SSL 2 and 3 no longer exist in OpenSSL:
// those names, like "sslvSSLv23", negotiate the highest TLS version both
// sides know; "sslvTLSv1" accepts TLS 1.0 and every later version.
SmtpClient::TlsVersion versiuneTls(const QString &metoda)
{
    // Every name other than this one, an empty or unknown one included, ends in Default.
    if (metoda == QLatin1String("sslvTLSv1"))
        return SmtpClient::TlsVersion::Tls1_0;
    return SmtpClient::TlsVersion::Default;
}

// The login of the client: the arguments when their trimmed text is not
// empty, else the account's. False when the account's password is needed and
// cannot be decrypted.
bool seteazaAutentificare(SmtpClient &smtp, const ContEmail &cont, const QString &utilizator,
                          const QString &parola, QString *eroare)
{
    // Trimming serves the test alone: a user name of blanks counts as missing, while a real one is
    // passed on exactly as the caller wrote it.
    const QString user = utilizator.trimmed().isEmpty() ? cont.utilizator : utilizator;
    smtp.setUserName(user);
    // The caller's password is tried first and returns early, so a stored password that cannot be
    // decrypted does not stop a login that does not need it.
    if (!parola.trimmed().isEmpty()) {
        smtp.setPassword(parola);
        return true;
    }
    // With no user name at all the decryption error is passed over: the empty user name already
    // given to the client means the account's password is not needed for a login.
    if (!user.isEmpty() && !cont.eroareParola.isEmpty()) {
        *eroare = cont.eroareParola;
        return false;
    }
    smtp.setPassword(cont.parola);
    return true;
}

// Shared body of the two public connect methods, which differ in the TLS mode alone. Every
// failure, whether from the table, the password or the server, ends in eroare and in a single
// warning box; the caller gets just true or false.
bool conecteazaSmtp(SmtpClient &smtp, SmtpClient::TlsMode mod, const QString &utilizator, const QString &parola)
{
    QString eroare;
    try {
        // Read before the old connection is closed: if the table cannot be read, the exception
        // skips the disconnect and the client keeps the connection it had.
        const ContEmail cont = citesteContEmail();
        // An open connection still belongs to the earlier host and login, so it is closed before
        // the client receives new settings.
        if (smtp.isConnected())
            smtp.disconnect();
        smtp.setTlsMode(mod);
        smtp.setHost(cont.server);
        smtp.setPort(cont.port);
        smtp.setTlsVersion(versiuneTls(cont.metoda));
        // When this returns false it has already filled eroare, and connect() is not tried.
        if (seteazaAutentificare(smtp, cont, utilizator, parola, &eroare)) {
            if (smtp.connect())
                return true;
            eroare = smtp.errorText();
        }
    } catch (const platform::DbError &e) {
        eroare = e.message();
    }
    platform::ui::message(QStringLiteral("Nu s-a putut realiza conexiunea la serverul de email!\r\n") + eroare,
                          QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
    return false;
}

// "a@b.ro; c@d.ro" as a list of addresses.
QStringList imparteAdrese(const QString &text)
{
    // Blank pieces are dropped, so a trailing semicolon or an empty text adds no address; an empty
    // text gives an empty list.
    QStringList adrese;
    for (const QString &a : text.split(QLatin1Char(';'))) {
        if (!a.trimmed().isEmpty())
            adrese.append(a.trimmed());
    }
    return adrese;
}

// Puts the signature on a line of its own. "Buna ziua" with signature "Depozit" gets a line break
// between the two; a body that already ends in a line feed, or is empty, gets none.
QString corpCuSemnatura(const QString &corp, const QString &semnatura)
{
    if (semnatura.isEmpty())
        return corp;
    if (corp.isEmpty() || corp.endsWith(QLatin1Char('\n')))
        return corp + semnatura;
    return corp + QStringLiteral("\r\n") + semnatura;
}

} // namespace

bool TutilityFM::verificaAdresaEmail(const QString &adresa)
{
    // Positions counted from 1; 0 when the character is missing.
    const qsizetype pozitieAt = adresa.indexOf(QLatin1Char('@')) + 1;
    const qsizetype pozitiePunct = adresa.indexOf(QLatin1Char('.')) + 1;
    return adresa.size() >= 6 && pozitieAt >= 3 && pozitiePunct >= 6;
}

// Implicit TLS means the handshake comes before any SMTP command, so the port in emailconfigclient
// has to be one on which the server expects that.
bool TutilityFM::conecteazaSmtpSsl(SmtpClient &smtp, const QString &utilizator, const QString &parola)
{
    return conecteazaSmtp(smtp, SmtpClient::TlsMode::Implicit, utilizator, parola);
}

// Takes host, port and login from the same emailconfigclient row as conecteazaSmtpSsl, so the
// configured port has to accept a connection without TLS.
bool TutilityFM::conecteazaSmtpFaraSsl(SmtpClient &smtp, const QString &utilizator, const QString &parola)
{
    return conecteazaSmtp(smtp, SmtpClient::TlsMode::None, utilizator, parola);
}

// Settles sender, copy, reply address and signature from the arguments or the account, sends, then
// writes one emaillog row whatever the outcome. No message box is shown: the caller learns of a
// failure from the result, and the reason stands in the row.
bool TutilityFM::trimiteEmail(SmtpClient &smtp, int idFirma, const QString &deLaAdresa, const QString &deLaNume,
                              const QString &catre, const QString &cc, const QString &raspunsLa,
                              const QString &subiect, const QString &corp, const QString &utilizator,
                              const QString &parola)
{
    // These working copies are declared outside the try because the log row needs them. If reading
    // the account fails, the row still holds the caller's sender, recipient and body.
    QString adresaDeLa = deLaAdresa;
    QString numeDeLa = deLaNume;
    QString ccFolosit;
    QString raspunsFolosit;
    QString destinatari = catre;
    QString corpTrimis = corp;
    QString rezultat;
    QString eroare;
    try {
        const ContEmail cont = citesteContEmail();
        // Address and name are replaced together, so the account's address does not go out under
        // the caller's name.
        if (!verificaAdresaEmail(adresaDeLa)) {
            adresaDeLa = cont.fromEmail;
            numeDeLa = cont.nume;
        }
        // The caller's value wins, then the account's; when neither passes the check ccFolosit
        // stays empty and no copy is sent. The reply address below follows the same order.
        if (verificaAdresaEmail(cc))
            ccFolosit = cc;
        else if (verificaAdresaEmail(cont.cc))
            ccFolosit = cont.cc;
        if (verificaAdresaEmail(raspunsLa))
            raspunsFolosit = raspunsLa;
        else if (verificaAdresaEmail(cont.replyTo))
            raspunsFolosit = cont.replyTo;
        corpTrimis = corpCuSemnatura(corp, cont.semnatura);

        // A connection already open is used as it is. Otherwise only the login is set here: host,
        // port and TLS mode must already be in the client, as conecteazaSmtp leaves them. The &&
        // order matters, since connect() must not run after a refused login.
        if (!smtp.isConnected() && seteazaAutentificare(smtp, cont, utilizator, parola, &eroare)
            && !smtp.connect())
            eroare = smtp.errorText();
        if (eroare.isEmpty()) {
            // A missing recipient is not treated as an error: nothing is sent, the row says so,
            // and the method returns true because eroare stays empty.
            if (catre.trimmed().isEmpty()) {
                destinatari = QStringLiteral("nedefinit");
                rezultat = QStringLiteral("Nu s-a trimis email");
            } else {
                // send() reports through its text, and an empty one means success. The recipient
                // and copy texts may each hold several addresses separated by semicolons.
                eroare = smtp.send(adresaDeLa, numeDeLa, imparteAdrese(catre), imparteAdrese(ccFolosit),
                                   raspunsFolosit, subiect, corpTrimis);
                if (eroare.isEmpty())
                    rezultat = QStringLiteral("OK");
            }
        }
    } catch (const platform::DbError &e) {
        eroare = e.message();
    }
    if (!eroare.isEmpty())
        rezultat = QStringLiteral("WithSSL - NOK - ") + eroare;

    // Placed after the try so that successes and failures alike reach the log. A DbError raised by
    // this insert is not caught here and goes to the caller.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("INSERT INTO emaillog (idfirma, emailfromname, emailfrom, emailto, emailcc, "
                            "emailreplyto, subject, emailbody, rezultat) VALUES (:pidfirma, :pemailfromname, "
                            ":pemailfrom, :pemailto, :pemailcc, :pemailreplyto, :psubject, :pemailbody, :prezultat)"));
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.setParam(QStringLiteral("pemailfromname"), numeDeLa);
    q.setParam(QStringLiteral("pemailfrom"), adresaDeLa);
    // Holds the caller's text as typed, or "nedefinit" when there was no recipient, and not the
    // split list.
    q.setParam(QStringLiteral("pemailto"), destinatari);
    q.setParam(QStringLiteral("pemailcc"), ccFolosit);
    q.setParam(QStringLiteral("pemailreplyto"), raspunsFolosit);
    q.setParam(QStringLiteral("psubject"), subiect);
    q.setParam(QStringLiteral("pemailbody"), corpTrimis);
    q.setParam(QStringLiteral("prezultat"), rezultat);
    q.exec();
    return eroare.isEmpty();
}

// May be called whether or not a connection is open, also twice in a row, since a closed client is
// left alone.
void TutilityFM::deconecteazaSmtp(SmtpClient &smtp)
{
    if (smtp.isConnected())
        smtp.disconnect();
}
