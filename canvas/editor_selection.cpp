// The selection: what is picked by clicks, rectangles and double clicks, the readouts and
// command states that follow it, the grip point, nudging, and the joint commands of curves.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "common/number_format.h"
#include "model/ellipse_beziers.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "stitching/holes_on_paths.h"

namespace hw {

namespace {

// Screen distances (pixels) of the end-point and control-point handles.
constexpr float kEndHandleReach = 10;
constexpr float kCentreHandleReach = 7;
constexpr float kControlPointReach = 7;
// Shapes ending within this distance (mm) of a point continue a chain there.
constexpr float kChainEndReach = 0.1f;

// Measured in screen pixels, so the handle reach is the same at any zoom.
float screenDistance(const TViewState& view, TPointF world, TPointF screen)
{
    return distanceBetween(worldToScreen(view, world), screen);
}

// The direction from the crossing towards the line's far end.
TPointF awayFrom(TPointF at, const THW_Path& line)
{
    // Takes the end farther from the crossing. Example: the line (0,0)–(10,0) crossed at (2,0)
    // gives (8,0).
    return distanceBetween(at, line.FStartPt) > distanceBetween(at, line.FEndPt) ? line.FStartPt - at
                                                                                 : line.FEndPt - at;
}

}  // namespace

void TEditor::registerSelectionCommands()
{
    commands.add("actSelectAll", "Ctrl+A", [this] { actSelectAllExecute(); });
    commands.add("actDeselectAll", "Ctrl+D", [this] { actDeselectAllExecute(); });
    commands.add("actSetAsRotationCenter", nullptr, [this] { actSetAsRotationCenterExecute(); });
    // Runs the same handler as actSetAsRotationCenter, which sets the rotation centre and also
    // marks the snap point as set by hand.
    commands.add("actSetAsSnapPoint", nullptr, [this] { actSetAsRotationCenterExecute(); });
    // The joint commands are enabled only while a control point is being edited; rightClick stores
    // such a point when it finds one.
    const auto editing = [this] { return FSelection.FBezierEditInfo.IsBezierEditing; };
    commands.add("actBezierCp_makeOpponentFlat", nullptr, [this] { actBezierCp_makeOpponentFlatExecute(); }, editing);
    commands.add("actBezierCp_makeOpponentSameLength", nullptr, [this] { actBezierCp_makeOpponentSameLengthExecute(); },
        editing);
    commands.add("actBezierCp_makeOpponentSymmetric", nullptr, [this] { actBezierCp_makeOpponentSymmetricExecute(); },
        editing);
}

// --- queries ---

TPickScene TEditor::pickScene()
{
    // A new undo step, an undo or a redo may have changed any shape in place.
    if (FUndo.revision() != pickRevision_) {
        pickIndex_.invalidate();
        pickRevision_ = FUndo.revision();
    }
    // The control point a right click found stays known for the joint menu; it is dragged only
    // while the left button that found it is down.
    const bool pointDragged =
        renderFlags.tools.FIsEdgeDragging || (FSelection.FBezierEditInfo.IsBezierEditing && FView.FIsMouseDown);
    TPickScene scene{PathList(), FDocument.FIntersections, FPalette, FView};
    scene.activeLayer = FDocument.FActiveLayer;
    scene.snapPoints = &renderFlags.tools.FSnapPoints;
    scene.stitchIntersections = tool_->snapCandidates();
    const TMandalaState& mandala = renderFlags.tools.mandala;
    const bool centreMoving = mandala.FIsMandalaCenterChangeMode;
    // Grid nodes are targets for every tool except select, and for select only while a point is
    // dragged or the mandala centre moves.
    scene.gridNodes = FView.FShowGrid && (!isSelectTool() || pointDragged || centreMoving);
    scene.shapesDragging = renderFlags.tools.FIsShapeDragging;
    // The guides move with the centre: they are no target while it moves.
    if (renderFlags.tools.FIsMandalaMode && !centreMoving) {
        scene.mandalaCentre = mandala.FLastMandalaCenter;
        scene.mandalaGuidePoints = mandalaGuidePoints(this->mandala.currentFrame(), mandala);
    }
    return scene;
}

std::vector<THW_Path*> TEditor::hitTest(TPointF point, bool wide, bool allLayers, bool insides, bool nearestOnly)
{
    // While a sticky point exists and Ctrl is up, the sticky point is passed as the snapped
    // position alongside the raw point.
    const TPointF snapped =
        FView.FStickyExists && !FView.FLastShiftState.ctrl ? FView.FStickyPoint : point;
    return hw::hitTest(pickScene(), &pickIndex_, point, snapped, wide, allLayers, insides, nearestOnly);
}

std::optional<TPointF> TEditor::findSnapTarget(TPointF screen, float radius, bool skipSelected, bool skipHoles)
{
    return hw::findSnapTarget(pickScene(), &pickIndex_, screenToWorld(FView, screen), radius, skipSelected,
                              skipHoles);
}

THW_Path* TEditor::findShapeById(int id) const
{
    // A linear search. Negative ids, which stand for "none" in fields such as FFirstSelection,
    // return null at once.
    if (id < 0)
        return nullptr;
    for (const auto& s : PathList())
        if (s->FID == id)
            return s.get();
    return nullptr;
}

std::vector<THW_Path*> TEditor::selectedShapes(bool skipDots, bool skipHoles)
{
    std::vector<THW_Path*> result;
    std::set<int> mandalas;
    int count = 0;
    for (const auto& owned : PathList()) {
        THW_Path* s = owned.get();
        if (!s->FSelected)
            continue;
        ++count;
        // One shape per mandala: the first selected member in document order stands for its set.
        // The mandala check runs before the dot and hole filter.
        if (s->FMandalaID != 0 && !mandalas.insert(s->FMandalaID).second)
            continue;
        if ((skipDots && s->FShapeType == TShapeKind::Dot) || (skipHoles && s->FShapeType == TShapeKind::Hole))
            continue;
        result.push_back(s);
    }
    // FSelectionCount counts every selected shape, including folded mandala members and skipped
    // dots and holes. updateSelectionBounds relies on this value being fresh.
    FView.FSelectionCount = count;
    return result;
}

bool TEditor::anySelected() const
{
    return std::any_of(PathList().begin(), PathList().end(), [](const auto& s) { return s->FSelected; });
}

// --- selection state ---

void TEditor::deselectAll()
{
    FView.FSelectionCount = 0;
    bool editingEnded = false;
    for (const auto& s : PathList()) {
        // Manual click marks are cleared on every shape, selected or not.
        s->FIsManuallyClicked = false;
        if (!s->FSelected)
            continue;
        s->FSelected = false;
        s->clearTempParams();
        // When the text being edited is deselected, editing ends; editedTextGone runs once after
        // the loop.
        if (renderFlags.tools.FEditingText == s->FID) {
            renderFlags.tools.FEditingText.reset();
            editingEnded = true;
        }
    }
    if (editingEnded)
        editedTextGone();
    FSelection.FFirstSelection = -1;
    // The rotation centre and the hand-set snap point are forgotten too.
    renderFlags.tools.FIsRotationCenterSpecified = false;
    FSelection.FIsSnapPointManuallySet = false;
    refreshSelectionState();
}

void TEditor::updateSelectionBounds()
{
    const std::vector<THW_Path*> selected = selectedShapes();
    // With an empty selection FSelectedBoundary keeps its old value. The bounds cover one member
    // per mandala.
    if (FView.FSelectionCount > 0)
        if (const std::optional<TRectF> b = shapesBounds(selected))
            FView.FSelectedBoundary = *b;
}

void TEditor::refreshSelectionState()
{
    refreshSelectionReadouts(readouts, selectedShapes(), FPalette,
                             [this](std::string_view key) { return translate(key); });
    if (onRefreshSelectionState)
        onRefreshSelectionState();
}

void TEditor::addCircleTangentSnapPoints(TPointF from)
{
    std::vector<TPointF>& snaps = renderFlags.tools.FSnapPoints;
    for (const auto& s : PathList()) {
        if (!isCircleShape(*s) || !PathList().layerVisible(s->FLayerID))
            continue;
        // The radius is half the width. A point already in the list, compared exactly, is not
        // added twice.
        for (const TPointF t : tangentPointsToCircle(from, s->FCenter, s->FWidth / 2))
            if (std::find(snaps.begin(), snaps.end(), t) == snaps.end())
                snaps.push_back(t);
    }
}

std::unique_ptr<THW_Path> TEditor::newShapeInCurrentStyle() const
{
    return std::make_unique<THW_Path>(FPalette.currentPaletteIndex(), FPalette.FCurrentColor, FPalette.FCurrentThickness,
                                      FPalette.FCurrentDash, -1);
}

void TEditor::reportShape(const THW_Path& shape)
{
    // "(Sel=n)" counts the shape with the others selected now. FSelectionCount would count the
    // shape twice when it is selected already (a dragged end, a right click) and lags behind
    // while a command selects shape after shape.
    int others = 0;
    // Example: with three shapes selected, one of them `shape`, others is 2.
    for (const auto& s : PathList())
        others += s->FSelected && s.get() != &shape ? 1 : 0;
    hw::reportShape(readouts, shape, others, FPalette, [this](std::string_view key) { return translate(key); });
}

void TEditor::refreshTwoLineAngleReadout()
{
    const std::vector<THW_Path*> selected = selectedShapes();
    // Only for exactly two selected lines; any other selection leaves the label alone.
    if (selected.size() != 2 || selected[0]->FShapeType != TShapeKind::Line ||
        selected[1]->FShapeType != TShapeKind::Line)
        return;
    const THW_Path* a = selected[0];
    const THW_Path* b = selected[1];
    std::string prefix;
    // Each intersection of the two lines prefixes its own "Angle=" entry to the id label.
    for (const TIntersection* ict : FDocument.FIntersections.intersectionsOf(a)) {
        if (ict->FPath1 != b && ict->FPath2 != b)
            continue;
        // Example: two lines meeting at a right-angled corner give a cosine of 0, so 90.00
        // degrees. The clamp keeps acos in its domain when rounding pushes the cosine just past
        // ±1.
        const float c = cosineBetween(awayFrom(ict->FPoint, *a), awayFrom(ict->FPoint, *b));
        const double degrees = std::acos(std::clamp(double(c), -1.0, 1.0)) * 180 / std::numbers::pi;
        prefix += "Angle=" + formatFixed(degrees, 2) + " degree, ";
    }
    readouts.lblID = prefix + readouts.lblID;
}

// --- commands ---

void TEditor::actSelectAllExecute()
{
    for (const auto& s : PathList()) {
        // Only shapes on the active, visible layer whose palette entry is visible are selected.
        // Each one is reported, so the readouts end on the last of them.
        if (s->FLayerID != FDocument.FActiveLayer || !PathList().layerVisible(s->FLayerID) ||
            !FPalette.isShapeVisible(*s))
            continue;
        s->FSelected = true;
        reportShape(*s);
    }
    refreshTwoLineAngleReadout();
    updateSelectionBounds();
    refreshSelectionState();
    requestRepaint();
}

void TEditor::actDeselectAllExecute()
{
    deselectAll();
    requestRepaint();
}

void TEditor::actSetAsRotationCenterExecute()
{
    // The sticky point wins when it exists; otherwise the last mouse position is converted to
    // world coordinates.
    renderFlags.tools.FRotationCenter = FView.FStickyExists ? FView.FStickyPoint : screenToWorld(FView, FView.FLastMousePos);
    renderFlags.tools.FIsRotationCenterSpecified = true;
    FSelection.FIsSnapPointManuallySet = true;
    requestRepaint();
}

void TEditor::nudgeSelection(TPointF by)
{
    const std::vector<THW_Path*> selected = selectedShapes();
    // Nothing selected means no edit at all. Otherwise each shape moves by `by` in world units,
    // one member per mandala.
    if (selected.empty())
        return;
    TEdit(*this).changeEach(selected, [by](THW_Path& s) {
        moveShapeBy(s, by);
        return true;
    });
}

// --- clicks, rectangles, chains ---

void TEditor::clickSelect(TPointF screen, TShiftState m)
{
    const TPointF point = screenToWorld(FView, screen);
    if (m.alt) {
        // With Alt, each tool is offered a split of a selected curve at the snapped click. The
        // first tool that splits ends the click with the selection unchanged.
        for (THW_Path* s : hitTest(point, false, true, false, true)) {
            if (s->FSelected && s->FShapeType == TShapeKind::Bezier &&
                std::any_of(tools_.begin(), tools_.end(),
                            [&](const auto& t) { return t->splitCurveAt(*s, screenToWorld(*this, screen, true)); }))
                return;
        }
    }
    const TCanvasTool::TClickSelection rules = inputTool().clickSelection();
    // A plain click replaces the selection unless incremental mode is on or the tool's rules keep
    // the selection.
    if (!m.shift && !m.ctrl && !FOptions.FIncrementalSelectionMode && !rules.keepSelection)
        deselectAll();

    // First pass: outlines only, nearest hit only unless Shift or Ctrl is held. If nothing is hit,
    // the second pass includes shape insides and returns every hit.
    std::vector<THW_Path*> hits = hitTest(point, false, m.alt || rules.allLayers, false, !m.shift && !m.ctrl);
    if (hits.empty())
        hits = hitTest(point, false, m.alt || rules.insidesOnAllLayers || rules.allLayers, true, false);
    if (rules.outlinesOnly)
        std::erase_if(hits, [](const THW_Path* s) {
            return s->FShapeType == TShapeKind::Other || s->FShapeType == TShapeKind::Text;
        });
    // The tool may consume the hits itself; the selection is then left to it.
    if (inputTool().takeClick(hits)) {
        refreshSelectionState();
        requestRepaint();
        return;
    }

    for (THW_Path* s : hits) {
        // Without Ctrl, hits are selected and the first one fills FFirstSelection if it is empty.
        // With Ctrl, a hit is toggled, but only when its palette entry is visible and it is on the
        // active layer, unless Alt or FIgnoreLayer allows other layers.
        if (!m.ctrl) {
            s->FSelected = true;
            if (FSelection.FFirstSelection < 0)
                FSelection.FFirstSelection = s->FID;
        } else if (FPalette.isShapeVisible(*s) &&
                   (s->FLayerID == FDocument.FActiveLayer || m.alt || FDocument.FIgnoreLayer)) {
            s->FSelected = !s->FSelected;
        }
        // Selecting a mandala member makes its centre, section count and angle the current ones.
        if (s->FSelected)
            mandala.loadSettingsOf(*s);
        s->FClickedPoint = point;
        s->FIsManuallyClicked = true;
        reportShape(*s);
        // A selected text starts editing and every tool is told; a deselected text that was being
        // edited stops editing.
        if (s->FShapeType == TShapeKind::Text) {
            if (s->FSelected) {
                renderFlags.tools.FEditingText = s->FID;
                for (const auto& t : tools_)
                    t->textClicked(*s);
            } else if (renderFlags.tools.FEditingText == s->FID) {
                renderFlags.tools.FEditingText.reset();
                editedTextGone();
            }
        }
    }
    refreshTwoLineAngleReadout();

    // On a miss the select tool without Ctrl clears the selection and hides intersections; other
    // tools clear it only when their rules ask. On a hit, groups are completed.
    if (hits.empty()) {
        if (isSelectTool() && !m.ctrl) {
            deselectAll();
            renderFlags.shows.FShow_intersections = false;
        } else if (rules.missDeselects) {
            deselectAll();
        }
    } else {
        FDocument.selectWholeGroups();
        refreshSelectionState();
    }
    requestRepaint();
}

void TEditor::selectInRectangle(TPointF fromScreen, TPointF toScreen, TShiftState m)
{
    // Ctrl adds to the selection; without it the rectangle replaces the selection.
    if (!m.ctrl)
        deselectAll();
    const TPointF a = screenToWorld(FView, fromScreen);
    const TPointF b = screenToWorld(FView, toScreen);
    for (const auto& owned : PathList()) {
        THW_Path& s = *owned;
        if (!PathList().layerVisible(s.FLayerID))
            continue;
        if (!m.alt && s.FLayerID != FDocument.FActiveLayer)
            continue;
        // Shapes hidden by the palette are still taken when they carry a catalog GUID. With Shift,
        // holes are left out.
        if (!FPalette.isShapeVisible(s) && s.FCatalogGUID.isEmpty())
            continue;
        if (m.shift && s.FShapeType == TShapeKind::Hole)
            continue;
        if (!s.inRange(a, b, false))
            continue;
        s.FSelected = true;
        reportShape(s);
    }
    refreshTwoLineAngleReadout();
    FDocument.selectWholeGroups();
    refreshSelectionState();
    requestRepaint();
}

bool TEditor::selectChain(TPointF screen, bool ctrl)
{
    const TPointF point = screenToWorld(FView, screen);
    THW_Path* first = nullptr;
    // The chain starts from the first open curve under the click.
    for (THW_Path* s : hitTest(point, false, false, false, true)) {
        if (isOpenCurve(s->FShapeType)) {
            first = s;
            break;
        }
    }
    if (!first)
        return false;

    std::set<const THW_Path*> chain{first};
    std::vector<THW_Path*> lines{first};
    first->FSelected = true;
    std::vector<TPointF> queue{first->FStartPt, first->FEndPt};
    // Breadth-first over end points. Each queued point takes at most one unchained open curve
    // ending within 0.1 mm of it, and that curve's far end is queued next, so at a branch only the
    // first curve in document order is followed. Example: A (0,0)–(10,0) and B (10,0)–(10,5) give
    // the queue (0,0), (10,0), (10,5).
    for (size_t next = 0; next < queue.size(); ++next) {
        const TPointF at = queue[next];
        for (const auto& owned : PathList()) {
            THW_Path* s = owned.get();
            if (!isOpenCurve(s->FShapeType) || chain.count(s) != 0 || !FPalette.isShapeVisible(*s))
                continue;
            // Without Ctrl the chain stays on the first curve's layer.
            if (!ctrl && s->FLayerID != first->FLayerID)
                continue;
            const bool atStart = distanceBetween(s->FStartPt, at) <= kChainEndReach;
            if (!atStart && distanceBetween(s->FEndPt, at) > kChainEndReach)
                continue;
            s->FSelected = true;
            chain.insert(s);
            lines.push_back(s);
            queue.push_back(atStart ? s->FEndPt : s->FStartPt);
            break;
        }
    }
    // Holes lying on the chained paths are selected too and counted in the stitches label.
    const std::vector<THW_Path*> holes = holesOnPaths(PathList(), lines);
    for (THW_Path* hole : holes)
        hole->FSelected = true;
    readouts.lblNumOfStitches = translate("SelectedHoles") + formatInt(static_cast<long long>(holes.size())) + "  ";
    renderFlags.tools.FIsRangeSelecting = false;
    refreshSelectionReadouts(readouts, selectedShapes(), FPalette,
                             [this](std::string_view key) { return translate(key); });
    refreshSelectionState();
    requestRepaint();
    return true;
}

// --- handles ---

TEdgeHandles TEditor::findEdgeHandles(TPointF screen)
{
    TEdgeHandles found;
    const std::vector<THW_Path*> selected = selectedShapes();
    for (THW_Path* s : selected) {
        switch (s->FShapeType) {
        case TShapeKind::Line:
        case TShapeKind::Bezier:
        case TShapeKind::Arc: {
            // Each end within 10 px adds its own handle, so a short line can give both ends at
            // once.
            const bool start = screenDistance(FView, s->FStartPt, screen) <= kEndHandleReach;
            const bool end = screenDistance(FView, s->FEndPt, screen) <= kEndHandleReach;
            if (start)
                found.edges.push_back({true, false, s});
            if (end)
                found.edges.push_back({false, true, s});
            break;
        }
        case TShapeKind::Ellipse: {
            // A centre within reach gives only the centre grip. Otherwise the first corner of the
            // bounding box within reach gives a single end handle.
            if (screenDistance(FView, s->FCenter, screen) <= kCentreHandleReach) {
                found.centreGrip = s->FCenter;
                break;
            }
            const TPointF h(s->FWidth / 2, s->FHeight / 2);
            for (const TPointF corner : {s->FCenter - h, s->FCenter + TPointF(h.x, -h.y), s->FCenter + h,
                                         s->FCenter + TPointF(-h.x, h.y)}) {
                if (screenDistance(FView, corner, screen) <= kCentreHandleReach) {
                    found.edges.push_back({false, true, s});
                    break;
                }
            }
            break;
        }
        case TShapeKind::Dot:
        case TShapeKind::Hole:
            // Dots and holes are grabbed only when they are the only shape selected.
            if (selected.size() == 1 && screenDistance(FView, s->FCenter, screen) <= kCentreHandleReach)
                found.edges.push_back({true, false, s});
            break;
        case TShapeKind::Text:
        case TShapeKind::Other:
            break;
        }
    }
    return found;
}

TBezierEditingInfo TEditor::findBezierControlPoint(TPointF screen) const
{
    for (const auto& s : PathList()) {
        // Only selected, ungrouped curves count. The first in document order wins, and Cp1 is
        // checked before Cp2.
        if (!s->FSelected || s->FGroupID > 0 || s->FShapeType != TShapeKind::Bezier)
            continue;
        if (screenDistance(FView, s->FBezierCp1, screen) <= kControlPointReach)
            return {true, s.get(), true};
        if (screenDistance(FView, s->FBezierCp2, screen) <= kControlPointReach)
            return {true, s.get(), false};
    }
    return {};
}

THW_Path* TEditor::jointNeighbour(const TBezierEditingInfo& info, bool linesToo) const
{
    // The stored curve may have been removed since it was found, so it is looked up in the list
    // first.
    if (!info.IsBezierEditing || PathList().indexOf(info.p) < 0)
        return nullptr;
    const TPointF joint = jointOf(info);
    for (const auto& s : PathList()) {
        if (s.get() == info.p)
            continue;
        const bool kind =
            s->FShapeType == TShapeKind::Bezier || (linesToo && s->FShapeType == TShapeKind::Line);
        // The joint must match an end point exactly; lines count only when linesToo is set.
        if (kind && (s->FStartPt == joint || s->FEndPt == joint))
            return s.get();
    }
    return nullptr;
}

namespace {

void runJointRule(TEditor& e, TJointRule rule)
{
    // Only the Symmetric rule also accepts a line as the neighbour.
    THW_Path* neighbour = e.jointNeighbour(e.FSelection.FBezierEditInfo, rule == TJointRule::Symmetric);
    if (!neighbour)
        return;
    TEdit(e).changeEach({neighbour}, [&](THW_Path& n) { return applyJointRule(e.FSelection.FBezierEditInfo, n, rule); });
}

}  // namespace

void TEditor::actBezierCp_makeOpponentFlatExecute()
{
    runJointRule(*this, TJointRule::Flat);
}

void TEditor::actBezierCp_makeOpponentSameLengthExecute()
{
    runJointRule(*this, TJointRule::SameLength);
}

void TEditor::actBezierCp_makeOpponentSymmetricExecute()
{
    runJointRule(*this, TJointRule::Symmetric);
}

// --- right click ---

void TEditor::rightClick(TPointF screen)
{
    // A control point under the click takes priority: it is stored for the joint commands and
    // shape hit testing is skipped.
    if (const TBezierEditingInfo cp = findBezierControlPoint(screen); cp.IsBezierEditing) {
        FSelection.FBezierEditInfo = cp;
        if (onPopupMenu)
            onPopupMenu("pmForBezierControlPoints", screen);
        return;
    }
    const TPointF at = screenToWorld(FView, screen);
    // Tests every layer, outlines first and then insides; the front hit is reported.
    std::vector<THW_Path*> under = hitTest(at, false, true, false, true);
    if (under.empty())
        under = hitTest(at, false, true, true, true);
    THW_Path* shape = under.empty() ? nullptr : under.front();
    if (shape)
        reportShape(*shape);
    const auto offLayer = std::find_if(under.begin(), under.end(),
                                       [this](const THW_Path* s) { return s->FLayerID != FDocument.FActiveLayer; });
    // The first hit off the active layer is remembered by id, or -1 when there is none.
    FSelection.FLayerShapeUnderMouse = offLayer == under.end() ? -1 : (*offLayer)->FID;
    // No menu opens when nothing is selected and no shape from another layer is under the mouse.
    // FLastRightClickMousePosItem then keeps its old value.
    if (selectedShapes().empty() && offLayer == under.end())
        return;
    FSelection.FLastRightClickMousePosItem = shape ? shape->FID : -1;
    if (onPopupMenu)
        onPopupMenu("pmForSelectedItems", screen);
}

}  // namespace hw
