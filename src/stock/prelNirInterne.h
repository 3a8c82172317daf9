#pragma once

// Small helpers shared by the modules of the goods-received note window and
// the print of a saved note.

#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <QString>

namespace prelnir {

// Nothing but blanks.
inline bool gol(const QString &text)
{
    return text.trimmed().isEmpty();
}

inline bool gol(const QLineEdit *e)
{
    return gol(e->text());
}

// A message with only OK, titled "Atentie" unless given another title.
inline void mesajAtentie(const QString &text, const QString &titlu = QStringLiteral("Atentie"),
                         platform::ui::Icon icon = platform::ui::Icon::None)
{
    platform::ui::message(text, titlu, icon);
}

} // namespace prelnir
