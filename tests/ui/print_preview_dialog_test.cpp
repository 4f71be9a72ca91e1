// The print preview driven through its widgets and its paint box: pages added, dragged,
// re-cornered, skipped and tiled with the mouse and the buttons, the options written back, and
// the editor given back as it was after every paint.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "app/print_pages.h"
#include "canvas/editor.h"
#include "exchange/print_layout.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"
#include "stitching/pricking_iron.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"
#include "tests/ui/widget_test.h"
#include "ui/print_preview_dialog.h"

namespace hw {
namespace {

using test::findWidget;

// A pattern of about 400 x 250 mm: an outline, a pocket, two rivet holes and a stitch row.
constexpr TRectF kDrawing(0, 0, 400, 250);

class PrintPreviewTest : public test::WidgetTest {
protected:
    PrintPreviewTest() : editor_(dialogs_, nullptr), layout_(printBoundary(kDrawing), TPageSetup{}, {1, 1})
    {
        TShapeList& doc = editor_.PathList();
        int id = 1;
        const auto rectangle = [&](TRectF r) {
            const TPointF corners[] = {r.topLeft(), {r.Right, r.Top}, r.bottomRight(), {r.Left, r.Bottom}};
            for (int i = 0; i < 4; ++i)
                test::add(doc, test::line(corners[i], corners[(i + 1) % 4], {.id = id++}));
        };
        rectangle(kDrawing);
        rectangle(TRectF(40, 40, 180, 140));
        test::add(doc, test::circle({300, 80}, 40, {.id = id++}));
        test::add(doc, test::circle({300, 180}, 20, {.id = id++}));
        const auto iron = std::make_shared<TPrickingIron>();
        for (float x = 50; x <= 170; x += iron->FPitch) {
            auto hole = test::hole({x, 150}, {}, {.id = id++});
            createStitchPath(*hole, {x, 150}, false, iron, 0, 0);
            test::add(doc, std::move(hole));
        }
    }

    // The window shown without a loop of its own, as the user sees it.
    std::unique_ptr<PrintPreviewWindow> show(std::function<bool()> pageSetup = {})
    {
        auto window = std::make_unique<PrintPreviewWindow>(editor_, layout_, options_, std::move(pageSetup));
        window->show();
        box_ = findWidget<QWidget>(*window, "pbPreview");
        return window;
    }

    QPoint pixelOf(const PrintPreviewWindow& window, TPointF mm) const
    {
        const TPointF p = window.toPixels(mm);
        return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }

    // A point of the page's print area, given in fractions of its width and height.
    QPoint pagePoint(const PrintPreviewWindow& window, int page, float fx = 0.5f, float fy = 0.5f) const
    {
        const TRectF r = layout_.getPrintAreaRealRect(page);
        return pixelOf(window, {r.Left + r.width() * fx, r.Top + r.height() * fy});
    }

    // A hand's drag with the left button, a few pixels at a time.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(box_, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(box_, from + (to - from) * i / 5);
        QTest::mouseRelease(box_, Qt::LeftButton, {}, to);
    }

    static void expectNear(TPointF actual, TPointF expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 0.01f);
        EXPECT_NEAR(actual.y, expected.y, 0.01f);
    }

    test::ScriptedDialogs dialogs_;
    TEditor editor_;
    TPrintLayout layout_;
    TPrintOptions options_;
    QWidget* box_ = nullptr;
};

TEST_F(PrintPreviewTest, PagesAreAddedDraggedReCorneredAndSkippedWithTheMouse)
{
    editor_.FView.FScale = {3, 3};
    editor_.FView.FOffset = {12, 34};
    auto window = show();
    const float s = window->scale();
    ASSERT_GT(s, 0);
    EXPECT_EQ(window->windowTitle(), "Print Preview");
    EXPECT_EQ(window->objectName(), "frmPreview");
    EXPECT_EQ(findWidget<QLabel>(*window, "lblDPI")->text(), QStringLiteral("DPI=%1").arg(s * 25.4, 0, 'f', 2));
    auto* remove = findWidget<QPushButton>(*window, "btnRemovePage");
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(findWidget<QPushButton>(*window, "btnPageSetup")->isEnabled());

    auto* add = findWidget<QPushButton>(*window, "btnAddPage");
    add->click();
    add->click();
    ASSERT_EQ(layout_.pages().size(), 3u);
    EXPECT_TRUE(remove->isEnabled());
    // A4 landscape inside 15 mm margins: the second page beside the first, the third below.
    expectNear(layout_.pages()[1].offset, {267, 0});
    expectNear(layout_.pages()[2].offset, {0, 180});
    EXPECT_TRUE(window->pagesEdited());
    // The preview takes in the pages added: the third one's far corner is in the box.
    EXPECT_LT(window->scale(), s);
    EXPECT_TRUE(box_->rect().contains(pagePoint(*window, 2, 0.99f, 0.99f)));

    // Dragging moves the page by the pixels over the preview's scale.
    const TPointF before = layout_.pages()[1].offset;
    const QPoint from = pagePoint(*window, 1);
    drag(from, from + QPoint(30, 20));
    expectNear(layout_.pages()[1].offset, before + TPointF(30, 20) / window->scale());
    expectNear(layout_.pages()[0].offset, {0, 0});

    // A click leaves the page where it is and moves its scales to the next corner.
    QTest::mouseClick(box_, Qt::LeftButton, {}, pagePoint(*window, 0));
    EXPECT_EQ(layout_.pages()[0].scalePos, kScaleBottomLeft);
    expectNear(layout_.pages()[0].offset, {0, 0});

    // The right button skips the page, drawn red; a printing page stays blue.
    QTest::mouseClick(box_, Qt::RightButton, {}, pagePoint(*window, 2));
    EXPECT_FALSE(layout_.pages()[2].target);
    EXPECT_TRUE(layout_.pages()[1].target);
    const QImage shot = box_->grab().toImage();
    const QColor skipped = shot.pixelColor(pagePoint(*window, 2, 0.75f, 0.25f));
    const QColor printing = shot.pixelColor(pagePoint(*window, 0, 0.75f, 0.25f));
    EXPECT_GT(skipped.red(), skipped.blue());
    EXPECT_GT(printing.blue(), printing.red());

    if (const char* picture = std::getenv("HW_PRINT_PREVIEW_PICTURE"))
        window->grab().save(QString::fromUtf8(picture));

    // Painting borrowed the editor's view and flags and gave them back.
    EXPECT_EQ(editor_.FView.FScale, TPointF(3, 3));
    EXPECT_EQ(editor_.FView.FOffset, TPointF(12, 34));
    EXPECT_FALSE(editor_.renderFlags.printing.FIsPrinting);
    EXPECT_FALSE(editor_.renderFlags.printing.FIsPrintPreviewing);

    remove->click();
    remove->click();
    EXPECT_EQ(layout_.pages().size(), 1u);
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(PrintPreviewTest, TilePrintLaysOutTheTilesKeepsThemTogetherAndKeepsOutOfTheMargins)
{
    auto window = show();
    auto* add = findWidget<QPushButton>(*window, "btnAddPage");
    add->click();
    add->click();
    test::typeInto(*window, "nbPreview_TileX", "3-2");
    test::typeInto(*window, "nbTileOverlapLen", "2*6");
    EXPECT_EQ(layout_.tilesPerRow(), 1);
    EXPECT_FLOAT_EQ(layout_.tileOverlap(), 12);

    auto* margins = findWidget<QCheckBox>(*window, "chkPrintIntoMergin");
    ASSERT_TRUE(margins->isChecked());
    findWidget<QCheckBox>(*window, "chkTilePrint")->click();
    EXPECT_TRUE(layout_.chkTilePrint());
    EXPECT_FALSE(margins->isChecked());
    EXPECT_FALSE(margins->isEnabled());
    EXPECT_FALSE(options_.chkPrintIntoMergin);
    // One column: each tile one print-area height less the overlap below the last.
    expectNear(layout_.pages()[1].offset, {0, 168});
    expectNear(layout_.pages()[2].offset, {0, 336});

    // Dragging any tile moves them all, from where the first one was.
    const QPoint from = pagePoint(*window, 2, 0.5f, 0.9f);
    drag(from, from + QPoint(-40, 10));
    const TPointF by = TPointF(-40, 10) / window->scale();
    expectNear(layout_.pages()[0].offset, by);
    expectNear(layout_.pages()[2].offset, by + TPointF(0, 336));

    findWidget<QCheckBox>(*window, "chkTilePrint")->click();
    EXPECT_FALSE(layout_.chkTilePrint());
    EXPECT_TRUE(margins->isEnabled());
}

TEST_F(PrintPreviewTest, ChoicesAreWrittenBackAsTheyChange)
{
    struct Case {
        const char* box;
        bool TPrintOptions::*field;
    };
    const Case cases[] = {
        {"chkPrintStitchingHoleAsDot", &TPrintOptions::chkPrintStitchingHoleAsDot},
        {"chkPreview_RulerInside", &TPrintOptions::chkPreview_RulerInside},
        {"chkPrintInColor", &TPrintOptions::chkPrintInColor},
        {"chkPrintIntoMergin", &TPrintOptions::chkPrintIntoMergin},
        {"chkPrintSelectedShapesOnly", &TPrintOptions::chkPrintSelectedShapesOnly},
    };
    options_.chkPrintInColor = true;
    auto window = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = findWidget<QCheckBox>(*window, c.box);
        const bool before = options_.*c.field;
        EXPECT_EQ(box->isChecked(), before);
        box->click();
        EXPECT_NE(options_.*c.field, before);
        EXPECT_EQ(box->isChecked(), options_.*c.field);
    }
    EXPECT_FALSE(options_.chkPrintInColor);
    test::typeInto(*window, "nbPrintLineThickFactor", "2*1.25");
    EXPECT_FLOAT_EQ(options_.nbPrintLineThickFactor, 2.5f);
    test::typeInto(*window, "nbPrintLineThickFactor", "50");
    EXPECT_FLOAT_EQ(options_.nbPrintLineThickFactor, 10);
}

TEST_F(PrintPreviewTest, PageSettingsLayOutAgainAndTheButtonsCloseTheWindow)
{
    TPageSetup portrait;
    std::swap(portrait.pageWidth, portrait.pageHeight);
    auto window = show([&] {
        layout_.setSetup(portrait, {1, 1});
        return true;
    });
    findWidget<QPushButton>(*window, "btnPageSetup")->click();
    // Laid out again for the upright sheet: the boundary's 415 mm fit across, and the sheet's
    // 297 mm (more than the boundary's 265) fit down with the 81 of the tool rows.
    const float across = static_cast<float>(box_->width()) / 415;
    const float down = static_cast<float>(box_->height()) / (297 + 81);
    EXPECT_NEAR(window->scale(), std::min(across, down), 1e-4);
    expectNear(layout_.printAreaSize(), {180, 267});
    window.reset();

    for (const auto& [button, printed] :
         {std::pair{"btnExecutePrint", true}, std::pair{"btnClosePrintPreview", false}}) {
        SCOPED_TRACE(button);
        test::whenModalShows([button = button](QWidget& modal) {
            findWidget<QPushButton>(modal, button)->click();
            return true;
        });
        EXPECT_EQ(showPrintPreview(editor_, layout_, options_, {}, nullptr), printed);
    }
}

}  // namespace
}  // namespace hw
