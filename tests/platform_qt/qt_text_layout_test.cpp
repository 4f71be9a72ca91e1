/*
 * Tests QtTextLayout against real installed fonts: measuring a string, turning it into an outline
 * path, and listing font families, plus THW_Path's text drawing through it. One QGuiApplication is
 * created before the suite runs and destroyed after it. It uses the offscreen platform, so no
 * display is needed. Every test draws with "DejaVu Sans", and the last test checks that this
 * family is installed.
 */
#include "platform/qt/qt_text_layout.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/hw_path.h"

namespace hw {
namespace {

class QtTextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The final 0 keeps any QT_QPA_PLATFORM value already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);  // fonts need an application, not a screen
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

private:
    // QGuiApplication keeps argc by reference and argv must outlive it, so both live as static
    // members rather than locals.
    static inline int argc_ = 1;
    static inline char name_[] = "hw_platform_qt_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(QtTextLayoutTest, RealTextGivesClosedOutlinesOfPlausibleSize)
{
    const QtTextLayout layout;
    const TextExtent extent = layout.measure("Hide", "DejaVu Sans", 10);
    // Four letters of a 10 mm font: between a narrow 0.3 em and a wide 1 em each.
    EXPECT_GT(extent.width, 4 * 3.0f);
    EXPECT_LT(extent.width, 4 * 10.0f);
    EXPECT_GT(extent.height, 10.0f);
    EXPECT_LT(extent.height, 15.0f);
    // Sizes scale with the font size, fractions included.
    EXPECT_NEAR(layout.measure("Hide", "DejaVu Sans", 2.5f).width, extent.width / 4, 1e-3);

    const TPathData outline = layout.outline("Hide", "DejaVu Sans", 10);
    ASSERT_FALSE(outline.isEmpty());
    int contours = 0;
    TPointF start;
    // Each contour must start with MoveTo right after the previous Close, and the point before
    // each Close must be back at that contour's start.
    for (int i = 0; i < outline.Count(); ++i) {
        const TPathPoint& p = outline.Points(i);
        if (p.Kind == TPathPointKind::MoveTo) {
            if (i > 0) {
                EXPECT_EQ(outline.Points(i - 1).Kind, TPathPointKind::Close) << "contour before point " << i;
            }
            start = p.Point;
            ++contours;
        } else if (p.Kind == TPathPointKind::Close) {
            EXPECT_EQ(outline.Points(i - 1).Point, start) << "contour ending at point " << i;
        }
    }
    EXPECT_EQ(outline.Points(outline.Count() - 1).Kind, TPathPointKind::Close);
    EXPECT_GE(contours, 4);  // H, i (stem and dot), d (outer and counter), e (outer and counter)

    const TRectF box = outline.GetBounds();
    // The outline must sit inside the measured box, with half a unit of slack at the sides for
    // glyphs that overhang.
    EXPECT_GE(box.Left, -0.5f);
    EXPECT_LE(box.Right, extent.width + 0.5f);
    EXPECT_GE(box.Top, 0.0f);
    EXPECT_LE(box.Bottom, extent.height);
    EXPECT_GT(box.width(), extent.width * 0.8f);
}

TEST_F(QtTextLayoutTest, TextShapeFromRealGlyphs)
{
    const QtTextLayout layout;
    THW_Path text(0, 0xFF000000, 0.3f, TStrokeDash::Solid, 1);
    // "Leder" at (20, 30), size 10: its box should start near x 20 and span y 30 vertically.
    text.drawTextPath(layout, "Leder", {20, 30}, 10, 0, "DejaVu Sans", 0, 1);
    const TRectF box = text.getMinMaxRect();
    EXPECT_NEAR(box.Left, 20, 1.5);  // left side bearing only
    EXPECT_NEAR(text.FWidth, layout.measure("Leder", "DejaVu Sans", 10).width, 1.0);
    EXPECT_LT(box.Top, 30);
    EXPECT_GT(box.Bottom, 30);
}

TEST_F(QtTextLayoutTest, InstalledFamiliesIncludeTheOneTheTestsDrawWith)
{
    const std::vector<std::string> families = QtTextLayout().fontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
}

}  // namespace
}  // namespace hw
