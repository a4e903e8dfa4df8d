#pragma once

#include "base/types.h"

#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace vorlen {

enum class Modifier : u8 { None, Shift, Control, Alt, Several };

/// A key that gives a command whether or not the menu bar is shown, and in any language.
struct Accelerator {
    Modifier Held = Modifier::None;
    u16 Key = 0; ///< a VirtualKey

    bool operator==(const Accelerator&) const = default;
};

/// A row of a menu: a command, a menu of its own, or without a text a separator.
struct MenuItem {
    std::string Text;              ///< "&" marks the mnemonic; after a tab stands the name of the key
    std::function<void()> Run;     ///< a command without one is greyed
    std::function<bool()> Enabled; ///< always, if there is none
    std::function<bool()> Checked;
    Accelerator Key;
    std::vector<MenuItem> Items;

    bool IsEnabled() const { return (Run || !Items.empty()) && (!Enabled || Enabled()); }
};

using MenuItems = std::vector<MenuItem>;

/// The items' check marks and greying are brought up to date each time the menu opens.
void FillMenu(QMenu& menu, const MenuItems& items);

/// Searches the submenus too.
const MenuItem* FindAccelerator(const MenuItems& items, Accelerator key);

} // namespace vorlen
