/*
 * Paints the editor into a transparent image of the requested size, with a scoped guard that gives
 * the view the image's canvas size for the paint and puts the window's size back on every way out.
 */
#include "platform/qt/offscreen_image.h"

#include <QPainter>

#include <algorithm>

#include "canvas/editor.h"
#include "platform/qt/qpainter_canvas.h"

namespace hw {

namespace {

// The view keeps the window's canvas size whatever happens during the paint.
class CanvasSizeOverride {
public:
    CanvasSizeOverride(TViewState& view, float width, float height)
        : view_(view), width_(view.canvasWidth), height_(view.canvasHeight)
    {
        view_.canvasWidth = width;
        view_.canvasHeight = height;
    }
    ~CanvasSizeOverride()
    {
        view_.canvasWidth = width_;
        view_.canvasHeight = height_;
    }
    CanvasSizeOverride(const CanvasSizeOverride&) = delete;
    CanvasSizeOverride& operator=(const CanvasSizeOverride&) = delete;

private:
    TViewState& view_;
    float width_;
    float height_;
};

}  // namespace

QImage renderEditorImage(TEditor& editor, int width, int height)
{
    // A zero or negative size becomes one pixel: 0 x 300 gives a 1 x 300 image.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto w = static_cast<float>(image.width());
    const auto h = static_cast<float>(image.height());
    // Declared before the painter and canvas, so the old size comes back only after both are gone.
    const CanvasSizeOverride size(editor.FView, w, h);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, w, h);
    editor.pboxPaint(canvas);
    // Ends painting before the image is returned.
    painter.end();
    return image;
}

}  // namespace hw
