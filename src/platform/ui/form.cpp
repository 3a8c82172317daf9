#include "platform/ui/form.h"

#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace platform::ui {

namespace {

// Keys that move between boxes or leave the window never reach a box's key
// filter: a number box must not refuse Tab or Escape.
bool isNavigation(const QKeyEvent *ke)
{
    switch (ke->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Shortcuts with Ctrl or Alt (copy, paste, menu keys) are not typing.
    return ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

Form::Form(QWidget *parent)
    : QDialog(parent)
{
}

Form::~Form()
{
    // The boxes die after this object's members: they must not reach the handlers.
    for (auto it = m_handlers.keyBegin(); it != m_handlers.keyEnd(); ++it)
        disconnect(*it, nullptr, this, nullptr);
    m_handlers.clear();
}

Form::Handlers &Form::handlersFor(QWidget *widget)
{
    if (!m_handlers.contains(widget)) {
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, this, [this, widget] { m_handlers.remove(widget); });
    }
    return m_handlers[widget];
}

void Form::onExit(QWidget *widget, std::function<void()> handler)
{
    handlersFor(widget).exit = std::move(handler);
}

void Form::onKeyPress(QWidget *widget, std::function<void(QChar &)> handler)
{
    handlersFor(widget).keyPress = std::move(handler);
}

void Form::onKeyDown(QWidget *widget, std::function<bool(int, Qt::KeyboardModifiers)> handler)
{
    handlersFor(widget).keyDown = std::move(handler);
}

void Form::showEvent(QShowEvent *event)
{
    // Enter in a box presses only the button the window made its default:
    // otherwise the dialog would make the first button after the focus its
    // default once shown (a panel's "X", a delete). A focused button still
    // answers Enter (keyPressEvent).
    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (!b->isDefault())
            b->setAutoDefault(false);
    }
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool Form::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    CloseAction action = CloseAction::Hide;
    FormClose(action);
    if (action == CloseAction::None) {
        event->ignore();
        return;
    }
    // The dialog's own close rejects it, which passes through done(): the
    // handlers have run already.
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}

void Form::done(int r)
{
    // Closing through a button or Escape runs the same handlers as the title bar.
    if (!m_closing && isVisible()) {
        bool canClose = true;
        FormCloseQuery(canClose);
        if (!canClose)
            return;
        CloseAction action = CloseAction::Hide;
        FormClose(action);
        if (action == CloseAction::None)
            return;
        m_closing = true;
        QDialog::done(r);
        m_closing = false;
        return;
    }
    QDialog::done(r);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (FormKeyDown(event->key(), event->modifiers()))
        return;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()); b && b->isEnabled()) {
            b->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    auto it = m_handlers.find(watched);
    if (it != m_handlers.end()) {
        if (event->type() == QEvent::FocusOut) {
            // A message box taking the focus is not the user leaving the box.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                it->refusedMessage.clear();
            if (it->exit)
                it->exit();
        } else if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (it->keyDown && it->keyDown(ke->key(), ke->modifiers()))
                return true;
            if (it->keyPress && !ke->text().isEmpty() && !isNavigation(ke)) {
                QChar key = ke->text().at(0);
                const QChar original = key;
                runKeyPress(watched, key);
                it = m_handlers.find(watched);
                if (it == m_handlers.end())
                    return true;
                if (key.isNull())
                    return true;
                if (key != original) {
                    // The handler changed the key: type the changed one instead.
                    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                        edit->insert(QString(key));
                        return true;
                    }
                    QKeyEvent changed(QEvent::KeyPress, 0, ke->modifiers(), QString(key));
                    auto handler = std::exchange(it->keyPress, nullptr);
                    QCoreApplication::sendEvent(watched, &changed);
                    m_handlers[watched].keyPress = handler;
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form::runKeyPress(QObject *watched, QChar &key)
{
    // The handler may add boxes to the table: keep a copy, look the box up again.
    const auto handler = m_handlers.value(watched).keyPress;
    QString shown;
    {
        RepeatedMessageFilter filter(m_handlers.value(watched).refusedMessage);
        handler(key);
        shown = filter.lastMessage();
    }
    auto it = m_handlers.find(watched);
    if (key.isNull() && !shown.isEmpty() && it != m_handlers.end())
        it->refusedMessage = shown;
}

} // namespace platform::ui
