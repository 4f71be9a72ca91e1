// Reading SVG drawings into shapes: the number and transform grammars, every element kind, the
// drawing's size in millimetres from its width and viewBox, the group ids, hostile and damaged
// files, and a drawing of ours exported and read back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "common/geometry_types.h"
#include "exchange/shape_export.h"
#include "exchange/svg_import.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/exchange/svg_import_support.h"
#include "tests/support/fake_text_layout.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using test::describe;
using test::billionLaughs;
using test::gzipped;
using test::inSvg;

// --- numbers and transforms ---

TEST(SvgImportNumbers, FirstNumberOfTheText)
{
    // Each row pairs a text with the number the parser is expected to take from its first number.
    // Leading blanks, a sign, a leading or trailing dot and an exponent are all read. Letters
    // before the number are skipped, as in "mm 3 4", which gives 3. A text with no number gives 0,
    // and so does "1e400", which overflows a double. "1e" keeps 1 because its exponent has no
    // digits.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"210mm", 210}, {"8.5in", 8.5}, {"  12.25 px", 12.25}, {"-3.5e2px", -350}, {"+4cm", 4},  {".5", 0.5},
        {"5.", 5},      {"1.2.3", 1.2}, {"width: 7", 7},       {"1e", 1},          {"2E+1", 20}, {"abc", 0},
        {"", 0},        {"-", 0},       {"1e400", 0},          {"mm 3 4", 3},
    };
    // The input text is streamed after the check, so a failing row names itself in the report.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(parseFirstNumber(c.text), c.expected) << c.text;
}

// One row of the transform table; `expected` stays empty for texts the parser should refuse.
struct TransformCase {
    const char* text;
    // m11, m12, m21, m22, m31, m32; nothing when the text is refused.
    std::optional<std::array<double, 6>> expected;
};

// Only forms the parser must accept are listed here, so every row has an expected matrix.
TEST(SvgImportTransforms, AcceptedFormsAndTheirMatrices)
{
    // tan 30° is about 0.577, the shear factor that skewx(30) places in m21 and skewY(-30) places,
    // negated, in m12.
    const double t30 = std::tan(30 * std::numbers::pi / 180);
    // The separators vary between commas, runs of blanks, a tab and a newline. Exponents appear in
    // both cases of e. The lowercase "skewx" is accepted too. skewX puts its tangent in m21 and
    // skewY puts it in m12, so skewX(45) gives m21 = tan 45° = 1.
    const TransformCase cases[] = {
        {"matrix(1,2,3,4,5,6)", {{1, 2, 3, 4, 5, 6}}}, {"matrix(1, 2,  3,\t4, 5, -6.5)", {{1, 2, 3, 4, 5, -6.5}}},
        {"matrix(1 2 3 4 5 6)", {{1, 2, 3, 4, 5, 6}}}, {"matrix(0.5\n0 0 0.5 1e1 -2E-1)", {{0.5, 0, 0, 0.5, 10, -0.2}}},
        {"translate(10,20)", {{1, 0, 0, 1, 10, 20}}},  {"translate(-1.5, 2e2)", {{1, 0, 0, 1, -1.5, 200}}},
        {"scale(2,3)", {{2, 0, 0, 3, 0, 0}}},          {"scale(-1, 0.5)", {{-1, 0, 0, 0.5, 0, 0}}},
        {"skewX(45)", {{1, 0, 1, 1, 0, 0}}},           {"skewx(30)", {{1, 0, t30, 1, 0, 0}}},
        {"skewY(45)", {{1, 1, 0, 1, 0, 0}}},           {"skewY(-30)", {{1, -t30, 0, 1, 0, 0}}},
    };
    for (const auto& c : cases) {
        // An empty optional means the text was refused.
        const std::optional<TMatrix> m = parseSvgTransform(c.text);
        // ASSERT ends this test at the first refusal, before the empty optional below is
        // dereferenced.
        ASSERT_TRUE(m) << c.text;
        // The six affine entries are copied in the table's order, so a single loop compares them
        // by index.
        const std::array<double, 6> got{m->m11, m->m12, m->m21, m->m22, m->m31, m->m32};
        // The tolerance allows for tan and the degree-to-radian conversion not being exact.
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], (*c.expected)[i], 1e-12) << c.text << " value " << i;
        // For every accepted form, the projective column must stay (0, 0, 1).
        EXPECT_EQ(m->m13, 0);
        EXPECT_EQ(m->m23, 0);
        EXPECT_EQ(m->m33, 1);
    }
}

// The transform grammar is stricter than parseFirstNumber. It refuses a sign or a bare dot ("+1",
// ".5", "1."), although the first-number parser takes "+4cm" and ".5". It also refuses a blank
// before a comma, a blank at either end, two transforms in one text, rotate, one-value translate
// or scale, a wrong argument count, a capitalised name and an overflowing value. Blank-only
// separators are refused for translate but accepted for matrix.
TEST(SvgImportTransforms, RefusedForms)
{
    for (const char* text : {"",
                             "rotate(30)",
                             "rotate(30,5,5)",
                             "translate(5)",
                             "scale(2)",
                             "translate(10 20)",
                             "translate(1 ,2)",
                             "matrix(1 ,0,0,1,0,0)",
                             "matrix(1,0,0,1,0)",
                             "matrix(1,0 0,1,0,0)",
                             " translate(1,2)",
                             "translate(1,2) ",
                             "translate(1,2) scale(2,2)",
                             "translate(1,2),scale(2,2)",
                             "translate(+1,2)",
                             "translate(.5,2)",
                             "translate(1.,2)",
                             "Translate(1,2)",
                             "skewX(1,2)",
                             "skewX()",
                             "skew(45)",
                             "translate(1e999,0)"})
        EXPECT_FALSE(parseSvgTransform(text)) << '"' << text << '"';
}

// skewX(45) has m21 = 1, so x' = x + y while y stays: (2, 10) maps to (12, 10).
TEST(SvgImportTransforms, SkewXOf45DegreesShearsXByY)
{
    const std::optional<TMatrix> m = parseSvgTransform("skewX(45)");
    ASSERT_TRUE(m);
    // map applies the matrix to the point, with the translation in m31 and m32.
    const TPointF p = m->map({2, 10});
    EXPECT_NEAR(p.x, 12, 1e-5);
    EXPECT_NEAR(p.y, 10, 1e-5);
}

// --- the shapes of a drawing ---

struct Imported {
    // The imported shapes, in the order svgToShapes returned them; this struct owns them.
    std::vector<std::unique_ptr<THW_Path>> shapes;
    // Every text passed to the warn callback, in the order it was reported.
    std::vector<std::string> warnings;
    // Empty on success; otherwise the failure message, and `shapes` stays empty.
    std::string error;

    // Gives the one-line descriptions of the shapes in import order, so a whole drawing compares
    // as a vector of strings.
    std::vector<std::string> described() const
    {
        std::vector<std::string> out;
        for (const auto& s : shapes)
            out.push_back(describe(*s));
        return out;
    }
};

// Runs svgToShapes with options fixed for the tests. `split` asks for outlines to come out as
// separate lines and curves; `layout`, when given, is the text layout the options pass to the
// import.
Imported importSvg(std::string text, bool split, const TextLayout* layout = nullptr)
{
    Imported out;
    // This counter belongs to one import, so group ids start from 1 each time and the group-id
    // test can expect every id to be above 0.
    int lastId = 0;
    TSvgImportOptions options;
    options.split = split;
    // Each shape the import makes comes from this factory, built by test::newShape with id -1.
    options.newShape = [] { return test::newShape({.id = -1}); };
    options.nextId = [&lastId] { return ++lastId; };
    options.textLayout = layout;
    // The family every expected TEXT description ends with.
    options.fontFamily = "Test Sans";
    // Warnings are collected rather than printed, so the tests can compare them exactly.
    options.warn = [&out](const std::string& w) { out.warnings.push_back(w); };
    // The text is moved in; the caller's string is not used after this.
    auto result = svgToShapes(std::move(text), options);
    // The result holds either the shape vector or an error text, never both.
    if (result)
        out.shapes = std::move(*result);
    else
        out.error = result.error();
    return out;
}


// One element test. The body is wrapped in an SVG root that says nothing about size, so
// coordinates come back unscaled.
struct ElementCase {
    const char* name;
    const char* body; // inside the root
    bool split;
    std::vector<std::string> shapes;
    // Defaults to empty, so rows that expect no warnings can leave it out.
    std::vector<std::string> warnings = {};
};

// Covers the path grammar, every element kind, transforms, the order of output and the elements
// that are skipped.
TEST(SvgImportElements, EachKindAndTransform)
{
    // Each expected warning is this prefix followed by the refused transform text exactly as
    // written.
    const std::string warning = "Warning: Invalid transform string format: ";
    // Worked example for the quadratic row: Q6,9 12,0 becomes a cubic whose control points lie two
    // thirds of the way to the quadratic point, at (4, 6) and (8, 6). T reflects (6, 9) about (12,
    // 0) to (18, -9), which gives (16, -6) and (20, -6). In the arc row, 2.761 is 5 × 0.5523, the
    // handle length of a quarter circle of radius 5. The trailing L10,0 is kept as a zero-length
    // line.
    const ElementCase cases[] = {
        {"path under a translated group",
         R"svg(<g transform="translate(10,20)"><path d="M0,0 L10,0"/></g>)svg",
         false,
         {"OTHER M10,20 L20,20"}},
        {"closed path whole keeps its Close",
         R"svg(<path d="M0,0 L10,0 L10,10 Z"/>)svg",
         false,
         {"OTHER M0,0 L10,0 L10,10 Z"}},
        {"closed path split: the Z is the edge back to the start",
         R"svg(<path d="M0,0 L10,0 L10,10 Z"/>)svg",
         true,
         {"LINE 0,0 10,0", "LINE 10,0 10,10", "LINE 10,10 0,0"}},
        {"closed path split: a Z already at the start adds nothing",
         R"svg(<path d="M0,0 L10,0 L10,10 L0,0 Z"/>)svg",
         true,
         {"LINE 0,0 10,0", "LINE 10,0 10,10", "LINE 10,10 0,0"}},
        {"relative commands and a curve split",
         R"svg(<path d="m1,1 h4 c1,0 2,1 2,2 v3"/>)svg",
         true,
         {"LINE 1,1 5,1", "BEZIER 5,1 6,1 7,2 7,3", "LINE 7,3 7,6"}},
        {"arcs of the path grammar come as curves",
         R"svg(<path d="M0,0 A5,5 0 0 1 10,0 L10,0"/>)svg",
         true,
         {"BEZIER 0,0 0,-2.761 2.239,-5 5,-5", "BEZIER 5,-5 7.761,-5 10,-2.761 10,0", "LINE 10,0 10,0"}},
        {"quadratic and smooth curves as cubics",
         R"svg(<path d="M0,0 Q6,9 12,0 T24,0 M0,20 C0,30 10,30 10,20 S20,10 20,20"/>)svg",
         true,
         {"BEZIER 0,0 4,6 8,6 12,0", "BEZIER 12,0 16,-6 20,-6 24,0", "BEZIER 0,20 0,30 10,30 10,20",
          "BEZIER 10,20 10,10 20,10 20,20"}},
        {"relative moves after a Z start from the closed figure's start",
         R"svg(<path d="m2,2 h10 v10 z m5,5 h1"/>)svg",
         true,
         {"LINE 2,2 12,2", "LINE 12,2 12,12", "LINE 12,12 2,2", "LINE 7,7 8,7"}},
        {"drawing on after a Z starts from the closed figure's start",
         R"svg(<path d="M2,2 H12 V12 Z L20,20 M30,0 h5 v5 z c0,5 5,5 5,0"/>)svg",
         true,
         {"LINE 2,2 12,2", "LINE 12,2 12,12", "LINE 12,12 2,2", "LINE 2,2 20,20", "LINE 30,0 35,0",
          "LINE 35,0 35,5", "LINE 35,5 30,0", "BEZIER 30,0 30,5 35,5 35,0"}},
        {"path without d", R"svg(<path/>)svg", false, {}},
        {"path of one MoveTo draws nothing", R"svg(<path d="M5,5"/>)svg", false, {}},
        {"line", R"svg(<line x1="1" y1="2" x2="3.5" y2="4"/>)svg", true, {"LINE 1,2 3.5,4"}},
        {"line with missing attributes counts them 0", R"svg(<line x2="3"/>)svg", true, {"LINE 0,0 3,0"}},
        {"rect whole: four edges, no Close",
         R"svg(<rect x="1" y="2" width="10" height="5"/>)svg",
         false,
         {"OTHER M1,2 L11,2 L11,7 L1,7 L1,2"}},
        {"rect split: the last edge back to (x, y)",
         R"svg(<rect x="1" y="2" width="10" height="5" rx="2"/>)svg",
         true,
         {"LINE 1,2 11,2", "LINE 11,2 11,7", "LINE 11,7 1,7", "LINE 1,7 1,2"}},
        {"rect of no width", R"svg(<rect width="0" height="5"/><rect width="5" height="-1"/>)svg", true, {}},
        {"polygon closes back to the start",
         R"svg(<polygon points="0,0 10,0 10,10"/>)svg",
         true,
         {"LINE 0,0 10,0", "LINE 10,0 10,10", "LINE 10,10 0,0"}},
        {"polyline stays open",
         R"svg(<polyline points="0,0 10,0 10,10"/>)svg",
         true,
         {"LINE 0,0 10,0", "LINE 10,0 10,10"}},
        {"points separated by white space only",
         R"svg(<polygon points="0 0 10 0	10
10"/>)svg",
         true,
         {"LINE 0,0 10,0", "LINE 10,0 10,10", "LINE 10,10 0,0"}},
        {"points with mixed commas and blanks",
         R"svg(<polyline points=" 0,0,10 , 0 10,10 "/>)svg",
         true,
         {"LINE 0,0 10,0", "LINE 10,0 10,10"}},
        {"polygon whole", R"svg(<polygon points="0,0 10,0 10,10"/>)svg", false, {"OTHER M0,0 L10,0 L10,10 L0,0"}},
        {"polygon of one point draws nothing", R"svg(<polygon points="5,5"/>)svg", true, {}},
        {"an odd coordinate at the end is left out",
         R"svg(<polyline points="0,0 10,0 7"/>)svg",
         true,
         {"LINE 0,0 10,0"}},
        {"circle", R"svg(<circle cx="5" cy="6" r="2"/>)svg", true, {"ELLIPSE 5,6 4x4"}},
        {"circle without r has radius 1", R"svg(<circle cx="5" cy="6"/>)svg", false, {"ELLIPSE 5,6 2x2"}},
        {"circle of no radius", R"svg(<circle r="0"/><circle r="-2"/>)svg", false, {}},
        {"ellipse", R"svg(<ellipse cx="5" cy="6" rx="3" ry="2"/>)svg", false, {"ELLIPSE 5,6 6x4"}},
        {"ellipse without ry", R"svg(<ellipse cx="5" cy="6" rx="3"/>)svg", false, {}},
        {"circle under translate and scale",
         R"svg(<g transform="translate(10,20)"><circle transform="scale(2,3)" cx="1" cy="1" r="1"/></g>)svg",
         false,
         {"ELLIPSE 12,23 4x6"}},
        {"circle mirrored keeps a positive size",
         R"svg(<circle transform="scale(-2,1)" cx="1" cy="1" r="1"/>)svg",
         false,
         {"ELLIPSE -2,1 4x2"}},
        {"circles and texts come before the outlines",
         R"svg(<path d="M0,0 L1,0"/><circle cx="5" cy="5" r="1"/><text x="1" y="2">A</text>)svg",
         false,
         {"ELLIPSE 5,5 2x2", "TEXT 'A' 1,2 10 Test Sans", "OTHER M0,0 L1,0"}},
        {"text of the element and its descendants, trimmed",
         "<text x=\"3\" y=\"4\">\n  Hi <tspan>there</tspan><tspan><tspan>!</tspan></tspan>  \n</text>",
         false,
         {"TEXT 'Hi there!' 3,4 10 Test Sans"}},
        {"a text inside a text is part of it, not a second text",
         R"svg(<text x="1" y="2">a<text x="5" y="5">b<text>c</text></text>d</text>)svg",
         false,
         {"TEXT 'abcd' 1,2 10 Test Sans"}},
        {"text start moved by its transforms",
         R"svg(<g transform="translate(1,1)"><text transform="scale(2,2)" x="3" y="4">T</text></g>)svg",
         false,
         {"TEXT 'T' 7,9 10 Test Sans"}},
        {"empty text", R"svg(<text x="3" y="4">   </text>)svg", false, {}},
        {"inner transforms apply first",
         R"svg(<g transform="scale(2,2)"><path transform="translate(1,0)" d="M0,0 L1,0"/></g>)svg",
         false,
         {"OTHER M2,0 L4,0"}},
        {"matrix", R"svg(<path transform="matrix(1 0 0 -1 5 6)" d="M0,0 L1,2"/>)svg", false, {"OTHER M5,6 L6,4"}},
        {"skewX 45", R"svg(<path transform="skewX(45)" d="M0,0 L0,10"/>)svg", true, {"LINE 0,0 10,10"}},
        {"rotate warns and leaves the element as drawn",
         R"svg(<path transform="rotate(30)" d="M0,0 L10,0"/><path transform="rotate(30)" d="M0,5 L10,5"/>)svg",
         true,
         {"LINE 0,0 10,0", "LINE 0,5 10,5"},
         {warning + "rotate(30)", warning + "rotate(30)"}},
        {"a one-value translate on a group warns once for the group",
         R"svg(<g transform="translate(5)"><path d="M0,0 L10,0"/><path d="M0,1 L10,1"/></g>)svg",
         true,
         {"LINE 0,0 10,0", "LINE 0,1 10,1"},
         {warning + "translate(5)"}},
        {"a refused inner transform keeps the outer ones",
         R"svg(<g transform="translate(5,0)"><path transform="translate(1,2) scale(2,2)" d="M0,0 L10,0"/></g>)svg",
         true,
         {"LINE 5,0 15,0"},
         {warning + "translate(1,2) scale(2,2)"}},
        {"paths in defs, metadata and unknown elements",
         R"svg(<defs><path d="M0,0 L1,0"/></defs><metadata><foo><line x2="2"/></foo></metadata>)svg",
         true,
         {"LINE 0,0 1,0", "LINE 0,0 2,0"}},
        {"prefixed names draw nothing",
         R"svg(<svg:path xmlns:svg="http://www.w3.org/2000/svg" d="M0,0 L1,0"/><x:rect width="1" height="1"/>)svg",
         true,
         {}},
        {"names are case-sensitive", R"svg(<Path d="M0,0 L1,0"/><LINE x2="1"/>)svg", true, {}},
        {"comments and text between elements are skipped",
         "<!-- c --> text <![CDATA[x]]><line x2=\"1\"/>",
         true,
         {"LINE 0,0 1,0"}},
        {"nested groups", R"svg(<g><g><g><polyline points="1,1 2,2"/></g></g></g>)svg", true, {"LINE 1,1 2,2"}},
    };
    // SCOPED_TRACE puts the row's name on every failure inside this loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported got = importSvg(inSvg(c.body), c.split);
        // All three checks run on every row, so a wrong row reports its error, shapes and warnings
        // together.
        EXPECT_EQ(got.error, "");
        EXPECT_EQ(got.described(), c.shapes);
        EXPECT_EQ(got.warnings, c.warnings);
    }
}

// A circle under shear cannot stay an ellipse shape, so the test expects a general outline.
TEST(SvgImportElements, ShearedCircleBecomesAnOutline)
{
    // The centre is (0, 10) and the radius 2, so after the shear the points span y from 8 to 12.
    const Imported got = importSvg(inSvg(R"svg(<circle transform="skewX(45)" cx="0" cy="10" r="2"/>)svg"), false);
    ASSERT_EQ(got.shapes.size(), 1u);
    const THW_Path& s = *got.shapes[0];
    EXPECT_EQ(s.FShapeType, TShapeKind::Other);
    // Every point of the circle (x, y) lands at (x + y, y).
    const TRectF b = s.FData.GetBounds();
    EXPECT_NEAR(b.Top, 8, 0.01);
    EXPECT_NEAR(b.Bottom, 12, 0.01);
    // The centre (0, 10) shears to x = 0 + 10 = 10.
    EXPECT_NEAR((b.Left + b.Right) / 2, 10, 0.01);
    // The horizontal extent of x + y is 10 + 2(cos θ + sin θ), which spans 4√2 ≈ 5.66. That is
    // wider than the diameter of 4, so a result above 4.5 shows the shear was applied.
    EXPECT_GT(b.width(), 4.5);
}

// Passing a layout lets the text get an outline in FData that can be measured.
TEST(SvgImportElements, TextIsSetInTheGivenFont)
{
    // A fake layout with fixed glyph widths, so the expected width can be computed.
    test::FakeTextLayout layout;
    const Imported got = importSvg(inSvg(R"svg(<text x="3" y="4">ab</text>)svg"), false, &layout);
    ASSERT_EQ(got.shapes.size(), 1u);
    const THW_Path& t = *got.shapes[0];
    EXPECT_EQ(t.FShapeType, TShapeKind::Text);
    EXPECT_EQ(t.FFontFamily, "Test Sans");
    // The element gives no font size, so 10 is the size expected, as in every TEXT description
    // above.
    EXPECT_FLOAT_EQ(t.FFontSize, 10);
    // Two glyph boxes of half an em each.
    EXPECT_NEAR(t.FData.GetBounds().width(), 2 * test::FakeTextLayout::charWidth('a', 10), 0.01);
}

// Siblings directly under one group share an id; each top-level element and each nested group gets
// its own.
TEST(SvgImportElements, GroupIdsFollowTheElements)
{
    // a and b at the top, c and d children of one group, e child of a group inside it.
    const Imported got = importSvg(inSvg(R"svg(<line id="a" x2="1"/><line id="b" x2="2"/>
        <g><line id="c" x2="3"/><circle id="d" r="1"/><g><line id="e" x2="5"/></g></g>)svg"),
                                   true);
    // Five shapes, with the circle first, because ellipses come before outlines as the ordering
    // row above expects.
    ASSERT_EQ(got.shapes.size(), 5u);
    // The circle comes first.
    const int d = got.shapes[0]->FGroupID, a = got.shapes[1]->FGroupID, b = got.shapes[2]->FGroupID,
              c = got.shapes[3]->FGroupID, e = got.shapes[4]->FGroupID;
    // c and d are children of the same group. e sits in a group nested inside it, so it gets a
    // different id.
    EXPECT_EQ(c, d);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    EXPECT_NE(e, c);
    for (int g : {a, b, c, d, e})
        EXPECT_GT(g, 0);

    // The pieces of one split outline share its group.
    const Imported rect = importSvg(inSvg(R"svg(<rect width="2" height="3"/><rect width="4" height="5"/>)svg"), true);
    ASSERT_EQ(rect.shapes.size(), 8u);
    // Edges 0 to 3 must carry the id of shape 0, and edges 4 to 7 the id of shape 4.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(rect.shapes[i]->FGroupID, rect.shapes[i < 4 ? 0 : 4]->FGroupID) << i;
    EXPECT_NE(rect.shapes[0]->FGroupID, rect.shapes[4]->FGroupID);
}

// --- the drawing's size ---

struct ScaleCase {
    // Pasted after "<svg " to build the root element.
    const char* root; // attributes of the root element
    // For example, width 210mm over a viewBox width of 297 gives 210 / 297 ≈ 0.707.
    double k;         // millimetres per user unit
};

// k is the width attribute in millimetres divided by the viewBox width.
TEST(SvgImportScale, RootWidthOverViewBoxWidth)
{
    // The unit factors follow: cm×10, in×25.4, px 25.4/96, pt 25.4/72, pc 25.4/6, and Q a quarter
    // millimetre, so 40Q is 10 mm over 20 = 0.5. A bare "100" counts as millimetres. Units ignore
    // case and blanks. The viewBox origin (5,5) shifts nothing, since 10 units still expect 10·k.
    // Percent, em, an empty or missing width, or a missing viewBox give k = 1, as does a negative
    // viewBox width when there is no width.
    const ScaleCase cases[] = {
        {R"svg(width="210mm" height="297mm" viewBox="0 0 297 420")svg", 210.0 / 297},
        {R"svg(width="5cm" viewBox="0 0 50 30")svg", 1},
        {R"svg(width="2in" viewBox="0 0 25.4 10")svg", 2},
        {R"svg(width="96px" viewBox="0 0 96 96")svg", 25.4 / 96},
        {R"svg(width="72pt" viewBox="0 0 72 72")svg", 25.4 / 72},
        {R"svg(width="6pc" viewBox="0 0 6 6")svg", 25.4 / 6},
        {R"svg(width="40Q" viewBox="0 0 20 20")svg", 0.5},
        {R"svg(width="100" viewBox="0 0 50 50")svg", 2},
        {R"svg(width=" 20MM " viewBox="5,5,10,10")svg", 2},
        {R"svg(width="20mm" viewBox="  0   0 , 40 10 ")svg", 0.5},
        {R"svg(width="100%" viewBox="0 0 50 50")svg", 1},
        {R"svg(width="10em" viewBox="0 0 50 50")svg", 1},
        {R"svg(viewBox="0 0 50 50")svg", 1},
        {R"svg(viewBox="0 0 -5 50")svg", 1},
        {R"svg(width="210mm")svg", 1},
        {R"svg(width="" viewBox="0 0 2 2")svg", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        // Whole and split imports must scale alike.
        for (const bool split : {false, true}) {
            // The drawing has a circle of radius 5 at (10, 0), a text at (10, 4), and a path made
            // of a line and then a cubic.
            const Imported got = importSvg(std::string("<svg ") + c.root +
                                               R"svg(><circle cx="10" cy="0" r="5"/><text x="10" y="4">T</text>)svg"
                                               R"svg(<path d="M0,0 L10,0 C10,5 20,5 20,0"/></svg>)svg",
                                           split);
            ASSERT_EQ(got.error, "");
            // The circle and the text come first. Split mode turns the path into a line and a
            // curve, four shapes in all; whole mode keeps it as one outline, three in all.
            ASSERT_EQ(got.shapes.size(), split ? 4u : 3u);
            const double k = c.k;
            EXPECT_NEAR(got.shapes[0]->FCenter.x, 10 * k, 1e-4);
            // FWidth is the diameter, 10 units, scaled by k.
            EXPECT_NEAR(got.shapes[0]->FWidth, 10 * k, 1e-4);
            EXPECT_NEAR(got.shapes[1]->FStartPt.x, 10 * k, 1e-4);
            EXPECT_NEAR(got.shapes[1]->FStartPt.y, 4 * k, 1e-4);
            if (split) {
                // shapes[2] is the line (0,0)-(10,0); shapes[3] is the curve, whose first control
                // point is (10, 5).
                EXPECT_NEAR(got.shapes[2]->FEndPt.x, 10 * k, 1e-4);
                EXPECT_NEAR(got.shapes[3]->FBezierCp1.y, 5 * k, 1e-4);
                EXPECT_NEAR(got.shapes[3]->FEndPt.x, 20 * k, 1e-4);
            } else {
                // The expected height of 5·k follows the control points at y = 5. The curve itself
                // peaks at 15t(1−t) = 3.75 at t = ½.
                const TRectF b = got.shapes[2]->FData.GetBounds();
                EXPECT_NEAR(b.width(), 20 * k, 1e-4);
                EXPECT_NEAR(b.height(), 5 * k, 1e-4);
            }
        }
    }
}

// The width and viewBox are read only from a root named svg, so here k = 1.
TEST(SvgImportScale, ARootOfAnotherNameSaysNothingAboutSize)
{
    const Imported got = importSvg(R"svg(<drawing width="10mm" viewBox="0 0 5 5"><line x2="4"/></drawing>)svg", true);
    EXPECT_EQ(got.described(), std::vector<std::string>{"LINE 0,0 4,0"});
}

// --- failures ---

struct FailureCase {
    const char* name;
    std::string text;
    // A failure passes if this text appears anywhere in the error.
    const char* message; // part of the failure's message
};

TEST(SvgImportFailures, NothingIsMadeAndTheMessageSaysWhy)
{
    const FailureCase cases[] = {
        {"unclosed element", "<svg>\n  <g>\n    <path d=\"M0,0 L1,0\"/>\n</svg>", "not well-formed XML"},
        {"where the XML breaks", "<svg>\n  <g>\n    <path d=\"M0,0 L1,0\"/>\n</svg>", "line 4, column"},
        {"empty file", "", "not well-formed XML"},
        {"no element", "<?xml version=\"1.0\"?>", "not well-formed XML"},
        {"bad attribute", "<svg><path d=M0,0/></svg>", "not well-formed XML"},
        {"unreadable path data", inSvg("\n<path d=\"M0,0 L1,0\"/><path d=\"M0,0 L\"/>"), "cannot be read"},
        {"where the bad path is", inSvg("\n<path d=\"M0,0 Q\"/>"), "line 2, column"},
        {"path beyond what a number holds", inSvg(R"svg(<path d="M0,0 L1e39,0"/>)svg"), "cannot be read"},
        {"viewBox without width", R"svg(<svg viewBox="0 0"><line x2="1"/></svg>)svg", "viewBox"},
        {"viewBox width not a number", R"svg(<svg viewBox="0 0 wide 10"><line x2="1"/></svg>)svg", "viewBox"},
        {"empty viewBox", R"svg(<svg width="10mm" viewBox=""><line x2="1"/></svg>)svg", "viewBox"},
        {"viewBox of zero width", R"svg(<svg width="10mm" viewBox="0 0 0 10"><line x2="1"/></svg>)svg",
         "positive width"},
        {"viewBox of negative width", R"svg(<svg width="10mm" viewBox="0 0 -10 10"><line x2="1"/></svg>)svg",
         "positive width"},
        {"width of zero", R"svg(<svg width="0mm" viewBox="0 0 10 10"><line x2="1"/></svg>)svg",
         "not a positive length"},
        {"negative width", R"svg(<svg width="-5cm" viewBox="0 0 10 10"><line x2="1"/></svg>)svg",
         "not a positive length"},
        {"width without a number", R"svg(<svg width="mm" viewBox="0 0 10 10"><line x2="1"/></svg>)svg",
         "not a positive length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Split is off; no row may leave a partly imported drawing.
        const Imported got = importSvg(c.text, false);
        // The full error is printed when the expected text is missing.
        EXPECT_NE(got.error.find(c.message), std::string::npos) << got.error;
        EXPECT_TRUE(got.shapes.empty());
    }
}

TEST(SvgImportFailures, ShapesOutOfRange)
{
    // Coordinates of ±9,999,999 are inside the 1e7 range that is checked below, so both shapes
    // import.
    const Imported near = importSvg(inSvg(R"svg(<line x1="-9999999" x2="9999999"/><circle r="5"/>)svg"), true);
    ASSERT_EQ(near.shapes.size(), 2u);
    for (const auto& s : near.shapes)
        EXPECT_TRUE(shapeWithinRange(*s, 1e7)) << describe(*s);

    // Each body holds a single element far from the origin; the last reaches 1e38 only through its
    // transform.
    const char* far[] = {
        R"svg(<line x2="20000001"/>)svg",
        R"svg(<circle cx="1e8" r="1"/>)svg",
        R"svg(<text x="-2e7" y="0">T</text>)svg",
        R"svg(<path d="M0,0 L1,0" transform="scale(1e38,1)"/>)svg",
    };
    for (const char* body : far) {
        const Imported got = importSvg(inSvg(body), false);
        // A single far element refuses the whole import, not just that element.
        EXPECT_TRUE(got.shapes.empty()) << body;
        EXPECT_NE(got.error.find("too far from its origin"), std::string::npos) << body << ": " << got.error;
    }
}

// --- hostile files ---

TEST(SvgImportHostile, EntitiesAreNeitherExpandedNorFetched)
{
    test::TempFolder temp;
    // The external entity below points at this file; its text must not appear in any shape.
    test::putFile(temp / "secret.txt", "SECRET CONTENT");
    // Ten levels of entities, each made of ten references to the level below.
    const std::string lol = billionLaughs();
    const std::string files[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [" + lol +
            "]>\n<svg><text x=\"1\" y=\"1\">&l9;</text>"
            "<line x2=\"3\"/></svg>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY xxe SYSTEM \"file://" + (temp / "secret.txt").string() +
            "\">]>\n<svg><text x=\"1\" y=\"1\">&xxe;</text><line x2=\"3\"/></svg>",
    };
    for (const std::string& file : files) {
        // Both files must still import, with the entity reference taken as nothing to expand.
        const Imported got = importSvg(file, true);
        ASSERT_EQ(got.error, "");
        ASSERT_EQ(got.shapes.size(), 2u);
        EXPECT_EQ(got.shapes[0]->FShapeType, TShapeKind::Text);
        // Even one expansion of "&l9;" would be far longer than 10 letters; on failure, the first
        // 40 are shown.
        EXPECT_LT(got.shapes[0]->FText.size(), 10u) << got.shapes[0]->FText.substr(0, 40);
        EXPECT_EQ(got.shapes[0]->FText.find("SECRET"), std::string::npos);
        // The line after the entity use must still be read normally.
        EXPECT_EQ(describe(*got.shapes[1]), "LINE 0,0 3,0");
    }
}

TEST(SvgImportHostile, DeepNestingReachesTheInnermostPath)
{
    // 200,000 levels of groups, to check that depth does not exhaust the import.
    constexpr int kDepth = 200000;
    std::string text = "<svg>";
    // About 30 bytes per level covers the longest opening tag and its closing tag.
    text.reserve(kDepth * 30);
    for (int i = 0; i < kDepth; ++i)
        text += i % 1000 == 0 ? "<g transform=\"translate(1,0)\">" : "<g>";
    text += "<path d=\"M0,0 L1,0\"/>";
    for (int i = 0; i < kDepth; ++i)
        text += "</g>";
    // The line sits outside every group, so none of the translates reach it.
    text += "<line y2=\"1\"/></svg>";
    // The text is several megabytes long, so it is moved rather than copied.
    const Imported got = importSvg(std::move(text), true);
    ASSERT_EQ(got.error, "");
    // 200 translates on the way down; the line after the nest is untouched by them.
    EXPECT_EQ(got.described(), (std::vector<std::string>{"LINE 200,0 201,0", "LINE 0,0 0,1"}));
}

// Texts nested in texts: one text, found in one pass. Every level used to be a text of its own,
// each reading the letters of every level below it (40,000 levels: 800 million letters).
TEST(SvgImportHostile, DeeplyNestedTextsAreOneText)
{
    // 40,000 texts, each opened inside the previous one.
    constexpr int kDepth = 40000;
    std::string text = "<svg>";
    // Each level adds one letter before opening the next text.
    for (int i = 0; i < kDepth; ++i)
        text += "<text>a";
    for (int i = 0; i < kDepth; ++i)
        text += "</text>";
    text += "</svg>";
    const Imported got = importSvg(std::move(text), false);
    ASSERT_EQ(got.error, "");
    ASSERT_EQ(got.shapes.size(), 1u);
    // The letters of every level are collected in document order into the single text.
    EXPECT_EQ(got.shapes[0]->FText, std::string(kDepth, 'a'));
}

// Glyphs of a thousand points each, so that a few thousand letters reach the import's limits.
class DenseGlyphs final : public TextLayout {
public:
    // A glyph has 1000 points: one MoveTo and 999 LineTo.
    static constexpr int kPoints = 1000;

    // Each letter is half the font size wide and one font size high, so 1000 letters at size 10
    // measure 5000 by 10.
    TextExtent measure(std::string_view text, std::string_view, float fontSize) const override
    {
        return {static_cast<float>(text.size()) * fontSize / 2, fontSize};
    }
    // Returns the same path whatever text it is given.
    TPathData outline(std::string_view, std::string_view, float fontSize) const override
    {
        TPathData path;
        path.MoveTo({0, 0});
        for (int i = 1; i < kPoints; ++i)
            path.LineTo({fontSize / 2 * static_cast<float>(i) / kPoints, static_cast<float>(i % 2)});
        return path;
    }
};

// The letters of texts become outlines and count against the limits of the import like every
// other outline: a few hundred kilobytes of letters made gigabytes of glyphs (and a project of
// hundreds of megabytes). They are counted without setting them.
TEST(SvgImportFailures, TextsCountTheirGlyphsAgainstTheLimits)
{
    // The point limit allows fewer than 9000 of these glyphs, so the 9000-letter text must go over
    // it.
    static_assert(kMaxImportPoints / DenseGlyphs::kPoints < 9000);
    // Builds a text element of `letters` copies of 'a', without coordinates.
    const auto textOf = [](int letters) { return "<text>" + std::string(static_cast<size_t>(letters), 'a') + "</text>"; };
    // Nine texts of 1000 letters each; any one of them alone is accepted, but together they make
    // 9000.
    std::string manyTexts;
    for (int i = 0; i < 9; ++i)
        manyTexts += textOf(1000);
    struct Case {
        const char* name;
        std::string body;
        bool refused;
    };
    // Only the first row stays under the limit.
    const Case cases[] = {
        {"a thousand letters", textOf(1000), false},
        {"one text of too many letters", textOf(9000), true},
        {"too many letters over several texts", manyTexts, true},
        // Two huge circles come within 8,000 points of the limit at this size; ten letters
        // bring 10,000 more.
        {"letters and other outlines together",
         textOf(10) + R"svg(<circle r="250000"/><circle r="157000"/>)svg", true},
    };
    // One layout serves every row; it holds no state.
    const DenseGlyphs layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported got = importSvg(inSvg(c.body), false, &layout);
        // A refused import must say why and keep no shapes.
        if (c.refused) {
            EXPECT_NE(got.error.find("too large or too detailed"), std::string::npos) << got.error;
            EXPECT_TRUE(got.shapes.empty());
        } else {
            EXPECT_EQ(got.error, "");
            ASSERT_EQ(got.shapes.size(), 1u);
            // 1000 letters × 1000 points gives 1,000,000 points in the one text shape.
            EXPECT_EQ(got.shapes[0]->FData.Count(), 1000 * DenseGlyphs::kPoints);
        }
    }
}

// --- files ---


TEST(SvgImportFiles, PlainAndCompressedReadAlike)
{
    // The folder and the files in it are used only by this test.
    test::TempFolder temp;
    // The same text goes into all three files, plain and packed.
    const std::string svg = inSvg(R"svg(<line x2="3"/>)svg");
    test::putFile(temp / "a.svg", svg);
    test::putFile(temp / "a.svgz", gzipped(svg));
    // The content decides, not the name.
    test::putFile(temp / "packed.svg", gzipped(svg));
    for (const char* name : {"a.svg", "a.svgz", "packed.svg"}) {
        // On success, readSvgFile gives the text already unpacked.
        const Result<std::string> read = readSvgFile(temp / name);
        ASSERT_TRUE(read) << name << ": " << read.error();
        // Every file must yield exactly the original text.
        EXPECT_EQ(*read, svg) << name;
    }
}

TEST(SvgImportFiles, DamagedMissingAndOversizedFilesAreRefused)
{
    test::TempFolder temp;
    // 5000 blanks make a packed stream long enough to damage in the middle.
    const std::string packed = gzipped(inSvg(std::string(5000, ' ') + R"svg(<line x2="3"/>)svg"));
    std::string damaged = packed;
    // Every third byte from 12 up to 8 bytes before the end is flipped. This leaves the 10-byte
    // gzip header and the 8-byte trailer as they were, so only the compressed body is damaged.
    for (size_t i = 12; i < damaged.size() - 8; i += 3)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    test::putFile(temp / "damaged.svgz", damaged);
    // Half of the stream, so the unpacking runs out of input.
    test::putFile(temp / "truncated.svgz", packed.substr(0, packed.size() / 2));
    // Only the first two bytes of the gzip header.
    test::putFile(temp / "header-only.svgz", packed.substr(0, 2));
    {
        // The scope closes the stream, so "<svg>" is written before the resize.
        std::ofstream big(temp / "big.svg", std::ios::binary);
        big << "<svg>";
    }
    // The file ends one byte past the limit.
    std::filesystem::resize_file(temp / "big.svg", kMaxSvgBytes + 1); // sparse: no disk used

    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"damaged.svgz", "damaged"},
        {"truncated.svgz", "ends early"},
        {"header-only.svgz", "cannot be unpacked"},
        {"missing.svg", "cannot be read"},
        {"big.svg", "larger than 128 MB"},
    };
    for (const auto& c : cases) {
        const Result<std::string> read = readSvgFile(temp / c.file);
        // Each case must fail, and its message must say which way it failed.
        ASSERT_FALSE(read) << c.file;
        EXPECT_NE(read.error().find(c.message), std::string::npos) << c.file << ": " << read.error();
    }
}

TEST(SvgImportFiles, CompressedBombIsRefused)
{
    test::TempFolder temp;
    // Unpacks to just over the limit from a file of a few hundred kilobytes.
    std::string huge = inSvg(std::string(kMaxSvgBytes, ' '));
    test::putFile(temp / "bomb.svgz", gzipped(huge));
    // The large text is released before reading, so the test does not hold both copies at once.
    huge = std::string();
    const Result<std::string> read = readSvgFile(temp / "bomb.svgz");
    ASSERT_FALSE(read);
    // The unpacked size must be refused, not only the size of the file on disk.
    EXPECT_NE(read.error().find("larger than 128 MB"), std::string::npos) << read.error();
}

// --- our own drawings back ---

// What an imported shape must equal: a line or a curve, either way round, or an ellipse.
struct Expected {
    TShapeKind kind;
    // For an ellipse, the second point holds the width and height rather than a position.
    std::vector<TPointF> points; // line: 2, curve: 4, ellipse: centre and (width, height)
};

bool near(TPointF a, TPointF b)
{
    // 0.001 matches the thousandth of a millimetre that describe rounds to.
    return std::fabs(a.x - b.x) <= 0.001f && std::fabs(a.y - b.y) <= 0.001f;
}

// A kind mismatch fails at once. An ellipse compares its centre and size. A line or curve may come
// back drawn from either end, so both orders are tried.
bool matches(const Expected& e, const THW_Path& s)
{
    if (e.kind != s.FShapeType)
        return false;
    std::vector<TPointF> got;
    switch (s.FShapeType) {
    case TShapeKind::Line:
        got = {s.FStartPt, s.FEndPt};
        break;
    case TShapeKind::Bezier:
        got = {s.FStartPt, s.FBezierCp1, s.FBezierCp2, s.FEndPt};
        break;
    case TShapeKind::Ellipse:
        // FWidth and FHeight are packed as a point, to compare them with the stored size.
        return near(e.points[0], s.FCenter) && near(e.points[1], {s.FWidth, s.FHeight});
    default:
        return false;
    }
    if (got.size() != e.points.size())
        return false;
    // Both directions start as a possible match, and each is cleared at its first point that
    // differs.
    bool forward = true, backward = true;
    for (size_t i = 0; i < got.size(); ++i) {
        forward = forward && near(got[i], e.points[i]);
        backward = backward && near(got[i], e.points[got.size() - 1 - i]);
    }
    return forward || backward;
}

// The curves the export writes for an arc standing alone: one curve up to half a turn, the
// arc's drawn outline beyond.
std::vector<Expected> arcCurves(const THW_Path& arc)
{
    std::vector<Expected> out;
    // A copy is converted so the arc in the drawing stays unchanged; true means a single curve
    // stands for it.
    std::unique_ptr<THW_Path> copy = arc.createCopy();
    if (copy->convertArcToBezier()) {
        out.push_back({TShapeKind::Bezier, {copy->FStartPt, copy->FBezierCp1, copy->FBezierCp2, copy->FEndPt}});
        return out;
    }
    // Otherwise the expected pieces come from the arc's own path.
    const auto& p = arc.FData.points();
    // The current point starts at the origin and is set by the first point before any piece is
    // made.
    TPointF current{};
    for (size_t i = 0; i < p.size(); ++i) {
        // A CurveTo with two points after it makes a cubic whose three points are the two controls
        // and the end.
        if (p[i].Kind == TPathPointKind::CurveTo && i + 2 < p.size()) {
            out.push_back({TShapeKind::Bezier, {current, p[i].Point, p[i + 1].Point, p[i + 2].Point}});
            current = p[i + 2].Point;
            // Together with the loop's own ++i, this moves past the two points the curve used.
            i += 2;
        } else {
            // A LineTo gives a line from the current point; a MoveTo only moves it.
            if (p[i].Kind == TPathPointKind::LineTo)
                out.push_back({TShapeKind::Line, {current, p[i].Point}});
            current = p[i].Point;
        }
    }
    return out;
}

TEST(SvgImportRoundTrip, ExportedDrawingComesBackSplit)
{
    // The drawing that gets exported, built from the same shapes whose expected pieces are
    // recorded.
    TShapeList doc;
    std::vector<Expected> expected;
    // Records what each shape should come back as, then hands the shape to the drawing.
    const auto keep = [&](std::unique_ptr<THW_Path> s) {
        switch (s->FShapeType) {
        case TShapeKind::Line:
            expected.push_back({TShapeKind::Line, {s->FStartPt, s->FEndPt}});
            break;
        case TShapeKind::Bezier:
            expected.push_back({TShapeKind::Bezier, {s->FStartPt, s->FBezierCp1, s->FBezierCp2, s->FEndPt}});
            break;
        case TShapeKind::Ellipse:
            expected.push_back({TShapeKind::Ellipse, {s->FCenter, {s->FWidth, s->FHeight}}});
            break;
        case TShapeKind::Arc:
            // An arc is expected back as its curves or its drawn outline.
            for (Expected& e : arcCurves(*s))
                expected.push_back(std::move(e));
            break;
        // No other kind is added to the drawing, so nothing else needs an expectation.
        default:
            break;
        }
        test::add(doc, std::move(s));
    };
    int id = 0;
    // Every shape gets its own id, starting from 1.
    const auto style = [&id] { return test::ShapeStyle{.id = ++id}; };
    // Two lines joined at a corner, a lone slanted line, a curve.
    keep(test::line({10.25f, 10}, {60.5f, 10}, style()));
    keep(test::line({60.5f, 10}, {60.5f, 40.125f}, style()));
    keep(test::line({12, 70}, {33.333f, 91.7f}, style()));
    keep(test::bezier({70, 20}, {80, 5}, {95, 35}, {100, 20}, style()));
    // Arcs of a quarter, half, three quarters and most of a turn, apart from everything.
    keep(test::arc({30, 130}, {40, 130}, 90, style()));
    keep(test::arc({70, 130}, {80, 130}, -180, style()));
    keep(test::arc({110, 130}, {118, 130}, 270, style()));
    keep(test::arc({150, 130}, {150, 122.5f}, -330, style()));
    // A circle and an ellipse.
    keep(test::circle({140, 60}, 12, style()));
    keep(test::ellipse({170, 60}, 20, 8.5f, style()));

    // A default palette is enough for the export to write the shapes.
    static const TLinePalette palette;
    TShapeExportSettings settings;
    // The bytes are the SVG text that the import reads back below.
    const TExportedShapes exported = exportShapesToBytes(doc, palette, TShapeExportFormat::SVG, settings);
    ASSERT_FALSE(exported.bytes.empty());

    // The export writes its own root size; every piece must come back at the same millimetres to
    // within 0.001.
    const Imported got = importSvg(exported.bytes, true);
    ASSERT_EQ(got.error, "");
    // Each expected piece can be matched by only one imported shape, so duplicates are counted,
    // not merged.
    std::vector<bool> used(expected.size(), false);
    for (const auto& s : got.shapes) {
        bool found = false;
        // Each shape takes the first unused expected piece that it matches.
        for (size_t i = 0; i < expected.size() && !found; ++i)
            if (!used[i] && matches(expected[i], *s))
                used[i] = found = true;
        // On failure, the exported SVG is printed too, to show what was written.
        EXPECT_TRUE(found) << "not in the drawing: " << describe(*s) << "\n" << exported.bytes;
    }
    // Every expected piece must have been matched; any left over is reported with its index and
    // kind.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(used[i]) << "lost: piece " << i << " of kind " << static_cast<int>(expected[i].kind);
}

} // namespace
} // namespace hw
