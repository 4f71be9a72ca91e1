#pragma once
// What every tool that builds shapes from clicks shares: the select tool's drags stay available,
// a left click becomes a world point handed to the tool, and a finished figure becomes new shapes
// on the active layer with the current pen, selected, in one undo step. Escape drops the points
// clicked so far before anything else.

#include <memory>
#include <string>
#include <vector>

#include "canvas/tools/canvas_tool.h"
#include "canvas/tools/select_tool.h"
#include "common/geometry_types.h"

namespace hw {

class TToolContext;
class THW_Path;
struct TStroke;

class TDrawingTool : public TCanvasTool {
public:
    explicit TDrawingTool(TToolContext& ctx);
    ~TDrawingTool() override;

    void leave() override;
    bool stepBack() override;
    void documentReplaced() override
    {
        points_.clear();
        gestures_.documentReplaced();
    }
    const std::vector<TPointF>& clickedPoints() const override { return points_; }
    void mouseDown(const TMouseEvent& e) override;
    bool mouseMove(const TMouseEvent& e) override;
    void mouseUp(const TMouseEvent& e) override;
    void doubleClick(const TMouseEvent& e) override;
    bool keyDown(const TKeyEvent& e) override;
    const THW_Path* previewOf(const THW_Path& shape) const override;

protected:
    // A left click that no drag took, at `p`: the snap target under the mouse or the plain world
    // position. True when the tool used it; otherwise the click selects.
    virtual bool click(TPointF p, const TMouseEvent& e) = 0;
    // Tools that collect points ignore a click on the point they took last.
    virtual bool collectsPoints() const { return true; }
    // In mandala mode each shape of the tool's figure becomes a mandala set.
    virtual bool makesMandalaSets() const { return false; }

    std::vector<TPointF>& points() { return points_; }
    const std::vector<TPointF>& points() const { return points_; }

    // A shape with the current pen (palette entry, colour, thickness, dash) and no id yet.
    std::unique_ptr<THW_Path> newShape() const;
    // Adds the figure's shapes to the active layer, selected, with their intersections and
    // readouts (in mandala mode their sets, when the tool makes them), takes one undo step and
    // empties the clicked points.
    void addFigure(std::vector<std::unique_ptr<THW_Path>> shapes);
    void addFigure(std::unique_ptr<THW_Path> shape);

    // The world point the mouse snaps to now, as a click there would take it.
    TPointF mouseWorld() const;
    // The stroke of a rubber-band preview: the drawing colour, dotted, 1.5 times the pen.
    TStroke previewStroke(const TRenderScene& scene) const;
    // A shape's outline in that stroke.
    void paintPreview(TCanvas2D& canvas, const TRenderScene& scene, const THW_Path& shape) const;
    // A readout next to the mouse, in the drawing colour, one line under the other.
    void paintReadout(TCanvas2D& canvas, const TRenderScene& scene, const std::vector<std::string>& lines) const;

    TToolContext& ctx_;

private:
    bool toolClick(const TMouseEvent& e);

    TSelectTool gestures_;
    std::vector<TPointF> points_;
};

}  // namespace hw
