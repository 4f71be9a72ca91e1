/*
 * Checks the shape object that toJson builds and loadJson reads: which keys appear and in what
 * order, how each value is spelled, and that a written object reads back to the same text. It also
 * checks which keys may be left out and the defaults they then take, which value forms from older
 * files are still accepted, and which key an error names when a value is missing or bad. Each case
 * starts from a fixture shape helper and tags its failure with a case name or key. readStoredIron
 * is tested on its own against variants of the "pr" iron object.
 */
#include "stitching/shape_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/guid.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron.h"
#include "tests/stitching/project_fixture.h"

namespace hw {
namespace {

using test::holeShape;
using test::projectStyle;

// Returns the keys in the order the object iterates them. The order test compares this list
// against file order.
std::vector<std::string> keysOf(const Json& jo)
{
    std::vector<std::string> keys;
    for (auto it = jo.begin(); it != jo.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The keys every shape object carries, up to "ared", and from "layer" on.
const std::vector<std::string> kHead = {"id",  "type", "sp",  "ep",  "ct", "w",  "h",   "color", "dash",
                                        "opc", "path", "rt",  "st",  "inv", "bz1", "bz2", "thk", "la",
                                        "lb",  "iv",   "ih",  "sta", "swa"};
// Follows kHead in every shape object. "pr" falls between the two lists, while hole and mandala
// keys come between kText and the tail.
const std::vector<std::string> kText = {"tx", "fs", "ff", "txst", "txrd", "guid", "nm", "gid", "dim", "arst", "ared"};

// Concatenates the groups in the given order, so each expected key list reads as a sequence of
// groups.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(ShapeJson, WritesExactlyTheKeysTheShapeNeedsInFileOrder)
{
    const std::vector<std::string> holeKeys = {"StcIn", "StcOut", "PrevStId", "NextStId"};
    const std::vector<std::string> mandalaKeys = {"manid", "msecid", "mdrctr", "nummndl", "mdrrtt"};
    const std::vector<std::string> tail = {"layer", "plidx"};
    struct Case {
        const char* name;
        std::function<std::unique_ptr<THW_Path>()> make;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"plain line", [] { return test::line({0, 0}, {5, 0}, projectStyle(1)); }, join({kHead, kText, tail})},
        {"line with a thread colour keeps no thcl",
         [] {
             // A thread colour on a shape that is not a hole still adds no "thcl".
             auto s = test::line({0, 0}, {5, 0}, projectStyle(1));
             s->FThreadColor = 0xFF0000FF;
             return s;
         },
         join({kHead, kText, tail})},
        {"hole with the default thread colour",
         [] { return holeShape(2, {1, 1}); }, join({kHead, kText, holeKeys, tail})},
        {"hole with its iron and a thread colour",
         [] {
             // An iron puts "pr" right after kHead, and a non-default thread colour adds "thcl"
             // after "plidx".
             auto s = holeShape(2, {1, 1});
             s->FPrickingIron = std::make_shared<TPrickingIron>();
             s->FThreadColor = 0xFF0000FF;
             return s;
         },
         join({kHead, {"pr"}, kText, holeKeys, tail, {"thcl"}})},
        {"mandala item",
         [] {
             // A non-zero mandala id adds the five mandala keys before "layer".
             auto s = test::line({0, 0}, {5, 0}, projectStyle(1));
             s->FMandalaID = 3;
             return s;
         },
         join({kHead, kText, mandalaKeys, tail})},
        {"catalog leather and Bézier offset support",
         [] {
             // A catalog GUID and the offset-support flag add three keys after "plidx".
             auto s = test::newShape(projectStyle(1));
             s->drawBezierPath({0, 0}, {1, 1}, {2, 1}, {3, 0});
             s->FCatalogGUID = *TGUID::parse("{12345678-9ABC-4DEF-8123-456789ABCDEF}");
             s->FShowBezierOffsetSupport = true;
             return s;
         },
         join({kHead, kText, tail, {"ctlg", "ctlgrt", "sbzos"}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(toJson(*c.make())), c.keys) << c.name;
}

TEST(ShapeJson, EncodesValuesAsFilesHoldThem)
{
    struct Case {
        const char* key;
        std::function<void(THW_Path&)> set;
        const char* text;  // the value's JSON text
    };
    // Floats are quoted as the float's exact double value, so 1.8f becomes "1.7999999523162842"
    // and 10 becomes "10.0". Opaque named colours are written by name, while alpha 0x80 gives
    // "#80FF0000". Booleans are "-1" and "0". Points are unquoted numbers with an upper-case E.
    // Path coordinates are joined by commas and end in a space.
    const Case cases[] = {
        {"thk", [](THW_Path& s) { s.FThickness = 1.8f; }, R"("1.7999999523162842")"},
        {"w", [](THW_Path& s) { s.FWidth = 10; }, R"("10.0")"},
        {"opc", [](THW_Path& s) { s.FOpacity = 0.5f; }, R"("0.5")"},
        {"color", [](THW_Path& s) { s.FColor = 0xFF00FFFF; }, R"("Aqua")"},
        {"color", [](THW_Path& s) { s.FColor = 0xFFFF00FF; }, R"("Fuchsia")"},
        {"color", [](THW_Path& s) { s.FColor = 0xFF808080; }, R"("Gray")"},
        {"color", [](THW_Path& s) { s.FColor = 0x80FF0000; }, R"("#80FF0000")"},
        {"dash", [](THW_Path& s) { s.FDash = TStrokeDash::DashDotDot; }, R"("DashDotDot")"},
        {"inv", [](THW_Path& s) { s.FStitchInversed = true; }, R"("-1")"},
        {"iv", [](THW_Path& s) { s.FIsVerticalLine = false; }, R"("0")"},
        {"id", [](THW_Path& s) { s.FID = 829; }, R"("829")"},
        {"gid", [](THW_Path& s) { s.FGroupID = -1; }, R"("-1")"},
        {"sp", [](THW_Path& s) { s.FStartPt = {0.1f, 1e-5f}; }, "[0.10000000149011612,9.9999997473787516E-6]"},
        {"ct", [](THW_Path& s) { s.FCenter = {-3, 250}; }, "[-3.0,250.0]"},
        {"ctlgrt",
         [](THW_Path& s) {
             // "ctlgrt" appears only when a catalog GUID is set, so the case sets one first.
             s.FCatalogGUID = TGUID::create();
             s.FCatalogRotation = 270;
         },
         R"("270")"},
        {"guid", [](THW_Path& s) { s.FGUID = *TGUID::parse("{0a1b2c3d-0000-4000-8000-00000000abcd}"); },
         R"("{0A1B2C3D-0000-4000-8000-00000000ABCD}")"},
        {"nm", [](THW_Path& s) { s.FName = "Gürtel"; }, R"("G\u00FCrtel")"},
        {"path", [](THW_Path& s) { s.drawLinePath({1.5f, 2}, {3, 4}); }, R"("M1.5,2 L3,4 ")"},
    };
    for (const Case& c : cases) {
        auto s = test::newShape(projectStyle(1));
        c.set(*s);
        const Json jo = toJson(*s);
        ASSERT_TRUE(jo.contains(c.key)) << c.key;
        // Compares the value's JSON text, so both quoting and digits are checked.
        EXPECT_EQ(toJsonText(jo[c.key]), c.text) << c.key;
    }
}

TEST(ShapeJson, ReadsBackWhatItWrites)
{
    auto s = holeShape(17, {12.25f, -3.5f}, 16, 18);
    s->FColor = 0x80FF0000;
    s->FThickness = 1.8f;
    s->FRotation = 33.3f;
    s->FStitchIn = {1.1f, 2.2f};
    s->FStitchOut = {3.3f, 4.4f};
    s->FThreadColor = 0xFF123456;
    s->FMandalaID = 4;
    s->FMandalaSectionID = 2;
    s->FMandalaCenter = {7, 8};
    s->FNumMandalaSections = 6;
    s->FMandalaRotation = 60;
    s->FCatalogGUID = TGUID::create();
    s->FCatalogRotation = 90;
    s->FText = "改行\nand \"quotes\"";
    s->FPaletteIndex = 36;
    s->FLayerID = 3;
    const Json written = toJson(*s);

    // The target starts from a different style. It must match the written text purely through what
    // loadJson reads.
    auto back = test::newShape(projectStyle(-1));
    TShapeKeyError error;
    ASSERT_TRUE(loadJson(*back, written, nullptr, &error)) << error.key;
    // Compares whole texts, so any key that loads wrongly shows up. FText is also compared
    // directly because it holds a newline and quotes.
    EXPECT_EQ(toJsonText(toJson(*back)), toJsonText(written));
    EXPECT_EQ(back->FText, s->FText);
}

TEST(ShapeJson, AbsentOptionalKeysTakeTheirDefaults)
{
    Json jo = toJson(*test::line({0, 0}, {10, 0}, projectStyle(5)));
    // Removes every key that may be absent. Each required key stays in place.
    for (const char* key : {"opc", "tx", "fs", "ff", "txst", "txrd", "guid", "nm", "gid", "dim", "arst", "ared",
                            "layer", "plidx"})
        jo.erase(key);

    // Starts from a non-default opacity, group and thread colour, so loading must reset them
    // (opacity to 0.5, group to 0, thread colour to kDefaultThreadColor) rather than keep them. An
    // absent "guid", by contrast, keeps the existing GUID.
    auto s = std::make_unique<THW_Path>(-1, 0, 2, TStrokeDash::Dot, -1);
    s->FOpacity = 0.9f;
    s->FGroupID = 12;
    s->FThreadColor = 0xFF000000;
    const TGUID before = s->FGUID;
    ASSERT_TRUE(loadJson(*s, jo, nullptr));
    EXPECT_EQ(s->FOpacity, 0.5f);
    EXPECT_EQ(s->FFontSize, 10.0f);
    EXPECT_EQ(s->FFontFamily, "Meiryo UI");
    EXPECT_EQ(s->FTextStretch, 1.0f);
    EXPECT_EQ(s->FTextRadius, 0.0f);
    EXPECT_EQ(s->FGUID, before);
    EXPECT_FALSE(s->FGUID.isEmpty());
    EXPECT_EQ(s->FGroupID, 0);
    EXPECT_EQ(s->FLayerID, 0);
    EXPECT_EQ(s->FPaletteIndex, -1);
    EXPECT_EQ(s->FPrevStitchID, -1);
    EXPECT_EQ(s->FNextStitchID, -1);
    EXPECT_EQ(s->FThreadColor, kDefaultThreadColor);
    EXPECT_TRUE(s->FCatalogGUID.isEmpty());
    EXPECT_EQ(s->FMandalaID, 0);
}

TEST(ShapeJson, AcceptsTheValueFormsOfOlderFiles)
{
    struct Case {
        const char* key;
        Json value;
        std::function<bool(const THW_Path&)> check;
    };
    // Older forms covered: 15-digit or plain-number floats, padded strings, booleans as "true",
    // "FALSE", "-1", 1 or true, colour names and aliases in any letter case, an "x" hex prefix,
    // and a space-separated path that is normalised to commas. An unknown key such as "fidx" is
    // ignored.
    const Case cases[] = {
        {"thk", "1.79999995231628", [](const THW_Path& s) { return s.FThickness == 1.8f; }},
        {"thk", 1.8, [](const THW_Path& s) { return s.FThickness == 1.8f; }},
        {"w", "0", [](const THW_Path& s) { return s.FWidth == 0; }},
        {"rt", " 45.5 ", [](const THW_Path& s) { return s.FRotation == 45.5f; }},
        {"inv", "true", [](const THW_Path& s) { return s.FStitchInversed; }},
        {"inv", "FALSE", [](const THW_Path& s) { return !s.FStitchInversed; }},
        {"inv", "-1", [](const THW_Path& s) { return s.FStitchInversed; }},
        {"inv", 1, [](const THW_Path& s) { return s.FStitchInversed; }},
        {"inv", true, [](const THW_Path& s) { return s.FStitchInversed; }},
        {"iv", "0", [](const THW_Path& s) { return !s.FIsVerticalLine; }},
        {"id", 42, [](const THW_Path& s) { return s.FID == 42; }},
        {"gid", "-7", [](const THW_Path& s) { return s.FGroupID == -7; }},
        {"sp", Json::array({"1.5", 2}), [](const THW_Path& s) { return s.FStartPt == TPointF(1.5f, 2); }},
        {"color", "aqua", [](const THW_Path& s) { return s.FColor == 0xFF00FFFF; }},
        {"color", "x80ff0000", [](const THW_Path& s) { return s.FColor == 0x80FF0000; }},
        {"color", "CYAN", [](const THW_Path& s) { return s.FColor == 0xFF00FFFF; }},
        {"dash", "dashdot", [](const THW_Path& s) { return s.FDash == TStrokeDash::DashDot; }},
        {"guid", "{0a1b2c3d-0000-4000-8000-00000000abcd}",
         [](const THW_Path& s) { return s.FGUID.toString() == "{0A1B2C3D-0000-4000-8000-00000000ABCD}"; }},
        {"path", "M0 0 L10 0", [](const THW_Path& s) { return s.FData.Data() == "M0,0 L10,0 "; }},
        {"ctlgrt", 180, [](const THW_Path& s) { return s.FCatalogRotation == 180; }},
        {"fidx", "12", [](const THW_Path&) { return true; }},
    };
    for (const Case& c : cases) {
        // Each case overwrites one key in a valid line object, so any failure comes from that
        // value alone.
        Json jo = toJson(*test::line({0, 0}, {10, 0}, projectStyle(5)));
        jo[c.key] = c.value;
        auto s = test::newShape(projectStyle(-1));
        TShapeKeyError error;
        ASSERT_TRUE(loadJson(*s, jo, nullptr, &error)) << c.key << " = " << toJsonText(c.value) << ": " << error.key;
        EXPECT_TRUE(c.check(*s)) << c.key << " = " << toJsonText(c.value);
    }
}

TEST(ShapeJson, NamesTheKeyThatIsMissingOrUnreadable)
{
    const char* required[] = {"id", "type", "sp",  "ep",  "ct",  "w",  "h",  "color", "dash", "path", "rt",
                              "st", "inv",  "bz1", "bz2", "thk", "la", "lb", "iv",    "ih",   "sta",  "swa"};
    for (const char* key : required) {
        Json jo = toJson(*test::line({0, 0}, {10, 0}, projectStyle(5)));
        jo.erase(key);
        auto s = test::newShape(projectStyle(-1));
        TShapeKeyError error;
        // A missing required key fails the load, and the error names that key as Missing.
        EXPECT_FALSE(loadJson(*s, jo, nullptr, &error)) << key;
        EXPECT_EQ(error.kind, TShapeKeyError::Kind::Missing) << key;
        EXPECT_EQ(error.key, key);
    }

    struct Bad {
        const char* key;
        Json value;
    };
    // Each value must be rejected as Invalid under its own key. Examples are 99999999999, which is
    // above int max, 1e39 and 1e300, which are beyond float range, and "1,8", since a decimal
    // comma is refused here. Optional keys such as "StcIn", "thcl" and "ctlg" are checked as well.
    const Bad bad[] = {
        {"id", "12abc"},        {"id", 1.5},           {"id", "99999999999"},     {"type", "SPLINE"},
        {"type", 3},            {"sp", Json::array()}, {"sp", Json::array({1})},  {"sp", Json::array({1, 2, 3})},
        {"ep", "10,10"},        {"w", "NaN"},          {"w", "inf"},              {"w", "1e39"},
        {"h", Json::object()},  {"h", nullptr},        {"color", "notacolour"},   {"color", "#12345"},
        {"dash", "Dotted"},     {"path", "M0,0 Q"},    {"path", 5},               {"inv", "maybe"},
        {"bz1", Json::array({"a", 0})}, {"thk", "1,8"}, {"st", 4},                {"tx", Json::array()},
        {"guid", "{not-a-guid}"}, {"gid", "x"},        {"layer", 1e12},           {"plidx", "3.5"},
        {"StcIn", 0},           {"PrevStId", "none"},  {"thcl", ""},             {"ctlg", "{}"},
        {"sbzos", Json::object()}, {"mdrctr", Json::array({1e300, 0})},
    };
    for (const Bad& b : bad) {
        Json jo = toJson(*test::line({0, 0}, {10, 0}, projectStyle(5)));
        jo[b.key] = b.value;
        auto s = test::newShape(projectStyle(-1));
        TShapeKeyError error;
        EXPECT_FALSE(loadJson(*s, jo, nullptr, &error)) << b.key << " = " << toJsonText(b.value);
        EXPECT_EQ(error.kind, TShapeKeyError::Kind::Invalid) << b.key;
        EXPECT_EQ(error.key, b.key);
    }
}

TEST(ShapeJson, StoredIron)
{
    struct Case {
        const char* name;
        // A null value stands for leaving the key out, which must succeed with no iron.
        Json pr;  // null: no "pr" key
        bool ok;
        std::string bladeType;
        float pitch;
    };
    // The pitch may be a quoted number, a plain number or a comma decimal, so "3,38" gives 3.38.
    // Any malformed iron fails and names "pr".
    const Case cases[] = {
        {"absent", nullptr, true, "", 0},
        {"current form", Json{{"bt", "D"}, {"p", "3.8499999046325684"}}, true, "D", 3.85f},
        {"number pitch", Json{{"bt", "R"}, {"p", 4}}, true, "R", 4.0f},
        {"decimal comma", Json{{"bt", "F"}, {"p", "3,38"}}, true, "F", 3.38f},
        {"not an object", "D", false, "", 0},
        {"no blade letter", Json{{"p", "4"}}, false, "", 0},
        {"blade letter not text", Json{{"bt", 1}, {"p", "4"}}, false, "", 0},
        {"no pitch", Json{{"bt", "D"}}, false, "", 0},
        {"pitch not a number", Json{{"bt", "D"}, {"p", "four"}}, false, "", 0},
    };
    for (const Case& c : cases) {
        Json jo = toJson(*holeShape(1, {0, 0}));
        if (!c.pr.is_null())
            jo["pr"] = c.pr;
        std::optional<TStoredIron> iron;
        TShapeKeyError error;
        EXPECT_EQ(readStoredIron(jo, iron, &error), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(error.key, "pr") << c.name;
            continue;
        }
        // An iron is produced only when "pr" is present.
        EXPECT_EQ(iron.has_value(), !c.pr.is_null()) << c.name;
        if (iron) {
            EXPECT_EQ(iron->bladeType, c.bladeType) << c.name;
            EXPECT_FLOAT_EQ(iron->pitch, c.pitch) << c.name;
        }
    }
}

}  // namespace
}  // namespace hw
