/*
 * Drives the pointer gestures that the select tool and the drawing tools share, through the step_
 * state machine. mouseDown records the press. The first mouseMove chooses between a control-point
 * drag, a range rectangle, an end-point drag and a shape drag, and mouseUp ends the gesture inside
 * one edit transaction. Shape drags move the real shapes at each step, while end-point and
 * control-point drags work on copies kept in previews_ until the release applies the move to the
 * shapes. Pasted shapes reuse the shape-drag path in the FollowingPaste step, which ignores the
 * press and drops on the release, on Escape or on leave.
 */
#include "canvas/tools/select_tool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/edit_transaction.h"
#include "canvas/picking.h"
#include "canvas/render_flags.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "model/document_controller.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"

namespace hw {

namespace {

// A drag snaps its grip point (or the moved ends) to targets within this many pixels.
constexpr float kDragSnapPixels = 3;

// A release less than one pixel from the press counts as a click, so a gesture that barely moved
// selects instead of editing. A distance of 0.9 is a click; 1.0 is not.
bool isClick(TPointF a, TPointF b)
{
    return distanceBetween(a, b) < 1.0f;
}

// The points by which a shape under the mouse can be gripped.
void gripCandidates(const THW_Path& s, std::vector<TPointF>& out)
{
    // Ellipses are gripped by their centre, lines and curves by the points getControlPoints
    // returns, and text by its box corners and side midpoints. Dots, holes and other shapes offer
    // nothing, so they add no grip.
    switch (s.FShapeType) {
    case TShapeKind::Ellipse:
        out.push_back(s.FCenter);
        return;
    case TShapeKind::Line:
    case TShapeKind::Bezier:
    case TShapeKind::Arc: {
        const std::vector<TPointF> points = s.getControlPoints(true, false, true);
        out.insert(out.end(), points.begin(), points.end());
        return;
    }
    case TShapeKind::Text: {
        const TRectF b = s.boundary().normalized();
        const TPointF c = b.center();
        out.insert(out.end(), {b.topLeft(), {c.x, b.Top}, {b.Right, b.Top}, {b.Right, c.y}, b.bottomRight(),
                               {c.x, b.Bottom}, {b.Left, b.Bottom}, {b.Left, c.y}});
        return;
    }
    case TShapeKind::Dot:
    case TShapeKind::Hole:
    case TShapeKind::Other:
        return;
    }
}

}  // namespace

TSelectTool::TSelectTool(TToolContext& ctx, TToolClick toolClick) : ctx_(ctx), toolClick_(std::move(toolClick))
{
}

TSelectTool::~TSelectTool() = default;

void TSelectTool::leave()
{
    // A paste still following the mouse is dropped where it stands before the state is cleared, so
    // a change of tool never loses it.
    if (step_ == Step::FollowingPaste)
        dropPastedShapes();
    reset();
}

// Starts a shape drag without a press. The press position becomes the current mouse position, so
// the Shift axis lock measures from here, and the selected shapes leave the intersections and are
// marked as changing while they move.
void TSelectTool::followPastedShapes()
{
    reset();
    step_ = Step::FollowingPaste;
    lastPos_ = ctx_.view().FLastMousePos;
    ctx_.view().FFirstMousePos = lastPos_;
    // Cleared because the Shift lock pulls the other axis back by this total; a total left over
    // from an earlier gesture would throw the paste off.
    FCumulativeShiftDistance = {};
    ctx_.previews().FIsShapeDragging = true;
    for (THW_Path* s : ctx_.selectedShapes()) {
        ctx_.document().FIntersections.removeIntersectionsOf(s);
        ctx_.pickIndex().markChanging(s);
    }
}

void TSelectTool::dropPastedShapes()
{
    // The drop amends the paste's own undo step: one undo takes the whole paste back.
    endShapeDrag(true, &ctx_.pasteUndoMark());
    reset();
}

void TSelectTool::reset()
{
    // Besides the step, this clears the drag flags in the shared previews that other code reads.
    // FIsRotationCenterSpecified is not touched; mouseUp decides about it.
    step_ = Step::Idle;
    FDraggingEdges.clear();
    previews_.clear();
    TToolPreviews& previews = ctx_.previews();
    previews.FIsShapeDragging = false;
    previews.FIsEdgeDragging = false;
    previews.FIsRangeSelecting = false;
    ctx_.selectionState().FBezierEditInfo.IsBezierEditing = false;
}

void TSelectTool::mouseDown(const TMouseEvent& e)
{
    // The press that will drop pasted shapes leaves them following until the release.
    if (step_ == Step::FollowingPaste)
        return;
    // FollowingPaste returns above, so only a fresh press gets here.
    reset();
    step_ = Step::Pressed;
    lastPos_ = e.pos;
    FCumulativeShiftDistance = {};
    // The control point under the press is looked up now. startDrag checks it on the first move,
    // and mouseUp uses it to skip selecting on a click.
    ctx_.selectionState().FBezierEditInfo = ctx_.findBezierControlPoint(e.pos);
    // Ctrl or Alt at the press asks for a range rectangle. startDrag honours this before any hit
    // test.
    if (e.shift.ctrl || e.shift.alt)
        ctx_.previews().FIsRangeSelecting = true;
}

bool TSelectTool::mouseMove(const TMouseEvent& e)
{
    // The first move after a press picks the gesture. The switch below then runs that gesture's
    // first step with the same event.
    if (step_ == Step::Pressed)
        startDrag(e);
    switch (step_) {
    case Step::Idle:
    case Step::Pressed:
        break;
    case Step::DraggingShapes:
    case Step::FollowingPaste:
        dragShapesStep(e);
        break;
    case Step::DraggingEdges:
    case Step::DraggingControlPoint:
        updatePreviews(e);
        break;
    case Step::RangeSelecting:
        break;
    }
    lastPos_ = e.pos;
    // Returns true only while a gesture follows the mouse. If startDrag chose nothing, the step
    // stays Pressed, reports false, and the next move tries again.
    return step_ != Step::Idle && step_ != Step::Pressed;
}

void TSelectTool::startDrag(const TMouseEvent& e)
{
    // The checks run in priority order: a control point found at the press, then a range request,
    // then end-point handles, then the shapes under the mouse.
    if (ctx_.selectionState().FBezierEditInfo.IsBezierEditing) {
        step_ = Step::DraggingControlPoint;
        return;
    }
    if (ctx_.previews().FIsRangeSelecting) {
        step_ = Step::RangeSelecting;
        return;
    }
    const TPointF m = screenToWorld(ctx_.view(), e.pos);
    std::vector<THW_Path*> under = ctx_.hitTest(m, false, true, false, false);
    // The second hit test, with its fourth argument set, runs only when the first finds nothing.
    if (under.empty())
        under = ctx_.hitTest(m, false, true, true, false);

    TEdgeHandles handles;
    // End handles are looked for only when FStickyExists is set. Otherwise handles stays empty and
    // has no centre grip.
    if (ctx_.view().FStickyExists) {
        handles = ctx_.findEdgeHandles(e.pos);
        if (!handles.edges.empty()) {
            startEdgeDrag(std::move(handles.edges));
            return;
        }
    }
    // A drag starts on a selected shape under the mouse or on the centre grip. Dragging over
    // unselected shapes moves nothing.
    const bool selectedUnder = std::any_of(under.begin(), under.end(), [](const THW_Path* s) { return s->FSelected; });
    if (selectedUnder || handles.centreGrip) {
        startShapeDrag(under, handles.centreGrip);
        return;
    }
    // Only the select tool itself, or Alt held down, turns a drag over empty or unselected ground
    // into a range rectangle. In a drawing tool without Alt the step stays Pressed.
    if ((ctx_.activeTool().id() == TToolId::Select) || e.shift.alt) {
        ctx_.previews().FIsRangeSelecting = true;
        step_ = Step::RangeSelecting;
    }
}

void TSelectTool::startShapeDrag(const std::vector<THW_Path*>& underMouse, std::optional<TPointF> grip)
{
    step_ = Step::DraggingShapes;
    TToolPreviews& previews = ctx_.previews();
    previews.FIsShapeDragging = true;
    ctx_.shows().FShow_intersections = true;
    for (THW_Path* s : ctx_.selectedShapes()) {
        ctx_.document().FIntersections.removeIntersectionsOf(s);
        ctx_.pickIndex().markChanging(s);
    }
    // A rotation centre that is already specified stays as the grip, and no new one is chosen.
    if (previews.FIsRotationCenterSpecified)
        return;
    // Without the centre grip, the grip is the candidate point nearest the press on the selected
    // shapes under the mouse. The first candidate is always taken, because best starts at 0; with
    // later candidates at 5 and 2 from the mouse, the one at 2 wins.
    if (!grip) {
        // lastPos_ still holds the press here, because mouseMove updates it only after startDrag.
        const TPointF mouse = ctx_.toWorld(lastPos_, true);
        std::vector<TPointF> points;
        for (const THW_Path* s : underMouse)
            if (s->FSelected)
                gripCandidates(*s, points);
        float best = 0;
        for (const TPointF p : points) {
            const float d = distanceBetween(p, mouse);
            if (!grip || d < best) {
                grip = p;
                best = d;
            }
        }
    }
    if (grip) {
        // The grip becomes the rotation centre, which dragShapesStep moves and snaps as the point
        // that follows the mouse.
        previews.FRotationCenter = *grip;
        previews.FIsRotationCenterSpecified = true;
    }
}

void TSelectTool::startEdgeDrag(std::vector<TEdgeDraggingInfo> edges)
{
    step_ = Step::DraggingEdges;
    FDraggingEdges = std::move(edges);
    TToolPreviews& previews = ctx_.previews();
    previews.FIsEdgeDragging = true;
    ctx_.shows().FShow_intersections = true;
    // A line's free end may be dropped where it touches a circle.
    for (const TEdgeDraggingInfo& edge : FDraggingEdges) {
        const THW_Path& line = *edge.FHWPath;
        if (line.FShapeType == TShapeKind::Line)
            ctx_.addCircleTangentSnapPoints(edge.FDraggingStartPt ? line.FEndPt : line.FStartPt);
    }
}

void TSelectTool::dragShapesStep(const TMouseEvent& e)
{
    TToolPreviews& previews = ctx_.previews();
    // d is the world step since the previous event, not since the press.
    TPointF d = ctx_.toWorld(e.pos, true) - ctx_.toWorld(lastPos_, true);
    TPointF correction;
    if (e.shift.shift) {
        // Locked to the axis the mouse has moved along most since the press, and back onto it.
        const TPointF total = e.pos - ctx_.view().FFirstMousePos;
        if (std::fabs(total.y) > std::fabs(total.x)) {
            // Along the locked axis the step is rounded to 0.01 mm. The other axis gets minus
            // everything moved on it since the press, so a selection that drifted 3 mm sideways
            // before Shift is pulled back 3 mm in one step and then stays there.
            d.y = static_cast<float>(roundTo2(d.y));
            d.x = -FCumulativeShiftDistance.x;
        } else {
            d.x = static_cast<float>(roundTo2(d.x));
            d.y = -FCumulativeShiftDistance.y;
        }
    } else {
        // Without Shift, the step is corrected so that one point snaps. That point is the rotation
        // centre when there is one. Otherwise it is the start or end point of the selected
        // non-hole shapes that needs the shortest correction.
        const TPickScene scene = ctx_.pickScene();
        // FScale.x converts a world distance to pixels for the grid test.
        const float pixels = ctx_.view().FScale.x;
        // The correction that brings `moved` onto a target, if one lies close enough.
        const auto snapOf = [&](TPointF moved) -> std::optional<TPointF> {
            const std::optional<TPointF> target =
                hw::findSnapTarget(scene, &ctx_.pickIndex(), moved, kDragSnapPixels, true, false);
            // A target equal to the moved point needs no correction. The grid is tried only when
            // no target is found, so such a target also keeps the grid out.
            if (target && !(*target == moved))
                return *target - moved;
            if (!target && ctx_.view().FShowGrid) {
                const TPointF node = nearestGridNode(ctx_.view(), moved);
                if (distanceBetween(node, moved) * pixels <= kDragSnapPixels)
                    return node - moved;
            }
            return std::nullopt;
        };
        if (previews.FIsRotationCenterSpecified) {
            correction = snapOf(previews.FRotationCenter + d).value_or(TPointF());
        } else {
            std::optional<TPointF> best;
            for (const THW_Path* s : ctx_.selectedShapes()) {
                if (s->FShapeType == TShapeKind::Hole)
                    continue;
                for (const TPointF end : {s->FStartPt, s->FEndPt}) {
                    const std::optional<TPointF> c = snapOf(end + d);
                    if (c && (!best || c->length() < best->length()))
                        best = c;
                }
            }
            correction = best.value_or(TPointF());
        }
    }
    // The running total takes only the mouse's step, not the snap correction, so the Shift lock
    // measures how far the mouse moved.
    FCumulativeShiftDistance += d;
    const TPointF by = d + correction;
    if (previews.FIsRotationCenterSpecified)
        previews.FRotationCenter += by;
    for (THW_Path* s : ctx_.selectedShapes()) {
        // Announced at every step: an undo step taken during the drag would have ended the mark.
        ctx_.pickIndex().markChanging(s);
        moveShapeBy(*s, by);
        // A dragged member moves within its mandala; a pasted mandala moves whole.
        if (step_ == Step::FollowingPaste)
            s->FMandalaCenter += by;
        ctx_.document().invalidateGroup(s->FGroupID);
    }
}

void TSelectTool::updatePreviews(const TMouseEvent& e)
{
    const TPointF to = ctx_.toWorld(e.pos, true);
    // The previews are rebuilt from the untouched originals at every move, so each shows the whole
    // drag from the press, not steps added up.
    previews_.clear();
    if (step_ == Step::DraggingControlPoint) {
        const TBezierEditingInfo& info = ctx_.selectionState().FBezierEditInfo;
        auto preview = info.p->createCopy();
        // The copy keeps its start, its end and the control point not being dragged; the dragged
        // control point takes the mouse position.
        preview->drawBezierPath(preview->FStartPt, info.IsCP1 ? to : preview->FBezierCp1,
                                info.IsCP1 ? preview->FBezierCp2 : to, preview->FEndPt);
        previews_[info.p] = std::move(preview);
        return;
    }
    for (const TEdgeDraggingInfo& edge : FDraggingEdges) {
        auto& preview = previews_[edge.FHWPath];
        // Several dragged ends may belong to one shape. The first makes the copy, and later ones
        // move their ends on that same copy.
        if (!preview)
            preview = edge.FHWPath->createCopy();
        moveEdge(*preview, edge, to, e.shift.shift, ctx_.view().FStrokeDefs.DotRadius);
    }
}

const THW_Path* TSelectTool::previewOf(const THW_Path& shape) const
{
    // Outside a drag the map is empty, so most calls return without a lookup.
    if (previews_.empty())
        return nullptr;
    const auto it = previews_.find(&shape);
    return it == previews_.end() ? nullptr : it->second.get();
}

void TSelectTool::mouseUp(const TMouseEvent& e)
{
    TToolContext& ed = ctx_;
    if (step_ == Step::FollowingPaste) {
        dropPastedShapes();
        return;
    }
    // The click test measures from the view's press position, not from lastPos_.
    const bool click = isClick(e.pos, ed.view().FFirstMousePos);
    // A click on a control point of a selected curve leaves the selection alone: the second
    // click of a double click there must still find the curve selected.
    const bool onControlPoint = ed.selectionState().FBezierEditInfo.IsBezierEditing;
    switch (step_) {
    case Step::DraggingShapes:
        // A shape drag ends with an edit even on a click, because its shapes left the
        // intersections when it started. moved is false then, so no undo step is recorded.
        endShapeDrag(!click);
        break;
    case Step::DraggingEdges:
        if (!click)
            endEdgeDrag(e);
        break;
    case Step::DraggingControlPoint:
        if (!click)
            endControlPointDrag(e);
        break;
    case Step::RangeSelecting:
        if (!click)
            ed.selectInRectangle(ed.view().FFirstMousePos, e.pos, e.shift);
        break;
    case Step::Idle:
    case Step::Pressed:
    case Step::FollowingPaste:
        break;
    }
    // A rotation centre survives the release only if it was set by hand as a snap point.
    if (!ed.selectionState().FIsSnapPointManuallySet)
        ed.previews().FIsRotationCenterSpecified = false;
    reset();
    // After reset, a click goes first to the drawing tool's callback. Only if that declines does
    // the click select, and a press on a control point never selects.
    if (click) {
        if (toolClick_ && toolClick_(e))
            return;
        if (!onControlPoint)
            ed.clickSelect(e.pos, e.shift);
    }
}

void TSelectTool::endShapeDrag(bool moved, std::uint64_t* amendedUndoMark)
{
    TToolContext& ed = ctx_;
    ed.previews().FIsShapeDragging = false;
    // The dragged shapes' intersections go back in; when they moved, the other members of their
    // mandalas follow and the move is one undo step. A drag that came back to where it started
    // changed nothing, and the history records nothing.
    TEdit edit = ed.edit();
    // The amended step is the paste's, so the drop joins the undo step that the paste made.
    if (amendedUndoMark)
        edit.amendUndoStep(*amendedUndoMark);
    // Every selected shape goes to changeEach, and the predicate gives the same answer, moved, for
    // each of them.
    edit.changeEach(ed.selectedShapes(), [moved](THW_Path&) { return moved; });
    edit.commit();
    // Only a real move refreshes the angle readout.
    if (moved)
        ed.refreshTwoLineAngleReadout();
}

void TSelectTool::endEdgeDrag(const TMouseEvent& e)
{
    TToolContext& ed = ctx_;
    const TPointF to = ed.toWorld(e.pos, true);
    // An end point that several shapes share moves for all of them in one undo step.
    TEdit edit = ed.edit();
    // Each shape is announced to the edit before moveEdge changes it. This is the same moveEdge
    // call the preview used, so the drop matches the last preview.
    for (const TEdgeDraggingInfo& edge : FDraggingEdges) {
        edit.changing(*edge.FHWPath);
        moveEdge(*edge.FHWPath, edge, to, e.shift.shift, ed.view().FStrokeDefs.DotRadius);
    }
    edit.commit();
    // Readouts are reported only after the commit.
    for (const TEdgeDraggingInfo& edge : FDraggingEdges)
        ed.reportShape(*edge.FHWPath);
}

void TSelectTool::endControlPointDrag(const TMouseEvent& e)
{
    TToolContext& ed = ctx_;
    const TBezierEditingInfo info = ed.selectionState().FBezierEditInfo;
    THW_Path& s = *info.p;
    const TPointF to = ed.toWorld(e.pos, true);
    TEdit edit = ed.edit();
    edit.changing(s);
    // The same Bezier rebuild as the preview, now applied to the shape itself.
    s.drawBezierPath(s.FStartPt, info.IsCP1 ? to : s.FBezierCp1, info.IsCP1 ? s.FBezierCp2 : to, s.FEndPt);
    // With Shift held, the joined neighbour is made symmetric with this control point in the same
    // edit.
    if (e.shift.shift) {
        if (THW_Path* neighbour = ed.jointNeighbour(info, false)) {
            edit.changing(*neighbour);
            applyJointRule(info, *neighbour, TJointRule::Symmetric);
        }
    }
}

void TSelectTool::doubleClick(const TMouseEvent& e)
{
    TToolContext& ed = ctx_;
    // Any gesture is dropped first; FDoubleClicked tells later code that this press pair was a
    // double click.
    reset();
    ed.selectionState().FDoubleClicked = true;
    // On a control point, the opposite control point is made symmetric and the editing flag is
    // cleared. Otherwise a chain under the mouse is selected; failing that, the layer of the first
    // shape hit is activated, or null is passed when nothing is hit.
    if (const TBezierEditingInfo cp = ed.findBezierControlPoint(e.pos); cp.IsBezierEditing) {
        ed.selectionState().FBezierEditInfo = cp;
        ed.makeOpposingControlPointSymmetric();
        ed.selectionState().FBezierEditInfo.IsBezierEditing = false;
        return;
    }
    if (ed.selectChain(e.pos, e.shift.ctrl))
        return;
    const std::vector<THW_Path*> under = ed.hitTest(screenToWorld(ed.view(), e.pos), false, true, false, true);
    ed.document().activateLayerOfShape(under.empty() ? nullptr : under.front());
}

bool TSelectTool::keyDown(const TKeyEvent& e)
{
    // Only Escape is handled here. Every other key returns false for the editor to deal with.
    if (e.key != vkEscape)
        return false;
    // Escape drops pasted shapes where they are.
    if (step_ == Step::FollowingPaste) {
        dropPastedShapes();
        return true;
    }
    // Escape cancels an end-point drag, and nothing else; a range selection ends and the
    // editor goes on with its own steps back.
    if (step_ == Step::DraggingEdges) {
        reset();
        // The dragged shapes were never changed, since the drag worked on copies. Cancelling also
        // deselects everything.
        ctx_.deselectAll();
        ctx_.requestRepaint();
        return true;
    }
    // The rectangle is dropped, but returning false lets Escape go on to the editor.
    if (step_ == Step::RangeSelecting)
        reset();
    return false;
}

}  // namespace hw
