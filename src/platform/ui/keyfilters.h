#pragma once

#include <QChar>

class QLineEdit;

namespace platform::ui {

// Key filters of numeric boxes. Each takes the typed key and either lets it
// through (a "." becomes "," in decimal boxes), or refuses it with the box's
// message and sets the key to 0. Control keys (Backspace, Enter...) pass.
void filterDecimalKey(QChar &key);  // "Accepta numai CIFRE !"
void filterIntegerKey(QChar &key);  // "Accepta numai CIFRE, numere intregi !"

// Installs a filter on a box that is not part of a Form.
void installDecimalFilter(QLineEdit *edit);
void installIntegerFilter(QLineEdit *edit);

} // namespace platform::ui
