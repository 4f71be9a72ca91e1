/*
 * Mouse work is forwarded to an embedded select tool (gestures_), and after each release or
 * double-click the context bevels the selection if this tool is still active. A press is held
 * until the first move; if that press would drag edge handles or a selected shape, the select tool
 * is chosen and the press and move are replayed there.
 */
#include "canvas/tools/bevel_tool.h"

#include <algorithm>

#include "canvas/controls.h"
#include "canvas/hw_options.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "model/hw_path.h"

namespace hw {

TCanvasTool::TClickSelection TBevelTool::clickSelection() const
{
    // Clicks add to the current selection only when FMentoriWithoutCtrl is set; a click on empty
    // space clears it.
    return {.keepSelection = ctx_.options().FMentoriWithoutCtrl, .missDeselects = true};
}

TBevelTool::TBevelTool(TToolContext& ctx) : ctx_(ctx), gestures_(ctx)
{
    ctx_.controls().declareNumber("nbR", 5, 0, 1000, 0.5);
}

void TBevelTool::leave()
{
    press_.reset();
    gestures_.leave();
}

bool TBevelTool::chosen() const
{
    return ctx_.isActive(*this);
}

void TBevelTool::mouseDown(const TMouseEvent& e)
{
    press_ = e;
    ctx_.shapeCreated() = false;
    gestures_.mouseDown(e);
}

bool TBevelTool::pressStartsDrag(const TMouseEvent& press)
{
    if (ctx_.selectionState().FBezierEditInfo.IsBezierEditing || press.shift.ctrl || press.shift.alt)
        return false;
    if (ctx_.view().FStickyExists) {
        const TEdgeHandles handles = ctx_.findEdgeHandles(press.pos);
        if (!handles.edges.empty() || handles.centreGrip)
            return true;
    }
    const TPointF m = screenToWorld(ctx_.view(), press.pos);
    std::vector<THW_Path*> under = ctx_.hitTest(m, false, true, false, false);
    if (under.empty())
        under = ctx_.hitTest(m, false, true, true, false);
    return std::any_of(under.begin(), under.end(), [](const THW_Path* s) { return s->FSelected; });
}

bool TBevelTool::mouseMove(const TMouseEvent& e)
{
    // The press is cleared by the first move, so only that move can hand the gesture off.
    if (press_) {
        const TMouseEvent press = *press_;
        press_.reset();
        if (pressStartsDrag(press)) {
            // Moving lines or their ends is the select tool's work: it takes the gesture over.
            ctx_.chooseTool(TToolId::Select);
            // Replaying the stored press makes the select tool start the drag where the button
            // went down.
            ctx_.activeTool().mouseDown(press);
            return ctx_.activeTool().mouseMove(e);
        }
    }
    return gestures_.mouseMove(e);
}

void TBevelTool::mouseUp(const TMouseEvent& e)
{
    press_.reset();
    gestures_.mouseUp(e);
    // Checked after gestures_.mouseUp, because that call may switch tools.
    if (chosen())
        ctx_.bevelSelection();
}

void TBevelTool::doubleClick(const TMouseEvent& e)
{
    gestures_.doubleClick(e);
    if (chosen())
        ctx_.bevelSelection();
}

} // namespace hw
