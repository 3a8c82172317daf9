#pragma once

#include "platform/ui/form.h"

#include <QDate>

class QCalendarWidget;
class QPushButton;

// The shared date picker. Each showing opens on today's date unless the
// caller asked to keep the date it holds (pastreazaData) or option 93 is on;
// closing moves a date earlier than the user's working-date limit up to it.
class TcalendarFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcalendarFM(QWidget *parent = nullptr);
    ~TcalendarFM() override;

    // Sets the date separator "." and the short date format "dd.mm.yyyy" of
    // the whole program and returns the date the picker holds (the last one
    // picked; today at first), also when it was not shown.
    QDate citesteData();

    void okBBClick();

    // Set before showing: open on the date held now. Cleared on closing.
    bool pastreazaData = false;
    bool &pastreazaDataAleasa = pastreazaData;

    QCalendarWidget *MonthCalendar1 = nullptr;
    QPushButton *okBB = nullptr;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    void aplicaLimitaData();
};

TcalendarFM *calendarFM();
