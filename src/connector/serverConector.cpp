#include "connector/serverConector.h"

#include "connector/vireltum.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"

#include <QFile>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace vireltum {

namespace {

// The PEM text is built in memory first, so a failed encoding does not touch the file. For a key
// the access rights are narrowed before its bytes are written. date points into the BIO, which is
// why the BIO is freed last.
bool scriePem(const QString &cale, const std::function<int(BIO *)> &scrie, bool privat)
{
    BIO *bio = BIO_new(BIO_s_mem());
    const bool ok = scrie(bio) == 1;
    char *date = nullptr;
    const long lungime = BIO_get_mem_data(bio, &date);
    QFile f(cale);
    bool scris = false;
    if (ok && f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (privat)
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        scris = f.write(date, lungime) == lungime;
    }
    BIO_free(bio);
    return scris;
}

} // namespace

bool asiguraCertificat(const QString &fisierCertificat, const QString &fisierCheie, QString *eroare)
{
    // An existing pair is kept without a look at its content or expiry. If one file is missing
    // both are made anew, since a key and a certificate fit only together.
    if (QFile::exists(fisierCertificat) && QFile::exists(fisierCheie))
        return true;
    EVP_PKEY *cheie = EVP_RSA_gen(2048);
    X509 *x = X509_new();
    bool ok = cheie && x;
    if (ok) {
        // Versions count from 0, so 2 is X.509 v3, the one that allows the extensions added below.
        X509_set_version(x, 2);
        unsigned char serie[16];
        QFile aleator(QStringLiteral("/dev/urandom"));
        aleator.open(QIODevice::ReadOnly);
        aleator.read(reinterpret_cast<char *>(serie), sizeof serie);
        serie[0] &= 0x7f;
        BIGNUM *bn = BN_bin2bn(serie, sizeof serie, nullptr);
        BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
        BN_free(bn);
        // Starts an hour back, so that a slightly slow clock does not find the certificate not yet
        // valid.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 10L * 365 * 24 * 3600);
        X509_set_pubkey(x, cheie);
        X509_NAME *nume = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(nume, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        X509_NAME_add_entry_by_txt(nume, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Vireltum"), -1, -1, 0);
        X509_set_issuer_name(x, nume);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        for (const auto &[nid, valoare] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                           std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                           std::pair{NID_key_usage, "critical,digitalSignature,keyEncipherment,keyCertSign"}}) {
            X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valoare);
            ok = ok && ext && X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers the fields and extensions set above.
        ok = ok && X509_sign(x, cheie, EVP_sha256()) > 0;
    }
    ok = ok && scriePem(fisierCheie, [cheie](BIO *b) { return PEM_write_bio_PrivateKey(b, cheie, nullptr, nullptr, 0, nullptr, nullptr); }, true)
         && scriePem(fisierCertificat, [x](BIO *b) { return PEM_write_bio_X509(b, x); }, false);
    X509_free(x);
    EVP_PKEY_free(cheie);
    // Both files go, as a half-written one would pass the existence test at the next start.
    if (!ok) {
        QFile::remove(fisierCertificat);
        QFile::remove(fisierCheie);
        *eroare = QStringLiteral("Certificatul conectorului nu a putut fi creat in ") + fisierCertificat;
    }
    return ok;
}

struct ServerConector::Impl
{
    ParametriServer p;
    std::unique_ptr<httplib::SSLServer> server;
    // One company connection for each worker thread that served a call
    // (a connection belongs to the thread that made it); calls run one at a time.
    std::map<std::thread::id, std::unique_ptr<platform::Database>> conexiuni;
    std::mutex lucru;

    // Runs fa for one request under the lock from start to finish, its calls to remote servers
    // included, so other requests wait meanwhile. A closed connection is opened again before use.
    // The map entry is created before size() is read, so the first connection is named vireltum-1.
    void raspunde(httplib::Response &res, const std::function<Rezultat(Conector &)> &fa)
    {
        std::lock_guard<std::mutex> blocare(lucru);
        Rezultat r;
        try {
            std::unique_ptr<platform::Database> &bd = conexiuni[std::this_thread::get_id()];
            if (!bd || !bd->isOpen()) {
                bd = std::make_unique<platform::Database>(QStringLiteral("vireltum-%1").arg(conexiuni.size()));
                bd->setParams(p.sursaDate, p.utilizator, p.parola);
                bd->open();
            }
            Conector c(*bd, p.cif);
            r = fa(c);
        } catch (const platform::DbError &e) {
            std::fprintf(stderr, "vireltum: eroare baza de date: %s\n", e.message().toLocal8Bit().constData());
            r = {500, QStringLiteral("Eroare la baza de date: ") + e.message()};
        } catch (const std::exception &e) {
            r = {500, QString::fromLocal8Bit(e.what())};
        }
        res.status = r.status;
        res.set_content(r.text.toStdString(), "text/html; charset=utf-8");
    }
};

ServerConector::ServerConector(const ParametriServer &p)
    : d(std::make_unique<Impl>())
{
    d->p = p;
    d->server = std::make_unique<httplib::SSLServer>(p.fisierCertificat.toLocal8Bit().constData(),
                                                     p.fisierCheie.toLocal8Bit().constData());
    httplib::SSLServer &s = *d->server;
    // A caller's idle connection (the status probe, a kept-alive browser
    // connection) holds a worker while it waits: several serve, one works.
    s.new_task_queue = [] { return new httplib::ThreadPool(4); };
    s.set_keep_alive_timeout(2);
    auto text = [](const httplib::Request &req, const char *nume) {
        return QString::fromStdString(req.get_param_value(nume));
    };
    // The handlers keep the plain Impl pointer, which stays valid because d owns both Impl and the
    // server. text is captured by value, as the constructor's local is gone when a request comes;
    // the inner lambdas may use references because raspunde calls them before it returns.
    Impl *i = d.get();
    s.Get("/factura", [i, text](const httplib::Request &req, httplib::Response &res) {
        i->raspunde(res, [&](Conector &c) { return c.primesteCodAutorizare(kEFactura, text(req, "code"), text(req, "state")); });
    });
    s.Get("/etransport", [i, text](const httplib::Request &req, httplib::Response &res) {
        i->raspunde(res, [&](Conector &c) { return c.primesteCodAutorizare(kETransport, text(req, "code"), text(req, "state")); });
    });
    s.Get("/refreshTokenVoid", [i, text](const httplib::Request &req, httplib::Response &res) {
        i->raspunde(res, [&](Conector &c) { return c.reinnoiesteToken(text(req, "serviciu")); });
    });
    s.Get("/revokeTokenVoid", [i, text](const httplib::Request &req, httplib::Response &res) {
        i->raspunde(res, [&](Conector &c) { return c.revocaToken(text(req, "token")); });
    });
    // A missing parameter reads as an empty string, so a call without id means the waiting
    // invoices, not an error.
    s.Get("/trimiteFacturiVoid", [i, text](const httplib::Request &req, httplib::Response &res) {
        i->raspunde(res, [&](Conector &c) { return c.trimiteFacturi(text(req, "id")); });
    });
    s.Get("/stareMesajeVoid", [i](const httplib::Request &, httplib::Response &res) {
        i->raspunde(res, [](Conector &c) { return c.stareMesaje(); });
    });
    s.Get("/etransport/trimiteDeclaratiiVoid", [i, text](const httplib::Request &req, httplib::Response &res) {
        i->raspunde(res, [&](Conector &c) { return c.trimiteDeclaratii(text(req, "id")); });
    });
    s.Get("/etransport/stareMesajeVoid", [i](const httplib::Request &, httplib::Response &res) {
        i->raspunde(res, [](Conector &c) { return c.stareMesajeEtransport(); });
    });
}

ServerConector::~ServerConector()
{
    opreste();
}

// Must succeed before ruleaza, which listens on the socket bound here. Binding apart from
// listening lets the caller report a busy port and stop.
bool ServerConector::leaga(QString *eroare)
{
    if (!d->server->is_valid()) {
        *eroare = QStringLiteral("Certificatul sau cheia conectorului nu pot fi citite.");
        return false;
    }
    // The loopback address only: the connector is never reachable from the network.
    if (!d->server->bind_to_port("127.0.0.1", d->p.port)) {
        *eroare = QStringLiteral("Portul %1 al adresei 127.0.0.1 este ocupat (conectorul ruleaza deja?).").arg(d->p.port);
        return false;
    }
    return true;
}

void ServerConector::ruleaza()
{
    d->server->listen_after_bind();
}

// May be called more than once: the watcher thread in main and the destructor both do so.
void ServerConector::opreste()
{
    if (d->server)
        d->server->stop();
}

} // namespace vireltum
