#include "model/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace hw {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

TPointF toPoint(double x, double y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Speed |B'(t)| of the cubic.
double bezierSpeed(const CubicBezier& c, double t)
{
    const double u = 1.0 - t;
    const double a = 3.0 * u * u;
    const double b = 6.0 * t * u;
    const double d = 3.0 * t * t;
    const double dx = a * (double(c.p1.x) - c.p0.x) + b * (double(c.p2.x) - c.p1.x) + d * (double(c.p3.x) - c.p2.x);
    const double dy = a * (double(c.p1.y) - c.p0.y) + b * (double(c.p2.y) - c.p1.y) + d * (double(c.p3.y) - c.p2.y);
    return std::hypot(dx, dy);
}

using SampleParameters = std::array<double, kNearestBezierSamples>;

// t of every sample: the step is added up in extended precision, so the values are not quite
// the multiples of 0.0001 (the last one lies just below 1).
const SampleParameters& sampleParameters()
{
    static const SampleParameters table = [] {
        SampleParameters t{};
        long double sum = 0;
        for (double& value : t) {
            value = static_cast<double>(sum);
            sum += 0.0001L;
        }
        return t;
    }();
    return table;
}

float sampleDistance(const CubicBezier& curve, double t, TPointF pt)
{
    return distanceBetween(bezierPointAt(curve, t), pt);
}

BezierSample makeSample(const CubicBezier& curve, int index)
{
    const double t = sampleParameters()[static_cast<size_t>(index)];
    return {index, t, bezierPointAt(curve, t)};
}

}  // namespace

float distanceBetween(TPointF a, TPointF b)
{
    return static_cast<float>(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
}

TPointF unitVector(TPointF a, TPointF b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return {};
    return toPoint(dx / len, dy / len);
}

float vectorAngle(TPointF v)
{
    const double len = std::hypot(double(v.x), double(v.y));
    if (len == 0)
        return 0;
    double a = std::acos(std::clamp(v.x / len, -1.0, 1.0));
    if (v.y < 0)
        a = 2 * std::numbers::pi - a;
    // 2*pi - tiny can round up to 2*pi in single precision; keep the range half-open.
    const auto result = static_cast<float>(a);
    return result >= static_cast<float>(2 * std::numbers::pi) ? 0.0f : result;
}

TPointF rotateDirection(TPointF v, float degrees)
{
    const double a = double(vectorAngle(v)) + double(degrees) * kDegToRad;
    return toPoint(std::cos(a), std::sin(a));
}

TPointF rotatePointAround(TPointF p, TPointF c, float degrees)
{
    const double a = double(degrees) * kDegToRad;
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    const double dx = double(p.x) - c.x;
    const double dy = double(p.y) - c.y;
    return toPoint(c.x + cs * dx - sn * dy, c.y + sn * dx + cs * dy);
}

float cosineBetween(TPointF u, TPointF v)
{
    const double lu = std::hypot(double(u.x), double(u.y));
    const double lv = std::hypot(double(v.x), double(v.y));
    if (lu == 0 || lv == 0)
        return -1;
    return static_cast<float>((double(u.x) * v.x + double(u.y) * v.y) / (lu * lv));
}

TPointF perpendicular(TPointF v, bool flag)
{
    return flag ? TPointF{v.y, -v.x} : TPointF{-v.y, v.x};
}

double roundTo2(double x)
{
    return std::round(x * 100.0) / 100.0;
}

TPointF roundPointTo4(TPointF p)
{
    return toPoint(std::round(double(p.x) * 1e4) / 1e4, std::round(double(p.y) * 1e4) / 1e4);
}

float heightOverBase(float a, float b, float c)
{
    if (a == 0)
        return 0;
    const double s = (double(a) + b + c) / 2;
    const double area2 = s * (s - a) * (s - b) * (s - c);
    if (area2 < 0)
        return 0;
    return static_cast<float>(2 * std::sqrt(area2) / a);
}

float arcStartAngle(TPointF centre, TPointF point, float radius)
{
    const double dx = double(point.x) - centre.x;
    double c;
    if (radius == 0)
        c = dx < 0 ? -1.0 : 1.0;  // degenerate arc: only the side of the centre is known
    else
        c = std::clamp(std::round(dx / radius * 1e5) / 1e5, -1.0, 1.0);
    double angle = std::acos(c) / kDegToRad;
    if (point.y < centre.y)
        angle = -angle;
    return static_cast<float>(angle);
}

TPointF bezierPointAt(TPointF p0, TPointF p1, TPointF p2, TPointF p3, double t)
{
    const double u = 1.0 - t;
    const double b0 = u * u * u;
    const double b1 = 3 * u * u * t;
    const double b2 = 3 * u * t * t;
    const double b3 = t * t * t;
    return toPoint(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y);
}

double bezierArcLength(const CubicBezier& curve, double t0, double t1)
{
    static constexpr std::array<double, 5> nodes = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                                    0.8650633666889845, 0.9739065285171717};
    static constexpr std::array<double, 5> weights = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                                      0.1494513491505806, 0.0666713443086881};
    const double half = (t1 - t0) / 2;
    const double mid = (t0 + t1) / 2;
    double sum = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
        sum += weights[i] * (bezierSpeed(curve, mid - half * nodes[i]) + bezierSpeed(curve, mid + half * nodes[i]));
    return sum * half;
}

TPointF bezierPointAtLength(const CubicBezier& curve, double length)
{
    const double total = bezierArcLength(curve);
    if (!(total > 0) || length <= 0)
        return curve.p0;
    if (length >= total)
        return curve.p3;

    constexpr int kSteps = 64;
    std::array<double, kSteps + 1> cumulative{};
    int step = kSteps;
    for (int i = 1; i <= kSteps; ++i) {
        cumulative[i] = cumulative[i - 1] + bezierArcLength(curve, double(i - 1) / kSteps, double(i) / kSteps);
        if (cumulative[i] >= length) {
            step = i;
            break;
        }
    }

    const double stepStart = double(step - 1) / kSteps;
    double lo = stepStart;
    double hi = double(step) / kSteps;
    double mid = (lo + hi) / 2;
    for (int i = 0; i < 31; ++i) {
        mid = (lo + hi) / 2;
        if (cumulative[step - 1] + bezierArcLength(curve, stepStart, mid) < length)
            lo = mid;
        else
            hi = mid;
    }
    return bezierPointAt(curve, mid);
}

BezierSample nearestBezierSampleExhaustive(const CubicBezier& curve, TPointF pt)
{
    const SampleParameters& ts = sampleParameters();
    int best = 0;
    float bestDistance = sampleDistance(curve, ts[0], pt);
    for (int i = 1; i < kNearestBezierSamples; ++i) {
        const float d = sampleDistance(curve, ts[static_cast<size_t>(i)], pt);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return makeSample(curve, best);
}

BezierSample nearestBezierSample(const CubicBezier& curve, TPointF pt)
{
    // Branch and bound over blocks of samples. The speed |B'(t)| never exceeds three times the
    // longest leg of the control polygon (B' is a quadratic curve inside the hull of those legs),
    // so no sample of a block lies nearer than the block's middle sample minus that speed times
    // the largest parameter gap to it. A block whose bound exceeds a distance already seen cannot
    // hold the nearest sample nor tie with it. Large blocks are sifted first, the survivors in
    // small blocks, and the small survivors are scanned in order with the exact distance, which
    // keeps "first of the nearest" intact. `slack` covers the rounding of points and distances
    // to single precision (and the bounds' cheaper distance), with a wide margin.
    constexpr int kSmall = 16;
    constexpr int kLarge = 8 * kSmall;
    constexpr int kSmallBlocks = (kNearestBezierSamples + kSmall - 1) / kSmall;
    constexpr int kLargeBlocks = (kNearestBezierSamples + kLarge - 1) / kLarge;
    const SampleParameters& ts = sampleParameters();
    const auto at = [&ts](int i) { return ts[static_cast<size_t>(i)]; };

    const auto leg = [](TPointF a, TPointF b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); };
    const double maxSpeed = 3 * std::max({leg(curve.p0, curve.p1), leg(curve.p1, curve.p2), leg(curve.p2, curve.p3)});
    double scale = 1;
    for (TPointF p : {curve.p0, curve.p1, curve.p2, curve.p3, pt})
        scale = std::max({scale, std::fabs(double(p.x)), std::fabs(double(p.y))});
    const double slack = 8e-6 * scale;

    // Lower bound of the distance over samples [first, first + size) (clipped to the samples),
    // and the distance at its middle, which bounds the nearest distance from above.
    double upper = std::numeric_limits<double>::infinity();
    const auto blockBound = [&](int first, int size) {
        const int last = std::min(first + size, kNearestBezierSamples) - 1;
        const int middle = first + (last - first) / 2;
        const TPointF p = bezierPointAt(curve, at(middle));
        const double dx = double(p.x) - pt.x;
        const double dy = double(p.y) - pt.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        upper = std::min(upper, d);
        const double gap = std::max(at(middle) - at(first), at(last) - at(middle));
        return d - maxSpeed * gap - slack;
    };

    std::array<double, kLargeBlocks> largeBound{};
    for (int b = 0; b < kLargeBlocks; ++b)
        largeBound[static_cast<size_t>(b)] = blockBound(b * kLarge, kLarge);

    // Infinity marks a small block that was never looked at because its large block went.
    std::array<double, kSmallBlocks> smallBound{};
    smallBound.fill(std::numeric_limits<double>::infinity());
    for (int b = 0; b < kLargeBlocks; ++b) {
        // Written so that a NaN bound keeps the block.
        if (largeBound[static_cast<size_t>(b)] > upper)
            continue;
        const int firstSmall = b * (kLarge / kSmall);
        const int endSmall = std::min(firstSmall + kLarge / kSmall, kSmallBlocks);
        for (int s = firstSmall; s < endSmall; ++s)
            smallBound[static_cast<size_t>(s)] = blockBound(s * kSmall, kSmall);
    }

    int best = -1;
    float bestDistance = 0;
    for (int s = 0; s < kSmallBlocks; ++s) {
        if (smallBound[static_cast<size_t>(s)] > upper)
            continue;
        const int end = std::min((s + 1) * kSmall, kNearestBezierSamples);
        for (int i = s * kSmall; i < end; ++i) {
            const float d = sampleDistance(curve, at(i), pt);
            if (best < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
    }
    return makeSample(curve, best < 0 ? 0 : best);
}

}  // namespace hw
