// The print pages over the drawing without a printer: where pages go as they are added, dragged,
// tiled and removed, how the scale corner cycles, the calibration, the marks each sheet carries,
// and the page table kept in the document.

#include <gtest/gtest.h>

#include <vector>

#include "exchange/print_layout.h"
#include "model/shape_list.h"
#include "tests/support/point_checks.h"

namespace hw {
namespace {

constexpr float kNear = 0.001f;

// A4 landscape with 15 mm margins over a drawing of 600 x 300 mm from (0, 0): each print area
// is 267 x 180 mm.
TPrintLayout a4Landscape(TPointF ratio = {1, 1})
{
    return TPrintLayout(printBoundary(TRectF(0, 0, 600, 300)), TPageSetup{}, ratio);
}

TEST(PrintLayout, ANewDocumentPrintsOnePageAtTheBoundaryWithItsScalesBottomRight)
{
    TShapeList doc;
    TPrintLayout layout(printBoundary(TRectF(20, 30, 120, 90)), TPageSetup{}, {1, 1});
    layout.readFrom(doc);
    ASSERT_EQ(layout.pages().size(), 1u);
    test::expectNear(layout.getOffsetRealPt(0), {15, 25}, kNear, "print area");
    EXPECT_TRUE(layout.pages()[0].target);
    EXPECT_EQ(layout.pages()[0].scalePos, kScaleBottomRight);
}

TEST(PrintLayout, CalibrationStretchesTheDrawingAndSwapsItsAxesInLandscape)
{
    test::expectNear(printCalibrationRatio({98, 100}, false), {100.0f / 98, 1}, 1e-5f, "portrait");
    test::expectNear(printCalibrationRatio({98, 100}, true), {1, 100.0f / 98}, 1e-5f, "landscape");
    // The print area shrinks on the drawing by as much as the printer stretches it.
    const TPrintLayout layout = a4Landscape(printCalibrationRatio({98, 100}, true));
    test::expectNear(layout.printAreaSize(), {267, 180 * 0.98f}, 1e-3f, "print area");
}

TEST(PrintLayout, ScaleCornerCyclesAndOnePageAlwaysKeepsItsScales)
{
    TPrintLayout layout = a4Landscape();
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        layout.cycleScalePos(0);
        seen.push_back(layout.pages()[0].scalePos);
    }
    // Alone, the page never loses its scales: after top-right comes bottom-right again.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));

    layout.addPage();
    for (int i = 0; i < 3; ++i)
        layout.cycleScalePos(0);
    EXPECT_EQ(layout.pages()[0].scalePos, kScaleNone) << "another page shows scales";
    layout.cycleScalePos(0);
    EXPECT_EQ(layout.pages()[0].scalePos, kScaleBottomRight);

    // The page with scales goes; the one left gets them back.
    for (int i = 0; i < 4; ++i)
        layout.cycleScalePos(0);
    ASSERT_EQ(layout.pages()[0].scalePos, kScaleNone);
    EXPECT_TRUE(layout.removePage());
    EXPECT_EQ(layout.pages()[0].scalePos, kScaleBottomRight);
    EXPECT_FALSE(layout.removePage());
    EXPECT_EQ(layout.pages().size(), 1u);
}

TEST(PrintLayout, AddedPagesFillARowAndWrapBelowTheFirst)
{
    TPrintLayout layout = a4Landscape();
    // The boundary is 615 mm wide: pages at 0, 267 and 534 start inside it, the next wraps.
    for (int i = 0; i < 3; ++i)
        layout.addPage();
    const std::vector<TPointF> expected{{0, 0}, {267, 0}, {534, 0}, {0, 180}};
    ASSERT_EQ(layout.pages().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        test::expectNear(layout.pages()[i].offset, expected[i], kNear, "page " + std::to_string(i + 1));
}

TEST(PrintLayout, TilesOverlapAndADragMovesThemAll)
{
    TPrintLayout layout = a4Landscape();
    layout.setTilesPerRow(3);
    layout.setTileOverlap(10);
    layout.setTilePrint(true);
    for (int i = 0; i < 4; ++i)
        layout.addPage();
    // Page 4 (index 3) starts the second row: one print-area height less the overlap below page 1.
    test::expectNear(layout.pages()[3].offset, {0, 170}, kNear, "page 4");
    test::expectNear(layout.pages()[2].offset, {514, 0}, kNear, "page 3");
    EXPECT_TRUE(layout.isEdgeRight(2));
    EXPECT_TRUE(layout.isEdgeBottom(4));
    EXPECT_FALSE(layout.isEdgeBottom(2));

    // Dragging any tile drags the first, and the rest follow.
    layout.movePage(4, layout.pages()[0].offset, {-5, 3});
    test::expectNear(layout.pages()[0].offset, {-5, 3}, kNear, "page 1");
    test::expectNear(layout.pages()[4].offset, {252, 173}, kNear, "page 5");
}

TEST(PrintLayout, ARightClickTwiceRestoresThePrintFlagAndTheTopPageIsTheOneHit)
{
    TPrintLayout layout = a4Landscape();
    layout.addPage();
    layout.movePage(1, layout.pages()[1].offset, {-100, 0});  // now overlapping page 1
    const TPointF inBoth = layout.getOffsetRealPt(1) + TPointF(10, 10);
    EXPECT_EQ(layout.pageIndexAt(inBoth), 1);
    EXPECT_EQ(layout.pageIndexAt(layout.getOffsetRealPt(0) + TPointF(1, 1)), 0);
    EXPECT_EQ(layout.pageIndexAt({-100, -100}), -1);
    layout.toggleTarget(1);
    EXPECT_FALSE(layout.pages()[1].target);
    layout.toggleTarget(1);
    EXPECT_TRUE(layout.pages()[1].target);
}

TEST(PrintLayout, TheWholeDrawingAsTilesCoversItsHeight)
{
    TPrintLayout layout = a4Landscape();
    layout.setTilesPerRow(3);
    layout.tileWholeDrawing();
    // 315 mm of boundary, 180 mm tall tiles overlapping by 10: two rows.
    ASSERT_EQ(layout.pages().size(), 6u);
    const TRectF last = layout.getPrintAreaRealRect(5);
    EXPECT_GE(last.Bottom, layout.boundary().Bottom);
}

TEST(PrintLayout, SheetMarks)
{
    TPrintLayout layout = a4Landscape();
    const TRectF area = layout.getPrintAreaRealRect(0);
    const std::vector<TSegment> scale = printScaleSegments(layout, 0, false);
    ASSERT_FALSE(scale.empty());
    // The two scales start 5 mm outside the print area's bottom-right corner and run 100 mm.
    const TPointF corner = area.bottomRight() + TPointF(5, 5);
    test::expectNear(scale[0].a, corner, kNear, "horizontal start");
    test::expectNear(scale[0].b, corner - TPointF(100, 0), kNear, "horizontal end");
    test::expectNear(scale[1].b, corner - TPointF(0, 100), kNear, "vertical end");
    EXPECT_EQ(scale.size(), 2u + 2 * 11);
    EXPECT_EQ(printScaleSegments(layout, 0, true)[0].a, area.bottomRight());

    layout.addPage();
    for (int i = 0; i < 4; ++i)
        layout.cycleScalePos(1);
    EXPECT_TRUE(printScaleSegments(layout, 1, false).empty());

    layout.setTileOverlap(10);
    const std::vector<TSegment> marks = tileMarkSegments(layout, 0);
    ASSERT_EQ(marks.size(), 8u);
    // A horizontal mark 10 mm either side of the left edge, half the overlap below the top.
    test::expectNear(marks[0].a, {area.Left - 10, area.Top + 5}, kNear, "first mark");
}

TEST(PrintLayout, ThePageTableStaysInTheDocument)
{
    TShapeList doc;
    TPrintLayout layout = a4Landscape();
    layout.addPage();
    layout.toggleTarget(1);
    layout.cycleScalePos(0);
    layout.writeTo(doc);
    TPrintLayout again = a4Landscape();
    again.readFrom(doc);
    ASSERT_EQ(again.pages().size(), 2u);
    test::expectNear(again.pages()[1].offset, {267, 0}, kNear, "page 2");
    EXPECT_FALSE(again.pages()[1].target);
    EXPECT_EQ(again.pages()[0].scalePos, kScaleBottomLeft);
}

TEST(PrintLayout, PaperNames)
{
    ASSERT_TRUE(paperNamed("a4"));
    EXPECT_EQ(paperNamed("A4")->pageWidth, 210);
    EXPECT_EQ(paperNamed("A3")->pageHeight, 420);
    EXPECT_NEAR(paperNamed("Letter")->pageWidth, 215.9f, kNear);
    EXPECT_FALSE(paperNamed("B5"));
}

}  // namespace
}  // namespace hw
