#pragma once

#include "platform/ui/form.h"

class QCalendarWidget;
class QPushButton;

// Date picker with "O K" and "Renunta"; the caller sets the caption, shows
// it and reads dataAleasa: "dd.mm.yyyy" after "O K", empty otherwise.
class TcalendarOKCancelFM : public platform::ui::Form
{
    Q_OBJECT

public:
    explicit TcalendarOKCancelFM(QWidget *parent = nullptr);
    ~TcalendarOKCancelFM() override;

    void okBBClick();
    void renuntaBBClick();

    QString dataAleasa;

    QCalendarWidget *MonthCalendar1 = nullptr;
    QPushButton *okBB = nullptr;
    QPushButton *renuntaBB = nullptr;

protected:
    void FormShow() override;
    void FormClose(platform::ui::CloseAction &action) override;

private:
    bool m_alesCuOk = false;
};

TcalendarOKCancelFM *calendarOKCancelFM();
