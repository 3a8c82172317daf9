#pragma once

#include <QString>

class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What the correction dialogs of a saved product share: the rows of read-only
// current values, the button bar, the numeric key filter and the messages.
namespace corectieReper {

QLineEdit *campCitire(QWidget *parinte);
// The button bar: the save button at the left, "IESIRE" at the right.
QBoxLayout *bareButoane(QPushButton *salveaza, QPushButton *iesire);
// The numeric filter: "." becomes ","; digits, ",", "-" and Backspace pass;
// any other key is refused with `mesaj` (caption "Mesaj"). True for Enter.
bool filtreazaNumar(QChar &k, const QString &mesaj);
// A message with a caption and no icon.
void mesaj(const QString &text, const QString &titlu = QString());
// A warning question; true for Yes.
bool intreabaDa(const QString &text, const QString &titlu, bool implicitDa);
// The number of a box with the session's separators; an empty box gives 0.
double numar(const QString &text);

} // namespace corectieReper
