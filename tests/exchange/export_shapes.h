#pragma once
// Shapes and documents for the export tests, drawn with the line palette's built-in line types
// as the editor draws them, and the fixture pattern of the golden files.

#include <memory>

#include "exchange/shape_export.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/shapes.h"

namespace hw::test {

// A flat stitching hole: a closed slit 1 mm by 0.25 mm across `centre`, with the hole line type.
inline std::unique_ptr<THW_Path> slitHole(TPointF centre)
{
    auto s = hole(centre, {{-0.5f, -0.125f}, {0.5f, -0.125f}, {0.5f, 0.125f}, {-0.5f, 0.125f}},
                  {.thickness = 1.0f, .dash = TStrokeDash::Solid});
    s->FWidth = 1.0f;
    s->FHeight = 0.25f;
    return s;
}

// A glyph-like outline: a closed letter "D" of one straight stem and one curved bowl.
inline constexpr const char* kGlyphD = "M1,1 L1,9 L3,9 C6,9 7,7 7,5 C7,3 6,1 3,1 Z ";

// A small wallet-like pattern holding every kind of shape the export writes: a closed outline
// of lines stored out of order, a flap of a line, an arc and a curve, a grouped pocket, a
// dashed fold line, a circle, an ellipse, a dot, stitching holes, a template and a text.
inline void buildFixturePattern(TShapeList& doc)
{
    // Body 60 x 40, edges stored top, right, left, bottom, some drawn backwards.
    add(doc, line({0, 0}, {60, 0}));
    add(doc, line({60, 40}, {60, 0}));
    add(doc, line({0, 0}, {0, 40}));
    add(doc, line({0, 40}, {60, 40}));
    // Flap below the body: down the left, round the corner, along the bottom, up on a curve.
    add(doc, line({0, 40}, {0, 50}, {.pallet = 0}));
    add(doc, arc({10, 50}, {0, 50}, -90, {.pallet = 0}));
    add(doc, line({10, 60}, {50, 60}, {.pallet = 0}));
    add(doc, bezier({50, 60}, {58, 60}, {60, 55}, {60, 40}, {.pallet = 0}));
    // Pocket, a group of its own.
    add(doc, line({5, 5}, {25, 5}, {.pallet = 1})).FGroupID = 7;
    add(doc, line({25, 5}, {25, 20}, {.pallet = 1})).FGroupID = 7;
    add(doc, line({25, 20}, {5, 20}, {.pallet = 1})).FGroupID = 7;
    add(doc, line({5, 20}, {5, 5}, {.pallet = 1})).FGroupID = 7;
    // Fold line (#04, dashed), a snap-button circle, an oval window, a marking dot.
    add(doc, line({30, 0}, {30, 40}, {.pallet = 3}));
    add(doc, ellipse({45, 30}, 8, 8, {.pallet = 7}));
    add(doc, ellipse({45, 12}, 16, 8, {.pallet = 7}));
    add(doc, dot({30, 55}, 0.5f, {.pallet = 7}));
    // A row of stitching holes along the flap's bottom edge.
    for (float x : {15.0f, 20.0f, 25.0f})
        add(doc, slitHole({x, 57}));
    // A repository part and a maker's mark.
    add(doc, outline(TShapeKind::Other, "M35,50 L40,45 L45,50 L40,55 Z ", {.pallet = 10}));
    add(doc, outline(TShapeKind::Text, "M48,42 L48,50 L50,50 C53,50 54,48 54,46 C54,44 53,42 50,42 Z ", {.pallet = 2}));
}

// The export choices of the golden files: texts and templates included, holes as dots.
inline TShapeExportSettings fixtureSettings(bool r14 = true, bool invertY = true)
{
    TShapeExportSettings s;
    s.holesAsDots = true;
    s.dotRadius = 0.5f;
    s.includeText = true;
    s.includeTemplates = true;
    s.withoutStrokeDash = false;
    s.stitchingHoleColor = 0xFFD2691E;
    s.dxfR14 = r14;
    s.dxfInvertY = invertY;
    return s;
}

}  // namespace hw::test
