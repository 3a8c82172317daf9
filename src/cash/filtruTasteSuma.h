#pragma once

#include <QString>

#include <functional>

class QChar;

// The key filter of the amount and exchange-rate boxes of the receipt,
// disposition, collection and payment windows: digits, ",", "-" and Backspace
// pass and "." becomes ","; any other key is dropped and `refuz` is shown.
std::function<void(QChar &)> filtruTasteSuma(const QString &refuz);
