#pragma once
// Plane-geometry helpers shared by the shape queries, the stitching tools and the editor.
// Angles are degrees unless the name or comment says radians; y points down, so a positive
// angle turns clockwise on screen.

#include <string>

#include "common/alpha_color.h"
#include "common/geometry_types.h"

namespace hw {

// Euclidean distance, rounded to single precision.
float distanceBetween(TPointF a, TPointF b);

// (b - a) / |b - a|, or (0,0) when a = b.
TPointF unitVector(TPointF a, TPointF b);

// Angle of v in radians in [0, 2*pi); 0 for the zero vector.
float vectorAngle(TPointF v);

// The unit vector at vectorAngle(v) + degrees; the length of v is not kept.
TPointF rotateDirection(TPointF v, float degrees);

// p turned about c.
TPointF rotatePointAround(TPointF p, TPointF c, float degrees);

// u.v / (|u||v|), or -1 when either is the zero vector.
float cosineBetween(TPointF u, TPointF v);

// (y, -x) when flag, (-y, x) otherwise.
TPointF perpendicular(TPointF v, bool flag);

// Rounded half away from zero to 2 decimals.
double roundTo2(double x);

// Both coordinates rounded half away from zero to 4 decimals.
TPointF roundPointTo4(TPointF p);

// For a triangle with sides a, b, c: 2 * area / a by Heron's formula; 0 when the sides cannot
// form a triangle (negative area squared) or a is 0.
float heightOverBase(float a, float b, float c);

// Direction of `point` seen from `centre` in degrees, in (-180, 180]: arccos of the x offset
// over `radius` (rounded to 5 decimals, clamped to [-1, 1]), negative above the centre.
float arcStartAngle(TPointF centre, TPointF point, float radius);

struct CubicBezier {
    TPointF p0, p1, p2, p3;
};

TPointF bezierPointAt(TPointF p0, TPointF p1, TPointF p2, TPointF p3, double t);
inline TPointF bezierPointAt(const CubicBezier& c, double t) { return bezierPointAt(c.p0, c.p1, c.p2, c.p3, t); }

// Length of the curve between two parameters: 10-point Gauss-Legendre quadrature of the speed.
double bezierArcLength(const CubicBezier& curve, double t0 = 0.0, double t1 = 1.0);

// The point at a given arc length from the start: P0 for length <= 0 (or a curve of no
// length), P3 for length >= the full length.
TPointF bezierPointAtLength(const CubicBezier& curve, double length);

// The curve is sampled at t = 0, 0.0001, 0.0002, ... up to 1, the step accumulated in extended
// precision; the nearest-point search answers with one of these samples.
inline constexpr int kNearestBezierSamples = 10001;

struct BezierSample {
    int index = 0;
    double t = 0;
    TPointF point;
};

// The first sample nearest pt, distances measured as distanceBetween measures them. Skips the
// parts of the curve that provably cannot hold it; the answer is that of the exhaustive scan.
BezierSample nearestBezierSample(const CubicBezier& curve, TPointF pt);
// Visits every sample; kept to check and measure the search above against.
BezierSample nearestBezierSampleExhaustive(const CubicBezier& curve, TPointF pt);

// AARRGGBB as eight upper-case hex digits.
inline std::string colourToHex(TAlphaColor c)
{
    return colorToHex(c);
}

}  // namespace hw
