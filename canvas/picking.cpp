#include "canvas/picking.h"

#include <cmath>
#include <numbers>

#include "canvas/view.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"

namespace hw {

namespace {

// Hit-test reach in pixels along each axis.
constexpr float kWideReach = 7;
constexpr float kNearestReach = 10;
constexpr float kNormalReach = 4;

double distance(TPointF a, TPointF b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// From p to the segment a-b; to the nearer end when the foot of the perpendicular misses it.
double distanceToSegment(TPointF p, TPointF a, TPointF b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0)
        return distance(p, a);
    const double t = ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / length2;
    if (t <= 0)
        return distance(p, a);
    if (t >= 1)
        return distance(p, b);
    return std::fabs((double(p.x) - a.x) * dy - (double(p.y) - a.y) * dx) / std::sqrt(length2);
}

bool isClosedOther(const THW_Path& s)
{
    if (s.FShapeType != TShapeKind::Other)
        return false;
    const auto& pts = s.FData.points();
    return !pts.empty() && pts.back().Kind == TPathPointKind::Close;
}

bool considered(const TPickScene& scene, const THW_Path& s, bool allLayers)
{
    if (!scene.shapes.layerVisible(s.FLayerID))
        return false;
    if (!scene.pallet.isShapeVisible(s) && s.FCatalogGUID.isEmpty())
        return false;
    if (!allLayers && s.FLayerID != scene.activeLayer)
        return false;
    return !scene.leatherSimulatorTool || isClosedOther(s);
}

// The points a shape offers to the snap search.
void snapCandidates(const THW_Path& s, bool bezierQuarters, std::vector<TPointF>& out)
{
    out.clear();
    switch (s.FShapeType) {
    case TShapeKind::Other:
        return;
    case TShapeKind::Text:
        if (s.FTextRadius > 0)
            out.push_back(s.FStartPt + TPointF(s.FTextRadius, 0));
        return;
    case TShapeKind::Bezier: {
        out = s.getControlPoints(true, false, false);
        const std::vector<TPointF> more = s.getControlPoints(false, false, bezierQuarters);
        out.insert(out.end(), more.begin(), more.end());
        return;
    }
    case TShapeKind::Dot:
    case TShapeKind::Hole:
        // Their control point, without a list made for each of the many holes.
        out.push_back(s.FCenter);
        return;
    case TShapeKind::Line:
    case TShapeKind::Arc:
    case TShapeKind::Ellipse:
        out = s.getControlPoints(true, false, false);
        return;
    }
}

// Where a shape can be hit or snapped to: every point of its path data (the boundary leaves out
// the end of a curve that a straight edge leaves), the boundary a text or template is hit inside,
// and its snap candidates, which hold the centre of a dot, hole or ellipse. Fields a kind does
// not use stay out: a hole's unused end point lies at the origin, and would stretch every
// hole's footprint to it.
std::optional<TRectF> pickFootprint(THW_Path& s)
{
    TPointBounds bounds;
    if (s.FShapeType == TShapeKind::Text || s.FShapeType == TShapeKind::Other) {
        const TRectF inside = s.boundary().normalized();
        bounds.add(inside.topLeft());
        bounds.add(inside.bottomRight());
    }
    for (const TPathPoint& p : s.FData.points())
        bounds.add(p.Point);
    // Kept between calls: a rebuild measures every shape, most of them holes with one candidate.
    thread_local std::vector<TPointF> points;
    snapCandidates(s, true, points);
    for (const TPointF p : points)
        bounds.add(p);
    if (bounds.empty())
        return TRectF(s.FCenter, s.FCenter);  // nothing to hit or snap to
    const TRectF& r = bounds.rect();
    if (!std::isfinite(r.Left) || !std::isfinite(r.Top) || !std::isfinite(r.Right) || !std::isfinite(r.Bottom))
        return std::nullopt;
    return r;
}

// The list positions to visit, ascending.
void candidatePositions(const TShapeList& shapes, TPickIndex* index, TPointF p, float margin,
                        std::vector<int>& positions)
{
    if (index) {
        index->near(shapes, p, margin, positions);
        return;
    }
    positions.resize(static_cast<size_t>(shapes.Count()));
    for (int i = 0; i < shapes.Count(); ++i)
        positions[static_cast<size_t>(i)] = i;
}

// Holes and dots are most of a stitched pattern, and tiny: cells sized by them would spread every
// outline over hundreds of cells and make each rebuild slow.
bool sizesCells(const THW_Path& s)
{
    return s.FShapeType != TShapeKind::Hole && s.FShapeType != TShapeKind::Dot;
}

}  // namespace

TPickIndex::TPickIndex() : index_(pickFootprint, sizesCells) {}

void TPickIndex::invalidate()
{
    // The next query measures every shape anyway, so a finished drag's marks go too; kept, the
    // shapes would be measured again at every query from now on.
    if (marked_) {
        index_ = ShapeIndex(pickFootprint, sizesCells);
        marked_ = false;
        return;
    }
    index_.invalidate();
}

void TPickIndex::markChanging(const THW_Path* shape)
{
    index_.markChanging(shape);
    marked_ = true;
}

void TPickIndex::near(const TShapeList& shapes, TPointF point, float margin, std::vector<int>& positions)
{
    index_.sync(shapes);
    positions.clear();
    index_.query(TRectF(point, point), margin, positions);
}

float hitTolerance(const TViewState& view, bool wide, bool nearestOnly)
{
    const float c = wide ? kWideReach : nearestOnly ? kNearestReach : kNormalReach;
    return c * std::numbers::sqrt2_v<float> / view.FScale.x;
}

std::vector<THW_Path*> hitTest(const TPickScene& scene, TPickIndex* index, TPointF point, TPointF snapped, bool wide,
                               bool allLayers, bool insides, bool nearestOnly)
{
    const float t = hitTolerance(scene.view, wide, nearestOnly);
    std::vector<int> positions;
    candidatePositions(scene.shapes, index, point, t, positions);

    std::vector<THW_Path*> hits;
    THW_Path* nearest = nullptr;
    double nearestDistance = 0;
    int nearestSegment = 0;
    const auto compete = [&](THW_Path* s, double d, std::optional<int> segment) {
        if (nearest && d >= nearestDistance)
            return;
        nearest = s;
        nearestDistance = d;
        nearestSegment = segment.value_or(s->FClickedPathIndex);
    };

    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        THW_Path* s = scene.shapes[*it];
        if (!considered(scene, *s, allLayers))
            continue;
        const auto& pts = s->FData.points();
        bool hit = false;
        double best = 0;
        int bestSegment = 0;
        for (size_t i = 1; i < pts.size(); ++i) {
            if (pts[i].Kind != TPathPointKind::LineTo)
                continue;
            const double d = distanceToSegment(point, pts[i - 1].Point, pts[i].Point);
            if (d < t && (!hit || d < best)) {
                hit = true;
                best = d;
                bestSegment = static_cast<int>(i);
            }
        }
        if (hit) {
            compete(s, best, bestSegment);
        } else {
            switch (s->FShapeType) {
            case TShapeKind::Dot:
            case TShapeKind::Hole:
                if (const double d = distance(point, s->FCenter); d < t) {
                    hit = true;
                    compete(s, d, std::nullopt);
                }
                break;
            case TShapeKind::Ellipse:
                hit = s->FCenter == point;
                break;
            case TShapeKind::Other:
                hit = insides && s->isAPointInsideShape(point);
                break;
            case TShapeKind::Text:
                hit = s->isAPointInsideShape(point);
                break;
            case TShapeKind::Line:
            case TShapeKind::Bezier:
            case TShapeKind::Arc:
                break;
            }
        }
        if (hit)
            hits.push_back(s);
    }
    if (nearest)
        nearest->FClickedPathIndex = nearestSegment;

    if (nearestOnly && hits.size() > 1) {
        std::erase_if(hits, [&](const THW_Path* s) {
            return s != nearest && !(s->FStartPt == snapped) && !(s->FEndPt == snapped);
        });
    }
    return hits;
}

std::optional<TPointF> findSnapTarget(const TPickScene& scene, TPickIndex* index, TPointF mouse, float radiusPixels,
                                      bool skipSelected, bool skipHoles)
{
    const double radius = radiusPixels / scene.view.FScale.x;
    std::optional<TPointF> best;
    double bestDistance = 0;
    // Most candidates are far off along one axis, which is cheaper to see than their distance.
    const auto outside = [&](TPointF c, double within) {
        return std::fabs(double(c.x) - mouse.x) > within || std::fabs(double(c.y) - mouse.y) > within;
    };
    const auto offer = [&](TPointF c, double within) {
        if (outside(c, within))
            return;
        const double d = distance(c, mouse);
        if (d > 0 && d <= within && (!best || d < bestDistance)) {
            best = c;
            bestDistance = d;
        }
    };
    const auto skipped = [&](const THW_Path& s) {
        return (skipSelected && s.FSelected) || (skipHoles && s.FShapeType == TShapeKind::Hole) ||
               s.FShapeType == TShapeKind::Other;
    };
    // The snap points compete right after the first shape that is not skipped (or alone); only
    // they need it found.
    const bool hasSnapPoints = scene.snapPoints && !scene.snapPoints->empty();
    int first = 0;
    while (hasSnapPoints && first < scene.shapes.Count() && skipped(*scene.shapes[first]))
        ++first;
    bool snapPointsOffered = !hasSnapPoints;
    const auto offerSnapPoints = [&] {
        snapPointsOffered = true;
        for (const TPointF p : *scene.snapPoints)
            offer(p, radius);
    };

    std::vector<int> positions;
    candidatePositions(scene.shapes, index, mouse, static_cast<float>(radius), positions);
    std::vector<TPointF> candidates;
    for (const int i : positions) {
        if (i > first && !snapPointsOffered)
            offerSnapPoints();
        const THW_Path& s = *scene.shapes[i];
        if (skipped(s))
            continue;
        snapCandidates(s, !(scene.shapesDragging && s.FSelected), candidates);
        for (const TPointF c : candidates)
            offer(c, radius);
    }
    if (!snapPointsOffered)
        offerSnapPoints();

    for (const auto& ict : scene.intersections) {
        if (outside(ict->FPoint, radius))
            continue;
        const bool selectedPair =
            (ict->FPath1 && ict->FPath1->FSelected) || (ict->FPath2 && ict->FPath2->FSelected);
        if (!(skipSelected && selectedPair))
            offer(ict->FPoint, radius);
    }
    if (scene.stitchIntersections)
        for (const TPointF p : *scene.stitchIntersections)
            offer(p, radius);

    if (!best && scene.mandalaCentre)
        offer(*scene.mandalaCentre, radius);
    else if (!best && scene.gridNodes)
        offer(nearestGridNode(scene.view, mouse), scene.shapesDragging ? radius / 3 : radius);
    for (const TPointF p : scene.mandalaGuidePoints)
        offer(p, radius);
    return best;
}

std::vector<TPointF> tangentPointsToCircle(TPointF from, TPointF centre, float radius)
{
    const double dx = double(from.x) - centre.x;
    const double dy = double(from.y) - centre.y;
    const double d2 = dx * dx + dy * dy;
    const double r = radius;
    if (!(r > 0) || d2 <= r * r)
        return {};
    // The touching points lie where the circle meets the circle over centre-from as diameter.
    const double a = r * r / d2;
    const double h = r * std::sqrt(d2 - r * r) / d2;
    const TPointF base(static_cast<float>(centre.x + a * dx), static_cast<float>(centre.y + a * dy));
    const TPointF offset(static_cast<float>(-h * dy), static_cast<float>(h * dx));
    return {base + offset, base - offset};
}

}  // namespace hw
