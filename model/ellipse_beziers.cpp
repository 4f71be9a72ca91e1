/*
 * Builds the four cubic Béziers of an axis-aligned ellipse and tells a circle apart from a
 * non-circular ellipse. ellipseQuarterCurves computes the curve geometry from the centre and
 * radii. makeEllipseBeziers wraps each of those curves in its own BEZIER shape, all sharing one
 * line style.
 */
#include "model/ellipse_beziers.h"

#include <cmath>

#include "model/hw_path.h"

namespace hw {

namespace {

// Distance of the control points from the ends, as a fraction of the radius, for the best
// four-curve approximation of a quarter circle.
constexpr float kKappa = 0.5522847498f;

}  // namespace

bool isCircleShape(const THW_Path& s)
{
    // FWidth and FHeight are compared as they stand; getControlPoints halves them to get radii, so
    // the tolerance applies to the full width and height.
    return s.FShapeType == TShapeKind::Ellipse && std::fabs(s.FWidth - s.FHeight) <= kCircleRadiusTolerance;
}

std::array<CubicBezier, 4> ellipseQuarterCurves(TPointF center, float rx, float ry)
{
    const float l = center.x - rx;
    const float r = center.x + rx;
    const float t = center.y - ry;
    const float b = center.y + ry;
    // Each handle sits kKappa times the radius from its end along the tangent: rx = 10 puts the
    // handles next to the top and bottom points about 5.52 units to either side of them.
    const float kx = rx * kKappa;
    const float ky = ry * kKappa;
    const TPointF left(l, center.y);
    const TPointF top(center.x, t);
    const TPointF right(r, center.y);
    const TPointF bottom(center.x, b);
    return {{
        {left, {l, center.y - ky}, {center.x - kx, t}, top},
        {top, {center.x + kx, t}, {r, center.y - ky}, right},
        {right, {r, center.y + ky}, {center.x + kx, b}, bottom},
        {bottom, {center.x - kx, b}, {l, center.y + ky}, left},
    }};
}

std::vector<std::unique_ptr<THW_Path>> makeEllipseBeziers(TPointF center, float rx, float ry, int palletIdx,
                                                           TAlphaColor color, float thickness, TStrokeDash dash)
{
    std::vector<std::unique_ptr<THW_Path>> shapes;
    shapes.reserve(4);
    for (const CubicBezier& c : ellipseQuarterCurves(center, rx, ry)) {
        // Each curve becomes a separate shape. Zero radii are not rejected and give flat curves.
        auto shape = std::make_unique<THW_Path>(palletIdx, color, thickness, dash, -1);
        shape->drawBezierPath(c.p0, c.p1, c.p2, c.p3);
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

}  // namespace hw
