/*
 * Tests the windowless export path from options to painted pixels. parseExportSettings turns
 * option pairs into TExportSettings, and TExportFormats maps each file extension to a writer and
 * the options that writer takes. checkExport and exportDrawing refuse a bad format or option
 * before any writer runs. imageLayout sizes the image from the painted shapes' bounds and the dpi,
 * and paintDrawing draws the editor's document into a canvas, either whole or one band of rows at
 * a time. The TwoLines fixture gives the layout and paint tests one known drawing, and
 * RecordingCanvas lets them compare the exact drawing calls.
 */
#include "app/headless_export.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/script_dialogs.h"
#include "canvas/editor.h"
#include "model/hw_path.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::CanvasOp;
using test::RecordingCanvas;

TEST(ExportSettings, ReadsOptions)
{
    using Options = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Options options;
        double dpi;
        bool black;
    };
    // Each row lists option pairs with the dpi and background expected. With no options the dpi is
    // 300 and the background white, "1e2" is read as the number 100, and a repeated option keeps
    // its later value, so black then white ends white.
    const Case cases[] = {
        {{}, 300, false},
        {{{"--dpi", "100"}}, 100, false},
        {{{"--dpi", "1e2"}, {"--background", "black"}}, 100, true},
        {{{"--background", "black"}, {"--background", "white"}}, 300, false},
        {{{"--dpi", "72.5"}}, 72.5, false},
    };
    for (const Case& c : cases) {
        const auto s = parseExportSettings(c.options);
        ASSERT_TRUE(s) << s.error();
        EXPECT_EQ(s->dpi, c.dpi);
        EXPECT_EQ(s->blackBackground, c.black);
    }
    // An option no parser knows is not refused here: it is kept by name and value in extra, and
    // only the per-format check decides whether it applies.
    const auto extra = parseExportSettings({{"--dot-diameter", "0.8"}});
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->extra.at("--dot-diameter"), "0.8");
}

TEST(ExportSettings, RefusesBadValues)
{
    // Each value is refused on its own. The dpi must be a plain positive number no larger than
    // 10000, so zero, 10001, negatives, words, a decimal comma, nan and the empty string all fail.
    // The background must be exactly black or white with its case kept, so Black fails.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"--dpi", "0"}, {"--dpi", "10001"}, {"--dpi", "-300"}, {"--dpi", "many"}, {"--dpi", "1,5"},
        {"--dpi", "nan"}, {"--dpi", ""},   {"--background", "grey"}, {"--background", "Black"},
    };
    for (const auto& option : bad) {
        const auto s = parseExportSettings({option});
        ASSERT_FALSE(s) << option.first << " " << option.second;
        // rfind from position 0 can only match at the start, so this checks that the error message
        // begins with the option's name.
        EXPECT_EQ(s.error().rfind(option.first, 0), 0u) << s.error();
    }
}

TEST(ExportFormats, ChecksFormatAndOptionsBeforeWriting)
{
    // Both formats share one counting writer. .hwc takes no options and .png takes --dpi and
    // --background, and the order of the add calls is the order the known list shows in errors.
    TExportFormats formats;
    int writes = 0;
    auto writer = [&writes](TEditor&, const std::filesystem::path&, const TExportSettings&) {
        ++writes;
        return Status{};
    };
    formats.add(".hwc", {{}, writer});
    formats.add(".png", {{"--dpi", "--background"}, writer});

    struct Case {
        const char* file;
        std::vector<std::string> options;
        const char* error;  // empty: fine
    };
    // Extensions are matched without regard to case and only on the file name, so a dot in the
    // folder name does not count. .svg, .dxf and .pdf are known but refused as not yet supported,
    // and the .pdf row with --dpi shows that refusal comes before any option check. A refused
    // option is answered with the options the format does take.
    const Case cases[] = {
        {"out.hwc", {}, ""},
        {"dir.v2/OUT.PNG", {"--dpi", "--background"}, ""},
        {"out.svg", {}, "out.svg: export to .svg is not supported yet"},
        {"out.DXF", {}, "out.DXF: export to .dxf is not supported yet"},
        {"out.pdf", {"--dpi"}, "out.pdf: export to .pdf is not supported yet"},
        {"out.txt", {}, "out.txt: cannot export to .txt (known: .hwc, .png)"},
        {"out", {}, "out: cannot export to a file without extension (known: .hwc, .png)"},
        {"out.hwc", {"--dpi"}, "--dpi does not apply to .hwc (.hwc takes: none)"},
        {"out.png", {"--dot-diameter"}, "--dot-diameter does not apply to .png (.png takes: --dpi, --background)"},
    };
    TScriptDialogs dialogs(nullptr);
    TEditor editor(dialogs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // checkExport and exportDrawing must give the same message. The writer count shows that
        // exportDrawing calls the writer once on success and never on a refused format or option.
        EXPECT_EQ(checkExport(formats, c.file, c.options).error(), c.error);
        writes = 0;
        const Status s = exportDrawing(editor, formats, c.file, {}, c.options);
        EXPECT_EQ(s.error(), c.error);
        EXPECT_EQ(writes, s ? 1 : 0);
    }
}

// Two red lines 1 mm wide: (10,10)-(60,10) and (10,10)-(10,40).
struct TwoLines {
    TScriptDialogs dialogs{nullptr};
    TEditor editor{dialogs, nullptr};

    // Both lines start at (10,10), so the drawing's bounds are 10..60 by 10..40 mm before the line
    // width is added.
    TwoLines()
    {
        add({10, 10}, {60, 10});
        add({10, 10}, {10, 40});
    }

    // The default thickness of 10 gives the 1 mm width described above. Each call takes a new id
    // from the document.
    THW_Path* add(TPointF a, TPointF b, float thickness = 10)
    {
        const test::ShapeStyle red{.id = editor.FDocument.newId(), .pallet = -1, .color = 0xFFFF0000,
                                   .thickness = thickness, .dash = TStrokeDash::Solid};
        return editor.FDocument.addShape(test::line(a, b, red));
    }
};

TEST(ImageLayout, CoversTheDrawingWithHalfALineAndAPixelOfMargin)
{
    struct Case {
        double dpi;
        int width, height;
    };
    // 9.5 ... 60.5 by 9.5 ... 40.5 mm, rounded up to whole pixels, and a pixel on each side.
    const Case cases[] = {{25.4, 53, 33}, {100, 203, 125}, {200, 404, 247}, {300, 605, 369}};
    TwoLines d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // At 100 dpi the scale is 100 / 25.4 ≈ 3.937 px/mm. The 51 mm width gives 200.8, rounded
        // up to 201, plus a pixel on each side: 203. The 31 mm height gives 122.05, so 123 + 2 =
        // 125. The offset moves the 9.5 mm edge to pixel 1.
        const auto layout = imageLayout(d.editor, c.dpi);
        ASSERT_TRUE(layout) << layout.error();
        EXPECT_EQ(layout->width, c.width);
        EXPECT_EQ(layout->height, c.height);
        const float scale = static_cast<float>(c.dpi / 25.4);
        EXPECT_FLOAT_EQ(layout->scale, scale);
        EXPECT_FLOAT_EQ(layout->offset.x, -9.5f * scale + 1);
        EXPECT_FLOAT_EQ(layout->offset.y, -9.5f * scale + 1);
    }
}

TEST(ImageLayout, LeavesOutWhatIsNotPainted)
{
    TwoLines d;
    d.editor.FDocument.addLayer();
    const int hidden = d.editor.PathList().FLayers.back();
    d.editor.FDocument.activateLayer(hidden);
    // This line alone would push the bounds out to 600 mm. Once its layer is hidden, the layout
    // must match the two visible lines again: 203 x 125 at 100 dpi.
    d.add({500, 500}, {600, 600});
    d.editor.PathList().setLayerVisible(hidden, false);
    const auto layout = imageLayout(d.editor, 100);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 203);
    EXPECT_EQ(layout->height, 125);
}

TEST(ImageLayout, RefusesEmptyAndOversizedImages)
{
    TScriptDialogs dialogs(nullptr);
    TEditor empty(dialogs, nullptr);
    // An editor with no shapes has nothing to bound, so its layout is refused with a message
    // containing "empty".
    const auto none = imageLayout(empty, 300);
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().find("empty"), std::string::npos);

    // Images are painted in bands, so size alone is no reason to refuse: the big pattern at 300
    // dpi is some 80,000 pixels wide. Past a million on a side PNG readers refuse the file.
    struct Case {
        TPointF far;  // the other corner of the drawing, from (0, 0)
        double dpi;
        const char* error;  // empty: fine
    };
    // Worked size for the 2600 mm row: at 10000 dpi the scale is about 393.7 px/mm, and the 0.1
    // thickness adds 0.005 mm on each side. So 2600.01 mm gives 1023626 pixels, plus two of
    // margin, 1023628, which is over the per-side limit. The 0.01 mm height gives 4 + 2 = 6. The
    // 900 x 900 row stays under the per-side limit but goes over the total.
    const Case cases[] = {
        {{7000, 4500}, 300, ""},
        {{2500, 0}, 10000, ""},
        {{2600, 0}, 10000, "the image would be 1023628 x 6 pixels, more than 1000000 on a side"},
        {{0, 2600}, 10000, "the image would be 6 x 1023628 pixels, more than 1000000 on a side"},
        {{900, 900}, 10000, "the image would be 354337 x 354337 pixels, more than 34359738368 pixels in all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.far.x << " x " << c.far.y << " mm at " << c.dpi);
        // Each case gets its own editor, so only its single thin line from (0,0) to the far corner
        // sets the bounds.
        TScriptDialogs sizedDialogs(nullptr);
        TEditor sized(sizedDialogs, nullptr);
        const test::ShapeStyle thin{.id = sized.FDocument.newId(), .pallet = -1, .color = 0xFF000000,
                                    .thickness = 0.1f, .dash = TStrokeDash::Solid};
        sized.FDocument.addShape(test::line({0, 0}, c.far, thin));
        const auto layout = imageLayout(sized, c.dpi);
        // An empty expected error marks a size that must be accepted. Every refusal must also tell
        // the user to choose a lower dpi.
        if (*c.error == 0) {
            EXPECT_TRUE(layout) << layout.error();
            continue;
        }
        ASSERT_FALSE(layout);
        EXPECT_NE(layout.error().find(c.error), std::string::npos) << layout.error();
        EXPECT_NE(layout.error().find("choose a lower --dpi"), std::string::npos) << layout.error();
    }
}

TEST(PaintDrawing, PaintsTheDrawingAloneInItsColours)
{
    struct Case {
        bool black;
        TAlphaColor background;
    };
    for (const Case c : {Case{false, 0xFFFFFFFF}, Case{true, 0xFF000000}}) {
        SCOPED_TRACE(c.black);
        TwoLines d;
        // Selection marks and the selection colour belong to editing, not to the drawing.
        d.editor.PathList().begin()->get()->FSelected = true;
        const auto layout = imageLayout(d.editor, 100);
        ASSERT_TRUE(layout);
        RecordingCanvas canvas(static_cast<float>(layout->width), static_cast<float>(layout->height));
        TExportSettings settings;
        settings.blackBackground = c.black;
        paintDrawing(d.editor, canvas, *layout, settings);

        ASSERT_FALSE(canvas.calls.empty());
        // The first call clears the whole canvas to the chosen background, opaque white or opaque
        // black.
        EXPECT_EQ(canvas.calls.front().op, CanvasOp::Clear);
        EXPECT_EQ(canvas.calls.front().color, c.background);
        const auto lines = canvas.ofOp(CanvasOp::StrokeLine);
        ASSERT_EQ(lines.size(), 2u) << canvas.dump();
        const float s = layout->scale;
        // A point lands at its mm position times the scale, plus the offset. The shared start at
        // 10 mm becomes (10 − 9.5) × s + 1 on both axes.
        const float edge = 0.5f * s + 1;
        const TPointF corner(edge, edge);
        EXPECT_EQ(lines[0]->points, (std::vector<TPointF>{corner, {50 * s + edge, edge}}));
        EXPECT_EQ(lines[1]->points, (std::vector<TPointF>{corner, {edge, 30 * s + edge}}));
        for (const auto* line : lines) {
            EXPECT_EQ(line->stroke.color, 0xFFFF0000u);
            // 1 mm wide whatever the resolution.
            EXPECT_FLOAT_EQ(line->stroke.thickness, s);
        }
        // Nothing but the background and the two lines.
        EXPECT_EQ(canvas.calls.size(), 3u) << canvas.dump();
    }
}

TEST(PaintDrawing, PaintsABandAtItsOwnRows)
{
    TwoLines d;
    const auto layout = imageLayout(d.editor, 100);
    ASSERT_TRUE(layout);
    RecordingCanvas whole(static_cast<float>(layout->width), static_cast<float>(layout->height));
    paintDrawing(d.editor, whole, *layout, {});
    const auto wholeLines = whole.ofOp(CanvasOp::StrokeLine);
    ASSERT_EQ(wholeLines.size(), 2u);

    // The editor's own view offset is kept so that, after every band, the test can check that
    // paintDrawing restored it.
    const TPointF viewOffset = d.editor.FView.FOffset;
    // The horizontal line lies on row 3, the vertical one runs from row 3 to row 121. A band
    // below the first is painted in a view that starts a line's reach higher, moved back up
    // by a transform.
    struct Case {
        int top, rows;
        std::vector<int> lines;  // of the whole image's
        float viewTop;           // the image's row at the band view's row 0
    };
    // At 100 dpi the corner lies near row 3 and the vertical line ends near row 121. The band from
    // row 0 holds both lines and needs no shift. The band from 60 starts its view four rows
    // higher, at 56, and only the vertical line reaches it. The one-row band at 124 starts its
    // view at 120, where the vertical line still appears.
    const Case cases[] = {
        {0, 7, {0, 1}, 0},
        {60, 7, {1}, 56},
        {118, 7, {1}, 114},
        {124, 1, {1}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        RecordingCanvas band(static_cast<float>(layout->width), static_cast<float>(c.rows));
        paintDrawing(d.editor, band, *layout, {}, c.top);
        ASSERT_FALSE(band.calls.empty());
        // A band whose view starts below row 0 begins with the transform that moves it back up;
        // the first band starts straight with the clear.
        EXPECT_EQ(band.calls.front().op, c.viewTop > 0 ? CanvasOp::SetTransform : CanvasOp::Clear) << band.dump();
        const auto lines = band.ofOp(CanvasOp::StrokeLine);
        ASSERT_EQ(lines.size(), c.lines.size()) << band.dump();
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t end = 0; end < 2; ++end) {
                // Each band's points must equal the whole image's points moved up by the band
                // view's first row, within a thousandth of a pixel.
                const TPointF expected = wholeLines[c.lines[i]]->points[end] - TPointF(0, c.viewTop);
                EXPECT_NEAR(lines[i]->points[end].x, expected.x, 1e-3);
                EXPECT_NEAR(lines[i]->points[end].y, expected.y, 1e-3);
            }
        // The view is put back for the next band.
        EXPECT_EQ(d.editor.FView.FOffset, viewOffset);
    }
}

TEST(PaintDrawing, PutsTheEditorBackAsItWas)
{
    TwoLines d;
    TEditor& e = d.editor;
    // Puts the editor into states paintDrawing has to override while it paints: a white grid
    // background, a custom zoom, scroll and canvas width. It then paints with a black background.
    e.actSetGridBackgroundWhiteExecute();
    e.FView.FScale = {3, 3};
    e.FView.FOffset = {7, 8};
    e.FView.canvasWidth = 640;
    const auto layout = imageLayout(e, 100);
    ASSERT_TRUE(layout);
    RecordingCanvas canvas;
    TExportSettings black;
    black.blackBackground = true;
    paintDrawing(e, canvas, *layout, black);

    // Zoom, scroll, canvas width, the black-background mode of view and palette, the printing
    // flags and the print line factor must all be back as they were before painting.
    EXPECT_EQ(e.FView.FScale, TPointF(3, 3));
    EXPECT_EQ(e.FView.FOffset, TPointF(7, 8));
    EXPECT_EQ(e.FView.canvasWidth, 640);
    EXPECT_FALSE(e.FView.FIsBlackBackgroundMode);
    EXPECT_FALSE(e.FPalette.isBlackBackgroundMode());
    EXPECT_FALSE(e.renderFlags.printing.FIsPrinting);
    EXPECT_FALSE(e.renderFlags.printing.FIsPrintPreviewing);
    EXPECT_EQ(e.renderFlags.printing.settings.FPrintLineFactor, 1.0f);
}

}  // namespace
}  // namespace hw
