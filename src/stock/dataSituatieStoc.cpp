/*
 * Fills a box with a date picked in the calendar, after switching the program-wide date format to
 * the dotted form, which stays in force afterwards.
 */
#include "stock/dataSituatieStoc.h"

#include "app/calendar.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QDate>
#include <QLineEdit>

void alegeDataSituatieStoc(QLineEdit *caseta)
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    platform::ui::showModal(calendarFM());
    caseta->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}
