#pragma once
// The offset tool: clicks gather shapes from every layer, the mouse shows on which side their
// parallel copies will lie, and a click on empty canvas makes them.

#include "canvas/tools/canvas_tool.h"
#include "canvas/tools/select_tool.h"

namespace hw {

class TToolContext;

// The select tool's drags stay available; its clicks add to the selection (see clickSelect).
class TOffsetTool final : public TCanvasTool {
public:
    explicit TOffsetTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Offset; }
    bool keepsSelectionForPen() const override { return true; }
    // Shapes are gathered click by click from every layer; templates and texts have no offset.
    TClickSelection clickSelection() const override
    {
        return {.keepSelection = true, .allLayers = true, .outlinesOnly = true};
    }
    void leave() override { gestures_.leave(); }
    void mouseDown(const TMouseEvent& e) override { gestures_.mouseDown(e); }
    bool mouseMove(const TMouseEvent& e) override;
    void mouseUp(const TMouseEvent& e) override { gestures_.mouseUp(e); }
    void doubleClick(const TMouseEvent& e) override { gestures_.doubleClick(e); }
    bool keyDown(const TKeyEvent& e) override { return gestures_.keyDown(e); }
    const THW_Path* previewOf(const THW_Path& shape) const override { return gestures_.previewOf(shape); }
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

private:
    // A click on empty canvas makes the offsets; true when it did.
    bool click(const TMouseEvent& e);
    // The offset distance of the options tab.
    float distance() const;

    TToolContext& ctx_;
    TSelectTool gestures_;
};

} // namespace hw
