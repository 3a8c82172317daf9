#pragma once

#include "platform/ui/dialogs.h"

#include <QString>

// The whole number typed in a settings box, spaces around it ignored; on
// anything else the error box names the text and the value is not to be used.
inline bool campIntreg(const QString &text, int &valoare)
{
    bool ok = false;
    valoare = text.trimmed().toInt(&ok);
    if (!ok)
        platform::ui::error(QStringLiteral("'") + text.trimmed() + QStringLiteral("' is not a valid integer value"),
                            QStringLiteral("Eroare"));
    return ok;
}
