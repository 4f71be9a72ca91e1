#pragma once
// The trim tool: a click on a line, curve, arc or circle cuts away the piece between the two
// intersections nearest to the click. In notch mode ("Notching Mode") two clicks cut a V-shaped
// notch into an edge instead: the first picks the point on the edge, the second the side the
// notch opens towards.

#include <memory>

#include "canvas/tools/drawing_tool.h"
#include "common/geometry_types.h"

namespace hw {

class TTrimTool final : public TDrawingTool {
public:
    enum class Step {
        Trimming,   // each click cuts
        NotchEdge,  // notch mode, waiting for the point on the edge
        NotchSide,  // notch mode, the edge point is taken: the next click makes the notch
    };

    explicit TTrimTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Trim; }
    void enter() override;
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;
    bool splitCurveAt(THW_Path& curve, TPointF at) override { return splitBezierAt(curve, at) != nullptr; }

    Step step() const;

    // The trim click at the world point `p`: true when a shape was cut (one undo step).
    bool trimShapeAt(TPointF p);
    // A notch click: the first stores the point on an outline, the second makes the notch (one
    // undo step). True when a point was stored or a notch made.
    bool notchAt(TPointF p);
    // Splits a "BEZIER" at its point nearest `pt`, as one edit: the shape keeps the first part
    // and a new shape with its pen, layer and selection takes the second, which is returned.
    // Null (and nothing changed) when the point is not usable.
    THW_Path* splitBezierAt(THW_Path& shape, TPointF pt);

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    // The second notch click may land on the first point: it still makes the notch.
    bool collectsPoints() const override { return false; }

private:
    bool notchMode() const;
    // Shows the message `key` and changes nothing.
    void refuse(const char* key);
    bool createNotch(TPointF first, TPointF second);

    // The second part of the last split made without `add`.
};

}  // namespace hw
