// The text tool: new texts at a click, the outline following the text tab's boxes, editing a
// clicked text, and how an editing ends. Glyphs come from the fake layout: each character a box
// half an em wide, 1.25 em high, centred on the start point's y.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "canvas/font_list_dialog.h"
#include "canvas/tools/text_tool.h"
#include "model/hw_path.h"
#include "tests/support/fake_text_layout.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

test::FakeTextLayout layoutWith(std::vector<std::string> families)
{
    test::FakeTextLayout layout;
    layout.families = std::move(families);
    return layout;
}

// The text tool at 10 pixels a millimetre, origin in the corner.
// A base of its own, so that the layout is built before the editor that uses it.
struct TextGlyphs {
    test::FakeTextLayout layout = layoutWith({"Serif", "Sans"});
};

struct TextFixture : TextGlyphs, test::EditorFixture {
    std::vector<std::string> focused;
    TControls& boxes = editor.controls;

    explicit TextFixture(const char* tool = "sbText") : test::EditorFixture(&layout)
    {
        editor.onFocusControl = [this](const std::string& control) { focused.push_back(control); };
        editor.sbToolsClick(tool);
    }

    TTextTool& tool() { return static_cast<TTextTool&>(*editor.findTool("sbText")); }

    // "AB" in Serif 8 from (50, 50): its glyph boxes span (50, 45)-(58, 55). The one undo step
    // of the document.
    THW_Path* addText()
    {
        auto text = test::newShape({.id = editor.FDocument.newId()});
        text->drawTextPath(layout, "AB", {50, 50}, 8, 0, "Serif", 0, 1.5f);
        text->FStartPt = {50, 50};
        THW_Path* added = editor.FDocument.addShape(std::move(text));
        editor.FUndo.takeStartingSnapshot();
        return added;
    }

    int texts() const
    {
        int n = 0;
        for (const auto& s : editor.PathList())
            n += s->FShapeType == TShapeKind::Text ? 1 : 0;
        return n;
    }

    THW_Path& first() { return *editor.PathList()[0]; }
};

TEST(TextTool, ListsTheInstalledFamiliesAndPrefersYuGothicUI)
{
    struct Case {
        const char* name;
        std::vector<std::string> installed;
        std::vector<std::string> items;
        const char* chosen;
    };
    const Case cases[] = {
        {"vertical faces and repeats go, the rest is sorted",
         {"Serif", "@Yu Gothic UI", "Arial", "Serif", "Yu Gothic UI"},
         {"Arial", "Serif", "Yu Gothic UI"},
         "Yu Gothic UI"},
        {"without Yu Gothic UI the first", {"Serif", "Arial"}, {"Arial", "Serif"}, "Arial"},
        {"nothing installed: new texts still get a family", {}, {}, "Arial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs dialogs;
        const test::FakeTextLayout layout = layoutWith(c.installed);
        TEditor editor{dialogs, &layout};
        const TControls::Control* fonts = editor.controls.find("cmbFontNames");
        ASSERT_TRUE(fonts);
        EXPECT_EQ(fonts->items, c.items);
        EXPECT_EQ(fonts->text, c.chosen);
    }
}

TEST(TextTool, ClickStartsATextThatEntersWithItsFirstCharacter)
{
    TextFixture f;
    f.boxes.setNumber("nbTextTracking", 2);
    f.boxes.setNumber("nbTextRadius", 5);
    f.editor.FOptionsTab = "Home";
    const int steps = f.editor.FUndo.undoCount();

    f.click({20, 30});
    EXPECT_EQ(f.tool().step(), TTextTool::Step::NewText);
    EXPECT_EQ(f.editor.FOptionsTab, "tabTop_Text");
    EXPECT_EQ(f.focused, std::vector<std::string>{"edText"});
    EXPECT_EQ(f.boxes.number("nbTextTracking"), 1);
    EXPECT_EQ(f.boxes.number("nbTextRadius"), 0);
    EXPECT_EQ(f.texts(), 0) << "no shape without a character";
    EXPECT_EQ(f.editor.FUndo.undoCount(), steps);
    // A dotted cross marks the start until the text has one.
    const auto crossAt = [&f](TPointF mm) {
        test::RecordingCanvas canvas;
        f.editor.pboxPaint(canvas);
        return canvas
            .where([&](const test::CanvasCall& c) {
                return c.op == test::CanvasOp::StrokeLine && c.stroke.dash == TStrokeDash::Dot &&
                       c.points == std::vector<TPointF>{mm * 10 - TPointF(10, 10), mm * 10 + TPointF(10, 10)};
            })
            .size();
    };
    EXPECT_EQ(crossAt({20, 30}), 1u);

    f.boxes.setText("edText", "Ho");
    ASSERT_EQ(f.texts(), 1);
    const THW_Path& text = f.first();
    EXPECT_EQ(text.FText, "Ho");
    EXPECT_EQ(text.FStartPt, TPointF(20, 30));
    EXPECT_EQ(text.FFontFamily, "Sans");  // the first of the sorted list
    EXPECT_EQ(text.FFontSize, 10);
    EXPECT_TRUE(text.FSelected);
    EXPECT_EQ(f.editor.renderFlags.tools.FEditingText, text.FID);
    EXPECT_EQ(f.tool().step(), TTextTool::Step::Editing);
    // Two glyph boxes, "H" from x = 20, 5 mm wide and 12.5 mm high about y = 30.
    const TRectF box = text.getMinMaxRect();
    EXPECT_FLOAT_EQ(box.Left, 20);
    EXPECT_FLOAT_EQ(box.Right, 30);
    EXPECT_FLOAT_EQ(box.Top, 23.75f);
    EXPECT_EQ(f.editor.FUndo.undoCount(), steps + 1);
    EXPECT_EQ(crossAt({20, 30}), 1u) << "the text's own cross";
}

// Every box rebuilds the edited text at once; the editing stays one undo step.
TEST(TextTool, EveryBoxRebuildsTheText)
{
    struct Case {
        const char* box;
        const char* value;
        std::function<void(const THW_Path&)> check;
    };
    const Case cases[] = {
        {"edText", "Hide", [](const THW_Path& t) { EXPECT_EQ(t.FText, "Hide"); }},
        {"cmbFontNames", "Serif", [](const THW_Path& t) { EXPECT_EQ(t.FFontFamily, "Serif"); }},
        {"nbFontSize", "20",
         [](const THW_Path& t) {
             EXPECT_EQ(t.FFontSize, 20);
             EXPECT_FLOAT_EQ(t.getMinMaxRect().width(), 20);  // two characters of 10 mm
         }},
        {"nbTextRotation", "90",
         [](const THW_Path& t) {
             EXPECT_EQ(t.FRotation, 90);
             EXPECT_NEAR(t.getMinMaxRect().width(), 12.5, 1e-4);  // standing up
         }},
        {"nbTextTracking", "2",
         [](const THW_Path& t) {
             EXPECT_EQ(t.FTextStretch, 2);
             EXPECT_FLOAT_EQ(t.getMinMaxRect().width(), 15);  // second character 10 mm on
         }},
        {"nbTextRadius", "30",
         [](const THW_Path& t) {
             EXPECT_EQ(t.FTextRadius, 30);
             // Over the top of the circle: the first character lies on its side about the start.
             EXPECT_NEAR(t.getMinMaxRect().Left, 20 - 6.25f, 0.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        TextFixture f;
        f.click({20, 30});
        f.boxes.setText("edText", "Ho");
        const int steps = f.editor.FUndo.undoCount();
        ASSERT_FALSE(f.boxes.setFromText(c.box, c.value));
        ASSERT_EQ(f.texts(), 1);
        c.check(f.first());
        EXPECT_EQ(f.first().FStartPt, TPointF(20, 30));
        EXPECT_EQ(f.editor.FUndo.undoCount(), steps) << "amends the editing's step";

        ASSERT_TRUE(f.editor.FUndo.undo());
        EXPECT_EQ(f.texts(), 0) << "one undo takes the whole new text back";
        EXPECT_EQ(f.tool().step(), TTextTool::Step::Idle);
    }
}

// With either tool a click on a text loads it into the boxes; the boxes then change that text.
TEST(TextTool, ClickedTextIsEdited)
{
    for (const char* tool : {"sbText", "sbSelect"}) {
        SCOPED_TRACE(tool);
        TextFixture f(tool);
        const int id = f.addText()->FID;
        f.click({54, 50});
        EXPECT_EQ(f.editor.renderFlags.tools.FEditingText, id);
        EXPECT_EQ(f.tool().step(), TTextTool::Step::Editing);
        EXPECT_EQ(f.editor.FOptionsTab, "tabTop_Text");
        EXPECT_EQ(f.boxes.text("edText"), "AB");
        EXPECT_EQ(f.boxes.text("cmbFontNames"), "Serif");
        EXPECT_EQ(f.boxes.number("nbFontSize"), 8);
        EXPECT_EQ(f.boxes.number("nbTextTracking"), 1.5);
        ASSERT_EQ(f.texts(), 1) << "no new text";

        f.boxes.setText("edText", "ABC");
        f.boxes.setNumber("nbFontSize", 4);
        ASSERT_EQ(f.texts(), 1);
        EXPECT_EQ(f.first().FID, id);
        EXPECT_EQ(f.first().FText, "ABC");
        EXPECT_EQ(f.first().FFontSize, 4);
        EXPECT_EQ(f.first().FFontFamily, "Serif");
        EXPECT_EQ(f.first().FTextStretch, 1.5f);
        EXPECT_EQ(f.first().FStartPt, TPointF(50, 50));

        ASSERT_TRUE(f.editor.FUndo.undo());
        EXPECT_EQ(f.first().FText, "AB") << "the editing is one step";
        EXPECT_FALSE(f.editor.FUndo.canUndo());
    }
}

// Cancel and Escape show the text as it is in the boxes (an emptied text box gets the text back,
// which the shape kept) and end the editing: the boxes change nothing any more.
TEST(TextTool, CancelAndEscapeShowTheTextAndEndTheEditing)
{
    const std::vector<std::pair<const char*, std::function<void(TEditor&)>>> ways = {
        {"Cancel", [](TEditor& e) { EXPECT_TRUE(e.commands.execute("btnCancelTextEditing")); }},
        {"Escape", [](TEditor& e) { e.FormKeyDown({vkEscape, 0, {}}); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        TextFixture f;
        f.addText();
        EXPECT_FALSE(f.boxes.find("edText")->enabled) << "no text is being written";
        f.click({54, 50});
        EXPECT_TRUE(f.boxes.find("edText")->enabled);
        f.boxes.setNumber("nbFontSize", 4);
        f.boxes.setText("edText", "");
        EXPECT_EQ(f.first().FText, "AB");

        cancel(f.editor);
        EXPECT_FALSE(f.boxes.find("edText")->enabled);
        EXPECT_EQ(f.boxes.setFromText("edText", "XYZ"), "edText is disabled");
        EXPECT_FALSE(f.tool().editing());
        EXPECT_FALSE(f.editor.renderFlags.tools.FEditingText);
        EXPECT_EQ(f.boxes.text("edText"), "AB");
        EXPECT_EQ(f.boxes.number("nbFontSize"), 4);
        EXPECT_EQ(f.editor.activeToolButton(), "sbText") << "the first Escape only ends the editing";
        EXPECT_FALSE(f.editor.commands.isEnabled(*f.editor.commands.find("btnCancelTextEditing")));

        f.boxes.setText("edText", "XYZ");
        EXPECT_EQ(f.first().FText, "AB");
    }

    // A new text without a character leaves nothing behind.
    TextFixture f;
    f.click({20, 30});
    f.editor.FormKeyDown({vkEscape, 0, {}});
    EXPECT_EQ(f.tool().step(), TTextTool::Step::Idle);
    f.boxes.setText("edText", "Ho");
    EXPECT_EQ(f.texts(), 0);
}

// Deselecting the text, leaving the tool or an undo ends the editing: the text box is emptied and
// the rotation box set to 0, and the text is left as it is.
TEST(TextTool, EditingEndsWithTheSelection)
{
    const std::vector<std::pair<const char*, std::function<void(TextFixture&)>>> ways = {
        {"click on empty canvas", [](TextFixture& f) { f.click({5, 90}); }},
        {"another tool", [](TextFixture& f) { f.editor.sbToolsClick("sbLine"); }},
        {"Deselect All", [](TextFixture& f) { f.editor.actDeselectAllExecute(); }},
        {"undo", [](TextFixture& f) { f.editor.FUndo.undo(); }},
    };
    for (const auto& [name, end] : ways) {
        SCOPED_TRACE(name);
        TextFixture f;
        f.addText();
        f.click({54, 50});
        f.boxes.setNumber("nbTextRotation", 15);
        end(f);
        EXPECT_FALSE(f.editor.renderFlags.tools.FEditingText);
        EXPECT_EQ(f.boxes.text("edText"), "");
        EXPECT_EQ(f.boxes.number("nbTextRotation"), 0);
        const float rotation = f.first().FRotation;
        f.boxes.setText("edText", "XYZ");
        f.boxes.setNumber("nbTextRotation", 30);
        EXPECT_EQ(f.first().FText, "AB");
        EXPECT_EQ(f.first().FRotation, rotation);
    }
}

// OK gives the text tool the window's list with its first family chosen, which the edited text
// takes; Cancel, or OK on a memo without names, leaves the list as it was.
TEST(TextTool, FontListWindowReplacesTheList)
{
    struct Case {
        const char* name;
        const char* memo;
        bool ok;
        std::vector<std::string> items;
        const char* family;
    };
    const Case cases[] = {
        {"OK", "Mono\n Serif \n\nArial", true, {"Mono", "Serif", "Arial"}, "Mono"},
        {"Cancel", "Mono", false, {"Sans", "Serif"}, "Serif"},
        {"OK without names", "\n ", true, {"Sans", "Serif"}, "Serif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFixture f;
        f.addText();
        f.click({54, 50});
        std::vector<std::string> shown;
        f.editor.onShowFontList = [&](TfrmFontList& form) {
            shown = form.cmbFontListItems();
            form.setMemoFontList(c.memo);
            return c.ok;
        };
        ASSERT_TRUE(f.editor.commands.execute("actEditFontList"));
        EXPECT_EQ(shown, (std::vector<std::string>{"Sans", "Serif"}));
        EXPECT_EQ(f.editor.controls.find("cmbFontNames")->items, c.items);
        EXPECT_EQ(f.boxes.text("cmbFontNames"), c.family);
        EXPECT_EQ(f.first().FFontFamily, c.family);
    }
}

TEST(TextTool, TextDeletedWhileEditedEndsTheEditing)
{
    TextFixture f;
    f.addText();
    f.click({54, 50});
    f.editor.PathList().removeWhere([](const THW_Path&) { return true; });
    f.boxes.setText("edText", "XYZ");
    EXPECT_FALSE(f.tool().editing());
    EXPECT_EQ(f.texts(), 0);
}

}  // namespace
}  // namespace hw
