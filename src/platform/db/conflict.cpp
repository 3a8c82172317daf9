/*
 * Recognises these failures from the error's message alone, by their SQLSTATE codes or by the
 * server's English wording in either letter case.
 */
#include "platform/db/conflict.h"

#include "platform/db/dberror.h"

namespace platform {

bool isTransactionConflict(const DbError &error)
{
    const QString text = error.message();
    return text.contains(QLatin1String("40P01")) || text.contains(QLatin1String("40001"))
        || text.contains(QLatin1String("deadlock detected"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("could not serialize access"), Qt::CaseInsensitive);
}

} // namespace platform
