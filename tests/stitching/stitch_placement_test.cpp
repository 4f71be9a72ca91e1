#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/document_controller.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/pricking_iron.h"
#include "stitching/stitch_placement.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::describe;

// A document with a 4 mm French iron and an empty stitching history.
struct StitchFixture {
    TDocumentController doc;
    int lastStitch = -1;
    TStitchContext context{doc, std::make_shared<TPrickingIron>(), false, lastStitch};

    int layer() const { return doc.FActiveLayer; }

    // Adds to the active layer (ids from the document) and returns the shape.
    THW_Path* add(std::unique_ptr<THW_Path> shape)
    {
        shape->updateId(-1);
        return doc.addShape(std::move(shape));
    }

    std::vector<THW_Path*> holes() const
    {
        std::vector<THW_Path*> out;
        for (const auto& s : *doc.PathList)
            if (s->FShapeType == TShapeKind::Hole)
                out.push_back(s.get());
        return out;
    }

    THW_Path* byId(int id) const
    {
        for (const auto& s : *doc.PathList)
            if (s->FID == id)
                return s.get();
        return nullptr;
    }
};

TEST(StitchDirection, DirectionAndRotationFollowTheBlade)
{
    struct Case {
        TPointF a, b;
        TPointF unit;
        float rotation;
    };
    const float s = float(std::sqrt(0.5));
    const Case cases[] = {
        {{5, 5}, {5, 9}, {0, 1}, 0},        // straight down the screen
        {{5, 5}, {5, 1}, {0, -1}, 180},     // straight up
        {{5, 5}, {5, 5}, {0, 1}, 0},        // no direction at all: as if down
        {{0, 0}, {3, 0}, {1, 0}, -90},      // to the right
        {{0, 0}, {-3, 0}, {-1, 0}, 90},     // to the left
        {{1, 1}, {3, 3}, {s, s}, -45},      // down and right
        {{0, 0}, {-2, -2}, {-s, -s}, -225}, // up and left: atan2 gives -135
    };
    for (const Case& c : cases) {
        const THoleDirection d = directionAngle(c.a, c.b);
        const std::string what = describe(c.a) + " -> " + describe(c.b);
        test::expectNear(d.unit, c.unit, 1e-6f, what);
        EXPECT_NEAR(d.rotation, c.rotation, 1e-4f) << what;
    }
    // Vertical is exact, not the rounding of atan2.
    EXPECT_EQ(directionAngle({5, 5}, {5, 1}).unit.x, 0.0f);
    EXPECT_EQ(directionAngle({5, 5}, {5, 1}).rotation, 180.0f);
}

TEST(StitchDirection, PieceUnderThePointInDrawingDirection)
{
    // A polyline drawn right then down, and a line drawn leftwards.
    auto poly = test::newShape();
    poly->FData.MoveTo({0, 0});
    poly->FData.LineTo({10, 0});
    poly->FData.LineTo({10, 10});
    auto left = test::line({30, 5}, {20, 5});
    auto zero = test::line({40, 40}, {40.001f, 40});
    const std::vector<THW_Path*> shapes{poly.get(), left.get(), zero.get()};

    struct Case {
        TPointF p;
        const THW_Path* shape;
        TPointF unit;
    };
    const Case cases[] = {
        {{4, 0}, poly.get(), {1, 0}},
        {{10, 6}, poly.get(), {0, 1}},
        // The corner lies on both pieces; the shorter sum of distances wins: the first piece
        // (10 + 0) ties with the second (0 + 10), and the first found is kept.
        {{10, 0}, poly.get(), {1, 0}},
        {{25, 5}, left.get(), {-1, 0}},  // the line's own direction, not the travel's
        {{25, 5.004f}, left.get(), {-1, 0}},  // rounding to 0.01 mm lets it on
    };
    for (const Case& c : cases) {
        const auto d = segmentDirectionAt(shapes, c.p);
        ASSERT_TRUE(d) << describe(c.p);
        EXPECT_EQ(d->shape, c.shape) << describe(c.p);
        test::expectNear(d->unit, c.unit, 1e-6f, describe(c.p));
    }
    // Off every piece's box, and on a piece that rounds to no length.
    EXPECT_FALSE(segmentDirectionAt(shapes, {5, 5}));
    EXPECT_FALSE(segmentDirectionAt(shapes, {40, 40}));
    EXPECT_FALSE(segmentDirectionAt({}, {0, 0}));
}

TEST(StitchHoles, FindHoleNearLooksAtTheActiveLayerOnlyAndIsStrict)
{
    StitchFixture f;
    f.add(test::hole({10, 10}, test::diamond(0.5f)));
    const int other = 7;
    f.doc.PathList->addLayer(other, "other", true);
    auto elsewhere = test::hole({30, 30}, test::diamond(0.5f));
    elsewhere->updateId(f.doc.newId());
    f.doc.PathList->add(std::move(elsewhere), other);
    f.add(test::line({0, 20}, {40, 20}));

    EXPECT_NE(findHoleNear(f.doc, {11.9f, 10}, 2), nullptr);
    EXPECT_EQ(findHoleNear(f.doc, {12, 10}, 2), nullptr) << "exactly r away is not closer than r";
    EXPECT_EQ(findHoleNear(f.doc, {30, 30}, 2), nullptr) << "a hole of another layer";
    EXPECT_EQ(findHoleNear(f.doc, {20, 20}, 2), nullptr) << "a line is no hole";
    f.doc.FActiveLayer = other;
    EXPECT_NE(findHoleNear(f.doc, {30, 30}, 2), nullptr);
}

TEST(StitchHoles, NewHoleIsARealHoleOnTheActiveLayer)
{
    StitchFixture f;
    f.add(test::line({0, 0}, {10, 0}));
    const int idsBefore = f.doc.FLastID;
    THW_Path* h = addHole(f.context, {3, 4}, 90, 4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->FShapeType, TShapeKind::Hole);
    EXPECT_EQ(h->FID, idsBefore + 1);
    EXPECT_EQ(h->FLayerID, f.layer());
    EXPECT_EQ(h->FPalletIndex, kStitchingHolePalletIndex);
    EXPECT_EQ(h->FCenter, TPointF(3, 4));
    EXPECT_EQ(h->FRotation, 90.0f);
    EXPECT_EQ(h->FPrickingIron, f.context.iron);
    EXPECT_FALSE(h->FData.isEmpty());
    EXPECT_EQ(f.lastStitch, h->FID);

    f.context.iron = nullptr;
    EXPECT_EQ(addHole(f.context, {9, 9}, 0, 4), nullptr) << "no iron, no half-made hole";
    EXPECT_EQ(f.holes().size(), 1u);
}

TEST(StitchHoles, LinksFollowTheLastStitchWithinOnePointEightPitches)
{
    struct Case {
        const char* name;
        float secondX;  // the first hole sits at x = 0
        bool linked;
    };
    const Case cases[] = {
        {"one pitch", 4, true},
        {"just under 1.8 pitches", 7.19f, true},
        {"just over 1.8 pitches", 7.21f, false},
        {"far away", 40, false},
    };
    for (const Case& c : cases) {
        StitchFixture f;
        THW_Path* first = addHole(f.context, {0, 0}, 0, 4);
        THW_Path* second = addHole(f.context, {c.secondX, 0}, 0, 4);
        ASSERT_TRUE(first && second) << c.name;
        EXPECT_EQ(second->FPrevStitchID, c.linked ? first->FID : -1) << c.name;
        EXPECT_EQ(first->FNextStitchID, c.linked ? second->FID : -1) << c.name;
        EXPECT_EQ(f.lastStitch, second->FID) << c.name << ": the new hole is the last stitch either way";
    }
}

TEST(StitchHoles, LastStitchOutlivesRunsButNotItsHole)
{
    StitchFixture f;
    THW_Path* a = addHole(f.context, {0, 0}, 0, 4);
    // A later placement (a new context, the same FLastStitch) joins on.
    TStitchContext later{f.doc, f.context.iron, true, f.lastStitch};
    THW_Path* b = addHole(later, {4, 0}, 0, 4);
    EXPECT_EQ(b->FPrevStitchID, a->FID);
    EXPECT_TRUE(b->FStitchInversed);

    // The last hole deleted (undo): the next hole starts afresh.
    const int gone = b->FID;
    f.doc.PathList->removeAt(f.doc.PathList->indexOf(b));
    THW_Path* c = addHole(f.context, {8, 0}, 0, 4);
    EXPECT_EQ(c->FPrevStitchID, -1);
    EXPECT_NE(c->FPrevStitchID, gone);

    // An id that now names a line is not taken for a hole.
    THW_Path* line = f.add(test::line({8, 1}, {9, 1}));
    f.lastStitch = line->FID;
    THW_Path* d = addHole(f.context, {8, 2}, 0, 4);
    EXPECT_EQ(d->FPrevStitchID, -1);
    EXPECT_EQ(line->FNextStitchID, -1);
}

}  // namespace
}  // namespace hw
