#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vireltum {

// One answer of a server of the tax authority. primit is false when no HTTP
// answer came at all (refused certificate, time-out, no route): eroare says why.
struct Raspuns
{
    bool primit = false;
    long status = 0;
    QByteArray corp;
    QString eroare;
};

// A synchronous request through libcurl. The server's certificate is always
// verified, against fisierCa alone when it is given, else against the
// system's store. Headers are "Name: value" lines; they are never logged.
Raspuns cerereHttp(const QByteArray &metoda, const QString &adresa, const QList<QByteArray> &antete,
                   const QByteArray &corp, const QString &fisierCa, int secunde);

} // namespace vireltum
