#pragma once
// The circle and ellipse tool: the centre, then a corner of the bounding box (or the sizes of
// the options). An ellipse whose radii differ becomes four Béziers.

#include <memory>
#include <vector>

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TCircleTool final : public TDrawingTool {
public:
    explicit TCircleTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Circle; }
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    bool makesMandalaSets() const override { return true; }

private:
    enum class Step { Centre, Point };
    Step step() const { return points().empty() ? Step::Centre : Step::Point; }

    // The radii for centre c and second point q, after the size boxes and Shift.
    TPointF radii(TPointF c, TPointF q, bool shift) const;
    // One ELLIPSE for a circle, four BEZIERs for an ellipse; none without a size.
    std::vector<std::unique_ptr<THW_Path>> figure(TPointF c, TPointF radii) const;
};

}  // namespace hw
