// The layouts of the window's menus (menu 128), its accelerators (128) and toolbar (128), and
// the panes' context menus (158 "TreeMenu", 160 "ListMenu"): lists of command IDs, in order,
// with kSeparator between groups. Texts, prompts, shortcuts and images come from the command
// table (core/commands/command_table.h).
#pragma once

#include <span>

namespace ruko {

inline constexpr int kSeparator = 0;

struct MenuLayout {
    const char* title;
    std::span<const int> commands;
};

// The menu bar's menus, left to right.
std::span<const MenuLayout> windowMenus();
// The commands that only the window's accelerators reach (they are in no menu).
std::span<const int> acceleratorCommands();
// The toolbar's 18 slots.
std::span<const int> toolbarCommands();
std::span<const int> treeMenuCommands();
std::span<const int> listMenuCommands();
// Menu 182 "GridMenu": both popups hold these (view mode greys what edits).
std::span<const int> gridMenuCommands();

}  // namespace ruko
