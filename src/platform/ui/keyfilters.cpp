/*
 * Screens the keys typed into numeric line edits. A filter function edits the key in place, and
 * KeyFilter carries out the verdict: a key set to 0 is swallowed, a replaced key is inserted, and
 * an unchanged one goes on to the box. m_refusedMessage carries the last refusal from key to key
 * until the user leaves the box.
 */
#include "platform/ui/keyfilters.h"

#include "platform/ui/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace platform::ui {

namespace {

bool isControl(QChar key)
{
    return key.unicode() < 0x20 || key.unicode() == 0x7f;
}

class KeyFilter : public QObject
{
public:
    KeyFilter(QLineEdit *edit, void (*filter)(QChar &))
        : QObject(edit)
        , m_filter(filter)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A message box raised by the filter takes the focus too. Forgetting the message for that
        // reason would show it again at the next refused key, so window and popup focus changes
        // keep it.
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_refusedMessage.clear();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        // Tab and Escape carry text in Qt, so the empty-text test alone would not let them by.
        if (ke->text().isEmpty() || ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab
            || ke->key() == Qt::Key_Escape || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QChar key = ke->text().at(0);
        const QChar original = key;
        {
            // The message of a refused key is shown once while the user stays in the box.
            RepeatedMessageFilter filter(m_refusedMessage);
            m_filter(key);
            if (key.isNull() && !filter.lastMessage().isEmpty())
                m_refusedMessage = filter.lastMessage();
        }
        if (key.isNull())
            return true;
        // The replacement goes straight into the box: a "." typed in a decimal box puts "," at the
        // cursor, over any selection, and the original event stops here.
        if (key != original) {
            static_cast<QLineEdit *>(watched)->insert(QString(key));
            return true;
        }
        return false;
    }

private:
    void (*m_filter)(QChar &);
    QString m_refusedMessage;
};

} // namespace

void filterDecimalKey(QChar &key)
{
    if (isControl(key) || key.isDigit() || key == QLatin1Char(','))
        return;
    if (key == QLatin1Char('.')) {
        key = QLatin1Char(',');
        return;
    }
    key = QChar();
    message(QStringLiteral("Accepta numai CIFRE !"));
}

void filterIntegerKey(QChar &key)
{
    if (isControl(key) || key.isDigit())
        return;
    key = QChar();
    message(QStringLiteral("Accepta numai CIFRE, numere intregi !"));
}

void installDecimalFilter(QLineEdit *edit)
{
    // The box becomes the filter's parent and deletes it, so no pointer is kept.
    new KeyFilter(edit, &filterDecimalKey);
}

void installIntegerFilter(QLineEdit *edit)
{
    new KeyFilter(edit, &filterIntegerKey);
}

} // namespace platform::ui
