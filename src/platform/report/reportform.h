#pragma once

#include "platform/report/report.h"

#include <QObject>
#include <QString>

#include <functional>

namespace platform::report {

// Base of every report form (TrapFactServ2007FM and the like): one report
// `raport` with its bands and components, the form's data sets (children of
// the form) and the members its fill routine sets. A form is created for one
// print and released after it.
class ReportForm : public QObject
{
public:
    // `name` is the form's name as the layout templates store it ("rapFactServ2007FM").
    explicit ReportForm(const QString &name, QObject *parent = nullptr);
    ~ReportForm() override;

    QString name() const { return m_name; }

    Report *const raport;

    // Components by name (the report itself included); nullptr when absent.
    Component *findComponent(const QString &componentName) const;
    template <class T>
    T *component(const QString &componentName) const
    {
        return dynamic_cast<T *>(findComponent(componentName));
    }
    // The report first, then every band and component in the order they were made.
    QList<Component *> components() const;

private:
    QString m_name;
};

namespace detail {
void registerGlobalForm(std::function<void()> destroy);
void setGlobalForm(const QString &name, ReportForm *form);
} // namespace detail

// The global instance of a form class (rapFactServ2007FM()): created on first
// use; createGlobalForm<T>() gives every print a fresh one in its place, and
// releaseGlobalForm<T>() frees it when the print is over. Tests destroy them
// with platform::ui::destroyAllInstances().
template <class T>
struct GlobalForm
{
    static inline T *form = nullptr;
    static inline bool registered = false;
};

template <class T>
void releaseGlobalForm()
{
    T *old = GlobalForm<T>::form;
    GlobalForm<T>::form = nullptr;
    delete old;
}

template <class T>
T *createGlobalForm()
{
    releaseGlobalForm<T>();
    if (!GlobalForm<T>::registered) {
        GlobalForm<T>::registered = true;
        detail::registerGlobalForm([] {
            releaseGlobalForm<T>();
            GlobalForm<T>::registered = false;
        });
    }
    GlobalForm<T>::form = new T();
    detail::setGlobalForm(GlobalForm<T>::form->name(), GlobalForm<T>::form);
    return GlobalForm<T>::form;
}

template <class T>
T *globalForm()
{
    return GlobalForm<T>::form ? GlobalForm<T>::form : createGlobalForm<T>();
}

// The live global instance of the form of that name; nullptr when there is none.
ReportForm *findGlobalForm(const QString &name);

} // namespace platform::report
