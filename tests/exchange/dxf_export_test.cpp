/*
 * Checks DXF output both of the shape export and of TDXFR14Writer on its own. The bytes are read
 * back with the dxf_test_support helpers into "code/value" records, and entities and table records
 * are compared. Cases cover each shape kind in R14 and R12 form, y inversion, arc direction, holes
 * as dots or cut outlines, dash line types, layer and line-type tables, degenerate shapes and
 * unsafe names. Path data, text and the R12 file frame are covered too. In these cases R14
 * entities carry AcDb subclass markers, full-precision numbers and the extrusion suffix, while R12
 * entities sit on Layer1 with three decimals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exchange/dxf_r14_writer.h"
#include "exchange/shape_export.h"
#include "model/draw_palette.h"
#include "model/path_data.h"
#include "tests/exchange/dxf_test_support.h"
#include "tests/exchange/export_shapes.h"

namespace hw {
namespace {

using test::add;
using test::dxfEntities;
using test::dxfTableNames;
using test::joinLines;

// Group codes 210, 220 and 230 give the extrusion direction (0, 0, 1); every R14 entity expected
// in this file ends with it.
const char* const kExtrusion = " 210/0 220/0 230/1";

// Only the version and the y inversion are set; every other setting keeps its default.
TShapeExportSettings dxfSettings(bool r14, bool invertY = true)
{
    TShapeExportSettings s;
    s.dxfR14 = r14;
    s.dxfInvertY = invertY;
    return s;
}

// Exports through the public entry point with one default palette shared by all calls, and keeps
// only the bytes.
std::string exportDxf(TShapeList& doc, const TShapeExportSettings& settings)
{
    static const TLinePalette palette;
    return exportShapesToBytes(doc, palette, TShapeExportFormat::DXF, settings).bytes;
}

// Ends each of the writer's lines with CR LF, as dxfPairs requires, so the writer can be checked
// without the export layer.
std::string fileText(const TDXFR14Writer& w)
{
    std::string bytes;
    for (const std::string& l : w.fileLines())
        bytes += l + "\r\n";
    return bytes;
}

struct DxfCase {
    const char* name;
    std::function<void(TShapeList&)> build;
    TShapeExportSettings settings;
    std::vector<std::string> entities;
};

TEST(DxfExport, EntitiesOfEveryShapeKind)
{
    const std::string ext = kExtrusion;
    const DxfCase cases[] = {
        {"R14 solid line on the layer of its palette index",
         [](TShapeList& d) {
             // R14 uses the palette index itself as the layer name (8/3). The y values 2 and 5
             // come out as -2 and -5 because dxfSettings inverts y by default.
             add(d, test::line({1, 2}, {10, 5}, {.pallet = 3, .dash = TStrokeDash::Solid}));
         },
         dxfSettings(true),
         {"0/LINE 100/AcDbEntity 8/3 6/CONTINUOUS 100/AcDbLine 10/1 20/-2 30/0 11/10 21/-5 31/0" + ext}},
        {"R12 line with y inverted",
         [](TShapeList& d) {
             // R12 writes Layer1 with no line type, no z values and no subclass markers, and
             // prints three decimals.
             add(d, test::line({1, 2}, {10, 5}, {.pallet = 3, .dash = TStrokeDash::Solid}));
         },
         dxfSettings(false, true),
         {"0/LINE 8/Layer1 10/1.000 20/-2.000 11/10.000 21/-5.000"}},
        {"R12 line as drawn",
         [](TShapeList& d) {
             add(d, test::line({1, 2}, {10, 5}, {.pallet = 3, .dash = TStrokeDash::Solid}));
         },
         dxfSettings(false, false),
         {"0/LINE 8/Layer1 10/1.000 20/2.000 11/10.000 21/5.000"}},
        {"R14 dashed line names its line type",
         [](TShapeList& d) {
             // Leaving .dash unset gives a dashed line here, so the entity names FMX_DASH.
             add(d, test::line({0, 0}, {4, 0}, {.pallet = 3}));
         },
         dxfSettings(true),
         {"0/LINE 100/AcDbEntity 8/3 6/FMX_DASH 100/AcDbLine 10/0 20/0 30/0 11/4 21/0 31/0" + ext}},
        {"R14 single-precision coordinates print in full",
         [](TShapeList& d) {
             // 35.78189f is not exact in single precision, so R14 writes the float's own value to
             // 15 significant digits; 0.1f likewise becomes 0.100000001490116.
             add(d, test::line({35.78189f, 0.1f}, {1, 0}));
         },
         dxfSettings(true),
         {"0/LINE 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbLine 10/35.7818908691406 20/-0.100000001490116 30/0 11/1 "
          "21/0 31/0" +
          ext}},
        {"quarter arc drawn clockwise on screen",
         [](TShapeList& d) {
             // After inversion the points are (10, 0) and (0, -10). DXF arcs run counterclockwise
             // from angle 50 to angle 51, so this quarter goes from 270 to 0.
             add(d, test::arcBetween({0, 0}, {10, 0}, {0, 10}, 90));
         },
         dxfSettings(true),
         {"0/ARC 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbCircle 10/0 20/0 30/0 40/10 100/AcDbArc 50/270 51/0" + ext}},
        {"the same quarter arc stored the other way round",
         [](TShapeList& d) {
             // Swapped points with a negative sweep are the same arc, so the record must equal the
             // one above exactly.
             add(d, test::arcBetween({0, 0}, {0, 10}, {10, 0}, -90));
         },
         dxfSettings(true),
         {"0/ARC 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbCircle 10/0 20/0 30/0 40/10 100/AcDbArc 50/270 51/0" + ext}},
        {"three quarters between the same points",
         [](TShapeList& d) {
             // A sweep of 270 takes the long way round, which in DXF angles runs from 0 to 270.
             add(d, test::arcBetween({0, 0}, {10, 0}, {0, 10}, 270));
         },
         dxfSettings(true),
         {"0/ARC 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbCircle 10/0 20/0 30/0 40/10 100/AcDbArc 50/0 51/270" + ext}},
        {"R14 circle",
         [](TShapeList& d) {
             // Equal width and height of 10 give a circle of radius 5, centred at (5, -5) after
             // inversion.
             add(d, test::ellipse({5, 5}, 10, 10));
         },
         dxfSettings(true),
         {"0/CIRCLE 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbCircle 10/5 20/-5 30/0 40/5" + ext}},
        {"R12 circle",
         [](TShapeList& d) {
             add(d, test::ellipse({5, 5}, 10, 10));
         },
         dxfSettings(false),
         {"0/CIRCLE 8/Layer1 10/5.000 20/-5.000 40/5.000"}},
        {"R14 ellipse wider than tall",
         [](TShapeList& d) {
             // The major-axis end 11/10 is relative to the centre and is half the width of 20. The
             // ratio 40/0.5 is 10 over 20, and parameters 41 to 42 span 0 to 2π for a full
             // ellipse.
             add(d, test::ellipse({10, 10}, 20, 10));
         },
         dxfSettings(true),
         {"0/ELLIPSE 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbEllipse 10/10 20/-10 30/0 11/10 21/0 31/0 40/0.5 41/0 "
          "42/6.28318530717959" +
          ext}},
        {"R14 ellipse taller than wide: major axis upright, ratio below 1",
         [](TShapeList& d) {
             // Height 20 exceeds width 10, so the major axis turns upright (11/0 21/10) and the
             // ratio stays 0.5 instead of becoming 2.
             add(d, test::ellipse({10, 10}, 10, 20));
         },
         dxfSettings(true),
         {"0/ELLIPSE 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbEllipse 10/10 20/-10 30/0 11/0 21/10 31/0 40/0.5 41/0 "
          "42/6.28318530717959" +
          ext}},
        {"R14 curve as a spline",
         [](TShapeList& d) {
             // A cubic curve becomes a degree-3 spline (71/3) with 8 knots, four zeros then four
             // ones. Its 4 control points follow as 10/20/30 groups, and 70/8 is the planar flag.
             add(d, test::bezier({0, 0}, {1, 2}, {3, 4}, {5, 0}));
         },
         dxfSettings(true),
         {"0/SPLINE 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbSpline 70/8 71/3 72/8 73/4 74/0 40/0 40/0 40/0 40/0 40/1 "
          "40/1 40/1 40/1 "
          "10/0 20/0 30/0 10/1 20/-2 30/0 10/3 20/-4 30/0 10/5 20/0 30/0" +
          ext}},
        {"R14 holes as dots",
         [](TShapeList& d) {
             // As dots, holes become circles of radius 0.5 at the hole's position on layer 36.
             add(d, test::slitHole({20, 5}));
         },
         dxfSettings(true),
         {"0/CIRCLE 100/AcDbEntity 8/36 6/CONTINUOUS 100/AcDbCircle 10/20 20/-5 30/0 40/0.5" + ext}},
        {"R12 holes as dots",
         [](TShapeList& d) {
             add(d, test::slitHole({20, 5}));
         },
         dxfSettings(false),
         {"0/CIRCLE 8/Layer1 10/20.000 20/-5.000 40/0.500"}},
        {"R14 hole as cut: its outline, closed",
         [](TShapeList& d) {
             // Cut, the hole is exported as four lines closing a 1 by 0.25 rectangle around (20,
             // -5) after inversion.
             add(d, test::slitHole({20, 5}));
         },
         [] {
             TShapeExportSettings s = dxfSettings(true);
             s.holesAsDots = false;
             return s;
         }(),
         {"0/LINE 100/AcDbEntity 8/36 6/CONTINUOUS 100/AcDbLine 10/19.5 20/-4.875 30/0 11/20.5 21/-4.875 31/0" + ext,
          "0/LINE 100/AcDbEntity 8/36 6/CONTINUOUS 100/AcDbLine 10/20.5 20/-4.875 30/0 11/20.5 21/-5.125 31/0" + ext,
          "0/LINE 100/AcDbEntity 8/36 6/CONTINUOUS 100/AcDbLine 10/20.5 20/-5.125 30/0 11/19.5 21/-5.125 31/0" + ext,
          "0/LINE 100/AcDbEntity 8/36 6/CONTINUOUS 100/AcDbLine 10/19.5 20/-5.125 30/0 11/19.5 21/-4.875 31/0" + ext}},
        {"R12 hole as cut: the flattened outline, closed",
         [](TShapeList& d) {
             add(d, test::slitHole({20, 5}));
         },
         [] {
             TShapeExportSettings s = dxfSettings(false);
             s.holesAsDots = false;
             return s;
         }(),
         {"0/LINE 8/Layer1 10/19.500 20/-4.875 11/20.500 21/-4.875",
          "0/LINE 8/Layer1 10/20.500 20/-4.875 11/20.500 21/-5.125",
          "0/LINE 8/Layer1 10/20.500 20/-5.125 11/19.500 21/-5.125",
          "0/LINE 8/Layer1 10/19.500 20/-5.125 11/19.500 21/-4.875"}},
        {"R14 dot of the dot size",
         [](TShapeList& d) {
             // The second argument 3 does not reach the radius, which is 0.5 as for hole dots.
             add(d, test::dot({1, 1}, 3));
         },
         dxfSettings(true),
         {"0/CIRCLE 100/AcDbEntity 8/2 6/CONTINUOUS 100/AcDbCircle 10/1 20/-1 30/0 40/0.5" + ext}},
    };
    // Each case exports a fresh document; joining the records gives a readable diff when they
    // differ.
    for (const DxfCase& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeList doc;
        c.build(doc);
        EXPECT_EQ(joinLines(dxfEntities(exportDxf(doc, c.settings))), joinLines(c.entities));
    }
}

TEST(DxfExport, R14TablesListWhatTheEntitiesUse)
{
    TShapeList doc;
    // A single solid line needs only layers 0 and 3 and only the CONTINUOUS line type.
    add(doc, test::line({1, 2}, {10, 5}, {.pallet = 3, .dash = TStrokeDash::Solid}));
    const std::string solidFile = exportDxf(doc, dxfSettings(true));
    EXPECT_EQ(dxfTableNames(solidFile, "LAYER"), (std::vector<std::string>{"0", "3"}));
    EXPECT_EQ(dxfTableNames(solidFile, "LTYPE"), (std::vector<std::string>{"CONTINUOUS"}));

    add(doc, test::line({0, 0}, {4, 0}, {.pallet = 3}));  // dashed
    add(doc, test::line({0, 9}, {4, 9}, {.pallet = 11}));  // layer 11 sorts before 3 as text
    const std::string bytes = exportDxf(doc, dxfSettings(true));
    EXPECT_EQ(dxfTableNames(bytes, "LAYER"), (std::vector<std::string>{"0", "11", "3"}));
    const std::vector<std::string> ltypes = test::dxfRecords(test::dxfPairs(bytes), "TABLES", "LTYPE");
    // CONTINUOUS has no elements (73/0). FMX_DASH has two, 0.5 drawn and 0.25 gap, so its total
    // length 40 is 0.75.
    EXPECT_EQ(joinLines(ltypes), joinLines({"0/LTYPE 2/CONTINUOUS 70/0 3/FMX dash 72/65 73/0 40/0",
                                            "0/LTYPE 2/FMX_DASH 70/0 3/FMX dash 72/65 73/2 40/0.75 49/0.5 49/-0.25"}));
    const std::vector<std::string> layers = test::dxfRecords(test::dxfPairs(bytes), "TABLES", "LAYER");
    EXPECT_EQ(layers.front(), "0/LAYER 2/0 70/0 62/7 6/CONTINUOUS");
}

TEST(DxfR14Writer, LineTypesOfEveryDash)
{
    const struct {
        TStrokeDash dash;
        const char* record;
    } cases[] = {
        {TStrokeDash::Dash, "0/LTYPE 2/FMX_DASH 70/0 3/FMX dash 72/65 73/2 40/0.75 49/0.5 49/-0.25"},
        {TStrokeDash::Dot, "0/LTYPE 2/FMX_DOT 70/0 3/FMX dash 72/65 73/2 40/0.3 49/0.05 49/-0.25"},
        {TStrokeDash::DashDot,
         "0/LTYPE 2/FMX_DASHDOT 70/0 3/FMX dash 72/65 73/4 40/0.95 49/0.5 49/-0.2 49/0.05 49/-0.2"},
        {TStrokeDash::DashDotDot,
         "0/LTYPE 2/FMX_DASHDOTDOT 70/0 3/FMX dash 72/65 73/6 40/1.2 49/0.5 49/-0.2 49/0.05 49/-0.2 49/0.05 49/-0.2"},
        {TStrokeDash::Custom, "0/LTYPE 2/FMX_DASH 70/0 3/FMX dash 72/65 73/2 40/0.75 49/0.5 49/-0.25"},
    };
    // Each dash gets its own writer, so its LTYPE table holds CONTINUOUS first and the dash's type
    // second. Totals add up, for example DashDot 0.5 + 0.2 + 0.05 + 0.2 = 0.95, and Custom reuses
    // FMX_DASH.
    for (const auto& c : cases) {
        TDXFR14Writer w;
        w.AddLine({0, 0}, {1, 0}, "1", kDxfColorByLayer, c.dash);
        const std::vector<std::string> records = test::dxfRecords(test::dxfPairs(fileText(w)), "TABLES", "LTYPE");
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1], c.record);
    }
}

TEST(DxfR14Writer, DegenerateShapesWriteNothing)
{
    TDXFR14Writer w;
    // A zero width or a zero height gives no ellipse.
    w.AddEllipse({1, 1}, 0, 5, 0, "e", kDxfColorByLayer);
    w.AddEllipse({1, 1}, 5, 0, 0, "e", kDxfColorByLayer);
    // Centre and points all equal leave no radius, and sweeps of 360 and -720 are whole turns;
    // neither writes an arc.
    w.AddArcCenterTwoPointsAbsSweep({1, 1}, {1, 1}, {1, 1}, 90, "a", kDxfColorByLayer, TStrokeDash::Solid, 1e-5, 1e-4);
    w.AddArcCenterTwoPointsAbsSweep({0, 0}, {10, 0}, {0, 10}, 360, "b", kDxfColorByLayer, TStrokeDash::Solid, 1e-5,
                                    1e-4);
    w.AddArcCenterTwoPointsAbsSweep({0, 0}, {10, 0}, {0, 10}, -720, "b", kDxfColorByLayer, TStrokeDash::Solid, 1e-5,
                                    1e-4);
    EXPECT_TRUE(w.entities().empty());
    // The arcs' layers are registered before their checks; the ellipses' are not.
    EXPECT_EQ(dxfTableNames(fileText(w), "LAYER"), (std::vector<std::string>{"0", "a", "b"}));
}

TEST(DxfR14Writer, ArcRadiusFromEitherPoint)
{
    TDXFR14Writer w;
    // One point on the centre takes the other's radius; otherwise the two are averaged.
    w.AddArcCenterTwoPointsAbsSweep({0, 0}, {0, 0}, {0, 4}, 90, "0", kDxfColorByLayer, "CONTINUOUS", 1e-5, 1e-4);
    // Distances 4 and 6 average to a radius of 5.
    w.AddArcCenterTwoPointsAbsSweep({0, 0}, {4, 0}, {0, 6}, 90, "0", kDxfColorByLayer, "CONTINUOUS", 1e-5, 1e-4);
    const std::vector<std::string> entities = dxfEntities(fileText(w));
    ASSERT_EQ(entities.size(), 2u);
    // The blanks around the match keep 40/4 from also matching something like 40/4.5.
    EXPECT_NE(entities[0].find(" 40/4 "), std::string::npos) << entities[0];
    EXPECT_NE(entities[1].find(" 40/5 "), std::string::npos) << entities[1];
}

TEST(DxfR14Writer, LineTypesByNameAndColours)
{
    TDXFR14Writer w;
    w.AddLine({0, 0}, {1, 0}, "", 1);                          // no line type, colour 1, layer "0"
    w.AddCircle({0, 0}, 1, "Top", kDxfColorByLayer, "center");  // upper-cased, no pattern
    w.AddCircle({0, 0}, 1, "TOP", kDxfColorByLayer, TStrokeDash::Dash);
    w.AddLine({0, 0}, {1, 0}, "x", kDxfColorByLayer, "fmx_dash");  // the known pattern stays
    // The line type is upper-cased (CENTER), while a layer keeps the spelling it was first
    // registered with in the table. The second circle's entity still carries its own TOP.
    const std::string bytes = fileText(w);
    EXPECT_EQ(
        joinLines(dxfEntities(bytes)),
        joinLines(
            {std::string("0/LINE 100/AcDbEntity 8/0 62/1 100/AcDbLine 10/0 20/0 30/0 11/1 21/0 31/0") + kExtrusion,
             std::string("0/CIRCLE 100/AcDbEntity 8/Top 6/CENTER 100/AcDbCircle 10/0 20/0 30/0 40/1") + kExtrusion,
             std::string("0/CIRCLE 100/AcDbEntity 8/TOP 6/FMX_DASH 100/AcDbCircle 10/0 20/0 30/0 40/1") + kExtrusion,
             std::string("0/LINE 100/AcDbEntity 8/x 6/FMX_DASH 100/AcDbLine 10/0 20/0 30/0 11/1 21/0 31/0") +
                 kExtrusion}));
    // Names differing in case only are one layer.
    EXPECT_EQ(dxfTableNames(bytes, "LAYER"), (std::vector<std::string>{"0", "Top", "x"}));
    const std::vector<std::string> ltypes = test::dxfRecords(test::dxfPairs(bytes), "TABLES", "LTYPE");
    // Each named line type is listed once, in text order, so CENTER comes before CONTINUOUS.
    EXPECT_EQ(joinLines(ltypes), joinLines({"0/LTYPE 2/CENTER 70/0 3/FMX dash 72/65 73/0 40/0",
                                            "0/LTYPE 2/CONTINUOUS 70/0 3/FMX dash 72/65 73/0 40/0",
                                            "0/LTYPE 2/FMX_DASH 70/0 3/FMX dash 72/65 73/2 40/0.75 49/0.5 49/-0.25"}));

    // Clear drops the entities and the registered layers and line types, leaving only layer 0 and
    // CONTINUOUS.
    w.Clear();
    EXPECT_TRUE(w.entities().empty());
    EXPECT_EQ(dxfTableNames(fileText(w), "LAYER"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(dxfTableNames(fileText(w), "LTYPE"), (std::vector<std::string>{"CONTINUOUS"}));
}

TEST(DxfR14Writer, NamesThatWouldBreakTheFileAreMadeSafe)
{
    TDXFR14Writer w;
    // The CR, the LF and each of the two non-ASCII bytes become an underscore, so the name can
    // neither split a line nor carry bytes above 0x7F.
    w.AddLine({0, 0}, {1, 0}, "a\r\nb\xC3\xA9", kDxfColorByLayer);
    const std::string bytes = fileText(w);
    EXPECT_EQ(dxfTableNames(bytes, "LAYER"), (std::vector<std::string>{"0", "a__b__"}));
    for (char c : bytes)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
}

TEST(DxfR14Writer, PathDataAsLinesAndSplines)
{
    TPathData p;
    // Straight path segments become LINE records and curves become SPLINE records, in path order;
    // these path entities carry no line-type group 6.
    ASSERT_TRUE(p.SetData(test::kGlyphD));
    TDXFR14Writer w;
    w.AddPathData(p, "5", kDxfColorByLayer);
    const std::string e = kExtrusion;
    EXPECT_EQ(joinLines(dxfEntities(fileText(w))),
              joinLines({"0/LINE 100/AcDbEntity 8/5 100/AcDbLine 10/1 20/-1 30/0 11/1 21/-9 31/0" + e,
                         "0/LINE 100/AcDbEntity 8/5 100/AcDbLine 10/1 20/-9 30/0 11/3 21/-9 31/0" + e,
                         "0/SPLINE 100/AcDbEntity 8/5 100/AcDbSpline 70/8 71/3 72/8 73/4 74/0 40/0 40/0 40/0 40/0 40/1 "
                         "40/1 40/1 40/1 10/3 20/-9 30/0 "
                         "10/6 20/-9 30/0 10/7 20/-7 30/0 10/7 20/-5 30/0" +
                             e,
                         "0/SPLINE 100/AcDbEntity 8/5 100/AcDbSpline 70/8 71/3 72/8 73/4 74/0 40/0 40/0 40/0 40/0 40/1 "
                         "40/1 40/1 40/1 10/7 20/-5 30/0 "
                         "10/7 20/-3 30/0 10/6 20/-1 30/0 10/3 20/-1 30/0" +
                             e,
                         "0/LINE 100/AcDbEntity 8/5 100/AcDbLine 10/3 20/-1 30/0 11/1 21/-1 31/0" + e}));
}

TEST(DxfExport, TextIsWrittenAlongItsGlyphOutlines)
{
    const struct {
        bool r14;
        int lines;
        int splines;
    } cases[] = {{true, 3, 2}, {false, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r14 ? "R14" : "R12");
        TShapeList doc;
        // With includeText set, text comes out as glyph outlines; any record other than LINE or
        // SPLINE fails the case.
        add(doc, test::outline(TShapeKind::Text, test::kGlyphD));
        TShapeExportSettings settings = dxfSettings(c.r14);
        settings.includeText = true;
        int lines = 0, splines = 0, others = 0;
        for (const std::string& e : dxfEntities(exportDxf(doc, settings))) {
            if (e.starts_with("0/LINE "))
                ++lines;
            else if (e.starts_with("0/SPLINE "))
                ++splines;
            else
                ++others;
        }
        if (c.lines >= 0)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines, 10);  // the bowl flattened into many short lines
        EXPECT_EQ(splines, c.splines);
        EXPECT_EQ(others, 0);
    }
}

TEST(DxfExport, EveryShapeOfAJoinedOutlineIsItsOwnEntity)
{
    // The three lines join end to end into one outline, yet each stays a separate entity and
    // counts once in out.count.
    TShapeList doc;
    add(doc, test::line({0, 0}, {10, 0}));
    add(doc, test::line({10, 0}, {10, 10}));
    add(doc, test::line({20, 0}, {10, 10}));
    static const TLinePalette palette;
    const TExportedShapes out = exportShapesToBytes(doc, palette, TShapeExportFormat::DXF, dxfSettings(true));
    EXPECT_EQ(out.count, 3);
    const std::vector<std::string> entities = dxfEntities(out.bytes);
    ASSERT_EQ(entities.size(), 3u);
    // The third line was turned round to continue the outline.
    EXPECT_NE(entities[2].find("10/10 20/-10 30/0 11/20 21/0"), std::string::npos) << entities[2];
}

TEST(DxfExport, R12FileFrame)
{
    TShapeList doc;
    add(doc, test::line({0, 0}, {1, 0}));
    const std::string bytes = exportDxf(doc, dxfSettings(false));
    // rfind from position 0 only checks that the bytes start with this text; AC1009 in $ACADVER
    // marks R12.
    EXPECT_EQ(bytes.rfind("999\r\nDXF R12 generated by Hidewright v2.8.3.\r\n0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n"
                          "$ACADVER\r\n1\r\nAC1009\r\n0\r\nENDSEC\r\n",
                          0),
              0u);
    EXPECT_EQ(dxfTableNames(bytes, "LAYER"), (std::vector<std::string>{"Layer1"}));
    // The file must close its last section and end with EOF, CR LF included.
    EXPECT_TRUE(bytes.ends_with("0\r\nENDSEC\r\n0\r\nEOF\r\n"));
}

}  // namespace
}  // namespace hw
