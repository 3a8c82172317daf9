// The helper module's side of the exchange with the tax authority: the probe
// of the local connector, the token checks and the product's tariff code.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QTcpSocket>

// Does nothing until verificaConectorPornit has created the socket. abort() drops the connection
// at once instead of waiting for pending data, so the next connectToHost starts from an
// unconnected socket; Qt refuses to connect one that is still connecting or connected.
void TutilityFM::deconecteazaClientConector()
{
    if (!IdTCPClient1)
        return;
    // A failing disconnect is tried once more; the probe goes on either way.
    IdTCPClient1->abort();
    if (IdTCPClient1->state() != QAbstractSocket::UnconnectedState)
        IdTCPClient1->abort();
}

// Tests whether something accepts connections at host and port, without exchanging any data. The
// socket is created on the first call, owned by this module and reused afterwards. On success it
// stays connected until the next probe drops it. The port must fit in 16 bits, because the cast
// keeps just the low ones.
bool TutilityFM::verificaConectorPornit(const QString &host, int port, bool showMessages)
{
    if (!IdTCPClient1)
        IdTCPClient1 = new QTcpSocket(this);
    deconecteazaClientConector();
    IdTCPClient1->connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    // Blocks the calling thread for up to five seconds, so a window that calls this stands still
    // while the connector does not answer.
    if (IdTCPClient1->waitForConnected(5000))
        return true;
    // After a timeout the attempt may still be pending; aborting it keeps a late connection from
    // appearing after false was returned.
    IdTCPClient1->abort();
    if (showMessages)
        platform::ui::message(QStringLiteral("Vireltum-ul nu este pornit!\r\nPorniti Vireltum-ul pentru a putea comunica "
                                             "cu site-ul ANAF."),
                              QStringLiteral("ATENTIONARE"), platform::ui::Icon::Warning);
    return false;
}

// Returns 1 when there is nothing to announce, which includes having no token row, and 0 after
// showing the expiry message. The codes run the other way from verificaTokenAnafActiv, where 0 is
// the good answer, so the two results must not be tested alike.
int TutilityFM::verificaExpirareTokenAnaf(const QString &serviciu)
{
    const QString s = serviciu.isEmpty() ? QStringLiteral("E-Factura") : serviciu;
    platform::Query q(bd());
    // The expiry moment is update_at plus expires_in seconds, and the day count starts from
    // tomorrow. With today 1 June and expiry on 9 June the difference is 9 - 2 = 7, which is in
    // the list, so the message appears; expiry on 10 June gives 8 and stays silent. With several
    // matching rows the most recently updated one supplies the date.
    q.setSql(QStringLiteral("SELECT update_at + interval '1 seconds' * expires_in AS expira FROM anaf_token "
                            "WHERE upper(aplicatia) = upper(:pserviciu) AND "
                            "(date_trunc('day', update_at + interval '1 seconds' * expires_in)::date "
                            "- (current_date + 1)) IN (30, 15, 10, 7, 5, 4, 3, 2, 1) "
                            "ORDER BY update_at DESC"));
    q.setParam(QStringLiteral("pserviciu"), s);
    q.open();
    if (q.isEmpty())
        return 1;
    platform::ui::message(QStringLiteral("Tokenul pentru ") + s + QStringLiteral(" expira la ")
                              + q.field(QStringLiteral("expira")).asString()
                              + QStringLiteral("\r\nDupa expirarea tokenului nu veti mai putea trimite catre ANAF")
                              + QStringLiteral("\r\nPuteti reinnoi tokenul sau regenera unul nou din Configurari ANAF "
                                               "(vizualizare facturi click dreapta E-Factura->Configurari->Parametri ANAF)"),
                          QStringLiteral("ATENTIONARE"), platform::ui::Icon::Information);
    return 0;
}

// Returns 0 when an active token exists and 1 when none does, with the long explanation shown just
// on request. Age is measured here as 90 days from update_at, whereas verificaExpirareTokenAnaf
// works out the expiry from expires_in.
int TutilityFM::verificaTokenAnafActiv(const QString &serviciu, bool showMessage)
{
    const QString s = serviciu.isEmpty() ? QStringLiteral("E-Factura") : serviciu;
    // A revoked token (validity 0) is no active token, whatever its age.
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT count(*) AS nr FROM anaf_token WHERE upper(aplicatia) = upper(:pserviciu) "
                            "AND update_at + interval '90 days' > now() AND expires_in > 0"));
    q.setParam(QStringLiteral("pserviciu"), s);
    q.open();
    // count(*) without grouping yields one row even for an empty table, so no isEmpty test is
    // needed before reading it.
    if (q.field(QStringLiteral("nr")).asInteger() > 0)
        return 0;
    if (showMessage)
        platform::ui::message(
            QStringLiteral("Tokenul pentru ") + s
                + QStringLiteral(" este expirat (nu aveti nici un token activ). Token-ul expira in 90 de zile dupa generare. ")
                + QStringLiteral("\r\nDaca nu aveti nici un token activ documentele nu se vor trimite prin ANAF ")
                + QStringLiteral("\r\nPuteti regenera un token nou \r\n - din meniul de sus al ferestrei curente \r\n\r\nsau\r\n\r\n")
                + QStringLiteral(" - din Configurari ANAF (vizualizare facturi click dreapta E-Factura->Configurari->Parametri ANAF). ")
                + QStringLiteral("Daca tokenul este expirat trebuie sa aveti si semnatura digitala in calculator pentru a genera "
                                 "unul nou pentru ANAF ")
                + QStringLiteral("Stickul fizic cu semnatura digitala sau instalata semnatura virtuala pe calculator"),
            QStringLiteral("ATENTIONARE"), platform::ui::Icon::Information);
    return 1;
}

// Fills the three outputs from the tariff row that the product points to. A product that is
// unknown or has no tariff code gives no row, and all three are then emptied, so values left from
// a previous product do not linger.
void TutilityFM::citesteCodTaricProdus(int idReper, QString &id, QString &cod, QString &denumire)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select * FROM coduritaric WHERE idcodtaric in (select idcodtaric from nomenclator where "
                            "idreper = :pidreper) "));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    id = q.isEmpty() ? QString() : q.field(QStringLiteral("idcodtaric")).asString();
    cod = q.isEmpty() ? QString() : q.field(QStringLiteral("codtaric")).asString();
    denumire = q.isEmpty() ? QString() : q.field(QStringLiteral("dencodtaric")).asString();
}

// Builds a text block from the transport record with this UIT and appends it to the notes of the
// linked documents and invoices. An empty result means success or option 190 set to 0; otherwise
// the result is the error text, returned whether or not messages are shown. The block is added to
// what is there, so a second call for the same UIT adds it again.
QString TutilityFM::scrieDateETransportPeDocument(const QString &uit, bool cuMesaje)
{
    if (principalFM()->optiune190 == 0)
        return QString();
    platform::Query a(bd());
    a.setSql(QStringLiteral("SELECT * FROM rot_anaf_etransport WHERE uit = :puit"));
    a.setParam(QStringLiteral("puit"), uit);
    a.open();
    platform::Query d(bd());
    d.setSql(QStringLiteral("SELECT * FROM rot_anaf_etransport_documentetransport WHERE id_rot_anaf_etransport = "
                            ":pid_rot_anaf_etransport and (iddoc is not null or idfactura is not null)"));
    // An unknown UIT leaves no row to take the id from, so -1 is bound instead. Links that have
    // neither a document nor an invoice are filtered out by the query, as there is nothing to
    // write on.
    d.setParam(QStringLiteral("pid_rot_anaf_etransport"), a.isEmpty() ? -1 : a.field(QStringLiteral("id")).asInteger());
    d.open();
    // A field that holds nothing but spaces counts as missing.
    auto prezent = [&a](const char *c) { return !a.field(QLatin1String(c)).asString().trimmed().isEmpty(); };
    auto valoare = [&a](const char *c) { return a.field(QLatin1String(c)).asString(); };
    // Looks up the description of a code. Table and column names cannot be bound as parameters, so
    // they are joined into the SQL from literals in this function; the code itself is bound. An
    // unknown code gives an empty text.
    auto descriere = [this](const char *tabela, const char *coloana, const QString &cod) {
        platform::Query q(bd());
        q.setSql(QStringLiteral("SELECT * FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE cod = :pcod"));
        q.setParam(QStringLiteral("pcod"), cod);
        q.open();
        return q.isEmpty() ? QString() : q.field(QLatin1String(coloana)).asString();
    };
    // Composes one address. The loading and unloading places have the same columns under different
    // prefixes, so "locincarcare_" with "codjudet" reads locincarcare_codjudet. The title is added
    // at the end and just when some part was found, so an empty address leaves no lone label.
    auto loc = [&](const QString &prefix, const QString &strada, const QString &titlu) {
        // Returns a temporary byte array. Its constData() is valid until the end of the full
        // expression, so it may be passed straight to prezent or valoare but must not be kept in a
        // variable.
        const auto c = [&prefix](const char *n) { return (prefix + QLatin1String(n)).toLatin1(); };
        QString t;
        if (prezent(c("codjudet").constData()))
            t += descriere("rot_anaf_judet", "semnificatie", valoare(c("codjudet").constData()).trimmed());
        if (prezent(c("denlocalitate").constData()))
            t += QLatin1Char(' ') + valoare(c("denlocalitate").constData());
        if (prezent(c("denstrada").constData()))
            t += strada + valoare(c("denstrada").constData());
        for (const char *n : {"numar", "bloc", "scara", "etaj", "apartament", "alteinfo"})
            if (prezent(c(n).constData()))
                t += valoare(c(n).constData());
        return t.trimmed().isEmpty() ? QString() : titlu + t;
    };
    // The two queries above stand outside this block, so a database error raised there goes to the
    // caller as an exception and not as a returned text.
    try {
        for (d.first(); !d.eof(); d.next()) {
            QString transportator;
            for (const char *c : {"codtaratransportator", "codtransportator", "denumiretransportator"})
                if (prezent(c))
                    transportator += QLatin1Char(' ') + valoare(c);
            const QList<QPair<const char *, const char *>> vehicule{
                {"nrvehicul", " Nr.auto :"}, {"nrremorca1", " Nr.Remorca1 :"}, {"nrremorca2", " Nr.Remorca2 :"}};
            for (const auto &v : vehicule)
                if (prezent(v.first))
                    transportator += QLatin1String(v.second) + valoare(v.first);
            // The label makes this piece non-blank even when no carrier field is filled, so the
            // blank test in compune drops just the other pieces.
            const QString piesaTransportator = QStringLiteral("\r\nTransportator : ") + transportator;
            const QString incarcare = loc(QStringLiteral("locincarcare_"), QString(), QStringLiteral("\r\nLoc incarcare : "));
            const QString descarcare =
                loc(QStringLiteral("locdescarcare_"), QStringLiteral("Str. "), QStringLiteral("\r\nLoc descarcare : "));
            const QString ptf = prezent("codptf") ? QStringLiteral("\r\nPunct trecere frontiera : ")
                                                        + descriere("rot_ptf", "descriere", valoare("codptf").trimmed())
                                                  : QString();
            const QString birou = prezent("codbirouvamal")
                                      ? QStringLiteral("\r\nBirou vamal : ")
                                            + descriere("rot_birouvamal", "descriere", valoare("codbirouvamal").trimmed())
                                      : QString();
            // The carrier is left out for invoices and included for documents; the UIT line and
            // the remaining pieces are the same for both.
            auto compune = [&](bool cuTransportator) {
                QString t = QStringLiteral("\r\nUIT : ") + uit;
                QStringList piese;
                if (cuTransportator)
                    piese << piesaTransportator;
                piese << incarcare << descarcare << ptf << birou;
                for (const QString &p : piese)
                    if (!p.trimmed().isEmpty())
                        t += p;
                return t;
            };
            const int idDoc = d.field(QStringLiteral("iddoc")).asInteger();
            const int idFactura = d.field(QStringLiteral("idfactura")).asInteger();
            // One link row may carry both ids, so the two updates are independent and not
            // alternatives.
            if (idDoc > 0) {
                platform::Query u(bd());
                // In PostgreSQL NULL joined to a text is NULL, so without the CASE a document with
                // no notes would lose the block. trim removes spaces but not line breaks, so the
                // CR LF at the start of the block survives and sets it apart from the older notes.
                u.setSql(QStringLiteral("UPDATE doc SET obsnir = (CASE WHEN trim(obsnir) is null then '' ELSE trim(obsnir) "
                                        "END) || trim(:pobs) WHERE iddoc = :piddoc"));
                u.setParam(QStringLiteral("pobs"), compune(true));
                u.setParam(QStringLiteral("piddoc"), idDoc);
                u.exec();
            }
            if (idFactura > 0) {
                platform::Query u(bd());
                u.setSql(QStringLiteral("UPDATE factura SET obs = (CASE WHEN trim(obs) is null then '' ELSE trim(obs) END) "
                                        "|| trim(:pobs) WHERE idfactura = :pidfactura"));
                u.setParam(QStringLiteral("pobs"), compune(false));
                u.setParam(QStringLiteral("pidfactura"), idFactura);
                u.exec();
            }
        }
    } catch (const platform::DbError &e) {
        // The first failing statement ends the loop, so the documents after it get no text.
        const QString eroare = QStringLiteral("A aparut o eroare la salvarea informatiilor pe document \r\n") + e.message();
        if (cuMesaje)
            platform::ui::message(eroare, QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        return eroare;
    }
    if (cuMesaje)
        platform::ui::message(QStringLiteral("Informatiile au fost actualizate cu SUCCES pe document!"),
                              QStringLiteral("SUCCES"), platform::ui::Icon::Information);
    return QString();
}
