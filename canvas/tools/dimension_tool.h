#pragma once
// The dimension tool: the distance between two clicks, or the size of a picked shape, written
// with arrows and extension lines.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TDimensionTool final : public TDrawingTool {
public:
    enum class Step { First, Second };

    explicit TDimensionTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Dimension; }
    bool offInMandalaMode() const override { return true; }
    void enter() override;
    void leave() override;
    bool keyDown(const TKeyEvent& e) override;
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

    Step step() const { return points().empty() ? Step::First : Step::Second; }
    // The shape the first click picked for measuring; null when two points are measured.
    const THW_Path* FDimensionShape() const;

protected:
    bool click(TPointF p, const TMouseEvent& e) override;

private:
    // What a dimension measures: the distance from a to b, written on a line parallel to it at
    // `offset` along the unit normal n.
    struct TMeasure {
        TPointF a, b, n;
        float offset = 0;
        double value = 0;
        bool radius = false;
        bool extensionLines = true;
    };
    std::optional<TMeasure> measure(TPointF to) const;
    // The text, the dimension line(s) and the extension lines.
    std::vector<std::unique_ptr<THW_Path>> figure(const TMeasure& m) const;
    std::string valueText(const TMeasure& m) const;
    int palletIndex() const;

    int dimensionShapeId_ = -1;
};

}  // namespace hw
