/*
 * Turns the menu tables into Qt menus and looks up accelerators in the same tables. Both functions
 * recurse, so submenus may nest to any depth.
 */
#include "frontend/window/menu.h"

#include "platform/qt_text.h"

#include <QMenu>

namespace vorlen {

void FillMenu(QMenu& menu, const MenuItems& items) {
    for (const MenuItem& item : items) {
        if (item.Text.empty()) {
            menu.addSeparator();
            continue;
        }

        QAction* action = nullptr;
        if (item.Items.empty()) {
            action = menu.addAction(ToQString(item.Text));
            if (item.Run)
                QObject::connect(action, &QAction::triggered, item.Run);
        } else {
            QMenu* const submenu = menu.addMenu(ToQString(item.Text));
            FillMenu(*submenu, item.Items);
            action = submenu->menuAction();
        }

        action->setCheckable(item.Checked != nullptr);
        // The item is captured by copy, so the table need not outlive the menu. Naming the action
        // as the context ends the connection when the action is destroyed.
        QObject::connect(&menu, &QMenu::aboutToShow, action, [action, item] {
            action->setEnabled(item.IsEnabled());
            action->setChecked(item.Checked && item.Checked());
        });
    }
}

const MenuItem* FindAccelerator(const MenuItems& items, Accelerator key) {
    for (const MenuItem& item : items) {
        // Key 0 means no accelerator and must not match. The result points into items, so it is
        // valid only as long as they are.
        if (item.Key.Key != 0 && item.Key == key)
            return &item;
        if (const MenuItem* const found = FindAccelerator(item.Items, key))
            return found;
    }
    return nullptr;
}

} // namespace vorlen
