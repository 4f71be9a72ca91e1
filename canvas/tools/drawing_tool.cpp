#include "canvas/tools/drawing_tool.h"

#include <utility>

#include "canvas/editor.h"
#include "canvas/renderer.h"
#include "canvas/view.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Readouts sit this far (pixels) right of and below the mouse.
constexpr float kReadoutOffset = 12;
constexpr float kReadoutFontSize = 12;

}  // namespace

TDrawingTool::TDrawingTool(TEditor& editor)
    : editor_(editor), gestures_(editor, [this](const TMouseEvent& e) { return toolClick(e); })
{
}

TDrawingTool::~TDrawingTool() = default;

void TDrawingTool::leave()
{
    gestures_.leave();
}

void TDrawingTool::mouseDown(const TMouseEvent& e)
{
    editor_.FShapeCreated = false;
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
    return gestures_.keyDown(e);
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
    const TViewState& view = editor_.FView;
    const TPointF p = view.FStickyExists ? view.FStickyPoint : screenToWorld(view, e.pos);
    if (!e.shift.shift && !e.shift.ctrl && !editor_.FOptions.FIncrementalSelectionMode)
        editor_.deselectAll();
    if (collectsPoints() && !points().empty() && points().back() == p)
        return editor_.FShapeCreated = true;
    editor_.FShapeCreated = click(p, e);
    editor_.requestRepaint();
    return editor_.FShapeCreated;
}

std::vector<TPointF>& TDrawingTool::points()
{
    return editor_.FView.Clicked_Points;
}

const std::vector<TPointF>& TDrawingTool::points() const
{
    return editor_.FView.Clicked_Points;
}

std::unique_ptr<THW_Path> TDrawingTool::newShape() const
{
    const TLinePalette& pal = editor_.FPallet;
    return std::make_unique<THW_Path>(pal.currentPaletteIndex(), pal.FCurrentColor, pal.FCurrentThickness,
                                      pal.FCurrentDash, -1);
}

void TDrawingTool::addFigure(std::vector<std::unique_ptr<THW_Path>> shapes)
{
    points().clear();
    if (shapes.empty())
        return;
    for (auto& shape : shapes) {
        shape->FSelected = true;
        editor_.reportShape(*editor_.FDocument.addShape(std::move(shape)));
    }
    editor_.updateSelectionBounds();
    editor_.refreshSelectionState();
    editor_.commit();
    editor_.requestRepaint();
}

void TDrawingTool::addFigure(std::unique_ptr<THW_Path> shape)
{
    std::vector<std::unique_ptr<THW_Path>> shapes;
    shapes.push_back(std::move(shape));
    addFigure(std::move(shapes));
}

TPointF TDrawingTool::mouseWorld() const
{
    const TViewState& view = editor_.FView;
    return view.FStickyExists ? view.FStickyPoint : screenToWorld(view, view.FLastMousePos);
}

TStroke TDrawingTool::previewStroke(const TRenderScene& scene) const
{
    const float pen = screenLineThickness(scene.view.FScale.x, scene.pallet.FCurrentThickness);
    return {scene.view.FColor_Drawing, 1.5f * pen, TStrokeDash::Dot, 1.0f};
}

void TDrawingTool::paintPreview(TCanvas2D& canvas, const TRenderScene& scene, const THW_Path& shape) const
{
    TPathData path = shape.FData;
    path.Scale(scene.view.FScale.x, scene.view.FScale.y);
    path.Translate(scene.view.FOffset.x, scene.view.FOffset.y);
    canvas.strokePath(path, previewStroke(scene));
}

void TDrawingTool::paintReadout(TCanvas2D& canvas, const TRenderScene& scene, const std::string& text, int line) const
{
    const TPointF at = scene.view.FLastMousePos + TPointF(kReadoutOffset, kReadoutOffset + line * kReadoutFontSize * 1.4f);
    const TPointF size = canvas.textSize(text, kReadoutFontSize);
    canvas.drawText({at.x, at.y, at.x + size.x + 2, at.y + size.y + 2}, text, kReadoutFontSize,
                    scene.view.FColor_Drawing, TTextAlign::Leading);
}

}  // namespace hw
