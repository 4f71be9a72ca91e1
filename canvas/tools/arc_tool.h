#pragma once
// The arc tool: by radius, by semicircle ratio or through three points. Start and end come
// first; the third click picks the side the arc bulges to, or is a point it passes through.

#include <memory>

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TArcTool final : public TDrawingTool {
public:
    explicit TArcTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Arc; }
    // Alt+wheel: the radius or the semicircle ratio one step.
    bool wheel(const TWheelEvent& e) override;
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    bool makesMandalaSets() const override { return true; }

private:
    // The point the next click gives.
    enum class Step { Start, End, Side };
    Step step() const { return static_cast<Step>(points().size()); }

    // The ARC from start s and end e with third point t under the chosen mode; null when these
    // points make none (a third point on the chord's line).
    std::unique_ptr<THW_Path> arc(TPointF s, TPointF e, TPointF t) const;
    // Alt+wheel: the radius or the semicircle ratio one step up (+1) or down (-1).
    void stepSize(int direction);
};

}  // namespace hw
