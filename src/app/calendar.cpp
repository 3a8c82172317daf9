/*
 * Shows a month view, lets the user pick one day and keeps it for the caller to read. FormShow
 * decides which day is selected at opening, "O K" or a double click closes with Accepted, and
 * FormClose corrects the day against the limit stored for the user. The date lives only in the
 * calendar widget, so citesteData gives the corrected value only once the window has closed.
 */
#include "app/calendar.h"

#include "app/principal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/instances.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QVBoxLayout>

TcalendarFM::TcalendarFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("calendarFM"));
    setWindowTitle(QStringLiteral("Calendar"));
    auto *layout = new QVBoxLayout(this);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setGridVisible(true);
    okBB = new QPushButton(QStringLiteral("O K"), this);
    layout->addWidget(MonthCalendar1);
    layout->addWidget(okBB);
    // A double click (or Enter) on a day acts as "O K".
    connect(MonthCalendar1, &QCalendarWidget::activated, this, [this] { okBBClick(); });
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
}

TcalendarFM::~TcalendarFM() = default;

TcalendarFM *calendarFM()
{
    return platform::ui::instance<TcalendarFM>();
}

QDate TcalendarFM::citesteData()
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    return MonthCalendar1->selectedDate();
}

void TcalendarFM::FormShow()
{
    // When the reset is skipped, the widget still holds the day left by the previous showing.
    if (!pastreazaData && principalFM()->optiune93 == 0)
        MonthCalendar1->setSelectedDate(QDate::currentDate());
    MonthCalendar1->setFocus();
}

void TcalendarFM::okBBClick()
{
    setModalResult(QDialog::Accepted);
}

void TcalendarFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // The limit is applied whichever way the window closes, and the flag is then cleared so that
    // it serves one showing only.
    aplicaLimitaData();
    pastreazaData = false;
}

void TcalendarFM::aplicaLimitaData()
{
    TprincipalFM *p = principalFM();
    if (!p->esteConectat || !p->facturareDB.isOpen())
        return;
    // The user's working-date limit: a fixed earliest date, or a number of
    // days back from today.
    QDate limita;
    try {
        platform::Query q(p->facturareDB);
        // A fixed date wins over a day count. With nrzile = 5 on 15 March the limit is 10 March;
        // with both columns null, or no row for the user, limita stays invalid and the date is not
        // moved.
        q.setSql(QStringLiteral("SELECT CASE WHEN datalimita IS NOT NULL THEN datalimita "
                                "WHEN nrzile IS NOT NULL THEN CAST(current_date - nrzile AS date) END AS limita "
                                "FROM dreptdatauser WHERE username = :puser"));
        q.setParam(QStringLiteral("puser"), p->numeUtilizator);
        q.open();
        if (!q.isEmpty() && !q.field(QStringLiteral("limita")).isNull())
            limita = q.field(QStringLiteral("limita")).asDate();
    } catch (const platform::DbError &) {
        return;
    }
    if (limita.isValid() && MonthCalendar1->selectedDate() < limita)
        MonthCalendar1->setSelectedDate(limita);
}
