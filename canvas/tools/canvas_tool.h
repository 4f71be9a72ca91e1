#pragma once
// One tool of the canvas. The editor forwards the canvas's input to the active tool, which keeps
// the steps of its gestures as an explicit state; what every tool shares (the clicked points, the
// snap state, the snap points, the grip point) stays in the editor.

#include <string_view>

#include "canvas/input_events.h"

namespace hw {

class TCanvas2D;
class THW_Path;
struct TRenderScene;

class TCanvasTool {
public:
    virtual ~TCanvasTool() = default;

    // The tool button that selects it ("sbSelect"); its key and options tab are in tool_buttons.h.
    virtual std::string_view name() const = 0;

    virtual void enter() {}
    virtual void leave() {}

    // Left-button gestures; the editor pans with the other buttons itself. mouseMove returns
    // true when the picture changed beyond the rulers' markers.
    virtual void mouseDown(const TMouseEvent&) {}
    virtual bool mouseMove(const TMouseEvent&) { return false; }
    virtual void mouseUp(const TMouseEvent&) {}
    virtual void doubleClick(const TMouseEvent&) {}
    // True when the tool used the key or the wheel step.
    virtual bool keyDown(const TKeyEvent&) { return false; }
    virtual bool wheel(const TWheelEvent&) { return false; }

    // The tool's own marks, painted at the tool-preview step of the paint.
    virtual void paintOverlay(TCanvas2D&, const TRenderScene&) const {}
    // The shape as the gesture under way will leave it, painted in its place; null to paint the
    // shape as it is.
    virtual const THW_Path* previewOf(const THW_Path&) const { return nullptr; }
};

}  // namespace hw
