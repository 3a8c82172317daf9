/*
 * Runs one blocking libcurl transfer per call on a fresh handle and reports it as an HttpResult.
 * get() and download() share perform() and differ in the write callback and its target: a byte
 * array in memory, or a file that is already open. A transfer error is looked at first, then the
 * status, and ok is set once both have passed.
 */
#include "platform/net/http.h"

#include <QFile>

#include <curl/curl.h>

namespace platform::net {

namespace {

struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

size_t appendToBuffer(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

size_t appendToFile(char *data, size_t size, size_t count, void *target)
{
    auto *file = static_cast<QFile *>(target);
    // A count other than the one offered makes libcurl abort the transfer, so a failed write ends
    // it as a transfer error.
    const qint64 written = file->write(data, static_cast<qint64>(size * count));
    return written < 0 ? 0 : static_cast<size_t>(written);
}

using WriteFunction = size_t (*)(char *, size_t, size_t, void *);

HttpResult perform(const QString &url, int timeoutSeconds, WriteFunction write, void *target)
{
    ensureCurl();
    HttpResult result;
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.errorText = QStringLiteral("libcurl could not be initialised");
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, target);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Merivalto");
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        // The buffer stays empty when libcurl has no detail to give; the general text for the code
        // is used then.
        result.errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        return result;
    }
    // To libcurl a 404 is a completed transfer, so the status is checked here; a file: address
    // leaves it at 0 and passes.
    if (result.status >= 400) {
        result.errorText = QStringLiteral("HTTP %1").arg(result.status);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

void ensureCurl()
{
    static CurlGlobal global;
}

HttpResult get(const QString &url, int timeoutSeconds)
{
    QByteArray body;
    HttpResult result = perform(url, timeoutSeconds, appendToBuffer, &body);
    // Filled on failure too, so the page sent with a 404 can still be read.
    result.body = body;
    return result;
}

HttpResult download(const QString &url, const QString &filePath, int timeoutSeconds)
{
    QFile file(filePath);
    // Opened before the request, so a path that cannot be written costs no transfer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        HttpResult result;
        result.errorText = file.errorString();
        return result;
    }
    HttpResult result = perform(url, timeoutSeconds, appendToFile, &file);
    // Closed before the removal, as Windows does not delete an open file.
    file.close();
    if (!result.ok)
        QFile::remove(filePath);
    return result;
}

} // namespace platform::net
