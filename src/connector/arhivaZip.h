#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vireltum {

struct FisierArhiva
{
    QString nume;
    QByteArray continut;
};

// The files of a zip archive (stored or deflated entries), read through its
// central directory. False when the archive is damaged or uses another method.
bool citesteArhivaZip(const QByteArray &arhiva, QList<FisierArhiva> *fisiere);

} // namespace vireltum
