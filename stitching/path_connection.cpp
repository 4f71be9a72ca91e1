/*
 * Finds the shortest way along the drawing between two points. dpConnect builds an Index of
 * carrier ends and crossings. dpConnectAddJoints then walks the drawing from the start, making a
 * vertex at each end, crossing or on-outline point it reaches and a joint for each stretch between
 * two vertices. checkJoints lists each joint at both vertices, and a first-in-first-out queue
 * spreads shortest distances, each vertex keeping the joint it was best reached by. routeJoints
 * follows that chain back, and routeOutline and pointAtDistance lay the route out; vertices and
 * joints last until the next dpConnect.
 */
#include "stitching/path_connection.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/path_data.h"
#include "model/shape_list.h"

namespace hw {

namespace {

// Used only by the last-resort on-outline test in connectionPointsAt and the box it checks first.
constexpr float kOnPathTolerance = 0.1f;
// Bucket size of the end-point grid; any size well above the tolerance keeps lookups to four
// buckets.
constexpr double kCellSize = 1.0;
// Coordinates beyond this (20 km) or not finite cannot be keyed; such points never join.
constexpr double kMaxKeyed = 2.0e9;

bool isNear(TPointF a, TPointF b)
{
    return distanceBetween(a, b) <= kConnectionTolerance;
}

// Only these shapes have end points that are ends of their outline. A circle's stored end
// points are its centre and a corner of its box, a free outline's those of its box, a dot has
// none: routing along them would measure between points that are not on the drawing.
bool isCarrier(const THW_Path* s)
{
    return s != nullptr && isOpenCurve(s->FShapeType);
}

bool isAtEnd(const THW_Path* s, TPointF p)
{
    return s != nullptr && (isNear(s->FStartPt, p) || isNear(s->FEndPt, p));
}

std::uint64_t packKey(double x, double y)
{
    // The value goes through int32 so that negative values keep their two's-complement bits;
    // callers keep values below 2e9, which fits. x goes in the high half, y in the low half.
    const auto ux = static_cast<std::uint32_t>(static_cast<std::int32_t>(x));
    const auto uy = static_cast<std::uint32_t>(static_cast<std::int32_t>(y));
    return (std::uint64_t(ux) << 32) | uy;
}

// Points with the same key are the same vertex: both coordinates agree at 0.01 mm, the way
// roundEqual compares them.
std::optional<std::uint64_t> vertexKey(TPointF p)
{
    // Hundredths of a millimetre: (1.234, 5.678) keys as 123 and 568. The negated test also
    // rejects NaN and infinities.
    const double x = std::round(double(p.x) * 100.0);
    const double y = std::round(double(p.y) * 100.0);
    if (!(std::fabs(x) < kMaxKeyed && std::fabs(y) < kMaxKeyed))
        return std::nullopt;
    return packKey(x, y);
}

std::optional<std::uint64_t> cellKey(double x, double y)
{
    // floor, not truncation, so -0.5 falls in cell -1 and 0.5 in cell 0, and the cell about zero
    // is no wider than the others.
    const double cx = std::floor(x / kCellSize);
    const double cy = std::floor(y / kCellSize);
    if (!(std::fabs(cx) < kMaxKeyed && std::fabs(cy) < kMaxKeyed))
        return std::nullopt;
    return packKey(cx, cy);
}

TPointF roundedPoint(TPointF p)
{
    // Vertices store their point at 0.01 mm, matching the key they are filed under.
    return {static_cast<float>(roundTo2(p.x)), static_cast<float>(roundTo2(p.y))};
}

struct OutlinePosition {
    size_t interval = 0;
    double along = 0;  // from the start of the outline
};

// The first piece of the outline that holds p (the piece is at least as long as p's distance to
// either of its ends) and p's position along the outline there.
std::optional<OutlinePosition> locate(const std::vector<TRectF>& intervals, TPointF p)
{
    // Example: pieces (0,0)-(10,0) and (10,0)-(10,5) with p=(10,3). The first piece is shorter
    // than p's 10.44 to its start, but the second holds p, giving interval 1 at 10+3 = 13.
    double running = 0;
    for (size_t i = 0; i < intervals.size(); ++i) {
        const TPointF a = intervals[i].topLeft();
        const TPointF b = intervals[i].bottomRight();
        const float len = distanceBetween(a, b);
        if (len >= distanceBetween(p, a) && len >= distanceBetween(p, b))
            return OutlinePosition{i, running + distanceBetween(a, p)};
        running += len;
    }
    return std::nullopt;
}

double totalOf(const std::vector<TRectF>& intervals)
{
    double total = 0;
    for (const TRectF& r : intervals)
        total += distanceBetween(r.topLeft(), r.bottomRight());
    return total;
}

// The outline as one polyline.
std::vector<TPointF> polylineOf(const std::vector<TRectF>& intervals)
{
    std::vector<TPointF> pts;
    pts.reserve(intervals.size() + 1);
    for (const TRectF& r : intervals) {
        // Adjacent pieces share a point, which is kept once; a gap between pieces keeps both
        // points.
        if (pts.empty() || !(pts.back() == r.topLeft()))
            pts.push_back(r.topLeft());
        pts.push_back(r.bottomRight());
    }
    return pts;
}

bool runsEndToEnd(const THW_Path& s, TPointF f, TPointF t)
{
    return (isNear(f, s.FStartPt) && isNear(t, s.FEndPt)) || (isNear(f, s.FEndPt) && isNear(t, s.FStartPt));
}

bool endsAt(const TJointInfo& k, const TRouteVertex* v)
{
    return k.vertexAt(0) == v || k.vertexAt(1) == v;
}

// k joins the same vertices as l: taking it would walk the edge just arrived by back again.
bool hasBothEnds(const TJointInfo& k, const TJointInfo& l)
{
    return endsAt(k, l.vertexAt(0)) && endsAt(k, l.vertexAt(1));
}

}  // namespace

float calcPathLen(const THW_Path& S, TPointF F, TPointF T)
{
    // A line's length is the straight distance. For other shapes, positions along the outline are
    // subtracted: F at 13 and T at 3 give 10. A point not found counts as position 0. When neither
    // point is found, or both positions coincide, the whole outline length is given.
    if (S.FShapeType == TShapeKind::Line)
        return distanceBetween(F, T);
    const std::vector<TRectF> intervals = S.getIntervals(false);
    const double total = totalOf(intervals);
    if (runsEndToEnd(S, F, T))
        return static_cast<float>(total);

    const std::optional<OutlinePosition> at = locate(intervals, F);
    const std::optional<OutlinePosition> to = locate(intervals, T);
    double from = 0;
    double until = 0;
    if (!at && !to) {
        from = until = total;
    } else {
        from = at ? at->along : 0;
        until = to ? to->along : 0;
    }
    if ((from == 0 && until == 0) || from == until)
        return static_cast<float>(total);
    return static_cast<float>(std::fabs(from - until));
}

// ---------------------------------------------------------------------------------------------
// Joints

void TJointInfo::SetJoint(const TConnectionPointInfo& first, const TConnectionPointInfo& second)
{
    // FPath comes from the arrival, which is the shape the stretch runs along; the departure may
    // be a crossing whose FPath is only its first shape.
    FPoints = {first, second};
    FPath = second.FPath;
}

TPointF TJointInfo::getOpponent(TPointF pt) const
{
    // A point matching neither end at 0.01 mm gives the first end.
    return roundEqual(pt, FPoints[0].FPoint) ? FPoints[1].FPoint : FPoints[0].FPoint;
}

bool TJointInfo::hasPoint(const THW_Path* shape, TPointF pt) const
{
    return FPath == shape && (isNear(FPoints[0].FPoint, pt) || isNear(FPoints[1].FPoint, pt));
}

std::vector<TPointF> TJointInfo::outlinePoints() const
{
    const TPointF f = FPoints[0].FPoint;
    const TPointF t = FPoints[1].FPoint;
    // A line, or a joint without a shape, is just its chord.
    if (FPath == nullptr || FPath->FShapeType == TShapeKind::Line)
        return {f, t};

    const std::vector<TRectF> intervals = FPath->getIntervals(false);
    if (isNear(f, FPath->FStartPt) && isNear(t, FPath->FEndPt))
        return polylineOf(intervals);
    if (isNear(f, FPath->FEndPt) && isNear(t, FPath->FStartPt)) {
        std::vector<TPointF> pts = polylineOf(intervals);
        std::reverse(pts.begin(), pts.end());
        return pts;
    }

    const std::optional<OutlinePosition> at = locate(intervals, f);
    const std::optional<OutlinePosition> to = locate(intervals, t);
    // An end not found on the outline falls back to the chord.
    if (!at || !to)
        return {f, t};
    std::vector<TPointF> pts{f};
    // Going forward, this adds the end of each piece from f's piece up to the one before t's.
    // Going backward, it adds the start of each piece from f's down to the one after t's: from
    // interval 2 back to 0 that is the starts of pieces 2 and 1.
    if (at->along <= to->along) {
        for (size_t i = at->interval; i < to->interval; ++i)
            pts.push_back(intervals[i].bottomRight());
    } else {
        for (size_t i = at->interval; i > to->interval; --i)
            pts.push_back(intervals[i].topLeft());
    }
    pts.push_back(t);
    return pts;
}

std::unique_ptr<THW_Path> TJointInfo::getActualPath() const
{
    if (FPath == nullptr)
        return nullptr;
    // The caller owns the copy. A joint spanning the whole shape keeps the shape's own outline.
    std::unique_ptr<THW_Path> copy = FPath->createCopy();
    if (runsEndToEnd(*FPath, FPoints[0].FPoint, FPoints[1].FPoint))
        return copy;
    // A piece of a curve follows the curve, not the chord between its ends.
    const std::vector<TPointF> pts = outlinePoints();
    copy->FData.Clear();
    copy->FData.MoveTo(pts.front());
    for (size_t i = 1; i < pts.size(); ++i)
        copy->FData.LineTo(pts[i]);
    // Once FData is replaced, the bounds must be recomputed to match it.
    copy->resetBoundary();
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Network

// Lookups for one build: which shapes end near a point, which crossings lie at a point, and
// the crossings at the goal. Made afresh per build because the document changes between them.
struct TVertexNetwork::Index {
    const TShapeList* shapes = nullptr;
    // Maps a cell key to indices of carriers with an end in that cell; a shape whose ends share a
    // cell is listed once.
    std::unordered_map<std::uint64_t, std::vector<int>> endCells;
    // Crossings filed by vertex key, so a lookup finds exactly those at the same 0.01 mm point.
    std::unordered_map<std::uint64_t, std::vector<TIntersection*>> crossings;
    // Crossings within the connection tolerance of the goal; empty when there is no goal.
    std::vector<TIntersection*> goalCrossings;

    Index(const TShapeList& list, const TIntersections& intersections, std::optional<TPointF> goal)
        : shapes(&list)
    {
        endCells.reserve(static_cast<size_t>(list.Count()) * 2);
        for (int i = 0; i < list.Count(); ++i) {
            const THW_Path* s = list[i];
            if (!isCarrier(s))
                continue;
            const std::optional<std::uint64_t> a = cellKey(s->FStartPt.x, s->FStartPt.y);
            const std::optional<std::uint64_t> b = cellKey(s->FEndPt.x, s->FEndPt.y);
            if (a)
                endCells[*a].push_back(i);
            if (b && b != a)
                endCells[*b].push_back(i);
        }
        for (const auto& item : intersections) {
            TIntersection* ict = item.get();
            if (const std::optional<std::uint64_t> k = vertexKey(ict->FPoint))
                crossings[*k].push_back(ict);
            if (goal && isNear(ict->FPoint, *goal))
                goalCrossings.push_back(ict);
        }
    }

    // Indices of the shapes with an end within the tolerance of p, in list order.
    std::vector<int> shapesEndingNear(TPointF p) const
    {
        std::vector<int> found;
        // The search box reaches past the tolerance so that an end just over a cell border is
        // still found; isNear decides afterwards.
        constexpr double reach = 1.5 * kConnectionTolerance;
        const double x0 = std::floor((double(p.x) - reach) / kCellSize);
        const double x1 = std::floor((double(p.x) + reach) / kCellSize);
        const double y0 = std::floor((double(p.y) - reach) / kCellSize);
        const double y1 = std::floor((double(p.y) + reach) / kCellSize);
        if (!(std::fabs(x0) < kMaxKeyed && std::fabs(x1) < kMaxKeyed && std::fabs(y0) < kMaxKeyed &&
              std::fabs(y1) < kMaxKeyed))
            return found;
        for (double cx = x0; cx <= x1; ++cx) {
            for (double cy = y0; cy <= y1; ++cy) {
                const auto it = endCells.find(packKey(cx, cy));
                if (it != endCells.end())
                    found.insert(found.end(), it->second.begin(), it->second.end());
            }
        }
        // A shape with ends in two scanned cells appears twice; sorting and unique drop the copy
        // and restore list order.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // A crossing on s at the goal, other than at `from`, ends a joint along s at the goal.
    bool hasIntersectionGoal(const THW_Path* s, TPointF from) const
    {
        return std::any_of(goalCrossings.begin(), goalCrossings.end(), [&](const TIntersection* ict) {
            // The crossing must lie on s and not be where the joint leaves from.
            return (ict->FPath1 == s || ict->FPath2 == s) && !isNear(ict->FPoint, from);
        });
    }
};

// Only pointers are kept, so the shape list and intersections must outlive the network; they are
// read afresh at each dpConnect.
TVertexNetwork::TVertexNetwork(const TShapeList& APathList, const TIntersections& AIntersections)
    : FPathList(&APathList), FIntersections(&AIntersections)
{
}

TVertexNetwork::~TVertexNetwork() = default;

void TVertexNetwork::clearAll()
{
    FVertexQueue.clear();
    FStartVertex = nullptr;
    FEndVertex = nullptr;
    jointsByShape_.clear();
    vertexIndex_.clear();
    // Vertices hold pointers to joints, so both go together.
    vertices_.clear();
    FJoints.clear();
}

// Any point rounding to the same hundredths finds the vertex; a point that cannot be keyed finds
// none.
TRouteVertex* TVertexNetwork::GetVertex(TPointF Pt) const
{
    const std::optional<std::uint64_t> key = vertexKey(Pt);
    if (!key)
        return nullptr;
    const auto it = vertexIndex_.find(*key);
    return it == vertexIndex_.end() ? nullptr : it->second;
}

TRouteVertex* TVertexNetwork::takeOrMakeVertex(TPointF P)
{
    // try_emplace files a null first and fills it only for a new key, so a second point at the
    // same 0.01 mm returns the existing vertex.
    const std::uint64_t key = *vertexKey(P);  // callers only pass keyed points
    const auto [it, made] = vertexIndex_.try_emplace(key, nullptr);
    if (made) {
        vertices_.push_back(std::make_unique<TRouteVertex>());
        vertices_.back()->FPoint = roundedPoint(P);
        it->second = vertices_.back().get();
    }
    return it->second;
}

std::vector<TConnectionPointInfo> TVertexNetwork::searchEdgeAndIntersections(TPointF P) const
{
    // Builds a whole Index for one lookup, without a goal.
    const Index index(*FPathList, *FIntersections, std::nullopt);
    return connectionPointsAt(P, index);
}

std::vector<TConnectionPointInfo> TVertexNetwork::connectionPointsAt(TPointF P, const Index& index) const
{
    std::vector<TConnectionPointInfo> points;
    const TShapeList& shapes = *index.shapes;
    // Start is tested before end, so a shape with both ends near P gives one point, as its start.
    for (int i : index.shapesEndingNear(P)) {
        THW_Path* s = shapes[i];
        if (isNear(s->FStartPt, P))
            points.push_back({s, true, false, nullptr, P});
        else if (isNear(s->FEndPt, P))
            points.push_back({s, false, true, nullptr, P});
    }

    if (const std::optional<std::uint64_t> key = vertexKey(P)) {
        const auto it = index.crossings.find(*key);
        if (it != index.crossings.end()) {
            for (TIntersection* ict : it->second) {
                // Where both shapes end here the end points already connect them.
                if (isAtEnd(ict->FPath1, P) && isAtEnd(ict->FPath2, P))
                    continue;
                // Recorded against FPath1 only, but it carries the crossing, from which the walk
                // takes both shapes.
                points.push_back({ict->FPath1, false, false, ict, P});
            }
        }
    }

    // The on-outline search runs only when P is no end or crossing, such as a start point inside a
    // shape.
    if (points.empty()) {
        for (int i = 0; i < shapes.Count(); ++i) {
            THW_Path* s = shapes[i];
            if (!isCarrier(s))
                continue;
            // The inflated box is a cheap test before isOnPath.
            const TRectF box = s->getMinMaxRect().inflated(2 * kOnPathTolerance, 2 * kOnPathTolerance);
            if (!box.contains(P))
                continue;
            int interval = -1;
            if (s->isOnPath(P, interval, kOnPathTolerance))
                points.push_back({s, false, false, nullptr, P});
        }
    }
    return points;
}

void TVertexNetwork::dpConnectAddJoints(TPointF P, TPointF G, const Index& index)
{
    // Depth first as the drawing is followed; kept on an explicit stack because an outline of
    // thousands of shapes in a row would otherwise nest as deep.
    struct Task {
        TConnectionPointInfo from;
        THW_Path* shape = nullptr;
        TPointF target;
    };
    struct Frame {
        TRouteVertex* vertex = nullptr;
        std::vector<Task> tasks;
        size_t next = 0;
    };
    std::vector<Frame> stack;

    const auto enter = [&](TPointF at) {
        Frame frame;
        frame.vertex = takeOrMakeVertex(at);
        for (const TConnectionPointInfo& c : connectionPointsAt(at, index)) {
            if (c.FIntersection != nullptr) {
                // A crossing leads to both ends of both shapes, up to four tasks.
                for (THW_Path* s : {c.FIntersection->FPath1, c.FIntersection->FPath2}) {
                    if (!isCarrier(s))
                        continue;
                    frame.tasks.push_back({c, s, s->FStartPt});
                    frame.tasks.push_back({c, s, s->FEndPt});
                }
            } else if (!isCarrier(c.FPath)) {
                continue;
            } else if (c.FIsStartPt) {
                frame.tasks.push_back({c, c.FPath, c.FPath->FEndPt});
            } else if (c.FIsEndPt) {
                frame.tasks.push_back({c, c.FPath, c.FPath->FStartPt});
            } else {
                // From the middle of a shape both ways lead on; the farther end first.
                const TPointF st = c.FPath->FStartPt;
                const TPointF ep = c.FPath->FEndPt;
                const bool startFarther = distanceBetween(at, st) > distanceBetween(at, ep);
                frame.tasks.push_back({c, c.FPath, startFarther ? st : ep});
                frame.tasks.push_back({c, c.FPath, startFarther ? ep : st});
            }
        }
        stack.push_back(std::move(frame));
    };

    enter(P);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.tasks.size()) {
            stack.pop_back();
            continue;
        }
        // The task is copied because enter pushes a new frame, which can move the stack and leave
        // `top` dangling.
        const Task task = top.tasks[top.next++];
        TRouteVertex* const vertex = top.vertex;
        const TPointF from = task.from.FPoint;

        // When a crossing at the goal lies on this shape, the stretch stops at the goal, so the
        // goal becomes a vertex even though it is no end of the shape.
        const TPointF to = index.hasIntersectionGoal(task.shape, from) ? G : task.target;
        if (!vertexKey(to))
            continue;
        std::vector<TJointInfo*>& along = jointsByShape_[task.shape];
        // A joint along the same shape between the same two points means the stretch was already
        // walked, from either end. This check is what ends the walk around loops.
        const bool known = std::any_of(along.begin(), along.end(), [&](const TJointInfo* j) {
            return j->hasPoint(task.shape, from) && j->hasPoint(task.shape, to);
        });
        if (known)
            continue;

        TConnectionPointInfo arrival;
        arrival.FPath = task.shape;
        // Start is preferred when both ends of the shape meet at `to`; a goal inside the shape is
        // neither.
        arrival.FIsStartPt = isNear(task.shape->FStartPt, to);
        arrival.FIsEndPt = !arrival.FIsStartPt && isNear(task.shape->FEndPt, to);
        arrival.FPoint = to;

        auto joint = std::make_unique<TJointInfo>();
        joint->SetJoint(task.from, arrival);
        joint->FLength = calcPathLen(*task.shape, from, to);
        // For now the joint is listed only at its departure vertex; checkJoints adds the other end
        // once all vertices exist.
        vertex->FJoints.push_back(joint.get());
        along.push_back(joint.get());
        FJoints.push_back(std::move(joint));
        enter(to);  // `top` is not used past this point
    }
}

void TVertexNetwork::checkJoints()
{
    for (const std::unique_ptr<TJointInfo>& j : FJoints) {
        // Both points were keyed during the walk, so their vertices exist. A joint whose two ends
        // share one vertex is listed there once.
        TRouteVertex* first = GetVertex(j->FPoints[0].FPoint);
        TRouteVertex* second = GetVertex(j->FPoints[1].FPoint);
        j->vertices_ = {first, second};
        // The joint is already listed at the vertex it was made from.
        if (second != first)
            second->FJoints.push_back(j.get());
    }
}

bool TVertexNetwork::reached(const TRouteVertex* V) const
{
    // A joint of no length leaves FMinDist at 0, so the best joint tells, not the distance.
    return V != nullptr && (V == FStartVertex || V->FMinDistJoint != nullptr);
}

void TVertexNetwork::addToQueue(TRouteVertex* V, const TJointInfo* leftOut)
{
    for (TJointInfo* k : V->FJoints) {
        if (k == leftOut)
            continue;
        const int farEnd = k->vertices_[0] == V ? 1 : 0;
        TRouteVertex* far = k->vertices_[static_cast<size_t>(farEnd)];
        // The start is never queued again, so its distance stays 0.
        if (far == FStartVertex)
            continue;
        if (leftOut != nullptr && hasBothEnds(*k, *leftOut))
            continue;
        const int side = far == k->vertices_[0] ? 0 : 1;
        // There is one queue entry per joint side at a time. dpProcessQueue clears the flag when
        // it takes the entry, so a later improvement can queue that side again.
        if (k->queued_[static_cast<size_t>(side)])
            continue;
        k->queued_[static_cast<size_t>(side)] = true;
        FVertexQueue.push_back({far, k});
    }
}

void TVertexNetwork::dpProcessQueue()
{
    // First in, first out: when two ways are equally long the one relaxed first stays.
    while (!FVertexQueue.empty()) {
        const TRouteQueuePair pair = FVertexQueue.front();
        FVertexQueue.pop_front();
        TRouteVertex* const A = pair.FVertex;
        TJointInfo* const J = pair.FJoint;
        const bool aIsFirst = J->vertices_[0] == A;
        J->queued_[aIsFirst ? 0 : 1] = false;
        TRouteVertex* const B = aIsFirst ? J->vertices_[1] : J->vertices_[0];

        // Both ways are rounded to 0.01 mm so float noise cannot keep triggering updates. Example:
        // A at 12.34, B at 5 and J of 7 give b = 12.00, so A improves to 12 through B and its
        // other joints are queued.
        const double a = roundTo2(double(A->FMinDist) + J->FLength);
        const double b = roundTo2(double(B->FMinDist) + J->FLength);
        if (!reached(A)) {
            // An unreached A takes B's distance plus the joint; B is the vertex that queued this
            // pair, so it was reached.
            A->FMinDist = B->FMinDist + J->FLength;
            A->FMinDistJoint = J;
            A->FMinDistFromVertex = B;
            addToQueue(A, J);
        } else if (roundTo2(A->FMinDist) > b) {
            A->FMinDist = static_cast<float>(b);
            A->FMinDistJoint = J;
            A->FMinDistFromVertex = B;
            addToQueue(A, J);
        } else if (roundTo2(B->FMinDist) > a) {
            B->FMinDist = static_cast<float>(a);
            B->FMinDistJoint = J;
            B->FMinDistFromVertex = A;
            addToQueue(B, J);
        }
    }
}

bool TVertexNetwork::dpConnect(TPointF rp1, TPointF rp2)
{
    clearAll();
    // Fails when the two points are the same at 0.01 mm or either cannot be keyed.
    if (roundEqual(rp1, rp2) || !vertexKey(rp1) || !vertexKey(rp2))
        return false;

    const Index index(*FPathList, *FIntersections, rp2);
    dpConnectAddJoints(rp1, rp2, index);
    checkJoints();

    // enter always made a vertex at rp1; the goal has one only if the walk reached it.
    FStartVertex = GetVertex(rp1);
    TRouteVertex* goal = GetVertex(rp2);
    if (goal == nullptr)
        return false;
    addToQueue(FStartVertex, nullptr);
    dpProcessQueue();
    if (!reached(goal))
        return false;
    FEndVertex = goal;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading a route

std::vector<TJointInfo*> TVertexNetwork::routeJoints(const TRouteVertex* V) const
{
    std::vector<TJointInfo*> joints;
    if (!reached(V))
        return joints;
    // Bounded by the vertex count so that a broken chain can never hold the caller.
    const TRouteVertex* at = V;
    // Joints are collected from V back to the start, the reverse of travel; for the start itself
    // the list is empty.
    for (size_t steps = 0; at != FStartVertex; ++steps) {
        if (steps >= vertices_.size() || at->FMinDistJoint == nullptr)
            return {};
        joints.push_back(at->FMinDistJoint);
        at = at->FMinDistFromVertex;
    }
    return joints;
}

std::vector<THW_Path*> TVertexNetwork::getActualPathList(const TRouteVertex* V) const
{
    // Shapes come in the same goal-to-start order, one per joint, so a shape crossed in several
    // stretches appears more than once.
    std::vector<THW_Path*> shapes;
    for (const TJointInfo* j : routeJoints(V))
        shapes.push_back(j->FPath);
    return shapes;
}

namespace {

struct CourseStep {
    TPointF point;
    THW_Path* shape = nullptr;  // of the stretch that ends here
};

std::vector<CourseStep> courseOf(const std::vector<TJointInfo*>& backwards, const TRouteVertex* start)
{
    std::vector<CourseStep> course;
    if (backwards.empty()) {
        // A route of no joints is the start point alone.
        if (start != nullptr)
            course.push_back({start->FPoint, nullptr});
        return course;
    }
    // Each joint's outline is turned to run from the vertex the route has reached. The point
    // shared with the previous stretch is dropped, and every later point records the joint's
    // shape.
    const TRouteVertex* from = start;
    for (auto it = backwards.rbegin(); it != backwards.rend(); ++it) {
        const TJointInfo* j = *it;
        std::vector<TPointF> pts = j->outlinePoints();
        const bool forward = j->vertexAt(0) == from;
        if (!forward)
            std::reverse(pts.begin(), pts.end());
        for (size_t i = 0; i < pts.size(); ++i) {
            if (course.empty())
                course.push_back({pts[i], nullptr});
            else if (!(i == 0 && course.back().point == pts[i]))
                course.push_back({pts[i], j->FPath});
        }
        from = forward ? j->vertexAt(1) : j->vertexAt(0);
    }
    return course;
}

}  // namespace

std::vector<TPointF> TVertexNetwork::routeOutline(const TRouteVertex* V) const
{
    std::vector<TPointF> pts;
    if (!reached(V))
        return pts;
    for (const CourseStep& step : courseOf(routeJoints(V), FStartVertex))
        pts.push_back(step.point);
    return pts;
}

std::optional<RoutePoint> TVertexNetwork::pointAtDistance(const TRouteVertex* V, double distance) const
{
    if (!reached(V))
        return std::nullopt;
    const std::vector<CourseStep> course = courseOf(routeJoints(V), FStartVertex);
    // A route of a single point answers with that point, with no shape or direction.
    if (course.size() < 2)
        return RoutePoint{course.front().point, nullptr, {}};

    double left = distance > 0 ? distance : 0;  // NaN too
    RoutePoint last{course.back().point, course.back().shape, {}};
    // Example: course (0,0), (3,0), (3,4) with distance 5. The first stretch uses 3, leaving 2 on
    // the second stretch of 4, so t = 0.5 gives (3,2) with the second stretch's direction.
    for (size_t i = 1; i < course.size(); ++i) {
        const TPointF a = course[i - 1].point;
        const TPointF b = course[i].point;
        const double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        // Repeated points would divide by zero.
        if (len == 0)
            continue;
        last.direction = unitVector(a, b);
        last.shape = course[i].shape;
        if (left <= len) {
            const double t = left / len;
            const TPointF p(static_cast<float>(a.x + (double(b.x) - a.x) * t),
                            static_cast<float>(a.y + (double(b.y) - a.y) * t));
            return RoutePoint{p, course[i].shape, last.direction};
        }
        left -= len;
    }
    // A distance past the end gives the last point with the last stretch's shape and direction.
    return last;
}

}  // namespace hw
