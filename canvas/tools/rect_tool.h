#pragma once
// The rectangle tool: two opposite corners make four lines; the options fix the width and the
// height, Shift makes a square.

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TRectTool final : public TDrawingTool {
public:
    enum class Step { FirstCorner, OppositeCorner };

    explicit TRectTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Rect; }
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

    Step step() const { return points().empty() ? Step::FirstCorner : Step::OppositeCorner; }

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    bool makesMandalaSets() const override { return true; }

private:
    // The corner opposite `first` for a click at `to`.
    TPointF oppositeCorner(TPointF first, TPointF to, bool shift) const;
};

}  // namespace hw
