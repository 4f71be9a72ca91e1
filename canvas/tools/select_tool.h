#pragma once
// The select tool: clicks and rectangles pick shapes; drags move the selection, an end point of a
// selected shape or a control point of a selected curve. The drawing tools keep these drags too.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/shape_edits.h"
#include "canvas/tools/canvas_tool.h"
#include "common/geometry_types.h"

namespace hw {

class TToolContext;

class TSelectTool final : public TCanvasTool {
public:
    enum class Step {
        Idle,
        Pressed,               // the button is down, nothing follows the mouse yet
        DraggingShapes,        // the selected shapes follow the mouse
        DraggingEdges,         // end points of selected shapes follow the mouse
        DraggingControlPoint,  // a control point of a selected curve follows the mouse
        RangeSelecting,        // a rectangle is drawn from the press
        FollowingPaste,        // pasted shapes follow the mouse, button up or down, until a click
    };

    // A left click that no gesture took goes to `toolClick` first (the drawing tools build their
    // figures from it); only when it returns false does the click select.
    using TToolClick = std::function<bool(const TMouseEvent&)>;
    explicit TSelectTool(TToolContext& ctx, TToolClick toolClick = {});
    ~TSelectTool() override;

    TToolId id() const override { return TToolId::Select; }
    bool showsIntersections() const override { return false; }
    void leave() override;
    // A gesture under way held shapes of the old document: it ends without an edit.
    void documentReplaced() override { reset(); }
    void mouseDown(const TMouseEvent& e) override;
    bool mouseMove(const TMouseEvent& e) override;
    void mouseUp(const TMouseEvent& e) override;
    void doubleClick(const TMouseEvent& e) override;
    bool keyDown(const TKeyEvent& e) override;
    const THW_Path* previewOf(const THW_Path& shape) const override;

    Step step() const { return step_; }
    // The selection (just pasted) follows the mouse from where it is now; the next click, Escape
    // or a change of tool drops it.
    void followPastedShapes();
    const std::vector<TEdgeDraggingInfo>& draggingEdges() const { return FDraggingEdges; }

private:
    void startDrag(const TMouseEvent& e);
    void startShapeDrag(const std::vector<THW_Path*>& underMouse, std::optional<TPointF> grip);
    void startEdgeDrag(std::vector<TEdgeDraggingInfo> edges);
    void dragShapesStep(const TMouseEvent& e);
    void updatePreviews(const TMouseEvent& e);
    // With `amendedUndoMark` the drop amends that undo step (a paste following the mouse).
    void endShapeDrag(bool moved, std::uint64_t* amendedUndoMark = nullptr);
    void dropPastedShapes();
    void endEdgeDrag(const TMouseEvent& e);
    void endControlPointDrag(const TMouseEvent& e);
    // Back to Idle with no gesture left over.
    void reset();

    TToolContext& ctx_;
    TToolClick toolClick_;
    Step step_ = Step::Idle;
    TPointF lastPos_;  // screen position of the previous event of the gesture
    TPointF FCumulativeShiftDistance;
    std::vector<TEdgeDraggingInfo> FDraggingEdges;
    // The dragged shapes as they would be dropped now.
    std::map<const THW_Path*, std::unique_ptr<THW_Path>> previews_;
};

}  // namespace hw
