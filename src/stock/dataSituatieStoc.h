#pragma once

class QLineEdit;

// The date of a stock situation picked on the calendar and written into the
// box as dd.mm.yyyy (the program's dates set to that form first).
void alegeDataSituatieStoc(QLineEdit *caseta);
