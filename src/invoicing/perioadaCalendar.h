#pragma once

// The two date boxes of a period ("from", "to") in the invoicing lists,
// filled from the calendar.

class QLineEdit;

namespace platform::ui {
class Form;
}

// A click in either box, or a key typed in it (the key is dropped), opens
// the calendar and writes its date into that box.
void leagaPerioadaLaCalendar(platform::ui::Form *fereastra, QLineEdit *dela, QLineEdit *panala);

// When either box is empty, both take the calendar's date.
void completeazaPerioadaAzi(QLineEdit *dela, QLineEdit *panala);
