#pragma once
// What a tool may use of the editor, and all it sees of it: the document and its pen, the view's
// coordinates and snapping, hit testing, the selection, the tools' controls, the edit
// transaction, mandala sets, the pricking iron, the tool bar's page, and the status line,
// readouts and repaint. The editor owns one and hands it to every tool it makes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/input_events.h"
#include "canvas/selection_state.h"
#include "canvas/tools/tool_buttons.h"
#include "common/geometry_types.h"

namespace hw {

class TCanvasTool;
class TControls;
class TDialogs;
class TDocumentController;
class TEdit;
class TEditor;
class THW_Path;
class TLinePalette;
class TPickIndex;
class TShapeList;
class TextLayout;
class TfrmFontList;
struct TCommand;
struct THW_Options;
struct TMandalaFrame;
struct TPickScene;
struct TPrickingIron;
struct TSelectionReadouts;
struct TToolPreviews;
struct TViewState;
struct TViewToggles;

// The busy cursor for as long as the scope's work runs.
class TBusyScope {
public:
    explicit TBusyScope(std::function<void(bool busy)> onBusy) : onBusy_(std::move(onBusy))
    {
        if (onBusy_)
            onBusy_(true);
    }
    ~TBusyScope()
    {
        if (onBusy_)
            onBusy_(false);
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    std::function<void(bool busy)> onBusy_;
};

class TToolContext {
public:
    explicit TToolContext(TEditor& editor) : editor_(editor) {}
    TToolContext(const TToolContext&) = delete;
    TToolContext& operator=(const TToolContext&) = delete;

    // --- the document, its pen and the settings ---
    TDocumentController& document();
    TShapeList& shapes();
    const TLinePalette& palette() const;
    const THW_Options& options() const;
    // An empty shape in the current pen, without an id yet.
    std::unique_ptr<THW_Path> newShapeInCurrentStyle() const;
    // Null when text shapes get no outline.
    const TextLayout* textLayout() const;
    TDialogs& dialogs();
    const std::string& languageId() const;
    std::string translate(std::string_view key) const;

    // --- controls and commands ---
    TControls& controls();
    void addCommand(TCommand command);

    // --- the view, coordinates and snapping ---
    TViewState& view();
    TViewToggles& shows();
    TToolPreviews& previews();
    // A canvas point in world mm; with `snap` on the snap target near it, if any.
    TPointF toWorld(TPointF screen, bool snap) const;
    std::optional<TPointF> findSnapTarget(TPointF screen, float radius, bool skipSelected, bool skipHoles);
    // Points where a line from `from` touches a circle become snap points.
    void addCircleTangentSnapPoints(TPointF from);

    // --- hit testing ---
    std::vector<THW_Path*> hitTest(TPointF point, bool wide, bool allLayers, bool insides, bool nearestOnly);
    TEdgeHandles findEdgeHandles(TPointF screen);
    TBezierEditingInfo findBezierControlPoint(TPointF screen) const;
    THW_Path* jointNeighbour(const TBezierEditingInfo& info, bool linesToo) const;
    THW_Path* findShapeById(int id) const;
    TPickIndex& pickIndex();
    TPickScene pickScene();

    // --- the selection ---
    TSelectionState& selectionState();
    std::vector<THW_Path*> selectedShapes();
    void deselectAll();
    // A click (canvas pixels) that the tool leaves to the selection.
    void clickSelect(TPointF screen, TShiftState m);
    void selectInRectangle(TPointF fromScreen, TPointF toScreen, TShiftState m);
    // The connected lines under a double click; false when nothing was under it.
    bool selectChain(TPointF screen, bool ctrl);
    // The control point in the selection state makes its opposite one symmetric.
    void makeOpposingControlPointSymmetric();
    void reportShape(const THW_Path& shape);
    void refreshTwoLineAngleReadout();
    TSelectionReadouts& readouts();

    // --- edits ---
    // Opens an edit of the drawing (see edit_transaction.h).
    TEdit edit();
    // The undo step that a paste following the mouse amends when it is dropped.
    std::uint64_t& pasteUndoMark();
    // The click under way made or changed something (set per click, cleared on the press).
    bool& shapeCreated();

    // --- mandala mode ---
    bool mandalaMode() const;
    TMandalaFrame currentMandalaFrame() const;
    std::vector<THW_Path*> createMandalaSet(TEdit& edit, std::unique_ptr<THW_Path> shape, const TMandalaFrame& frame,
                                            bool select);
    void mandalaMemberTrimmed(TEdit& edit, int mandalaId, THW_Path* kept, const std::vector<THW_Path*>& pieces);

    // --- stitching ---
    // The iron chosen in the iron tree and its blade count; null and 0 before the library is read.
    const std::shared_ptr<TPrickingIron>& prickingIron() const;
    int bladeCount() const;
    // Id of the last hole any placement made; -1 for none.
    int& lastStitch();

    // --- offsets and bevels (the commands' own operations) ---
    void showOffsetRadius(TPointF m);
    int commitOffsets(float distance, TPointF m);
    void bevelSelection();

    // --- the temporary tools' operations ---
    // Line symmetry: the selected shapes become the targets and are deselected; a click on a
    // line mirrors copies of them about it (false when no line was hit); leaving otherwise
    // selects them again.
    void markSymmetryTargets();
    bool mirrorSymmetryTargetsAbout(const std::vector<THW_Path*>& hits);
    void selectSymmetryTargetsAgain();
    // The clicked hole is linked after the last one.
    void linkNextStitchingHole(const std::vector<THW_Path*>& hits);

    // --- tools and the tool bar ---
    bool isActive(const TCanvasTool& tool) const;
    TCanvasTool& activeTool();
    bool chooseTool(TToolId id);
    // The temporary tool on top is done.
    void popTool();
    // The tool bar's page on show: "Home" or a tool's options tab; the window follows a change.
    const std::string& optionsTab() const;
    void showOptionsTab(std::string_view tab);
    // A box ("edText") takes the keyboard.
    void focusControl(const std::string& control);
    // Shows the "Font List" window modally; false on Cancel or with no window.
    bool showFontList(TfrmFontList& dialog);

    // --- feedback ---
    void requestRepaint();
    void beep();
    TBusyScope busy();

private:
    TEditor& editor_;
};

}  // namespace hw
