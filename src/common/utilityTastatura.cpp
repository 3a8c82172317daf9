/*
 * Gives on-screen buttons the effect of a keyboard in two ways: by rewriting the text of a line
 * edit around its caret, and by sending a made-up key event to a control. The edits take the caret
 * from one helper, build the new content and hand it to setText. Since setText moves the caret to
 * the end and drops the selection, the position has to be read before it and set again after it.
 */
#include "common/utilityTastatura.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

int pozitie(const QLineEdit *camp)
{
    // With a selection, cursorPosition may be at either end, depending on how it was made;
    // selectionStart is the left end.
    return camp->hasSelectedText() ? camp->selectionStart() : camp->cursorPosition();
}

Qt::Key tastaQt(int cod)
{
    // Qt numbers its function keys consecutively, so an offset is enough: 115 gives F4.
    if (cod >= 112 && cod <= 123)
        return static_cast<Qt::Key>(Qt::Key_F1 + (cod - 112));
    switch (cod) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    case 35:
        return Qt::Key_End;
    case 36:
        return Qt::Key_Home;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    case 46:
        return Qt::Key_Delete;
    default:
        return Qt::Key_unknown;
    }
}

} // namespace

namespace tastaturaEcran {

void insereazaTextLaCursor(QLineEdit *camp, const QString &text)
{
    if (!camp)
        return;
    const int p = pozitie(camp);
    const QString vechi = camp->text();
    if (p < 1) {
        // The caret is left at the end by setText, so further key presses continue there: "12" and
        // "3" give "123" with the caret at 3.
        camp->setText(vechi + text);
        return;
    }
    camp->setText(vechi.left(p) + text + vechi.mid(p));
    camp->setCursorPosition(p + 1);
}

void stergeCaracterInapoi(QLineEdit *camp)
{
    if (!camp)
        return;
    const int p = pozitie(camp);
    if (p < 1)
        return;
    const QString vechi = camp->text();
    // With "abcd" and the caret at 2 the result is "acd" with the caret at 1.
    camp->setText(vechi.left(p - 1) + vechi.mid(p));
    camp->setCursorPosition(p - 1);
}

void stergeCaracterInainte(QLineEdit *camp)
{
    if (!camp)
        return;
    const int p = pozitie(camp);
    const QString vechi = camp->text();
    if (p >= vechi.size())
        return;
    camp->setText(vechi.left(p) + vechi.mid(p + 1));
    camp->setCursorPosition(p);
}

void mutaCursor(QLineEdit *camp, int pas)
{
    if (!camp)
        return;
    const int p = pozitie(camp);
    // The lower bound keeps a step to the left from passing the start: 1 with a step of -3 gives
    // 0.
    if (p < camp->text().trimmed().size())
        camp->setCursorPosition(qMax(0, p + pas));
}

void trimiteTasta(QWidget *control, int codTasta)
{
    if (!control)
        return;
    control->setFocus();
    const Qt::Key k = tastaQt(codTasta);
    const QString text = k == Qt::Key_Return ? QStringLiteral("\r")
                         : k == Qt::Key_Tab  ? QStringLiteral("\t")
                         : k == Qt::Key_Backspace ? QString(QChar(8))
                                                  : QString();
    QKeyEvent apasare(QEvent::KeyPress, k, Qt::NoModifier, text);
    // sendEvent delivers the event before returning and does not take ownership, which is why it
    // can live on the stack.
    QApplication::sendEvent(control, &apasare);
}

} // namespace tastaturaEcran
