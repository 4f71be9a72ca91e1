// The spatial index against the plain answer: whatever sizes the shapes come in (holes a
// millimetre across beside seam lines metres long), a query finds exactly the shapes whose
// footprint comes near the area asked about, also after shapes moved, went or came.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "model/hw_path.h"
#include "model/shape_index.h"
#include "model/shape_list.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

std::optional<TRectF> lineFootprint(THW_Path& s)
{
    return TRectF(s.FStartPt, s.FEndPt).normalized();
}

bool overlaps(const TRectF& a, const TRectF& b)
{
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

std::vector<int> bruteForce(const TShapeList& list, const TRectF& area, float margin)
{
    const TRectF q = area.inflated(margin, margin);
    std::vector<int> found;
    for (int i = 0; i < list.Count(); ++i)
        if (overlaps(*lineFootprint(*list[i]), q))
            found.push_back(i);
    return found;
}

class ShapeIndexAgainstBruteForce : public ::testing::Test {
protected:
    std::mt19937 random{20261213};

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    // Mostly tiny shapes, some the size of a pattern piece, a few running across the sheet: the
    // sizes that put shapes on different grids.
    std::unique_ptr<THW_Path> randomLine()
    {
        const float size = std::array<float, 4>{0.8f, 30.0f, 600.0f, 40000.0f}[std::discrete_distribution<int>(
            {85, 12, 2.5, 0.5})(random)];
        const TPointF a(uniform(-2000, 2000), uniform(-2000, 2000));
        return test::line(a, a + TPointF(uniform(-size, size), uniform(-size, size)));
    }

    void expectQueriesMatch(ShapeIndex& index, const TShapeList& list)
    {
        std::vector<int> found;
        for (int q = 0; q < 300; ++q) {
            const TPointF c(uniform(-2500, 2500), uniform(-2500, 2500));
            const float half = std::array<float, 3>{0.5f, 20.0f, 800.0f}[q % 3];
            const TRectF area(c - TPointF(half, half), c + TPointF(half, half));
            index.sync(list);
            index.query(area, 1.0f, found);
            ASSERT_EQ(found, bruteForce(list, area, 1.0f)) << "query " << q << " of half size " << half;
        }
    }
};

TEST_F(ShapeIndexAgainstBruteForce, MixedSizesAfterBuildingMovingRemovingAndAppending)
{
    TShapeList list;
    for (int i = 0; i < 3000; ++i)
        test::add(list, randomLine());
    ShapeIndex index(lineFootprint);
    expectQueriesMatch(index, list);

    // Moved in place: small shapes become long and long ones small, so they change grids.
    for (int i = 0; i < list.Count(); i += 7) {
        THW_Path* s = list[i];
        index.markChanging(s);
        const TPointF a = s->FStartPt;
        const float size = i % 2 ? 5000.0f : 0.5f;
        s->drawLinePath(a, a + TPointF(size, size / 3));
        index.refresh(s);
    }
    expectQueriesMatch(index, list);

    for (int i = list.Count() - 1; i >= 0; i -= 5)
        list.removeAt(i);
    for (int i = 0; i < 400; ++i)
        test::add(list, randomLine());
    expectQueriesMatch(index, list);
}

// A shape deleted and a new one made before the next sync may get the freed shape's memory, as
// allocators like to hand it out again: the index must not take the new shape for the old one
// and keep answering with the old one's place.
TEST(ShapeIndex, ANewShapeAtAFreedShapesAddressIsIndexedAnew)
{
    TShapeList list;
    test::add(list, test::line({0, 0}, {10, 0}));
    test::add(list, test::line({0, 50}, {10, 50}));
    ShapeIndex index(lineFootprint);
    index.sync(list);

    // What the allocator may do between two syncs, done on purpose: the second shape's memory
    // now holds another shape, far away.
    THW_Path* reused = list[1];
    std::destroy_at(reused);
    std::construct_at(reused, 2, 0xFF000000u, 0.5f, TStrokeDash::Solid, 7);
    reused->drawLinePath({500, 500}, {510, 500});
    index.sync(list);

    std::vector<int> found;
    index.query(TRectF(495, 495, 515, 505), 1.0f, found);
    EXPECT_EQ(found, std::vector<int>{1});
    index.query(TRectF(0, 45, 10, 55), 1.0f, found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace hw
