/*
 * Walks a menu depth first, disabling the submenus that offer no choice, and reports upwards
 * whether a choice was found.
 */
#include "platform/ui/menus.h"

#include <QAction>
#include <QMenu>

namespace platform::ui {

bool updateSubmenus(QMenu *menu)
{
    bool active = false;
    const auto actions = menu->actions();
    for (QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (QMenu *sub = a->menu()) {
            // Called before `active` is looked at: stopping at the first choice would leave later
            // submenus with a stale state.
            const bool subActive = updateSubmenus(sub);
            a->setEnabled(subActive);
            active = active || subActive;
        } else if (a->isEnabled()) {
            active = true;
        }
    }
    return active;
}

void keepSubmenusUpdated(QMenu *menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { updateSubmenus(menu); });
}

} // namespace platform::ui
