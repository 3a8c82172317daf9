#pragma once

#include <QString>

#include <functional>

class QLineEdit;

// The date the operator picks in the calendar, shown modally, as "dd.MM.yyyy".
QString dataDinCalendar();

// The same, written into the box.
void alegeDataInCaseta(QLineEdit *caseta);

// A saved document's date corrected: the new date picked in the calendar and,
// once the operator confirms (the question `intrebare`, No by default),
// written by `scrie` (given the date as SQL wants it). The outcome is shown;
// true when the date was written.
bool corecteazaDataDocument(const QString &intrebare, const std::function<void(const QString &dataSql)> &scrie);
