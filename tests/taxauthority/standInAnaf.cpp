/*
 * Runs a local HTTPS server on its own thread and answers OAuth, invoice and transport-declaration
 * requests from state that a test sets up and reads back. The constructor creates a certificate,
 * registers the routes in defineste, binds a port and starts listening; the destructor stops the
 * server and joins the thread. An access token comes from the token route, an upload yields an
 * index, and that index leads through the state query to the zip built by arhiva. The route
 * handlers share the public fields and the m_ counters, so they take the mutex before touching
 * them.
 */
#include "standInAnaf.h"

#include "connector/serverConector.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <httplib.h>
#include <zlib.h>

#include <chrono>

namespace {

// kNsDeclaratie is compared with the namespace of an incoming declaration; the other three are
// written into answers.
const char *kNsUpload = "mfp:anaf:dgti:spv:respUploadFisier:v1";
const char *kNsDeclaratie = "mfp:anaf:dgti:eTransport:declaratie:v2";
const char *kNsStare = "mfp:anaf:dgti:efactura:stareMesajFactura:v1";
const char *kNsErori = "mfp:anaf:dgti:efactura:mesajEroriFactuta:v1";

// Appends the low 16 bits with the low byte first, the byte order ZIP uses; higher bits are
// dropped.
void u16(QByteArray &d, quint32 v)
{
    d.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

// Low half first, so 0x04034b50 comes out as the bytes 50 4b 03 04, which is how a ZIP reader
// expects to find "PK" at the start.
void u32(QByteArray &d, quint32 v)
{
    u16(d, v & 0xffff);
    u16(d, v >> 16);
}

// Produces a raw deflate stream: the negative window bits leave out the zlib header and checksum,
// which a ZIP entry must not contain.
QByteArray comprima(const QByteArray &date)
{
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH has room to
    // complete; the buffer is cut to total_out afterwards.
    QByteArray iesire(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(date.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(date.constData()));
    s.avail_in = static_cast<uInt>(date.size());
    s.next_out = reinterpret_cast<Bytef *>(iesire.data());
    s.avail_out = static_cast<uInt>(iesire.size());
    deflate(&s, Z_FINISH);
    iesire.resize(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return iesire;
}

// Joins the sorted parameter names so that handlers can check the exact set with one comparison,
// whatever order the client sent. A repeated name appears twice: cif, cif and standard give
// "cif,cif,standard", which does not match "cif,standard".
QString parametri(const httplib::Request &req)
{
    QStringList p;
    for (const auto &[k, v] : req.params)
        p << QString::fromStdString(k);
    p.sort();
    return p.join(QLatin1Char(','));
}

// A header that is absent yields an empty string, so the comparisons in the handlers fail without
// a separate presence test.
QString antet(const httplib::Request &req, const char *nume)
{
    return QString::fromStdString(req.get_header_value(nume));
}

// The default status is 200 because these answers report business errors inside the XML, not
// through the HTTP status.
void xml(httplib::Response &res, const QString &text, int status = 200)
{
    res.status = status;
    res.set_content(text.toStdString(), "application/xml");
}

void json(httplib::Response &res, const QJsonObject &o, int status)
{
    res.status = status;
    res.set_content(QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

} // namespace

// The order matters: the certificate files must exist before SSLServer loads them, the routes must
// be registered before requests arrive, and the port must be bound before the thread can listen on
// it.
StandInAnaf::StandInAnaf()
{
    const QString cert = m_dosar.filePath(QStringLiteral("anaf.crt"));
    const QString cheie = m_dosar.filePath(QStringLiteral("anaf.key"));
    QString eroare;
    vireltum::asiguraCertificat(cert, cheie, &eroare);
    m_server = std::make_unique<httplib::SSLServer>(cert.toLocal8Bit().constData(), cheie.toLocal8Bit().constData());
    defineste();
    // The system picks a free port, so several instances can run side by side; adresa builds the
    // URL from the number kept here.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_fir = std::thread([this] { m_server->listen_after_bind(); });
    // Lets the listening thread come up before a test sends its first request. The wait ends after
    // 200 steps of 10 ms, about 2 seconds, at the latest.
    for (int i = 0; i < 200 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// stop makes listen_after_bind return, which lets join finish. The join must come before the
// members are destroyed, since the thread uses m_server and destroying a joinable std::thread
// terminates the program.
StandInAnaf::~StandInAnaf()
{
    m_server->stop();
    m_fir.join();
}

QString StandInAnaf::adresa() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

// The file lives in the temporary directory m_dosar, so the path is usable only while this object
// exists.
QString StandInAnaf::fisierCertificat() const
{
    return m_dosar.filePath(QStringLiteral("anaf.crt"));
}

QStringList StandInAnaf::greseli() const
{
    return m_greseli;
}

// Puts a caller's own finding into the same list as the refusals noted by the handlers, so one
// check of greseli covers both.
void StandInAnaf::adaugaGreseala(const QString &motiv)
{
    m_greseli << motiv;
}

// Builds the ZIP by hand in two buffers: zip receives the local headers and data, director the
// matching central records, which are appended once all entries are written. For index 5001 the
// entries are 5001.xml and semnatura_5001.xml. The erori list is used only when acceptata is
// false.
QByteArray StandInAnaf::arhiva(const QString &index, bool acceptata, const QStringList &erori)
{
    QList<QPair<QString, QByteArray>> fisiere;
    if (acceptata) {
        fisiere.append({index + QStringLiteral(".xml"),
                        QByteArrayLiteral("<?xml version=\"1.0\"?><Invoice xmlns=\"urn:oasis:names:specification:ubl:"
                                          "schema:xsd:Invoice-2\"/>")});
    } else {
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"%1\" Index_incarcare=\"%2\" "
                                      "Cif_emitent=\"12345678\">")
                           .arg(QLatin1String(kNsErori), index);
        // The messages are escaped because they land inside an XML attribute, where a quote or an
        // ampersand would break the document.
        for (const QString &e : erori)
            text += QStringLiteral("<Error errorMessage=\"%1\"/>").arg(e.toHtmlEscaped());
        text += QStringLiteral("</header>");
        fisiere.append({index + QStringLiteral(".xml"), text.toUtf8()});
    }
    fisiere.append({QStringLiteral("semnatura_") + index + QStringLiteral(".xml"),
                    QByteArrayLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>")});
    QByteArray zip;
    QByteArray director;
    for (const auto &[nume, continut] : fisiere) {
        const QByteArray n = nume.toUtf8();
        const QByteArray c = comprima(continut);
        // ZIP stores the checksum of the uncompressed content, so it is taken from continut and
        // not from c.
        const quint32 crc = static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef *>(continut.constData()),
                                                       static_cast<uInt>(continut.size())));
        // Offset of this entry's local header, so it has to be read before anything is appended.
        // The first entry has 0; with the 8-character name 5001.xml the second starts at 30 + 8 +
        // the compressed size of the first.
        const quint32 pozitie = static_cast<quint32>(zip.size());
        // Local file header, 30 bytes before the name: signature, version needed, flags, method 8
        // (deflate), a zero time and date, checksum, both sizes, name length and extra length.
        u32(zip, 0x04034b50);
        u16(zip, 20);
        u16(zip, 0);
        u16(zip, 8);
        u32(zip, 0);
        u32(zip, crc);
        u32(zip, static_cast<quint32>(c.size()));
        u32(zip, static_cast<quint32>(continut.size()));
        u16(zip, static_cast<quint32>(n.size()));
        u16(zip, 0);
        zip += n + c;
        // Central record for the same entry. It repeats the method, checksum and sizes of the
        // local header, and the two must agree. The zeros after the name length stand for extra
        // field, comment, disk number and attributes; the last field points back to the local
        // header.
        u32(director, 0x02014b50);
        u16(director, 20);
        u16(director, 20);
        u16(director, 0);
        u16(director, 8);
        u32(director, 0);
        u32(director, crc);
        u32(director, static_cast<quint32>(c.size()));
        u32(director, static_cast<quint32>(continut.size()));
        u16(director, static_cast<quint32>(n.size()));
        u16(director, 0);
        u16(director, 0);
        u16(director, 0);
        u16(director, 0);
        u32(director, 0);
        u32(director, pozitie);
        director += n;
    }
    // Start of the central directory, taken before director is appended; the end record needs it
    // together with the directory's size.
    const quint32 inceput = static_cast<quint32>(zip.size());
    zip += director;
    // End record: two zero disk numbers, the entry count for this disk and in total, the
    // directory's size and offset, and an empty comment.
    u32(zip, 0x06054b50);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, static_cast<quint32>(fisiere.size()));
    u16(zip, static_cast<quint32>(fisiere.size()));
    u32(zip, static_cast<quint32>(director.size()));
    u32(zip, inceput);
    u16(zip, 0);
    return zip;
}

// Registers all routes. The handlers capture by copy because the helper lambdas are locals of this
// function, while the handlers live on in m_server. The helpers do not lock: they expect the
// calling handler to hold the mutex, which is not recursive.
void StandInAnaf::defineste()
{
    httplib::SSLServer &s = *m_server;

    // The bearer token of a service call; false (answered 401) when absent or not honoured.
    auto autorizat = [this](const httplib::Request &req, httplib::Response &res) {
        // mid(7) skips "Bearer ". Only the latest token passes, so issuing acces-2 ends acces-1.
        // The emptiness test matters before the first issue, when a blank token would otherwise
        // equal the empty tokenCurent.
        const QString a = antet(req, "Authorization");
        if (!a.startsWith(QLatin1String("Bearer ")) || a.mid(7) != tokenCurent || tokenCurent.isEmpty()
            || tokeneRevocate.contains(a.mid(7))) {
            // This refusal is not added to m_greseli, so a test can provoke an expired or revoked
            // token and still expect an empty list.
            json(res, {{"timestamp", "17-12-2026 10:00:00"}, {"status", 401}, {"error", "Unauthorized"},
                       {"message", "Token invalid"}},
                 401);
            return false;
        }
        return true;
    };
    // Answers 400 and records the reason, for requests that a correct client would not send.
    auto greseala = [this](httplib::Response &res, const QString &motiv) {
        m_greseli << motiv;
        json(res, {{"status", 400}, {"message", motiv}}, 400);
    };
    // Compares the decoded Basic credentials with "clientId:clientSecret". The Content-Type must
    // match exactly, so a charset suffix makes the check fail.
    auto clientCorect = [this](const httplib::Request &req) {
        const QString a = antet(req, "Authorization");
        return a.startsWith(QLatin1String("Basic "))
               && QByteArray::fromBase64(a.mid(6).toLatin1()) == (clientId + QLatin1Char(':') + clientSecret).toUtf8()
               && antet(req, "Content-Type") == QLatin1String("application/x-www-form-urlencoded");
    };

    // Both grant types end in the same issuing code below. A wrong client or refresh token gets an
    // OAuth error without being recorded, while a wrong code, redirect address or grant type goes
    // through greseala.
    s.Post("/anaf-oauth2/v1/token", [=, this](const httplib::Request &req, httplib::Response &res) {
        QMutexLocker blocare(&mutex);
        const QUrlQuery f(QString::fromStdString(req.body));
        if (!clientCorect(req)) {
            json(res, {{"error", "invalid_client"}}, 401);
            return;
        }
        const QString tip = f.queryItemValue(QStringLiteral("grant_type"), QUrl::FullyDecoded);
        if (tip == QLatin1String("authorization_code")) {
            // FullyDecoded turns the percent-encoded redirect address of the form body back into
            // plain text before it is compared. A missing field reads as empty and so fails.
            if (f.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded) != codAutorizare
                || f.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded) != redirectUri
                || f.queryItemValue(QStringLiteral("token_content_type")) != QLatin1String("jwt")) {
                greseala(res, QStringLiteral("token: cod sau redirect_uri gresit: ") + QString::fromStdString(req.body));
                return;
            }
        } else if (tip == QLatin1String("refresh_token")) {
            // Before the first issue refreshCurent is empty, and a request without the field also
            // reads as empty; the second test keeps those two from matching.
            if (f.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded) != refreshCurent || refreshCurent.isEmpty()) {
                json(res, {{"error", "invalid_grant"}}, 400);
                return;
            }
        } else {
            greseala(res, QStringLiteral("token: grant_type necunoscut ") + tip);
            return;
        }
        // Every issue replaces both tokens, so a refresh token works once: sending reinnoire-1
        // yields acces-2 and reinnoire-2, after which reinnoire-1 gets invalid_grant.
        ++tokeneEmise;
        tokenCurent = QStringLiteral("acces-%1").arg(tokeneEmise);
        refreshCurent = QStringLiteral("reinnoire-%1").arg(tokeneEmise);
        json(res, {{"access_token", tokenCurent}, {"refresh_token", refreshCurent}, {"token_type", "Bearer"},
                   {"expires_in", 7776000}, {"scope", "openid"}},
             200);
    });

    s.Post("/anaf-oauth2/v1/revoke", [=, this](const httplib::Request &req, httplib::Response &res) {
        QMutexLocker blocare(&mutex);
        const QUrlQuery f(QString::fromStdString(req.body));
        if (!clientCorect(req)) {
            json(res, {{"error", "invalid_client"}}, 401);
            return;
        }
        const QString token = f.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        if (token.isEmpty() || f.queryItemValue(QStringLiteral("token_type_hint")) != QLatin1String("access_token")) {
            greseala(res, QStringLiteral("revoke: fara token"));
            return;
        }
        // Recorded without checking that it was ever issued. autorizat consults this list, while
        // refreshCurent stays as it is, so a new access token can still be obtained by refresh.
        tokeneRevocate << token;
        res.status = 200;
    });

    // The first block validates and counts under the lock, then releases it so that a slow answer
    // does not hold up other requests; the lock is taken again to build the normal answer.
    s.Post("/prod/FCTEL/rest/upload", [=, this](const httplib::Request &req, httplib::Response &res) {
        QString mod;
        QString id;
        {
            QMutexLocker blocare(&mutex);
            // Checked before the token, so a malformed call is recorded even when its token would
            // be refused.
            if (parametri(req) != QLatin1String("cif,standard")
                || QString::fromStdString(req.get_param_value("standard")) != QLatin1String("UBL")
                || QString::fromStdString(req.get_param_value("cif")) != cif) {
                greseala(res, QStringLiteral("upload: parametri gresiti ") + parametri(req));
                return;
            }
            if (!autorizat(req, res))
                return;
            if (antet(req, "Content-Type") != QLatin1String("text/plain")) {
                greseala(res, QStringLiteral("upload: Content-Type ") + antet(req, "Content-Type"));
                return;
            }
            QDomDocument doc;
            // Namespace processing is switched on so that localName and namespaceURI are filled
            // in, whatever prefix the client chose.
            if (!doc.setContent(QByteArray::fromStdString(req.body), true)
                || doc.documentElement().localName() != QLatin1String("Invoice")
                || doc.documentElement().namespaceURI()
                       != QLatin1String("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2")) {
                greseala(res, QStringLiteral("upload: corpul nu este o factura UBL"));
                return;
            }
            // Looks at direct children of the root and stops at the first ID, so the IDs nested in
            // parties or lines are not mistaken for the invoice number.
            for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                if (e.localName() == QLatin1String("ID")) {
                    id = e.text();
                    break;
                }
            // An invoice the test has not configured is treated as "ok".
            mod = incarcare.value(id, QStringLiteral("ok"));
            // Simulated failures are not counted, so a retry after "500" or "lent" is not taken
            // for a duplicate. An upload answered with "eroare" does count, and a later one with
            // the same number is refused.
            if (mod != QLatin1String("500") && mod != QLatin1String("lent"))
                incarcari[id] += 1;
        }
        if (mod == QLatin1String("lent")) {
            // Sleeps without the mutex held, so other handlers keep answering during the 4
            // seconds.
            std::this_thread::sleep_for(std::chrono::seconds(4));
            res.status = 504;
            return;
        }
        if (mod == QLatin1String("500")) {
            res.status = 500;
            res.set_content("Internal Server Error", "text/plain");
            return;
        }
        QMutexLocker blocare(&mutex);
        // The count already includes this request, so 1 means a first upload and anything above it
        // a repeat.
        if (mod == QLatin1String("eroare") || incarcari.value(id) > 1) {
            const QString mesaj = mod == QLatin1String("eroare")
                                      ? QStringLiteral("Fisierul transmis nu este valid. cvc-complex-type.2.4.a")
                                      : QStringLiteral("Factura cu numarul %1 a mai fost transmisa").arg(id);
            xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"%1\" "
                                    "dateResponse=\"202612171000\" ExecutionStatus=\"1\"><Errors errorMessage=\"%2\"/>"
                                    "</header>")
                         .arg(QLatin1String(kNsUpload), mesaj));
            return;
        }
        // Indexes start at 5001 and share one counter with the declarations. No entry in stari is
        // made here: the test reads indexFactura and adds the states itself, and until then the
        // state query calls the index invalid.
        const QString index = QString::number(m_urmatorIndex++);
        indexFactura[id] = index;
        xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"%1\" "
                                "dateResponse=\"202612171000\" ExecutionStatus=\"0\" index_incarcare=\"%2\"/>")
                     .arg(QLatin1String(kNsUpload), index));
    });

    s.Get("/prod/FCTEL/rest/stareMesaj", [=, this](const httplib::Request &req, httplib::Response &res) {
        QMutexLocker blocare(&mutex);
        if (parametri(req) != QLatin1String("id_incarcare")) {
            greseala(res, QStringLiteral("stareMesaj: parametri gresiti ") + parametri(req));
            return;
        }
        if (!autorizat(req, res))
            return;
        const QString index = QString::fromStdString(req.get_param_value("id_incarcare"));
        // Errors of the state query come back as XML with status 200 and are not recorded in
        // m_greseli.
        auto erori = [&](const QString &mesaj) {
            xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"%1\"><Errors "
                                    "errorMessage=\"%2\"/></header>")
                         .arg(QLatin1String(kNsStare), mesaj));
        };
        if (!stari.contains(index)) {
            erori(QStringLiteral("Id_incarcare introdus= %1 nu este valid").arg(index));
            return;
        }
        const QStringList &lista = stari[index];
        // Each index has its own step counter, starting at 0, and the position is capped at the
        // last element. With {"in prelucrare", "ok"} the queries give "in prelucrare", "ok", "ok"
        // and so on.
        const int pas = m_pasStare[index]++;
        const QString stare = lista.value(qMin(pas, int(lista.size()) - 1));
        if (stare == QLatin1String("limita"))
            erori(QStringLiteral("S-au facut deja 100 interogari de tip stareMesaj pentru factura cu id_incarcare %1 in "
                                 "cursul zilei")
                      .arg(index));
        else if (stare == QLatin1String("drept"))
            erori(QStringLiteral("Nu aveti dreptul de inteorgare pentru id_incarcare= %1").arg(index));
        else if (stare == QLatin1String("in prelucrare"))
            xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"%1\" stare=\"in "
                                    "prelucrare\"/>")
                         .arg(QLatin1String(kNsStare)));
        else
            xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"%1\" stare=\"%2\" "
                                    "id_descarcare=\"9%3\"/>")
                         .arg(QLatin1String(kNsStare), stare, index));
    });

    s.Get("/prod/FCTEL/rest/descarcare", [=, this](const httplib::Request &req, httplib::Response &res) {
        QMutexLocker blocare(&mutex);
        if (parametri(req) != QLatin1String("id")) {
            greseala(res, QStringLiteral("descarcare: parametri gresiti ") + parametri(req));
            return;
        }
        if (!autorizat(req, res))
            return;
        const QString id = QString::fromStdString(req.get_param_value("id"));
        // The state answer forms the download id by putting a 9 before the upload index, so 95001
        // leads back to 5001.
        const QString index = id.mid(1);
        if (!id.startsWith(QLatin1Char('9')) || !stari.contains(index)) {
            // An unknown id is answered in JSON with status 200, so the client has to look at the
            // body to tell it from a zip.
            json(res, {{"eroare", QStringLiteral("Pentru id=%1 nu exista inregistrata nici o factura").arg(id)}}, 200);
            return;
        }
        // Looks for "ok" anywhere in the configured states, regardless of how far the state query
        // has advanced; without one the archive holds the two errors below.
        const bool acceptata = stari[index].contains(QStringLiteral("ok"));
        res.status = 200;
        res.set_content(arhiva(index, acceptata,
                               {QStringLiteral("E: validari sintactice [BR-RO-100] Lipseste adresa cumparatorului"),
                                QStringLiteral("E: [BR-CO-15] Totalul facturii nu este corect")})
                            .toStdString(),
                        "application/zip");
    });

    // The path carries the declarant's number, captured as matches[1], so no query parameters are
    // accepted. A path with non-digits there does not match and ends up in the error handler.
    s.Post(R"(/prod/ETRANSPORT/ws/v1/upload/ETRANSP/(\d+)/2)", [=, this](const httplib::Request &req, httplib::Response &res) {
        QMutexLocker blocare(&mutex);
        if (QString::fromStdString(req.matches[1]) != cif || !req.params.empty()) {
            greseala(res, QStringLiteral("etransport: cale gresita"));
            return;
        }
        if (!autorizat(req, res))
            return;
        QDomDocument doc;
        if (!doc.setContent(QByteArray::fromStdString(req.body), true)) {
            greseala(res, QStringLiteral("etransport: corpul nu este XML"));
            return;
        }
        // Counted before the content checks, so a refused declaration uses up a number too: if the
        // first is refused, the second receives uit(2). A body that is not XML is not counted.
        ++declaratiiPrimite;
        // The service refuses what is no declaration of this declarant, and
        // whatever the test wants refused, with its error list.
        const QDomElement r = doc.documentElement();
        // Starts from the refusal chosen by the test; a wrong root element or declarant replaces
        // it with a more specific message.
        QString refuz = respingeDeclaratii;
        if (r.localName() != QLatin1String("eTransport") || r.namespaceURI() != QLatin1String(kNsDeclaratie))
            refuz = QStringLiteral("Fisierul transmis nu este o declaratie e-Transport (") + r.namespaceURI()
                    + QStringLiteral(")");
        else if (r.attribute(QStringLiteral("codDeclarant")) != cif)
            refuz = QStringLiteral("Declarantul ") + r.attribute(QStringLiteral("codDeclarant"))
                    + QStringLiteral(" nu este cel al caii de incarcare");
        if (!refuz.isEmpty()) {
            xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"%1\" "
                                    "dateResponse=\"202612171000\" ExecutionStatus=\"1\"><Errors errorMessage=\"%2\"/>"
                                    "</header>")
                         .arg(QLatin1String(kNsUpload), refuz.toHtmlEscaped()));
            return;
        }
        const QString index = QString::number(m_urmatorIndex++);
        // Unlike an invoice, a declaration is given its final state at once, which also makes the
        // index known to the invoice state and download routes.
        stari[index] = {QStringLiteral("ok")};
        ultimulUit = uit(declaratiiPrimite);
        xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"%1\" "
                                "dateResponse=\"202612171000\" ExecutionStatus=\"0\" index_incarcare=\"%2\" "
                                "UIT=\"%3\"/>")
                     .arg(QLatin1String(kNsUpload), index, ultimulUit));
    });

    // Reports "ok" for any numeric index as long as the token is accepted; stari is not consulted.
    s.Get(R"(/prod/ETRANSPORT/ws/v1/stareMesaj/(\d+))", [=, this](const httplib::Request &req, httplib::Response &res) {
        QMutexLocker blocare(&mutex);
        if (!autorizat(req, res))
            return;
        xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header "
                                "xmlns=\"mfp:anaf:dgti:eTransport:stareMesaj:v1\" stare=\"ok\"/>"));
    });

    // httplib also calls this for other error statuses, which the handlers set on purpose, so only
    // 404 is recorded here. It runs after the handler has returned and released its lock, so
    // locking again cannot deadlock.
    s.set_error_handler([this](const httplib::Request &req, httplib::Response &res) {
        if (res.status == 404) {
            QMutexLocker blocare(&mutex);
            m_greseli << QStringLiteral("cale necunoscuta ") + QString::fromStdString(req.method + " " + req.path);
        }
    });
}

QString StandInAnaf::uit(int numar)
{
    // Fourteen characters of the service's alphabet, then the last two digits
    // of the sum of their character codes.
    const QString baza = QStringLiteral("7Q1N1X2Y3A") + QStringLiteral("%1").arg(numar, 4, 10, QLatin1Char('0'));
    // For numar 1 the base is 7Q1N1X2Y3A0001: the ten fixed characters add up to 655 and the
    // digits to 193, together 848, so the result ends in 48. The remainder is padded to two
    // digits, which keeps the length constant when it is below 10.
    int suma = 0;
    for (QChar c : baza)
        suma += c.unicode();
    return baza + QStringLiteral("%1").arg(suma % 100, 2, 10, QLatin1Char('0'));
}
