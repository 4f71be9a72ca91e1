/*
 * Parses shortcut texts such as "Ctrl+Shift+S", "F9" or "Del" into a key plus modifier state,
 * writes them back as text, and keeps the command list that is searched by name or by shortcut.
 * The named-key table serves both directions. Parsing matches names in any ASCII case. Writing
 * back takes the first name listed for a key, so "Return" comes back as "Enter". Lookups scan the
 * commands in the order they were added, so of two commands with one shortcut the earlier one is
 * found.
 */
#include "canvas/command_table.h"

#include <stdexcept>

#include "common/ascii_text.h"

namespace hw {

namespace {

struct NamedKey {
    const char* name;
    int key;
};

// Order matters: shortcutText writes the first entry whose key matches, so the first of each pair
// ("Enter", "Esc", "Ins", "Del") is the written form.
const NamedKey kNamedKeys[] = {
    {"Backspace", vkBack}, {"Tab", vkTab},       {"Enter", vkReturn},   {"Return", vkReturn},
    {"Esc", vkEscape},     {"Escape", vkEscape}, {"Space", vkSpace},    {"PgUp", vkPrior},
    {"PgDown", vkNext},    {"End", vkEnd},       {"Home", vkHome},      {"Left", vkLeft},
    {"Up", vkUp},          {"Right", vkRight},   {"Down", vkDown},      {"Ins", vkInsert},
    {"Insert", vkInsert},  {"Del", vkDelete},    {"Delete", vkDelete},
};

}  // namespace

// Modifiers are cut off one "+" at a time, and each must be Ctrl, Shift or Alt; any other prefix
// gives nothing. What is left must be one character, F1 to F12, or a table name. Example:
// "ctrl+f10" sets ctrl, leaves "f10", gives n = 10 and key vkF1 + 9.
std::optional<TShortcut> parseShortcut(const std::string& text)
{
    TShortcut s;
    std::string rest = text;
    for (;;) {
        // A lone "+" is a key; "Ctrl++" holds Ctrl and the plus key.
        const auto plus = rest.find('+', 1);
        if (plus == std::string::npos)
            break;
        const std::string mod = rest.substr(0, plus);
        if (equalsIgnoringAsciiCase(mod, "Ctrl"))
            s.shift.ctrl = true;
        else if (equalsIgnoringAsciiCase(mod, "Shift"))
            s.shift.shift = true;
        else if (equalsIgnoringAsciiCase(mod, "Alt"))
            s.shift.alt = true;
        else
            return std::nullopt;
        rest = rest.substr(plus + 1);
    }
    // An empty rest, as from "" or "Ctrl+", fails every case below and gives nothing.
    if (rest.size() == 1) {
        char c = rest[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        // Going through unsigned char keeps a byte above 127 a positive key.
        s.key = static_cast<unsigned char>(c);
        return s;
    }
    // "F" alone was taken above as the letter key, so this branch always has at least one digit to
    // read.
    if (rest.size() >= 2 && (rest[0] == 'F' || rest[0] == 'f')) {
        int n = 0;
        for (size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] < '0' || rest[i] > '9')
                return std::nullopt;
            n = n * 10 + (rest[i] - '0');
            // Checked digit by digit: a long run of digits must not overflow the number.
            if (n > 12)
                return std::nullopt;
        }
        // n < 1 rejects "F0" and "F00".
        if (n < 1 || n > 12)
            return std::nullopt;
        s.key = vkF1 + n - 1;
        return s;
    }
    for (const NamedKey& k : kNamedKeys) {
        if (equalsIgnoringAsciiCase(rest, k.name)) {
            s.key = k.key;
            return s;
        }
    }
    return std::nullopt;
}

// Modifiers are written in the fixed order Ctrl, Shift, Alt, whatever order they were parsed in,
// so "alt+ctrl+x" comes back as "Ctrl+Alt+X". A shortcut without a key gives empty text even when
// modifiers are set.
std::string shortcutText(const TShortcut& s)
{
    if (s.empty())
        return {};
    std::string out;
    if (s.shift.ctrl)
        out += "Ctrl+";
    if (s.shift.shift)
        out += "Shift+";
    if (s.shift.alt)
        out += "Alt+";
    if (s.key >= vkF1 && s.key <= vkF12)
        return out + "F" + std::to_string(s.key - vkF1 + 1);
    for (const NamedKey& k : kNamedKeys)
        if (k.key == s.key)
            return out + k.name;
    return out + static_cast<char>(s.key);
}

void TCommandTable::add(const char* name, const char* keys, std::function<void()> handler,
                        std::function<bool()> enabled)
{
    // A null or unparseable keys text leaves the command without a shortcut instead of failing.
    const TShortcut shortcut = keys ? parseShortcut(keys).value_or(TShortcut{}) : TShortcut{};
    add(TCommand{name, name, shortcut, std::move(handler), std::move(enabled), {}});
}

void TCommandTable::add(TCommand command)
{
    if (find(command.name))
        throw std::logic_error("command added twice: " + command.name);
    // Pointers returned by find and findByShortcut point into this vector; a later add may
    // reallocate it and leave them dangling.
    commands_.push_back(std::move(command));
}

const TCommand* TCommandTable::find(const std::string& name) const
{
    for (const TCommand& c : commands_)
        if (c.name == name)
            return &c;
    return nullptr;
}

const TCommand* TCommandTable::findByShortcut(const TShortcut& s) const
{
    // Commands without a shortcut all have key 0, so without this check an empty query would match
    // the first of them.
    if (s.empty())
        return nullptr;
    for (const TCommand& c : commands_)
        if (c.shortcut == s)
            return &c;
    return nullptr;
}

bool TCommandTable::execute(const std::string& name) const
{
    const TCommand* c = find(name);
    // An unknown name, a disabled command and an empty handler all give false, and the handler
    // runs only after the enabled check.
    if (!c || !isEnabled(*c) || !c->handler)
        return false;
    c->handler();
    return true;
}

}  // namespace hw
