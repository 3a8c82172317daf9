#pragma once

// The statuses a user sets on an invoice or on a payment (table statusdoc):
// the two panels of a situation window that show the history and set a new
// status, and the save of a new status.

#include <QString>
#include <QVariant>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace platform::ui {
class DbGrid;
class LookupCombo;
}

// The history of statuses: the grid above, the selected status's remarks
// below it.
QWidget *panouIstoricStatus(QWidget *parinte, platform::ui::DbGrid *grila, QPlainTextEdit *observatii);

// A new status: the status, its date and remarks, the save button beside.
QWidget *panouSetareStatus(QWidget *parinte, platform::ui::LookupCombo *status, QLineEdit *data,
                           QPlainTextEdit *observatii, QPushButton *salveaza);

// Records status `idStatus` (may be null) on the invoice or payment `id`;
// `coloana` is "idfactura" or "idplata"; `cuMoment` also stamps the row with
// the server's time (the synthetic situation leaves it to the column). The
// remarks box is emptied after the save; a refused save is shown to the user
// and returns false.
bool salveazaStatusDocument(const QString &coloana, int id, const QVariant &idStatus, QLineEdit *data,
                            QPlainTextEdit *observatii, bool cuMoment = true);
