#include "canvas/shape_transforms.h"

#include <cmath>
#include <numbers>

#include "canvas/shape_edits.h"
#include "model/hw_path.h"
#include "stitching/hole_builders.h"

namespace hw {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;

// The affine map about a fixed point: p -> c + L(p - c).
TMatrix about(TPointF c, const TMatrix& linear)
{
    return TMatrix::translation(-c.x, -c.y) * linear * TMatrix::translation(c.x, c.y);
}

// Every point of the outline and the points the record keeps beside it.
void mapOutline(THW_Path& s, const TMatrix& m)
{
    s.FData.ApplyMatrix(m);
    s.FStartPt = m.map(s.FStartPt);
    s.FEndPt = m.map(s.FEndPt);
    s.FCenter = m.map(s.FCenter);
    s.resetBoundary();
}

// A line or a curve through its defining points mapped.
void mapLineOrCurve(THW_Path& s, const TMatrix& m)
{
    if (s.FShapeType == TShapeKind::Line)
        s.drawLinePath(m.map(s.FStartPt), m.map(s.FEndPt));
    else
        s.drawBezierPath(m.map(s.FStartPt), m.map(s.FBezierCp1), m.map(s.FBezierCp2), m.map(s.FEndPt));
}

// An arc about its mapped centre between its mapped ends, with the radii and sweep given.
void mapArc(THW_Path& s, const TMatrix& m, TPointF radius, float sweep)
{
    s.drawArcPath(m.map(s.FCenter), radius, m.map(s.FStartPt), m.map(s.FEndPt), sweep);
}

// A hole is rebuilt from its iron at its new centre and blade direction; a hole without an iron
// (an older file's) has only its outline, which is moved and turned as it stands.
void rebuildHole(THW_Path& s, TPointF centre, float rotation)
{
    if (s.FPrickingIron) {
        createStitchPath(s, centre, s.FStitchInversed, s.FPrickingIron, rotation, 0);
        return;
    }
    const TMatrix m = about(s.FCenter, TMatrix::rotation((rotation - s.FRotation) * kDegToRad)) *
                      TMatrix::translation(centre.x - s.FCenter.x, centre.y - s.FCenter.y);
    mapOutline(s, m);
    s.FStitchIn = m.map(s.FStitchIn);
    s.FStitchOut = m.map(s.FStitchOut);
    s.FRotation = rotation;
}

float normalizedDegrees(float degrees)
{
    float a = std::fmod(degrees, 360.0f);
    if (a < 0)
        a += 360;
    return a >= 360 ? 0 : a;
}

// The point a text is laid out about: the centre of its circle for text on a circle, else the
// middle of its outline. Moving it by the transform keeps a later edit of the text in place.
TPointF textAnchor(const THW_Path& s)
{
    return s.FTextRadius > 0 ? s.FStartPt + TPointF(s.FTextRadius, 0) : s.FCenter;
}

}  // namespace

bool rotateShape(THW_Path& s, TPointF c, float degrees, bool holesInPlace)
{
    const TMatrix m = about(c, TMatrix::rotation(degrees * kDegToRad));
    switch (s.FShapeType) {
    case TShapeKind::Line:
    case TShapeKind::Bezier:
        mapLineOrCurve(s, m);
        break;
    case TShapeKind::Arc:
        mapArc(s, m, {s.FWidth, s.FHeight}, s.FSweepAngle);
        break;
    case TShapeKind::Ellipse:
    case TShapeKind::Dot:
        moveShapeBy(s, m.map(s.FCenter) - s.FCenter);
        break;
    case TShapeKind::Hole:
        rebuildHole(s, holesInPlace ? s.FCenter : m.map(s.FCenter), s.FRotation + degrees);
        break;
    case TShapeKind::Text: {
        const TPointF anchor = textAnchor(s);
        const TPointF moved = m.map(anchor) - anchor;
        s.FData.ApplyMatrix(m);
        s.FStartPt += moved;
        s.FEndPt += moved;
        s.FCenter += moved;
        s.FRotation += degrees;
        s.resetBoundary();
        break;
    }
    case TShapeKind::Other:
        s.FData.ApplyMatrix(m);
        s.FRotation += degrees;
        s.resetBoundary();
        s.getBoundary(true);
        break;
    }
    return true;
}

bool scaleShape(THW_Path& s, TPointF c, float sx, float sy, bool allHoles)
{
    if (s.FShapeType == TShapeKind::Other && s.FMandalaID != 0)
        c = s.boundary().center();
    const TMatrix m = about(c, TMatrix::scaling(sx, sy));
    switch (s.FShapeType) {
    case TShapeKind::Line:
    case TShapeKind::Bezier:
        mapLineOrCurve(s, m);
        return true;
    case TShapeKind::Arc:
        mapArc(s, m, {s.FWidth * sx, s.FHeight * sy}, s.FSweepAngle);
        return true;
    case TShapeKind::Ellipse:
        s.drawEllipsePath(m.map(s.FCenter), s.FWidth * sx, s.FHeight * sy);
        return true;
    case TShapeKind::Dot:
        moveShapeBy(s, m.map(s.FCenter) - s.FCenter);
        return true;
    case TShapeKind::Hole:
        if (allHoles)
            return false;
        rebuildHole(s, m.map(s.FCenter), s.FRotation);
        return true;
    case TShapeKind::Text: {
        // The text keeps the point it is laid out from, so that editing it later sets the new
        // words where the scaled ones are.
        const float mean = (sx + sy) / 2;
        s.FData.ApplyMatrix(m);
        s.FFontSize *= mean;
        s.FTextRadius *= mean;
        s.FStartPt = m.map(s.FStartPt);
        s.resetBoundary();
        s.FCenter = s.boundary().center();
        s.FEndPt = s.boundary().bottomRight();
        return true;
    }
    case TShapeKind::Other:
        s.FData.ApplyMatrix(m);
        s.resetBoundary();
        s.getBoundary(true);
        return true;
    }
    return false;
}

float mirroredRotation(float rotation, float lineDegrees)
{
    return normalizedDegrees(2 * lineDegrees - normalizedDegrees(rotation));
}

void mirrorShape(THW_Path& s, TPointF a, TPointF b)
{
    const double angle = std::atan2(double(b.y) - a.y, double(b.x) - a.x);
    const double ux = std::cos(angle);
    const double uy = std::sin(angle);
    TMatrix reflection;
    reflection.m11 = 2 * ux * ux - 1;
    reflection.m12 = 2 * ux * uy;
    reflection.m21 = 2 * ux * uy;
    reflection.m22 = 2 * uy * uy - 1;
    const TMatrix m = about(a, reflection);
    switch (s.FShapeType) {
    case TShapeKind::Line:
    case TShapeKind::Bezier:
        mapLineOrCurve(s, m);
        return;
    case TShapeKind::Arc:
        mapArc(s, m, {s.FWidth, s.FHeight}, -s.FSweepAngle);
        return;
    case TShapeKind::Ellipse:
        s.drawEllipsePath(m.map(s.FCenter), s.FWidth, s.FHeight);
        return;
    case TShapeKind::Dot:
        s.drawDotPath(m.map(s.FCenter), s.FWidth / 2);
        return;
    case TShapeKind::Hole:
        rebuildHole(s, m.map(s.FCenter), mirroredRotation(s.FRotation, static_cast<float>(angle / kDegToRad)));
        return;
    case TShapeKind::Text:
    case TShapeKind::Other:
        mapOutline(s, m);
        return;
    }
}

}  // namespace hw
