/*
 * Parses editor script text into TScriptCommand records and replays them on a TEditor.
 * parseEditorScript splits the text into lines, skips blank and comment lines, and rejects control
 * characters. parseLine then reads one command per line, and its helpers throw LineError, which
 * becomes a failure that names the file and line. TEditorScript::run first checks every command,
 * then executes them in order. A TScriptDialogs object holds the queued dialog answers and window
 * values, and its errors are collected after each command. Project operations, sleeping and timer
 * ticks go through the TScriptHost callbacks, so tests can replace them.
 */
#include "app/editor_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>
#include <utility>

#include "app/script_dialogs.h"
#include "canvas/command_table.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/number_format.h"
#include "common/read_guard.h"
#include "common/text_encoding.h"

namespace hw {

namespace {

using Verb = TScriptCommand::Verb;

// Each wheel notch is multiplied by this, so "wheel -2" sends a delta of -240.
constexpr int kWheelNotch = 120;
// A longer wait is a typo, not a plan; it would keep a test run hanging for hours.
constexpr double kLongestWait = 24 * 60 * 60;

// Maps the first word of a line to its verb. The match is case-sensitive, unlike the modifier
// words.
struct VerbName {
    const char* name;
    Verb verb;
};

// "mouse" is refined by its first word.
const VerbName kVerbs[] = {
    {"new", Verb::New},       {"open", Verb::Open},       {"save", Verb::Save},   {"export", Verb::Export},
    {"tool", Verb::Tool},     {"mouse", Verb::MouseMove}, {"click", Verb::Click}, {"dblclick", Verb::DoubleClick}, {"wheel", Verb::Wheel},
    {"key", Verb::Key},       {"set", Verb::Set},         {"action", Verb::Action}, {"answer", Verb::Answer},
    {"status", Verb::Status}, {"wait", Verb::Wait},
};

// The newline is not listed because lines are already split on it; '\r' is listed so lines ending
// in CRLF trim cleanly.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Removes blanks from both ends of a view without copying. An all-blank string becomes empty.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The first blank-separated word; `rest` keeps the remainder, trimmed.
std::string_view takeWord(std::string_view& rest)
{
    // Trimming first skips leading blanks. When only blanks remain, the word and rest both come
    // back empty.
    rest = trim(rest);
    size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    const std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

// rest is taken by value, so the caller's view is unchanged and can still be read whole, for
// example by restOfLine.
std::vector<std::string_view> words(std::string_view rest)
{
    std::vector<std::string_view> out;
    while (!trim(rest).empty())
        out.push_back(takeWord(rest));
    return out;
}

// A file name or free text: the rest of the line, with one pair of enclosing quotes removed
// so that names with blanks at either end can be written.
std::string restOfLine(std::string_view rest)
{
    rest = trim(rest);
    // The quotes come off only when both ends have one: "open \"a b \"" yields "a b ", while a
    // lone quote character stays as it is.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    return std::string(rest);
}

// Thrown only by the parsing helpers and caught in parseEditorScript, which adds the file and line
// to the message.
struct LineError {
    std::string message;
};

// what names the argument in the message, for example "X must be a number, not \"abc\"".
double number(std::string_view word, const char* what)
{
    const auto v = parseDouble(word);
    if (!v)
        throw LineError{std::string(what) + " must be a number, not \"" + std::string(word) + "\""};
    return *v;
}

// Modifier words after the fixed arguments; `buttons` allows right and middle.
void readModifiers(const std::vector<std::string_view>& ws, size_t from, bool buttons, TScriptCommand& c)
{
    // Modifiers may come in any order and may repeat; a later right or middle replaces an earlier
    // button word.
    for (size_t i = from; i < ws.size(); ++i) {
        const std::string_view w = ws[i];
        if (equalsIgnoringAsciiCase(w, "shift"))
            c.shift.shift = true;
        else if (equalsIgnoringAsciiCase(w, "ctrl"))
            c.shift.ctrl = true;
        else if (equalsIgnoringAsciiCase(w, "alt"))
            c.shift.alt = true;
        else if (buttons && equalsIgnoringAsciiCase(w, "right"))
            c.button = TMouseButton::Right;
        else if (buttons && equalsIgnoringAsciiCase(w, "middle"))
            c.button = TMouseButton::Middle;
        else
            throw LineError{"unknown modifier \"" + std::string(w) + "\""};
    }
}

void readPoint(const std::vector<std::string_view>& ws, size_t at, TScriptCommand& c)
{
    // The point needs two words starting at index at; any words after them are modifiers.
    if (ws.size() < at + 2)
        throw LineError{"needs X and Y in millimetres"};
    // The negated comparison also rejects a NaN, since any comparison with NaN is false.
    const auto coordinate = [](std::string_view word, const char* what) {
        const double v = number(word, what);
        // Past the single range the editor would be handed an infinite point.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
            throw LineError{std::string(what) + " is out of range: \"" + std::string(word) + "\""};
        return static_cast<float>(v);
    };
    // Kept in drawing millimetres; mouseEvent converts it to screen pixels only when the command
    // runs.
    c.pos = TPointF(coordinate(ws[at], "X"), coordinate(ws[at + 1], "Y"));
}

void needText(const std::string& text, const char* what)
{
    if (text.empty())
        throw LineError{std::string("needs ") + what};
}

// count is how many words the command allows; the message quotes the first extra one.
void needNoMore(const std::vector<std::string_view>& ws, size_t count)
{
    if (ws.size() > count)
        throw LineError{"unexpected \"" + std::string(ws[count]) + "\""};
}

// What the key types: letters by the Shift key, other printable keys as they are. Codes from 97
// up are function keys (F9 is 'x'), never printable keys, which are upper-case characters.
char32_t typedChar(int key, bool shift)
{
    // With Shift the upper-case code is typed as it is, otherwise its lower-case letter: key 'A'
    // types 'a', and with Shift it types 'A'.
    if (key >= 'A' && key <= 'Z')
        return static_cast<char32_t>(shift ? key : key - 'A' + 'a');
    if (key == vkSpace)
        return U' ';
    // Navigation keys, Insert and Delete have codes within the printable range below 'a', but they
    // type nothing.
    const bool namedKey = (key >= vkPrior && key <= vkDown) || key == vkInsert || key == vkDelete;
    if (key > vkSpace && key < 'a' && !namedKey)
        return static_cast<char32_t>(key);
    // Zero means the key types no character.
    return 0;
}

// Gets one trimmed line that is neither blank nor a comment. Its arguments are checked here, but
// whether names exist is left to TEditorScript::check.
TScriptCommand parseLine(std::string_view text, int lineNo)
{
    TScriptCommand c;
    c.line = lineNo;
    std::string_view rest = text;
    const std::string_view verbWord = takeWord(rest);
    const VerbName* found = nullptr;
    for (const VerbName& v : kVerbs)
        if (verbWord == v.name)
            found = &v;
    if (!found)
        throw LineError{"unknown command \"" + std::string(verbWord) + "\""};
    c.verb = found->verb;
    // The words after the verb; the file and text commands read rest instead, so blanks inside
    // their argument survive.
    const std::vector<std::string_view> ws = words(rest);

    switch (c.verb) {
    case Verb::New:
    case Verb::Status:
        needNoMore(ws, 0);
        break;
    case Verb::Open:
    case Verb::Save:
    case Verb::Export:
        c.name = restOfLine(rest);
        needText(c.name, "a file name");
        break;
    case Verb::Tool:
    case Verb::Action:
        // Exactly one word, so a tool or command name can never contain blanks.
        if (ws.empty())
            throw LineError{c.verb == Verb::Tool ? "needs a tool button name" : "needs a command name"};
        needNoMore(ws, 1);
        c.name = std::string(ws[0]);
        break;
    case Verb::MouseDown:
    case Verb::MouseMove:
    case Verb::MouseUp:
        // kVerbs maps "mouse" to MouseMove as a placeholder; the word after it chooses the real
        // verb, and that word is case-sensitive.
        if (ws.empty())
            throw LineError{"needs down, move or up"};
        if (ws[0] == "down")
            c.verb = Verb::MouseDown;
        else if (ws[0] == "move")
            c.verb = Verb::MouseMove;
        else if (ws[0] == "up")
            c.verb = Verb::MouseUp;
        else
            throw LineError{"needs down, move or up, not \"" + std::string(ws[0]) + "\""};
        // X and Y are words 1 and 2, and modifiers start at word 3.
        readPoint(ws, 1, c);
        readModifiers(ws, 3, true, c);
        break;
    case Verb::Click:
    case Verb::DoubleClick:
        // Click has no sub-word, so the point starts at word 0.
        readPoint(ws, 0, c);
        readModifiers(ws, 2, true, c);
        break;
    case Verb::Wheel: {
        if (ws.empty())
            throw LineError{"needs a number of notches"};
        const auto n = parseInt(ws[0]);
        // The bound keeps the delta within int: 1000 notches give 120000.
        if (!n || *n == 0 || std::llabs(*n) > 1000)
            throw LineError{"needs a whole number of notches from -1000 to 1000 other than 0, not \"" +
                            std::string(ws[0]) + "\""};
        c.wheelDelta = static_cast<int>(*n) * kWheelNotch;
        readModifiers(ws, 1, false, c);
        break;
    }
    case Verb::Key: {
        if (ws.empty())
            throw LineError{"needs a key name"};
        // The key name may carry its own chords, such as Ctrl+Z; their modifiers seed c.shift, and
        // any modifier words after it are added.
        const auto shortcut = parseShortcut(std::string(ws[0]));
        if (!shortcut)
            throw LineError{"unknown key \"" + std::string(ws[0]) + "\""};
        c.name = std::string(ws[0]);
        c.key = shortcut->key;
        c.shift = shortcut->shift;
        readModifiers(ws, 1, false, c);
        // Ctrl and Alt chords type nothing. A punctuation mark named as itself types itself,
        // whatever key code it shares ('!' is Page Up's).
        const bool punctuation = ws[0].size() == 1 && ws[0][0] > ' ' && ws[0][0] < 0x7F &&
                                 !std::isalnum(static_cast<unsigned char>(ws[0][0]));
        // Example: "key A shift" types 'A', "key A" types 'a', and "key A ctrl" leaves keyChar as
        // it was initialised.
        if (!c.shift.ctrl && !c.shift.alt)
            c.keyChar = punctuation ? static_cast<char32_t>(ws[0][0]) : typedChar(c.key, c.shift.shift);
        break;
    }
    case Verb::Set: {
        // The control is one word and the value is the rest of the line with its quotes removed,
        // so a text value keeps its inner blanks.
        const std::string_view control = takeWord(rest);
        if (control.empty())
            throw LineError{"needs a control name and a value"};
        c.name = std::string(control);
        c.value = restOfLine(rest);
        needText(c.value, "a value");
        break;
    }
    case Verb::Answer:
        // The whole rest of the line, so a free-text answer may contain blanks.
        c.name = restOfLine(rest);
        needText(c.name, "yes, no, cancel or a text");
        break;
    case Verb::Wait: {
        if (ws.empty())
            throw LineError{"needs a number of seconds"};
        needNoMore(ws, 1);
        c.seconds = number(ws[0], "the number of seconds");
        // Fractions are allowed; only the range 0 to 86400 is enforced.
        if (c.seconds < 0 || c.seconds > kLongestWait)
            throw LineError{"the number of seconds must lie between 0 and 86400"};
        break;
    }
    }
    return c;
}

// Two upper-case hex digits: byte 27 gives "0x1B".
std::string hexByte(unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

// Gives "script.txt:4: unknown command \"foo\"", the form every script error takes.
std::string located(const std::string& fileName, int line, const std::string& message)
{
    return fileName + ":" + std::to_string(line) + ": " + message;
}

}  // namespace

// Line numbers count every line, blank and comment lines too, so they match the file in an editor.
// The first error ends parsing, and no partial list is returned.
Result<std::vector<TScriptCommand>> parseEditorScript(std::string_view text, const std::string& fileName)
{
    std::vector<TScriptCommand> out;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // A last line without a newline is still read, and a trailing newline adds no empty line
        // because the loop stops when the text is empty.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Only a '#' as the first character after the blanks starts a comment; later on a line it
        // is part of the arguments.
        if (line.empty() || line.front() == '#')
            continue;
        // A NUL would end a file name early ("x.txt<NUL>.svg" is "x.txt" to the system), and
        // no argument has a use for the others.
        const auto control = std::find_if(line.begin(), line.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            // Tab is allowed because it counts as a blank; DEL is rejected along with the C0
            // controls.
            return (u < 0x20 && c != '\t') || u == 0x7F;
        });
        if (control != line.end())
            return Failure{located(fileName, lineNo,
                                   "control character " + hexByte(static_cast<unsigned char>(*control)) + " in the line")};
        try {
            out.push_back(parseLine(line, lineNo));
        } catch (const LineError& e) {
            return Failure{located(fileName, lineNo, e.message)};
        }
    }
    return out;
}

// Without a sleep hook the real thread sleep is used; tests can hand in one that returns at once.
TEditorScript::TEditorScript(TEditor& editor, TScriptDialogs& dialogs, TScriptHost host, Output output)
    : editor_(editor), dialogs_(dialogs), host_(std::move(host)), output_(std::move(output))
{
    if (!host_.sleep)
        host_.sleep = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
}

// A read or decode failure ends the run before any command runs, and so does a parse error. Decode
// errors get the path as a prefix; parse errors already carry it through located.
Status TEditorScript::runFile(const std::filesystem::path& file)
{
    const auto commands = guardedRead(file, [&]() -> Result<std::vector<TScriptCommand>> {
        const auto bytes = readWholeFile(file);
        if (!bytes)
            return Failure{bytes.error()};
        const auto text = decodeFileText(*bytes);
        if (!text)
            return Failure{file.string() + ": " + text.error()};
        return parseEditorScript(*text, file.string());
    });
    if (!commands)
        return Failure{commands.error()};
    return run(*commands, file.string());
}

// Runs in two passes, so a misspelt name on the last line fails before the first command has
// changed anything.
Status TEditorScript::run(const std::vector<TScriptCommand>& commands, const std::string& fileName)
{
    // A failure from before the script began belongs to no line of it.
    if (auto earlier = dialogs_.takeError(); earlier && output_)
        output_("message: " + *earlier);
    for (const TScriptCommand& c : commands) {
        if (Status s = check(c); !s)
            return Failure{located(fileName, c.line, s.error())};
    }
    for (const TScriptCommand& c : commands) {
        Status s = execute(c);
        // A dialog that went wrong turns an otherwise successful command into a failure at that
        // command's line; a command that failed on its own keeps its own error.
        if (auto misfit = dialogs_.takeError(); misfit && s)
            s = Failure{*misfit};
        if (!s) {
            // Queued answers and window values are dropped so they cannot reach a later run that
            // uses the same dialogs.
            dialogs_.clearAnswers();
            dialogs_.clearWindowControls();
            return Failure{located(fileName, c.line, s.error())};
        }
    }
    // An answer or a window's value nobody took means the script and the editor disagree about
    // what happened.
    const std::vector<int> unused = dialogs_.unusedAnswerLines();
    const std::vector<int> unusedValues = dialogs_.unusedWindowControlLines();
    dialogs_.clearAnswers();
    dialogs_.clearWindowControls();
    // Only the first unused item is reported, and answers are checked before window values.
    if (!unused.empty())
        return Failure{located(fileName, unused.front(), "no dialog took this answer")};
    if (!unusedValues.empty())
        return Failure{located(fileName, unusedValues.front(), "no window took this value")};
    return {};
}

// Only names that can be checked before running are checked here; tools and the enabled state of
// commands depend on the state reached and are checked in execute.
Status TEditorScript::check(const TScriptCommand& c) const
{
    if (c.verb == Verb::Action && !editor_.commands.find(c.name))
        return Failure{"unknown command \"" + c.name + "\""};
    if (c.verb == Verb::Set && !editor_.controls.has(c.name) && !dialogs_.isWindowControl(c.name))
        return Failure{"unknown control \"" + c.name + "\""};
    return {};
}

// The view is read when the command runs, so earlier zoom or scroll commands change which pixel
// the millimetres map to.
TMouseEvent TEditorScript::mouseEvent(const TScriptCommand& c) const
{
    TMouseEvent e;
    e.pos = worldToScreen(editor_.FView, c.pos);
    e.button = c.button;
    e.shift = c.shift;
    return e;
}

// Example: 2.5 seconds is 2500 ms, which gives two one-second sleeps, each followed by a tick,
// then a 500 ms sleep. Parts below a millisecond are dropped.
void TEditorScript::waitSeconds(double seconds)
{
    // Whole seconds tick the timer as the window's would; the rest is only waited.
    using namespace std::chrono;
    auto left = duration_cast<milliseconds>(duration<double>(seconds));
    while (left >= 1s) {
        host_.sleep(1s);
        left -= 1s;
        if (host_.timerTick)
            host_.timerTick();
    }
    if (left > 0ms)
        host_.sleep(left);
}

Status TEditorScript::execute(const TScriptCommand& c)
{
    // An empty host hook makes the command fail with "not available here" instead of calling an
    // empty function.
    auto call = [](const auto& fn, auto&&... args) -> Status {
        if (!fn)
            return Failure{"not available here"};
        return fn(std::forward<decltype(args)>(args)...);
    };
    switch (c.verb) {
    case Verb::New:
        return call(host_.newProject);
    case Verb::Open:
        return call(host_.openProject, std::filesystem::path(c.name));
    case Verb::Save:
        return call(host_.saveProject, std::filesystem::path(c.name));
    case Verb::Export:
        return call(host_.exportTo, std::filesystem::path(c.name));
    case Verb::Tool:
        // The mandala check comes first, so a known tool that is switched off gets its own
        // message.
        if (!editor_.toolEnabled(c.name))
            return Failure{"the tool \"" + c.name + "\" is off in mandala mode"};
        if (!editor_.sbToolsClick(c.name))
            return Failure{"unknown tool \"" + c.name + "\""};
        return {};
    case Verb::MouseDown:
    case Verb::MouseMove:
    case Verb::MouseUp: {
        const TMouseEvent e = mouseEvent(c);
        // Kept in screen pixels for later wheel commands, which have no position of their own.
        lastMousePos_ = e.pos;
        if (c.verb == Verb::MouseDown)
            editor_.pboxMouseDown(e);
        else if (c.verb == Verb::MouseMove)
            editor_.pboxMouseMove(e);
        else
            editor_.pboxMouseUp(e);
        return {};
    }
    case Verb::Click:
    case Verb::DoubleClick: {
        // A real click arrives after the pointer got there, so tools that snap or highlight on
        // the move see what they see in the window. The pointer stays on its pixel throughout.
        const TMouseEvent e = mouseEvent(c);
        lastMousePos_ = e.pos;
        editor_.pboxMouseMove(e);
        editor_.pboxMouseDown(e);
        editor_.pboxMouseUp(e);
        if (c.verb == Verb::DoubleClick) {
            // As the window gets it: the second press comes as the double click.
            editor_.pboxDblClick(e);
            editor_.pboxMouseUp(e);
        }
        return {};
    }
    case Verb::Wheel: {
        TWheelEvent e;
        // The wheel turns where the last mouse, click or double-click command left the pointer.
        e.pos = lastMousePos_;
        e.delta = c.wheelDelta;
        e.shift = c.shift;
        editor_.pboxMouseWheel(e);
        return {};
    }
    case Verb::Key: {
        TKeyEvent e;
        e.key = c.key;
        e.keyChar = c.keyChar;
        e.shift = c.shift;
        // A key is always sent as a press followed by a release.
        editor_.FormKeyDown(e);
        editor_.FormKeyUp(e);
        return {};
    }
    case Verb::Set:
        // A name the editor lacks goes to the next window to open; its line is kept so an unused
        // value can be reported. A name the editor has always goes to the editor.
        if (!editor_.controls.has(c.name)) {
            dialogs_.setWindowControl(c.name, c.value, c.line);
            return {};
        }
        if (auto error = editor_.controls.setFromText(c.name, c.value))
            return Failure{*error};
        return {};
    case Verb::Action: {
        const TCommand* command = editor_.commands.find(c.name);
        if (!command)
            return Failure{"unknown command \"" + c.name + "\""};
        // The enabled state is tested when the command runs, because earlier commands change it; a
        // disabled command fails the script.
        if (!editor_.commands.isEnabled(*command))
            return Failure{"command \"" + c.name + "\" is disabled"};
        editor_.commands.execute(c.name);
        return {};
    }
    case Verb::Answer:
        // Only queued here; the next dialog takes it, and run reports any answer left over.
        dialogs_.queueAnswer(c.name, c.line);
        return {};
    case Verb::Status:
        if (output_)
            output_(editor_.statusLine());
        return {};
    case Verb::Wait:
        // Timer ticks during the wait run the editor's timed work, such as autosave.
        waitSeconds(c.seconds);
        return {};
    }
    return {};
}

}  // namespace hw
