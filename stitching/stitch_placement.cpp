#include "stitching/stitch_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "model/document_controller.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"

namespace hw {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

double distance(TPointF a, TPointF b)
{
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

// A straight piece of a shape's outline, in the order the outline draws it.
struct TPiece {
    TPointF a, b;
    int shape = 0;  // index into the shapes the pieces came from
};

// The pieces of one shape: a move sets the current point, a line point ends a piece there; other
// kinds leave the current point alone (outlines are flattened, so there are none in practice).
void appendPieces(const THW_Path& shape, int index, std::vector<TPiece>& out)
{
    TPointF current;
    for (const TPathPoint& pt : shape.FData.points()) {
        if (pt.Kind == TPathPointKind::MoveTo) {
            current = pt.Point;
        } else if (pt.Kind == TPathPointKind::LineTo) {
            out.push_back({current, pt.Point, index});
            current = pt.Point;
        }
    }
}

// How well a piece fits p for segmentDirectionAt; nothing when it does not qualify.
std::optional<double> pieceFit(const TPiece& piece, TPointF p)
{
    if (roundEqual(piece.a, piece.b))
        return std::nullopt;
    const double px = roundTo2(p.x), py = roundTo2(p.y);
    const double ax = roundTo2(piece.a.x), ay = roundTo2(piece.a.y);
    const double bx = roundTo2(piece.b.x), by = roundTo2(piece.b.y);
    if (px < std::min(ax, bx) || px > std::max(ax, bx) || py < std::min(ay, by) || py > std::max(ay, by))
        return std::nullopt;
    const double toA = distance(p, piece.a), toB = distance(p, piece.b);
    const double length = roundTo2(distance(piece.a, piece.b));
    if (length < roundTo2(toA) || length < roundTo2(toB))
        return std::nullopt;
    return toA + toB;
}

TPointF pieceUnit(const TPiece& piece)
{
    const double dx = double(piece.b.x) - piece.a.x, dy = double(piece.b.y) - piece.a.y;
    const double len = std::hypot(dx, dy);
    return {float(dx / len), float(dy / len)};
}

THW_Path* findShapeById(const TShapeList& shapes, int id)
{
    if (id < 0)
        return nullptr;
    // The last stitch is almost always among the newest shapes.
    for (int i = shapes.Count() - 1; i >= 0; --i)
        if (shapes[i]->FID == id)
            return shapes[i];
    return nullptr;
}

// The pieces of an outline with a grid over them, so that a walk of hundreds of steps, repeated
// for every pitch a search tries, only looks at the pieces near each step.
struct TCrossing {
    TPointF point;
    int shape = 0;
};

class TOutlineIndex {
public:
    TOutlineIndex(const std::vector<THW_Path*>& shapes, double cellSize) : shapes_(shapes)
    {
        for (size_t i = 0; i < shapes.size(); ++i)
            appendPieces(*shapes[i], int(i), pieces_);
        stamp_.assign(pieces_.size(), 0);
        if (pieces_.empty())
            return;
        minX_ = maxX_ = pieces_[0].a.x;
        minY_ = maxY_ = pieces_[0].a.y;
        for (const TPiece& piece : pieces_) {
            for (TPointF q : {piece.a, piece.b}) {
                minX_ = std::min(minX_, double(q.x));
                maxX_ = std::max(maxX_, double(q.x));
                minY_ = std::min(minY_, double(q.y));
                maxY_ = std::max(maxY_, double(q.y));
            }
            length_ += distance(piece.a, piece.b);
        }
        const double extent = std::max(maxX_ - minX_, maxY_ - minY_);
        cell_ = std::max({cellSize, extent / 256, 1e-3});
        nx_ = int((maxX_ - minX_) / cell_) + 1;
        ny_ = int((maxY_ - minY_) / cell_) + 1;

        // Pieces spanning many cells (long lines) are few: they are looked at every time.
        std::vector<int> counts(size_t(nx_) * size_t(ny_) + 1, 0);
        const auto forCells = [&](const TPiece& piece, auto&& f) {
            const TCellRange r = cellsOf(std::min(piece.a.x, piece.b.x), std::min(piece.a.y, piece.b.y),
                                         std::max(piece.a.x, piece.b.x), std::max(piece.a.y, piece.b.y));
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x)
                    f(size_t(y) * size_t(nx_) + size_t(x));
        };
        const auto isLong = [&](const TPiece& piece) {
            const TCellRange r = cellsOf(std::min(piece.a.x, piece.b.x), std::min(piece.a.y, piece.b.y),
                                         std::max(piece.a.x, piece.b.x), std::max(piece.a.y, piece.b.y));
            return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > 16;
        };
        for (size_t i = 0; i < pieces_.size(); ++i) {
            if (isLong(pieces_[i]))
                long_.push_back(int(i));
            else
                forCells(pieces_[i], [&](size_t c) { ++counts[c + 1]; });
        }
        for (size_t c = 1; c < counts.size(); ++c)
            counts[c] += counts[c - 1];
        cellStart_ = counts;
        items_.resize(size_t(counts.back()));
        for (size_t i = 0; i < pieces_.size(); ++i)
            if (!isLong(pieces_[i]))
                forCells(pieces_[i], [&](size_t c) { items_[size_t(counts[c]++)] = int(i); });
    }

    double length() const { return length_; }
    bool empty() const { return pieces_.empty(); }

    // segmentDirectionAt over the outline: the same answer, from the pieces near p only.
    std::optional<TPieceDirection> directionAt(TPointF p)
    {
        // A piece qualifies only when p lies in its box rounded to 0.01 mm.
        const std::vector<int>& near = piecesIn(p.x - 0.02, p.y - 0.02, p.x + 0.02, p.y + 0.02);
        const TPiece* best = nullptr;
        double bestFit = 0;
        for (int i : near) {
            const auto fit = pieceFit(pieces_[size_t(i)], p);
            if (fit && (!best || *fit < bestFit)) {
                best = &pieces_[size_t(i)];
                bestFit = *fit;
            }
        }
        if (!best)
            return std::nullopt;
        return TPieceDirection{shapes_[size_t(best->shape)], pieceUnit(*best)};
    }

    // Where the circle of radius r about c crosses the outline: shape by shape in order, along
    // each outline as it is drawn. Crossings of one shape closer than 0.1 mm count once (a
    // crossing at a joint of two pieces, a touching circle).
    const std::vector<TCrossing>& circleCrossings(TPointF c, double r)
    {
        crossings_.clear();
        const std::vector<int>& near = piecesIn(c.x - r, c.y - r, c.x + r, c.y + r);
        const double cx = c.x, cy = c.y, r2 = r * r;
        size_t shapeFirst = 0;
        int lastShape = -1;
        for (int i : near) {
            const TPiece& piece = pieces_[size_t(i)];
            const double ax = double(piece.a.x) - cx, ay = double(piece.a.y) - cy;
            const double dx = double(piece.b.x) - piece.a.x, dy = double(piece.b.y) - piece.a.y;
            const double qa = dx * dx + dy * dy;
            if (qa == 0)
                continue;
            const double qb = 2 * (ax * dx + ay * dy);
            const double qc = ax * ax + ay * ay - r2;
            const double disc = qb * qb - 4 * qa * qc;
            if (disc < 0)
                continue;
            const double root = std::sqrt(disc);
            if (piece.shape != lastShape) {
                lastShape = piece.shape;
                shapeFirst = crossings_.size();
            }
            for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
                if (t < -1e-9 || t > 1 + 1e-9)
                    continue;
                t = std::clamp(t, 0.0, 1.0);
                const TPointF x{float(piece.a.x + t * dx), float(piece.a.y + t * dy)};
                const bool seen = std::any_of(crossings_.begin() + std::ptrdiff_t(shapeFirst), crossings_.end(),
                                              [&](const TCrossing& k) { return distance(k.point, x) < 0.1; });
                if (!seen)
                    crossings_.push_back({x, piece.shape});
            }
        }
        return crossings_;
    }

private:
    struct TCellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };

    TCellRange cellsOf(double left, double top, double right, double bottom) const
    {
        if (right < minX_ || left > maxX_ || bottom < minY_ || top > maxY_)
            return {};
        const auto clampX = [&](double v) { return std::clamp(int(std::floor((v - minX_) / cell_)), 0, nx_ - 1); };
        const auto clampY = [&](double v) { return std::clamp(int(std::floor((v - minY_) / cell_)), 0, ny_ - 1); };
        return {clampX(left), clampY(top), clampX(right), clampY(bottom)};
    }

    // The pieces whose cells meet the box, and the long ones, each once, in outline order.
    const std::vector<int>& piecesIn(double left, double top, double right, double bottom)
    {
        near_.clear();
        if (pieces_.empty())
            return near_;
        if (++visit_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            visit_ = 1;
        }
        const TCellRange r = cellsOf(left, top, right, bottom);
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                const size_t c = size_t(y) * size_t(nx_) + size_t(x);
                for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                    const int i = items_[size_t(k)];
                    if (stamp_[size_t(i)] != visit_) {
                        stamp_[size_t(i)] = visit_;
                        near_.push_back(i);
                    }
                }
            }
        }
        near_.insert(near_.end(), long_.begin(), long_.end());
        std::sort(near_.begin(), near_.end());
        return near_;
    }

    const std::vector<THW_Path*>& shapes_;
    std::vector<TPiece> pieces_;
    double length_ = 0;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    double cell_ = 1;
    int nx_ = 0, ny_ = 0;
    std::vector<int> cellStart_;
    std::vector<int> items_;
    std::vector<int> long_;
    std::vector<unsigned> stamp_;
    unsigned visit_ = 0;
    std::vector<int> near_;
    std::vector<TCrossing> crossings_;
};

// outlineRevisited for one pair of consecutive positions.
bool pairEncloses(TPointF a, TPointF b, TPointF c)
{
    const double between = roundTo2(distance(a, b));
    return between >= roundTo2(distance(a, c)) && between >= roundTo2(distance(b, c));
}

// The positions of a walk, with the pairs of neighbours kept in a grid: a pair can only enclose
// a point within its own length of its first position. The newest pair is left out: the next
// point always lies one pitch from its second position, so at a corner sharper than 60 degrees it
// would "enclose" a point that is new, and the walk would stop halfway round.
class TRevisitIndex {
public:
    explicit TRevisitIndex(double pitch) : cell_(std::max(pitch + 0.05, 1e-2)) {}

    bool revisited(TPointF c) const
    {
        for (int i : long_)
            if (pairEncloses(positions_[size_t(i)], positions_[size_t(i) + 1], c))
                return true;
        const long long cx = cellX(c), cy = cellY(c);
        for (long long y = cy - 1; y <= cy + 1; ++y) {
            for (long long x = cx - 1; x <= cx + 1; ++x) {
                const auto it = grid_.find(key(x, y));
                if (it == grid_.end())
                    continue;
                for (int i : it->second)
                    if (pairEncloses(positions_[size_t(i)], positions_[size_t(i) + 1], c))
                        return true;
            }
        }
        return false;
    }

    void record(TPointF c)
    {
        positions_.push_back(c);
        if (positions_.size() < 3)
            return;
        const size_t i = positions_.size() - 3;
        const TPointF a = positions_[i];
        if (distance(a, positions_[i + 1]) + 0.02 >= cell_)
            long_.push_back(int(i));
        else
            grid_[key(cellX(a), cellY(a))].push_back(int(i));
    }

    const std::vector<TPointF>& positions() const { return positions_; }

private:
    long long cellX(TPointF p) const { return (long long)std::floor(p.x / cell_); }
    long long cellY(TPointF p) const { return (long long)std::floor(p.y / cell_); }
    static unsigned long long key(long long x, long long y)
    {
        return (static_cast<unsigned long long>(x) << 32) ^ static_cast<unsigned long long>(y & 0xffffffffLL);
    }

    double cell_;
    std::vector<TPointF> positions_;
    std::unordered_map<unsigned long long, std::vector<int>> grid_;
    std::vector<int> long_;
};

struct TOutlineWalk {
    std::vector<TPointF> positions;
    double gap = std::numeric_limits<double>::infinity();  // none without a position
};

// The cosine of the angle between u and v; -1 when either is the zero vector.
double cosineOf(TPointF u, TPointF v)
{
    const double lu = std::hypot(double(u.x), double(u.y)), lv = std::hypot(double(v.x), double(v.y));
    if (lu == 0 || lv == 0)
        return -1;
    return (double(u.x) * v.x + double(u.y) * v.y) / (lu * lv);
}

double rotationOf(TPointF unit)
{
    return directionAngle({0, 0}, unit).rotation;
}

// walkOutline: round the outline from `start` one pitch at a time, never turning back, until the
// walk comes round to where it began. Dry without a context; placing holes with one.
TOutlineWalk walkOutline(TOutlineIndex& index, double pitch, TPointF start, TStitchContext* placing)
{
    TOutlineWalk walk;
    if (pitch <= 0 || index.empty())
        return walk;
    TRevisitIndex visited(pitch);
    TPointF c = start;
    TPointF previous{0, 0};
    float rotation = 0;
    THW_Path* firstHole = nullptr;
    THW_Path* lastHole = nullptr;
    // A closed outline is walked in about length / pitch steps; the bound only stops a walk that
    // could never come round.
    const double maxSteps = 2 * index.length() / pitch + 16;
    std::vector<TPointF> candidates;
    while (!visited.revisited(c) && double(visited.positions().size()) < maxSteps) {
        candidates.clear();
        for (const TCrossing& x : index.circleCrossings(c, pitch))
            candidates.push_back(x.point);
        // An outline smaller than the pitch: the circle meets it nowhere.
        if (candidates.empty())
            break;
        if (candidates.size() == 1) {
            if (const auto piece = index.directionAt(c)) {
                const THW_Path& s = *piece->shape;
                const TPointF end = distance(s.FStartPt, c) <= distance(s.FEndPt, c) ? s.FStartPt : s.FEndPt;
                // Standing on that end already, it leads nowhere.
                if (!roundEqual(end, c))
                    candidates.push_back(end);
            }
        }
        // Onwards: the candidate turning farthest away from where the walk came from.
        const TPointF back = previous - c;
        TPointF next = candidates.front();
        double lowest = std::numeric_limits<double>::infinity();
        for (TPointF x : candidates) {
            const double cosine = cosineOf(x - c, back);
            if (cosine < lowest) {
                lowest = cosine;
                next = x;
            }
        }

        if (placing && !findHoleNear(placing->document, c, pitch / 2)) {
            if (const auto piece = index.directionAt(c))
                rotation = float(rotationOf(piece->unit));
            if (THW_Path* hole = addHole(*placing, c, rotation, pitch)) {
                if (!firstHole)
                    firstHole = hole;
                lastHole = hole;
            }
        }
        visited.record(c);
        previous = c;
        c = next;
    }
    // The ring closes; a single hole is not linked to itself.
    if (firstHole && lastHole != firstHole)
        lastHole->FNextStitchID = firstHole->FID;
    walk.positions = visited.positions();
    if (!walk.positions.empty())
        walk.gap = distance(start, walk.positions.back());
    return walk;
}

// --- Walks along a route ---

// Points kept in a hash grid, for "is any of them closer than r" with r at most the cell size.
class TPointGrid {
public:
    explicit TPointGrid(double cell) : cell_(std::max(cell, 1e-3)) {}

    void clear() { cells_.clear(); }
    void add(TPointF p) { cells_[key(cellOf(p.x), cellOf(p.y))].push_back(p); }

    bool anyCloserThan(TPointF p, double r) const
    {
        const long long cx = cellOf(p.x), cy = cellOf(p.y);
        for (long long y = cy - 1; y <= cy + 1; ++y) {
            for (long long x = cx - 1; x <= cx + 1; ++x) {
                const auto it = cells_.find(key(x, y));
                if (it == cells_.end())
                    continue;
                for (TPointF q : it->second)
                    if (distance(p, q) < r)
                        return true;
            }
        }
        return false;
    }

private:
    long long cellOf(float v) const { return (long long)std::floor(v / cell_); }
    static unsigned long long key(long long x, long long y)
    {
        return (static_cast<unsigned long long>(x) << 32) ^ static_cast<unsigned long long>(y & 0xffffffffLL);
    }

    double cell_;
    std::unordered_map<unsigned long long, std::vector<TPointF>> cells_;
};

struct TRouteWalk {
    std::vector<TPointF> positions;
    std::vector<float> rotations;  // of the hole at each position
    double estimate = 0;           // 0: the walk gave nothing
    double gap = 0;
    bool anotherDirection = false;  // the first step could have gone either way
    bool endlessLoop = false;
};

// What every walk of one route placement shares: the route's pieces, the target, the holes
// already there (a dry walk adds none) and the best walk so far.
class TRouteWalker {
public:
    TRouteWalker(TStitchContext& context, const std::vector<THW_Path*>& route, TPointF from, TPointF target,
                 const TPitchSettings& settings, double cellSize)
        : index_(route, cellSize), from_(from), target_(target), settings_(settings)
    {
        const TDocumentController& doc = context.document;
        for (const auto& shape : *doc.PathList)
            if (shape->FShapeType == TShapeKind::Hole && shape->FLayerID == doc.FActiveLayer)
                holes_.push_back(shape->FCenter);
    }

    // tryRoutePitch: the walk forwards and, when the first step could also go the other way, the
    // walk that way; each may become the best.
    void tryRoutePitch(double pitch)
    {
        if (pitch <= 0)
            return;
        TRouteWalk forward = walkRoute(pitch, true);
        const bool both = forward.anotherDirection;
        consider(std::move(forward));
        if (both)
            consider(walkRoute(pitch, false));
    }

    const TRouteWalk& best() const { return best_; }
    int bestCount() const { return int(best_.positions.size()); }
    bool endlessLoop() const { return endlessLoop_; }

private:
    using Mode = TPitchSettings::Mode;

    void consider(TRouteWalk walk)
    {
        endlessLoop_ = endlessLoop_ || walk.endlessLoop;
        if (walk.estimate <= 0)
            return;
        const int count = int(walk.positions.size());
        const int wanted = settings_.numberOfHoles;
        const bool setCount = settings_.mode == Mode::SetNumberOfHoles;
        const int bestCount = this->bestCount();
        // The hole count only matters when the user asked for one.
        const bool better = bestCount == 0 || (!setCount && walk.gap < best_.gap) ||
                            (setCount && walk.gap < best_.gap && count == wanted) ||
                            (setCount && count == wanted && bestCount != wanted);
        if (better)
            best_ = std::move(walk);
    }


    // routeStep: records c and finds where the next position may go.
    struct TStep {
        std::optional<TPointF> next;
        bool anotherDirection = false;
    };
    TStep routeStep(TRouteWalk& walk, TPointF c, double pitch, int k, bool forward, std::vector<int>& passed,
                    float& rotation)
    {
        TStep step;
        survivors_.clear();
        for (const TCrossing& x : index_.circleCrossings(c, pitch)) {
            if (recorded_.anyCloserThan(x.point, pitch / 2) || holeGrid_.anyCloserThan(x.point, pitch / 2))
                continue;
            // The walk never goes back onto a shape it has left.
            if (std::find(passed.begin(), passed.end(), x.shape) != passed.end() && x.shape != passed.back())
                continue;
            survivors_.push_back(x);
        }
        if (!survivors_.empty()) {
            const TCrossing* chosen = &survivors_.back();
            if (k == 0) {
                step.anotherDirection = survivors_.size() > 1;
                chosen = forward ? &survivors_.back() : &survivors_.front();
            } else {
                // Onto the shape nearest the target along the route; on it, towards the target
                // (both ways along a shape crossed in its middle survive).
                const int shape = survivors_.back().shape;
                for (const TCrossing& x : survivors_)
                    if (x.shape == shape && distance(x.point, target_) < distance(chosen->point, target_))
                        chosen = &x;
            }
            step.next = chosen->point;
            // Only the shape the walk goes on counts as passed.
            if (std::find(passed.begin(), passed.end(), chosen->shape) == passed.end())
                passed.push_back(chosen->shape);
        }
        record(walk, c, rotation);
        return step;
    }

    void record(TRouteWalk& walk, TPointF c, float& rotation)
    {
        if (const auto piece = index_.directionAt(c))
            rotation = float(rotationOf(piece->unit));
        walk.positions.push_back(c);
        walk.rotations.push_back(rotation);
        recorded_.add(c);
    }

    // walkRoute: a dry walk from the last hole towards the target, one pitch a step.
    TRouteWalk walkRoute(double pitch, bool forward)
    {
        TRouteWalk walk;
        if (pitch != gridPitch_) {
            gridPitch_ = pitch;
            recorded_ = TPointGrid(pitch);
            holeGrid_ = TPointGrid(pitch);
            for (TPointF h : holes_)
                holeGrid_.add(h);
        }
        recorded_.clear();
        std::vector<int> passed;
        float rotation = 0;
        TPointF c = from_;
        double travelled = -pitch;
        double r = 0;
        for (int k = 0;; ++k) {
            const TStep step = routeStep(walk, c, pitch, k, forward, passed, rotation);
            if (k == 0)
                walk.anotherDirection = step.anotherDirection;
            travelled += pitch;
            if (travelled > 5000) {
                walk.endlessLoop = true;
                walk.estimate = 0;
                return walk;
            }
            r = distance(target_, c);
            if (r < pitch || !step.next)
                break;
            c = *step.next;
        }
        const double n = double(walk.positions.size());
        walk.gap = r;
        if (r < pitch / 2) {
            walk.estimate = n > 1 ? pitch + r / (n - 1) : pitch;
        } else {
            walk.estimate = pitch - (pitch - r) / n;
            record(walk, target_, rotation);
            if (r > pitch / 2)
                walk.gap = std::abs(r - pitch);
        }
        return walk;
    }

    TOutlineIndex index_;
    TPointF from_, target_;
    const TPitchSettings& settings_;
    std::vector<TPointF> holes_;
    double gridPitch_ = 0;
    TPointGrid recorded_{1};
    TPointGrid holeGrid_{1};
    std::vector<TCrossing> survivors_;
    TRouteWalk best_;
    bool endlessLoop_ = false;
};

double distanceToShape(const THW_Path& shape, TPointF p)
{
    std::vector<TPiece> pieces;
    appendPieces(shape, 0, pieces);
    double best = std::numeric_limits<double>::infinity();
    for (const TPiece& piece : pieces) {
        const double dx = double(piece.b.x) - piece.a.x, dy = double(piece.b.y) - piece.a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 == 0 ? 0 : ((double(p.x) - piece.a.x) * dx + (double(p.y) - piece.a.y) * dy) / len2;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(piece.a.x + t * dx - p.x, piece.a.y + t * dy - p.y));
    }
    return best;
}

}  // namespace

THoleDirection directionAngle(TPointF a, TPointF b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    if (dx == 0) {
        if (dy >= 0)
            return {{0, 1}, 0};
        return {{0, -1}, 180};
    }
    const double t = std::atan2(dy, dx);
    return {{float(std::cos(t)), float(std::sin(t))}, float((t - std::numbers::pi / 2) * kDegreesPerRadian)};
}

std::optional<TPieceDirection> segmentDirectionAt(const std::vector<THW_Path*>& shapes, TPointF p)
{
    std::vector<TPiece> pieces;
    for (size_t i = 0; i < shapes.size(); ++i)
        appendPieces(*shapes[i], int(i), pieces);
    const TPiece* best = nullptr;
    double bestFit = 0;
    for (const TPiece& piece : pieces) {
        const auto fit = pieceFit(piece, p);
        if (fit && (!best || *fit < bestFit)) {
            best = &piece;
            bestFit = *fit;
        }
    }
    if (!best)
        return std::nullopt;
    return TPieceDirection{shapes[size_t(best->shape)], pieceUnit(*best)};
}

THW_Path* findHoleNear(const TDocumentController& document, TPointF p, double r)
{
    for (const auto& shape : *document.PathList) {
        if (shape->FShapeType == TShapeKind::Hole && shape->FLayerID == document.FActiveLayer &&
            distance(shape->FCenter, p) < r)
            return shape.get();
    }
    return nullptr;
}

void linkToLastStitch(TStitchContext& context, THW_Path& hole, double pitch)
{
    // Ids are never taken twice while a hole lives, but after an undo the id may name nothing or,
    // once reused, another kind of shape: only a hole is joined.
    THW_Path* last = findShapeById(*context.document.PathList, context.lastStitchId);
    if (last && last != &hole && last->FShapeType == TShapeKind::Hole &&
        distance(last->FCenter, hole.FCenter) < 1.8 * pitch) {
        hole.FPrevStitchID = last->FID;
        last->FNextStitchID = hole.FID;
    }
    context.lastStitchId = hole.FID;
}

THW_Path* addHole(TStitchContext& context, TPointF at, float rotation, double pitch)
{
    if (!context.iron)
        return nullptr;
    const TLinePen& pen = context.holePen;
    auto hole = std::make_unique<THW_Path>(kStitchingHolePaletteIndex, pen.color, pen.thickness, pen.dash,
                                           context.document.newId());
    createStitchPath(*hole, at, context.inverted, context.iron, rotation, 0);
    linkToLastStitch(context, *hole, pitch);
    return context.document.addShape(std::move(hole));
}

std::vector<THW_Path*> shapesEndingAt(const TShapeList& shapes, TPointF p)
{
    std::vector<THW_Path*> out;
    for (const auto& shape : shapes) {
        if (!isOpenCurve(shape->FShapeType))
            continue;
        if (distance(shape->FStartPt, p) < 0.1)
            out.push_back(shape.get());
        if (distance(shape->FEndPt, p) < 0.1)
            out.push_back(shape.get());
    }
    return out;
}

std::vector<THW_Path*> collectClosedOutline(const TShapeList& shapes, THW_Path& shape)
{
    std::vector<THW_Path*> outline{&shape};
    std::vector<TPointF> queue{shape.FStartPt, shape.FEndPt};
    for (size_t next = 0; next < queue.size(); ++next) {
        const TPointF q = queue[next];
        const std::vector<THW_Path*> joined = shapesEndingAt(shapes, q);
        if (joined.size() != 2)
            return {};
        for (THW_Path* s : joined) {
            if (std::find(outline.begin(), outline.end(), s) != outline.end())
                continue;
            outline.push_back(s);
            for (TPointF end : {s->FStartPt, s->FEndPt})
                if (!roundEqual(end, q))
                    queue.push_back(end);
        }
    }
    return outline;
}

bool outlineRevisited(TPointF c, const std::vector<TPointF>& positions)
{
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        if (pairEncloses(positions[i], positions[i + 1], c))
            return true;
    return false;
}

TPrickResult autoPrickOutline(TStitchContext& context, const std::vector<THW_Path*>& outline, TPointF start,
                              const TPitchSettings& settings)
{
    TPrickResult result;
    const double x0 = settings.fixedPitch;
    if (x0 <= 0 || outline.empty())
        return result;
    TOutlineIndex index(outline, x0);
    const TOutlineWalk first = walkOutline(index, x0, start, nullptr);
    const double g0 = first.gap;
    const double c = double(first.positions.size());
    double estimate = x0;
    if (first.positions.size() > 1)
        estimate = g0 < x0 / 2 ? x0 + g0 / (c - 1) : x0 - g0 / c;

    double bestPitch = x0;
    double bestGap = g0;
    if (settings.mode == TPitchSettings::Mode::Auto && estimate > 0) {
        const auto trial = [&](double pitch) {
            // A search far from a small start can reach pitches that are no pitch at all.
            if (pitch <= 0)
                return;
            const double gap = walkOutline(index, pitch, start, nullptr).gap;
            if (gap < bestGap) {
                bestGap = gap;
                bestPitch = pitch;
            }
        };
        for (int k = 0; k < settings.steps && bestGap >= settings.stopGap; ++k) {
            const double d = k * settings.precision;
            trial(estimate + d);
            if (d > 0)
                trial(estimate - d);
        }
    }
    const TOutlineWalk placed = walkOutline(index, bestPitch, start, &context);
    result.pitch = bestPitch;
    result.positions = int(placed.positions.size());
    result.gap = placed.positions.empty() ? 0 : placed.gap;
    return result;
}

TRouteResult placeAlongRoute(TStitchContext& context, const std::vector<THW_Path*>& route, double routeLength,
                             TPointF from, TPointF target, const TPitchSettings& settings)
{
    using Mode = TPitchSettings::Mode;
    TRouteResult result;
    if (route.empty())
        return result;
    // The walk prefers the shape nearest the target, so the shapes go from the start onwards.
    std::vector<THW_Path*> shapes = route;
    if (shapes.size() > 1 && distanceToShape(*shapes.back(), from) < distanceToShape(*shapes.front(), from))
        std::reverse(shapes.begin(), shapes.end());

    double start = settings.fixedPitch;
    if (settings.mode == Mode::SetNumberOfHoles && settings.numberOfHoles > 1)
        start = routeLength / (settings.numberOfHoles - 1);
    if (start <= 0)
        return result;

    TRouteWalker walker(context, shapes, from, target, settings, start);
    walker.tryRoutePitch(start);
    const double estimate = walker.best().estimate;
    result.startEstimate = estimate;
    if (estimate > 0 && settings.mode != Mode::Fixed) {
        for (int k = 0; k < settings.steps; ++k) {
            const double gap = walker.best().gap;
            if (settings.mode == Mode::SetNumberOfHoles && gap < settings.stopGap &&
                walker.bestCount() == settings.numberOfHoles)
                break;
            if (settings.mode == Mode::Auto && gap < settings.stopGap)
                break;
            const double d = k * settings.precision;
            walker.tryRoutePitch(estimate + d);
            if (d > 0)
                walker.tryRoutePitch(estimate - d);
        }
    }
    result.endlessLoop = walker.endlessLoop();
    const TRouteWalk& best = walker.best();
    result.bestEstimate = best.estimate;
    result.positions = int(best.positions.size());
    if (best.estimate <= 0)
        return result;

    const double pitch = best.estimate;
    for (size_t i = 0; i < best.positions.size(); ++i) {
        TPointF at = best.positions[i];
        if (settings.mode == Mode::Auto && settings.forceFitLastPrick && i + 1 == best.positions.size() &&
            distance(at, target) < pitch / 2)
            at = target;
        if (findHoleNear(context.document, at, pitch / 2))
            continue;
        addHole(context, at, best.rotations[i], pitch);
    }
    return result;
}

}  // namespace hw
