#pragma once
// The editor: the one object the window, the command line and the tests drive. It owns the
// document, the palette, the options, the translations, the controls' values and the command
// table, and takes the window's events under the window's handler names. Its handlers are
// split by concern over several source files (editor_*.cpp).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "canvas/canvas2d.h"
#include "canvas/command_table.h"
#include "canvas/controls.h"
#include "canvas/editor_clipboard.h"
#include "canvas/editor_mandala.h"
#include "canvas/editor_stitch_simulator.h"
#include "canvas/render_scene.h"
#include "canvas/grid_and_rulers.h"
#include "canvas/hw_options.h"
#include "canvas/input_events.h"
#include "canvas/key_debounce.h"
#include "canvas/mandala.h"
#include "canvas/move_or_copy_dialog.h"
#include "canvas/palette_boxes.h"
#include "canvas/picking.h"
#include "canvas/render_flags.h"
#include "canvas/shape_edits.h"
#include "canvas/status_readouts.h"
#include "canvas/selection_state.h"
#include "canvas/tools/canvas_tool.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "common/multi_lang.h"
#include "model/document_controller.h"
#include "model/draw_palette.h"
#include "model/undo_history.h"

namespace hw {

class TDialogs;
class TEdit;
class TfrmShapeSize;
struct TPrickingIron;
class TextLayout;
class TfrmFontList;

class TEditor {
public:
    // `dialogs` and `textLayout` (may be null: text shapes then get no outline) are the
    // platform's and outlive the editor.
    TEditor(TDialogs& dialogs, const TextLayout* textLayout);
    ~TEditor();
    TEditor(const TEditor&) = delete;
    TEditor& operator=(const TEditor&) = delete;

    // --- owned state ---
    TMultiLang FMultiLang;
    std::string FLangID = "en";
    THW_Options FOptions;
    TLinePalette FPalette;
    TDocumentController FDocument;
    // Takes every commit of the document; declared after it, which it must not outlive.
    TUndoHistory FUndo;
    TControls controls;
    TCommandTable commands;
    TViewState FView;
    // Modes and gestures the paint shows; set by the parts that own them.
    TRenderFlags renderFlags;

    TShapeList& PathList() { return *FDocument.PathList; }
    const TShapeList& PathList() const { return *FDocument.PathList; }
    TIntersections& FIntersections() { return FDocument.FIntersections; }
    TDialogs& dialogs() { return dialogs_; }
    const TextLayout* textLayout() const { return textLayout_; }

    // --- canvas events (pixels of the canvas) ---
    void pboxPaint(TCanvas2D& canvas);
    void pboxMouseDown(const TMouseEvent& e);
    void pboxMouseMove(const TMouseEvent& e);
    void pboxMouseUp(const TMouseEvent& e);
    // Comes after the press and release of the second click.
    void pboxDblClick(const TMouseEvent& e);
    void pboxMouseWheel(const TWheelEvent& e);
    void FormKeyDown(const TKeyEvent& e);
    void FormKeyUp(const TKeyEvent& e);
    void setCanvasSize(float width, float height);
    // The status line text (`lblStatus`); read it again after every repaint request.
    std::string statusLine() const;

    // --- view (editor_view.cpp) ---
    // The selection readouts under the canvas.
    TSelectionReadouts readouts;
    void pbRulerXPaint(TCanvas2D& canvas);
    void pbRulerYPaint(TCanvas2D& canvas);
    void actResetViewExecute();
    void actShowHideGridExecute();
    void actSetGridBackgroundBlackExecute();
    void actSetGridBackgroundWhiteExecute();
    void actShowHideScaleExecute();
    // Takes one undo step of the document.
    void commit();
    // Wheel rotations and scalings of the selection wait for a key release (or an undo) to
    // become one undo step. False when none were pending.
    bool flushPendingWheelSteps();

    // The snap target within the radius of a screen point: findSnapTarget, unless a test puts
    // a search of its own here. Mouse moves keep the sticky state from it.
    TSnapSearch snapSearch;

    // Filled by the parts that own these operations; each may be empty.
    // Turns the selected shapes about their centre by degrees (positive: clockwise), or scales
    // them by the factor; no undo step, the wheel counts its steps.
    std::function<void(float degrees)> onWheelRotateSelection;
    std::function<void(float factor)> onWheelScaleSelection;
    // A middle click (press and release at one place) deletes the selection.
    std::function<void()> onCanvasMiddleClick;
    // The selection-dependent commands and readouts are brought up to date.
    std::function<void()> onRefreshSelectionState;

    // --- line palette (editor_palette.cpp) ---
    // A press on sample box `index` (pbPallet00 ... pbPallet39): chooses, gives the line type to
    // the selection (one undo step) or hides it, as the click asks. True when the palette's
    // context menu is to open at the mouse.
    bool pbPalletMouseDown(int index, TPaletteButton button, bool ctrl);
    void pbPalletDblClick();

    // --- selection (editor_selection.cpp) ---
    TSelectionState FSelection;
    // Selected shapes in document order, one per mandala; recounts FSelectionCount.
    std::vector<THW_Path*> selectedShapes(bool skipDots = false, bool skipHoles = false);
    // The shapes near a world point, last in the document first (see picking.h).
    std::vector<THW_Path*> hitTest(TPointF point, bool wide, bool allLayers, bool insides, bool nearestOnly);
    // The snap target within `radius` pixels of a canvas point.
    std::optional<TPointF> findSnapTarget(TPointF screen, float radius, bool skipSelected, bool skipHoles);
    TPickScene pickScene();
    // Shapes that move in place without an undo step yet (a drag) are announced here.
    TPickIndex& pickIndex() { return pickIndex_; }
    THW_Path* findShapeById(int id) const;
    // Whether any shape is selected, on any layer; stops at the first.
    bool anySelected() const;
    void deselectAll();
    void updateSelectionBounds();
    void refreshSelectionState();
    void actSelectAllExecute();
    void actDeselectAllExecute();
    void actSetAsRotationCenterExecute();
    // Ctrl+arrow keys: the selection moves by `by` (mm), one undo step.
    void nudgeSelection(TPointF by);
    // A left click (canvas pixels) that no tool took.
    void clickSelect(TPointF screen, TShiftState m);
    // The rectangle between two canvas points.
    void selectInRectangle(TPointF fromScreen, TPointF toScreen, TShiftState m);
    // Double click: the connected lines under the mouse. False when nothing was under it.
    bool selectChain(TPointF screen, bool ctrl);
    // "Angle=..." for two selected lines that meet.
    void refreshTwoLineAngleReadout();
    // The points where lines from `from` touch the circles of the visible layers become snap
    // points, so that a line can be drawn or dragged to end on a tangent.
    void addCircleTangentSnapPoints(TPointF from);
    // The readout of one picked shape.
    void reportShape(const THW_Path& shape);
    // An empty shape in the current line style, without an id yet.
    std::unique_ptr<THW_Path> newShapeInCurrentStyle() const;
    // End points of selected shapes near a canvas point.
    TEdgeHandles findEdgeHandles(TPointF screen);
    // The control point of a selected, ungrouped curve near a canvas point.
    TBezierEditingInfo findBezierControlPoint(TPointF screen) const;
    // The curve (or, for Symmetric, line) that meets the edited curve at its control point's end.
    THW_Path* jointNeighbour(const TBezierEditingInfo& info, bool linesToo) const;
    void actBezierCp_makeOpponentFlatExecute();
    void actBezierCp_makeOpponentSameLengthExecute();
    void actBezierCp_makeOpponentSymmetricExecute();
    // The edited text was deselected or deleted: the tools hear of it (the text tool ends its
    // editing and empties its boxes).
    void editedTextGone();
    // A context menu ("pmForSelectedItems", "pmForBezierControlPoints") opens at a canvas point.
    std::function<void(const std::string& menu, TPointF screen)> onPopupMenu;

    // --- transforms and arrangement (editor_transforms.cpp) ---
    // The centre that rotation and scaling turn about: the grip point when one is set, the
    // centre of a lone template, else the middle of the selection. It becomes the grip point, so
    // the next steps turn about the same point.
    TPointF transformCentre(const std::vector<THW_Path*>& selected);
    // The selection turned by `degrees` (positive: clockwise) or scaled by (sx, sy) about the
    // transform centre. With `snapshot` one undo step when anything changed; the wheel leaves
    // its steps pending instead. False (and the limitation message in the status line) when
    // nothing could be changed.
    bool rotateSelection(float degrees, bool snapshot);
    bool scaleSelection(float sx, float sy, bool snapshot);
    void actSpecifyRotationAngleExecute();
    // "Scaling Ratio": a ratio r in 0.1 ... 10 scales by (r, r), (r, 1) or (1, r).
    void actSpecifyScaleRatioExecute(bool horizontally, bool vertically);
    void actFlipSelectedPathsExecute(bool horizontally);
    // The six alignments by name ("actAlignLeft", ... "actAlignMiddleV").
    void actAlignLeftExecute(const std::string& command);
    void actOrderExecute(bool toFront);
    void actMakeSelectedLineHorizontalOrVertical(bool horizontal);
    // A message in place of the status line until the mouse moves.
    std::string FStatusMessage;

    // --- size by number (editor_shape_size.cpp) ---
    void actEditShapeSizeExecute();
    void actEditLineAngleExecute();
    // Enter on the canvas: the angle of two joined lines, else the size of a line, circle or arc.
    // False when neither applies.
    bool editSizeByEnter();
    // Shows the size window modally; true: OK. Empty: the commands do nothing.
    std::function<bool(TfrmShapeSize&)> onShowShapeSize;

    // --- clipboard, deleting, symmetry (editor_clipboard.cpp) ---
    TClipboard clipboard{*this};

    // --- commands on the drawing (editor_drawing_commands.cpp) ---
    // Asks "OK2RemoveAll"; on Yes every shape goes, the layers stay. One undo step.
    void actClearAllExecute();
    // The selected lines, curves and arcs run the other way.
    void actReversePathExecute();
    // The selected arcs become curves of at most a quarter turn each.
    void actConvertArcToBezierExecute();
    void actShowHideDimensionLinesExecute();
    // The selected templates' opacity moves by `step`, between 0.2 and 1; one undo step.
    void changeTemplateOpacity(float step);

    // --- layer commands that ask first (editor_layers.cpp) ---
    void actLayer_DeleteLayerExecute();
    void actLayer_ChangeNameExecute();

    // --- tools (editor_tools.cpp) ---
    TToolId activeTool() const { return tool_->id(); }
    // The pressed tool button's name ("sbSelect", "sbLine", ...), as scripts and widgets know it.
    std::string_view activeToolButton() const { return tool_->name(); }
    // Switches to the tool; false when mandala mode refuses it. Choosing the active tool again
    // starts it afresh.
    bool chooseTool(TToolId id);
    // The same by its button's name, as a script or the window presses it; false for an unknown
    // name too.
    bool sbToolsClick(const std::string& toolButton);
    // The document was replaced: the tools forget what they held of the old one.
    void documentReplaced();
    // A temporary tool for the mode goes over the active one (replacing one already there) and
    // takes the canvas's input until it pops itself, Escape pops it or another tool is chosen.
    void pushTool(TTemporaryMode mode);
    void popTool();
    // The tool the canvas's input goes to: the temporary one, else the active one.
    TCanvasTool& inputTool() { return temporary_ ? *temporary_ : *tool_; }
    const TCanvasTool& inputTool() const { return temporary_ ? *temporary_ : *tool_; }
    // Escape and the command: the select tool and the Home tab.
    void actBackToSelectModeExecute();
    TCanvasTool& tool() { return *tool_; }
    const TCanvasTool& tool() const { return *tool_; }
    TCanvasTool& tool(TToolId id) const;
    // The tool of that button; null for none.
    TCanvasTool* findTool(std::string_view toolButton) const;
    bool isSelectTool() const { return activeTool() == TToolId::Select; }
    // The last tool other than select that was chosen; none before any.
    std::optional<TToolId> FLastUsedTool;
    // The click under way was used by a tool (set per click, cleared on the press).
    bool FShapeCreated = false;
    // The tool bar's page on show: "Home" or the active tool's options tab.
    std::string FOptionsTab = "Home";
    // The right-hand panel with the pricking irons (stitch tool) or the mandala settings shows.
    bool FRightTabVisible = false;
    // The window follows a change of tool or tab (buttons, pages).
    std::function<void()> onToolChanged;
    // A tool asks for the keyboard in a box ("edText").
    std::function<void(const std::string& control)> onFocusControl;
    // Shows the "Font List" window modally (actEditFontList); true: OK. Empty: the command does
    // nothing.
    std::function<bool(TfrmFontList&)> onShowFontList;

    // --- mandala mode ---
    TMandalaMode mandala{*this};
    // Takes the shapes out of the document with their intersections; no undo step, the text
    // being edited is the caller's.
    void removeShapes(const std::unordered_set<const THW_Path*>& doomed);
    // The tools that mandala mode switches off are refused while it is on.
    bool toolEnabled(TToolId id) const;
    // The same by the button's name; an unknown one is not refused here.
    bool toolEnabled(std::string_view toolButton) const;
    // The right-hand panel's page on show: "TabPrickingIrons" or "tabTop_Mandara".
    std::string FRightTab = "TabPrickingIrons";

    // --- stitching ---
    // The iron chosen in the iron tree and its blade count; none before the library is read.
    std::shared_ptr<TPrickingIron> FSelectedPrickingIron;
    int FSelectedNumOfBlades = 0;
    // The tree's choice: the stitch tool counts its next press again.
    void choosePrickingIron(std::shared_ptr<TPrickingIron> iron, int numOfBlades);
    // Id of the last hole any placement made; the next holes link after it. -1 for none.
    int FLastStitch = -1;
    TStitchSimulator simulator{*this};
    // The F-key toggles' guard against one press arriving twice.
    TKeyDebounce fKeys;
    // Long work starts (true) and ends (false): the busy cursor. May be empty.
    std::function<void(bool busy)> onBusy;

    // --- painting ---
    // What the renderer reads; valid while the editor lives and is not changed. Painting snaps
    // the cursor to what the last mouse move found instead of searching again.
    TRenderScene renderScene() const;

    // --- the window asks ---
    // Called whenever the picture changed: rulersOnly when only the rulers need painting.
    std::function<void(bool rulersOnly)> onRequestRepaint;
    void requestRepaint(bool rulersOnly = false);
    // The system sound for a step that went only part of the way; headless nothing sounds.
    std::function<void()> onBeep;
    void beep();

    // --- export ---
    // The SVG and DXF export command lives in app/, above the editor, which fills this at
    // start-up; it takes the action's name ("actExportAsSVG" or "actExportAsDXF").
    std::function<void(const std::string& action)> exportAsSvgOrDxf;

    // --- language ---
    std::string translate(std::string_view key) const;
    // The phrase with its "%1", "%2", ... filled in.
    std::string translate(std::string_view key, const std::vector<std::string>& args) const;
    // A failure a lower layer made in English, in the current language (see translatedFailure).
    std::string translateFailure(std::string_view text) const;
    void setLanguage(const std::string& langId);

private:
    void registerCommands();
    void registerViewCommands();
    void setBackgroundMode(bool black);
    // Key rules of the view; true when the key was used.
    bool viewKeyDown(const TKeyEvent& e);
    void registerExportCommands();
    void registerPaletteCommands();
    // Every shape of the document, for the palette's operations over all of them.
    std::vector<THW_Path*> allShapes();
    void registerControls();
    void registerSelectionCommands();
    void registerTransformCommands();
    // Keys of the transforms: brackets and braces; true when the key was used.
    bool transformKeyDown(const TKeyEvent& e);
    void rightClick(TPointF screen);
    void registerTools();
    void registerDrawingCommands();
    // Digits choose a line type, '<' and '>' show the paths' direction, '*' clears all, '+' and
    // '-' the templates' opacity (unless the stitching simulator takes them); true when used.
    bool drawingKeyDown(char32_t typed);
    // Key rules of the tools: Escape's steps back and the keys that choose a tool.
    void escapeKeyDown();
    bool toolKeyDown(const TKeyEvent& e);

    TDialogs& dialogs_;
    const TextLayout* textLayout_;
    std::vector<std::unique_ptr<TCanvasTool>> tools_;
    TCanvasTool* tool_ = nullptr;
    std::unique_ptr<TCanvasTool> temporary_;
    // The temporary tool last popped, kept until the next pop: it may be popping itself.
    std::unique_ptr<TCanvasTool> retired_;
    // All the tools see of the editor.
    TToolContext toolContext_{*this};
    TPickIndex pickIndex_;
    std::uint64_t pickRevision_ = 0;
    // The innermost edit open; edits opened inside it are part of it.
    friend class TEdit;
    TEdit* openEdit_ = nullptr;
};

}  // namespace hw
