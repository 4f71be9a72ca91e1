#pragma once
// The centre-line tool: two snap points, and short lines across the segment between them at
// equal divisions.

#include <memory>
#include <vector>

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TCenterLineTool final : public TDrawingTool {
public:
    enum class Step { First, Second };

    explicit TCenterLineTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::CenterLine; }
    bool offInMandalaMode() const override { return true; }
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

    Step step() const { return points().empty() ? Step::First : Step::Second; }

protected:
    bool click(TPointF p, const TMouseEvent& e) override;

private:
    // The click took a snap target: the sticky point, or a candidate lying exactly under it.
    bool onSnapCandidate(TPointF p, const TMouseEvent& e) const;
    // The cross lines of the segment from `a` to `b` as the options ask for them.
    std::vector<std::unique_ptr<THW_Path>> crossLines(TPointF a, TPointF b) const;
};

}  // namespace hw
