#pragma once
// The Bézier tool: start point, first control point, second control point, end point.

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TBezierTool final : public TDrawingTool {
public:
    explicit TBezierTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Bezier; }
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    bool makesMandalaSets() const override { return true; }

private:
    // The point the next click gives.
    enum class Step { Start, FirstControl, SecondControl, End };
    Step step() const { return static_cast<Step>(points().size()); }
};

}  // namespace hw
