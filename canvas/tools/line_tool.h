#pragma once
// The line tool: two clicks make a line; the options fix its length, keep it horizontal or
// vertical, or turn it by an angle from a line it starts on.

#include <optional>

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TLineTool final : public TDrawingTool {
public:
    enum class Step { Start, End };

    explicit TLineTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Line; }
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

    Step step() const { return points().empty() ? Step::Start : Step::End; }

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    bool makesMandalaSets() const override { return true; }

private:
    struct TLineEnd {
        TPointF end;
        // The angle to the line it was turned from, for a relative angle.
        std::optional<float> relativeAngle;
    };
    // Where a line from `start` towards `to` ends under the options and modifiers.
    TLineEnd lineEnd(TPointF start, TPointF to, bool shift) const;
    // The directions away from `start` of the lines that start or end there or cross there.
    std::vector<TPointF> lineDirectionsAt(TPointF start) const;
};

}  // namespace hw
