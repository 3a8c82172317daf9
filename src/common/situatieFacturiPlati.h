#pragma once

// What the two situations of invoices with their payments share: the issued
// invoices with their collections and the received invoices with their
// payments.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QLineEdit;

namespace platform {
class Database;
}
namespace platform::ui {
class Form;
}

// The parameters of a statement, bound by name.
using ParametriSituatie = QList<QPair<QString, QVariant>>;

// Runs a statement that returns no rows, its parameters bound.
void executaSituatie(platform::Database &db, const QString &sql, const ParametriSituatie &parametri = {});

// "%TEXT%": the typed text, trimmed and in capitals, anywhere in a column
// compared in capitals.
QString tiparContine(const QString &text);

// The date picked on the calendar written into the box (dd.mm.yyyy).
void alegeDataSituatie(QLineEdit *caseta);
// A date box of the filters that is not typed in: a click or any key opens
// the calendar.
QLineEdit *casetaDataSituatie(platform::ui::Form *fereastra);
