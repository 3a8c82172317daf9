/*
 * Sends one blocking HTTP request through libcurl and hands back the status and body, or the
 * reason why no answer came. Calls share only the global libcurl set-up, as a call makes its own
 * handle. Redirects are not followed, and primit is true for a 404 or 500 as well, so callers must
 * look at status too.
 */
#include "connector/clientHttp.h"

#include <curl/curl.h>

namespace vireltum {

namespace {

// libcurl delivers the body in pieces without a closing zero; returning fewer bytes than given
// would make it abort the transfer.
size_t adauga(char *date, size_t marime, size_t numar, void *tinta)
{
    static_cast<QByteArray *>(tinta)->append(date, static_cast<qsizetype>(marime * numar));
    return marime * numar;
}

struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

} // namespace

Raspuns cerereHttp(const QByteArray &metoda, const QString &adresa, const QList<QByteArray> &antete,
                   const QByteArray &corp, const QString &fisierCa, int secunde)
{
    static CurlGlobal global;
    Raspuns r;
    CURL *curl = curl_easy_init();
    if (!curl) {
        r.eroare = QStringLiteral("libcurl nu a putut fi initializat");
        return r;
    }
    char eroare[CURL_ERROR_SIZE] = {0};
    const QByteArray url = adresa.toUtf8();
    const QByteArray ca = fisierCa.toLocal8Bit();
    curl_slist *lista = nullptr;
    for (const QByteArray &a : antete)
        lista = curl_slist_append(lista, a.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!fisierCa.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    // Connecting gets at most 15 seconds of the total: 60 gives 15 and 60, 5 gives 5 and 5.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(qMin(secunde, 15)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(secunde));
    // No signals for time-outs, since requests run in worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, eroare);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, adauga);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.corp);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vireltum");
    if (lista)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista);
    if (metoda == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so corp must live until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, corp.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corp.size()));
    }
    const CURLcode cod = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_slist_free_all(lista);
    curl_easy_cleanup(curl);
    if (cod != CURLE_OK) {
        // A transfer cut off midway may have left a status and part of a body; both are dropped.
        r.status = 0;
        r.corp.clear();
        r.eroare = QString::fromUtf8(eroare[0] ? eroare : curl_easy_strerror(cod));
        return r;
    }
    r.primit = true;
    return r;
}

} // namespace vireltum
