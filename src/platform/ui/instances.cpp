#include "platform/ui/instances.h"

#include <QList>

namespace platform::ui {

namespace {
struct Entry
{
    void **slot;
    std::function<void()> destroy;
};
QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}
} // namespace

void registerInstance(void **slot, std::function<void()> destroy)
{
    entries().append({slot, std::move(destroy)});
}

void destroyAllInstances()
{
    // Newest first: a window created by another may refer to it while dying.
    QList<Entry> list;
    list.swap(entries());
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it->slot)
            it->destroy();
    }
}

} // namespace platform::ui
