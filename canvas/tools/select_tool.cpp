#include "canvas/tools/select_tool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"

namespace hw {

namespace {

// A drag snaps its grip point (or the moved ends) to targets within this many pixels.
constexpr float kDragSnapPixels = 3;

bool isClick(TPointF a, TPointF b)
{
    return distanceBetween(a, b) < 1.0f;
}

// The points by which a shape under the mouse can be gripped.
void gripCandidates(const THW_Path& s, std::vector<TPointF>& out)
{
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

TSelectTool::TSelectTool(TEditor& editor, TToolClick toolClick) : editor_(editor), toolClick_(std::move(toolClick))
{
}

TSelectTool::~TSelectTool() = default;

void TSelectTool::leave()
{
    if (step_ == Step::FollowingPaste)
        dropPastedShapes();
    reset();
}

void TSelectTool::followPastedShapes()
{
    reset();
    step_ = Step::FollowingPaste;
    lastPos_ = editor_.FView.FLastMousePos;
    editor_.FView.FFirstMousePos = lastPos_;
    FCumulativeShiftDistance = {};
    editor_.renderFlags.tools.FIsShapeDragging = true;
    for (THW_Path* s : editor_.selectedShapes()) {
        editor_.FDocument.FIntersections.removeIntersectionsOf(s);
        editor_.pickIndex().markChanging(s);
    }
}

void TSelectTool::dropPastedShapes()
{
    // The drop amends the paste's own undo step: one undo takes the whole paste back.
    endShapeDrag(true, &editor_.FPasteUndoMark);
    reset();
}

void TSelectTool::reset()
{
    step_ = Step::Idle;
    FDraggingEdges.clear();
    previews_.clear();
    TRenderFlags& flags = editor_.renderFlags;
    flags.tools.FIsShapeDragging = false;
    flags.tools.FIsEdgeDragging = false;
    flags.tools.FIsRangeSelecting = false;
    editor_.FSelection.FBezierEditInfo.IsBezierEditing = false;
}

void TSelectTool::mouseDown(const TMouseEvent& e)
{
    // The press that will drop pasted shapes leaves them following until the release.
    if (step_ == Step::FollowingPaste)
        return;
    reset();
    step_ = Step::Pressed;
    lastPos_ = e.pos;
    FCumulativeShiftDistance = {};
    editor_.FSelection.FBezierEditInfo = editor_.findBezierControlPoint(e.pos);
    if (e.shift.ctrl || e.shift.alt)
        editor_.renderFlags.tools.FIsRangeSelecting = true;
}

bool TSelectTool::mouseMove(const TMouseEvent& e)
{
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
    return step_ != Step::Idle && step_ != Step::Pressed;
}

void TSelectTool::startDrag(const TMouseEvent& e)
{
    if (editor_.FSelection.FBezierEditInfo.IsBezierEditing) {
        step_ = Step::DraggingControlPoint;
        return;
    }
    if (editor_.renderFlags.tools.FIsRangeSelecting) {
        step_ = Step::RangeSelecting;
        return;
    }
    const TPointF m = screenToWorld(editor_.FView, e.pos);
    std::vector<THW_Path*> under = editor_.hitTest(m, false, true, false, false);
    if (under.empty())
        under = editor_.hitTest(m, false, true, true, false);

    TEdgeHandles handles;
    if (editor_.FView.FStickyExists) {
        handles = editor_.findEdgeHandles(e.pos);
        if (!handles.edges.empty()) {
            startEdgeDrag(std::move(handles.edges));
            return;
        }
    }
    const bool selectedUnder = std::any_of(under.begin(), under.end(), [](const THW_Path* s) { return s->FSelected; });
    if (selectedUnder || handles.centreGrip) {
        startShapeDrag(under, handles.centreGrip);
        return;
    }
    if (editor_.isSelectTool() || e.shift.alt) {
        editor_.renderFlags.tools.FIsRangeSelecting = true;
        step_ = Step::RangeSelecting;
    }
}

void TSelectTool::startShapeDrag(const std::vector<THW_Path*>& underMouse, std::optional<TPointF> grip)
{
    step_ = Step::DraggingShapes;
    TRenderFlags& flags = editor_.renderFlags;
    flags.tools.FIsShapeDragging = true;
    flags.shows.FShow_intersections = true;
    for (THW_Path* s : editor_.selectedShapes()) {
        editor_.FDocument.FIntersections.removeIntersectionsOf(s);
        editor_.pickIndex().markChanging(s);
    }
    if (flags.tools.FIsRotationCenterSpecified)
        return;
    if (!grip) {
        const TPointF mouse = screenToWorld(editor_, lastPos_, true);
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
        flags.tools.FRotationCenter = *grip;
        flags.tools.FIsRotationCenterSpecified = true;
    }
}

void TSelectTool::startEdgeDrag(std::vector<TEdgeDraggingInfo> edges)
{
    step_ = Step::DraggingEdges;
    FDraggingEdges = std::move(edges);
    TRenderFlags& flags = editor_.renderFlags;
    flags.tools.FIsEdgeDragging = true;
    flags.shows.FShow_intersections = true;
    // A line's free end may be dropped where it touches a circle.
    for (const TEdgeDraggingInfo& edge : FDraggingEdges) {
        const THW_Path& line = *edge.FHWPath;
        if (line.FShapeType == TShapeKind::Line)
            editor_.addCircleTangentSnapPoints(edge.FDraggingStartPt ? line.FEndPt : line.FStartPt);
    }
}

void TSelectTool::dragShapesStep(const TMouseEvent& e)
{
    TRenderFlags& flags = editor_.renderFlags;
    TPointF d = screenToWorld(editor_, e.pos, true) - screenToWorld(editor_, lastPos_, true);
    TPointF correction;
    if (e.shift.shift) {
        // Locked to the axis the mouse has moved along most since the press, and back onto it.
        const TPointF total = e.pos - editor_.FView.FFirstMousePos;
        if (std::fabs(total.y) > std::fabs(total.x)) {
            d.y = static_cast<float>(roundTo2(d.y));
            d.x = -FCumulativeShiftDistance.x;
        } else {
            d.x = static_cast<float>(roundTo2(d.x));
            d.y = -FCumulativeShiftDistance.y;
        }
    } else {
        const TPickScene scene = editor_.pickScene();
        const float pixels = editor_.FView.FScale.x;
        // The correction that brings `moved` onto a target, if one lies close enough.
        const auto snapOf = [&](TPointF moved) -> std::optional<TPointF> {
            const std::optional<TPointF> target =
                hw::findSnapTarget(scene, &editor_.pickIndex(), moved, kDragSnapPixels, true, false);
            if (target && !(*target == moved))
                return *target - moved;
            if (!target && editor_.FView.FShowGrid) {
                const TPointF node = nearestGridNode(editor_.FView, moved);
                if (distanceBetween(node, moved) * pixels <= kDragSnapPixels)
                    return node - moved;
            }
            return std::nullopt;
        };
        if (flags.tools.FIsRotationCenterSpecified) {
            correction = snapOf(flags.tools.FRotationCenter + d).value_or(TPointF());
        } else {
            std::optional<TPointF> best;
            for (const THW_Path* s : editor_.selectedShapes()) {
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
    FCumulativeShiftDistance += d;
    const TPointF by = d + correction;
    if (flags.tools.FIsRotationCenterSpecified)
        flags.tools.FRotationCenter += by;
    for (THW_Path* s : editor_.selectedShapes()) {
        // Announced at every step: an undo step taken during the drag would have ended the mark.
        editor_.pickIndex().markChanging(s);
        moveShapeBy(*s, by);
        // A dragged member moves within its mandala; a pasted mandala moves whole.
        if (step_ == Step::FollowingPaste)
            s->FMandalaCenter += by;
        editor_.FDocument.invalidateGroup(s->FGroupID);
    }
}

void TSelectTool::updatePreviews(const TMouseEvent& e)
{
    const TPointF to = screenToWorld(editor_, e.pos, true);
    previews_.clear();
    if (step_ == Step::DraggingControlPoint) {
        const TBezierEditingInfo& info = editor_.FSelection.FBezierEditInfo;
        auto preview = info.p->createCopy();
        preview->drawBezierPath(preview->FStartPt, info.IsCP1 ? to : preview->FBezierCp1,
                                info.IsCP1 ? preview->FBezierCp2 : to, preview->FEndPt);
        previews_[info.p] = std::move(preview);
        return;
    }
    for (const TEdgeDraggingInfo& edge : FDraggingEdges) {
        auto& preview = previews_[edge.FHWPath];
        if (!preview)
            preview = edge.FHWPath->createCopy();
        moveEdge(*preview, edge, to, e.shift.shift, editor_.FView.FStrokeDefs.DotRadius);
    }
}

const THW_Path* TSelectTool::previewOf(const THW_Path& shape) const
{
    if (previews_.empty())
        return nullptr;
    const auto it = previews_.find(&shape);
    return it == previews_.end() ? nullptr : it->second.get();
}

void TSelectTool::mouseUp(const TMouseEvent& e)
{
    TEditor& ed = editor_;
    if (step_ == Step::FollowingPaste) {
        dropPastedShapes();
        return;
    }
    const bool click = isClick(e.pos, ed.FView.FFirstMousePos);
    // A click on a control point of a selected curve leaves the selection alone: the second
    // click of a double click there must still find the curve selected.
    const bool onControlPoint = ed.FSelection.FBezierEditInfo.IsBezierEditing;
    switch (step_) {
    case Step::DraggingShapes:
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
            ed.selectInRectangle(ed.FView.FFirstMousePos, e.pos, e.shift);
        break;
    case Step::Idle:
    case Step::Pressed:
    case Step::FollowingPaste:
        break;
    }
    if (!ed.FSelection.FIsSnapPointManuallySet)
        ed.renderFlags.tools.FIsRotationCenterSpecified = false;
    reset();
    if (click) {
        if (toolClick_ && toolClick_(e))
            return;
        if (!onControlPoint)
            ed.clickSelect(e.pos, e.shift);
    }
}

void TSelectTool::endShapeDrag(bool moved, std::uint64_t* amendedUndoMark)
{
    TEditor& ed = editor_;
    ed.renderFlags.tools.FIsShapeDragging = false;
    // The dragged shapes' intersections go back in; when they moved, the other members of their
    // mandalas follow and the move is one undo step. A drag that came back to where it started
    // changed nothing, and the history records nothing.
    TEdit edit(ed);
    if (amendedUndoMark)
        edit.amendUndoStep(*amendedUndoMark);
    edit.changeEach(ed.selectedShapes(), [moved](THW_Path&) { return moved; });
    edit.commit();
    if (moved)
        ed.refreshTwoLineAngleReadout();
}

void TSelectTool::endEdgeDrag(const TMouseEvent& e)
{
    TEditor& ed = editor_;
    const TPointF to = screenToWorld(ed, e.pos, true);
    // An end point that several shapes share moves for all of them in one undo step.
    TEdit edit(ed);
    for (const TEdgeDraggingInfo& edge : FDraggingEdges) {
        edit.changing(*edge.FHWPath);
        moveEdge(*edge.FHWPath, edge, to, e.shift.shift, ed.FView.FStrokeDefs.DotRadius);
    }
    edit.commit();
    for (const TEdgeDraggingInfo& edge : FDraggingEdges)
        ed.reportShape(*edge.FHWPath);
}

void TSelectTool::endControlPointDrag(const TMouseEvent& e)
{
    TEditor& ed = editor_;
    const TBezierEditingInfo info = ed.FSelection.FBezierEditInfo;
    THW_Path& s = *info.p;
    const TPointF to = screenToWorld(ed, e.pos, true);
    TEdit edit(ed);
    edit.changing(s);
    s.drawBezierPath(s.FStartPt, info.IsCP1 ? to : s.FBezierCp1, info.IsCP1 ? s.FBezierCp2 : to, s.FEndPt);
    if (e.shift.shift) {
        if (THW_Path* neighbour = ed.jointNeighbour(info, false)) {
            edit.changing(*neighbour);
            applyJointRule(info, *neighbour, TJointRule::Symmetric);
        }
    }
}

void TSelectTool::doubleClick(const TMouseEvent& e)
{
    TEditor& ed = editor_;
    reset();
    ed.FSelection.FDoubleClicked = true;
    if (const TBezierEditingInfo cp = ed.findBezierControlPoint(e.pos); cp.IsBezierEditing) {
        ed.FSelection.FBezierEditInfo = cp;
        ed.actBezierCp_makeOpponentSymmetricExecute();
        ed.FSelection.FBezierEditInfo.IsBezierEditing = false;
        return;
    }
    if (ed.selectChain(e.pos, e.shift.ctrl))
        return;
    const std::vector<THW_Path*> under = ed.hitTest(screenToWorld(ed.FView, e.pos), false, true, false, true);
    ed.FDocument.activateLayerOfShape(under.empty() ? nullptr : under.front());
}

bool TSelectTool::keyDown(const TKeyEvent& e)
{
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
        editor_.FView.Clicked_Points.clear();
        editor_.deselectAll();
        editor_.requestRepaint();
        return true;
    }
    if (step_ == Step::RangeSelecting)
        reset();
    return false;
}

}  // namespace hw
