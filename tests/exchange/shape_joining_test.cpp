/*
 * Checks that planJoinedOutlines plans the same chains as a plain scanning joiner on crowded
 * random drawings. RandomOutlines builds two identical shape sets from one seed; the indexed
 * planner runs on one set and ReferenceJoiner on the other. rows turns each plan's shape pointers
 * into positions in its own set so the plans compare step by step, and endBits compares every end
 * point and sweep bit for bit, because both joiners reverse shapes in place. The test also demands
 * enough joins and reversals for the agreement to carry weight.
 */
#include "exchange/shape_joining.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "tests/exchange/export_shapes.h"

namespace hw {
namespace {

// The straightforward joining the indexed one must agree with step for step: every search asks
// each remaining shape of the sub-list in turn.
class ReferenceJoiner {
public:
    // Holds the filter by reference, so the TExportWanted must outlive the joiner; in the test it
    // is a local kept for the whole seed loop.
    explicit ReferenceJoiner(const TExportWanted& wanted) : wanted_(wanted) {}

    // Takes the list by value and consumes it. Each round continues from last round's continuation
    // or starts at the list's first shape; an unwanted first shape is dropped without a step, and
    // a joinable one is first walked back to the start of its chain. Each step records the shape
    // and whether a continuation was found, and that continuation becomes the next round's current
    // shape.
    std::vector<TJoinStep> plan(std::vector<THW_Path*> list) const
    {
        std::vector<TJoinStep> steps;
        THW_Path* continuation = nullptr;
        while (!list.empty()) {
            THW_Path* current = continuation;
            continuation = nullptr;
            // Example: list [B (10,0)-(20,0), A (0,0)-(10,0)]. The front is B; walkBack finds A,
            // whose end touches B's start, so A is current; B is its continuation, and the steps
            // are {A, joins} then {B, alone}.
            if (!current) {
                THW_Path* first = list.front();
                if (!wanted_(*first)) {
                    list.erase(list.begin());
                    continue;
                }
                // A shape that cannot join is written on its own, without a walk back.
                current = joinableForExport(*first) ? walkBack(list, first) : first;
            }
            continuation = findContinuation(list, current);
            steps.push_back({current, continuation != nullptr});
            // Every current shape comes out of list (its front, a walk-back result or a
            // continuation), so the find always succeeds.
            list.erase(std::find(list.begin(), list.end(), current));
        }
        return steps;
    }

private:
    // Strictly less: ends exactly kExportJoinDistance apart do not join, which the random points
    // probe from just below, at and just above.
    static bool near(TPointF a, TPointF b) { return distanceBetween(a, b) < kExportJoinDistance; }
    static bool samePen(const THW_Path& a, const THW_Path& b)
    {
        // Colour, thickness and dash must match exactly; the walk back adds this check, while the
        // forward search in findContinuation uses only joins.
        return a.FColor == b.FColor && a.FThickness == b.FThickness && a.FDash == b.FDash;
    }
    bool joins(const THW_Path& a, const THW_Path& b) const
    {
        // Only b is tested for joinability and the filter; a and b must also share the line type
        // index.
        return joinableForExport(b) && wanted_(b) && a.FPaletteIndex == b.FPaletteIndex;
    }

    THW_Path* walkBack(const std::vector<THW_Path*>& list, THW_Path* from) const
    {
        std::set<const THW_Path*> visited{from};
        THW_Path* examined = from;
        for (;;) {
            THW_Path* found = nullptr;
            for (THW_Path* s : list) {
                // The visited set ends a walk round a closed outline once every side has been
                // seen, instead of circling forever.
                if (visited.count(s) || !joins(*examined, *s) || !samePen(*examined, *s))
                    continue;
                // The first match in list order wins, not the nearest, and either end of s may
                // touch examined's start.
                if (near(s->FStartPt, examined->FStartPt) || near(s->FEndPt, examined->FStartPt)) {
                    found = s;
                    break;
                }
            }
            if (!found)
                return examined;
            // Turned so its end is the one nearer examined's start, since the walk runs backwards;
            // a tie keeps the stored direction.
            if (distanceBetween(found->FEndPt, examined->FStartPt) >
                distanceBetween(found->FStartPt, examined->FStartPt))
                found->reversePath();
            visited.insert(found);
            examined = found;
        }
    }

    THW_Path* findContinuation(const std::vector<THW_Path*>& list, THW_Path* current) const
    {
        // A non-joinable current shape ends its chain at once.
        if (!joinableForExport(*current))
            return nullptr;
        const TPointF end = current->FEndPt;
        for (THW_Path* s : list) {
            if (s == current || !joins(*current, *s))
                continue;
            if (near(s->FStartPt, end) || near(s->FEndPt, end)) {
                // Turned when its end is the nearer one, so the path runs on from its start; a tie
                // keeps the stored direction. The shape itself is changed, which endBits later
                // compares.
                if (distanceBetween(s->FStartPt, end) > distanceBetween(s->FEndPt, end))
                    s->reversePath();
                return s;
            }
        }
        return nullptr;
    }

    const TExportWanted& wanted_;
};

using Shapes = std::vector<std::unique_ptr<THW_Path>>;

// A few hundred shapes crowded into a 20 mm square around the origin: ends reused exactly, ends
// moved by distances on both sides of the join distance (the float just below it, it, the float
// just above), ends on and beside the lines where the index's cells meet, on both sides of zero,
// and now and then an end that is not finite or lies far out. Two line types, a few pens, and
// shapes that do not join or that the export may leave out.
class RandomOutlines {
public:
    // The same seed gives the same sequence of shapes, which the test relies on to build two
    // identical sets.
    explicit RandomOutlines(unsigned seed) : rng_(seed) {}

    Shapes make(int count)
    {
        Shapes shapes;
        for (int i = 0; i < count; ++i)
            shapes.push_back(shape(i + 1));
        return shapes;
    }

private:
    // The top 24 bits of a 32-bit draw, divided by 2^24 into a fraction in [0, 1) and spread over
    // lo to hi.
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng_() >> 8) / 16777216.0f; }
    // Modulo of the draw: n must be positive.
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    TPointF point()
    {
        // Out of 100: 30 reuse an earlier end exactly, 25 move one by a listed distance, 25 land
        // beside a half-millimetre grid line, and 20 are uniform in the 20 mm square. With no ends
        // yet, the first two choices fall through to the grid.
        const int kind = below(100);
        if (kind < 30 && !ends_.empty())
            return ends_[static_cast<size_t>(below(static_cast<int>(ends_.size())))];
        if (kind < 55 && !ends_.empty()) {
            const TPointF p = ends_[static_cast<size_t>(below(static_cast<int>(ends_.size())))];
            // Seven distances, three of them the float before, at and after the join distance, so
            // joins are tried at the exact boundary.
            const float d[] = {0.05f, 0.19f, std::nextafter(kExportJoinDistance, 0.0f), kExportJoinDistance,
                               std::nextafter(kExportJoinDistance, 1.0f), 0.21f, 0.35f};
            const float r = d[below(7)];
            switch (below(5)) {
            case 0: return {p.x + r, p.y};
            case 1: return {p.x - r, p.y};
            case 2: return {p.x, p.y + r};
            case 3: return {p.x, p.y - r};
            // 0.7071 is close to 1/√2, so the diagonal move lies near, but not exactly at,
            // distance r.
            default: return {p.x + r * 0.7071f, p.y - r * 0.7071f};
            }
        }
        if (kind < 80) {
            // On or beside a cell edge (cells are half a millimetre).
            const float beside[] = {0.0f, 1e-6f, -1e-6f, 0.1f, -0.1f, 0.19f, -0.19f, 0.25f};
            // below(41) - 20 runs from -20 to 20, giving grid lines from -10 to 10 mm; e.g. 23 and
            // the offset 1e-6 give 1.5 + 1e-6.
            const auto edge = [&] { return 0.5f * static_cast<float>(below(41) - 20) + beside[below(8)]; };
            return {edge(), edge()};
        }
        return {uniform(-10, 10), uniform(-10, 10)};
    }

    TPointF end()
    {
        // Every end is remembered so later points can reuse or nudge it.
        const TPointF p = point();
        ends_.push_back(p);
        return p;
    }

    TPointF oddEnd()
    {
        // NaN, both infinities and huge finite values; odd ends are not stored in ends_, so no
        // later point reuses them.
        const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -3e38f};
        TPointF p = point();
        (below(2) == 0 ? p.x : p.y) = odd[below(5)];
        return p;
    }

    std::unique_ptr<THW_Path> shape(int id)
    {
        // Line type 2 in about seven shapes of ten, type 3 otherwise; each rarer colour, thickness
        // or dash turns up in about one shape of ten, so pens mostly match but sometimes differ.
        const int pallet = below(10) < 7 ? 2 : 3;
        const TAlphaColor colour = below(10) == 0 ? 0xFF102030 : 0xFF000000;
        const float thickness = below(10) == 0 ? 0.5f : 0.3f;
        const TStrokeDash dash = below(10) == 0 ? TStrokeDash::Dash : TStrokeDash::Solid;
        // The last argument is the shape's position in make plus one.
        auto s = std::make_unique<THW_Path>(pallet, colour, thickness, dash, id);
        // Out of 100: 52 lines (one in 60 with an odd end), 20 curves, 14 arcs, 4 dimension lines,
        // 4 stitching holes, 3 texts and 3 other outlines.
        const int kind = below(100);
        // Drawn before the kind is chosen, so every shape, holes included, adds its first end to
        // ends_.
        const TPointF a = end();
        if (kind < 52) {
            s->drawLinePath(a, below(60) == 0 ? oddEnd() : end());
        } else if (kind < 72) {
            const TPointF b = end();
            s->drawBezierPath(a, a + TPointF(1, 2), b + TPointF(-1, 1), b);
        } else if (kind < 86) {
            const TPointF b = end();
            // The centre is shifted off the midpoint and the radius taken from a alone, so b need
            // not lie on the circle.
            const TPointF c = (a + b) * 0.5f + TPointF(0.5f, -0.5f);
            const float r = distanceBetween(c, a);
            // Sweep between 10 and 300 degrees, in either direction.
            s->drawArcPath(c, {r, r}, a, b, uniform(10, 300) * (below(2) == 0 ? 1.0f : -1.0f));
        } else if (kind < 90) {
            s->drawLinePath(a, end());
            s->FIsDimensionLine = true;
        } else if (kind < 94) {
            return test::slitHole(a);
        } else {
            s->drawLinePath(a, end());
            // Drawn as a line and then relabelled, giving the filters shapes to leave out in the
            // middle of chains.
            s->FShapeType = kind < 97 ? TShapeKind::Text : TShapeKind::Other;
        }
        return s;
    }

    std::mt19937 rng_;
    std::vector<TPointF> ends_;
};

// Raw pointers in make's order; the Shapes vector keeps ownership.
std::vector<THW_Path*> pointers(const Shapes& shapes)
{
    std::vector<THW_Path*> list;
    for (const auto& s : shapes)
        list.push_back(s.get());
    return list;
}

// A plan step as a position in its own shape set, so plans over different sets can be compared.
struct Row {
    size_t index;
    bool joinsNext;
    bool operator==(const Row&) const = default;
};

// A linear search per step; a pointer not in the set would give an index equal to shapes.size().
std::vector<Row> rows(const std::vector<TJoinStep>& steps, const Shapes& shapes)
{
    std::vector<Row> result;
    for (const TJoinStep& step : steps) {
        size_t i = 0;
        while (i < shapes.size() && shapes[i].get() != step.shape)
            ++i;
        result.push_back({i, step.joinsNext});
    }
    return result;
}

// Five raw bit patterns per shape, so NaN ends and signed zeros compare exactly where float ==
// would not.
std::vector<std::uint32_t> endBits(const Shapes& shapes)
{
    std::vector<std::uint32_t> bits;
    for (const auto& s : shapes)
        for (float v : {s->FStartPt.x, s->FStartPt.y, s->FEndPt.x, s->FEndPt.y, s->FSweepAngle})
            bits.push_back(std::bit_cast<std::uint32_t>(v));
    return bits;
}

TEST(ShapeJoining, IndexedPlanMatchesTheScanOverEveryShape)
{
    struct Filter {
        const char* name;
        bool text;
        bool templates;
    };
    // The first filter leaves out texts, dimension lines and other outlines, so both planners meet
    // unwanted shapes inside chains; the second keeps everything.
    const Filter filters[] = {{"text and templates left out", false, false}, {"everything written", true, true}};
    for (const Filter& filter : filters) {
        // Other outlines follow the templates choice, texts and dimension lines the text choice,
        // all else is wanted.
        const TExportWanted wanted = [&](const THW_Path& s) {
            if (s.FShapeType == TShapeKind::Other)
                return filter.templates;
            if (s.FShapeType == TShapeKind::Text || s.FIsDimensionLine)
                return filter.text;
            return true;
        };
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(std::string(filter.name) + ", seed " + std::to_string(seed));
            // Two separate sets from one seed, because both planners reverse shapes in place and
            // each must start from the untouched drawing.
            const Shapes indexed = RandomOutlines(seed).make(400);
            const Shapes scanned = RandomOutlines(seed).make(400);
            // Taken before planning, to count the values the reference joiner changes.
            const std::vector<std::uint32_t> before = endBits(scanned);

            const std::vector<Row> actual = rows(planJoinedOutlines(pointers(indexed), wanted), indexed);
            const std::vector<Row> expected = rows(ReferenceJoiner(wanted).plan(pointers(scanned)), scanned);

            // The common prefix is compared first so the first diverging step is reported with its
            // shape indices; the lengths are checked after.
            for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
                ASSERT_EQ(actual[i], expected[i])
                    << "step " << i << ": shape " << actual[i].index << (actual[i].joinsNext ? " joined" : "")
                    << ", expected shape " << expected[i].index << (expected[i].joinsNext ? " joined" : "");
            }
            ASSERT_EQ(actual.size(), expected.size());
            // The same shapes reversed.
            EXPECT_EQ(endBits(indexed), endBits(scanned));

            // Enough joining and reversing for the comparison to mean something.
            int joined = 0;
            for (const Row& r : expected)
                joined += r.joinsNext ? 1 : 0;
            // At least 100 joined steps and 100 changed values among the 2000 (400 shapes × 5) bit
            // patterns.
            EXPECT_GT(joined, 100);
            const std::vector<std::uint32_t> after = endBits(scanned);
            int changed = 0;
            for (size_t i = 0; i < after.size(); ++i)
                changed += after[i] != before[i] ? 1 : 0;
            EXPECT_GT(changed, 100);
        }
    }
}

}  // namespace
}  // namespace hw
