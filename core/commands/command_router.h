// How the panes reach the main window's command routing.
//
// The main window offers every command first to the active pane (the tree or the list) and
// handles the rest itself; the panes' context menus send their commands the same way, so a
// command has one handler and one enabling rule wherever it is chosen from.
#pragma once

namespace ruko {

// A pane's own commands.
class CommandTarget {
  public:
    virtual ~CommandTarget() = default;
    virtual bool handlesCommand(int id) const = 0;
    virtual bool isCommandEnabled(int id) const = 0;
    virtual void runCommand(int id) = 0;
};

// The main window's routing, as the panes see it.
class CommandRouter {
  public:
    virtual ~CommandRouter() = default;
    virtual bool isCommandEnabled(int id) const = 0;
    virtual void runCommand(int id) = 0;
};

}  // namespace ruko
