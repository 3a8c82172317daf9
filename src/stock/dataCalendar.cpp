#include "stock/dataCalendar.h"

#include "app/calendar.h"
#include "platform/ui/dialogs.h"

#include <QDate>
#include <QLineEdit>

QString dataDinCalendar()
{
    platform::ui::showModal(calendarFM());
    return calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
}

void alegeDataInCaseta(QLineEdit *caseta)
{
    caseta->setText(dataDinCalendar());
}
