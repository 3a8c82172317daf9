#pragma once

#include <QString>

// The table in which a list is kept for the user under a name ("temporar" +
// name + user name, in lower case; quoted when the user name needs it): the
// one the helper module's list save and restore use.
QString numeTabelaTemporara(const QString &nume);
