/*
 * Checks two Qt-facing parts of export: that SVG bytes produced from a small drawing render
 * through the Qt SVG renderer with ink exactly where the drawing has lines, and that the export
 * options dialog shows a form's fields and writes edited values back when accepted. One fixture
 * creates a single QApplication for the whole suite, because the widgets and the renderer need it
 * to exist first. The SVG test rasterizes at ten pixels a millimetre and probes chosen points for
 * dark or light pixels, while the dialog tests find widgets by object name and drive them
 * directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSvgRenderer>

#include <cstdlib>
#include <memory>
#include <string>

#include "exchange/shape_export.h"
#include "exchange/svg_export_options.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/shapes.h"
#include "ui/svg_export_options_dialog.h"

namespace hw {
namespace {

// The suite's tests share one QApplication, made before the first test and destroyed after the
// last.
class ExchangeQt : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Passing 0 keeps a platform already set in the environment; otherwise offscreen lets the
        // tests run without a display. It must be set before the QApplication is built.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

private:
    // QApplication keeps references to argc and argv, so they are static and outlive app_. The
    // name is a writable array because argv needs char* entries.
    static inline int argc_ = 1;
    static inline char name_[] = "hw_exchange_qt_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QApplication> app_;
};

// Black lines half a millimetre wide (thickness 5), so they show at ten pixels a millimetre.
test::ShapeStyle pen(int pallet)
{
    return {.pallet = pallet, .color = 0xFF000000, .thickness = 5.0f, .dash = TStrokeDash::Solid};
}

// A 100 x 50 mm frame of four lines, a divider, a circle, a corner of line-arc-line and a hole.
void buildDrawing(TShapeList& doc)
{
    using test::add;
    // The frame lines do not all run the same way: the right edge runs upward and the left edge
    // downward.
    add(doc, test::line({0, 0}, {100, 0}, pen(2)));
    add(doc, test::line({100, 50}, {100, 0}, pen(2)));
    add(doc, test::line({0, 0}, {0, 50}, pen(2)));
    add(doc, test::line({0, 50}, {100, 50}, pen(2)));
    add(doc, test::line({30, 10}, {30, 40}, pen(1)));
    add(doc, test::circle({70, 25}, 20, pen(3)));
    add(doc, test::line({40, 10}, {50, 10}, pen(4)));
    // The probes treat this as an arc of radius 10 about (50,20), from (50,10), where the first
    // corner line ends, round to (60,20), where the last one starts. Half way is at 45 degrees, 10
    // × 0.7071 ≈ 7.0711 mm from the centre on each axis.
    add(doc, test::arc({50, 20}, {50, 10}, 90, pen(4)));
    add(doc, test::line({60, 20}, {60, 30}, pen(4)));
    // Drawn with the stitching-hole palette index, so the hole settings below apply to it.
    add(doc, test::hole({50, 45}, {{-0.5f, 0}, {0.5f, 0}}, pen(kStitchingHolePaletteIndex)));
}

TEST_F(ExchangeQt, SvgRendersWithItsLinesWhereTheDrawingHasThem)
{
    TShapeList doc;
    buildDrawing(doc);
    TShapeExportSettings settings;
    // A hole exported as a dot of radius 1 mm: the probe 1 mm right of its centre expects ink on
    // the ring and the centre expects paper.
    settings.holesAsDots = true;
    settings.dotRadius = 1.0f;
    settings.stitchingHoleColor = 0xFF000000;
    const TLinePalette palette;
    const TExportedShapes out = exportShapesToBytes(doc, palette, TShapeExportFormat::SVG, settings);
    ASSERT_GT(out.count, 0);

    QSvgRenderer renderer(QByteArray::fromStdString(out.bytes));
    ASSERT_TRUE(renderer.isValid()) << out.bytes;
    // The view box matches the 100 x 50 mm frame, so one SVG unit is one millimetre and the render
    // rectangle scales that to ten pixels.
    EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 100, 50));

    constexpr int kPixelsPerMm = 10;
    QImage image(100 * kPixelsPerMm, 50 * kPixelsPerMm, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter is scoped so it finishes before the pixels are read.
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
    }
    const struct {
        const char* what;
        double x, y;  // mm
        bool ink;
    } probes[] = {
        {"divider", 30, 25, true},
        {"divider near its top", 30, 11, true},
        {"beside the divider", 31.5, 25, false},
        {"below the divider", 30, 42, false},
        {"circle, right", 80, 25, true},
        {"circle, top", 70, 15, true},
        {"circle's centre", 70, 25, false},
        {"corner line", 45, 10, true},
        {"corner arc, half way", 50 + 7.0711, 20 - 7.0711, true},
        {"inside the corner", 53, 17, false},
        {"corner's last line", 60, 25, true},
        {"hole dot, ring", 51, 45, true},
        {"hole dot, centre", 50, 45, false},
        {"frame, top edge", 50, 0.1, true},
        {"frame, left edge", 0.1, 25, true},
        {"frame, inside", 10, 25, false},
    };
    for (const auto& p : probes) {
        // Millimetres become pixels by truncation, e.g. (30, 11) gives (300, 110). A 0.5 mm line
        // covers about 2.5 px either side of its centre, so "beside the divider" at 31.5 mm (pixel
        // 315) is 15 px clear.
        const QPoint px(static_cast<int>(p.x * kPixelsPerMm), static_cast<int>(p.y * kPixelsPerMm));
        // Dark means below 128 and paper above 200; the gap between them allows for antialiased
        // edges.
        const int grey = qGray(image.pixel(px));
        if (p.ink)
            EXPECT_LT(grey, 128) << p.what << " at pixel " << px.x() << "," << px.y();
        else
            EXPECT_GT(grey, 200) << p.what << " at pixel " << px.x() << "," << px.y();
    }
}

TEST_F(ExchangeQt, OptionsWindowShowsTheFormAndWritesItBackOnExport)
{
    TfrmSVGExportOptions form;
    // The dialog shows the caption as given, even a DXF one.
    form.Caption = "DXF Export Options";
    form.rbHole_AsDot = false;
    // A value of 1 is shown with two decimals as "1.00".
    form.nbSVGDotRadius.setValue(1);
    form.chkSVG_Out_Text = true;
    form.rbDxfR14 = true;
    // With R14 chosen and this flag off, the flip-Y box starts disabled; choosing R12 enables it.
    form.chkDXFExportFlipYEnabled = false;
    SvgExportOptionsDialog dialog(form);

    EXPECT_EQ(dialog.windowTitle(), QString("DXF Export Options"));
    auto* text = dialog.findChild<QCheckBox*>("chkSVG_Out_Text");
    auto* flipY = dialog.findChild<QCheckBox*>("chkDXFExportFlipY");
    auto* r12 = dialog.findChild<QRadioButton*>("rbDxfR12");
    auto* asDot = dialog.findChild<QRadioButton*>("rbHole_AsDot");
    auto* diameter = dialog.findChild<QLineEdit*>("nbSVGDotRadius");
    // Widgets are found by object names that match the form's field names; asserting first stops
    // the test before a null is used.
    ASSERT_TRUE(text && flipY && r12 && asDot && diameter);
    EXPECT_EQ(text->text(), QString("Include text shapes to SVG/DXF"));
    EXPECT_TRUE(text->isChecked());
    EXPECT_FALSE(asDot->isChecked());
    EXPECT_EQ(diameter->text(), QString("1.00"));
    EXPECT_FALSE(flipY->isEnabled());

    r12->setChecked(true);
    EXPECT_TRUE(flipY->isEnabled());

    // Enter works out the arithmetic in place and leaves the window open.
    diameter->setText("0.25*3");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(diameter, &enter);
    EXPECT_EQ(diameter->text(), QString("0.75"));
    // A result of 0 shows that Enter did not accept the dialog.
    EXPECT_EQ(dialog.result(), 0);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(diameter, &up);
    // The Up arrow moves the evaluated 0.75 to 0.80.
    EXPECT_EQ(diameter->text(), QString("0.80"));

    text->setChecked(false);
    asDot->setChecked(true);
    // Only on accept are the widget states copied back into the form.
    dialog.accept();
    EXPECT_FALSE(form.chkSVG_Out_Text);
    EXPECT_TRUE(form.rbHole_AsDot);
    EXPECT_DOUBLE_EQ(form.nbSVGDotRadius.value(), 0.8);
    EXPECT_TRUE(form.rbDxfR12());
}

TEST_F(ExchangeQt, OptionsWindowHidesTheDxfChoicesForSvg)
{
    TfrmSVGExportOptions form;
    // Turning this off hides the R12, R14 and flip-Y controls, while the text option stays shown.
    form.dxfControlsVisible = false;
    SvgExportOptionsDialog dialog(form);
    for (const char* name : {"rbDxfR12", "rbDxfR14", "chkDXFExportFlipY"})
        EXPECT_TRUE(dialog.findChild<QWidget*>(name)->isHidden()) << name;
    EXPECT_FALSE(dialog.findChild<QWidget*>("chkSVG_Out_Text")->isHidden());
}

}  // namespace
}  // namespace hw
