/*
 * Carries e-invoices and e-transport declarations from the database to the tax authority's
 * services, asks for their processing state and keeps the OAuth tokens these calls need. A run
 * reads the waiting rows, the settings and one live token, then handles the rows one after
 * another; the outcome goes into the row and an audit row, and comes back as an HTML page. Upload
 * must come first, since it stores the index_incarcare by which the state is asked later.
 */
#include "connector/vireltum.h"

#include "connector/arhivaZip.h"
#include "connector/clientHttp.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sys/secret.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cstdio>

namespace vireltum {

namespace {

// radacina compares these namespaces whole, so one changed letter would make a good answer look
// like no answer. The first serves the upload answers of both invoices and declarations; the last
// belongs to the error list inside a rejected invoice's archive.
const QString kNsUpload = QStringLiteral("mfp:anaf:dgti:spv:respUploadFisier:v1");
const QString kNsStare = QStringLiteral("mfp:anaf:dgti:efactura:stareMesajFactura:v1");
const QString kNsErori = QStringLiteral("mfp:anaf:dgti:efactura:mesajEroriFactuta:v1");

// One line on the standard error for each exchange: what and how it ended,
// never a token, a secret or a document.
void jurnal(const QString &text)
{
    std::fprintf(stderr, "vireltum: %s\n", text.toLocal8Bit().constData());
}

// The current value wins over the default, even when it is an empty string, because COALESCE
// passes over NULL only. A setting without a row also gives an empty string, so callers cannot
// tell a missing setting from a blank one.
QString setare(platform::Database &bd, int id)
{
    platform::Query q(bd);
    q.setSql(QStringLiteral("SELECT COALESCE(valoarecurenta, valoareimplicita) AS v FROM setarialtele "
                            "WHERE idsetarialtele = :pid"));
    q.setParam(QStringLiteral("pid"), id);
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("v")).asString().trimmed();
}

// A stored secret in clear; rows written in plain text by earlier versions
// are read as they stand.
QString inClar(const QString &stocat)
{
    if (!stocat.startsWith(QLatin1String("v1:")))
        return stocat;
    QString clar;
    // A failed decryption ends as an empty string, not an exception; tokenActiv relies on this to
    // report a token that cannot be read on this computer.
    return platform::sys::decryptSecret(stocat, &clar) ? clar : QString();
}

// Encrypts a secret before it is stored. A failure throws instead of falling back to plain text,
// and since callers build their parameters before exec, no token row is written then;
// Impl::raspunde turns the exception into status 500.
QString protejat(const QString &clar)
{
    QString stocat;
    QString eroare;
    if (!platform::sys::encryptSecret(clar, &stocat, &eroare))
        throw std::runtime_error(QString(QStringLiteral("secretul nu poate fi protejat: ") + eroare).toStdString());
    return stocat;
}

QByteArray bearer(const QString &token)
{
    return "Authorization: Bearer " + token.toUtf8();
}

// Percent-encodes a value for a URL or a form body, so that a&b=c becomes a%26b%3Dc and cannot add
// a parameter of its own.
QByteArray parametru(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

// The root of an answer in the namespace expected; null when the answer is
// not such a document.
QDomElement radacina(const QByteArray &xml, const QString &ns, QDomDocument &doc)
{
    // Namespace processing must be on: without it localName and namespaceURI would be empty and
    // the root test below would refuse every answer.
    if (!doc.setContent(xml, true))
        return {};
    QDomElement r = doc.documentElement();
    if (r.localName() != QLatin1String("header") || r.namespaceURI() != ns)
        return {};
    return r;
}

// The error messages of the children named so ("Errors" in the service
// answers, "Error" in the error list of a rejected invoice).
QStringList erori(const QDomElement &r, const QString &nume)
{
    QStringList lista;
    // Only direct children are walked, and by local name, so a prefix does not matter. A matching
    // child without errorMessage still adds an empty string, so a non-empty list may hold no text.
    for (QDomElement e = r.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == nume)
            lista << e.attribute(QStringLiteral("errorMessage"));
    return lista;
}

// The text of an answer the service sent instead of its XML (an HTTP error
// page or a JSON error), cut to a readable length.
QString textRaspuns(const Raspuns &r)
{
    if (!r.primit)
        return QStringLiteral("Fara raspuns de la server: ") + r.eroare;
    QString corp = QString::fromUtf8(r.corp).simplified();
    const QJsonDocument j = QJsonDocument::fromJson(r.corp);
    // The keys are tried in this order and the first one holding a string wins:
    // {"error":"x","message":"y"} with status 403 gives "HTTP 403: y". A body without such a key
    // is shown itself, its white space collapsed.
    if (j.isObject()) {
        const QJsonObject o = j.object();
        for (const char *cheie : {"message", "eroare", "error_description", "error"})
            if (o.contains(QLatin1String(cheie)) && o.value(QLatin1String(cheie)).isString()) {
                corp = o.value(QLatin1String(cheie)).toString();
                break;
            }
    }
    return QStringLiteral("HTTP %1: ").arg(r.status) + corp.left(500);
}

// The text can hold server answers and request parameters, so it is escaped here, once. Callers
// pass plain text; markup or ready-made entities would appear literally on the page.
QString pagina(const QString &text)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Vireltum</title></head><body><p>")
           + text.toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

} // namespace

// A copy of one anaf_efactura row, filled by position in trimiteFacturi, so the order of the
// fields must match the list there. In executionStatus 0 marks an accepted upload and 1 a refused
// one, both written by incarcaFactura; -1, a row replaced by a later export, is only read here.
struct Conector::RandFactura
{
    QString id;
    QString nrFactura;
    QString cifBeneficiar;
    QString executionStatus;
    int blocat = 0;
    QString continut;
};

// The same kind of copy for rot_anaf_etransport, also filled by position. uit is the code the row
// had before the upload; the answer may bring another.
struct Conector::RandDeclaratie
{
    QString id;
    QString executionStatus;
    int blocat = 0;
    QString uit;
    QString continut;
};

// What cerereToken takes from the JSON answer, still in clear; the callers encrypt both tokens
// before storing them. expiresIn counts seconds from update_at, as tokenActiv reads it.
struct TokenPrimit
{
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    QString scope;
    qlonglong expiresIn = 0;
};

Conector::Conector(platform::Database &bd, const QString &cif)
    : m_bd(bd)
    , m_cif(cif)
{
}

// Read anew for each run, so a changed setting applies at the next call without a restart. Setting
// 136 chooses the addresses: "test", in whatever case, takes 133 and 135, while another value or a
// missing one takes 132 and 134. The OAuth server is the same for both.
Setari Conector::citesteSetari()
{
    Setari s;
    const bool test = setare(m_bd, 136).compare(QLatin1String("test"), Qt::CaseInsensitive) == 0;
    s.serverOAuth = setare(m_bd, 131);
    s.efactura = setare(m_bd, test ? 133 : 132);
    s.etransport = setare(m_bd, test ? 135 : 134);
    s.fisierCa = setare(m_bd, 141);
    // An empty or non-numeric text converts to 0, which keeps the default of Setari; libcurl would
    // read a time-out of 0 as no limit.
    const int secunde = setare(m_bd, 142).toInt();
    if (secunde > 0)
        s.secunde = secunde;
    return s;
}

// Finds the newest token of the service still within its life, which ends expires_in seconds after
// update_at: updated at 10:00 with 3600, it serves until 11:00. The expires_in > 0 test drops
// revoked rows. An empty result means that none can be used, with the reason in motiv.
QString Conector::tokenActiv(const QString &serviciu, QString *motiv)
{
    platform::Query q(m_bd);
    q.setSql(QStringLiteral("SELECT access_token FROM anaf_token WHERE upper(aplicatia) = upper(:pserviciu) "
                            "AND expires_in > 0 AND update_at + interval '1 seconds' * expires_in > now() "
                            "ORDER BY update_at DESC"));
    q.setParam(QStringLiteral("pserviciu"), serviciu);
    q.open();
    if (q.isEmpty()) {
        *motiv = QStringLiteral("Nu exista un token valabil pentru ") + serviciu
                 + QStringLiteral(". Generati un token din Configurari ANAF.");
        return {};
    }
    const QString token = inClar(q.field(QStringLiteral("access_token")).asString());
    if (token.isEmpty())
        *motiv = QStringLiteral("Tokenul pentru ") + serviciu + QStringLiteral(" nu poate fi citit pe acest calculator.");
    return token;
}

// Adds one history row for an attempt, refused and failed ones included, while the state of the
// invoice itself lives in anaf_efactura. Empty texts are stored as NULL, and so is cod 0, which
// means that no request was made or no HTTP answer came.
void Conector::auditFactura(const QString &id, const QString &actiune, long cod, const QString &status,
                            const QString &indexIncarcare, const QString &indexDescarcare, const QString &eroare)
{
    platform::Query q(m_bd);
    q.setSql(QStringLiteral("INSERT INTO anaf_efactura_audit (id_anaf_efactura, actiune, response_code, dateresponse, "
                            "executionstatus, index_incarcare, index_descarcare, error_message) VALUES (:pid, "
                            ":pactiune, :pcod, now(), :pstatus, :pincarcare, :pdescarcare, :peroare)"));
    q.setParam(QStringLiteral("pid"), id.toInt());
    q.setParam(QStringLiteral("pactiune"), actiune);
    q.setParam(QStringLiteral("pcod"), cod ? QVariant(QString::number(cod)) : QVariant(QMetaType(QMetaType::QString)));
    auto textSauNull = [](const QString &t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); };
    q.setParam(QStringLiteral("pstatus"), textSauNull(status));
    q.setParam(QStringLiteral("pincarcare"), textSauNull(indexIncarcare));
    q.setParam(QStringLiteral("pdescarcare"), textSauNull(indexDescarcare));
    q.setParam(QStringLiteral("peroare"), textSauNull(eroare));
    q.exec();
}

// With an id it tries that one row; without, the rows that have no status and are not held back.
// The result is 200 even when uploads fail: the outcome of each invoice is in the page text,
// joined by semicolons.
Rezultat Conector::trimiteFacturi(const QString &id)
{
    platform::Query q(m_bd);
    // IS DISTINCT FROM 1 lets a NULL blocat through, where a plain <> would drop the row. Invoices
    // refused earlier have status 1 and are left out here; calling with their id is the way to
    // send them again.
    if (id.isEmpty())
        q.setSql(QStringLiteral("SELECT id, nr_factura, cif_beneficiar, executionstatus, blocat, file_content "
                                "FROM anaf_efactura WHERE executionstatus IS NULL AND blocat IS DISTINCT FROM 1 "
                                "ORDER BY id"));
    else {
        // The text must be a whole number that fits an int: 12 passes, while 12a and 99999999999
        // give 400 before the database is asked.
        bool numar = false;
        id.toInt(&numar);
        if (!numar)
            return {400, pagina(QStringLiteral("Factura necunoscuta."))};
        q.setSql(QStringLiteral("SELECT id, nr_factura, cif_beneficiar, executionstatus, blocat, file_content "
                                "FROM anaf_efactura WHERE id = :pid"));
        q.setParam(QStringLiteral("pid"), id.toInt());
    }
    q.open();
    QList<RandFactura> randuri;
    for (q.first(); !q.eof(); q.next())
        randuri.append({q.field(QStringLiteral("id")).asString(), q.field(QStringLiteral("nr_factura")).asString(),
                        q.field(QStringLiteral("cif_beneficiar")).asString(),
                        q.field(QStringLiteral("executionstatus")).asString().trimmed(),
                        q.field(QStringLiteral("blocat")).asInteger(), q.field(QStringLiteral("file_content")).asString()});
    if (randuri.isEmpty())
        return {200, pagina(QStringLiteral("Nu sunt facturi de trimis."))};
    const Setari s = citesteSetari();
    QString motiv;
    const QString token = tokenActiv(kEFactura, &motiv);
    QStringList rezultate;
    for (const RandFactura &r : randuri) {
        // The token is fetched once for the run. Without one the rows are only audited with the
        // reason and keep their status, so unsent ones wait for the next run.
        if (token.isEmpty()) {
            auditFactura(r.id, QStringLiteral("upload"), 0, QString(), QString(), QString(), motiv);
            rezultate << r.nrFactura + QStringLiteral(": ") + motiv;
            continue;
        }
        rezultate << r.nrFactura + QStringLiteral(": ") + incarcaFactura(r, s, token);
    }
    return {200, pagina(rezultate.join(QStringLiteral("; ")))};
}

// Checks the row, posts its content and records the answer, then returns the text shown for this
// invoice. Status 1 is not among the refusals, which is what lets a refused invoice be tried again
// by its id.
QString Conector::incarcaFactura(const RandFactura &r, const Setari &s, const QString &token)
{
    // A row is uploaded once: held back, already uploaded or replaced by a
    // later export, it stays as it is.
    QString refuz;
    if (r.blocat == 1)
        refuz = QStringLiteral("Factura este blocata pentru trimitere.");
    else if (r.executionStatus == QLatin1String("0"))
        refuz = QStringLiteral("Factura a fost deja incarcata.");
    else if (r.executionStatus == QLatin1String("-1"))
        refuz = QStringLiteral("Factura a fost inlocuita de un export ulterior.");
    else {
        // The tax authority refuses a second upload of an invoice it holds.
        platform::Query dubla(m_bd);
        // Looks for another row of the same invoice number and beneficiary that was accepted and
        // not rejected afterwards. If rows 7 and 9 hold the same invoice and row 7 has status 0,
        // row 9 is refused; once the state of row 7 is NOK, the count is 0 and row 9 may go. IS
        // NOT DISTINCT FROM treats two NULLs as equal.
        dubla.setSql(QStringLiteral("SELECT count(*) AS nr FROM anaf_efactura WHERE id <> :pid AND "
                                    "nr_factura = :pnr AND cif_beneficiar IS NOT DISTINCT FROM :pcif AND "
                                    "executionstatus = '0' AND upper(COALESCE(stare, '')) <> 'NOK'"));
        dubla.setParam(QStringLiteral("pid"), r.id.toInt());
        dubla.setParam(QStringLiteral("pnr"), r.nrFactura);
        dubla.setParam(QStringLiteral("pcif"), r.cifBeneficiar);
        dubla.open();
        if (dubla.field(QStringLiteral("nr")).asInteger() > 0)
            refuz = QStringLiteral("Factura a fost deja incarcata intr-o trimitere anterioara.");
    }
    if (!refuz.isEmpty()) {
        auditFactura(r.id, QStringLiteral("upload"), 0, r.executionStatus, QString(), QString(), refuz);
        return refuz;
    }
    const QString adresa = s.efactura + QStringLiteral("/upload?standard=UBL&cif=") + parametru(m_cif);
    const Raspuns rasp = cerereHttp("POST", adresa, {bearer(token), "Content-Type: text/plain"}, r.continut.toUtf8(),
                                    s.fisierCa, s.secunde);
    jurnal(QStringLiteral("upload factura %1: HTTP %2 %3").arg(r.id).arg(rasp.status).arg(rasp.primit ? QString() : rasp.eroare));
    QDomDocument doc;
    // Anything but a 200 with a header root in the upload namespace counts as no answer, so an
    // error page sent with 200 is not taken for an accepted invoice.
    const QDomElement h = rasp.primit && rasp.status == 200 ? radacina(rasp.corp, kNsUpload, doc) : QDomElement();
    if (h.isNull()) {
        // No answer of the service: the row stays unsent, to go with the next run.
        const QString text = textRaspuns(rasp);
        auditFactura(r.id, QStringLiteral("upload"), rasp.status, QString(), QString(), QString(), text);
        return text;
    }
    const QString status = h.attribute(QStringLiteral("ExecutionStatus"));
    const QString index = h.attribute(QStringLiteral("index_incarcare"));
    const QStringList mesaje = erori(h, QStringLiteral("Errors"));
    platform::Query u(m_bd);
    // Acceptance needs both status 0 and an index, because the state can be asked only by index.
    // stare is cleared so that stareMesaje selects the row. A refusal sets status 1, which takes
    // the row out of the runs without an id.
    if (status == QLatin1String("0") && !index.isEmpty()) {
        u.setSql(QStringLiteral("UPDATE anaf_efactura SET executionstatus = '0', index_incarcare = :pindex, "
                                "stare = NULL, dateresponse = now() WHERE id = :pid"));
        u.setParam(QStringLiteral("pindex"), index);
    } else {
        u.setSql(QStringLiteral("UPDATE anaf_efactura SET executionstatus = '1', dateresponse = now() WHERE id = :pid"));
    }
    u.setParam(QStringLiteral("pid"), r.id.toInt());
    u.exec();
    const bool incarcata = status == QLatin1String("0") && !index.isEmpty();
    const QString text = incarcata ? QString() : (mesaje.isEmpty() ? QStringLiteral("Incarcare refuzata.") : mesaje.join(QStringLiteral("\n")));
    auditFactura(r.id, QStringLiteral("upload"), rasp.status, incarcata ? QStringLiteral("0") : QStringLiteral("1"), index,
                 QString(), text);
    return incarcata ? QStringLiteral("incarcata, index ") + index : text;
}

// Asks for the state of invoices that were accepted but have no final state yet. A row leaves this
// selection once interogheazaFactura stores a state other than "in prelucrare", so repeated calls
// touch only what still waits.
Rezultat Conector::stareMesaje()
{
    platform::Query q(m_bd);
    q.setSql(QStringLiteral("SELECT id, index_incarcare FROM anaf_efactura WHERE executionstatus = '0' AND "
                            "COALESCE(index_incarcare, '') <> '' AND (stare IS NULL OR upper(stare) = 'IN PRELUCRARE') "
                            "ORDER BY id"));
    q.open();
    QList<QPair<QString, QString>> randuri;
    for (q.first(); !q.eof(); q.next())
        randuri.append({q.field(QStringLiteral("id")).asString(), q.field(QStringLiteral("index_incarcare")).asString()});
    if (randuri.isEmpty())
        return {200, pagina(QStringLiteral("Nu sunt facturi care asteapta raspuns."))};
    const Setari s = citesteSetari();
    QString motiv;
    const QString token = tokenActiv(kEFactura, &motiv);
    QStringList rezultate;
    for (const auto &r : randuri) {
        if (token.isEmpty()) {
            auditFactura(r.first, QStringLiteral("stareMesaj"), 0, QStringLiteral("0"), r.second, QString(), motiv);
            rezultate << motiv;
            continue;
        }
        rezultate << interogheazaFactura(r.first, r.second, s, token);
    }
    return {200, pagina(rezultate.join(QStringLiteral("; ")))};
}

// Asks the state of one upload and, when it is final and has a download id, fetches the answer
// archive before the row is written, so that state, id and archive go in with a single UPDATE.
// Returns the state, or the error text when there is none.
QString Conector::interogheazaFactura(const QString &id, const QString &index, const Setari &s, const QString &token)
{
    const Raspuns rasp = cerereHttp("GET", s.efactura + QStringLiteral("/stareMesaj?id_incarcare=") + parametru(index),
                                    {bearer(token)}, {}, s.fisierCa, s.secunde);
    jurnal(QStringLiteral("stareMesaj factura %1: HTTP %2").arg(id).arg(rasp.status));
    QDomDocument doc;
    const QDomElement h = rasp.primit && rasp.status == 200 ? radacina(rasp.corp, kNsStare, doc) : QDomElement();
    const QString stare = h.isNull() ? QString() : h.attribute(QStringLiteral("stare"));
    if (h.isNull() || stare.isEmpty()) {
        // No state: an error of the service (no right, unknown index, daily
        // limit) or no answer. The row waits for the next query.
        const QStringList mesaje = h.isNull() ? QStringList() : erori(h, QStringLiteral("Errors"));
        const QString text = mesaje.isEmpty() ? textRaspuns(rasp) : mesaje.join(QStringLiteral("\n"));
        auditFactura(id, QStringLiteral("stareMesaj"), rasp.status, QStringLiteral("0"), index, QString(), text);
        return text;
    }
    const QString descarcare = h.attribute(QStringLiteral("id_descarcare"));
    QString arhiva;
    QString mesajEroare;
    // Any state but "in prelucrare" is taken as final, states not named in this code included.
    const bool finala = stare.compare(QLatin1String("in prelucrare"), Qt::CaseInsensitive) != 0;
    if (finala && !descarcare.isEmpty()) {
        const Raspuns zip = cerereHttp("GET", s.efactura + QStringLiteral("/descarcare?id=") + parametru(descarcare),
                                       {bearer(token)}, {}, s.fisierCa, s.secunde);
        QList<FisierArhiva> fisiere;
        // The archive is unpacked for a good state too, as a test: only one that can be read whole
        // is stored, as base64 text. Otherwise the reason goes into the audit row.
        if (zip.primit && zip.status == 200 && citesteArhivaZip(zip.corp, &fisiere)) {
            arhiva = QString::fromLatin1(zip.corp.toBase64());
            if (stare.compare(QLatin1String("nok"), Qt::CaseInsensitive) == 0)
                for (const FisierArhiva &f : fisiere) {
                    // The signature file is passed over by its name; among the others, the error
                    // list is known by the namespace of its root, whatever the file is called.
                    if (f.nume.startsWith(QLatin1String("semnatura"), Qt::CaseInsensitive))
                        continue;
                    QDomDocument e;
                    const QDomElement r = radacina(f.continut, kNsErori, e);
                    if (!r.isNull())
                        mesajEroare = erori(r, QStringLiteral("Error")).join(QStringLiteral("\n"));
                }
        } else {
            mesajEroare = QStringLiteral("Raspunsul nu a putut fi descarcat: ") + textRaspuns(zip);
        }
    }
    // The archive may be absent or hold no error list; the Errors of the state answer then serve
    // as the reason for the rejection.
    if (stare.compare(QLatin1String("nok"), Qt::CaseInsensitive) == 0 && mesajEroare.isEmpty())
        mesajEroare = erori(h, QStringLiteral("Errors")).join(QStringLiteral("\n"));
    platform::Query u(m_bd);
    // COALESCE keeps an archive stored earlier when this query brought none. index_descarcare is
    // not kept that way and becomes NULL when the answer lacks the id.
    u.setSql(QStringLiteral("UPDATE anaf_efactura SET stare = :pstare, index_descarcare = :pdescarcare, "
                            "dateresponse = now(), arhiva_raspuns = COALESCE(:parhiva, arhiva_raspuns) WHERE id = :pid"));
    u.setParam(QStringLiteral("pstare"), stare);
    u.setParam(QStringLiteral("pdescarcare"), descarcare.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(descarcare));
    u.setParam(QStringLiteral("parhiva"), arhiva.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(arhiva));
    u.setParam(QStringLiteral("pid"), id.toInt());
    u.exec();
    auditFactura(id, QStringLiteral("stareMesaj"), rasp.status, QStringLiteral("0"), index, descarcare, mesajEroare);
    return stare;
}

// --- E-transport declarations ---

void Conector::auditDeclaratie(const QString &id, const QString &uit, const QString &status, const QString &stare,
                               const QString &eroare, const QString &mesaj)
{
    // Empty texts become NULL, as in auditFactura. This history takes no HTTP code of its own;
    // after a failed call it appears inside the error text made by textRaspuns.
    auto textSauNull = [](const QString &t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); };
    platform::Query q(m_bd);
    q.setSql(QStringLiteral("INSERT INTO rot_anaf_etransport_audit (id_rot_anaf_etransport, uit, dateresponse, "
                            "executionstatus, stare, error, message) VALUES (:pid, :puit, now(), :pstatus, :pstare, "
                            ":peroare, :pmesaj)"));
    q.setParam(QStringLiteral("pid"), id.toInt());
    q.setParam(QStringLiteral("puit"), textSauNull(uit));
    q.setParam(QStringLiteral("pstatus"), textSauNull(status));
    q.setParam(QStringLiteral("pstare"), textSauNull(stare));
    q.setParam(QStringLiteral("peroare"), textSauNull(eroare));
    q.setParam(QStringLiteral("pmesaj"), textSauNull(mesaj));
    q.exec();
}

// The counterpart of trimiteFacturi, with the same split between one id and the waiting rows. The
// run without an id also skips rows without XML, which would otherwise be refused and audited each
// time; a row named by its id reaches incarcaDeclaratie, which gives the reason.
Rezultat Conector::trimiteDeclaratii(const QString &id)
{
    platform::Query q(m_bd);
    const QString coloane = QStringLiteral("SELECT id, executionstatus, blocat, uit, mesaj_xml FROM rot_anaf_etransport ");
    if (id.isEmpty())
        q.setSql(coloane + QStringLiteral("WHERE executionstatus IS NULL AND blocat IS DISTINCT FROM 1 AND "
                                          "COALESCE(mesaj_xml, '') <> '' ORDER BY id"));
    else {
        bool numar = false;
        id.toInt(&numar);
        if (!numar)
            return {400, pagina(QStringLiteral("Declaratie necunoscuta."))};
        q.setSql(coloane + QStringLiteral("WHERE id = :pid"));
        q.setParam(QStringLiteral("pid"), id.toInt());
    }
    q.open();
    QList<RandDeclaratie> randuri;
    for (q.first(); !q.eof(); q.next())
        randuri.append({q.field(QStringLiteral("id")).asString(), q.field(QStringLiteral("executionstatus")).asString().trimmed(),
                        q.field(QStringLiteral("blocat")).asInteger(), q.field(QStringLiteral("uit")).asString(),
                        q.field(QStringLiteral("mesaj_xml")).asString()});
    if (randuri.isEmpty())
        return {200, pagina(QStringLiteral("Nu sunt declaratii de trimis."))};
    const Setari s = citesteSetari();
    QString motiv;
    const QString token = tokenActiv(kETransport, &motiv);
    QStringList rezultate;
    for (const RandDeclaratie &r : randuri) {
        if (token.isEmpty()) {
            auditDeclaratie(r.id, r.uit, QString(), QString(), motiv, QString());
            rezultate << motiv;
            continue;
        }
        rezultate << incarcaDeclaratie(r, s, token);
    }
    return {200, pagina(rezultate.join(QStringLiteral("; ")))};
}

// The checks look only at the row itself, with no search for other rows as in incarcaFactura.
// trimmed() also catches XML made of blanks alone, which the <> '' test of the query lets through.
QString Conector::incarcaDeclaratie(const RandDeclaratie &r, const Setari &s, const QString &token)
{
    QString refuz;
    if (r.blocat == 1)
        refuz = QStringLiteral("Declaratia este blocata pentru trimitere.");
    else if (r.executionStatus == QLatin1String("0"))
        refuz = QStringLiteral("Declaratia a fost deja incarcata.");
    else if (r.continut.trimmed().isEmpty())
        refuz = QStringLiteral("Declaratia nu are fisier XML.");
    if (!refuz.isEmpty()) {
        auditDeclaratie(r.id, r.uit, r.executionStatus, QString(), refuz, QString());
        return refuz;
    }
    const Raspuns rasp = cerereHttp("POST", s.etransport + QStringLiteral("/upload/ETRANSP/") + parametru(m_cif)
                                                + QStringLiteral("/2"),
                                    {bearer(token), "Content-Type: application/xml"}, r.continut.toUtf8(), s.fisierCa,
                                    s.secunde);
    jurnal(QStringLiteral("upload declaratie %1: HTTP %2").arg(r.id).arg(rasp.status));
    QDomDocument doc;
    const QDomElement h = rasp.primit && rasp.status == 200 ? radacina(rasp.corp, kNsUpload, doc) : QDomElement();
    // The row is left as it was, so a declaration without a status goes again with the next run.
    if (h.isNull()) {
        const QString text = textRaspuns(rasp);
        auditDeclaratie(r.id, r.uit, QString(), QString(), text, QString());
        return text;
    }
    const QString index = h.attribute(QStringLiteral("index_incarcare"));
    const QString uit = h.attribute(QStringLiteral("UIT"));
    const bool incarcata = h.attribute(QStringLiteral("ExecutionStatus")) == QLatin1String("0") && !index.isEmpty();
    const QString text = erori(h, QStringLiteral("Errors")).join(QStringLiteral("\n"));
    platform::Query u(m_bd);
    if (incarcata) {
        // The code received goes into uit_response, and into uit only if that was empty: a row
        // with uit A and an answer with B ends with uit A and uit_response B.
        u.setSql(QStringLiteral("UPDATE rot_anaf_etransport SET executionstatus = '0', index_incarcare = :pindex, "
                                "uit_response = :puit, uit = CASE WHEN COALESCE(uit, '') = '' THEN :puit ELSE uit END, "
                                "stare = NULL, dateresponse = now() WHERE id = :pid"));
        u.setParam(QStringLiteral("pindex"), index);
        u.setParam(QStringLiteral("puit"), uit);
    } else {
        u.setSql(QStringLiteral("UPDATE rot_anaf_etransport SET executionstatus = '1', dateresponse = now() WHERE id = :pid"));
    }
    u.setParam(QStringLiteral("pid"), r.id.toInt());
    u.exec();
    auditDeclaratie(r.id, uit, incarcata ? QStringLiteral("0") : QStringLiteral("1"), QString(),
                    incarcata ? QString() : (text.isEmpty() ? QStringLiteral("Incarcare refuzata.") : text), QString());
    return incarcata ? QStringLiteral("incarcata, UIT ") + uit : text;
}

Rezultat Conector::stareMesajeEtransport()
{
    platform::Query q(m_bd);
    q.setSql(QStringLiteral("SELECT id, index_incarcare FROM rot_anaf_etransport WHERE executionstatus = '0' AND "
                            "COALESCE(index_incarcare, '') <> '' AND (stare IS NULL OR upper(stare) = 'IN PRELUCRARE') "
                            "ORDER BY id"));
    q.open();
    QList<QPair<QString, QString>> randuri;
    for (q.first(); !q.eof(); q.next())
        randuri.append({q.field(QStringLiteral("id")).asString(), q.field(QStringLiteral("index_incarcare")).asString()});
    if (randuri.isEmpty())
        return {200, pagina(QStringLiteral("Nu sunt declaratii care asteapta raspuns."))};
    const Setari s = citesteSetari();
    QString motiv;
    const QString token = tokenActiv(kETransport, &motiv);
    QStringList rezultate;
    for (const auto &r : randuri) {
        if (token.isEmpty()) {
            auditDeclaratie(r.first, QString(), QStringLiteral("0"), QString(), motiv, QString());
            rezultate << motiv;
            continue;
        }
        rezultate << interogheazaDeclaratie(r.first, r.second, s, token);
    }
    return {200, pagina(rezultate.join(QStringLiteral("; ")))};
}

// The state and the messages come in one answer, with no archive to fetch, and messages are
// audited even beside a state. An answer without a state leaves the row alone, so it is asked
// again next time.
QString Conector::interogheazaDeclaratie(const QString &id, const QString &index, const Setari &s, const QString &token)
{
    const Raspuns rasp = cerereHttp("GET", s.etransport + QStringLiteral("/stareMesaj/") + parametru(index),
                                    {bearer(token)}, {}, s.fisierCa, s.secunde);
    jurnal(QStringLiteral("stareMesaj declaratie %1: HTTP %2").arg(id).arg(rasp.status));
    QDomDocument doc;
    // Only the local name of the root is checked here, not its namespace as radacina would; for
    // anything else h stays null and leads to the empty state below.
    QDomElement h;
    if (rasp.primit && rasp.status == 200 && doc.setContent(rasp.corp, true)
        && doc.documentElement().localName() == QLatin1String("header"))
        h = doc.documentElement();
    const QString stare = h.isNull() ? QString() : h.attribute(QStringLiteral("stare"));
    const QStringList mesaje = h.isNull() ? QStringList() : erori(h, QStringLiteral("Errors"));
    if (stare.isEmpty()) {
        const QString text = mesaje.isEmpty() ? textRaspuns(rasp) : mesaje.join(QStringLiteral("\n"));
        auditDeclaratie(id, QString(), QStringLiteral("0"), QString(), text, QString());
        return text;
    }
    platform::Query u(m_bd);
    u.setSql(QStringLiteral("UPDATE rot_anaf_etransport SET stare = :pstare, dateresponse = now() WHERE id = :pid"));
    u.setParam(QStringLiteral("pstare"), stare);
    u.setParam(QStringLiteral("pid"), id.toInt());
    u.exec();
    auditDeclaratie(id, QString(), QStringLiteral("0"), stare, mesaje.join(QStringLiteral("\n")), QString());
    return stare;
}

// --- OAuth ---

Rezultat Conector::cerereToken(const QString &serviciu, const QString &clientId, const QString &secret,
                               const QByteArray &formular, QString *eroare, TokenPrimit *token)
{
    // Both grants pass through here, the first token and its renewal; the caller supplies the form
    // body and finds token filled on status 200. On failure token is untouched and the result is a
    // finished page with 502.
    const Setari s = citesteSetari();
    // Both halves are percent-encoded before they are joined, so a colon inside one is not taken
    // for the separator: id a:b with secret c gives a%3Ab:c, which then goes into base64.
    const QByteArray acces = QByteArray(parametru(clientId) + ':' + parametru(secret)).toBase64();
    const Raspuns r = cerereHttp("POST", s.serverOAuth + QStringLiteral("/anaf-oauth2/v1/token"),
                                 {"Authorization: Basic " + acces, "Content-Type: application/x-www-form-urlencoded"},
                                 formular, s.fisierCa, s.secunde);
    jurnal(QStringLiteral("token %1: HTTP %2").arg(serviciu).arg(r.status));
    const QJsonObject o = QJsonDocument::fromJson(r.corp).object();
    // A 200 without an access_token is a failure too; a body that is not JSON gives an empty
    // object and ends here as well.
    if (!r.primit || r.status != 200 || o.value(QLatin1String("access_token")).toString().isEmpty()) {
        *eroare = textRaspuns(r);
        return {502, pagina(QStringLiteral("Tokenul nu a fost obtinut: ") + *eroare)};
    }
    token->accessToken = o.value(QLatin1String("access_token")).toString();
    token->refreshToken = o.value(QLatin1String("refresh_token")).toString();
    token->tokenType = o.value(QLatin1String("token_type")).toString();
    token->scope = o.value(QLatin1String("scope")).toString();
    token->expiresIn = o.value(QLatin1String("expires_in")).toVariant().toLongLong();
    return {200, {}};
}

// Takes the code brought back by the browser: uses up the state, finds the client's configuration,
// exchanges the code for tokens and stores them as a new row. The order matters, since the client
// id comes from the state row and not from the request.
Rezultat Conector::primesteCodAutorizare(const QString &serviciu, const QString &cod, const QString &stare)
{
    // Only a state drawn by the settings window of this company, once and
    // within the hour, is taken: another site cannot slip in a code of its own.
    platform::Query st(m_bd);
    // DELETE with RETURNING checks and removes the state in one statement, so two requests with
    // the same state cannot both get a row. It runs before the code is looked at, so a failed
    // attempt also uses up the state and the user has to start again.
    st.setSql(QStringLiteral("DELETE FROM anaf_oauth_stare WHERE stare = :pstare AND serviciu = :pserviciu AND "
                             "created_date > now() - interval '1 hour' RETURNING client_id"));
    st.setParam(QStringLiteral("pstare"), stare);
    st.setParam(QStringLiteral("pserviciu"), serviciu);
    st.open();
    if (stare.isEmpty() || cod.isEmpty() || st.isEmpty())
        return {400, pagina(QStringLiteral("Cerere de autorizare necunoscuta sau expirata. Generati din nou tokenul."))};
    const QString clientId = st.field(QStringLiteral("client_id")).asString();
    platform::Query c(m_bd);
    c.setSql(QStringLiteral("SELECT client_secret, callback_url FROM anaf_config WHERE client_id = :pclient AND "
                            "serviciu = :pserviciu ORDER BY id DESC"));
    c.setParam(QStringLiteral("pclient"), clientId);
    c.setParam(QStringLiteral("pserviciu"), serviciu);
    c.open();
    if (c.isEmpty())
        return {400, pagina(QStringLiteral("Configurarea clientului nu mai exista."))};
    const QString secretStocat = c.field(QStringLiteral("client_secret")).asString();
    const QString callback = c.field(QStringLiteral("callback_url")).asString();
    const QByteArray formular = "grant_type=authorization_code&code=" + parametru(cod) + "&redirect_uri="
                                + parametru(callback) + "&token_content_type=jwt";
    QString eroare;
    TokenPrimit t;
    const Rezultat r = cerereToken(serviciu, clientId, inClar(secretStocat), formular, &eroare, &t);
    if (r.status != 200)
        return r;
    platform::Query i(m_bd);
    // Older token rows stay; tokenActiv prefers this one because its update_at is now. aplicatia
    // and serviciu get the same value, and aplicatia is the column the token lookups use.
    i.setSql(QStringLiteral("INSERT INTO anaf_token (aplicatia, serviciu, client_id, client_secret, callback_url, "
                            "access_token, refresh_token, token_type, scope, created_on, update_at, expires_in, username, "
                            "ip) VALUES (:pserviciu, :pserviciu, :pclient, :psecret, :pcallback, :pacces, :preinnoire, "
                            ":ptip, :pscope, now(), now(), :pexpira, current_user, '127.0.0.1')"));
    i.setParam(QStringLiteral("pserviciu"), serviciu);
    i.setParam(QStringLiteral("pclient"), clientId);
    // An encrypted secret is copied as stored; one still in plain text is encrypted on the way, so
    // the token row does not carry it in clear.
    i.setParam(QStringLiteral("psecret"), secretStocat.startsWith(QLatin1String("v1:")) ? secretStocat : protejat(secretStocat));
    i.setParam(QStringLiteral("pcallback"), callback);
    i.setParam(QStringLiteral("pacces"), protejat(t.accessToken));
    i.setParam(QStringLiteral("preinnoire"), protejat(t.refreshToken));
    i.setParam(QStringLiteral("ptip"), t.tokenType);
    i.setParam(QStringLiteral("pscope"), t.scope);
    i.setParam(QStringLiteral("pexpira"), t.expiresIn);
    i.exec();
    return {200, pagina(QStringLiteral("Tokenul pentru ") + serviciu + QStringLiteral(" a fost generat. Puteti inchide "
                                                                                     "aceasta fereastra."))};
}

// Renews the newest token that has a refresh token. Unlike tokenActiv it does not compare the
// time, so an access token past its life can still be renewed, while a revoked one, with
// expires_in 0, is not found.
Rezultat Conector::reinnoiesteToken(const QString &serviciu)
{
    platform::Query q(m_bd);
    q.setSql(QStringLiteral("SELECT ctid::text AS rand, client_id, client_secret, refresh_token FROM anaf_token WHERE "
                            "upper(aplicatia) = upper(:pserviciu) AND expires_in > 0 AND COALESCE(refresh_token, '') <> '' "
                            "ORDER BY update_at DESC"));
    q.setParam(QStringLiteral("pserviciu"), serviciu);
    q.open();
    if (q.isEmpty())
        return {404, pagina(QStringLiteral("Nu exista token de prelungit pentru ") + serviciu)};
    // ctid is PostgreSQL's physical place of the row and changes when the row is updated, so it
    // names the row for this call only and must not be kept for a later one.
    const QString rand = q.field(QStringLiteral("rand")).asString();
    const QString clientId = q.field(QStringLiteral("client_id")).asString();
    const QString secret = inClar(q.field(QStringLiteral("client_secret")).asString());
    const QString reinnoire = inClar(q.field(QStringLiteral("refresh_token")).asString());
    const QByteArray formular = "grant_type=refresh_token&refresh_token=" + parametru(reinnoire) + "&token_content_type=jwt";
    QString eroare;
    TokenPrimit t;
    const Rezultat r = cerereToken(serviciu, clientId, secret, formular, &eroare, &t);
    if (r.status != 200)
        return r;
    platform::Query u(m_bd);
    u.setSql(QStringLiteral("UPDATE anaf_token SET access_token = :pacces, refresh_token = :preinnoire, "
                            "expires_in = :pexpira, update_at = now() WHERE ctid = CAST(:prand AS tid)"));
    u.setParam(QStringLiteral("pacces"), protejat(t.accessToken));
    // OAuth lets the server leave out a new refresh token; the old one is then stored again,
    // otherwise the next renewal would have nothing to send.
    u.setParam(QStringLiteral("preinnoire"), protejat(t.refreshToken.isEmpty() ? reinnoire : t.refreshToken));
    u.setParam(QStringLiteral("pexpira"), t.expiresIn);
    u.setParam(QStringLiteral("prand"), rand);
    u.exec();
    return {200, pagina(QStringLiteral("Tokenul a fost prelungit."))};
}

// The parameter must be the value as it stands in the access_token column, encrypted or not,
// because the match is made on the stored text; inClar then gives the form sent to the server.
Rezultat Conector::revocaToken(const QString &token)
{
    platform::Query q(m_bd);
    q.setSql(QStringLiteral("SELECT ctid::text AS rand, aplicatia, client_id, client_secret, access_token FROM anaf_token "
                            "WHERE access_token = :ptoken"));
    q.setParam(QStringLiteral("ptoken"), token);
    q.open();
    if (token.isEmpty() || q.isEmpty())
        return {404, pagina(QStringLiteral("Token necunoscut."))};
    const Setari s = citesteSetari();
    const QString clientId = q.field(QStringLiteral("client_id")).asString();
    const QString secret = inClar(q.field(QStringLiteral("client_secret")).asString());
    const QString acces = inClar(q.field(QStringLiteral("access_token")).asString());
    const QByteArray autentificare = QByteArray(parametru(clientId) + ':' + parametru(secret)).toBase64();
    const Raspuns r = cerereHttp("POST", s.serverOAuth + QStringLiteral("/anaf-oauth2/v1/revoke"),
                                 {"Authorization: Basic " + autentificare, "Content-Type: application/x-www-form-urlencoded"},
                                 "token=" + parametru(acces) + "&token_type_hint=access_token", s.fisierCa, s.secunde);
    jurnal(QStringLiteral("revoke: HTTP %1").arg(r.status));
    // The server is asked first and the row marked only after its 200; marked earlier, a failed
    // call would leave a token still valid at the server but dead here.
    if (!r.primit || r.status != 200)
        return {502, pagina(QStringLiteral("Tokenul nu a fost revocat: ") + textRaspuns(r))};
    platform::Query u(m_bd);
    // The row stays, with a life of 0; tokenActiv and reinnoiesteToken both demand expires_in > 0
    // and so pass it over.
    u.setSql(QStringLiteral("UPDATE anaf_token SET expires_in = 0 WHERE ctid = CAST(:prand AS tid)"));
    u.setParam(QStringLiteral("prand"), q.field(QStringLiteral("rand")).asString());
    u.exec();
    return {200, pagina(QStringLiteral("Tokenul a fost revocat."))};
}

} // namespace vireltum
