#pragma once

#include <QByteArray>
#include <QString>

namespace platform::net {

// The outcome of one request. ok is true only for a complete answer with an
// HTTP status below 400 (or a file that could be read, for file: addresses).
struct HttpResult
{
    bool ok = false;
    long status = 0;    // HTTP status; 0 when no answer came
    QString errorText;  // why it failed (transfer error or "HTTP <status>")
    QByteArray body;    // the answer, for get()
};

// Synchronous GET of an address (http, https or file). Certificates are
// verified; redirects are followed.
HttpResult get(const QString &url, int timeoutSeconds = 30);

// Downloads an address into a file, replacing it. On failure the file is
// removed, so a partial download is never left behind.
HttpResult download(const QString &url, const QString &filePath, int timeoutSeconds = 300);

// libcurl's process-wide set-up, done once before the first transfer (of any
// protocol) and undone at exit.
void ensureCurl();

} // namespace platform::net
