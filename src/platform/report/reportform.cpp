#include "platform/report/reportform.h"

#include "platform/ui/instances.h"

#include <QHash>

namespace platform::report {

namespace {

QHash<QString, ReportForm *> &globalForms()
{
    static QHash<QString, ReportForm *> forms;
    return forms;
}

// destroyAllInstances() calls a destroyer only when its slot holds something;
// the forms' destroyers check for themselves, so their slot is never empty.
void *alwaysSet = &alwaysSet;

} // namespace

ReportForm::ReportForm(const QString &name, QObject *parent)
    : QObject(parent)
    , raport(new Report(this))
    , m_name(name)
{
    setObjectName(name);
}

ReportForm::~ReportForm()
{
    auto it = globalForms().find(m_name);
    if (it != globalForms().end() && it.value() == this)
        globalForms().erase(it);
    delete raport;
}

Component *ReportForm::findComponent(const QString &componentName) const
{
    return raport->findComponent(componentName);
}

QList<Component *> ReportForm::components() const
{
    return raport->components();
}

namespace detail {

void registerGlobalForm(std::function<void()> destroy)
{
    platform::ui::registerInstance(&alwaysSet, std::move(destroy));
}

void setGlobalForm(const QString &name, ReportForm *form)
{
    globalForms().insert(name, form);
}

} // namespace detail

ReportForm *findGlobalForm(const QString &name)
{
    return globalForms().value(name);
}

} // namespace platform::report
