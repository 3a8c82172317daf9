#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class QLineEdit;
class QKeyEvent;

namespace platform::ui {

// What closing a window does with it (the handler may change it).
enum class CloseAction { None, Hide, Free, Minimize };

// Base of every window: turns Qt's events into the handlers the windows
// define (FormShow, FormActivate, FormClose, FormCloseQuery, FormKeyDown).
class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Result of a modal showing (QDialog::Accepted / Rejected or a code of the window).
    int modalResult() const { return result(); }
    void setModalResult(int code) { done(code); }

    // The user left a box (focus out).
    void onExit(QWidget *widget, std::function<void()> handler);
    // A key typed into a box; the handler may change the key or set it to 0 to refuse it.
    void onKeyPress(QWidget *widget, std::function<void(QChar &key)> handler);
    // A key pressed in a box (arrows, Enter, function keys); return true when handled.
    void onKeyDown(QWidget *widget, std::function<bool(int key, Qt::KeyboardModifiers)> handler);

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormCloseQuery(bool &canClose) { Q_UNUSED(canClose); }
    virtual void FormClose(CloseAction &action) { Q_UNUSED(action); }
    virtual bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) { return false; }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    struct Handlers
    {
        std::function<void()> exit;
        std::function<void(QChar &)> keyPress;
        std::function<bool(int, Qt::KeyboardModifiers)> keyDown;
        // The message with which the box last refused a key since the user
        // came into it: the same message is not shown again in that visit.
        QString refusedMessage;
    };
    void runKeyPress(QObject *watched, QChar &key);
    Handlers &handlersFor(QWidget *widget);

    QHash<QObject *, Handlers> m_handlers;
    bool m_closing = false;
};

} // namespace platform::ui
