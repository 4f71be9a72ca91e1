#pragma once
// Editor scripts: one command a line, run against the same headless editor the window drives,
// so that anything a user does in the window can be replayed and checked without a screen.
//
//   new | open F | save F | export F
//   tool NAME                       a tool button, e.g. sbLine
//   mouse down|move|up X Y [mods]   X, Y in millimetres of the document
//   click X Y [mods]                move, down and up at one point
//   wheel N [mods]                  N notches at the last mouse position, positive away from the user
//   key NAME [shift] [ctrl] [alt]   F9, Del, Esc, A, Ctrl+Z ...
//   set CONTROL VALUE               a number box, check box, radio button, combo box or edit,
//                                   or a control of the window the next command opens
//                                   (memo lines separated by \n)
//   action NAME                     any command of the command table, e.g. actUndo
//   answer yes|no|cancel|ok|TEXT    the reply to the next dialog; ok or cancel closes a window
//   status                          prints the status line
//   wait SECONDS                    lets the editor's timers run
//   # comment
// Mouse modifiers: shift, ctrl, alt, and right or middle for the button (left otherwise).
//
// The whole script is read and checked before its first command runs, so a typo further down
// cannot leave half its work on disk.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/input_events.h"
#include "common/geometry_types.h"
#include "common/result.h"

namespace hw {

class TEditor;
class TScriptDialogs;

struct TScriptCommand {
    enum class Verb {
        New, Open, Save, Export, Tool, MouseDown, MouseMove, MouseUp, Click, DoubleClick, Wheel, Key, Set, Action,
        Answer, Status, Wait,
    };
    Verb verb = Verb::Status;
    int line = 0;          // 1-based line in the script
    std::string name;      // file, tool, control, command, key name or answer text
    std::string value;     // the value of `set`
    TPointF pos;           // mouse: millimetres
    TMouseButton button = TMouseButton::Left;
    TShiftState shift;
    int wheelDelta = 0;    // 120 a notch
    int key = 0;           // a TKey or an upper-case character
    char32_t keyChar = 0;  // what the key types, 0 for none
    double seconds = 0;
};

// The script's commands, or the first bad line as "FILE:LINE: message".
Result<std::vector<TScriptCommand>> parseEditorScript(std::string_view text, const std::string& fileName);

// What a script needs beyond the editor's own events and commands: the project file, exports
// and the clock. The application wires these to the same code the window's commands use.
struct TScriptHost {
    std::function<Status()> newProject;
    std::function<Status(const std::filesystem::path&)> openProject;
    std::function<Status(const std::filesystem::path&)> saveProject;
    std::function<Status(const std::filesystem::path&)> exportTo;
    // The window's one-second timer.
    std::function<void()> timerTick;
    // Real time passes here; tests pass a clock of their own.
    std::function<void(std::chrono::milliseconds)> sleep;
};

class TEditorScript {
public:
    using Output = std::function<void(const std::string& line)>;

    // `dialogs` must be the editor's dialogs: `answer` queues into it.
    TEditorScript(TEditor& editor, TScriptDialogs& dialogs, TScriptHost host, Output output);

    // Runs the commands in order and stops at the first that fails, with "FILE:LINE: message".
    Status run(const std::vector<TScriptCommand>& commands, const std::string& fileName);
    // Reads, checks and runs a script file.
    Status runFile(const std::filesystem::path& file);

private:
    Status execute(const TScriptCommand& c);
    // Checks names the editor knows before anything runs.
    Status check(const TScriptCommand& c) const;
    TMouseEvent mouseEvent(const TScriptCommand& c) const;
    void waitSeconds(double seconds);

    TEditor& editor_;
    TScriptDialogs& dialogs_;
    TScriptHost host_;
    Output output_;
    // The canvas position of the last mouse event, where the wheel turns.
    TPointF lastMousePos_;
};

}  // namespace hw
