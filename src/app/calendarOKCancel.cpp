/*
 * Offers a date choice that can be refused and hands the result over as text in dataAleasa. The
 * flag m_alesCuOk links the steps: FormShow clears it, "O K" sets it, and FormClose empties
 * dataAleasa unless it is set.
 */
#include "app/calendarOKCancel.h"

#include "platform/ui/instances.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TcalendarOKCancelFM::TcalendarOKCancelFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("calendarOKCancelFM"));
    auto *layout = new QVBoxLayout(this);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setGridVisible(true);
    layout->addWidget(MonthCalendar1);
    auto *butoane = new QHBoxLayout;
    okBB = new QPushButton(QStringLiteral("O K"), this);
    renuntaBB = new QPushButton(QStringLiteral("Renunta"), this);
    butoane->addWidget(okBB);
    butoane->addWidget(renuntaBB);
    layout->addLayout(butoane);
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(renuntaBB, &QPushButton::clicked, this, [this] { renuntaBBClick(); });
}

TcalendarOKCancelFM::~TcalendarOKCancelFM() = default;

TcalendarOKCancelFM *calendarOKCancelFM()
{
    return platform::ui::instance<TcalendarOKCancelFM>();
}

void TcalendarOKCancelFM::okBBClick()
{
    // In Qt's format MM is the month, while mm would be minutes; 5 March 2024 gives "05.03.2024".
    dataAleasa = MonthCalendar1->selectedDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Must be set before setModalResult, since closing leads to FormClose, which would otherwise
    // empty the date just stored.
    m_alesCuOk = true;
    setModalResult(QDialog::Accepted);
}

void TcalendarOKCancelFM::renuntaBBClick()
{
    dataAleasa.clear();
    setModalResult(QDialog::Rejected);
}

void TcalendarOKCancelFM::FormShow()
{
    // Without this reset, an "O K" from an earlier showing would let its date survive a later
    // close by the title bar.
    m_alesCuOk = false;
}

void TcalendarOKCancelFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    // Closed without "O K" (title bar, Escape): no date was chosen.
    if (!m_alesCuOk)
        dataAleasa.clear();
}
