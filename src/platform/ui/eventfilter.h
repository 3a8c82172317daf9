#pragma once

#include <QObject>

#include <functional>

class QEvent;

namespace platform::ui {

// An event filter made of a function: install it on the objects whose events
// the function handles; returning true stops the event.
class EventFilter : public QObject
{
public:
    using Function = std::function<bool(QObject *watched, QEvent *event)>;

    EventFilter(QObject *parent, Function function)
        : QObject(parent)
        , m_function(std::move(function))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_function(watched, event); }

private:
    Function m_function;
};

} // namespace platform::ui
