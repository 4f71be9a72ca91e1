/*
 * Exercises findDuplicateShapes on a TShapeList. A shape is returned when an earlier shape on the
 * same layer has the same geometry within a tolerance, and the results come back in list order.
 * countDuplicateUnits then counts them, taking the members of one mandala together as a single
 * unit. The helpers return factories rather than shapes, so each case builds its own fresh objects
 * when the loop runs it.
 */
#include "model/duplicate_shapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using Make = std::function<std::unique_ptr<THW_Path>()>;

// Each case builds its shapes afresh; the ids play no part.
Make line(TPointF a, TPointF b, int layer = 0, int mandala = 0)
{
    // The lambda captures by value, so the factory can outlive its arguments; FMandalaID is set
    // after the test helper has built the line.
    return [=] {
        auto s = test::line(a, b, {.id = 0, .layer = layer});
        s->FMandalaID = mandala;
        return s;
    };
}

Make hole(TPointF at)
{
    return [=] { return test::hole(at, {}, {.id = 0}); };
}

Make dot(TPointF at)
{
    return [=] { return test::dot(at, 1, {.id = 0}); };
}

Make other(const char* path)
{
    return [=] { return test::outline(TShapeKind::Other, path, {.id = 0}); };
}

TEST(DuplicateShapes, FindsLaterCopiesOnTheSameLayer)
{
    struct Case {
        const char* name;
        std::vector<Make> shapes;
        std::vector<int> duplicates;  // positions
        int units;
    };
    // Lines match end for end in either direction at 2 decimals, so offsets of 0.004 and 0.003
    // still count. Holes match within a point tolerance that holds across grid lines and corners,
    // but 0.01 apart is too far. Outlines compare by path, and two lines with a NaN coordinate
    // never match. In the mandala case, shapes 2 and 3 repeat shapes 0 and 1 under mandala 6,
    // giving two duplicates but one unit. Equal members of one mandala are not duplicates at all.
    const Case cases[] = {
        {"nothing doubled", {line({0, 0}, {10, 0}), line({0, 1}, {10, 1})}, {}, 0},
        {"same line", {line({0, 0}, {10, 0}), line({0, 0}, {10, 0})}, {1}, 1},
        {"reversed line", {line({0, 0}, {10, 0}), line({10, 0}, {0, 0})}, {1}, 1},
        {"equal at 2 decimals", {line({0, 0}, {10, 0}), line({0.004f, 0}, {10, 0.003f})}, {1}, 1},
        {"other layer", {line({0, 0}, {10, 0}), line({0, 0}, {10, 0}, 1)}, {}, 0},
        {"three copies", {line({0, 0}, {10, 0}), line({0, 0}, {10, 0}), line({0, 0}, {10, 0})}, {1, 2}, 2},
        {"holes within the point tolerance", {hole({100, 100}), hole({100.0001f, 100})}, {1}, 1},
        {"holes on either side of a grid line", {hole({0.04999999f, 3}), hole({0.05000001f, 3})}, {1}, 1},
        {"holes across a grid corner", {hole({0.04999999f, 0.04999999f}), hole({0.05000001f, 0.05000001f})}, {1}, 1},
        {"holes across a grid line, the later one leaning back",
         {hole({7.05000001f, -3.0f}), hole({7.04999999f, -3.0f})},
         {1},
         1},
        // Fifty metres out the point tolerance is wider than half a grid cell.
        {"far-out holes a tolerance apart", {hole({49999.98f, 0}), hole({50000.039f, 0})}, {1}, 1},
        {"holes apart", {hole({100, 100}), hole({100.01f, 100})}, {}, 0},
        {"dots", {dot({5, 5}), dot({6, 5}), dot({5, 5})}, {2}, 1},
        {"outlines by their path", {other("M0,0 L1,1 Z"), other("M0,0 L1,1 Z"), other("M0,0 L1,2 Z")}, {1}, 1},
        {"a mandala counts once",
         {line({0, 0}, {10, 0}, 0, 5), line({0, 5}, {10, 5}, 0, 5), line({0, 0}, {10, 0}, 0, 6),
          line({0, 5}, {10, 5}, 0, 6)},
         {2, 3},
         1},
        {"members of one mandala", {line({0, 0}, {10, 0}, 0, 5), line({0, 0}, {10, 0}, 0, 5)}, {}, 0},
        {"far out and non-finite",
         {line({3e38f, 0}, {-3e38f, 1}), line({3e38f, 0}, {-3e38f, 1}), line({NAN, 0}, {1, 1}), line({NAN, 0}, {1, 1})},
         {1},
         1},
    };
    for (const Case& c : cases) {
        TShapeList list;
        for (const Make& make : c.shapes) {
            auto s = make();
            // The layer is read before the shape is moved into the list, since s is empty
            // afterwards.
            const int layer = s->FLayerID;
            list.add(std::move(s), layer);
        }
        const auto found = findDuplicateShapes(list);
        std::vector<int> positions;
        // indexOf turns each returned pointer back into its place in the list, so expectations can
        // be written as positions.
        for (const THW_Path* s : found)
            positions.push_back(list.indexOf(s));
        EXPECT_EQ(positions, c.duplicates) << c.name;
        // countDuplicateUnits is given only the found shapes, not the list.
        EXPECT_EQ(countDuplicateUnits(found), c.units) << c.name;
    }
}

}  // namespace
}  // namespace hw
