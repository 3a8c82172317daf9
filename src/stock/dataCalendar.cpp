/*
 * Turns a date picked in the shared calendar window into dd.MM.yyyy text, either for a box or to
 * correct a document's date. The calendar is shown modally and its date is read once it has
 * closed. The correction then passes the date in SQL form to the caller's write function and
 * reports the outcome.
 */
#include "stock/dataCalendar.h"

#include "app/calendar.h"
#include "common/utility.h"
#include "platform/ui/dialogs.h"
#include "stock/sqlCuParametri.h"

#include <QDate>
#include <QLineEdit>

#include <exception>

QString dataDinCalendar()
{
    platform::ui::showModal(calendarFM());
    return calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
}

void alegeDataInCaseta(QLineEdit *caseta)
{
    caseta->setText(dataDinCalendar());
}

bool corecteazaDataDocument(const QString &intrebare, const std::function<void(const QString &dataSql)> &scrie)
{
    using platform::ui::Icon;
    platform::ui::showModal(calendarFM());
    // The question comes after the pick, and an answer other than Yes leaves with nothing written.
    if (platform::ui::ask(
            {QStringLiteral("Mesaj"), intrebare, Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return false;
    const QString data
        = utilityFM()->convertesteDataPentruSql(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    // A std::exception from scrie is shown and becomes false, so the caller learns of a failure
    // from the result.
    try {
        scrie(data);
    } catch (const std::exception &e) {
        platform::ui::message(QStringLiteral("Modificare data NEREALIZATA!\r\n") + sqlstoc::textEroare(e),
                              QStringLiteral("Atentie"), Icon::Warning);
        return false;
    }
    platform::ui::message(QStringLiteral("Data a fost modificata cu SUCCES!\r\n\r\nATENTIE - daca lucrati cu stocuri "
                                         "dupa metoda FIFO\r\nva recomandam sa rulati REFACERE STOC din fereastra "
                                         "Gestiune->STOC ."),
                          QStringLiteral("Mesaj"));
    return true;
}
