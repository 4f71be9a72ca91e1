// Editor scripts that once reached the editor with values it cannot work with, or broke the reader.

#include "app/editor_script.h"
#include "common/text_encoding.h"
#include "tests/support/fuzz_inputs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hw {
namespace {

using Verb = TScriptCommand::Verb;

// The verbs that carry a position to check; Wheel and DoubleClick are not included.
bool isMouse(Verb v)
{
    return v == Verb::MouseDown || v == Verb::MouseMove || v == Verb::MouseUp || v == Verb::Click;
}

// Every saved fuzz input must decode. The parse then either fails with an error starting with the
// file name and a colon, or every mouse command in it holds finite coordinates.
TEST(EditorScriptRegression, SavedFuzzInputsAreRefusedByLineOrGiveFinitePoints)
{
    const auto inputs = test::fuzzInputs("editor_script");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        const auto text = decodeFileText(input.bytes);
        ASSERT_TRUE(text);
        const auto commands = parseEditorScript(*text, "saved.hws");
        if (!commands) {
            EXPECT_TRUE(commands.error().starts_with("saved.hws:")) << commands.error();
            continue;
        }
        for (const TScriptCommand& c : *commands) {
            if (isMouse(c.verb)) {
                EXPECT_TRUE(std::isfinite(c.pos.x) && std::isfinite(c.pos.y)) << "line " << c.line;
            }
        }
    }
}

// Coordinates must fit in a float: 9e39 and -1e300 are refused, 3.4e38 is accepted, and 1e-50
// parses to a finite value. Function keys stop at F12; larger numbers, however long, are reported
// as unknown keys.
TEST(EditorScriptRegression, OutOfRangeNumbersAreRefusedByLine)
{
    struct Case {
        const char* line;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"click 1 9e39", "s.hws:1: Y is out of range: \"9e39\""},
        {"mouse down -1e300 0", "s.hws:1: X is out of range: \"-1e300\""},
        {"mouse up 3.4e38 -3.4e38 right", ""},
        {"click 1e-50 0", ""},
        {"key F9000000000", "s.hws:1: unknown key \"F9000000000\""},
        {"key F99999999999999999999", "s.hws:1: unknown key \"F99999999999999999999\""},
        {"key F13", "s.hws:1: unknown key \"F13\""},
        {"key F12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto r = parseEditorScript(c.line, "s.hws");
        // An empty expected error marks a line that must parse.
        if (*c.error) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), c.error);
        } else {
            ASSERT_TRUE(r) << r.error();
            EXPECT_TRUE(std::isfinite(r->front().pos.x) && std::isfinite(r->front().pos.y));
        }
    }
}

}  // namespace
}  // namespace hw
