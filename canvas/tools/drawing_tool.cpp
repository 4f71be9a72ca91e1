/*
 * Routes the canvas's mouse and key events through an embedded select tool, so its drags keep
 * working, and gets back each left click no drag took through toolClick. toolClick turns that
 * click into a snapped world point, clears the selection unless a modifier or the incremental
 * option keeps it, and hands the point to the subclass's click. Subclasses gather points in
 * points_, and addFigure puts the finished shapes through one edit and empties the points. The
 * preview and readout helpers paint beside the mouse in screen space.
 */
#include "canvas/tools/drawing_tool.h"

#include <algorithm>
#include <utility>

#include "canvas/canvas2d.h"
#include "canvas/edit_transaction.h"
#include "canvas/hw_options.h"
#include "canvas/mandala.h"
#include "canvas/render_flags.h"
#include "canvas/render_scene.h"
#include "canvas/renderer.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Readouts sit this far (pixels) right of and below the mouse.
constexpr float kReadoutOffset = 12;
// Readout lines start 12 × 1.4 = 16.8 pixels apart; kReadoutBacking is the strength of the dimmed
// fill behind them.
constexpr float kReadoutFontSize = 12;
constexpr float kReadoutLineSpacing = 1.4f;
constexpr float kReadoutBacking = 0.6f;

}  // namespace

// gestures_ is a member, so the this captured by the lambda stays valid for as long as it can call
// toolClick.
TDrawingTool::TDrawingTool(TToolContext& ctx)
    : ctx_(ctx), gestures_(ctx, [this](const TMouseEvent& e) { return toolClick(e); })
{
}

TDrawingTool::~TDrawingTool() = default;

void TDrawingTool::leave()
{
    gestures_.leave();
    points_.clear();
}

bool TDrawingTool::stepBack()
{
    // All clicked points go at once, not only the last; false when there were none to drop.
    if (points_.empty())
        return false;
    points_.clear();
    return true;
}

void TDrawingTool::mouseDown(const TMouseEvent& e)
{
    // Cleared on each press so it tells only whether this press's click made a shape.
    ctx_.shapeCreated() = false;
    gestures_.mouseDown(e);
}

bool TDrawingTool::mouseMove(const TMouseEvent& e)
{
    // The rubber band follows the mouse.
    return gestures_.mouseMove(e) || !points().empty();
}

void TDrawingTool::mouseUp(const TMouseEvent& e)
{
    gestures_.mouseUp(e);
}

void TDrawingTool::doubleClick(const TMouseEvent& e)
{
    gestures_.doubleClick(e);
}

bool TDrawingTool::keyDown(const TKeyEvent& e)
{
    // Escape during an end-point drag cancels the drag and the figure begun.
    const bool edgeDrag = gestures_.step() == TSelectTool::Step::DraggingEdges;
    // The drag state is read before the select tool handles the key, which ends the drag; points
    // go only when the select tool took the key.
    if (!gestures_.keyDown(e))
        return false;
    if (edgeDrag && e.key == vkEscape)
        points_.clear();
    return true;
}

const THW_Path* TDrawingTool::previewOf(const THW_Path& shape) const
{
    return gestures_.previewOf(shape);
}

bool TDrawingTool::toolClick(const TMouseEvent& e)
{
    // Alt+click belongs to the selection (it splits a curve).
    if (e.shift.alt)
        return false;
    const TViewState& view = ctx_.view();
    const TPointF p = view.FStickyExists ? view.FStickyPoint : screenToWorld(view, e.pos);
    // Without Shift, Ctrl or the incremental-selection option each click starts a fresh selection.
    if (!e.shift.shift && !e.shift.ctrl && !ctx_.options().FIncrementalSelectionMode)
        ctx_.deselectAll();
    // A click on the point taken last counts as used without calling click, so a point-collecting
    // tool never gets one point twice in a row.
    if (collectsPoints() && !points().empty() && points().back() == p)
        return ctx_.shapeCreated() = true;
    ctx_.shapeCreated() = click(p, e);
    ctx_.requestRepaint();
    return ctx_.shapeCreated();
}

std::unique_ptr<THW_Path> TDrawingTool::newShape() const
{
    return ctx_.newShapeInCurrentStyle();
}

void TDrawingTool::addFigure(std::vector<std::unique_ptr<THW_Path>> shapes)
{
    // Cleared first, so a tool whose step depends on the points starts over. In mandala mode, for
    // tools that make sets, each shape goes to createMandalaSet in the current frame instead of
    // being selected and added directly.
    points().clear();
    const bool sets = makesMandalaSets() && ctx_.mandalaMode();
    TEdit edit = ctx_.edit();
    for (auto& shape : shapes) {
        if (sets) {
            ctx_.createMandalaSet(edit, std::move(shape), ctx_.currentMandalaFrame(), true);
            continue;
        }
        shape->FSelected = true;
        ctx_.reportShape(*edit.add(std::move(shape)));
    }
}

void TDrawingTool::addFigure(std::unique_ptr<THW_Path> shape)
{
    std::vector<std::unique_ptr<THW_Path>> shapes;
    shapes.push_back(std::move(shape));
    addFigure(std::move(shapes));
}

TPointF TDrawingTool::mouseWorld() const
{
    const TViewState& view = ctx_.view();
    // The same choice toolClick makes, from the last mouse position, so a preview ends where a
    // click would land.
    return view.FStickyExists ? view.FStickyPoint : screenToWorld(view, view.FLastMousePos);
}

TStroke TDrawingTool::previewStroke(const TRenderScene& scene) const
{
    // The pen thickness scaled for the current zoom; the preview is 1.5 times it, e.g. 2 gives 3.
    const float pen = screenLineThickness(scene.view.FScale.x, scene.pallet.FCurrentThickness);
    return {scene.view.FColor_Drawing, 1.5f * pen, TStrokeDash::Dot, 1.0f};
}

void TDrawingTool::paintPreview(TCanvas2D& canvas, const TRenderScene& scene, const THW_Path& shape) const
{
    const TPathData path = worldToScreen(scene.view, shape.FData);
    TStroke stroke = previewStroke(scene);
    // Glyph outlines broken into dots cannot be read.
    if (shape.FShapeType == TShapeKind::Text)
        stroke = {stroke.color, 1.0f, TStrokeDash::Solid, stroke.opacity};
    canvas.strokePath(path, stroke);
    // Dotted barbs would not read as arrows.
    drawArrowheads(canvas, scene.view, shape, {stroke.color, 1.0f, TStrokeDash::Solid, stroke.opacity});
}

void TDrawingTool::paintReadout(TCanvas2D& canvas, const TRenderScene& scene,
                                const std::vector<std::string>& lines) const
{
    if (lines.empty())
        return;
    const TPointF mouse = scene.view.FLastMousePos;
    std::vector<TPointF> sizes;
    float width = 0;
    for (const std::string& text : lines) {
        sizes.push_back(canvas.textSize(text, kReadoutFontSize));
        width = std::max(width, sizes.back().x + 2);
    }
    const float step = kReadoutFontSize * kReadoutLineSpacing;
    // From the first line's top to the last line's bottom: two lines take 16.8 plus the second
    // line's height plus 2.
    const float height = step * static_cast<float>(lines.size() - 1) + sizes.back().y + 2;
    // Right of and below the mouse; near the canvas's right or bottom edge on the other side,
    // so that it is not cut off.
    float x = mouse.x + kReadoutOffset;
    // Flips left of the mouse when the readout would pass the right edge; the same happens for the
    // bottom below.
    if (x + width > canvas.width())
        x = mouse.x - kReadoutOffset - width;
    float y = mouse.y + kReadoutOffset;
    if (y + height > canvas.height())
        y = mouse.y - kReadoutOffset - height;
    // Dimmed behind, so that the rubber band and the grid do not run through the figures.
    canvas.fillRect({x - 2, y - 1, x + width + 2, y + height + 1}, scene.view.backgroundColor, kReadoutBacking);
    for (size_t i = 0; i < lines.size(); ++i) {
        const float top = y + step * static_cast<float>(i);
        canvas.drawText({x, top, x + sizes[i].x + 2, top + sizes[i].y + 2}, lines[i], kReadoutFontSize,
                        scene.view.FColor_Drawing, TTextAlign::Leading);
    }
}

}  // namespace hw
