#pragma once
// Paints the whole picture of the editor (document, marks, overlays, banners, legend) onto a
// drawing surface, in screen pixels. The same routine serves the window, printed pages and
// offscreen images; printing switches off everything that only helps editing.

#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas2d.h"
#include "canvas/render_scene.h"
#include "common/alpha_color.h"
#include "common/geometry_types.h"
#include "common/stroke_dash.h"

namespace hw {

class THW_Path;
class TPathData;

// Screen width of a line of the given thickness: grows by half a pixel per decade of zoom and
// equals the thickness itself at scale 10. Never below kMinLinePixels, so thin lines on a
// zoomed-out view stay visible instead of turning into invalid negative widths.
inline constexpr float kMinLinePixels = 0.25f;
float screenLineThickness(float scale, float thickness);

// The arrowheads a line shows at its ends (a dimension line's), in the stroke.
void drawArrowheads(TCanvas2D& canvas, const TViewState& view, const THW_Path& shape, const TStroke& stroke);

// The offset support marks of a curve, in millimetres: lines across the curve reaching
// `halfLength` to each side, at its start, every 0.5 mm or more along its flattened outline, and
// at its end.
std::vector<std::pair<TPointF, TPointF>> bezierOffsetSupportMarks(const THW_Path& curve, float halfLength);

// Side of the square marks drawn on handles, pixels.
inline constexpr float kHandleMarkSize = 6.0f;

// Holes smaller than this on screen (pixels, their outline's larger side) are drawn as marks, all
// holes that look alike at once; above it each hole is drawn on its own.
inline constexpr float kHoleMarkPixels = 3.0f;

// The colours a shape is painted with.
struct TShapePen {
    TStroke stroke;
    TAlphaColor fill = 0xFFFFFFFF;
    // The printer leaves the shape out (its line type is excluded from printing).
    bool hidden = false;
};

class TRenderer {
public:
    TRenderer(const TRenderScene& scene, TCanvas2D& canvas);

    void paint();

    // The pen for a shape as it would be painted now; also used by the print layout.
    TShapePen shapePen(const THW_Path& shape) const;

private:
    // The steps, in paint order.
    void clearBackground();
    void drawTracingImages();  // the backdrops, once they exist
    void drawGrid();
    void drawPrintAreas();  // page outlines, once print layout exists
    void printHoles();
    void drawShapes();
    void drawGroupBoxes();
    void drawMandalaGuides();  // section guides of the mandala tool
    void drawIntersections();
    void drawSnapPoints();
    void drawStitchToolPreview();  // the stitch row under way
    void drawSnapMarker();
    void drawClickedPoints();
    void drawToolPreviews();  // rubber bands of the drawing tools
    void drawRangeRectangle();
    void drawMeasuringRuler();
    void drawOffsetPreview();  // the offset tool's candidate shape
    void drawEditingTextCross();
    void drawSymmetryModeText();
    void drawStitchPattern();  // the stitching simulator's threads
    void drawWarningBanners();
    void drawCursorMarker();
    void drawNotchPreview();  // the notch tool after its first click
    void drawScaleLegend();

    // Shapes.
    bool isShapeShown(const THW_Path& shape) const;
    void drawShape(const THW_Path& shape);
    void drawLine(const THW_Path& shape, const TShapePen& pen, bool marks);
    void drawBezier(const THW_Path& shape, const TShapePen& pen, bool marks);
    void drawEllipse(const THW_Path& shape, const TShapePen& pen, bool marks);
    void drawArc(const THW_Path& shape, const TShapePen& pen, bool marks);
    void drawDotOrHole(const THW_Path& shape, const TShapePen& pen, bool marks);
    // The outline pen and centre dot of a dot or hole, as drawn now.
    TMark holeMark(const THW_Path& shape, const TShapePen& pen) const;
    bool drawsAsMark(const THW_Path& hole) const;
    void drawText(const THW_Path& shape, const TShapePen& pen, bool marks);
    void drawOther(const THW_Path& shape, const TShapePen& pen, bool marks);
    void drawBezierOffsetSupport(const THW_Path& shape);  // marks of the offset tool on curves
    void drawArcSweepReadout(const THW_Path& shape);       // while an arc's end point is dragged
    // Fills with the shape's leather picture; false when there is none to use.
    bool drawLeatherFill(const THW_Path& shape, const TPathData& screenPath);
    void drawSnapTargets(TPointF reference);  // candidates around the cursor
    void drawMandalaSnapMarkers(TPointF stickyPoint);  // the marker repeated in every section

    void drawPathDirection(const TPathData& screenPath, const TStroke& stroke);
    void drawHandleMark(TPointF screenPoint, float opacity = 1.0f, TAlphaColor color = 0);
    void drawBoundingMarks(const THW_Path& shape);
    void drawBanner(float& y, bool first, const std::string& text, TAlphaColor background);

    TPointF toScreen(TPointF world) const;
    TPathData toScreen(const TPathData& world) const;
    float scale() const;
    bool printing() const;
    bool printingOrPreviewing() const;
    // The selection marks of a shape are shown.
    bool showsMarks(const THW_Path& shape) const;
    bool isShapeLineTypeVisible(const THW_Path& shape) const;

    const TRenderScene& scene_;
    TCanvas2D& canvas_;
    // log10 of the scale, which line widths and hole dots grow with; a logarithm for every shape
    // of a large pattern was a quarter of a frame.
    float logScale_;
    TRectF cullRect_;  // world mm; shapes whose boundary misses it are not painted
    std::vector<int> selectedGroups_;  // in the order their first selected shape comes
};

}  // namespace hw
