#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The routines behind the buttons of the on-screen keypads: they edit the
// text of a box at its caret, or press a key on a control as if typed. The
// caret position is the box's selection start (0 = before the first
// character); the selection's length is not looked at.
namespace tastaturaEcran {

// With the caret at 0 the text goes to the end; otherwise it goes in at the
// caret, which then moves one position on.
void insereazaTextLaCursor(QLineEdit *camp, const QString &text);
// Backspace: the character before the caret.
void stergeCaracterInapoi(QLineEdit *camp);
// Delete: the character after the caret; the caret stays.
void stergeCaracterInainte(QLineEdit *camp);
// Moves the caret by `pas` while it stands before the end of the trimmed text.
void mutaCursor(QLineEdit *camp, int pas);
// Focuses the control and sends it one key-down of a virtual-key code
// (8 backspace, 9 tab, 13 enter, 27 escape, 35 end, 36 home, 37-40 arrows,
// 46 delete, 112-123 F1-F12).
void trimiteTasta(QWidget *control, int codTasta);

} // namespace tastaturaEcran
