#pragma once
// Shapes and documents for the export tests, drawn with the line palette's built-in line types
// as the editor draws them, and the fixture pattern of the golden files.

#include <memory>
#include <string>
#include <string_view>

#include "exchange/shape_export.h"
#include "model/draw_pallet.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/path_data.h"
#include "model/shape_list.h"

namespace hw::test {

// A shape with the pen of palette entry `pallet` (0-based, as stored).
inline std::unique_ptr<THW_Path> penShape(int pallet)
{
    static const TLinePalette palette;
    const TDrawPallet& e = palette.entry(pallet);
    return std::make_unique<THW_Path>(pallet, e.color(), e.FThickness, e.FDash, 1);
}

inline std::unique_ptr<THW_Path> line(TPointF a, TPointF b, int pallet = 2)
{
    auto s = penShape(pallet);
    s->drawLinePath(a, b);
    return s;
}

inline std::unique_ptr<THW_Path> bezier(TPointF a, TPointF c1, TPointF c2, TPointF b, int pallet = 2)
{
    auto s = penShape(pallet);
    s->drawBezierPath(a, c1, c2, b);
    return s;
}

// About `centre` from `start`, turning clockwise on screen for a positive sweep.
inline std::unique_ptr<THW_Path> arc(TPointF centre, TPointF start, float sweep, int pallet = 2)
{
    auto s = penShape(pallet);
    const float r = distanceBetween(centre, start);
    s->drawArcPath(centre, {r, r}, start, rotatePointAround(start, centre, sweep), sweep);
    return s;
}

// The same arc stored with explicit end points, as a file may hold it.
inline std::unique_ptr<THW_Path> arcBetween(TPointF centre, TPointF start, TPointF end, float sweep, int pallet = 2)
{
    auto s = penShape(pallet);
    const float r = distanceBetween(centre, start);
    s->drawArcPath(centre, {r, r}, start, end, sweep);
    return s;
}

inline std::unique_ptr<THW_Path> ellipse(TPointF centre, float width, float height, int pallet = 2)
{
    auto s = penShape(pallet);
    s->drawEllipsePath(centre, width, height);
    return s;
}

inline std::unique_ptr<THW_Path> dot(TPointF centre, float radius, int pallet = 2)
{
    auto s = penShape(pallet);
    s->drawDotPath(centre, radius);
    return s;
}

// A flat stitching hole: a closed slit 1 mm by 0.25 mm across `centre`, with the hole line type.
inline std::unique_ptr<THW_Path> hole(TPointF centre)
{
    auto s = penShape(kStitchingHolePalletIndex);
    s->FShapeType = TShapeKind::Hole;
    s->FDash = TStrokeDash::Solid;
    s->FThickness = 1.0f;
    s->FCenter = centre;
    s->FStartPt = centre;
    s->FWidth = 1.0f;
    s->FHeight = 0.25f;
    s->FData.MoveTo(centre + TPointF(-0.5f, -0.125f));
    s->FData.LineTo(centre + TPointF(0.5f, -0.125f));
    s->FData.LineTo(centre + TPointF(0.5f, 0.125f));
    s->FData.LineTo(centre + TPointF(-0.5f, 0.125f));
    s->FData.ClosePath();
    return s;
}

// A path-data shape ("TEXT" glyph outlines, "OTHER" templates) from its string form.
inline std::unique_ptr<THW_Path> outline(TShapeKind type, const char* pathText, int pallet = 2)
{
    auto s = penShape(pallet);
    s->FShapeType = type;
    s->FData.SetData(pathText);
    const TRectF b = s->FData.GetBounds();
    s->FStartPt = b.topLeft();
    s->FEndPt = b.bottomRight();
    return s;
}

// A glyph-like outline: a closed letter "D" of one straight stem and one curved bowl.
inline constexpr const char* kGlyphD = "M1,1 L1,9 L3,9 C6,9 7,7 7,5 C7,3 6,1 3,1 Z ";

inline THW_Path& add(TShapeList& doc, std::unique_ptr<THW_Path> shape, int layer = 0)
{
    THW_Path& s = *shape;
    doc.add(std::move(shape), layer);
    return s;
}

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
    add(doc, line({0, 40}, {0, 50}, 0));
    add(doc, arc({10, 50}, {0, 50}, -90, 0));
    add(doc, line({10, 60}, {50, 60}, 0));
    add(doc, bezier({50, 60}, {58, 60}, {60, 55}, {60, 40}, 0));
    // Pocket, a group of its own.
    add(doc, line({5, 5}, {25, 5}, 1)).FGroupID = 7;
    add(doc, line({25, 5}, {25, 20}, 1)).FGroupID = 7;
    add(doc, line({25, 20}, {5, 20}, 1)).FGroupID = 7;
    add(doc, line({5, 20}, {5, 5}, 1)).FGroupID = 7;
    // Fold line (#04, dashed), a snap-button circle, an oval window, a marking dot.
    add(doc, line({30, 0}, {30, 40}, 3));
    add(doc, ellipse({45, 30}, 8, 8, 7));
    add(doc, ellipse({45, 12}, 16, 8, 7));
    add(doc, dot({30, 55}, 0.5f, 7));
    // A row of stitching holes along the flap's bottom edge.
    for (float x : {15.0f, 20.0f, 25.0f})
        add(doc, hole({x, 57}));
    // A repository part and a maker's mark.
    add(doc, outline(TShapeKind::Other, "M35,50 L40,45 L45,50 L40,55 Z ", 10));
    add(doc, outline(TShapeKind::Text, "M48,42 L48,50 L50,50 C53,50 54,48 54,46 C54,44 53,42 50,42 Z ", 2));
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
