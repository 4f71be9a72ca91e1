#include "canvas/editor_offset_bevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "common/number_format.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"

namespace hw {

namespace {

// Points and vectors in double precision: the curve offset crosses nearly parallel legs.
struct V2 {
    double x = 0, y = 0;
};
V2 operator+(V2 a, V2 b)
{
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b)
{
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(double k, V2 a)
{
    return {k * a.x, k * a.y};
}
double cross(V2 a, V2 b)
{
    return a.x * b.y - a.y * b.x;
}
double len(V2 a)
{
    return std::hypot(a.x, a.y);
}
V2 v2(TPointF p)
{
    return {p.x, p.y};
}
TPointF pt(V2 p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Below this a leg or a derivative counts as having no direction.
constexpr double kNoLength = 1e-9;

using Cubic = std::array<V2, 4>;

// The normal (B'.y, -B'.x) / |B'| of the cubic at t = 0 or 1. Where the derivative vanishes (a
// control point on its end point) the direction of the curve there is taken from the next point
// that differs.
V2 endNormal(const Cubic& p, bool atEnd)
{
    V2 d = atEnd ? 3.0 * (p[3] - p[2]) : 3.0 * (p[1] - p[0]);
    if (len(d) < kNoLength)
        d = atEnd ? p[3] - p[1] : p[2] - p[0];
    if (len(d) < kNoLength)
        d = p[3] - p[0];
    const double l = len(d);
    if (l < kNoLength)
        return {};
    return {d.y / l, -d.x / l};
}

// Crossing of the line through a with direction da and the line through b with direction db.
std::optional<V2> crossLines(V2 a, V2 da, V2 b, V2 db)
{
    const double den = cross(da, db);
    if (len(da) < kNoLength || len(db) < kNoLength || std::fabs(den) < 1e-12 * len(da) * len(db))
        return std::nullopt;
    const double t = cross(b - a, db) / den;
    return a + t * da;
}

// The control polygon moved by k: the end points along their normals, each control point where
// its end leg, moved with its end point, crosses the middle leg moved by k along its own normal.
// Where two legs are parallel (a straight curve, or a control point on its end point) there is no
// crossing, and the control point moves with its end point instead, which is exact for the
// straight case.
Cubic offsetPolygon(const Cubic& p, double k)
{
    const V2 n0 = endNormal(p, false);
    const V2 n1 = endNormal(p, true);
    const V2 s = p[0] + k * n0;
    const V2 e = p[3] + k * n1;
    const V2 mid = p[2] - p[1];
    std::optional<V2> c1, c2;
    if (len(mid) >= kNoLength) {
        const V2 nm{mid.y / len(mid), -mid.x / len(mid)};
        const V2 through = p[1] + k * nm;
        c1 = crossLines(s, p[1] - p[0], through, mid);
        c2 = crossLines(e, p[2] - p[3], through, mid);
    }
    return {s, c1.value_or(p[1] + k * n0), c2.value_or(p[2] + k * n1), e};
}

V2 cubicAt(const Cubic& p, double t)
{
    const double u = 1 - t;
    return (u * u * u) * p[0] + (3 * u * u * t) * p[1] + (3 * u * t * t) * p[2] + (t * t * t) * p[3];
}

// De Casteljau's halves at t = 0.5.
std::pair<Cubic, Cubic> halves(const Cubic& p)
{
    const V2 a = 0.5 * (p[0] + p[1]);
    const V2 b = 0.5 * (p[1] + p[2]);
    const V2 c = 0.5 * (p[2] + p[3]);
    const V2 ab = 0.5 * (a + b);
    const V2 bc = 0.5 * (b + c);
    const V2 mid = 0.5 * (ab + bc);
    return {{p[0], a, ab, mid}, {mid, bc, c, p[3]}};
}

// Distance from q to the cubic: the nearest of a few samples, refined by ternary search.
double distanceToCubic(const Cubic& p, V2 q)
{
    constexpr int kSamples = 32;
    int best = 0;
    double bestD = len(q - p[0]);
    for (int i = 1; i <= kSamples; ++i) {
        const double d = len(q - cubicAt(p, double(i) / kSamples));
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    double lo = std::max(0.0, double(best - 1) / kSamples);
    double hi = std::min(1.0, double(best + 1) / kSamples);
    for (int i = 0; i < 40; ++i) {
        const double m1 = lo + (hi - lo) / 3;
        const double m2 = hi - (hi - lo) / 3;
        if (len(q - cubicAt(p, m1)) < len(q - cubicAt(p, m2)))
            hi = m2;
        else
            lo = m1;
    }
    return std::min(bestD, len(q - cubicAt(p, (lo + hi) / 2)));
}

// How far points along the copy stray from lying d from the piece it was made from.
double offsetError(const Cubic& piece, const Cubic& copy, double d)
{
    constexpr int kSamples = 16;
    double worst = 0;
    for (int i = 1; i <= kSamples; ++i)
        worst = std::max(worst, std::fabs(distanceToCubic(piece, cubicAt(copy, double(i) / (kSamples + 1))) - d));
    return worst;
}

// Leather is cut along the copy, so it has to keep well within 0.05 mm of the distance.
constexpr double kOffsetTolerance = 0.01;
// A copy that never settles (the curve turns tighter than the distance, so its true offset folds
// over itself) stops at 2^8 pieces.
constexpr int kMaxSplits = 8;

// The offset of a cubic is not a cubic, so one moved control polygon can only approximate it, and
// the deeper the curve bends the worse. Where it strays too far the curve is halved and each half
// moved on its own: the copies, in order, meet end to end.
void offsetPieces(const Cubic& p, double k, int depth, std::vector<Cubic>& out)
{
    const Cubic copy = offsetPolygon(p, k);
    if (depth >= kMaxSplits || offsetError(p, copy, std::fabs(k)) <= kOffsetTolerance) {
        out.push_back(copy);
        return;
    }
    const auto [first, second] = halves(p);
    offsetPieces(first, k, depth + 1, out);
    offsetPieces(second, k, depth + 1, out);
}

std::unique_ptr<THW_Path> blankLike(const THW_Path& shape)
{
    auto out = std::make_unique<THW_Path>(shape.FPalletIndex, shape.FColor, shape.FThickness, shape.FDash, -1);
    out->FLayerID = shape.FLayerID;
    return out;
}

std::unique_ptr<THW_Path> offsetLine(const THW_Path& line, float d, TPointF m)
{
    const TPointF s = line.FStartPt;
    const TPointF e = line.FEndPt;
    const auto moved = [&](TPointF p) -> TPointF {
        if (roundTo2(s.x) == roundTo2(e.x))
            return {p.x + (m.x >= s.x ? d : -d), p.y};
        if (roundTo2(s.y) == roundTo2(e.y))
            return {p.x, p.y + (m.y >= s.y ? d : -d)};
        const double slope = (double(e.y) - s.y) / (double(e.x) - s.x);
        const double l = -1 / slope;
        const double nl = std::sqrt(l * l + 1);
        const V2 n{1 / nl, l / nl};
        const V2 plus = v2(p) + double(d) * n;
        const V2 minus = v2(p) - double(d) * n;
        return len(plus - v2(m)) < len(minus - v2(m)) ? pt(plus) : pt(minus);
    };
    auto out = blankLike(line);
    out->drawLinePath(moved(s), moved(e));
    return out;
}

std::vector<std::unique_ptr<THW_Path>> offsetBezier(const THW_Path& curve, float d, TPointF m)
{
    const Cubic p = {v2(curve.FStartPt), v2(curve.FBezierCp1), v2(curve.FBezierCp2), v2(curve.FEndPt)};
    std::vector<std::unique_ptr<THW_Path>> out;
    const auto add = [&](V2 a, V2 b, V2 c, V2 e) {
        out.push_back(blankLike(curve));
        out.back()->drawBezierPath(pt(a), pt(b), pt(c), pt(e));
    };
    const auto allEqual = [&](auto coordinate) {
        return std::all_of(p.begin(), p.end(), [&](V2 q) { return coordinate(q) == coordinate(p[0]); });
    };
    std::optional<V2> shift;
    if (allEqual([](V2 q) { return q.x; }))
        shift = V2{m.x > p[0].x ? d : -d, 0};
    else if (allEqual([](V2 q) { return q.y; }))
        shift = V2{0, m.y > p[0].y ? d : -d};
    if (shift) {
        add(p[0] + *shift, p[1] + *shift, p[2] + *shift, p[3] + *shift);
        return out;
    }
    // The side of the mouse is the side of the curve point nearest to it. Comparing how near
    // the moved end points lie would put the copy of an arch inside it while the mouse hovers
    // just above its middle; that comparison only decides for a mouse on the curve itself.
    TPointF nearest;
    const double t = curve.findNearestBezierT(m, nearest);
    const double u = 1 - t;
    const V2 tangent =
        (-3 * u * u) * p[0] + (9 * t * t - 12 * t + 3) * p[1] + (6 * t - 9 * t * t) * p[2] + (3 * t * t) * p[3];
    const V2 away = v2(m) - v2(nearest);
    const double side = tangent.y * away.x - tangent.x * away.y;
    double bestK = 0;
    double bestSum = 0;
    for (const double k : {-double(d), double(d)}) {
        const Cubic c = offsetPolygon(p, k);
        const V2 v = p[0] + k * endNormal(c, false);
        const V2 w = p[3] + k * endNormal(c, true);
        const double sum = len(v - v2(m)) + len(w - v2(m));
        const bool onSide = len(tangent) > kNoLength && std::fabs(side) > 1e-6 * len(tangent);
        if (onSide ? (side > 0) == (k > 0) : (k < 0 || sum < bestSum)) {
            bestK = k;
            bestSum = sum;
            if (onSide)
                break;
        }
    }
    // Every piece goes to the side chosen for the whole curve: halves run the same way, so the
    // same k moves them all to the same side.
    std::vector<Cubic> pieces;
    offsetPieces(p, bestK, 0, pieces);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Neighbours' ends differ only by rounding; sharing one point makes them meet exactly.
        if (i > 0)
            pieces[i][0] = pieces[i - 1][3];
        add(pieces[i][0], pieces[i][1], pieces[i][2], pieces[i][3]);
    }
    return out;
}

std::unique_ptr<THW_Path> offsetArc(const THW_Path& arc, float d, TPointF m)
{
    // Outwards when the mouse lies beyond the arc: the ray from the centre meets it.
    auto arcCopy = arc.createCopy();
    THW_Path ray(0, 0, 1, TStrokeDash::Solid, -1);
    ray.drawLinePath(arc.FCenter, m);
    const float k = calcPairIntersections(&ray, arcCopy.get()).empty() ? -d : d;
    const TPointF radius(arc.FWidth + k, arc.FHeight + k);
    // A radius that would pass through zero turns the arc inside out: nothing is made.
    if (roundEqual(radius, {0, 0}) || roundTo2(radius.x) <= 0 || roundTo2(radius.y) <= 0)
        return nullptr;
    const TPointF c = arc.FCenter;
    auto out = blankLike(arc);
    out->drawArcPath(c, radius, arc.FStartPt + k * unitVector(c, arc.FStartPt),
                     arc.FEndPt + k * unitVector(c, arc.FEndPt), arc.FSweepAngle);
    return out;
}

std::unique_ptr<THW_Path> offsetEllipse(const THW_Path& ellipse, float d, TPointF m)
{
    const float r = distanceBetween(m, ellipse.FCenter);
    const float k = r > ellipse.FWidth / 2 ? d : -d;
    const float width = ellipse.FWidth + 2 * k;
    const float height = ellipse.FHeight + 2 * k;
    if (roundTo2(width) <= 0 || roundTo2(height) <= 0)
        return nullptr;
    auto out = blankLike(ellipse);
    out->drawEllipsePath(ellipse.FCenter, width, height);
    return out;
}

// Parameter of p along the unit direction u from x.
double along(TPointF p, TPointF x, TPointF u)
{
    return (double(p.x) - x.x) * u.x + (double(p.y) - x.y) * u.y;
}

bool parallel(const THW_Path& a, const THW_Path& b)
{
    const TPointF ua = unitVector(a.FStartPt, a.FEndPt);
    const TPointF ub = unitVector(b.FStartPt, b.FEndPt);
    return roundEqual(ua, ub) || roundEqual(ua, TPointF() - ub);
}

void removeShape(TEditor& editor, THW_Path& shape)
{
    editor.FDocument.FIntersections.removeIntersectionsOf(&shape);
    editor.PathList().clearTempParams();
    editor.PathList().removeAt(editor.PathList().indexOf(&shape));
    editor.FSelection.FFirstSelection = -1;
}

// A line of the form y = k x + c (or x = c) moved by r across itself; the other line crossing it.
struct LineEq {
    bool vertical = false;
    double k = 0, c = 0;
};

LineEq equationOf(const THW_Path& line)
{
    if (line.FIsVerticalLine)
        return {true, 0, line.FStartPt.x};
    return {false, line.FLine_param_a, line.FLine_param_b};
}

LineEq movedBy(LineEq l, double r)
{
    if (l.vertical)
        l.c += r;
    else
        l.c += r * std::sqrt(l.k * l.k + 1);
    return l;
}

std::optional<V2> crossing(LineEq a, LineEq b)
{
    if (a.vertical && b.vertical)
        return std::nullopt;
    if (a.vertical)
        return V2{a.c, b.k * a.c + b.c};
    if (b.vertical)
        return V2{b.c, a.k * b.c + a.c};
    if (std::fabs(a.k - b.k) < 1e-12)
        return std::nullopt;
    const double x = (b.c - a.c) / (a.k - b.k);
    return V2{x, a.k * x + a.c};
}

} // namespace

std::vector<std::unique_ptr<THW_Path>> offsetShape(const THW_Path& shape, float d, TPointF m)
{
    std::unique_ptr<THW_Path> one;
    switch (shape.FShapeType) {
    case TShapeKind::Line:
        one = offsetLine(shape, d, m);
        break;
    case TShapeKind::Bezier:
        return offsetBezier(shape, d, m);
    case TShapeKind::Arc:
        one = offsetArc(shape, d, m);
        break;
    case TShapeKind::Ellipse:
        one = offsetEllipse(shape, d, m);
        break;
    case TShapeKind::Dot:
    case TShapeKind::Hole:
    case TShapeKind::Text:
    case TShapeKind::Other:
        break;
    }
    std::vector<std::unique_ptr<THW_Path>> out;
    if (one)
        out.push_back(std::move(one));
    return out;
}

void showOffsetRadius(TEditor& editor, TPointF m)
{
    for (const THW_Path* s : editor.selectedShapes(true, true))
        if (s->FShapeType == TShapeKind::Ellipse)
            editor.readouts.lblLength = editor.translate("radius") + formatGeneral15(distanceBetween(m, s->FCenter));
}

std::vector<std::unique_ptr<THW_Path>> offsetsOfSelection(TEditor& editor, float d, TPointF m)
{
    showOffsetRadius(editor, m);
    std::vector<std::unique_ptr<THW_Path>> out;
    for (const THW_Path* s : editor.selectedShapes(true, true))
        for (auto& o : offsetShape(*s, d, m))
            out.push_back(std::move(o));
    return out;
}

int commitOffsets(TEditor& editor, float d, TPointF m)
{
    std::vector<std::unique_ptr<THW_Path>> offsets = offsetsOfSelection(editor, d, m);
    int made = 0;
    for (auto& o : offsets) {
        auto shape = editor.newShapeInCurrentStyle();
        o->copyPalletValuesFrom(*shape);
        o->FLayerID = editor.FDocument.FActiveLayer;
        o->updateId(editor.FDocument.newId());
        ++made;
        if (editor.renderFlags.FIsMandalaMode)
            editor.createMandalaSet(std::move(o), editor.currentMandalaFrame(), true);
        else
            editor.FDocument.addShape(std::move(o));
    }
    joinCurveEndsToLines(editor);
    if (made > 0)
        editor.commit();
    editor.deselectAll();
    editor.refreshSelectionState();
    editor.requestRepaint();
    return made;
}

void joinCurveEndsToLines(TEditor& editor)
{
    std::vector<THW_Path*> lines;
    std::vector<THW_Path*> curves;
    for (const auto& s : editor.PathList()) {
        if (s->FShapeType == TShapeKind::Line)
            lines.push_back(s.get());
        else if (s->FShapeType == TShapeKind::Arc || s->FShapeType == TShapeKind::Bezier)
            curves.push_back(s.get());
    }
    const auto near = [](TPointF a, TPointF b) { return !(a == b) && distanceBetween(a, b) < 0.1f; };
    for (THW_Path* c : curves) {
        TPointF start = c->FStartPt;
        TPointF end = c->FEndPt;
        for (const THW_Path* l : lines) {
            if (near(start, l->FStartPt))
                start = l->FStartPt;
            else if (near(start, l->FEndPt))
                start = l->FEndPt;
            if (near(end, l->FEndPt))
                end = l->FEndPt;
            else if (near(end, l->FStartPt))
                end = l->FStartPt;
        }
        if (start == c->FStartPt && end == c->FEndPt)
            continue;
        editor.editShapes({c}, [&](THW_Path& shape) {
            if (shape.FShapeType == TShapeKind::Bezier)
                shape.drawBezierPath(start, shape.FBezierCp1, shape.FBezierCp2, end);
            else
                shape.drawArcPath(shape.FCenter, {shape.FWidth, shape.FHeight}, start, end, shape.FSweepAngle);
            return true;
        });
    }
}

bool extendOrTrimToCrossing(TEditor& editor, THW_Path& a, THW_Path& b, bool update, TPointF* crossingOut)
{
    if (a.FShapeType != TShapeKind::Line || b.FShapeType != TShapeKind::Line)
        return false;
    const TIntersectionList found = calcPairIntersections(&a, &b, nullptr, true);
    if (found.size() != 1)
        return false;
    const TPointF x = found.front()->FPoint;
    const auto isEnd = [x](const THW_Path& l) { return roundEqual(l.FStartPt, x) || roundEqual(l.FEndPt, x); };
    if (isEnd(a) && isEnd(b))
        return false;
    const auto change = [x](THW_Path& l) {
        // On equal distances the end point moves.
        if (distanceBetween(l.FStartPt, x) < distanceBetween(l.FEndPt, x))
            l.drawLinePath(x, l.FEndPt);
        else
            l.drawLinePath(l.FStartPt, x);
        return true;
    };
    if (update) {
        editor.editShapes({&a, &b}, change);
    } else {
        editor.pickIndex().markChanging(&a);
        editor.pickIndex().markChanging(&b);
        change(a);
        change(b);
    }
    if (crossingOut)
        *crossingOut = x;
    return true;
}

bool mergeCollinearLines(TEditor& editor, THW_Path& line)
{
    bool any = false;
    for (bool changed = true; changed;) {
        changed = false;
        for (const TIntersection* r : editor.FDocument.FIntersections.intersectionsOf(&line)) {
            if (r->FIsCrossing)
                continue;
            THW_Path* other = r->FPath1 == &line ? r->FPath2 : r->FPath1;
            if (!other || other == &line || other->FShapeType != TShapeKind::Line || other->FLayerID != line.FLayerID ||
                !editor.PathList().layerVisible(other->FLayerID) || !parallel(line, *other))
                continue;
            TPointF s = line.FStartPt;
            TPointF e = line.FEndPt;
            if (roundEqual(s, other->FStartPt))
                s = other->FEndPt;
            else if (roundEqual(s, other->FEndPt))
                s = other->FStartPt;
            else if (roundEqual(e, other->FEndPt))
                e = other->FStartPt;
            else
                e = other->FEndPt;
            removeShape(editor, *other);
            editor.editShapes({&line}, [&](THW_Path& l) {
                l.drawLinePath(s, e);
                return true;
            });
            any = changed = true;
            break;
        }
    }
    return any;
}

void filletCorner(TEditor& editor, THW_Path& a, THW_Path& b, TPointF x, float r)
{
    THW_Path& first = b.FIsVerticalLine ? b : a;
    THW_Path& second = b.FIsVerticalLine ? a : b;
    first.calcLineParam();
    second.calcLineParam();

    const LineEq e1 = equationOf(first);
    const LineEq e2 = equationOf(second);
    std::vector<V2> centres;
    for (const double s1 : {double(r), -double(r)})
        for (const double s2 : {double(r), -double(r)})
            if (const auto c = crossing(movedBy(e1, s1), movedBy(e2, s2)))
                centres.push_back(*c);
    if (centres.empty())
        return;

    // A line that ends at the corner is referred to a point a quarter of its length along it.
    const auto reference = [x](THW_Path& l) {
        if (roundEqual(l.FStartPt, x))
            l.FClickedPoint = l.FStartPt + (l.FEndPt - l.FStartPt) * 0.25f;
        else if (roundEqual(l.FEndPt, x))
            l.FClickedPoint = l.FEndPt + (l.FStartPt - l.FEndPt) * 0.25f;
        return l.FClickedPoint;
    };
    const TPointF ref1 = reference(first);
    const TPointF ref2 = reference(second);
    const TPointF g = unitVector({}, unitVector(x, ref1) + unitVector(x, ref2));
    V2 c = centres.front();
    double best = -1;
    for (const V2 candidate : centres) {
        const double dist = len(v2(unitVector(x, pt(candidate))) - v2(g));
        if (best < 0 || dist < best) {
            best = dist;
            c = candidate;
        }
    }
    const TPointF centre = pt(c);
    const double cx = len(c - v2(x));
    const float h = static_cast<float>(std::sqrt(std::max(0.0, cx * cx - double(r) * r)));
    // On each line, the point h from the corner on the centre's side, and the direction to it.
    const auto tangent = [&](const THW_Path& l, TPointF& dir) {
        dir = unitVector(l.FStartPt, l.FEndPt);
        if (distanceBetween(x - h * dir, centre) < distanceBetween(x + h * dir, centre))
            dir = TPointF() - dir;
        return x + h * dir;
    };
    TPointF u1, u2;
    const TPointF t1 = tangent(first, u1);
    const TPointF t2 = tangent(second, u2);

    double sweep =
        (std::atan2(double(t2.y) - c.y, double(t2.x) - c.x) - std::atan2(double(t1.y) - c.y, double(t1.x) - c.x)) *
        180 / std::numbers::pi;
    while (sweep > 180)
        sweep -= 360;
    while (sweep <= -180)
        sweep += 360;
    auto arc = blankLike(first);
    arc->FLayerID = editor.FDocument.FActiveLayer;
    arc->drawArcPath(centre, {r, r}, t1, t2, static_cast<float>(sweep));

    // Each line keeps what lies beyond its tangent point, away from the corner; a line that does
    // not reach beyond it is used up by the arc and goes.
    const auto cut = [&](THW_Path& l, TPointF t, TPointF u) {
        const double ts = along(l.FStartPt, x, u);
        const double te = along(l.FEndPt, x, u);
        if (roundTo2(std::max(ts, te) - h) <= 0) {
            removeShape(editor, l);
            return;
        }
        editor.editShapes({&l}, [&](THW_Path& line) {
            if (te > ts)
                line.drawLinePath(t, line.FEndPt);
            else
                line.drawLinePath(line.FStartPt, t);
            return true;
        });
    };
    cut(first, t1, u1);
    cut(second, t2, u2);
    editor.FDocument.addShape(std::move(arc));
    editor.commit();
    editor.deselectAll();
    editor.refreshSelectionState();
    editor.requestRepaint();
}

void bevelTwoLines(TEditor& editor)
{
    std::vector<THW_Path*> lines;
    for (const auto& s : editor.PathList())
        if (s->FSelected && s->FShapeType == TShapeKind::Line && s->FGroupID == 0 && lines.size() < 2)
            lines.push_back(s.get());
    if (lines.size() < 2)
        return;
    const int idA = lines[0]->FID;
    const int idB = lines[1]->FID;
    lines[0]->calcLineParam();
    lines[1]->calcLineParam();
    const bool mergedA = mergeCollinearLines(editor, *lines[0]);
    // The first may have absorbed the second when both lie on one line.
    THW_Path* b = editor.findShapeById(idB);
    const bool mergedB = b && mergeCollinearLines(editor, *b);
    if (mergedA || mergedB)
        editor.commit();
    THW_Path* a = editor.findShapeById(idA);
    b = editor.findShapeById(idB);
    if (!a || !b)
        return;
    if (!a->doesItIntersectWith(*b))
        extendOrTrimToCrossing(editor, *a, *b, true);
    a->calcLineParam();
    b->calcLineParam();
    TPointF x;
    if (calcPairIntersections(a, b, nullptr, true).empty() || !a->calcCrossPointWith(*b, x)) {
        editor.dialogs().showMessage(editor.translate("CantMentori"));
        return;
    }
    filletCorner(editor, *a, *b, x, static_cast<float>(editor.controls.number("nbR")));
}

void bevelSelection(TEditor& editor)
{
    std::vector<THW_Path*> lines;
    for (THW_Path* s : editor.selectedShapes(true, true)) {
        if (s->FShapeType != TShapeKind::Line)
            continue;
        if (!s->FIsManuallyClicked)
            s->FClickedPoint = (s->FStartPt + s->FEndPt) / 2;
        lines.push_back(s);
    }
    if (lines.size() < 2)
        return;
    if (lines.size() == 2) {
        editor.deselectAll();
        lines[0]->FSelected = lines[1]->FSelected = true;
        bevelTwoLines(editor);
        return;
    }
    const auto shareEnd = [](const THW_Path& p, const THW_Path& q) {
        for (const TPointF a : {p.FStartPt, p.FEndPt})
            for (const TPointF b : {q.FStartPt, q.FEndPt})
                if (roundEqual(a, b))
                    return true;
        return false;
    };
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (!lines[i]->isIdentical(*lines[j]) && shareEnd(*lines[i], *lines[j]) && !parallel(*lines[i], *lines[j]))
                pairs.emplace_back(lines[i]->FID, lines[j]->FID);
    editor.deselectAll();
    for (const auto& [idA, idB] : pairs) {
        THW_Path* a = editor.findShapeById(idA);
        THW_Path* b = editor.findShapeById(idB);
        if (!a || !b)
            continue;
        a->FSelected = b->FSelected = true;
        bevelTwoLines(editor);
        for (const int id : {idA, idB})
            if (THW_Path* s = editor.findShapeById(id))
                s->FSelected = false;
    }
    editor.refreshSelectionState();
    editor.requestRepaint();
}

void registerOffsetBevelCommands(TEditor& editor)
{
    TEditor* e = &editor;
    editor.commands.add(
        "actExtendOrTrimLines", "Z",
        [e] {
            const std::vector<THW_Path*> s = e->selectedShapes();
            if (s.size() == 2 && extendOrTrimToCrossing(*e, *s[0], *s[1], true)) {
                e->commit();
                e->requestRepaint();
            }
        },
        [e] {
            const std::vector<THW_Path*> s = e->selectedShapes();
            return s.size() == 2 && s[0]->FShapeType == TShapeKind::Line && s[1]->FShapeType == TShapeKind::Line;
        });
}

} // namespace hw
