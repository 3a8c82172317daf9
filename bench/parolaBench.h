#pragma once

// The benchmark scripts start a throw-away server and pass the password file
// of its superuser in MERIVALTO_BENCH_PASSFILE (lines host:port:db:user:password).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

inline QString parola()
{
    QFile f(qEnvironmentVariable("MERIVALTO_BENCH_PASSFILE"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() >= 5 && parts[3] == "postgres")
            return QString::fromUtf8(line.mid(line.indexOf("postgres:") + 9)).trimmed();
    }
    return QString();
}
