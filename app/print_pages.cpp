/*
 * Renders a print layout's pages onto the sheets of a TSheetPrinter, and builds the command line's
 * PDF from its options. exportPdf turns the options into a TPageSetup, builds a TPrintLayout
 * around the editor's shapes, optionally tiles it, fills TPrintOptions and hands a PDF printer to
 * printPages. printPages checks that some page prints, begins the job, gives each printing page
 * its own sheet through printSheet, then ends the job. printSheet points the editor's own view at
 * one page under an EditorStateGuard and paints through the editor with the flags from
 * setPrintFlags. It then draws the margin mask, tile marks and scales on top.
 */
#include "app/print_pages.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/editor_state_guard.h"
#include "canvas/canvas2d.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/number_format.h"

namespace hw {

namespace {

constexpr TAlphaColor kBlack = 0xFF000000;
constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;

// Segments are in drawing coordinates; each end goes through worldToScreen with the view
// printSheet has just set, so the marks land where the drawing does on the sheet.
void strokeSegments(TCanvas2D& canvas, const TViewState& view, const std::vector<TSegment>& segments,
                    const TStroke& stroke)
{
    for (const TSegment& s : segments)
        canvas.strokeLine(worldToScreen(view, s.a), worldToScreen(view, s.b), stroke);
}

// Everything outside the print area goes white: the margins of the paper.
void maskPrintMargins(TCanvas2D& canvas, const TPageSetup& setup, TPointF perMm)
{
    // Margins are millimetres of paper, so they scale by perMm alone, without the calibration
    // ratio: a 15 mm margin at 10 units a millimetre blanks a band 150 units wide.
    const float w = canvas.width();
    const float h = canvas.height();
    const float left = setup.marginLeft * perMm.x;
    const float top = setup.marginTop * perMm.y;
    const float right = setup.marginRight * perMm.x;
    const float bottom = setup.marginBottom * perMm.y;
    // Each band is given by its left, top, right and bottom edges. The bands overlap at the
    // corners, which does no harm since all are the same white.
    canvas.fillRect(TRectF(0, 0, w, top), kWhite, 1);
    canvas.fillRect(TRectF(0, h - bottom, w, h), kWhite, 1);
    canvas.fillRect(TRectF(0, 0, left, h), kWhite, 1);
    canvas.fillRect(TRectF(w - right, 0, w, h), kWhite, 1);
}

// The guard puts the editor's view and flags back when it goes out of scope. That is why this
// function may overwrite FView and renderFlags freely.
void printSheet(TEditor& editor, const TPrintLayout& layout, int page, const TPrintOptions& options,
                TCanvas2D& canvas, TPointF sheet)
{
    const EditorStateGuard guard(editor);
    const TPageSetup& setup = layout.setup();
    const TPointF ratio = layout.calibrationRatio();
    // Device units a millimetre of paper, and of drawing: the calibration stretches the drawing
    // so that the printer's own error cancels out.
    const TPointF perMm(sheet.x / setup.pageWidth, sheet.y / setup.pageHeight);
    TViewState& view = editor.FView;
    applyBackgroundMode(view, editor.FPalette, false, kWhite);
    // With an A4 sheet 2100 units wide, perMm.x is 10; a calibration ratio of 1.02 then draws 10.2
    // units for each millimetre of drawing.
    view.FScale = {perMm.x * ratio.x, perMm.y * ratio.y};
    // The print area's corner lands on the margins' corner of the paper.
    const TPointF corner = layout.getOffsetRealPt(page) -
                           TPointF(setup.marginLeft / ratio.x, setup.marginTop / ratio.y);
    // The corner sits margin/ratio drawing millimetres before the page's offset, and that distance
    // is scaled by perMm*ratio. So a 15 mm margin at ratio 1.02 is 14.7 drawing mm, and 14.7 ×
    // 10.2 gives 150 units, which is 15 mm of paper.
    view.FOffset = TPointF(-corner.x * view.FScale.x, -corner.y * view.FScale.y);
    // The view takes the sheet's size so that the editor paints over the whole sheet, not the size
    // of the window's canvas.
    view.canvasWidth = canvas.width();
    view.canvasHeight = canvas.height();

    // Not previewing, and lines that never print stay hidden.
    setPrintFlags(editor.renderFlags, options, false, false);
    editor.pboxPaint(canvas);

    // The mask comes after painting, so it covers whatever the drawing put into the margins. Tiles
    // are always masked; otherwise the margins are masked only when the options keep shapes out of
    // them.
    if (layout.chkTilePrint() || !options.chkPrintIntoMergin)
        maskPrintMargins(canvas, setup, perMm);
    // Tile marks are drawn after the mask, so the mask cannot cover them.
    if (layout.chkTilePrint())
        strokeSegments(canvas, view, tileMarkSegments(layout, page), TStroke{kRed, 1, TStrokeDash::Solid, 1});
    // Scales are drawn last, with a line three times the thickness factor: 3 device units at
    // factor 1.
    strokeSegments(canvas, view, printScaleSegments(layout, page, options.chkPreview_RulerInside),
                   TStroke{kBlack, options.nbPrintLineThickFactor * 3, TStrokeDash::Solid, 1});
}

}  // namespace

// The settings are reset to their defaults before the options are copied in, so nothing from an
// earlier print carries over. Print area outlines are always off, on paper and in the preview
// alike.
void setPrintFlags(TRenderFlags& flags, const TPrintOptions& options, bool previewing, bool showIgnored)
{
    flags.printing.FIsPrinting = true;
    flags.printing.FIsPrintPreviewing = previewing;
    flags.shows.FShowPrintAreas = false;
    flags.printing.settings = TPrintRenderSettings{};
    flags.printing.settings.chkPrintInColor = options.chkPrintInColor;
    flags.printing.settings.chkPrintStitchingHoleAsDot = options.chkPrintStitchingHoleAsDot;
    flags.printing.settings.chkPrintSelectedShapesOnly = options.chkPrintSelectedShapesOnly;
    flags.printing.settings.chkShowNotForPrintLines = showIgnored;
    flags.printing.settings.FPrintLineFactor = options.nbPrintLineThickFactor;
}

// `i` is the page's index in the whole page table, not a count of sheets printed. Offsets and tile
// marks are looked up by that index, while skipped pages take no sheet. The result is end()'s
// status.
Status printPages(TEditor& editor, const TPrintLayout& layout, const TPrintOptions& options, TSheetPrinter& printer)
{
    const auto& pages = layout.pages();
    // The check comes before begin, so no job is started when no page is a target.
    if (std::none_of(pages.begin(), pages.end(), [](const TPrintAreaPage& p) { return p.target; }))
        return Failure{editor.translate("NoPageToPrint")};
    if (Status s = printer.begin(layout.setup()); !s)
        return s;
    // The sheet size is read only after begin, which has set up the setup's paper.
    const TPointF sheet = printer.sheetSize();
    for (int i = 0; i < static_cast<int>(layout.pages().size()); ++i) {
        if (!layout.pages()[static_cast<size_t>(i)].target)
            continue;
        printSheet(editor, layout, i, options, printer.nextSheet(), sheet);
    }
    return printer.end();
}

// The names exportPdf reads, so the command line can reject any other option before exporting.
const std::vector<std::string>& pdfExportOptions()
{
    static const std::vector<std::string> options{"--paper",     "--landscape", "--margin",        "--color",
                                                  "--thickness", "--tile",      "--overlap",       "--holes-as-dots"};
    return options;
}

Status exportPdf(TEditor& editor, const std::filesystem::path& file, const std::map<std::string, std::string>& options,
                 TPdfPrinterFactory& pdf)
{
    const auto has = [&](const char* name) { return options.count(name) != 0; };
    // An absent option gives `fallback` without a range check. A present one must parse and lie
    // within low..high inclusive, and the negated test also rejects NaN. For example, --margin 60
    // fails with "needs a number from 0 to 50". The --tile fallback of 0 lies outside its range,
    // but it is only read when --tile is given.
    const auto number = [&](const char* name, double low, double high, double fallback) -> Result<double> {
        const auto it = options.find(name);
        if (it == options.end())
            return fallback;
        const auto v = parseDouble(it->second);
        if (!v || !(*v >= low && *v <= high))
            return Failure{std::string(name) + " needs a number from " + formatGeneral(low, 6) + " to " +
                           formatGeneral(high, 6) + ", not \"" + it->second + "\""};
        return *v;
    };

    TPageSetup setup;
    if (has("--paper")) {
        const auto paper = paperNamed(options.at("--paper"));
        if (!paper)
            return Failure{"--paper needs A4, A3, Letter or Legal, not \"" + options.at("--paper") + "\""};
        setup = *paper;
    } else {
        setup = *paperNamed("A4");
    }
    // Landscape swaps width and height: A4 becomes wider than it is tall.
    if (has("--landscape"))
        std::swap(setup.pageWidth, setup.pageHeight);
    const auto margin = number("--margin", 0, 50, 15);
    const auto thickness = number("--thickness", 0.1, 10, 1);
    const auto tiles = number("--tile", 1, 20, 0);
    const auto overlap = number("--overlap", 0, 20, 10);
    // All four are parsed first; the first failure in this order is the one reported.
    for (const Result<double>* r : {&margin, &thickness, &tiles, &overlap})
        if (!*r)
            return Failure{r->error()};
    if (has("--overlap") && !has("--tile"))
        return Failure{"--overlap goes with --tile"};
    // --tile 2.5 fails here; --tile 3.0 passes and becomes 3 columns.
    if (has("--tile") && std::floor(*tiles) != *tiles)
        return Failure{"--tile needs a whole number of columns, not \"" + options.at("--tile") + "\""};
    setup.marginLeft = setup.marginTop = setup.marginRight = setup.marginBottom = static_cast<float>(*margin);
    // Twice the margin must be less than the paper's shorter side, or nothing would be left to
    // print on.
    if (2 * *margin >= std::min(setup.pageWidth, setup.pageHeight))
        return Failure{"--margin leaves no room on the paper"};

    // The pointers borrow from PathList only for the bounds; PathList keeps the shapes.
    std::vector<THW_Path*> shapes;
    for (const auto& s : editor.PathList())
        shapes.push_back(s.get());
    const std::optional<TRectF> drawing = shapesBounds(shapes);
    if (!drawing)
        return Failure{editor.translate("Nothing2Print")};

    // The calibration ratio depends on the orientation, so it is taken after --landscape has been
    // applied.
    TPrintLayout layout(printBoundary(drawing), setup,
                        printCalibrationRatio(editor.FOptions.FPrintCalibration, setup.landscape()));
    // The document's own page table is used as it stands unless --tile replaces it below.
    layout.readFrom(editor.PathList());
    if (has("--tile")) {
        layout.setTilesPerRow(static_cast<int>(*tiles));
        layout.setTileOverlap(static_cast<float>(*overlap));
        // Columns too few would leave the drawing's right-hand side off the paper.
        if (const int needed = layout.tileColumnsNeeded(); needed > layout.tilesPerRow()) {
            const TPointF area = layout.printAreaSize();
            // The first column covers the whole area width, and each further column adds the width
            // less the overlap. For a 180 mm area, a 10 mm overlap and 3 columns, that is 180 +
            // 170 × 2 = 520 mm.
            const float covered = area.x + (area.x - layout.tileOverlap()) * static_cast<float>(layout.tilesPerRow() - 1);
            return Failure{"--tile " + options.at("--tile") + " covers " + formatFixed(covered, 0) +
                           " mm across, but the drawing needs " + formatFixed(layout.boundary().width(), 0) +
                           " mm: " +
                           (needed <= 20 ? "give --tile " + std::to_string(needed) + " or more"
                                         : std::to_string(needed) + " columns, more than 20; choose larger --paper")};
        }
        // Only after the column check passes is the page table replaced by tiles across the whole
        // drawing.
        layout.tileWholeDrawing();
    }
    TPrintOptions print;
    print.chkPrintInColor = has("--color");
    print.nbPrintLineThickFactor = static_cast<float>(*thickness);
    print.chkPrintStitchingHoleAsDot = has("--holes-as-dots");
    print.chkPrintIntoMergin = !has("--tile");

    // The printer lives here and is destroyed after printPages returns, whatever the result.
    const std::unique_ptr<TSheetPrinter> printer = pdf.pdfFile(file);
    return printPages(editor, layout, print, *printer);
}

}  // namespace hw
