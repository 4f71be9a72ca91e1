#include "model/duplicate_shapes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"

namespace hw {

namespace {

// Comparing every pair is quadratic; a project with tens of thousands of holes would take
// minutes. Shapes are bucketed by a key that identical shapes always share (or, for points
// compared with a tolerance, by a grid cell whose neighbours are searched too), and only
// shapes in the same bucket are compared.

constexpr double kCell = 0.05;  // well above the point tolerance for any drawing size
// Up to here from the origin the point tolerance (1.25e-6 of the coordinate) is under half a cell.
constexpr double kQuadrantReach = 16000;

struct Key {
    int layer = 0;
    int kind = 0;
    double a = 0, b = 0;
    std::size_t text = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept
    {
        std::size_t h = std::hash<int>()(k.layer);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<int>()(k.kind));
        mix(std::hash<double>()(k.a));
        mix(std::hash<double>()(k.b));
        mix(k.text);
        return h;
    }
};

enum Kind { kEnds = 1, kPoint = 2, kPath = 3 };

double cellOf(float v)
{
    // Clamped so that absurd coordinates still land in a cell instead of overflowing.
    return std::clamp(std::floor(double(v) / kCell), -1e15, 1e15);
}

double normalised(double v)
{
    return v == 0 ? 0.0 : v;  // -0 and +0 round to the same thing
}

bool finite(TPointF p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Lines, arcs and Béziers match when their ends agree after rounding to 2 decimals, in either
// order: the smaller rounded end is an exact key.
Key endsKey(const THW_Path& s)
{
    const TPointF p = s.FStartPt;
    const TPointF q = s.FEndPt;
    double ax = normalised(roundTo2(p.x)), ay = normalised(roundTo2(p.y));
    const double bx = normalised(roundTo2(q.x)), by = normalised(roundTo2(q.y));
    if (std::tie(bx, by) < std::tie(ax, ay)) {
        ax = bx;
        ay = by;
    }
    return {s.FLayerID, kEnds, ax, ay, 0};
}

// Identical outlines have the same string form, so the same points; hashing the points spares
// writing every outline out as text. Zeros and NaNs of either sign hash alike, as they may print.
std::size_t outlineHash(const TPathData& path)
{
    std::size_t h = path.points().size();
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    const auto bits = [](float v) -> std::size_t {
        if (v == 0)
            return 0;
        if (std::isnan(v))
            return 1;
        return std::bit_cast<std::uint32_t>(v);
    };
    for (const TPathPoint& p : path.points()) {
        mix(static_cast<std::size_t>(p.Kind));
        mix(bits(p.Point.x));
        mix(bits(p.Point.y));
    }
    return h;
}

TPointF anchorPoint(const THW_Path& s)
{
    return s.FShapeType == TShapeKind::Hole ? s.FStartPt : s.FCenter;
}

// Positions of the shapes identical to an earlier one; `shapeAt(i)` gives shape i of `count`.
template <class ShapeAt>
std::vector<int> duplicatePositions(int count, const ShapeAt& shapeAt)
{
    // Each bucket is a chain through `previous`, from the last shape put in it: a list per
    // bucket would cost an allocation for almost every shape.
    std::unordered_map<Key, int, KeyHash> lastInBucket;
    lastInBucket.reserve(static_cast<std::size_t>(count));
    std::vector<int> previous(static_cast<std::size_t>(count), -1);
    std::vector<int> duplicates;
    std::vector<Key> probes;

    for (int j = 0; j < count; ++j) {
        const THW_Path* s = shapeAt(j);
        probes.clear();
        Key own;
        switch (s->FShapeType) {
        case TShapeKind::Line:
        case TShapeKind::Arc:
        case TShapeKind::Bezier:
            if (!finite(s->FStartPt) || !finite(s->FEndPt))
                continue;
            own = endsKey(*s);
            probes.push_back(own);
            break;
        case TShapeKind::Dot:
        case TShapeKind::Ellipse:
        case TShapeKind::Hole: {
            const TPointF p = anchorPoint(*s);
            if (!finite(p))
                continue;
            const double cx = cellOf(p.x);
            const double cy = cellOf(p.y);
            own = {s->FLayerID, kPoint, cx, cy, 0};
            if (std::fabs(p.x) <= kQuadrantReach && std::fabs(p.y) <= kQuadrantReach) {
                // A match lies less than half a cell away: only the cells on the side the point
                // leans to can hold one.
                const double dx = double(p.x) / kCell - cx < 0.5 ? -1.0 : 1.0;
                const double dy = double(p.y) / kCell - cy < 0.5 ? -1.0 : 1.0;
                for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, {dx, 0.0}, {0.0, dy}, {dx, dy}})
                    probes.push_back({s->FLayerID, kPoint, cx + ox, cy + oy, 0});
                break;
            }
            for (double ox : {-1.0, 0.0, 1.0})
                for (double oy : {-1.0, 0.0, 1.0})
                    probes.push_back({s->FLayerID, kPoint, cx + ox, cy + oy, 0});
            break;
        }
        case TShapeKind::Text:
        case TShapeKind::Other:
            own = {s->FLayerID, kPath, 0, 0, outlineHash(s->FData)};
            probes.push_back(own);
            break;
        }

        bool duplicate = false;
        for (const Key& probe : probes) {
            const auto found = lastInBucket.find(probe);
            if (found == lastInBucket.end())
                continue;
            for (int i = found->second; i >= 0; i = previous[static_cast<std::size_t>(i)]) {
                const THW_Path* earlier = shapeAt(i);
                if (s->FMandalaID != 0 && earlier->FMandalaID == s->FMandalaID)
                    continue;
                if (s->isIdentical(*earlier)) {
                    duplicate = true;
                    break;
                }
            }
            if (duplicate)
                break;
        }
        if (duplicate)
            duplicates.push_back(j);
        const auto [last, added] = lastInBucket.try_emplace(own, j);
        if (!added)
            previous[static_cast<std::size_t>(j)] = std::exchange(last->second, j);
    }
    return duplicates;
}

}  // namespace

std::vector<THW_Path*> findDuplicateShapes(const TShapeList& shapes)
{
    std::vector<THW_Path*> duplicates;
    for (int i : duplicatePositions(shapes.Count(), [&shapes](int i) { return shapes[i]; }))
        duplicates.push_back(shapes[i]);
    return duplicates;
}

int dropIdenticalShapes(std::vector<std::unique_ptr<THW_Path>>& shapes)
{
    const std::vector<int> duplicates =
        duplicatePositions(static_cast<int>(shapes.size()), [&shapes](int i) { return shapes[size_t(i)].get(); });
    for (int i : duplicates)
        shapes[size_t(i)].reset();
    std::erase(shapes, nullptr);
    return static_cast<int>(duplicates.size());
}

int countDuplicateUnits(const std::vector<THW_Path*>& duplicates)
{
    std::set<int> mandalas;
    int count = 0;
    for (const THW_Path* s : duplicates) {
        if (s->FMandalaID == 0)
            ++count;
        else if (mandalas.insert(s->FMandalaID).second)
            ++count;
    }
    return count;
}

}  // namespace hw
