/*
 * Checks the SVG export through its parsed output. Most cases build a small document, export it
 * with exportShapesToBytes, parse the bytes with pugixml and compare the children of the single
 * "g" element as one-line strings of name and attributes in document order, so attribute order
 * matters too. Further tests cover the filters, joining order and in-place reversal, arc
 * splitting, dash arrays, the document frame, curve bounds, empty output, the document's hole
 * colour and number texts. Settings start from svgSettings, which sets only the hole colour over
 * the defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "common/number_format.h"
#include "exchange/shape_export.h"
#include "exchange/svg_writer.h"
#include "model/draw_palette.h"
#include "tests/exchange/export_shapes.h"

namespace hw {
namespace {

using test::add;

// `name attr="value" ...` in document order, so a whole element reads as one string.
std::string describe(pugi::xml_node n)
{
    // Attributes appear in document order, so a reordered attribute fails the comparison.
    std::string out = n.name();
    for (pugi::xml_attribute a : n.attributes())
        out += std::string(" ") + a.name() + "=\"" + a.value() + "\"";
    return out;
}

// The nodes point into doc, so the document and the nodes read from it live together in one struct
// filled by reference.
struct ParsedSvg {
    pugi::xml_document doc;
    pugi::xml_node root;
    std::vector<std::string> elements;  // the children of "g"
};

// ASSERT_TRUE needs a void function, hence the out-parameter; a parse failure returns only from
// here, and the caller goes on with an empty element list.
void parseSvg(const std::string& bytes, ParsedSvg& out)
{
    ASSERT_TRUE(out.doc.load_string(bytes.c_str())) << bytes;
    out.root = out.doc.child("svg");
    // Only the first "g" under the root is listed; elements elsewhere are not compared.
    for (pugi::xml_node n : out.root.child("g").children())
        out.elements.push_back(describe(n));
}

TShapeExportSettings svgSettings()
{
    // Everything else keeps its default, which the cases rely on: no dash arrays, holes as dots of
    // radius 0.50, texts and templates left out.
    TShapeExportSettings s;
    s.stitchingHoleColor = 0xFFD2691E;
    return s;
}

TExportedShapes exportSvg(TShapeList& doc, const TShapeExportSettings& settings = svgSettings())
{
    // Built once and shared by every call, so only tests that leave the palette unchanged use this
    // helper.
    static const TLinePalette palette;
    return exportShapesToBytes(doc, palette, TShapeExportFormat::SVG, settings);
}

std::string joined(const std::vector<std::string>& v)
{
    // One element per indented line, so a failing comparison prints both lists element by element.
    std::string out;
    for (const std::string& s : v)
        out += "  " + s + "\n";
    return out;
}

// A named case: how to build the document, how to change the settings, and the expected children
// of "g".
struct SvgCase {
    const char* name;
    std::function<void(TShapeList&)> build;
    std::function<void(TShapeExportSettings&)> adjust;
    std::vector<std::string> elements;
};

TEST(SvgExport, ElementsOfEveryShapeKind)
{
    const auto noChange = [](TShapeExportSettings&) {};
    const SvgCase cases[] = {
        {"two lines end to end make one path",
         [](TShapeList& d) {
             // Joined paths write their stroke as hex, such as #FFFFFF, while single elements use
             // the colour name White.
             add(d, test::line({0, 0}, {10, 0}));
             add(d, test::line({10, 0}, {10, 5}));
         },
         noChange,
         {R"(path d="M0.000,0.000 L10.000,0.000 L10.000,5.000 " fill="none" stroke="#FFFFFF" stroke-width="0.120")"}},
        {"touching lines of different line types stay apart",
         [](TShapeList& d) {
             // The lines touch, but line types 2 and 1 differ, so each stays a line element with
             // its own colour and width.
             add(d, test::line({0, 0}, {10, 0}, {.pallet = 2}));
             add(d, test::line({10, 0}, {10, 5}, {.pallet = 1}));
         },
         noChange,
         {R"(line x1="0.000" y1="0.000" x2="10.000" y2="0.000" stroke="White" stroke-width="0.120")",
          R"(line x1="10.000" y1="0.000" x2="10.000" y2="5.000" stroke="Lime" stroke-width="0.150")"}},
        {"ends 0.25 mm apart do not join",
         [](TShapeList& d) {
             add(d, test::line({0, 0}, {10, 0}));
             // A gap of 0.25 mm is above the join distance.
             add(d, test::line({10.25f, 0}, {20, 0}));
         },
         noChange,
         {R"(line x1="0.000" y1="0.000" x2="10.000" y2="0.000" stroke="White" stroke-width="0.120")",
          R"(line x1="10.250" y1="0.000" x2="20.000" y2="0.000" stroke="White" stroke-width="0.120")"}},
        {"ends 0.15 mm apart join and the path runs straight on",
         [](TShapeList& d) {
             add(d, test::line({0, 0}, {10, 0}));
             // The gap is closed by writing only the second line's end, so 10.15 never appears in
             // the path.
             add(d, test::line({10.15f, 0}, {20, 0}));
         },
         noChange,
         {R"(path d="M0.000,0.000 L10.000,0.000 L20.000,0.000 " fill="none" stroke="#FFFFFF" stroke-width="0.120")"}},
        {"a line drawn backwards is turned round to join",
         [](TShapeList& d) {
             add(d, test::line({0, 0}, {10, 0}));
             // The second line is reversed so its start meets the first line's end.
             add(d, test::line({20, 0}, {10, 0}));
         },
         noChange,
         {R"(path d="M0.000,0.000 L10.000,0.000 L20.000,0.000 " fill="none" stroke="#FFFFFF" stroke-width="0.120")"}},
        {"the walk back starts the path at the chain's first line",
         [](TShapeList& d) {
             // Stored second, the left line still leads the path, since the walk back starts from
             // it.
             add(d, test::line({10, 0}, {20, 0}));
             add(d, test::line({0, 0}, {10, 0}));
         },
         noChange,
         {R"(path d="M0.000,0.000 L10.000,0.000 L20.000,0.000 " fill="none" stroke="#FFFFFF" stroke-width="0.120")"}},
        {"groups are written first and do not join ungrouped shapes",
         [](TShapeList& d) {
             add(d, test::line({0, 0}, {10, 0}));
             // The grouped line comes out first even though it was added second.
             add(d, test::line({10, 0}, {20, 0})).FGroupID = 3;
         },
         noChange,
         {R"(line x1="10.000" y1="0.000" x2="20.000" y2="0.000" stroke="White" stroke-width="0.120")",
          R"(line x1="0.000" y1="0.000" x2="10.000" y2="0.000" stroke="White" stroke-width="0.120")"}},
        {"groups in order of first appearance",
         [](TShapeList& d) {
             // Group 5 is met first, so both its lines come before group 2's; they lie 4 mm apart
             // and do not join.
             add(d, test::line({0, 0}, {1, 0})).FGroupID = 5;
             add(d, test::line({0, 2}, {1, 2})).FGroupID = 2;
             add(d, test::line({0, 4}, {1, 4})).FGroupID = 5;
         },
         noChange,
         {R"(line x1="0.000" y1="0.000" x2="1.000" y2="0.000" stroke="White" stroke-width="0.120")",
          R"(line x1="0.000" y1="4.000" x2="1.000" y2="4.000" stroke="White" stroke-width="0.120")",
          R"(line x1="0.000" y1="2.000" x2="1.000" y2="2.000" stroke="White" stroke-width="0.120")"}},
        {"holes as dots are circles of the dot radius in the hole colour",
         [](TShapeList& d) {
             // A circle at the hole's centre with radius from the settings, written with two
             // decimals and the thinner hole stroke of 0.100.
             add(d, test::slitHole({20, 5}));
         },
         noChange,
         {R"(circle cx="20.000" cy="5.000" r="0.50" fill="none" stroke="Chocolate" stroke-width="0.100")"}},
        {"holes as is are their outline in the hole colour",
         [](TShapeList& d) {
             // With holesAsDots off the outline's points are written as they are, not with three
             // fixed decimals.
             add(d, test::slitHole({20, 5}));
         },
         [](TShapeExportSettings& s) { s.holesAsDots = false; },
         {R"(path d="M19.5,4.875 L20.5,4.875 L20.5,5.125 L19.5,5.125 Z " fill="none" stroke="Chocolate" stroke-width="0.100")"}},
        {"a dot's radius comes from the dot size",
         [](TShapeList& d) {
             // The dot's own size 2 is ignored; the radius 0.25 comes from the settings.
             add(d, test::dot({3, 4}, 2.0f));
         },
         [](TShapeExportSettings& s) { s.dotRadius = 0.25f; },
         {R"(circle cx="3.000" cy="4.000" r="0.25" fill="none" stroke="White" stroke-width="0.120")"}},
        {"a circle of diameter 20 at (10, 10)",
         [](TShapeList& d) {
             // Equal width and height of 20 become a circle of radius 10.
             add(d, test::ellipse({10, 10}, 20, 20));
         },
         noChange,
         {R"(circle cx="10.000" cy="10.000" r="10.000" fill="none" stroke="White" stroke-width="0.120")"}},
        {"an ellipse",
         [](TShapeList& d) {
             // Radii are half the width and half the height.
             add(d, test::ellipse({10, 10}, 20, 10));
         },
         noChange,
         {R"(ellipse cx="10.000" cy="10.000" rx="10.000" ry="5.000" fill="none" stroke="White" stroke-width="0.120")"}},
        {"a lone curve",
         [](TShapeList& d) {
             add(d, test::bezier({0, 0}, {1, 2}, {3, 4}, {5, 0}));
         },
         noChange,
         {R"(path d="M0.000,0.000 C1.000,2.000 3.000,4.000 5.000,0.000" fill="none" stroke="White" stroke-width="0.120")"}},
        {"an arc of 90 degrees is one curve",
         [](TShapeList& d) {
             // 5.523 is 10 × 0.5523, the usual control distance for a cubic quarter circle.
             add(d, test::arc({0, 0}, {10, 0}, 90));
         },
         noChange,
         {R"(path d="M10.000,0.000 C10.000,5.523 5.523,10.000 0.000,10.000" fill="none" stroke="White" stroke-width="0.120")"}},
        {"a line, an arc and a line joined; the arc with four decimals",
         [](TShapeList& d) {
             // The arc round (10,10) from (10,0) by 90 degrees ends at (20,10), where the last
             // line starts; inside the path the arc's points carry four decimals and the lines'
             // three.
             add(d, test::line({0, 0}, {10, 0}));
             add(d, test::arc({10, 10}, {10, 0}, 90));
             add(d, test::line({20, 10}, {20, 20}));
         },
         noChange,
         {R"(path d="M0.000,0.000 L10.000,0.000 C15.5228,0.0000 20.0000,4.4772 20.0000,10.0000 L20.000,20.000 " fill="none" stroke="#FFFFFF" stroke-width="0.120")"}},
        {"dash arrays are left out by default",
         [](TShapeList& d) {
             // Line type 3 is dashed, but dash arrays are off by default.
             add(d, test::line({0, 0}, {10, 0}, {.pallet = 3}));
         },
         noChange,
         {R"(line x1="0.000" y1="0.000" x2="10.000" y2="0.000" stroke="Yellow" stroke-width="0.110")"}},
        {"dash arrays when asked, also on joined paths",
         [](TShapeList& d) {
             // On the single line the dash array comes before the stroke; on the joined path it
             // comes after fill.
             add(d, test::line({0, 0}, {10, 0}, {.pallet = 3}));
             add(d, test::line({0, 5}, {10, 5}, {.pallet = 3}));
             add(d, test::line({10, 5}, {20, 5}, {.pallet = 3}));
         },
         [](TShapeExportSettings& s) { s.withoutStrokeDash = false; },
         {R"(line x1="0.000" y1="0.000" x2="10.000" y2="0.000" stroke-dasharray="3 1" stroke="Yellow" stroke-width="0.110")",
          R"(path d="M0.000,5.000 L10.000,5.000 L20.000,5.000 " fill="none" stroke-dasharray="3 1" stroke="#FFFF00" stroke-width="0.110")"}},
        {"an opaque colour without a name",
         [](TShapeList& d) {
             // A colour without a name is written as six hex digits.
             add(d, test::line({0, 0}, {10, 0})).FColor = 0xFF123456;
         },
         noChange,
         {R"(line x1="0.000" y1="0.000" x2="10.000" y2="0.000" stroke="#123456" stroke-width="0.120")"}},
        {"a translucent colour keeps its alpha as opacity",
         [](TShapeList& d) {
             // Alpha 0x80 is 128, and 128 / 255 gives opacity 0.502, written apart from the
             // colour.
             add(d, test::line({0, 0}, {10, 0})).FColor = 0x80123456;
         },
         noChange,
         {R"(line x1="0.000" y1="0.000" x2="10.000" y2="0.000" stroke="#123456" stroke-opacity="0.502" stroke-width="0.120")"}},
        {"texts and templates are left out unless asked",
         [](TShapeList& d) {
             // Texts and templates are off by default, so only the plain line is written.
             add(d, test::outline(TShapeKind::Text, "M0,0 L1,1 "));
             add(d, test::outline(TShapeKind::Other, "M0,0 L2,2 "));
             add(d, test::line({0, 5}, {1, 5}));
         },
         noChange,
         {R"(line x1="0.000" y1="5.000" x2="1.000" y2="5.000" stroke="White" stroke-width="0.120")"}},
        {"texts and templates write their outline",
         [](TShapeList& d) {
             // Texts and templates write their stored path data unchanged, without fixed decimals.
             add(d, test::outline(TShapeKind::Text, "M0,0 L1,1 "));
             add(d, test::outline(TShapeKind::Other, "M0,0 L2,2 "));
         },
         [](TShapeExportSettings& s) { s.includeText = s.includeTemplates = true; },
         {R"(path d="M0,0 L1,1 " fill="none" stroke="White" stroke-width="0.120")",
          R"(path d="M0,0 L2,2 " fill="none" stroke="White" stroke-width="0.120")"}},
        {"a dimension line left out is not joined into a neighbour's path",
         [](TShapeList& d) {
             add(d, test::line({0, 0}, {10, 0}));
             // Dimension lines follow the text choice, off by default; since the dimension line is
             // unwanted, the first line finds no continuation and stays a single line element.
             add(d, test::line({10, 0}, {20, 0})).FIsDimensionLine = true;
         },
         noChange,
         {R"(line x1="0.000" y1="0.000" x2="10.000" y2="0.000" stroke="White" stroke-width="0.120")"}},
    };
    // Each case gets a fresh document and settings from svgSettings changed by its own adjust.
    for (const SvgCase& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeList doc;
        c.build(doc);
        TShapeExportSettings settings = svgSettings();
        c.adjust(settings);
        const TExportedShapes out = exportSvg(doc, settings);
        ParsedSvg svg;
        parseSvg(out.bytes, svg);
        EXPECT_EQ(joined(svg.elements), joined(c.elements));
    }
}

// Each case hides the second line by changing it, the document or the palette, and may change the
// settings.
TEST(SvgExport, ShapesLeftOutByTheFilters)
{
    struct FilterCase {
        const char* name;
        std::function<void(THW_Path& hidden, TShapeList&, TLinePalette&)> hide;
        std::function<void(TShapeExportSettings&)> adjust;
    };
    const auto noChange = [](TShapeExportSettings&) {};
    const FilterCase cases[] = {
        {"hidden layer",
         [](THW_Path& s, TShapeList& d, TLinePalette&) {
             // Adds layer 4 with false as its last argument and moves the shape onto it.
             d.addLayer(4, "Back", false);
             s.FLayerID = 4;
         },
         noChange},
        {"hidden line type", [](THW_Path&, TShapeList&, TLinePalette& p) { p.entry(1).FIsVisible = false; }, noChange},
        {"not selected while only the selection is exported",
         [](THW_Path& s, TShapeList& d, TLinePalette&) {
             // Every shape but the one to hide is selected.
             for (const auto& shape : d)
                 shape->FSelected = shape.get() != &s;
         },
         [](TShapeExportSettings& s) { s.onlySelected = true; }},
        {"dimension line while dimension lines are hidden",
         [](THW_Path& s, TShapeList&, TLinePalette&) { s.FIsDimensionLine = true; },
         [](TShapeExportSettings& s) {
             // Texts are included, so only dimensionLinesShown can leave the dimension line out.
             s.includeText = true;
             s.dimensionLinesShown = false;
         }},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeList doc;
        TLinePalette palette;
        // The line that must stay runs at y = 0 on line type 2; the hidden one runs at y = 5 on
        // type 1, so count 1 and y1="0.000" show the right one survived.
        add(doc, test::line({0, 0}, {10, 0}, {.pallet = 2}));
        THW_Path& hidden = add(doc, test::line({0, 5}, {10, 5}, {.pallet = 1}));
        c.hide(hidden, doc, palette);
        TShapeExportSettings settings = svgSettings();
        c.adjust(settings);
        const TExportedShapes out = exportShapesToBytes(doc, palette, TShapeExportFormat::SVG, settings);
        EXPECT_EQ(out.count, 1);
        ParsedSvg svg;
        parseSvg(out.bytes, svg);
        ASSERT_EQ(svg.elements.size(), 1u);
        EXPECT_NE(svg.elements[0].find("y1=\"0.000\""), std::string::npos) << svg.elements[0];
    }
}

TEST(SvgExport, HiddenLineTypesAreWrittenWhenTheUserSaysSo)
{
    TShapeList doc;
    TLinePalette palette;
    // Line type 2 is hidden, yet with skipHiddenLineTypes off its line is still counted.
    palette.entry(2).FIsVisible = false;
    add(doc, test::line({0, 0}, {10, 0}, {.pallet = 2}));
    TShapeExportSettings settings = svgSettings();
    settings.skipHiddenLineTypes = false;
    EXPECT_EQ(exportShapesToBytes(doc, palette, TShapeExportFormat::SVG, settings).count, 1);
}

TEST(SvgExport, ClosedOutlineStoredOutOfOrderRunsRoundAsOnePath)
{
    TShapeList doc;
    THW_Path& top = add(doc, test::line({0, 0}, {10, 0}));
    THW_Path& right = add(doc, test::line({10, 10}, {10, 0}));
    THW_Path& left = add(doc, test::line({0, 0}, {0, 10}));
    THW_Path& bottom = add(doc, test::line({0, 10}, {10, 10}));

    // Four shapes are counted though they become one element. The walk from the top edge turns
    // left, bottom and right round and ends at the right edge, so the path starts at (10,0) and
    // runs back to it through the top edge.
    const TExportedShapes out = exportSvg(doc);
    EXPECT_EQ(out.count, 4);
    ParsedSvg svg;
    parseSvg(out.bytes, svg);
    ASSERT_EQ(svg.elements.size(), 1u);
    EXPECT_EQ(svg.root.child("g").first_child().attribute("d").value(),
              std::string("M10.000,0.000 L10.000,10.000 L0.000,10.000 L0.000,0.000 L10.000,0.000 "));

    // Joining turned three of the lines round in the document itself.
    EXPECT_EQ(top.FStartPt, TPointF(0, 0));
    EXPECT_EQ(right.FStartPt, TPointF(10, 0));
    EXPECT_EQ(bottom.FStartPt, TPointF(10, 10));
    EXPECT_EQ(left.FStartPt, TPointF(0, 10));
}

TEST(SvgExport, ArcsBeyondHalfATurnWriteTheirOutline)
{
    TShapeList doc;
    THW_Path& big = add(doc, test::arc({0, 0}, {10, 0}, 270));
    // The expected path text is the arc's own stored data.
    const std::string expectedD = big.FData.Data();
    ParsedSvg svg;
    parseSvg(exportSvg(doc).bytes, svg);
    const pugi::xml_node path = svg.root.child("g").child("path");
    EXPECT_EQ(path.attribute("d").value(), expectedD);
    EXPECT_STREQ(path.attribute("fill").value(), "none");
}

TEST(SvgExport, JoinedArcsAreSplitIntoCurvesOfAtMostAQuarterTurn)
{
    // Each sweep and the number of C commands its joined path must hold.
    const struct {
        float sweep;
        size_t curves;
    } cases[] = {{90, 1}, {100, 2}, {180, 3}, {270, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        TShapeList doc;
        THW_Path& a = add(doc, test::arc({0, 0}, {10, 0}, c.sweep));
        add(doc, test::line(a.FEndPt, {50, 50}));
        ParsedSvg svg;
        parseSvg(exportSvg(doc).bytes, svg);
        ASSERT_EQ(svg.elements.size(), 1u);
        const std::string d = svg.root.child("g").child("path").attribute("d").value();
        EXPECT_EQ(static_cast<size_t>(std::count(d.begin(), d.end(), 'C')), c.curves) << d;
        // The path starts at the arc's start with four decimals, so the arc leads the chain before
        // the line.
        EXPECT_EQ(d.rfind("M10.0000,0.0000 C", 0), 0u) << d;
        // The document's arc is left whole.
        EXPECT_FLOAT_EQ(a.FSweepAngle, c.sweep);
    }
}

TEST(SvgExport, DashArraysByDash)
{
    // A null pattern means no stroke-dasharray at all, as for Solid and Custom.
    const struct {
        TStrokeDash dash;
        const char* pattern;  // nullptr: no attribute
    } cases[] = {{TStrokeDash::Solid, nullptr},
                 {TStrokeDash::Dash, "3 1"},
                 {TStrokeDash::Dot, "1"},
                 {TStrokeDash::DashDot, "3 1 1 1"},
                 {TStrokeDash::DashDotDot, "3 1 1 1 1 1"},
                 {TStrokeDash::Custom, nullptr}};
    for (const auto& c : cases) {
        auto s = test::line({0, 0}, {1, 0});
        s->FDash = c.dash;
        // The shape's own flag is set and setDashArrayForSVG is called directly on a bare element.
        s->FExportStrokeDashToSVG = true;
        pugi::xml_document doc;
        pugi::xml_node n = doc.append_child("line");
        setDashArrayForSVG(*s, n);
        const pugi::xml_attribute a = n.attribute("stroke-dasharray");
        if (c.pattern)
            EXPECT_STREQ(a.value(), c.pattern);
        else
            EXPECT_FALSE(a) << a.value();
    }
}

TEST(SvgExport, DocumentFrameFitsTheDrawing)
{
    TShapeList doc;
    // A line from (10,20) to (110,70): the frame is 100 × 50 mm and the viewBox starts at the
    // lower corner of the drawing.
    add(doc, test::line({10, 20}, {110, 70}));
    ParsedSvg svg;
    parseSvg(exportSvg(doc).bytes, svg);
    EXPECT_EQ(describe(svg.root),
              R"(svg xmlns="http://www.w3.org/2000/svg" xmlns:svg="http://www.w3.org/2000/svg" width="100.000mm" )"
              R"(height="50.000mm" version="1.1" viewBox="10.000 20.000 100.000 50.000" preserveAspectRatio="none")");
    // A description comes first, then the single "g".
    EXPECT_STREQ(svg.root.first_child().name(), "desc");
    EXPECT_STREQ(svg.root.first_child().text().get(), "Created with Hidewright v2.8.3 by Brindlemoor.");
    EXPECT_STREQ(svg.root.first_child().next_sibling().name(), "g");
    // The group carries no attributes, so every style sits on its elements.
    EXPECT_FALSE(svg.root.child("g").first_attribute());
}

TEST(SvgExport, BoundsTakeTheDrawnOutlineOfCurves)
{
    // The curve bulges below its end points; its drawn points widen the frame.
    TShapeList doc;
    // y(t) = 30t(1 - t) for these control points, so the curve's deepest point, at t = 0.5, is
    // 7.5.
    add(doc, test::bezier({0, 0}, {0, 10}, {10, 10}, {10, 0}));
    ParsedSvg svg;
    parseSvg(exportSvg(doc).bytes, svg);
    // The deepest point is 7.5 below the ends; the flattened outline comes close to it.
    const std::string viewBox = svg.root.attribute("viewBox").value();
    ASSERT_EQ(viewBox.rfind("0.000 0.000 10.000 ", 0), 0u) << viewBox;
    // 19 characters skip "0.000 0.000 10.000 ", leaving the height.
    const double height = parseDouble(viewBox.substr(19)).value_or(0);
    EXPECT_GT(height, 7.3) << viewBox;
    EXPECT_LE(height, 7.5) << viewBox;
}

TEST(SvgExport, NothingToWriteGivesNoContent)
{
    TShapeList doc;
    // Texts are off by default, so nothing is written: count 0 and no bytes at all, not an empty
    // svg document.
    add(doc, test::outline(TShapeKind::Text, test::kGlyphD));
    const TExportedShapes out = exportSvg(doc);
    EXPECT_EQ(out.count, 0);
    EXPECT_TRUE(out.bytes.empty());

    TShapeList empty;
    EXPECT_EQ(exportSvg(empty).count, 0);
}

TEST(SvgExport, HoleKeepsItsOwnColourAfterTheExport)
{
    TShapeList doc;
    THW_Path& h = add(doc, test::slitHole({1, 1}));
    // The hole colour from the settings applies to the output only; the shape's own colour must
    // come through the export unchanged.
    h.FColor = 0xFF010203;
    exportSvg(doc);
    EXPECT_EQ(h.FColor, 0xFF010203u);
}

TEST(SvgExport, NumberTexts)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{10, 3, "10.000"}, {-2.5, 3, "-2.500"},    {-0.0001, 3, "0.000"},  {-0.0, 2, "0.00"},
                 {0.5, 2, "0.50"},  {1.23456, 4, "1.2346"}, {-0.00049, 3, "0.000"}, {-0.0005001, 3, "-0.001"}};
    // Negative values that round to zero lose their minus sign, e.g. -0.0001 and -0.00049 give
    // 0.000, while -0.0005001 rounds away to -0.001.
    for (const auto& c : cases)
        EXPECT_EQ(formatExportFixed(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
}  // namespace hw
