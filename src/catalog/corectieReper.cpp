/*
 * Small helpers for dialogs that edit numbers: read-only boxes, a button row, a key filter,
 * message boxes and text-to-number conversion. They keep no state of their own; filtreazaNumar
 * changes the caller's key in place, and numar applies the separators before it converts.
 */
#include "catalog/corectieReper.h"

#include "catalog/reguliPret.h"
#include "common/utility.h"
#include "platform/ui/dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace corectieReper {

QLineEdit *campCitire(QWidget *parinte)
{
    auto *e = new QLineEdit(parinte);
    e->setReadOnly(true);
    return e;
}

QBoxLayout *bareButoane(QPushButton *salveaza, QPushButton *iesire)
{
    // The layout has no parent yet, so the caller must add it to a window's layout, which then
    // owns it.
    auto *b = new QHBoxLayout;
    b->addWidget(salveaza);
    b->addStretch();
    b->addWidget(iesire);
    return b;
}

bool filtreazaNumar(QChar &k, const QString &text)
{
    if (k == QLatin1Char('\r') || k == QLatin1Char('\n')) {
        k = QChar();
        return true;
    }
    // Changed before the test below, so a typed 1.5 becomes 1,5 without a message.
    if (k == QLatin1Char('.'))
        k = QLatin1Char(',');
    if (k.isDigit() || k == QLatin1Char(',') || k == QLatin1Char('-') || k == QChar(8))
        return false;
    platform::ui::message(text, QStringLiteral("Mesaj"), platform::ui::Icon::None);
    k = QChar();
    return false;
}

void mesaj(const QString &text, const QString &titlu)
{
    platform::ui::message(text, titlu, platform::ui::Icon::None);
}

bool intreabaDa(const QString &text, const QString &titlu, bool implicitDa)
{
    platform::ui::DialogRequest r;
    r.caption = titlu;
    r.text = text;
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    r.defaultButton = implicitDa ? platform::ui::Yes : platform::ui::No;
    // An answer other than Yes gives false.
    return platform::ui::ask(r) == platform::ui::Yes;
}

double numar(const QString &text)
{
    reguliPret::aplicaSeparatori();
    return utilityFM()->textInNumar(text);
}

} // namespace corectieReper
