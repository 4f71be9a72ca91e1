#include "exchange/shape_joining.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "model/geometry.h"
#include "model/hw_path.h"

namespace hw {

bool joinableForExport(const THW_Path& s)
{
    return isOpenCurve(s.FShapeType);
}

namespace {

bool near(TPointF a, TPointF b)
{
    return distanceBetween(a, b) < kExportJoinDistance;
}

bool samePen(const THW_Path& a, const THW_Path& b)
{
    return a.FColor == b.FColor && a.FThickness == b.FThickness && a.FDash == b.FDash;
}

// Ends are hashed into square cells wider than the join distance, so every end near a point
// lies in the point's cell or one of its eight neighbours. Halving is exact in double, so two
// coordinates less than a cell apart never land more than one cell apart.
constexpr double kCellSize = 0.5;
static_assert(kCellSize > kExportJoinDistance);

struct Cell {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const Cell&) const = default;
};

struct CellHash {
    std::size_t operator()(const Cell& c) const
    {
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull ^
                                           static_cast<std::uint64_t>(c.y));
    }
};

std::int64_t cellCoordinate(float v)
{
    // Far-out coordinates share the outermost cells; clamping keeps neighbours neighbours.
    constexpr double kLimit = 1e15;
    return static_cast<std::int64_t>(std::clamp(std::floor(double(v) / kCellSize), -kLimit, kLimit));
}

// A point with a coordinate that is not finite is near nothing, so it has no cell.
bool cellOf(TPointF p, Cell& cell)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    cell = {cellCoordinate(p.x), cellCoordinate(p.y)};
    return true;
}

// The distinct cells of a shape's two ends.
struct EndCells {
    std::array<Cell, 2> cells;
    int count = 0;
};

EndCells endCells(const THW_Path& s)
{
    EndCells e;
    Cell c;
    if (cellOf(s.FStartPt, c))
        e.cells[static_cast<std::size_t>(e.count++)] = c;
    if (cellOf(s.FEndPt, c) && !(e.count == 1 && e.cells[0] == c))
        e.cells[static_cast<std::size_t>(e.count++)] = c;
    return e;
}

// The straightforward way asks every remaining shape whether it continues the outline, which
// costs the square of the sub-list. Here only the shapes that can join are indexed by the cells
// of their ends; each cell holds shape positions in list order, and written shapes leave it.
class JoinPlanner {
public:
    JoinPlanner(const std::vector<THW_Path*>& shapes, const TExportWanted& wanted,
                const TUnfinishedReversal& onUnfinishedReversal)
        : shapes_(shapes), onUnfinishedReversal_(onUnfinishedReversal), wanted_(shapes.size()),
          alive_(shapes.size(), 1), visitedIn_(shapes.size(), 0), ends_(shapes.size())
    {
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            wanted_[i] = wanted(*shapes_[i]) ? 1 : 0;
            if (indexed(static_cast<int>(i))) {
                ends_[i] = endCells(*shapes_[i]);
                for (int k = 0; k < ends_[i].count; ++k)
                    cells_[ends_[i].cells[static_cast<std::size_t>(k)]].push_back(static_cast<int>(i));
            }
        }
    }

    std::vector<TJoinStep> run()
    {
        std::vector<TJoinStep> steps;
        steps.reserve(shapes_.size());
        std::size_t first = 0;
        int continuation = -1;
        for (;;) {
            int current = continuation;
            continuation = -1;
            if (current < 0) {
                while (first < shapes_.size() && !alive_[first])
                    ++first;
                if (first == shapes_.size())
                    break;
                if (!wanted_[first]) {
                    alive_[first] = 0;
                    continue;
                }
                const int f = static_cast<int>(first);
                current = joinableForExport(*shapes_[first]) ? walkBack(f) : f;
            }
            continuation = findContinuation(current);
            steps.push_back({shapes_[static_cast<std::size_t>(current)], continuation >= 0});
            remove(current);
        }
        return steps;
    }

private:
    THW_Path& shape(int i) const { return *shapes_[static_cast<std::size_t>(i)]; }

    bool indexed(int i) const
    {
        return wanted_[static_cast<std::size_t>(i)] && joinableForExport(shape(i));
    }

    // The first remaining shape in list order with an end near `p` that `accepts` takes.
    template <class Accept>
    int firstNear(TPointF p, Accept accepts) const
    {
        Cell centre;
        if (!cellOf(p, centre))
            return -1;
        int best = -1;
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = cells_.find({centre.x + dx, centre.y + dy});
                if (it == cells_.end())
                    continue;
                for (int i : it->second) {
                    if (best >= 0 && i >= best)
                        break;
                    const THW_Path& s = shape(i);
                    if ((near(s.FStartPt, p) || near(s.FEndPt, p)) && accepts(i)) {
                        best = i;
                        break;
                    }
                }
            }
        }
        return best;
    }

    void unindex(int i)
    {
        const EndCells& e = ends_[static_cast<std::size_t>(i)];
        for (int k = 0; k < e.count; ++k) {
            std::vector<int>& members = cells_[e.cells[static_cast<std::size_t>(k)]];
            members.erase(std::lower_bound(members.begin(), members.end(), i));
        }
    }

    void remove(int i)
    {
        alive_[static_cast<std::size_t>(i)] = 0;
        if (indexed(i))
            unindex(i);
    }

    // Reversal swaps the ends, which leaves the shape in the cells it was filed in.
    void reverse(int i)
    {
        if (!shape(i).reversePath() && onUnfinishedReversal_)
            onUnfinishedReversal_();
    }

    // Back along the chain to its start: each step takes the first shape of the same line type
    // and pen, not yet on this walk, with an end at the examined shape's start.
    int walkBack(int from)
    {
        ++walk_;
        visitedIn_[static_cast<std::size_t>(from)] = walk_;
        int examined = from;
        for (;;) {
            const THW_Path& e = shape(examined);
            const TPointF start = e.FStartPt;
            const int found = firstNear(start, [&](int i) {
                const THW_Path& s = shape(i);
                return visitedIn_[static_cast<std::size_t>(i)] != walk_ && s.FPaletteIndex == e.FPaletteIndex &&
                       samePen(e, s);
            });
            if (found < 0)
                return examined;
            const THW_Path& f = shape(found);
            if (distanceBetween(f.FEndPt, start) > distanceBetween(f.FStartPt, start))
                reverse(found);
            visitedIn_[static_cast<std::size_t>(found)] = walk_;
            examined = found;
        }
    }

    // The first other shape of the same line type with an end at the current shape's end; the
    // pen does not matter here.
    int findContinuation(int current)
    {
        const THW_Path& c = shape(current);
        if (!joinableForExport(c))
            return -1;
        const TPointF end = c.FEndPt;
        const int found = firstNear(end, [&](int i) { return i != current && shape(i).FPaletteIndex == c.FPaletteIndex; });
        if (found >= 0) {
            const THW_Path& f = shape(found);
            if (distanceBetween(f.FStartPt, end) > distanceBetween(f.FEndPt, end))
                reverse(found);
        }
        return found;
    }

    const std::vector<THW_Path*>& shapes_;
    const TUnfinishedReversal& onUnfinishedReversal_;
    std::vector<char> wanted_;
    std::vector<char> alive_;
    std::vector<unsigned> visitedIn_;  // the walk back that last reached the shape
    unsigned walk_ = 0;
    std::vector<EndCells> ends_;
    std::unordered_map<Cell, std::vector<int>, CellHash> cells_;
};

}  // namespace

std::vector<TJoinStep> planJoinedOutlines(const std::vector<THW_Path*>& shapes, const TExportWanted& wanted,
                                          const TUnfinishedReversal& onUnfinishedReversal)
{
    return JoinPlanner(shapes, wanted, onUnfinishedReversal).run();
}

}  // namespace hw
