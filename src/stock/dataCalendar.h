#pragma once

#include <QString>

class QLineEdit;

// The date the operator picks in the calendar, shown modally, as "dd.MM.yyyy".
QString dataDinCalendar();

// The same, written into the box.
void alegeDataInCaseta(QLineEdit *caseta);
