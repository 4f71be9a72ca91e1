/*
 * Tests the editor-script reader, parseEditorScript, and the runner, TEditorScript. Reader tests
 * parse single lines and check every parsed field, how lines are numbered across comments and CRLF
 * endings, and that each bad line fails with a "file:line: " prefix. Run tests go through
 * ScriptRun, which runs the parsed commands against a real TEditor. Its host records the project
 * calls, counts timer ticks and records sleeps instead of waiting. Names are checked before any
 * line runs, and a run stops at its first failing line.
 */
#include "app/editor_script.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/script_dialogs.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "model/hw_path.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using Verb = TScriptCommand::Verb;

TEST(EditorScriptReader, ReadsEveryCommand)
{
    struct Case {
        const char* line;
        Verb verb;
        std::string name;
        std::string value = {};
        TPointF pos = {};
        TMouseButton button = TMouseButton::Left;
        TShiftState shift = {};
        int wheelDelta = 0;
        int key = 0;
        char32_t keyChar = 0;
        double seconds = 0;
    };
    // Worth noting: the name of "open" is trimmed but keeps its inner space, while quotes keep a
    // leading one. "1e1" reads as 10. Two wheel notches give -240, 120 a notch. A plain letter key
    // has the upper-case code and types its own character. A Ctrl chord types nothing, so its
    // keyChar is 0.
    const Case cases[] = {
        {"new", Verb::New, ""},
        {"open  my bag.hwc ", Verb::Open, "my bag.hwc"},
        {"save \" spaced.hwc\"", Verb::Save, " spaced.hwc"},
        {"export out/bag.png", Verb::Export, "out/bag.png"},
        {"tool sbLine", Verb::Tool, "sbLine"},
        {"mouse down 10.5 -3 shift right", Verb::MouseDown, "", "", {10.5f, -3}, TMouseButton::Right, {true, false, false}},
        {"mouse move 1e1 2", Verb::MouseMove, "", "", {10, 2}},
        {"mouse up 1 2 CTRL", Verb::MouseUp, "", "", {1, 2}, TMouseButton::Left, {false, true, false}},
        {"click 0 0 alt middle", Verb::Click, "", "", {0, 0}, TMouseButton::Middle, {false, false, true}},
        {"dblclick 3 4 ctrl", Verb::DoubleClick, "", "", {3, 4}, TMouseButton::Left, {false, true, false}},
        {"wheel -2 ctrl", Verb::Wheel, "", "", {}, TMouseButton::Left, {false, true, false}, -240},
        {"key F9", Verb::Key, "F9", "", {}, TMouseButton::Left, {}, 0, vkF9, 0},
        {"key a", Verb::Key, "a", "", {}, TMouseButton::Left, {}, 0, 'A', U'a'},
        {"key A shift", Verb::Key, "A", "", {}, TMouseButton::Left, {true, false, false}, 0, 'A', U'A'},
        {"key Ctrl+Z", Verb::Key, "Ctrl+Z", "", {}, TMouseButton::Left, {false, true, false}, 0, 'Z', 0},
        {"key N ctrl alt", Verb::Key, "N", "", {}, TMouseButton::Left, {false, true, true}, 0, 'N', 0},
        // vkDelete shares its code with '.': the key must not type one.
        {"key Del", Verb::Key, "Del", "", {}, TMouseButton::Left, {}, 0, vkDelete, 0},
        {"key Space", Verb::Key, "Space", "", {}, TMouseButton::Left, {}, 0, vkSpace, U' '},
        {"set nbLineLength 10 + 5", Verb::Set, "nbLineLength", "10 + 5"},
        {"action actUndo", Verb::Action, "actUndo"},
        {"answer Layer two", Verb::Answer, "Layer two"},
        {"status", Verb::Status, ""},
        {"wait 1.5", Verb::Wait, "", "", {}, TMouseButton::Left, {}, 0, 0, 0, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto r = parseEditorScript(c.line, "s.txt");
        ASSERT_TRUE(r) << r.error();
        ASSERT_EQ(r->size(), 1u);
        const TScriptCommand& got = r->front();
        EXPECT_EQ(got.verb, c.verb);
        EXPECT_EQ(got.line, 1);
        EXPECT_EQ(got.name, c.name);
        EXPECT_EQ(got.value, c.value);
        EXPECT_EQ(got.pos.x, c.pos.x);
        EXPECT_EQ(got.pos.y, c.pos.y);
        EXPECT_EQ(got.button, c.button);
        EXPECT_EQ(got.shift, c.shift);
        EXPECT_EQ(got.wheelDelta, c.wheelDelta);
        EXPECT_EQ(got.key, c.key);
        EXPECT_EQ(got.keyChar, c.keyChar);
        EXPECT_EQ(got.seconds, c.seconds);
    }
}

TEST(EditorScriptReader, CountsCommentsBlankLinesAndLineEndings)
{
    const auto r = parseEditorScript("# a comment\r\n\r\n  new  \r\n\t# indented comment\nstatus", "s.txt");
    ASSERT_TRUE(r) << r.error();
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].line, 3);
    EXPECT_EQ((*r)[1].line, 5);
    EXPECT_TRUE(parseEditorScript("", "s.txt")->empty());
}

// Each bad line goes third, after "new" and a comment, so its error must start with "dir/s.txt:3:
// ".
TEST(EditorScriptReader, BadLinesNameFileAndLine)
{
    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {"frobnicate 1 2", "unknown command \"frobnicate\""},
        // A NUL would cut the file name the system sees: "victim.txt", written as SVG.
        {std::string("export /x/victim.txt\0.svg", 25), "control character 0x00 in the line"},
        {"open bag\x1b[2J.hwc", "control character 0x1B in the line"},
        {"answer a\x7f", "control character 0x7F in the line"},
        {"New", "unknown command \"New\""},
        {"open", "needs a file name"},
        {"open \"\"", "needs a file name"},
        {"tool", "needs a tool button name"},
        {"tool sbLine sbArc", "unexpected \"sbArc\""},
        {"action", "needs a command name"},
        {"mouse 1 2", "needs down, move or up, not \"1\""},
        {"mouse", "needs down, move or up"},
        {"mouse down 1", "needs X and Y in millimetres"},
        // Script numbers use "." whatever the locale.
        {"click 1,5 2", "X must be a number, not \"1,5\""},
        {"click 1 y", "Y must be a number, not \"y\""},
        {"click 1 2 hyper", "unknown modifier \"hyper\""},
        {"wheel 0", "other than 0"},
        {"wheel 1.5", "whole number of notches"},
        {"wheel", "needs a number of notches"},
        {"wheel 1 right", "unknown modifier \"right\""},
        {"key", "needs a key name"},
        {"key Hyper", "unknown key \"Hyper\""},
        {"key F13", "unknown key \"F13\""},
        {"set nbLineLength", "needs a value"},
        {"set", "needs a control name and a value"},
        {"answer", "needs yes, no, cancel or a text"},
        {"status now", "unexpected \"now\""},
        {"new bag.hwc", "unexpected \"bag.hwc\""},
        {"wait", "needs a number of seconds"},
        {"wait soon", "must be a number, not \"soon\""},
        {"wait -1", "between 0 and 86400"},
        {"wait 1 2", "unexpected \"2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = parseEditorScript(std::string("new\n# comment\n") + c.line + "\nstatus\n", "dir/s.txt");
        ASSERT_FALSE(r);
        // An rfind from position 0 that returns 0 checks that the error starts with the prefix.
        EXPECT_EQ(r.error().rfind("dir/s.txt:3: ", 0), 0u) << r.error();
        EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    }
}

// A script run against a real editor; time passes only on paper.
struct ScriptRun {
    std::vector<std::string> printed;
    // Dialog messages and script output both land in printed.
    TScriptDialogs dialogs{[this](const std::string& line) { printed.push_back(line); }};
    // Declared after dialogs, which it takes by constructor argument; member order decides which
    // is built first.
    TEditor editor{dialogs, nullptr};
    std::vector<std::chrono::milliseconds> sleeps;
    int ticks = 0;
    std::vector<std::string> hostCalls;

    // A parse error comes back as a failure before the editor or host is touched.
    Status run(const std::string& text)
    {
        auto commands = parseEditorScript(text, "s.txt");
        if (!commands)
            return Failure{commands.error()};
        TScriptHost host;
        host.newProject = [this] {
            hostCalls.push_back("new");
            return Status{};
        };
        host.openProject = [this](const std::filesystem::path& f) {
            hostCalls.push_back("open " + f.string());
            // Only missing.hwc fails; every other project call succeeds.
            return f.string() == "missing.hwc" ? Status{Failure{"missing.hwc: no such file"}} : Status{};
        };
        host.saveProject = [this](const std::filesystem::path& f) {
            hostCalls.push_back("save " + f.string());
            return Status{};
        };
        host.exportTo = [this](const std::filesystem::path& f) {
            hostCalls.push_back("export " + f.string());
            return Status{};
        };
        host.timerTick = [this] { ++ticks; };
        host.sleep = [this](std::chrono::milliseconds ms) { sleeps.push_back(ms); };
        // The script's own output, such as the status line, goes to printed as well.
        TEditorScript script(editor, dialogs, std::move(host), [this](const std::string& line) {
            printed.push_back(line);
        });
        return script.run(*commands, "s.txt");
    }

    size_t layerCount() const { return editor.PathList().FLayers.size(); }
    std::string activeLayerName() const { return editor.PathList().LayerName(editor.FDocument.FActiveLayer); }

    void addLine(TPointF a, TPointF b)
    {
        editor.FDocument.addShape(test::line(a, b, {.id = editor.FDocument.newId()}));
    }
};

TEST(EditorScriptRun, ActionsAndKeysReachTheCommandTable)
{
    ScriptRun r;
    // The action and both ways of writing the Ctrl+Alt+N chord each add a layer: 1 + 3 = 4.
    ASSERT_TRUE(r.run("action actLayer_AddNewLayer\nkey N ctrl alt\nkey Ctrl+Alt+N")) ;
    EXPECT_EQ(r.layerCount(), 4u);
}

TEST(EditorScriptRun, ProjectCommandsGoToTheHost)
{
    ScriptRun r;
    ASSERT_TRUE(r.run("new\nopen a b.hwc\nsave c.hwc\nexport d.png"));
    EXPECT_EQ(r.hostCalls, (std::vector<std::string>{"new", "open a b.hwc", "save c.hwc", "export d.png"}));
}

TEST(EditorScriptRun, NamesAreCheckedBeforeAnythingRuns)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"action actLayer_AddNewLayer\nsave early.hwc\naction actNoSuchThing",
         "s.txt:3: unknown command \"actNoSuchThing\""},
        {"action actLayer_AddNewLayer\nsave early.hwc\nset nbNoSuchBox 3", "s.txt:3: unknown control \"nbNoSuchBox\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRun r;
        const Status s = r.run(c.script);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error(), c.error);
        EXPECT_EQ(r.layerCount(), 1u);
        EXPECT_TRUE(r.hostCalls.empty());
    }
}

TEST(EditorScriptRun, StopsAtTheFirstFailingLine)
{
    struct Case {
        const char* failing;
        const char* error;
    };
    const Case cases[] = {
        {"set chkFillOn maybe", "s.txt:2: chkFillOn: expected 1 or 0, not \"maybe\""},
        {"tool sbNoSuchTool", "s.txt:2: unknown tool \"sbNoSuchTool\""},
        // With a single layer there is nothing to delete.
        {"action actLayer_DeleteLayer", "s.txt:2: command \"actLayer_DeleteLayer\" is disabled"},
        {"open missing.hwc", "s.txt:2: missing.hwc: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        ScriptRun r;
        const Status s = r.run(std::string("set chkOpacity 0\n") + c.failing + "\naction actLayer_AddNewLayer");
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error(), c.error);
        EXPECT_FALSE(r.editor.controls.checked("chkOpacity"));
        EXPECT_EQ(r.layerCount(), 1u);
    }
}

TEST(EditorScriptRun, ControlsTakeTheirValues)
{
    ScriptRun r;
    // "off" is accepted for a check box.
    ASSERT_TRUE(r.run("set chkFillOn off\nset chkOpacity 1"));
    EXPECT_FALSE(r.editor.controls.checked("chkFillOn"));
    EXPECT_TRUE(r.editor.controls.checked("chkOpacity"));
}

TEST(EditorScriptRun, AnswersGoToTheNextDialog)
{
    ScriptRun r;
    // The answer is taken by the rename input box, so nothing is printed as cancelled.
    ASSERT_TRUE(r.run("answer Seams and edges\naction actLayer_ChangeName"));
    EXPECT_EQ(r.activeLayerName(), "Seams and edges");
    EXPECT_TRUE(r.printed.empty());
}

// With no answer queued, the input box is cancelled, the name is kept and one "cancelled: input
// box" line is printed.
TEST(EditorScriptRun, UnansweredDialogIsCancelledAndPrinted)
{
    ScriptRun r;
    const std::string before = r.activeLayerName();
    ASSERT_TRUE(r.run("action actLayer_ChangeName"));
    EXPECT_EQ(r.activeLayerName(), before);
    ASSERT_EQ(r.printed.size(), 1u);
    EXPECT_EQ(r.printed[0].rfind("cancelled: input box", 0), 0u) << r.printed[0];
}

TEST(EditorScriptRun, AnswersMustFitAndBeTaken)
{
    {
        ScriptRun r;
        const Status s = r.run("answer yes\nstatus");
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error(), "s.txt:1: no dialog took this answer");
    }
    {
        // Deleting a layer with shapes on it asks first; "maybe" answers nothing.
        ScriptRun r;
        r.editor.FDocument.addLayer();
        r.addLine({0, 0}, {10, 0});
        const Status s = r.run("answer maybe\naction actLayer_DeleteLayer\naction actLayer_AddNewLayer");
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error().rfind("s.txt:2: answer \"maybe\" of line 1 does not fit question", 0), 0u) << s.error();
        EXPECT_EQ(r.layerCount(), 2u);
        EXPECT_EQ(r.editor.PathList().Count(), 1);
    }
    {
        ScriptRun r;
        r.editor.FDocument.addLayer();
        r.addLine({0, 0}, {10, 0});
        ASSERT_TRUE(r.run("answer yes\naction actLayer_DeleteLayer"));
        EXPECT_EQ(r.layerCount(), 1u);
        EXPECT_EQ(r.editor.PathList().Count(), 0);
    }
}

// Millimetres map to screen as mm times scale plus offset: 10*4+100 = 140 and 20*4+50 = 130, and
// (-5, 2.5) gives (80, 60).
TEST(EditorScriptRun, MouseCoordinatesAreMillimetresOfTheDocument)
{
    ScriptRun r;
    r.editor.FView.FScale = {4, 4};
    r.editor.FView.FOffset = {100, 50};
    ASSERT_TRUE(r.run("mouse move 10 20"));
    EXPECT_EQ(r.editor.FView.FLastMousePos, TPointF(140, 130));
    ASSERT_TRUE(r.run("mouse down -5 2.5\nmouse up -5 2.5"));
    EXPECT_EQ(r.editor.FView.FFirstMousePos, TPointF(80, 60));
    EXPECT_FALSE(r.editor.FView.FIsMouseDown);
}

// The mouse move places the pointer at screen (140, 130) before the wheel zooms in.
TEST(EditorScriptRun, WheelTurnsWhereTheMouseWas)
{
    ScriptRun r;
    r.editor.FView.FScale = {4, 4};
    r.editor.FView.FOffset = {100, 50};
    ASSERT_TRUE(r.run("mouse move 10 20\nwheel 2"));
    EXPECT_GT(r.editor.FView.FScale.x, 4.0f);
    // Zooming about the mouse keeps the point under it.
    EXPECT_EQ(screenToWorld(r.editor.FView, TPointF(140, 130)), TPointF(10, 20));
}

// A right drag of 5 mm at scale 10 moves the offset by 50 screen units.
TEST(EditorScriptRun, RightDragPansTheView)
{
    ScriptRun r;
    r.editor.FView.FScale = {10, 10};
    ASSERT_TRUE(r.run("mouse down 0 0 right\nmouse move 5 0 right\nmouse up 5 0 right"));
    EXPECT_EQ(r.editor.FView.FOffset, TPointF(50, 0));
}

// "wait 2.5" ticks the timer once for each whole second, 2 times, and sleeps 2500 ms in total;
// "wait 0" adds neither a tick nor time.
TEST(EditorScriptRun, WaitTicksTheTimerEverySecond)
{
    ScriptRun r;
    ASSERT_TRUE(r.run("wait 2.5\nwait 0"));
    EXPECT_EQ(r.ticks, 2);
    std::chrono::milliseconds total{0};
    for (auto ms : r.sleeps)
        total += ms;
    EXPECT_EQ(total.count(), 2500);
}

// The one printed line must equal what the editor reports as its status line.
TEST(EditorScriptRun, StatusPrintsTheStatusLine)
{
    ScriptRun r;
    ASSERT_TRUE(r.run("status"));
    ASSERT_EQ(r.printed.size(), 1u);
    EXPECT_EQ(r.printed[0], r.editor.statusLine());
}

}  // namespace
}  // namespace hw
