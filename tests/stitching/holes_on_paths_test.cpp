// Which line carries which hole: a line's end point first, then the nearest straight piece.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/holes_on_paths.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// Each case builds a fresh document with the same three lines and a single hole, then checks the
// returned holes and which line has FTemp_HasStitchingHole set. At most one line may be flagged,
// and none when the hole is found on no line.
TEST(HolesOnPaths, EachHoleGoesToTheLineThatCarriesIt)
{
    struct Case {
        const char* name;
        TPointF hole;
        int carrier;  // index into the lines below; -1 for none
    };
    // Line 0 passes 0.05 mm beside the end of line 1; line 2 runs parallel 0.08 mm below line 1.
    const Case cases[] = {
        {"on a line's end point, though another passes nearby", {50, 10}, 1},
        {"on the middle of a line", {30, 10}, 1},
        {"on two lines within 0.1 mm: the nearer piece end wins", {51, 10.08f}, 2},
        {"1 mm off every line", {30, 11}, -1},
        {"beyond a line's end", {55, 10}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeList doc;
        std::vector<THW_Path*> lines{&test::add(doc, test::line({50.05f, 0}, {50.05f, 20}, {.id = 1})),
                                     &test::add(doc, test::line({10, 10}, {50, 10}, {.id = 2})),
                                     &test::add(doc, test::line({51, 10.08f}, {53, 10.08f}, {.id = 3}))};
        // The hole is a 0.5 diamond placed at the case's point, with id 4 so that it differs from
        // the three lines.
        THW_Path& hole = test::add(doc, test::hole(c.hole, test::diamond(0.5f), {.id = 4}));
        const std::vector<THW_Path*> found = holesOnPaths(doc, lines);
        if (c.carrier < 0) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], &hole);
        }
        // Every line other than the expected carrier must stay unflagged, which proves that one
        // hole marks only one line.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lines[size_t(i)]->FTemp_HasStitchingHole, i == c.carrier) << i;
    }
}

TEST(HolesOnPaths, HolesOfHiddenLayersAndNoLinesFindNothing)
{
    // A layer added with false holds a hole that must be ignored. The later steps show that a
    // visible hole on the same line is found, but only when the line list passed in is not empty.
    TShapeList doc;
    doc.addLayer(1, "Hidden", false);
    THW_Path& line = test::add(doc, test::line({10, 10}, {50, 10}));
    test::add(doc, test::hole({20, 10}, test::diamond(0.5f), {.id = 2, .layer = 1}));
    EXPECT_TRUE(holesOnPaths(doc, {&line}).empty());
    EXPECT_FALSE(line.FTemp_HasStitchingHole);
    // Adding a visible hole at (30,10) on the middle of the line gives exactly one result when the
    // line is passed, so the earlier empty result came from the hidden layer.
    test::add(doc, test::hole({30, 10}, test::diamond(0.5f), {.id = 3}));
    EXPECT_TRUE(holesOnPaths(doc, {}).empty());
    EXPECT_EQ(holesOnPaths(doc, {&line}).size(), 1u);
}

}  // namespace
}  // namespace hw
