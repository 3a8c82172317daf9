/*
 * Fills the date boxes of a period from the calendar window: one function hooks a modal pick to
 * each box, the other writes the calendar's current date at once, both as dd.MM.yyyy.
 */
#include "invoicing/perioadaCalendar.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QLineEdit>

namespace {

void alegeDataDinCalendar(QLineEdit *camp)
{
    platform::ui::showModal(calendarFM());
    camp->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace

void leagaPerioadaLaCalendar(platform::ui::Form *fereastra, QLineEdit *dela, QLineEdit *panala)
{
    // camp is captured by value because the handlers run long after the loop variable is gone.
    for (QLineEdit *camp : {dela, panala}) {
        interfata::laClick(camp, [camp] { alegeDataDinCalendar(camp); });
        fereastra->onKeyPress(camp, [camp](QChar &k) {
            k = QChar();
            alegeDataDinCalendar(camp);
        });
    }
}

void completeazaPerioadaAzi(QLineEdit *dela, QLineEdit *panala)
{
    if (dela->text().trimmed().isEmpty() || panala->text().trimmed().isEmpty()) {
        const QString azi = calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
        dela->setText(azi);
        panala->setText(azi);
    }
}
