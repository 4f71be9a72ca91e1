#include "model/intersections.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_index.h"
#include "model/shape_list.h"

namespace hw {

namespace {

constexpr float kTouchDistance = 0.1f;
constexpr float kBoundaryGap = 0.01f;
constexpr float kRangeWidening = 0.05f;
constexpr float kExactPointClearance = 0.3f;
constexpr double kOnCircleSquaredTolerance = 0.28;
constexpr double kRootSlack = 1e-12;
constexpr double kSameRoot = 1e-5;
// A pair can only yield a record when the shapes come within 0.1 of each other (end points
// touching) or their boundaries within 0.01; the index looks a little further to absorb
// rounding.
constexpr float kIndexMargin = 0.25f;

bool isType(const THW_Path& s, TShapeKind type)
{
    return s.FShapeType == type;
}

bool eligibleType(const THW_Path& s)
{
    return isType(s, TShapeKind::Line) || isType(s, TShapeKind::Bezier) || isType(s, TShapeKind::Arc) || isType(s, TShapeKind::Ellipse) ||
           isType(s, TShapeKind::Dot);
}

bool eligibleShape(const THW_Path& s)
{
    return eligibleType(s) && !s.FIsDimensionLine;
}

bool isCircle(const THW_Path& s)
{
    return (isType(s, TShapeKind::Ellipse) || isType(s, TShapeKind::Arc)) && std::fabs(s.FWidth - s.FHeight) <= 0.01f;
}


// An ARC keeps its radius in FWidth, an ELLIPSE its diameter.
float circleRadius(const THW_Path& s)
{
    return isType(s, TShapeKind::Ellipse) ? s.FWidth / 2 : s.FWidth;
}

// The distance is never below the larger coordinate difference nor above their sum, so those
// settle most calls without the square root. The slack leaves every close call to the distance
// itself, so the answer is always the one distanceBetween gives.
constexpr double kClearlyAbove = 1 + 1e-6;
constexpr double kClearlyBelow = 1 - 1e-6;

bool near(TPointF a, TPointF b, float d)
{
    const double dx = std::fabs(double(b.x) - a.x);
    const double dy = std::fabs(double(b.y) - a.y);
    if (std::max(dx, dy) > d * kClearlyAbove)
        return false;
    return distanceBetween(a, b) < d;
}

bool within(TPointF a, TPointF b, float d)
{
    const double dx = std::fabs(double(b.x) - a.x);
    const double dy = std::fabs(double(b.y) - a.y);
    if (std::max(dx, dy) > d * kClearlyAbove)
        return false;
    if (dx + dy < d * kClearlyBelow)
        return true;
    return distanceBetween(a, b) <= d;
}

// A dot has one meaningful point, its centre; its FEndPt is whatever was there before it was
// built, and treating it as an end would invent touches at an arbitrary spot.
struct EndPoints {
    TPointF pts[2];
    int count = 2;
};

EndPoints endPointsOf(const THW_Path& s)
{
    if (isType(s, TShapeKind::Dot))
        return {{s.FStartPt, s.FStartPt}, 1};
    return {{s.FStartPt, s.FEndPt}, 2};
}

bool roundEqualToAny(TPointF p, const EndPoints& ends)
{
    for (int i = 0; i < ends.count; ++i)
        if (roundEqual(p, ends.pts[i]))
            return true;
    return false;
}

double roundTo4Even(double v)
{
    return std::nearbyint(v * 10000.0) / 10000.0;
}

TPointF roundPointTo4Even(TPointF p)
{
    return {static_cast<float>(roundTo4Even(p.x)), static_cast<float>(roundTo4Even(p.y))};
}

// Segment ends both beyond the same edge of the box.
bool sameOuterSide(TPointF p, TPointF q, const TRectF& box)
{
    return (p.x < box.Left && q.x < box.Left) || (p.x > box.Right && q.x > box.Right) ||
           (p.y < box.Top && q.y < box.Top) || (p.y > box.Bottom && q.y > box.Bottom);
}

// The x and y ranges of a segment, widened.
struct SegmentRange {
    float left, top, right, bottom;

    SegmentRange(TPointF a, TPointF b)
        : left(std::min(a.x, b.x) - kRangeWidening),
          top(std::min(a.y, b.y) - kRangeWidening),
          right(std::max(a.x, b.x) + kRangeWidening),
          bottom(std::max(a.y, b.y) + kRangeWidening)
    {
    }
    bool contains(TPointF p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    void unite(const SegmentRange& o)
    {
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
    }
    // No point can lie in both ranges when they do not overlap.
    bool overlaps(const SegmentRange& o) const
    {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

// An ELLIPSE only meets the parts of a curve close to it; a LINE is always compared in full.
struct ProximityLimit {
    bool active = false;
    TPointF centre;
    float reach = 0;

    static ProximityLimit of(const THW_Path& ellipse, const THW_Path& other)
    {
        ProximityLimit l;
        if (isType(ellipse, TShapeKind::Ellipse) && !isType(other, TShapeKind::Line)) {
            l.active = true;
            l.centre = ellipse.FCenter;
            l.reach = std::max(ellipse.FWidth, ellipse.FHeight) / 1.5f;
        }
        return l;
    }
    bool admits(TPointF a, TPointF b) const
    {
        return !active || (within(a, centre, reach) && within(b, centre, reach));
    }
};

// The edges of an outline at one of its vertices, as vectors from the vertex; a missing edge
// (at an end of the outline or beside a pen move) or one too short to give a direction is
// nullopt.
struct EdgesAt {
    std::optional<TPointF> before, after;
};

EdgesAt edgesAt(const std::vector<TPathPoint>& pts, size_t v)
{
    const auto edge = [&](size_t from, size_t to) -> std::optional<TPointF> {
        const TPointF d = pts[to].Point - pts[from].Point;
        if (!(std::fabs(d.x) + std::fabs(d.y) >= kBoundaryGap))
            return std::nullopt;
        return from == v ? d : TPointF(-d.x, -d.y);
    };
    EdgesAt e;
    if (v >= 1 && v < pts.size() && pts[v].Kind == TPathPointKind::LineTo)
        e.before = edge(v - 1, v);
    if (v + 1 < pts.size() && pts[v + 1].Kind == TPathPointKind::LineTo)
        e.after = edge(v, v + 1);
    return e;
}

// Two edges leaving a vertex in the same direction, the shorter one's far end within
// kBoundaryGap of the longer one's line.
bool along(TPointF u, TPointF w)
{
    const double ux = u.x, uy = u.y, wx = w.x, wy = w.y;
    const double longer = std::max(std::hypot(ux, uy), std::hypot(wx, wy));
    return ux * wx + uy * wy > 0 && std::fabs(ux * wy - uy * wx) <= kBoundaryGap * longer;
}

// Shapes that share a vertex and run along one another on both sides of it (each of A's edges
// there lies along one of B's): the vertex is a sample inside a stretch they have in common,
// where they neither cross nor touch. Only the ends of such a stretch are recorded, so that two
// outlines over one another give a couple of records and not one per vertex.
bool insideSharedStretch(const std::vector<TPathPoint>& ptsA, size_t va, const std::vector<TPathPoint>& ptsB,
                         size_t vb)
{
    const EdgesAt a = edgesAt(ptsA, va);
    const EdgesAt b = edgesAt(ptsB, vb);
    if (!a.before || !a.after || !b.before || !b.after)
        return false;
    return (along(*a.before, *b.before) && along(*a.after, *b.after)) ||
           (along(*a.before, *b.after) && along(*a.after, *b.before));
}

std::unique_ptr<TIntersection> makeRecord(TPointF pt, THW_Path* a, THW_Path* b, bool crossing)
{
    auto rec = std::make_unique<TIntersection>(pt, a, b);
    rec->FIsCrossing = crossing;
    rec->FPathID1 = a->FID;
    rec->FPathID2 = b->FID;
    return rec;
}

bool nearAnyRecord(const TIntersectionList& list, TPointF p, float d)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return near(r->FPoint, p, d); });
}

// Any point the outline passes through. A pen move that draws nothing (the centre an ellipse's
// outline starts from) is no part of the shape.
bool nearDrawnPoint(const TPathData& data, TPointF p)
{
    const auto& pts = data.points();
    for (size_t i = 0; i < pts.size(); ++i) {
        if (pts[i].Kind == TPathPointKind::MoveTo &&
            (i + 1 == pts.size() || (pts[i + 1].Kind != TPathPointKind::LineTo &&
                                     pts[i + 1].Kind != TPathPointKind::CurveTo)))
            continue;
        if (near(pts[i].Point, p, kTouchDistance))
            return true;
    }
    return false;
}

std::optional<TRectF> footprint(THW_Path& s)
{
    TRectF r = s.getBoundary(false).normalized();
    // Holes, text and templates never pair with anything; their unused end-point fields (often
    // the origin) must not stretch them over the whole sheet and into every query.
    if (!eligibleType(s))
        return r;
    const EndPoints ends = endPointsOf(s);
    for (int i = 0; i < ends.count; ++i)
        r = r.united(TRectF(ends.pts[i], ends.pts[i]));
    if (isType(s, TShapeKind::Ellipse)) {
        // The exact circle test meets the true circle, which can bulge past the flattened one.
        const float half = std::max(std::fabs(s.FWidth), std::fabs(s.FHeight)) / 2;
        r = r.united(TRectF(s.FCenter.x - half, s.FCenter.y - half, s.FCenter.x + half, s.FCenter.y + half));
    }
    if (!std::isfinite(r.Left) || !std::isfinite(r.Top) || !std::isfinite(r.Right) || !std::isfinite(r.Bottom))
        return std::nullopt;
    return r;
}

// Duplicate rule of Add: the two shapes in either order and the point rounded to 2 decimals.
struct PairKey {
    const THW_Path* lo = nullptr;
    const THW_Path* hi = nullptr;
    double x = 0;
    double y = 0;
    bool comparable = false;  // a NaN coordinate is round-equal to nothing

    friend bool operator==(const PairKey& a, const PairKey& b)
    {
        return a.lo == b.lo && a.hi == b.hi && a.x == b.x && a.y == b.y;
    }
};

PairKey keyOf(const TIntersection& r)
{
    PairKey k;
    const bool ordered = std::less<const THW_Path*>()(r.FPath1, r.FPath2);
    k.lo = ordered ? r.FPath1 : r.FPath2;
    k.hi = ordered ? r.FPath2 : r.FPath1;
    // + 0.0 folds -0 into 0, which compare equal.
    k.x = roundTo2(r.FPoint.x) + 0.0;
    k.y = roundTo2(r.FPoint.y) + 0.0;
    k.comparable = !std::isnan(k.x) && !std::isnan(k.y);
    return k;
}

struct PairKeyHash {
    size_t operator()(const PairKey& k) const
    {
        size_t h = std::hash<const THW_Path*>()(k.lo);
        const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<const THW_Path*>()(k.hi));
        mix(std::hash<double>()(k.x));
        mix(std::hash<double>()(k.y));
        return h;
    }
};

// Both circles and so far apart that they cannot meet. Measured on diameters: an ARC holds its
// radius in FWidth, and comparing that against the distance would drop arcs that do cross.
bool circlesApart(THW_Path& a, THW_Path& b)
{
    if (!isCircle(a) || !isCircle(b))
        return false;
    const float d = distanceBetween(a.FCenter, b.FCenter);
    return d > 1.1f * 2 * circleRadius(a) && d > 1.1f * 2 * circleRadius(b);
}

std::uint32_t bitsOf(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

bool sameBits(float a, float b)
{
    return bitsOf(a) == bitsOf(b);
}

bool sameBits(TPointF a, TPointF b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

// Copies always hash alike. A long outline is hashed by its length and first points only: the
// comparison that follows reads the rest.
size_t copyHash(const THW_Path& s)
{
    constexpr size_t kHashedPoints = 32;
    size_t h = static_cast<size_t>(s.FShapeType);
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(s.FIsDimensionLine ? 1 : 0);
    mix(static_cast<size_t>(static_cast<std::uint32_t>(s.FLayerID)));
    for (TPointF p : {s.FStartPt, s.FEndPt, s.FCenter}) {
        mix(bitsOf(p.x));
        mix(bitsOf(p.y));
    }
    mix(bitsOf(s.FWidth));
    mix(bitsOf(s.FHeight));
    const auto& pts = s.FData.points();
    mix(pts.size());
    for (size_t i = 0; i < std::min(pts.size(), kHashedPoints); ++i) {
        mix(static_cast<size_t>(pts[i].Kind));
        mix(bitsOf(pts[i].Point.x));
        mix(bitsOf(pts[i].Point.y));
    }
    return h;
}

// Groups of copies among shapes taken in ascending position: a class is named by a number and
// remembers its first (lowest) position.
class CopyClasses {
public:
    void reserve(size_t shapes)
    {
        classes_.reserve(shapes);
        byHash_.reserve(shapes);
    }
    int add(int position, const THW_Path& shape)
    {
        const auto [it, fresh] = byHash_.try_emplace(copyHash(shape), -1);
        for (int c = it->second; c >= 0; c = classes_[static_cast<size_t>(c)].sameHash) {
            Class& k = classes_[static_cast<size_t>(c)];
            if (sameForIntersections(*k.shape, shape)) {
                ++k.size;
                return c;
            }
        }
        classes_.push_back({&shape, position, 1, it->second});
        it->second = static_cast<int>(classes_.size()) - 1;
        return it->second;
    }
    int first(int c) const { return classes_[static_cast<size_t>(c)].first; }
    int size(int c) const { return classes_[static_cast<size_t>(c)].size; }

private:
    struct Class {
        const THW_Path* shape;  // the first
        int first;
        int size;
        int sameHash;  // the class made before it with the same hash, or -1
    };
    std::vector<Class> classes_;
    std::unordered_map<size_t, int> byHash_;
};

// The record `rec` (of a shape with one copy of `b`) as the same shape's record with `b`.
std::unique_ptr<TIntersection> recordWith(const TIntersection& rec, THW_Path* b)
{
    return makeRecord(rec.FPoint, rec.FPath1, b, rec.FIsCrossing);
}

}  // namespace

bool sameForIntersections(const THW_Path& a, const THW_Path& b)
{
    if (a.FShapeType != b.FShapeType || a.FIsDimensionLine != b.FIsDimensionLine || a.FLayerID != b.FLayerID)
        return false;
    if (!sameBits(a.FStartPt, b.FStartPt) || !sameBits(a.FEndPt, b.FEndPt) || !sameBits(a.FCenter, b.FCenter) ||
        !sameBits(a.FWidth, b.FWidth) || !sameBits(a.FHeight, b.FHeight))
        return false;
    const auto& pa = a.FData.points();
    const auto& pb = b.FData.points();
    if (pa.size() != pb.size())
        return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i].Kind != pb[i].Kind || !sameBits(pa[i].Point, pb[i].Point))
            return false;
    // The boundary is cached and so could disagree with an outline changed behind its back.
    const TRectF ra = a.boundary();
    const TRectF rb = b.boundary();
    return sameBits(ra.topLeft(), rb.topLeft()) && sameBits(ra.bottomRight(), rb.bottomRight());
}

TIntersection::TIntersection(TPointF pt, THW_Path* path1, THW_Path* path2) : FPoint(pt), FPath1(path1), FPath2(path2)
{
}

std::unique_ptr<TIntersection> TIntersection::createCopy() const
{
    auto copy = std::make_unique<TIntersection>(FPoint, FPath1, FPath2);
    copy->FIsCrossing = FIsCrossing;
    return copy;
}

struct TIntersections::Index {
    ShapeIndex shapes{footprint, eligibleType};
    // keys[i] belongs to items_[i]; kept so a record leaves under the key it came in with.
    std::vector<PairKey> keys;
    std::unordered_set<PairKey, PairKeyHash> present;
};

TIntersections::TIntersections() : index_(std::make_unique<Index>()) {}

TIntersections::~TIntersections() = default;

int TIntersections::Add(std::unique_ptr<TIntersection> ict)
{
    if (!ict)
        return -1;
    const PairKey key = keyOf(*ict);
    if (key.comparable && !index_->present.insert(key).second)
        return -1;
    items_.push_back(std::move(ict));
    index_->keys.push_back(key);
    return Count() - 1;
}

void TIntersections::Clear()
{
    clearRecords();
    // Clearing goes with replacing the document; shapes may come back at the addresses of freed ones.
    index_->shapes.invalidate();
}

void TIntersections::forgetShapes(const std::vector<const THW_Path*>& leaving)
{
    for (const THW_Path* shape : leaving)
        index_->shapes.markChanging(shape);
}

void TIntersections::clearRecords()
{
    items_.clear();
    index_->keys.clear();
    index_->present.clear();
}

void TIntersections::removeIntersectionsOf(const THW_Path* shape)
{
    index_->shapes.markChanging(shape);
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->FPath1 == shape || items_[i]->FPath2 == shape) {
            if (index_->keys[i].comparable)
                index_->present.erase(index_->keys[i]);
            continue;
        }
        if (kept != i) {
            items_[kept] = std::move(items_[i]);
            index_->keys[kept] = index_->keys[i];
        }
        ++kept;
    }
    items_.resize(kept);
    index_->keys.resize(kept);
}

std::vector<TIntersection*> TIntersections::intersectionsOf(const THW_Path* shape) const
{
    std::vector<TIntersection*> found;
    for (const auto& r : items_)
        if (r->FPath1 == shape || r->FPath2 == shape)
            found.push_back(r.get());
    return found;
}

void TIntersections::addIntersectionsBetween(THW_Path* shape, THW_Path* other)
{
    // The exact test compares the true circle with the end points (and a line's own segment),
    // which the flattened outline would only approximate.
    THW_Path* curve = nullptr;
    THW_Path* circle = nullptr;
    if (isOpenCurve(shape->FShapeType) && isCircle(*other)) {
        curve = shape;
        circle = other;
    } else if (isOpenCurve(other->FShapeType) && isCircle(*shape)) {
        curve = other;
        circle = shape;
    }

    std::vector<TPointF> exact;
    if (curve) {
        const double cx = circle->FCenter.x;
        const double cy = circle->FCenter.y;
        const double r = circleRadius(*circle);
        for (TPointF end : {curve->FStartPt, curve->FEndPt}) {
            const double dx = end.x - cx;
            const double dy = end.y - cy;
            int interval = -1;
            if (std::fabs(dx * dx + dy * dy - r * r) < kOnCircleSquaredTolerance &&
                circle->isOnPath(end, interval, kTouchDistance)) {
                exact.push_back(end);
                Add(makeRecord(end, other, shape, false));
            }
        }
        if (exact.size() < 2 && isType(*circle, TShapeKind::Ellipse) && isType(*curve, TShapeKind::Line)) {
            const double px = curve->FStartPt.x;
            const double py = curve->FStartPt.y;
            const double dx = double(curve->FEndPt.x) - px;
            const double dy = double(curve->FEndPt.y) - py;
            const double fx = px - cx;
            const double fy = py - cy;
            const double a = dx * dx + dy * dy;
            const double b = 2 * (fx * dx + fy * dy);
            const double c = fx * fx + fy * fy - r * r;
            const double disc = b * b - 4 * a * c;
            std::vector<double> roots;
            if (a > 0 && disc >= 0) {
                const double sq = std::sqrt(disc);
                for (double t : {(-b - sq) / (2 * a), (-b + sq) / (2 * a)}) {
                    if (!(t >= -kRootSlack && t <= 1 + kRootSlack))
                        continue;
                    if (!roots.empty() && std::fabs(t - roots.front()) < kSameRoot)
                        continue;  // a double root, or two too close to tell apart
                    roots.push_back(t);
                }
            }
            for (double t : roots) {
                const TPointF p(static_cast<float>(px + t * dx), static_cast<float>(py + t * dy));
                exact.push_back(p);
                Add(makeRecord(p, other, shape, true));
            }
        }
    }
    if (exact.size() >= 2)
        return;

    for (auto& rec : calcPairIntersections(other, shape)) {
        const TPointF p = rec->FPoint;
        if (std::none_of(exact.begin(), exact.end(), [p](TPointF e) { return near(e, p, kExactPointClearance); }))
            Add(std::move(rec));
    }
}

void TIntersections::addIntersectionsOf(THW_Path* shape, const TShapeList& shapes)
{
    if (!shape)
        return;
    ShapeIndex& index = index_->shapes;
    if (!eligibleShape(*shape)) {
        // Its change is over all the same; left marked it would be measured at every update.
        index.refresh(shape);
        return;
    }
    index.sync(shapes);
    index.refresh(shape);
    addAfterRefresh({shape}, shapes);
}

void TIntersections::addIntersectionsOf(const std::vector<THW_Path*>& changed, const TShapeList& shapes)
{
    ShapeIndex& index = index_->shapes;
    index.sync(shapes);
    for (THW_Path* shape : changed)
        index.refresh(shape);
    std::vector<THW_Path*> eligible;
    eligible.reserve(changed.size());
    for (THW_Path* shape : changed)
        if (eligibleShape(*shape))
            eligible.push_back(shape);
    addAfterRefresh(eligible, shapes);
}

namespace {

// The shapes an update of one shape (or of any of its copies) meets, grouped into copies.
struct Neighbourhood {
    std::vector<int> others;  // ascending positions
    std::vector<int> firsts;  // those that are the first of their copies
    // The shape's own copies among them (itself included) and the first of them.
    std::unordered_map<const THW_Path*, int> ownPositions;
    int ownFirst = INT_MAX;
};

}  // namespace

void TIntersections::addAfterRefresh(const std::vector<THW_Path*>& changed, const TShapeList& shapes)
{
    ShapeIndex& index = index_->shapes;

    // Copies among the changed shapes share what the index finds for them: a thousand copies
    // moved together ask it once, not a thousand times over a thousand shapes.
    CopyClasses changedCopies;
    std::vector<int> groupOf;
    groupOf.reserve(changed.size());
    for (size_t k = 0; k < changed.size(); ++k)
        groupOf.push_back(changedCopies.add(static_cast<int>(k), *changed[k]));
    std::unordered_map<int, Neighbourhood> kept;

    std::vector<int> candidates;
    const auto neighbourhoodOf = [&](THW_Path* shape) {
        Neighbourhood n;
        const int layer = shape->FLayerID;
        const bool independent = shapes.IsIndependentLayer(layer);
        index.query(index.footprintOf(*shape), kIndexMargin, candidates);
        CopyClasses copies;
        std::vector<int> classes;
        int ownClass = -1;
        for (int pos : candidates) {
            THW_Path* other = shapes[pos];
            if (!eligibleShape(*other) || !shapes.layerVisible(other->FLayerID))
                continue;
            if (other->FLayerID != layer && (independent || shapes.IsIndependentLayer(other->FLayerID)))
                continue;
            const int c = copies.add(pos, *other);
            n.others.push_back(pos);
            classes.push_back(c);
            if (copies.first(c) == pos)
                n.firsts.push_back(pos);
            if (other == shape)
                ownClass = c;
        }
        // On a hidden layer the shape is no candidate, and neither are its copies.
        if (ownClass >= 0) {
            n.ownFirst = copies.first(ownClass);
            for (size_t m = 0; m < n.others.size(); ++m)
                if (classes[m] == ownClass)
                    n.ownPositions.emplace(shapes[n.others[m]], n.others[m]);
        }
        return n;
    };

    for (size_t k = 0; k < changed.size(); ++k) {
        THW_Path* shape = changed[k];
        const int group = groupOf[k];
        Neighbourhood single;
        Neighbourhood* n = &single;
        if (changedCopies.size(group) == 1) {
            single = neighbourhoodOf(shape);
        } else {
            const auto [it, fresh] = kept.try_emplace(group);
            if (fresh)
                it->second = neighbourhoodOf(shape);
            n = &it->second;
        }
        const auto own = n->ownPositions.find(shape);
        const int position = own == n->ownPositions.end() ? -1 : own->second;
        const bool first = position < 0 || position == n->ownFirst;
        for (int pos : first ? n->others : n->firsts)
            if (pos != position)
                addIntersectionsBetween(shape, shapes[pos]);
    }
}

void TIntersections::recomputeAll(const TShapeList& shapes)
{
    Clear();
    ShapeIndex& index = index_->shapes;
    index.rebuild(shapes);

    const int n = shapes.Count();
    CopyClasses copies;
    copies.reserve(static_cast<size_t>(n));
    std::vector<int> classOf(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i)
        if (eligibleType(*shapes[i]))
            classOf[static_cast<size_t>(i)] = copies.add(i, *shapes[i]);

    std::vector<int> candidates;
    std::vector<int> partners;
    // For a class of several copies: the first copies of the classes near it that come after
    // its first, ascending; each later copy meets those that come after itself.
    std::unordered_map<int, std::vector<int>> firstsNear;
    // The shape's records with the first copy it meets of a class, for the class's other copies.
    std::unordered_map<int, TIntersectionList> withClass;
    for (int i = 0; i < n; ++i) {
        const int c = classOf[static_cast<size_t>(i)];
        if (c < 0)
            continue;
        THW_Path* a = shapes[i];
        const bool first = copies.first(c) == i;
        partners.clear();
        if (first) {
            index.query(index.footprintOf(*a), kIndexMargin, candidates);
            std::vector<int>* firsts = copies.size(c) > 1 ? &firstsNear[c] : nullptr;
            for (int j : candidates) {
                const int d = j > i ? classOf[static_cast<size_t>(j)] : -1;
                if (d < 0)
                    continue;
                partners.push_back(j);
                if (firsts && copies.first(d) == j)
                    firsts->push_back(j);
            }
        } else {
            const std::vector<int>& firsts = firstsNear[c];
            partners.assign(std::upper_bound(firsts.begin(), firsts.end(), i), firsts.end());
        }

        if (!withClass.empty())
            withClass.clear();
        for (int j : partners) {
            THW_Path* b = shapes[j];
            if (circlesApart(*a, *b))
                continue;
            const int d = classOf[static_cast<size_t>(j)];
            if (!first || copies.size(d) == 1) {
                for (auto& rec : calcPairIntersections(a, b, &shapes))
                    Add(std::move(rec));
                continue;
            }
            const auto [it, fresh] = withClass.try_emplace(d);
            if (fresh)
                it->second = calcPairIntersections(a, b, &shapes);
            for (const auto& rec : it->second)
                Add(recordWith(*rec, b));
        }
    }
}

bool lineLineCrossing(TPointF p1, TPointF p2, TPointF p3, TPointF p4, TPointF& result)
{
    const double x1 = roundTo4Even(p1.x), y1 = roundTo4Even(p1.y);
    const double x2 = roundTo4Even(p2.x), y2 = roundTo4Even(p2.y);
    const double x3 = roundTo4Even(p3.x), y3 = roundTo4Even(p3.y);
    const double x4 = roundTo4Even(p4.x), y4 = roundTo4Even(p4.y);

    const bool vertical1 = std::fabs(x1 - x2) <= 0.001;
    const bool horizontal1 = std::fabs(y1 - y2) <= 0.001;
    const bool vertical2 = std::fabs(x3 - x4) <= 0.001;
    const bool horizontal2 = std::fabs(y3 - y4) <= 0.001;
    const double s1 = vertical1 ? 0 : (y2 - y1) / (x2 - x1);
    const double s2 = vertical2 ? 0 : (y4 - y3) / (x4 - x3);
    const double b1 = y1 - s1 * x1;
    const double b2 = y3 - s2 * x3;

    if ((vertical1 && vertical2) || (std::fabs(s1 - s2) <= 0.001 && s1 != 0))
        return false;

    double x = 0;
    double y = 0;
    if (horizontal1) {
        y = b1;
        if (vertical2)
            x = (x3 + x4) / 2;
        else if (horizontal2)
            return false;
        else
            x = (b1 - b2) / s2;
    } else if (horizontal2) {
        y = b2;
        x = vertical1 ? (x1 + x2) / 2 : (b2 - b1) / s1;
    } else if (!vertical1) {
        x = vertical2 ? x3 : (b2 - b1) / (s1 - s2);
        y = b1 + s1 * x;
    } else {
        x = x1;
        y = b2 + s2 * x1;
    }
    result = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

TIntersectionList calcPairIntersections(THW_Path* a, THW_Path* b, const TShapeList* shapes, bool extend)
{
    TIntersectionList result;
    if (!a || !b)
        return result;
    if (isType(*a, TShapeKind::Other) || isType(*a, TShapeKind::Text) || isType(*b, TShapeKind::Hole) || isType(*b, TShapeKind::Other) ||
        isType(*b, TShapeKind::Text))
        return result;
    if (shapes && a->FLayerID != b->FLayerID &&
        (shapes->IsIndependentLayer(a->FLayerID) || shapes->IsIndependentLayer(b->FLayerID)))
        return result;

    const bool ellipseA = isType(*a, TShapeKind::Ellipse);
    const bool ellipseB = isType(*b, TShapeKind::Ellipse);
    const EndPoints endsA = endPointsOf(*a);
    const EndPoints endsB = endPointsOf(*b);

    // End points that meet.
    bool matchedA[2] = {false, false};
    bool matchedB[2] = {false, false};
    if (!ellipseA && !ellipseB) {
        for (int i = 0; i < endsA.count; ++i) {
            for (int j = 0; j < endsB.count; ++j) {
                if (near(endsA.pts[i], endsB.pts[j], kTouchDistance)) {
                    result.push_back(makeRecord(endsA.pts[i], a, b, false));
                    matchedA[i] = matchedB[j] = true;
                }
            }
        }
    }
    if (a->FIsDimensionLine || b->FIsDimensionLine || (!extend && !a->doesItIntersectWith(*b)))
        return result;

    // Segment against segment.
    const ProximityLimit limitOfA = ProximityLimit::of(*a, *b);  // on B's segments
    const ProximityLimit limitOfB = ProximityLimit::of(*b, *a);  // on A's segments
    const TRectF boxA = a->getBoundary(false).normalized().inflated(kBoundaryGap, kBoundaryGap);
    const TRectF boxB = b->getBoundary(false).normalized().inflated(kBoundaryGap, kBoundaryGap);
    const bool lineA = isType(*a, TShapeKind::Line);
    const bool lineB = isType(*b, TShapeKind::Line);
    // B's segments that pass B's own filters, taken once rather than for every segment of A.
    struct Segment {
        TPointF start, end;
        SegmentRange range;
        size_t index;  // of its end in B's path
    };
    std::vector<Segment> segmentsB;
    const auto& ptsB = b->FData.points();
    for (size_t j = 1; j < ptsB.size(); ++j) {
        const TPointF t0 = ptsB[j - 1].Point;
        const TPointF t1 = ptsB[j].Point;
        if (!limitOfA.admits(t0, t1) || t0 == t1 || ptsB[j].Kind != TPathPointKind::LineTo)
            continue;
        if (!extend && lineB && sameOuterSide(t0, t1, boxA))
            continue;
        const SegmentRange range(t0, t1);
        // A range with NaN meets nothing; left in, it could hide the rest of its run.
        if (!extend && !range.overlaps(range))
            continue;
        segmentsB.push_back({t0, t1, range, j});
    }

    // Runs of consecutive segments lie close together; a run (or all of B) whose ranges miss
    // A's segment is passed over at once. Runs keep the segments in order, and with them which of two
    // candidates at the same rounded point comes first.
    constexpr size_t kRun = 16;
    std::vector<SegmentRange> runs;
    for (size_t k = 0; k < segmentsB.size(); k += kRun) {
        SegmentRange r = segmentsB[k].range;
        for (size_t m = k + 1; m < std::min(k + kRun, segmentsB.size()); ++m)
            r.unite(segmentsB[m].range);
        runs.push_back(r);
    }
    std::optional<SegmentRange> allOfB;
    for (const SegmentRange& r : runs) {
        if (!allOfB)
            allOfB = r;
        else
            allOfB->unite(r);
    }

    const auto& ptsA = a->FData.points();
    TIntersectionList candidates;
    for (size_t i = 1; i < ptsA.size() && !segmentsB.empty(); ++i) {
        if (!limitOfB.admits(ptsA[i - 1].Point, ptsA[i].Point) || ptsA[i].Kind != TPathPointKind::LineTo)
            continue;
        const TPointF s0 = roundPointTo4Even(ptsA[i - 1].Point);
        const TPointF s1 = roundPointTo4Even(ptsA[i].Point);
        // The box rejections stand in for the range check, so extended lines skip them too:
        // otherwise two lines could never be extended to a crossing beyond either of them.
        if (near(s0, s1, kBoundaryGap) || (!extend && lineA && sameOuterSide(s0, s1, boxB)))
            continue;
        const SegmentRange rangeA(s0, s1);
        if (!extend && !rangeA.overlaps(*allOfB))
            continue;
        for (size_t k = 0; k < segmentsB.size(); ++k) {
            if (!extend && k % kRun == 0 && !rangeA.overlaps(runs[k / kRun])) {
                k += kRun - 1;
                continue;
            }
            const Segment& seg = segmentsB[k];
            // Every candidate lies in both ranges, so apart ranges cannot give one.
            if (!extend && !rangeA.overlaps(seg.range))
                continue;
            const TPointF t0 = seg.start;
            const TPointF t1 = seg.end;
            TPointF c;
            // A vertex of both outlines, by its place in each path.
            std::optional<std::pair<size_t, size_t>> shared;
            if (const bool s0OnT0 = roundEqual(s0, t0); s0OnT0 || roundEqual(s0, t1)) {
                c = s0;
                shared.emplace(i - 1, s0OnT0 ? seg.index - 1 : seg.index);
            } else if (const bool s1OnT0 = roundEqual(s1, t0); s1OnT0 || roundEqual(s1, t1)) {
                c = s1;
                shared.emplace(i, s1OnT0 ? seg.index - 1 : seg.index);
            } else if (!lineLineCrossing(s0, s1, t0, t1, c)) {
                continue;
            }
            if (!extend && !(rangeA.contains(c) && seg.range.contains(c)))
                continue;
            if (shared && insideSharedStretch(ptsA, shared->first, ptsB, shared->second))
                continue;
            if (std::any_of(candidates.begin(), candidates.end(),
                            [c](const auto& r) { return roundEqual(r->FPoint, c); }))
                continue;
            const bool touching = roundEqualToAny(c, endsA) && roundEqualToAny(c, endsB);
            candidates.push_back(makeRecord(c, a, b, !touching));
        }
    }
    for (auto& cand : candidates)
        if (!nearAnyRecord(result, cand->FPoint, kTouchDistance))
            result.push_back(std::move(cand));

    // End points lying on a vertex of the other outline.
    if (!ellipseA) {
        for (int i = 0; i < endsA.count; ++i) {
            const TPointF p = endsA.pts[i];
            if (!matchedA[i] && nearDrawnPoint(b->FData, p) && !nearAnyRecord(result, p, kTouchDistance))
                result.push_back(makeRecord(p, a, b, false));
        }
    }
    if (!ellipseB) {
        for (int j = 0; j < endsB.count; ++j) {
            const TPointF p = endsB.pts[j];
            if (!matchedB[j] && nearDrawnPoint(a->FData, p) && !nearAnyRecord(result, p, kTouchDistance))
                result.push_back(makeRecord(p, a, b, false));
        }
    }
    return result;
}

}  // namespace hw
