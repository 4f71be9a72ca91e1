// The editor's side of the tools' context: each call goes to the part of the editor that answers it.

#include "canvas/tools/tool_context.h"

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/editor_offset_bevel.h"
#include "canvas/view.h"
#include "model/hw_path.h"

namespace hw {

// Every member of this context forwards to `editor_` and keeps no state of its own, so each
// reference it returns points into that editor and is valid only as long as the editor is.
TDocumentController& TToolContext::document() { return editor_.FDocument; }
TShapeList& TToolContext::shapes() { return editor_.PathList(); }
const TLinePalette& TToolContext::palette() const { return editor_.FPalette; }
const THW_Options& TToolContext::options() const { return editor_.FOptions; }
// The editor builds the shape and the caller gets sole ownership of it through the `unique_ptr`.
std::unique_ptr<THW_Path> TToolContext::newShapeInCurrentStyle() const { return editor_.newShapeInCurrentStyle(); }
const TextLayout* TToolContext::textLayout() const { return editor_.textLayout(); }
TDialogs& TToolContext::dialogs() { return editor_.dialogs(); }
const std::string& TToolContext::languageId() const { return editor_.FLangID; }
std::string TToolContext::translate(std::string_view key) const { return editor_.translate(key); }

TControls& TToolContext::controls() { return editor_.controls; }
// The command is moved into the editor's command list, the same list `FormKeyDown` searches for
// shortcuts and `registerTransformCommands` fills.
void TToolContext::addCommand(TCommand command) { editor_.commands.add(std::move(command)); }

TViewState& TToolContext::view() { return editor_.FView; }
TViewToggles& TToolContext::shows() { return editor_.renderFlags.shows; }
TToolPreviews& TToolContext::previews() { return editor_.renderFlags.tools; }
// Goes through the editor overload of `screenToWorld`: with `snap` set it searches with the
// editor's `snapSearch`, or with the view's sticky snap search when none is installed; without
// `snap` it converts the raw position.
TPointF TToolContext::toWorld(TPointF screen, bool snap) const { return screenToWorld(editor_, screen, snap); }

std::optional<TPointF> TToolContext::findSnapTarget(TPointF screen, float radius, bool skipSelected, bool skipHoles)
{
    return editor_.findSnapTarget(screen, radius, skipSelected, skipHoles);
}

void TToolContext::addCircleTangentSnapPoints(TPointF from) { editor_.addCircleTangentSnapPoints(from); }

std::vector<THW_Path*> TToolContext::hitTest(TPointF point, bool wide, bool allLayers, bool insides, bool nearestOnly)
{
    return editor_.hitTest(point, wide, allLayers, insides, nearestOnly);
}

TEdgeHandles TToolContext::findEdgeHandles(TPointF screen) { return editor_.findEdgeHandles(screen); }

TBezierEditingInfo TToolContext::findBezierControlPoint(TPointF screen) const
{
    return editor_.findBezierControlPoint(screen);
}

THW_Path* TToolContext::jointNeighbour(const TBezierEditingInfo& info, bool linesToo) const
{
    return editor_.jointNeighbour(info, linesToo);
}

THW_Path* TToolContext::findShapeById(int id) const { return editor_.findShapeById(id); }
// The pick index is handed out by reference, while `pickScene` returns its scene by value.
TPickIndex& TToolContext::pickIndex() { return editor_.pickIndex(); }
TPickScene TToolContext::pickScene() { return editor_.pickScene(); }

TSelectionState& TToolContext::selectionState() { return editor_.FSelection; }
std::vector<THW_Path*> TToolContext::selectedShapes() { return editor_.selectedShapes(); }
void TToolContext::deselectAll() { editor_.deselectAll(); }
void TToolContext::clickSelect(TPointF screen, TShiftState m) { editor_.clickSelect(screen, m); }

void TToolContext::selectInRectangle(TPointF fromScreen, TPointF toScreen, TShiftState m)
{
    editor_.selectInRectangle(fromScreen, toScreen, m);
}

bool TToolContext::selectChain(TPointF screen, bool ctrl) { return editor_.selectChain(screen, ctrl); }
// Runs the same handler as the editor's make-opponent-symmetric action, so a tool and the command
// behave alike.
void TToolContext::makeOpposingControlPointSymmetric() { editor_.actBezierCp_makeOpponentSymmetricExecute(); }
void TToolContext::reportShape(const THW_Path& shape) { editor_.reportShape(shape); }
void TToolContext::refreshTwoLineAngleReadout() { editor_.refreshTwoLineAngleReadout(); }
TSelectionReadouts& TToolContext::readouts() { return editor_.readouts; }

// Each call builds a new `TEdit` over the editor; in the editor's own code an edit made without
// `withoutUndoStep` is what becomes an undo step.
TEdit TToolContext::edit() { return TEdit(editor_); }
// Returned by reference so a tool can read and reset the editor's mark in place.
std::uint64_t& TToolContext::pasteUndoMark() { return editor_.clipboard.pasteUndoMark(); }
// Also a reference: a tool sets or clears the editor's flag directly.
bool& TToolContext::shapeCreated() { return editor_.FShapeCreated; }

// This is the same flag `toolEnabled` and `chooseTool` read, so a tool sees mandala mode exactly
// as tool switching does.
bool TToolContext::mandalaMode() const { return editor_.renderFlags.tools.FIsMandalaMode; }
TMandalaFrame TToolContext::currentMandalaFrame() const { return editor_.mandala.currentFrame(); }

std::vector<THW_Path*> TToolContext::createMandalaSet(TEdit& edit, std::unique_ptr<THW_Path> shape,
                                                     const TMandalaFrame& frame, bool select)
{
    return editor_.mandala.createSet(edit, std::move(shape), frame, select);
}

void TToolContext::mandalaMemberTrimmed(TEdit& edit, int mandalaId, THW_Path* kept,
                                        const std::vector<THW_Path*>& pieces)
{
    editor_.mandala.memberTrimmed(edit, mandalaId, kept, pieces);
}

// Holds the iron that `choosePrickingIron` stores; `bladeCount` returns the blade count stored
// with it.
const std::shared_ptr<TPrickingIron>& TToolContext::prickingIron() const { return editor_.FSelectedPrickingIron; }
int TToolContext::bladeCount() const { return editor_.FSelectedNumOfBlades; }
int& TToolContext::lastStitch() { return editor_.FLastStitch; }

// The offset and bevel work is done by free functions that take the whole editor.
void TToolContext::showOffsetRadius(TPointF m) { hw::showOffsetRadius(editor_, m); }
int TToolContext::commitOffsets(float distance, TPointF m) { return hw::commitOffsets(editor_, distance, m); }
void TToolContext::bevelSelection() { hw::bevelSelection(editor_); }

void TToolContext::markSymmetryTargets() { editor_.clipboard.markSymmetryTargets(); }

bool TToolContext::mirrorSymmetryTargetsAbout(const std::vector<THW_Path*>& hits)
{
    return editor_.clipboard.mirrorTargetsAbout(hits);
}

void TToolContext::selectSymmetryTargetsAgain() { editor_.clipboard.selectSymmetryTargetsAgain(); }
void TToolContext::linkNextStitchingHole(const std::vector<THW_Path*>& hits) { editor_.simulator.linkNextHole(hits); }

// Compares object identity with the editor's active tool rather than ids, so only the very
// instance that is active answers true.
bool TToolContext::isActive(const TCanvasTool& tool) const { return &editor_.tool() == &tool; }
TCanvasTool& TToolContext::activeTool() { return editor_.tool(); }
bool TToolContext::chooseTool(TToolId id) { return editor_.chooseTool(id); }
void TToolContext::popTool() { editor_.popTool(); }
const std::string& TToolContext::optionsTab() const { return editor_.FOptionsTab; }

// The tab is stored first and then `onToolChanged` fires, the same notice `chooseTool` sends, so
// the UI can show the new tab; with no handler installed the tab is still stored.
void TToolContext::showOptionsTab(std::string_view tab)
{
    editor_.FOptionsTab = tab;
    if (editor_.onToolChanged)
        editor_.onToolChanged();
}

void TToolContext::focusControl(const std::string& control)
{
    // Does nothing when no focus handler is installed.
    if (editor_.onFocusControl)
        editor_.onFocusControl(control);
}

bool TToolContext::showFontList(TfrmFontList& dialog)
{
    // With no handler installed this returns false, which the caller cannot tell apart from the
    // dialog being declined.
    return editor_.onShowFontList && editor_.onShowFontList(dialog);
}

void TToolContext::requestRepaint() { editor_.requestRepaint(); }
void TToolContext::beep() { editor_.beep(); }
// The busy state is tied to the returned scope object, which is built from the editor's `onBusy`
// callback.
TBusyScope TToolContext::busy() { return TBusyScope(editor_.onBusy); }

}  // namespace hw
