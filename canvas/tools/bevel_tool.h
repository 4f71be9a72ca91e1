#pragma once
// The bevel tool: lines picked by clicks or a rectangle have the corner between them rounded
// with an arc of the radius in the options tab at the end of every release. Dragging an end
// point or the selection hands the gesture to the select tool.

#include <optional>

#include "canvas/tools/canvas_tool.h"
#include "canvas/tools/select_tool.h"

namespace hw {

class TToolContext;

// The select tool's gestures pick the lines; its clicks add to the selection (see clickSelect).
class TBevelTool final : public TCanvasTool {
public:
    explicit TBevelTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Bevel; }
    bool offInMandalaMode() const override { return true; }
    // With "bevel without Ctrl" a click adds the line to the ones to bevel.
    TClickSelection clickSelection() const override;
    void leave() override;
    void mouseDown(const TMouseEvent& e) override;
    bool mouseMove(const TMouseEvent& e) override;
    void mouseUp(const TMouseEvent& e) override;
    void doubleClick(const TMouseEvent& e) override;
    bool keyDown(const TKeyEvent& e) override { return gestures_.keyDown(e); }
    const THW_Path* previewOf(const THW_Path& shape) const override { return gestures_.previewOf(shape); }

private:
    // False once the select tool's handling of a release has switched to another tool.
    bool chosen() const;
    // Whether a drag from the press moves end points or shapes, as the select tool would.
    bool pressStartsDrag(const TMouseEvent& press);

    // The press whose first move has not come yet.
    std::optional<TMouseEvent> press_;
    TToolContext& ctx_;
    TSelectTool gestures_;
};

} // namespace hw
