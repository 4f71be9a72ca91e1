/*
 * Implements the Print commands and the script-side controls of the page setup and print preview
 * windows. actPrint takes the drawing's bounds, asks the hooks for a printer, the page setup and
 * the preview, then keeps what the preview changed (options, tiling and page positions) before
 * printing through printPages. One TPrintState, shared by actPrint and actExportAsPDF, carries the
 * paper, tiling and preview boxes from one run to the next. setPageSetupControl and
 * setPreviewControl apply a control name and a text value to the setup, layout or options,
 * returning an error text or nullopt.
 */
#include "app/print_command.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "common/number_format.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// What outlives one print run: the paper, the tiling and the preview's check boxes (colour and
// ruler-inside live in the options).
struct TPrintState {
    TPageSetup setup;
    bool tile = false;
    // Starting values for the first run; after each run these hold what the preview left.
    int tilesPerRow = 2;
    float overlap = 10;
    TPrintOptions options;
};

// The document stores each page in three parallel arrays; a length that differs from the layout's
// page count counts as a change.
bool samePages(const TShapeList& doc, const TPrintLayout& layout)
{
    const auto& pages = layout.pages();
    if (doc.FPrintOffset.size() != pages.size() || doc.FPrintTarget.size() != pages.size() ||
        doc.FPrintScalePos.size() != pages.size())
        return false;
    for (size_t i = 0; i < pages.size(); ++i)
        if (!(doc.FPrintOffset[i] == pages[i].offset) || doc.FPrintTarget[i] != pages[i].target ||
            doc.FPrintScalePos[i] != pages[i].scalePos)
            return false;
    return true;
}

void actPrint(TAppSession& session, const TPrintHooks& hooks, TPrintState& state)
{
    TEditor& e = session.editor();
    TDialogs& dialogs = session.dialogs();
    std::vector<THW_Path*> shapes;
    for (const auto& s : e.PathList())
        shapes.push_back(s.get());
    // Every shape of the document counts; nullopt, for an empty drawing, ends the command with a
    // message.
    const std::optional<TRectF> drawing = shapesBounds(shapes);
    if (!drawing) {
        dialogs.showMessage(e.translate("Nothing2Print"));
        return;
    }
    dialogs.showMessage(e.translate("MSPrint2PDF"));
    e.sbToolsClick("sbSelect");

    // The margins are reset to 15 on each run, whatever a previous run or script left; the paper
    // and orientation are kept.
    state.setup.marginLeft = state.setup.marginTop = state.setup.marginRight = state.setup.marginBottom = 15;
    bool noPrinter = false;
    // A missing hook is treated like a refused printer, but without the no-printer message.
    std::unique_ptr<TSheetPrinter> printer = hooks.choosePrinter ? hooks.choosePrinter(noPrinter) : nullptr;
    if (!printer) {
        if (noPrinter)
            dialogs.showMessage(e.translate("NoPrinter"));
        return;
    }
    // A cancelled page setup ends the run before any layout or render flag is touched.
    if (!hooks.pageSetup || !hooks.pageSetup(state.setup))
        return;

    // The calibration ratio depends on orientation, so it is recomputed whenever the setup
    // changes.
    const auto ratioFor = [&e](const TPageSetup& setup) {
        return printCalibrationRatio(e.FOptions.FPrintCalibration, setup.landscape());
    };
    TPrintLayout layout(printBoundary(drawing), state.setup, ratioFor(state.setup));
    // Page positions stored in the document are read back, so earlier pages reappear in the
    // preview.
    layout.readFrom(e.PathList());
    layout.setTilesPerRow(state.tilesPerRow);
    layout.setTileOverlap(state.overlap);
    layout.setTilePrint(state.tile);
    // Colour and ruler-inside come from the editor's options, overriding what the state kept.
    TPrintOptions options = state.options;
    options.chkPrintInColor = e.FOptions.FPrintInColor;
    options.chkPreview_RulerInside = e.FOptions.FPrintRulerInside;
    e.renderFlags.printing.FIsPrintAreaAvailable = true;

    // The callback edits a copy, so cancelling the page setup again leaves the layout and state
    // untouched.
    const std::function<bool()> pageSetupAgain = [&] {
        TPageSetup setup = layout.setup();
        if (!hooks.pageSetup || !hooks.pageSetup(setup))
            return false;
        state.setup = setup;
        layout.setSetup(setup, ratioFor(setup));
        return true;
    };
    // With no preview hook nothing is printed, but the preview's results below are still stored.
    const bool print = hooks.preview && hooks.preview(layout, options, pageSetupAgain);

    // What the preview changed stays, printed or not.
    e.FOptions.FPrintInColor = options.chkPrintInColor;
    e.FOptions.FPrintRulerInside = options.chkPreview_RulerInside;
    state.options = options;
    state.tile = layout.chkTilePrint();
    state.tilesPerRow = layout.tilesPerRow();
    state.overlap = layout.tileOverlap();
    // The change mark is set only when page data differs, so opening and closing the preview
    // without edits leaves the document unchanged.
    if (!samePages(e.PathList(), layout)) {
        layout.writeTo(e.PathList());
        e.FUndo.markChanged(true);
        session.stateChanged();
    }
    showPrintAreasOnCanvas(session, layout);

    if (print) {
        session.setBusy(true);
        const Status printed = printPages(e, layout, options, *printer);
        session.setBusy(false);
        // A message naming the output file appears only for a printer that reports one; an empty
        // path shows nothing.
        if (!printed)
            dialogs.showError(e.translateFailure(printed.error()));
        else if (const std::filesystem::path file = printer->outputFile(); !file.empty())
            dialogs.showMessage(e.translate("PrintedToFile", {file.string()}));
    }
    e.requestRepaint();
}

std::optional<bool> flagOf(const std::string& value)
{
    // Matching is case-sensitive: "True" or "yes" give nullopt.
    if (value == "1" || value == "true" || value == "on")
        return true;
    if (value == "0" || value == "false" || value == "off")
        return false;
    return std::nullopt;
}

std::optional<std::string> numberInto(const std::string& name, const std::string& value, double low, double high,
                                      double& out)
{
    const std::optional<double> v = parseDouble(value);
    // Written as a negated range test so that NaN is rejected too. Example: value "abc" for range
    // 0 to 104 gives "nbMargin needs a number from 0 to 104, not "abc"".
    if (!v || !(*v >= low && *v <= high))
        return name + " needs a number from " + formatGeneral(low, 6) + " to " + formatGeneral(high, 6) + ", not \"" +
               value + "\"";
    out = *v;
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& pageSetupControlNames()
{
    static const std::vector<std::string> names{"cmbPaper", "chkLandscape", "nbMargin"};
    return names;
}

std::optional<std::string> setPageSetupControl(TPageSetup& setup, const std::string& name, const std::string& value)
{
    if (name == "cmbPaper") {
        const std::optional<TPageSetup> paper = paperNamed(value);
        if (!paper)
            return "cmbPaper needs A4, A3, Letter or Legal, not \"" + value + "\"";
        // The current orientation is kept: choosing a paper while in landscape stores its height
        // as the page width.
        const bool landscape = setup.landscape();
        setup.pageWidth = landscape ? paper->pageHeight : paper->pageWidth;
        setup.pageHeight = landscape ? paper->pageWidth : paper->pageHeight;
        return std::nullopt;
    }
    if (name == "chkLandscape") {
        const std::optional<bool> on = flagOf(value);
        if (!on)
            return name + ": \"" + value + "\" is not 0 or 1";
        // Orientation is read from the page's sides, so a swap happens only when it changes;
        // setting the same value twice does nothing.
        if (*on != setup.landscape())
            std::swap(setup.pageWidth, setup.pageHeight);
        return std::nullopt;
    }
    if (name == "nbMargin") {
        double mm = 0;
        // Example: a page 210 by 297 allows margins up to 104; all four margins get the same
        // value.
        const double most = std::min(setup.pageWidth, setup.pageHeight) / 2 - 1;
        if (auto error = numberInto(name, value, 0, most, mm))
            return error;
        setup.marginLeft = setup.marginTop = setup.marginRight = setup.marginBottom = static_cast<float>(mm);
        return std::nullopt;
    }
    return "the page setup has no control " + name;
}

const std::vector<std::string>& previewControlNames()
{
    static const std::vector<std::string> names{
        "chkPrintStitchingHoleAsDot", "nbPrintLineThickFactor", "chkShowNotForPrintLines", "chkPreview_RulerInside",
        "chkPrintInColor",            "chkPrintIntoMergin",     "chkPrintSelectedShapesOnly", "btnAddPage",
        "btnRemovePage",              "chkTilePrint",           "nbPreview_TileX",        "nbTileOverlapLen"};
    return names;
}

std::optional<std::string> setPreviewControl(TPrintLayout& layout, TPrintOptions& options, const std::string& name,
                                             const std::string& value)
{
    double n = 0;
    if (name == "nbPrintLineThickFactor") {
        if (auto error = numberInto(name, value, 0.1, 10, n))
            return error;
        options.nbPrintLineThickFactor = static_cast<float>(n);
        return std::nullopt;
    }
    if (name == "nbPreview_TileX") {
        if (auto error = numberInto(name, value, 1, 20, n))
            return error;
        // The count is rounded: "2.6" gives three tiles per row.
        layout.setTilesPerRow(static_cast<int>(std::lround(n)));
        return std::nullopt;
    }
    if (name == "nbTileOverlapLen") {
        if (auto error = numberInto(name, value, 0, 20, n))
            return error;
        layout.setTileOverlap(static_cast<float>(n));
        return std::nullopt;
    }
    if (name == "btnAddPage" || name == "btnRemovePage") {
        if (auto error = numberInto(name + " (presses)", value, 1, 100, n))
            return error;
        // The press count is truncated: "2.9" presses twice. A removal that fails stops with an
        // error, and pages already removed stay removed.
        for (int i = 0; i < static_cast<int>(n); ++i) {
            if (name == "btnAddPage")
                layout.addPage();
            else if (!layout.removePage())
                return std::string("btnRemovePage is disabled with one page");
        }
        return std::nullopt;
    }
    // The value is parsed before the name is checked, but an unknown name is reported before a bad
    // value.
    const std::optional<bool> on = flagOf(value);
    bool* box = name == "chkPrintStitchingHoleAsDot" ? &options.chkPrintStitchingHoleAsDot
                : name == "chkPreview_RulerInside"   ? &options.chkPreview_RulerInside
                : name == "chkPrintInColor"          ? &options.chkPrintInColor
                : name == "chkPrintSelectedShapesOnly" ? &options.chkPrintSelectedShapesOnly
                : name == "chkPrintIntoMergin"       ? &options.chkPrintIntoMergin
                                                     : nullptr;
    if (!box && name != "chkTilePrint" && name != "chkShowNotForPrintLines")
        return "the print preview has no control " + name;
    if (!on)
        return name + ": \"" + value + "\" is not 0 or 1";
    // Tile print lives in the layout, not the options; turning it on also turns printing into the
    // margins off, and while it is on, chkPrintIntoMergin is refused whatever its value.
    if (name == "chkTilePrint") {
        layout.setTilePrint(*on);
        // Tiles are cut at the margins.
        if (*on)
            options.chkPrintIntoMergin = false;
    } else if (name == "chkPrintIntoMergin" && layout.chkTilePrint()) {
        return std::string("chkPrintIntoMergin is disabled with tile print");
    } else if (box) {
        *box = *on;
    }
    return std::nullopt;
}

void showPrintAreasOnCanvas(TAppSession& session, const TPrintLayout& layout)
{
    TRenderFlags& flags = session.editor().renderFlags;
    // Both lists are cleared and rebuilt, so areas of removed pages do not stay on the canvas.
    flags.printing.FPrintAreas.clear();
    flags.printing.FPrintTileMarks.clear();
    for (int i = 0; i < static_cast<int>(layout.pages().size()); ++i) {
        flags.printing.FPrintAreas.push_back(layout.getPrintAreaRealRect(i));
        if (layout.chkTilePrint())
            for (const TSegment& s : tileMarkSegments(layout, i))
                flags.printing.FPrintTileMarks.emplace_back(s.a, s.b);
    }
}

void installPrintCommands(TAppSession& session, TPrintHooks hooks)
{
    // The hooks and state are shared by both print commands' lambdas and live as long as the
    // command table keeps them.
    auto shared = std::make_shared<const TPrintHooks>(std::move(hooks));
    auto state = std::make_shared<TPrintState>();
    TAppSession* s = &session;
    TEditor& e = session.editor();
    e.commands.add("actPrint", "Ctrl+P", [s, shared, state] { actPrint(*s, *shared, *state); });
    e.commands.add("actExportAsPDF", nullptr, [s, shared, state] {
        s->dialogs().showMessage(s->editor().translate("NoPDFExport"));
        actPrint(*s, *shared, *state);
    });
    // `e` is captured by reference, so the editor must outlive this command.
    e.commands.add("actShowHidePrintAreas", "F7", [&e] {
        // The key handler and the shortcut may both see one press.
        if (!e.fKeys.allows("F7"))
            return;
        e.renderFlags.shows.FShowPrintAreas = !e.renderFlags.shows.FShowPrintAreas;
        e.requestRepaint();
    });
}

}  // namespace hw
