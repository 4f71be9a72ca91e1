#pragma once
// The distance-mark tool: a click on a shape marks the point a set distance along it.

#include <memory>
#include <optional>

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TDistMarkTool final : public TDrawingTool {
public:
    explicit TDistMarkTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::DistMarks; }
    bool offInMandalaMode() const override { return true; }
    void enter() override;
    void leave() override;
    bool mouseMove(const TMouseEvent& e) override;
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

    // The mark a click at the mouse would make; null when the mouse is not over a shape.
    const THW_Path* FTempDistMarkLine() const { return preview_.get(); }

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    // With continuous marking every click goes on from the last mark, even one at the same place.
    bool collectsPoints() const override { return false; }

private:
    struct TMarking {
        int shapeId = -1;
        TPointF origin, originTangent;
        bool continuing = false;  // the origin is the last mark, not the click
        bool found = false;       // the shape passes at the distance from the origin
        TPointF mark, markTangent;
        int direction = 0;
    };
    // What a click at `p` would mark; nothing when it is not on a shape that takes marks.
    std::optional<TMarking> marking(TPointF p);
    std::unique_ptr<THW_Path> markLine(TPointF at, TPointF tangent) const;
    void updatePreview();

    // Continuous marking goes on along this shape (while the last mark is the clicked point),
    // in this direction of its parameter.
    int originShapeId_ = -1;
    int direction_ = 0;

    std::unique_ptr<THW_Path> preview_;
    std::optional<TPointF> previewCentre_;
};

}  // namespace hw
