// The text tool and its font list driven by editor scripts, as the command line runs them; the
// texts are checked in the project the script saves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "tests/support/fake_text_layout.h"
#include "tests/support/script_session.h"

namespace hw {
namespace {

// Two families for the fake text layout. The last test shows the font box listing them as Sans,
// Serif.
test::FakeTextLayout withFamilies()
{
    test::FakeTextLayout layout;
    layout.families = {"Serif", "Sans"};
    return layout;
}

struct TextScript : ::testing::Test {
    // Declared before `script`, so the layout exists before the platform is handed its address.
    const test::FakeTextLayout layout = withFamilies();
    test::ScriptSession script{THeadlessPlatform{&layout, nullptr}};

    Status run(const std::string& text) { return script.run(text); }

    // The texts of the project the script saves at its end.
    test::ScriptSession::Shapes savedTexts(const std::string& text)
    {
        // Keeps only the text shapes of the saved project, in saved order.
        test::ScriptSession::Shapes texts;
        for (auto& shape : script.saved(text))
            if (shape->FShapeType == TShapeKind::Text)
                texts.push_back(std::move(shape));
        return texts;
    }
};

TEST_F(TextScript, TextIsDrawnAndEditedAndSaved)
{
    // Two texts are placed. The second keeps the chosen family but not the rotation. Then the
    // select tool clicks inside the first text, at 35.6,30, and renames it.
    const auto texts = savedTexts("tool sbText\n"
                                  "click 20 30\n"
                                  "set edText Leder\n"
                                  "set nbFontSize 12.5\n"
                                  "set cmbFontNames Serif\n"
                                  "set nbTextRotation 30\n"
                                  "click 70 70\n"
                                  "set edText Hide\n"
                                  "key Esc\n"
                                  // The first text again, with the select tool.
                                  "tool sbSelect\n"
                                  "click 35.6 30\n"
                                  "set edText Leather\n"
                                  "key Esc\n");
    ASSERT_EQ(texts.size(), 2u);
    const THW_Path& first = *texts[0];
    EXPECT_EQ(first.FText, "Leather");
    EXPECT_EQ(first.FFontSize, 12.5f);
    EXPECT_EQ(first.FFontFamily, "Serif");
    EXPECT_EQ(first.FRotation, 30);
    EXPECT_EQ(first.FStartPt, TPointF(20, 30));
    EXPECT_FALSE(first.FData.isEmpty());
    const THW_Path& second = *texts[1];
    EXPECT_EQ(second.FText, "Hide");
    EXPECT_EQ(second.FFontFamily, "Serif") << "the family stays chosen";
    EXPECT_EQ(second.FRotation, 0) << "a new text starts upright";
    EXPECT_EQ(second.FStartPt, TPointF(70, 70));
}

TEST_F(TextScript, FontListWindowTakesTheScriptsValues)
{
    // The memo's \n separates lines, and " Serif " is trimmed to Serif. The prompt answered OK
    // applies the list. The second edit is answered cancel, so it leaves the list as it was.
    const auto texts = savedTexts("set memoFontList Mono\\n Serif \\nArial\n"
                                  "set cmbFontList Serif\n"
                                  "answer ok\n"
                                  "action actEditFontList\n"
                                  "tool sbText\n"
                                  "click 20 30\n"
                                  "set edText A\n"
                                  "set cmbFontList Arial\n"
                                  "answer cancel\n"
                                  "action actEditFontList\n");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->FFontFamily, "Mono") << "OK chooses the first of the new list";
    const TControls::Control* fonts = script.editor().controls.find("cmbFontNames");
    // The font box now offers exactly the new list, in its written order.
    EXPECT_EQ(fonts->items, (std::vector<std::string>{"Mono", "Serif", "Arial"}));

    // The list's families are the only choices now.
    const Status s = run("set cmbFontNames Sans\n");
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("\"Sans\" is not one of its choices"), std::string::npos) << s.error();
}

TEST_F(TextScript, WindowValuesThatDoNotFitFailTheScript)
{
    struct Case {
        const char* script;
        const char* error;
    };
    // Errors name the script file and the failing line. A value set but never taken is reported
    // against the line where it was set.
    const Case cases[] = {
        {"set cmbFontList Nope\naction actEditFontList\n",
         "s.txt:2: cmbFontList: \"Nope\" is not one of its choices (set in line 1)"},
        {"set memoFontList Mono\n", "s.txt:1: no window took this value"},
        {"set memoFontLst Mono\n", "s.txt:1: unknown control \"memoFontLst\""},
        {"answer ok\n", "s.txt:1: no dialog took this answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Status s = run(c.script);
        ASSERT_FALSE(s);
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
        // Nothing is left over for the next script.
        EXPECT_TRUE(run("status\n"));
    }
    // Every case failed, so the font box still shows the layout's families.
    EXPECT_EQ(script.editor().controls.find("cmbFontNames")->items, (std::vector<std::string>{"Sans", "Serif"}));
}

}  // namespace
}  // namespace hw
