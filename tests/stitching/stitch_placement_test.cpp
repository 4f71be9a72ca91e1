#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
    EXPECT_EQ(h->FPaletteIndex, kStitchingHolePaletteIndex);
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

TEST(StitchOutline, ShapesEndingAtCountsEachEnd)
{
    TShapeList doc;
    THW_Path& a = test::add(doc, test::line({0, 0}, {10, 0}));
    THW_Path& loop = test::add(doc, test::bezier({0, 0}, {5, -5}, {-5, -5}, {0, 0}));
    test::add(doc, test::circle({0, 0}, 10));                          // not an open curve
    THW_Path& far = test::add(doc, test::line({0.09f, 0}, {0, 20}, {.layer = 3}));  // any layer
    test::add(doc, test::line({0.1f, 0}, {0, -20}));                   // 0.1 mm is too far

    const std::vector<THW_Path*> expected{&a, &loop, &loop, &far};
    EXPECT_EQ(shapesEndingAt(doc, {0, 0}), expected);
}

// A closed rectangle of four lines drawn in no particular direction, at (10, 10) to (110, 70).
std::vector<THW_Path*> addRectangle(TShapeList& doc, float w = 100, float h = 60)
{
    return {&test::add(doc, test::line({10, 10}, {10 + w, 10})),
            &test::add(doc, test::line({10 + w, 10 + h}, {10 + w, 10})),
            &test::add(doc, test::line({10 + w, 10 + h}, {10, 10 + h})),
            &test::add(doc, test::line({10, 10}, {10, 10 + h}))};
}

TEST(StitchOutline, OnlyALoopWhereEveryJointJoinsTwoIsClosed)
{
    {
        TShapeList doc;
        const auto rect = addRectangle(doc);
        test::add(doc, test::line({200, 200}, {300, 300}));  // unrelated
        auto outline = collectClosedOutline(doc, *rect[2]);
        ASSERT_EQ(outline.size(), 4u);
        EXPECT_EQ(outline.front(), rect[2]);
        std::sort(outline.begin(), outline.end());
        auto sorted = rect;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(outline, sorted);
    }
    {
        TShapeList doc;
        const auto rect = addRectangle(doc);
        test::add(doc, test::line({110, 70}, {150, 90}));  // a third shape at a corner
        EXPECT_TRUE(collectClosedOutline(doc, *rect[0]).empty()) << "T-joint";
    }
    {
        TShapeList doc;
        THW_Path& a = test::add(doc, test::line({0, 0}, {10, 0}));
        test::add(doc, test::line({10, 0}, {10, 10}));
        test::add(doc, test::line({10, 10}, {0, 10}));
        EXPECT_TRUE(collectClosedOutline(doc, a).empty()) << "open polyline";
    }
    {
        TShapeList doc;
        THW_Path& loop = test::add(doc, test::bezier({0, 0}, {30, -30}, {-30, -30}, {0, 0}));
        EXPECT_EQ(collectClosedOutline(doc, loop), std::vector<THW_Path*>{&loop}) << "one closed curve";
    }
}

TEST(StitchOutline, RevisitedWhenThePointLiesBetweenTwoNeighbours)
{
    const std::vector<TPointF> walked{{0, 0}, {4, 0}, {8, 0}};
    struct Case {
        TPointF c;
        bool revisited;
    };
    const Case cases[] = {
        {{2, 0}, true},
        {{2, 3}, true},        // 3.6 mm from both ends of the first pair
        {{12, 0}, false},      // ahead of the walk
        {{-0.5f, 0}, false},   // just behind its start
        {{-0.004f, 0}, true},  // the same within 0.01 mm
        {{2, 3.5f}, false},    // 4.03 mm from both ends
    };
    for (const Case& c : cases)
        EXPECT_EQ(outlineRevisited(c.c, walked), c.revisited) << describe(c.c);
    EXPECT_FALSE(outlineRevisited({0, 0}, {{0, 0}})) << "one position is no pair";
}

double distanceToPieces(const std::vector<THW_Path*>& shapes, TPointF p)
{
    double best = 1e9;
    for (const THW_Path* s : shapes) {
        TPointF current;
        for (const TPathPoint& pt : s->FData.points()) {
            if (pt.Kind == TPathPointKind::LineTo) {
                const double dx = double(pt.Point.x) - current.x, dy = double(pt.Point.y) - current.y;
                const double len2 = dx * dx + dy * dy;
                double t = len2 == 0 ? 0 : ((double(p.x) - current.x) * dx + (double(p.y) - current.y) * dy) / len2;
                t = std::clamp(t, 0.0, 1.0);
                best = std::min(best, std::hypot(current.x + t * dx - p.x, current.y + t * dy - p.y));
            }
            if (pt.Kind != TPathPointKind::Close)
                current = pt.Point;
        }
    }
    return best;
}

double holeDistance(const THW_Path* a, const THW_Path* b)
{
    return std::hypot(double(a->FCenter.x) - b->FCenter.x, double(a->FCenter.y) - b->FCenter.y);
}

// The holes in sewing order from `first` along the next links, up to the first one seen twice.
std::vector<THW_Path*> sewingOrder(const StitchFixture& f, THW_Path* first)
{
    std::vector<THW_Path*> order;
    for (THW_Path* h = first; h && std::find(order.begin(), order.end(), h) == order.end();
         h = f.byId(h->FNextStitchID))
        order.push_back(h);
    return order;
}

struct PrickCase {
    const char* name;
    std::function<std::vector<THW_Path*>(StitchFixture&)> draw;
    TPointF start;
    TPitchSettings::Mode mode;
    double pitch;
};

std::vector<THW_Path*> rectangleOutline(StitchFixture& f)
{
    std::vector<THW_Path*> out;
    for (THW_Path* s : addRectangle(*f.doc.PathList)) {
        s->updateId(f.doc.newId());
        out.push_back(s);
    }
    return out;
}

std::vector<THW_Path*> circleOutline(StitchFixture& f)
{
    return {f.add(test::circle({60, 60}, 50))};
}

// A line, a rounded corner, a line, a Bezier and a line meeting end to end.
std::vector<THW_Path*> mixedOutline(StitchFixture& f)
{
    return {f.add(test::line({0, 0}, {50, 0})), f.add(test::arc({50, 10}, {50, 0}, 90)),
            f.add(test::line({60, 10}, {60, 40})), f.add(test::bezier({60, 40}, {40, 55}, {0, 60}, {0, 40})),
            f.add(test::line({0, 40}, {0, 0}))};
}

// The same with a Bezier meeting the last line at 45 degrees: the walk cuts across the corner.
std::vector<THW_Path*> sharpCornerOutline(StitchFixture& f)
{
    return {f.add(test::line({0, 0}, {50, 0})), f.add(test::arc({50, 10}, {50, 0}, 90)),
            f.add(test::line({60, 10}, {60, 40})), f.add(test::bezier({60, 40}, {40, 60}, {20, 20}, {0, 40})),
            f.add(test::line({0, 40}, {0, 0}))};
}

TEST(StitchOutline, AutoPrickingRoundsAClosedOutline)
{
    using Mode = TPitchSettings::Mode;
    const PrickCase cases[] = {
        {"rectangle, auto", rectangleOutline, {10, 10}, Mode::Auto, 4},
        {"rectangle, fixed", rectangleOutline, {10, 10}, Mode::Fixed, 4.3},
        {"circle, auto", circleOutline, {35, 60}, Mode::Auto, 3.85},
        {"circle, fixed", circleOutline, {35, 60}, Mode::Fixed, 3.85},
        {"lines, arc and Bezier, auto", mixedOutline, {0, 40}, Mode::Auto, 4},
        {"a corner sharper than 60 degrees, fixed", sharpCornerOutline, {0, 0}, Mode::Fixed, 3.91},
    };
    for (const PrickCase& c : cases) {
        SCOPED_TRACE(c.name);
        StitchFixture f;
        const auto outline = c.draw(f);
        TPitchSettings settings;
        settings.mode = c.mode;
        settings.fixedPitch = c.pitch;
        const TPrickResult r = autoPrickOutline(f.context, outline, c.start, settings);

        const auto holes = f.holes();
        ASSERT_GT(holes.size(), 10u);
        EXPECT_LE(r.gap, r.pitch + 0.01) << "the walk came all the way round";
        if (c.mode == Mode::Fixed)
            EXPECT_EQ(r.pitch, c.pitch);
        else
            EXPECT_LT(r.gap, 0.1);
        // A last position closer than half a pitch to the start falls on the first hole.
        EXPECT_EQ(int(holes.size()), r.positions - (r.gap < r.pitch / 2 ? 1 : 0));

        THW_Path* first = holes.front();
        test::expectNear(first->FCenter, c.start, 1e-4f, "first hole");
        const auto order = sewingOrder(f, first);
        ASSERT_EQ(order.size(), holes.size()) << "one ring through every hole";
        EXPECT_EQ(order.back()->FNextStitchID, first->FID) << "the last hole leads back to the first";
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_LT(distanceToPieces(outline, order[i]->FCenter), 0.01) << describe(order[i]->FCenter);
            if (i == 0)
                continue;
            EXPECT_EQ(order[i]->FPrevStitchID, order[i - 1]->FID);
            EXPECT_NEAR(holeDistance(order[i - 1], order[i]), r.pitch, 1e-3) << describe(order[i]->FCenter);
        }
        // The closing step is the pitch plus what was left: the gap itself when the last
        // position got a hole.
        const double closing = holeDistance(order.back(), first);
        if (r.gap < r.pitch / 2)
            EXPECT_NEAR(closing, r.pitch + r.gap, 0.01);
        else
            EXPECT_NEAR(closing, r.gap, 1e-3);

        // Pricking again doubles nothing.
        const int before = int(f.holes().size());
        const TPrickResult again = autoPrickOutline(f.context, outline, c.start, settings);
        EXPECT_EQ(int(f.holes().size()), before);
        EXPECT_EQ(again.positions, r.positions);
    }
}

TEST(StitchOutline, HolesTurnWithTheSidesAndKeepExistingOnes)
{
    StitchFixture f;
    const auto outline = rectangleOutline(f);
    THW_Path* existing = f.add(test::hole({30, 10}, test::diamond(0.5f)));
    TPitchSettings settings;
    settings.mode = TPitchSettings::Mode::Fixed;
    settings.fixedPitch = 4;
    const TPrickResult r = autoPrickOutline(f.context, outline, {10, 10}, settings);
    EXPECT_EQ(r.positions, 80);
    // The walk came back exactly onto its start: a whole pitch from the last position.
    EXPECT_NEAR(r.gap, 4, 1e-3);
    const auto holes = f.holes();
    EXPECT_EQ(holes.size(), 80u) << "the hole at (30, 10) stands for its position";
    for (THW_Path* h : holes) {
        if (h == existing)
            continue;
        EXPECT_GT(holeDistance(h, existing), 2) << describe(h->FCenter);
        // Along the drawing direction of the side it sits on (corners: the first side found).
        const bool horizontal = h->FCenter.y == 10 || h->FCenter.y == 70;
        const bool vertical = h->FCenter.x == 10 || h->FCenter.x == 110;
        if (horizontal && !vertical) {
            EXPECT_EQ(h->FRotation, h->FCenter.y == 10 ? -90.0f : 90.0f) << describe(h->FCenter);
        }
        if (vertical && !horizontal) {
            EXPECT_EQ(h->FRotation, h->FCenter.x == 110 ? 180.0f : 0.0f) << describe(h->FCenter);
        }
    }
}

TEST(StitchOutline, AnOutlineSmallerThanThePitchGetsNothing)
{
    StitchFixture f;
    const std::vector<THW_Path*> outline{f.add(test::circle({0, 0}, 3))};
    TPitchSettings settings;
    settings.mode = TPitchSettings::Mode::Auto;
    const TPrickResult r = autoPrickOutline(f.context, outline, {-1.5f, 0}, settings);
    EXPECT_EQ(r.positions, 0);
    EXPECT_TRUE(f.holes().empty());
}

// The new holes of a route placement, in sewing order from the run's last hole.
std::vector<TPointF> rowFrom(const StitchFixture& f, THW_Path* last)
{
    std::vector<TPointF> out;
    for (THW_Path* h = f.byId(last->FNextStitchID); h; h = f.byId(h->FNextStitchID))
        out.push_back(h->FCenter);
    return out;
}

struct RouteFixture : StitchFixture {
    // The run so far: a hole at `from` that is the last stitch.
    THW_Path* runEnd = nullptr;

    explicit RouteFixture(TPointF from)
    {
        runEnd = addHole(context, from, 0, 4);
    }
};

TEST(StitchRoute, AutoPitchWithForceFitEndsOnTheTarget)
{
    struct Case {
        const char* name;
        bool forceFit;
    };
    for (const Case c : {Case{"force-fit", true}, Case{"no force-fit", false}}) {
        SCOPED_TRACE(c.name);
        // An L of two lines 9.6 mm (2.4 pitches) long, given target first as the network
        // lists a route.
        RouteFixture f({0, 0});
        THW_Path* a = f.add(test::line({0, 0}, {5, 0}));
        THW_Path* b = f.add(test::line({5, 0}, {5, 4.6f}));
        TPitchSettings settings;
        settings.mode = TPitchSettings::Mode::Auto;
        settings.forceFitLastPrick = c.forceFit;
        const TPointF target{5, 4.6f};
        const TRouteResult r = placeAlongRoute(f.context, {b, a}, 9.6, {0, 0}, target, settings);
        EXPECT_FALSE(r.endlessLoop);
        EXPECT_EQ(r.positions, 3);
        const auto row = rowFrom(f, f.runEnd);
        ASSERT_EQ(row.size(), 2u);
        EXPECT_NEAR(row[0].y, 0, 1e-5) << "on the first line";
        EXPECT_NEAR(distanceToPieces({a, b}, row[1]), 0, 1e-3);
        const double miss = std::hypot(row.back().x - target.x, row.back().y - target.y);
        if (c.forceFit)
            EXPECT_EQ(row.back(), target);
        else
            EXPECT_GT(miss, 0.1) << "the walk alone ends short of the target";
    }
}

TEST(StitchRoute, StraightRoutesInEachMode)
{
    using Mode = TPitchSettings::Mode;
    struct Case {
        const char* name;
        Mode mode;
        double pitch;
        int holes;  // the box value
        TPointF target;
        std::vector<float> expectedX;  // of the new holes
    };
    const Case cases[] = {
        // 9.3 pitches: the tenth position is too close to the target to get it too.
        {"fixed, short of the target", Mode::Fixed, 4.3, 10, {40, 0}, {4.3f, 8.6f, 12.9f, 17.2f, 21.5f, 25.8f, 30.1f, 34.4f, 38.7f}},
        // 8.7 pitches: the target gets the last hole.
        {"fixed, onto the target", Mode::Fixed, 4.6, 10, {40, 0}, {4.6f, 9.2f, 13.8f, 18.4f, 23, 27.6f, 32.2f, 36.8f, 40}},
        {"auto", Mode::Auto, 4, 10, {9.6f, 0}, {4.8f, 9.6f}},
        {"set number of holes", Mode::SetNumberOfHoles, 4, 7, {30, 0}, {5, 10, 15, 20, 25, 30}},
        // The target lies behind the start against the line's direction: the walk that way wins.
        {"backwards", Mode::Fixed, 4, 10, {-12, 0}, {-4, -8, -12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteFixture f({0, 0});
        THW_Path* line = f.add(test::line({-20, 0}, {40, 0}));
        TPitchSettings settings;
        settings.mode = c.mode;
        settings.fixedPitch = c.pitch;
        settings.numberOfHoles = c.holes;
        const TRouteResult r = placeAlongRoute(f.context, {line}, std::abs(c.target.x), {0, 0}, c.target, settings);
        const auto row = rowFrom(f, f.runEnd);
        ASSERT_EQ(row.size(), c.expectedX.size());
        for (size_t i = 0; i < row.size(); ++i)
            test::expectNear(row[i], {c.expectedX[i], 0}, 1e-3f, "hole " + std::to_string(i));
        EXPECT_EQ(r.positions, int(c.expectedX.size()) + 1) << "the run's last hole is position 0";
        EXPECT_EQ(int(f.holes().size()), r.positions);
        for (THW_Path* h : f.holes()) {
            if (h != f.runEnd) {
                EXPECT_EQ(h->FRotation, -90.0f) << "along the line, whichever way the walk went";
            }
        }
    }
}

TEST(StitchRoute, HolesAlreadyBehindTurnTheWalkAway)
{
    // The run came from the left: its holes at -4 and 0. The walk goes on to the right.
    RouteFixture f({-4, 0});
    THW_Path* last = addHole(f.context, {0, 0}, 0, 4);
    THW_Path* line = f.add(test::line({-20, 0}, {40, 0}));
    TPitchSettings settings;
    settings.mode = TPitchSettings::Mode::Fixed;
    placeAlongRoute(f.context, {line}, 12, {0, 0}, {12, 0}, settings);
    const auto row = rowFrom(f, last);
    ASSERT_EQ(row.size(), 3u);
    test::expectNear(row.back(), {12, 0}, 1e-4f, "last hole");
    EXPECT_EQ(f.holes().size(), 5u);
}

TEST(StitchRoute, AtACrossingTheWalkTurnsTowardsTheTarget)
{
    // Along a line to where a second line crosses it, then up that one, drawn downwards.
    RouteFixture f({0, 0});
    THW_Path* along = f.add(test::line({0, 0}, {20, 0}));
    THW_Path* up = f.add(test::line({10, 10}, {10, -10}));
    TPitchSettings settings;
    settings.mode = TPitchSettings::Mode::Fixed;
    placeAlongRoute(f.context, {up, along}, 20, {0, 0}, {10, 10}, settings);
    const auto row = rowFrom(f, f.runEnd);
    const float up1 = float(std::sqrt(12.0));
    const std::vector<TPointF> expected{{4, 0}, {8, 0}, {10, up1}, {10, up1 + 4}, {10, 10}};
    ASSERT_EQ(row.size(), expected.size());
    for (size_t i = 0; i < row.size(); ++i)
        test::expectNear(row[i], expected[i], 1e-3f, "hole " + std::to_string(i));
}

TEST(StitchRoute, SetNumberOfHolesOnACurve)
{
    for (int holes : {5, 8, 13}) {
        SCOPED_TRACE(holes);
        RouteFixture f({20, 0});
        THW_Path* arc = f.add(test::arc({0, 0}, {20, 0}, 120));
        const TPointF target = arc->FEndPt;
        TPitchSettings settings;
        settings.mode = TPitchSettings::Mode::SetNumberOfHoles;
        settings.numberOfHoles = holes;
        const double length = arc->calcTotalLength();
        const TRouteResult r = placeAlongRoute(f.context, {arc}, length, {20, 0}, target, settings);
        EXPECT_EQ(r.positions, holes);
        EXPECT_EQ(int(f.holes().size()), holes);
        const auto row = rowFrom(f, f.runEnd);
        ASSERT_EQ(int(row.size()), holes - 1);
        EXPECT_LT(std::hypot(row.back().x - target.x, row.back().y - target.y), 0.1);
        for (TPointF h : row)
            EXPECT_LT(distanceToPieces({arc}, h), 0.01) << describe(h);
    }
}

TEST(StitchRoute, AWalkBeyondFiveMetresIsAnEndlessLoop)
{
    RouteFixture f({0, 0});
    THW_Path* line = f.add(test::line({0, 0}, {6000, 0}));
    TPitchSettings settings;
    settings.mode = TPitchSettings::Mode::Fixed;
    const TRouteResult r = placeAlongRoute(f.context, {line}, 6000, {0, 0}, {6000, 0}, settings);
    EXPECT_TRUE(r.endlessLoop);
    EXPECT_EQ(r.positions, 0);
    EXPECT_EQ(f.holes().size(), 1u);
}

}  // namespace
}  // namespace hw
