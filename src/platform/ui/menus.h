#pragma once

class QMenu;

namespace platform::ui {

// A submenu none of whose entries the user can choose (every one disabled or
// hidden) is disabled itself, and enabled again once it has one; submenus of
// submenus first. Returns true when `menu` holds an entry that can be chosen.
bool updateSubmenus(QMenu *menu);

// Runs updateSubmenus on the menu and each of its submenus whenever it opens.
void keepSubmenusUpdated(QMenu *menu);

} // namespace platform::ui
