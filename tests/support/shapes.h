#pragma once
// Shapes for tests, drawn with the builders the drawing tools use. Every builder takes the new
// shape's pen, id and layer last; what the style leaves out comes from the built-in line type.
// Header only, so that programs beside the tests can draw with it too.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/draw_palette.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/path_data.h"
#include "model/shape_list.h"

namespace hw::test {

// A value that may be left unset, like std::optional but always holding an initialised value:
// GCC's optimiser takes the copies of an unset std::optional in the styles below for reads of
// an uninitialised value.
template <typename T>
struct MaybeSet {
    bool set = false;
    T value{};

    constexpr MaybeSet() = default;
    constexpr MaybeSet(T v) : set(true), value(v) {}  // so that a style reads .pallet = 5
    constexpr explicit operator bool() const { return set; }
    constexpr const T& operator*() const { return value; }
    constexpr T value_or(T fallback) const { return set ? value : fallback; }
};

struct ShapeStyle {
    int id = 1;
    // Built-in line type (0-based, as stored); unset: #03 (index 2), and the hole type for holes.
    MaybeSet<int> pallet = {};
    // Unset: those of the line type.
    MaybeSet<TAlphaColor> color = {};
    MaybeSet<float> thickness = {};
    MaybeSet<TStrokeDash> dash = {};
    int layer = 0;

    ShapeStyle withId(int newId) const
    {
        ShapeStyle s = *this;
        s.id = newId;
        return s;
    }
};

namespace detail {

inline std::unique_ptr<THW_Path> styledShape(const ShapeStyle& style, int defaultPalette)
{
    static const TLinePalette builtIn;
    const int pallet = style.pallet.value_or(defaultPalette);
    // entry() throws for an index outside the table: such a style must give the whole pen.
    const auto lineType = [&]() -> const TDrawPalette& { return builtIn.entry(pallet); };
    auto s = std::make_unique<THW_Path>(pallet, style.color ? *style.color : lineType().color(),
                                        style.thickness ? *style.thickness : lineType().FThickness,
                                        style.dash ? *style.dash : lineType().FDash, style.id);
    s->FLayerID = style.layer;
    return s;
}

}  // namespace detail

// A shape with nothing drawn yet.
inline std::unique_ptr<THW_Path> newShape(const ShapeStyle& style = {})
{
    return detail::styledShape(style, 2);
}

// Appends the shape on its own layer; the reference stays valid while the list holds it.
inline THW_Path& add(TShapeList& doc, std::unique_ptr<THW_Path> shape)
{
    THW_Path& s = *shape;
    const int layer = s.FLayerID;
    doc.add(std::move(shape), layer);
    return s;
}

// A circular arc about `centre` from `start`, turning clockwise on screen for a positive sweep
// (degrees) and ending where the sweep takes it.
inline void drawArc(THW_Path& s, TPointF centre, TPointF start, float sweep)
{
    const float r = distanceBetween(centre, start);
    s.drawArcPath(centre, {r, r}, start, rotatePointAround(start, centre, sweep), sweep);
}

inline std::unique_ptr<THW_Path> line(TPointF a, TPointF b, const ShapeStyle& style = {})
{
    auto s = newShape(style);
    s->drawLinePath(a, b);
    return s;
}

// A rectangle as the rectangle tool draws it: four lines clockwise from the top-left corner,
// with ids firstId to firstId + 3.
inline void addRectangle(TShapeList& doc, TPointF topLeft, TPointF size, int firstId = 1)
{
    const TPointF a = topLeft, b = topLeft + TPointF(size.x, 0), c = topLeft + size, d = topLeft + TPointF(0, size.y);
    add(doc, line(a, b, {.id = firstId}));
    add(doc, line(b, c, {.id = firstId + 1}));
    add(doc, line(c, d, {.id = firstId + 2}));
    add(doc, line(d, a, {.id = firstId + 3}));
}

inline std::unique_ptr<THW_Path> bezier(TPointF a, TPointF c1, TPointF c2, TPointF b, const ShapeStyle& style = {})
{
    auto s = newShape(style);
    s->drawBezierPath(a, c1, c2, b);
    return s;
}

inline std::unique_ptr<THW_Path> arc(TPointF centre, TPointF start, float sweep, const ShapeStyle& style = {})
{
    auto s = newShape(style);
    drawArc(*s, centre, start, sweep);
    return s;
}

// The same arc stored with explicit end points, as a file may hold it.
inline std::unique_ptr<THW_Path> arcBetween(TPointF centre, TPointF start, TPointF end, float sweep,
                                            const ShapeStyle& style = {})
{
    auto s = newShape(style);
    const float r = distanceBetween(centre, start);
    s->drawArcPath(centre, {r, r}, start, end, sweep);
    return s;
}

inline std::unique_ptr<THW_Path> ellipse(TPointF centre, float width, float height, const ShapeStyle& style = {})
{
    auto s = newShape(style);
    s->drawEllipsePath(centre, width, height);
    return s;
}

inline std::unique_ptr<THW_Path> circle(TPointF centre, float diameter, const ShapeStyle& style = {})
{
    return ellipse(centre, diameter, diameter, style);
}

inline std::unique_ptr<THW_Path> dot(TPointF centre, float radius, const ShapeStyle& style = {})
{
    auto s = newShape(style);
    s->drawDotPath(centre, radius);
    return s;
}

// A path-data shape (glyph outlines, templates) from its string form, its end points the
// corners of its bounds. A path text that does not parse is a fault of the test.
inline std::unique_ptr<THW_Path> outline(TShapeKind kind, const std::string& pathText, const ShapeStyle& style = {})
{
    auto s = newShape(style);
    s->FShapeType = kind;
    if (!s->FData.SetData(pathText))
        throw std::invalid_argument("unreadable path text: " + pathText);
    const TRectF b = s->FData.GetBounds();
    s->FStartPt = b.topLeft();
    s->FEndPt = b.bottomRight();
    return s;
}

// A stitching hole at `centre` with a hand-made outline: the closed polygon through centre +
// each corner (no outline for no corners). The hole builders never run, so no iron is needed.
inline std::unique_ptr<THW_Path> hole(TPointF centre, const std::vector<TPointF>& corners,
                                      const ShapeStyle& style = {})
{
    auto s = detail::styledShape(style, kStitchingHolePaletteIndex);
    s->FShapeType = TShapeKind::Hole;
    s->FCenter = s->FStartPt = s->FEndPt = centre;
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i == 0)
            s->FData.MoveTo(centre + corners[i]);
        else
            s->FData.LineTo(centre + corners[i]);
    }
    if (!corners.empty())
        s->FData.ClosePath();
    return s;
}

// The corners of a diamond hole reaching `half` from its centre each way.
inline std::vector<TPointF> diamond(float half)
{
    return {{-half, 0}, {0, -half}, {half, 0}, {0, half}};
}

}  // namespace hw::test
