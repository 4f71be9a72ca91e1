#include "canvas/tools/bevel_tool.h"

#include <algorithm>

#include "canvas/editor.h"
#include "canvas/editor_offset_bevel.h"
#include "canvas/view.h"
#include "model/hw_path.h"

namespace hw {

TCanvasTool::TClickSelection TBevelTool::clickSelection() const
{
    return {.keepSelection = editor_.FOptions.FMentoriWithoutCtrl, .missDeselects = true};
}

TBevelTool::TBevelTool(TEditor& editor) : editor_(editor), gestures_(editor)
{
    editor_.controls.declareNumber("nbR", 5, 0, 1000, 0.5);
}

void TBevelTool::leave()
{
    press_.reset();
    gestures_.leave();
}

bool TBevelTool::chosen() const
{
    return &editor_.tool() == this;
}

void TBevelTool::mouseDown(const TMouseEvent& e)
{
    press_ = e;
    editor_.FShapeCreated = false;
    gestures_.mouseDown(e);
}

bool TBevelTool::pressStartsDrag(const TMouseEvent& press)
{
    if (editor_.FSelection.FBezierEditInfo.IsBezierEditing || press.shift.ctrl || press.shift.alt)
        return false;
    if (editor_.FView.FStickyExists) {
        const TEdgeHandles handles = editor_.findEdgeHandles(press.pos);
        if (!handles.edges.empty() || handles.centreGrip)
            return true;
    }
    const TPointF m = screenToWorld(editor_.FView, press.pos);
    std::vector<THW_Path*> under = editor_.hitTest(m, false, true, false, false);
    if (under.empty())
        under = editor_.hitTest(m, false, true, true, false);
    return std::any_of(under.begin(), under.end(), [](const THW_Path* s) { return s->FSelected; });
}

bool TBevelTool::mouseMove(const TMouseEvent& e)
{
    if (press_) {
        const TMouseEvent press = *press_;
        press_.reset();
        if (pressStartsDrag(press)) {
            // Moving lines or their ends is the select tool's work: it takes the gesture over.
            editor_.sbToolsClick("sbSelect");
            editor_.tool().mouseDown(press);
            return editor_.tool().mouseMove(e);
        }
    }
    return gestures_.mouseMove(e);
}

void TBevelTool::mouseUp(const TMouseEvent& e)
{
    press_.reset();
    gestures_.mouseUp(e);
    if (chosen())
        bevelSelection(editor_);
}

void TBevelTool::doubleClick(const TMouseEvent& e)
{
    gestures_.doubleClick(e);
    if (chosen())
        bevelSelection(editor_);
}

} // namespace hw
