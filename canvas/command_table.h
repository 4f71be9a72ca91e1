#pragma once
// Every command once: its name, caption key, shortcut, enabled state and handler. Menus, tool
// buttons, the key handler and editor scripts all go through this table.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "canvas/input_events.h"

namespace hw {

struct TShortcut {
    int key = 0;  // a TKey or an upper-case character; 0 = none
    TShiftState shift;
    bool empty() const { return key == 0; }
    friend bool operator==(const TShortcut&, const TShortcut&) = default;
};

// "Ctrl+Shift+S", "F9", "Del", "G"; nothing for an unknown text.
std::optional<TShortcut> parseShortcut(const std::string& text);
std::string shortcutText(const TShortcut& s);

struct TCommand {
    std::string name;        // the action's component name, e.g. "actUndo"
    std::string captionKey;  // translation key of the caption (the name for actions)
    TShortcut shortcut;
    std::function<void()> handler;
    std::function<bool()> enabled;  // empty = always enabled
    std::function<bool()> checked;  // empty = not a checkable command
};

class TCommandTable {
public:
    // Adds a command; a second command of the same name is a programming error.
    void add(TCommand command);
    // An action: its name is its caption key; `keys` ("Ctrl+G", may be null) its shortcut.
    void add(const char* name, const char* keys, std::function<void()> handler, std::function<bool()> enabled = {});
    const TCommand* find(const std::string& name) const;
    const TCommand* findByShortcut(const TShortcut& s) const;
    const std::vector<TCommand>& all() const { return commands_; }

    bool isEnabled(const TCommand& c) const { return !c.enabled || c.enabled(); }
    // Runs the command when it exists and is enabled; false otherwise.
    bool execute(const std::string& name) const;

private:
    std::vector<TCommand> commands_;
};

}  // namespace hw
