/*
 * Paints one frame of the canvas from a TRenderScene onto a TCanvas2D. The constructor fixes the
 * log of the view scale and a culling rectangle, and paint then runs its steps in a fixed order:
 * background and grid first, overlays and banners last, so each later step draws over the earlier
 * ones. shapePen turns a shape and the print or screen state into a stroke, fill and hidden flag,
 * which every shape drawer uses. drawShapes walks the document once: it batches small holes into
 * shared marks, holds other shapes back so they paint over the holes, and collects the selected
 * group IDs that drawGroupBoxes reads afterwards. When printing, holes go out through printHoles
 * in batches instead.
 */
#include "canvas/renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "canvas/controls.h"
#include "canvas/grid_and_rulers.h"
#include "canvas/hw_options.h"
#include "canvas/tools/canvas_tool.h"
#include "canvas/render_flags.h"
#include "canvas/stitch_chains.h"
#include "canvas/view.h"
#include "common/number_format.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/document_controller.h"
#include "model/intersections.h"
#include "model/shape_list.h"

namespace hw {

namespace {

constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kBlack = 0xFF000000;
constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kBlue = 0xFF0000FF;
constexpr TAlphaColor kYellow = 0xFFFFFF00;
constexpr TAlphaColor kOrange = 0xFFFFA500;
constexpr TAlphaColor kGreen = 0xFF008000;

// Handle marks, centre dots and direction strokes reach a few pixels beyond a shape's outline;
// culling with this margin keeps them from being cut at the edge of the view.
constexpr float kCullMarginPixels = 12;
// The mandala's guide lines and circles.
constexpr float kMandalaGuideThickness = 0.75f;
constexpr float kMandalaGuideOpacity = 0.6f;

constexpr float kBannerFontSize = 15;
constexpr float kLegendFontSize = 15;
constexpr float kSymmetryFontSize = 16;

TStroke solid(TAlphaColor color, float thickness, float opacity = 1.0f)
{
    return {color, thickness, TStrokeDash::Solid, opacity};
}

TStroke dotted(TAlphaColor color, float thickness, float opacity = 1.0f)
{
    return {color, thickness, TStrokeDash::Dot, opacity};
}

TRectF circleBounds(TPointF centre, float radius)
{
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

// Zero or negative scales are raised to the smallest positive float, so the result is a large
// negative number (about -38) rather than minus infinity or NaN.
float safeLog10(float scale)
{
    return std::log10(std::max(scale, std::numeric_limits<float>::min()));
}

// Fewer than three points never count as closed. Otherwise any Close point, or a first point equal
// to the last, makes the outline closed.
bool isClosedOutline(const TPathData& path)
{
    if (path.Count() < 3)
        return false;
    for (const TPathPoint& p : path.points())
        if (p.Kind == TPathPointKind::Close)
            return true;
    return path.Points(0).Point == path.LastPoint();
}

// The last piece of a path as (from, to), skipping repeated points; false for a path with no
// length.
bool lastSegment(const TPathData& path, TPointF& from, TPointF& to)
{
    // Starting from the second-to-last point, walks backwards past points equal to the last one.
    // For example A, B, B gives from = A, to = B, while B, B gives false.
    const auto& pts = path.points();
    if (pts.size() < 2)
        return false;
    to = pts.back().Point;
    for (auto it = pts.rbegin() + 1; it != pts.rend(); ++it) {
        if (!(it->Point == to)) {
            from = it->Point;
            return true;
        }
    }
    return false;
}

// Two strokes of `length` from `tip`, at +-`degrees` to `back` (the direction they point in).
void drawBarbs(TCanvas2D& canvas, TPointF tip, TPointF back, float length, const TStroke& stroke,
               float degrees = 30.0f)
{
    for (const float angle : {degrees, -degrees})
        canvas.strokeLine(tip, tip + rotateDirection(back, angle) * length, stroke);
}

// The point of segment a-b nearest to p, as the distance squared.
float distanceSquaredToSegment(TPointF p, TPointF a, TPointF b)
{
    // The foot parameter t is clamped to [0,1], so points beyond either end measure to that end. A
    // segment of zero length keeps t = 0 and measures to a.
    const TPointF ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = 0;
    if (len2 > 0)
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f);
    const TPointF d = p - (a + ab * t);
    return d.x * d.x + d.y * d.y;
}

// The direction of `path` at its point nearest to p; (0,0) when it has no length.
TPointF directionNear(const THW_Path& path, TPointF p)
{
    TPointF best;
    float bestDistance = std::numeric_limits<float>::max();
    // Each interval holds a segment's ends in its top-left and bottom-right corners. Zero-length
    // intervals are skipped because they have no direction. The result is the unit direction of
    // the interval closest to p.
    for (const TRectF& interval : path.getIntervals(false)) {
        const TPointF a = interval.topLeft();
        const TPointF b = interval.bottomRight();
        if (a == b)
            continue;
        const float d = distanceSquaredToSegment(p, a, b);
        if (d < bestDistance) {
            bestDistance = d;
            best = unitVector(a, b);
        }
    }
    return best;
}

// Excluded from printing when a line type marked so has the same colour, thickness and dash.
bool ignoredAtPrinting(const TLinePalette& palette, const THW_Path& shape)
{
    // A shape matches a palette entry only when colour, thickness and dash all agree. Matching an
    // entry that is not marked for skipping does not stop the search.
    for (const TDrawPalette& e : palette.FPaletteList)
        if (e.FIgnoreInPrinting && e.color() == shape.FColor && e.FThickness == shape.FThickness &&
            e.FDash == shape.FDash)
            return true;
    return false;
}

bool isPointerTool(std::string_view tool)
{
    // These are the drawing tools whose cursor marker follows the mouse (see drawCursorMarker).
    static constexpr std::array<std::string_view, 8> kTools = {
        "sbLine", "sbDot", "sbBezier", "sbCircle", "sbRect", "sbArc", "sbDimensionLine", "sbCenterLine"};
    return std::find(kTools.begin(), kTools.end(), tool) != kTools.end();
}

std::string legendLabel(float millimetres)
{
    const double v = millimetres;
    // Whole values get no decimals and others get one, so 10 gives "10mm" and 2.5 gives "2.5mm".
    return formatFixed(v, v == std::floor(v) ? 0 : 1) + "mm";
}

}  // namespace

const TShapeList& TRenderScene::shapes() const
{
    return *document.PathList;
}

namespace {

float lineThicknessAtLog(float logScale, float thickness)
{
    // The thickness grows with the decade of the zoom. At scale 100 (log 2) a 0.5 mm line is 1 + 0
    // = 1 pixel; at scale 1 (log 0) the same line would be 0 and is raised to kMinLinePixels.
    return std::max(kMinLinePixels, logScale / 2 + (thickness - 0.5f));
}

}  // namespace

float screenLineThickness(float scale, float thickness)
{
    // Public form of lineThicknessAtLog for callers that hold a scale rather than its logarithm.
    return lineThicknessAtLog(safeLog10(scale), thickness);
}

TRenderer::TRenderer(const TRenderScene& scene, TCanvas2D& canvas)
    : scene_(scene), canvas_(canvas), logScale_(safeLog10(scene.view.FScale.x))
{
    // The pixel margin is turned into world units, so at scale 4 it becomes 3 mm. Shapes whose
    // boundary falls outside the inflated view rectangle are skipped in isShapeShown.
    const float margin = kCullMarginPixels / scale();
    cullRect_ = visibleWorldRect(scene_.view).normalized().inflated(margin, margin);
}

void TRenderer::paint()
{
    // The order is the z-order. drawShapes must also run before drawGroupBoxes, which draws only
    // the groups that drawShapes collected.
    clearBackground();
    drawTracingImages();
    drawGrid();
    drawPrintAreas();
    drawShapes();
    drawGroupBoxes();
    drawMandalaGuides();
    drawIntersections();
    drawSnapPoints();
    drawStitchToolPreview();
    drawSnapMarker();
    drawClickedPoints();
    drawToolPreviews();
    drawRangeRectangle();
    drawMeasuringRuler();
    drawOffsetPreview();
    drawEditingTextCross();
    drawSymmetryModeText();
    drawStitchPattern();
    drawWarningBanners();
    drawCursorMarker();
    drawNotchPreview();
    drawScaleLegend();
}

// --- helpers ---

TPointF TRenderer::toScreen(TPointF world) const
{
    return worldToScreen(scene_.view, world);
}

TPathData TRenderer::toScreen(const TPathData& world) const
{
    return worldToScreen(scene_.view, world);
}

float TRenderer::scale() const
{
    return scene_.view.FScale.x;
}

bool TRenderer::printing() const
{
    return scene_.flags.printing.FIsPrinting;
}

bool TRenderer::printingOrPreviewing() const
{
    return scene_.flags.printingOrPreviewing();
}

bool TRenderer::showsMarks(const THW_Path& shape) const
{
    // Selected shapes in a group get the group's box from drawGroupBoxes rather than their own
    // handles. Print output and the preview show no marks at all.
    return shape.FSelected && !printingOrPreviewing() && shape.FGroupID <= 0;
}

bool TRenderer::isShapeLineTypeVisible(const THW_Path& shape) const
{
    return scene_.pallet.isShapeVisible(shape);
}

void TRenderer::drawHandleMark(TPointF p, float opacity, TAlphaColor color)
{
    // A color of 0 means the view's handle colour. The mark is a square kHandleMarkSize pixels
    // wide, centred on p.
    const float h = kHandleMarkSize / 2;
    canvas_.strokeRect({p.x - h, p.y - h, p.x + h, p.y + h},
                       solid(color ? color : scene_.view.FHandleColor, 1, opacity));
}

void TRenderer::drawBoundingMarks(const THW_Path& shape)
{
    // Normalizing first keeps the corners in order even when the stored boundary is flipped. The
    // corners are then mapped to screen before the dotted frame is drawn.
    const TRectF b = shape.boundary().normalized();
    const TRectF r(toScreen(b.topLeft()), toScreen(b.bottomRight()));
    for (const TPointF corner : {r.topLeft(), TPointF(r.Right, r.Top), r.bottomRight(), TPointF(r.Left, r.Bottom)})
        drawHandleMark(corner);
    canvas_.strokeRect(r, dotted(scene_.view.FHandleColor, 1, 0.7f));
}

TShapePen TRenderer::shapePen(const THW_Path& shape) const
{
    const TRenderFlags& flags = scene_.flags;
    TAlphaColor color = shape.FColor;
    TStrokeDash dash = shape.FDash;
    // A valid palette index overrides the shape's own colour and dash with those of the palette
    // entry.
    if (TLinePalette::isValidIndex(shape.FPaletteIndex)) {
        const TDrawPalette& entry = scene_.pallet.entry(shape.FPaletteIndex);
        color = entry.color();
        dash = entry.FDash;
    }

    TShapePen pen;
    // On paper the pen is black unless printing in colour. Its thickness is the shape's thickness
    // times FPrintLineFactor and is not converted to screen pixels.
    if (printing()) {
        const TPrintRenderSettings& print = flags.printing.settings;
        const TAlphaColor c = print.chkPrintInColor ? color : kBlack;
        pen.stroke = {c, print.FPrintLineFactor * shape.FThickness, shape.FDash, 1.0f};
        pen.fill = c;
        // A line type marked to be skipped at printing is hidden, except in the preview when
        // chkShowNotForPrintLines asks to see such lines.
        pen.hidden = ignoredAtPrinting(scene_.pallet, shape) &&
                     !(flags.printing.FIsPrintPreviewing && print.chkShowNotForPrintLines);
        return pen;
    }

    pen.fill = color;
    // On screen the thickness follows the zoom, and the opacity comes from the shape's layer.
    pen.stroke = {color, lineThicknessAtLog(logScale_, shape.FThickness), dash,
                  scene_.document.layerOpacity(shape, printingOrPreviewing())};
    // A symmetry target's dotted centre-line look wins over the selection colour.
    if (shape.FIsSymmetryTarget) {
        pen.stroke.color = scene_.view.FColor_Centerline;
        pen.stroke.thickness = 2.5f;
        pen.stroke.dash = TStrokeDash::Dot;
    } else if (shape.FSelected) {
        pen.stroke.color = scene_.view.FStrokeDefs.SelectionColor;
    }
    return pen;
}

// --- steps ---

void TRenderer::clearBackground()
{
    canvas_.clear(printing() ? kWhite : scene_.view.backgroundColor);
}

void TRenderer::drawTracingImages()
{
}

void TRenderer::drawGrid()
{
    if (!scene_.view.FShowGrid || printing())
        return;
    // Hundreds of long thin lines cost more than any other step of a close view; while the view
    // stays put the canvas may copy them instead.
    const TViewState& view = scene_.view;
    // The cache key is the raw bytes of scale, offset, canvas size and grid colour. Any change to
    // one of these gives a new key, and the grid is painted afresh through hw::drawGrid.
    std::string key = "grid";
    for (const float v : {view.FScale.x, view.FScale.y, view.FOffset.x, view.FOffset.y, canvas_.width(),
                          canvas_.height()})
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    key.append(reinterpret_cast<const char*>(&view.gridColor), sizeof view.gridColor);
    canvas_.drawLayer(key, [&view](TCanvas2D& canvas) { hw::drawGrid(canvas, view); });
}

void TRenderer::drawPrintAreas()
{
    const TRenderFlags& flags = scene_.flags;
    // Print area outlines and tile marks are an on-screen aid only, so they are left out of both
    // the printout and the preview.
    if (!flags.shows.FShowPrintAreas || !flags.printing.FIsPrintAreaAvailable || printingOrPreviewing())
        return;
    const TViewState& view = scene_.view;
    const TStroke outline{0xFF0000FF, 1, TStrokeDash::DashDotDot, 0.9f};
    for (const TRectF& area : flags.printing.FPrintAreas)
        canvas_.strokeRect(TRectF(worldToScreen(view, area.topLeft()), worldToScreen(view, area.bottomRight())),
                           outline);
    const TStroke mark{0xFFFF0000, 1, TStrokeDash::Solid, 1};
    for (const auto& [a, b] : flags.printing.FPrintTileMarks)
        canvas_.strokeLine(worldToScreen(view, a), worldToScreen(view, b), mark);
}

namespace {

// Holes that look alike on screen: the same pens and, to a quarter pixel, the same outline
// around their centre. A pattern's thousands of holes come from a few irons, so a zoomed-out
// view holds a few dozen such kinds at most.
class THoleMarks {
public:
    // The kind of `hole` (whose mark, drawn at its centre, is `mark` without its outline).
    std::vector<TPointF>& kindOf(const THW_Path& hole, const TMark& mark, TPointF scale)
    {
        // The key is the pen fields followed by each outline point's kind and its offset from the
        // centre in quarter pixels. Two holes share a kind only when all of these match.
        key_.clear();
        append(mark.stroke.color);
        append(mark.stroke.thickness);
        append(mark.stroke.dash);
        append(mark.stroke.opacity);
        append(mark.dotRadius);
        append(mark.dotColor);
        append(mark.dotOpacity);
        for (const TPathPoint& p : hole.FData.points()) {
            append(p.Kind);
            append(quarterPixels((p.Point.x - hole.FCenter.x) * scale.x));
            append(quarterPixels((p.Point.y - hole.FCenter.y) * scale.y));
        }
        // An existing key keeps its first index. A new key stores the outline moved to the origin
        // and scaled to pixels, so drawMarks can place that one outline at every centre.
        const auto [at, added] = index_.try_emplace(key_, kinds_.size());
        if (added) {
            TPathData outline = hole.FData;
            outline.Translate(-hole.FCenter.x, -hole.FCenter.y);
            outline.Scale(scale.x, scale.y);
            kinds_.push_back({mark, {}});
            kinds_.back().first.outline = std::move(outline);
        }
        // The returned vector lives inside kinds_, so the reference holds only until the next
        // kindOf call, which may grow kinds_.
        return kinds_[at->second].second;
    }

    void draw(TCanvas2D& canvas) const
    {
        // Each kind is drawn once with all its centres, in the order the kinds were first met.
        for (const auto& [mark, centres] : kinds_)
            canvas.drawMarks(mark, centres);
    }

private:
    template <class T>
    void append(T value)
    {
        key_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    // Offsets beyond any mark's size, and those that are no number, all count as one.
    static std::int32_t quarterPixels(float v)
    {
        constexpr float kLimit = 1e6f;
        // Written as !(x < limit) so that NaN fails the test too. Both NaN and offsets of a
        // million quarter pixels or more map to INT32_MAX.
        if (!(std::fabs(v * 4) < kLimit))
            return std::numeric_limits<std::int32_t>::max();
        // For example, an offset of 0.3 mm at scale 10 is 3 pixels and becomes 12.
        return static_cast<std::int32_t>(std::lround(v * 4));
    }

    std::string key_;
    std::unordered_map<std::string, size_t> index_;
    std::vector<std::pair<TMark, std::vector<TPointF>>> kinds_;
};

}  // namespace

void TRenderer::drawShapes()
{
    // Holes go to paper in batches before any other shape. The walk below then skips them while
    // printing.
    if (printing())
        printHoles();
    // One walk over the document, which may hold a hundred thousand shapes: holes are drawn as
    // they come (or gathered into marks), the other shapes in view wait so that lines drawn
    // across holes stay on top, and the selected groups are noted for their boxes.
    THoleMarks marks;
    std::vector<const THW_Path*> rest;
    const bool notesGroups = !printingOrPreviewing();
    for (const auto& owned : *scene_.document.PathList) {
        const THW_Path& shape = *owned;
        // The group IDs are kept unique with a linear search, which suits the handful of groups a
        // selection holds.
        if (notesGroups && shape.FSelected && shape.FGroupID > 0 &&
            std::find(selectedGroups_.begin(), selectedGroups_.end(), shape.FGroupID) == selectedGroups_.end())
            selectedGroups_.push_back(shape.FGroupID);
        if (!isShapeShown(shape))
            continue;
        if (shape.FShapeType != TShapeKind::Hole) {
            rest.push_back(&shape);
        } else if (printing()) {
            continue;
        } else if (const THW_Path* preview = scene_.tool ? scene_.tool->previewOf(shape) : nullptr) {
            drawShape(*preview);
        } else if (drawsAsMark(shape)) {
            const TMark mark = holeMark(shape, shapePen(shape));
            // The centre is stored in screen coordinates, and the kind's outline is already in
            // pixels relative to the centre.
            marks.kindOf(shape, mark, scene_.view.FScale).push_back(toScreen(shape.FCenter));
        } else {
            drawShape(shape);
        }
    }
    marks.draw(canvas_);
    for (const THW_Path* shape : rest) {
        const THW_Path* preview = scene_.tool ? scene_.tool->previewOf(*shape) : nullptr;
        drawShape(preview ? *preview : *shape);
    }
}

bool TRenderer::drawsAsMark(const THW_Path& hole) const
{
    // A selected hole shows its handles too.
    if (showsMarks(hole))
        return false;
    // For example, a hole 0.5 mm wide at scale 10 is 5 pixels across. It becomes a mark when that
    // is under kHoleMarkPixels.
    const TRectF b = hole.boundary().normalized();
    const TPointF scale = scene_.view.FScale;
    return std::max(b.width() * std::fabs(scale.x), b.height() * std::fabs(scale.y)) < kHoleMarkPixels;
}

void TRenderer::printHoles()
{
    // On paper the thousands of holes of a pattern go out as one outline path per pen and one
    // set of centre dots per colour: a printer or a PDF takes a handful of drawing calls
    // instead of two a hole.
    struct Batch {
        TStroke stroke;
        TAlphaColor fill = 0;
        TPathData outlines;
        std::vector<TPointF> marks;
    };
    std::vector<Batch> batches;
    const bool asDots = scene_.flags.printing.settings.chkPrintStitchingHoleAsDot;
    // For example, at scale 10 (log 1) the centre dots are 3 pixels in radius.
    const float markRadius = logScale_ + 2;
    for (const auto& owned : *scene_.document.PathList) {
        const THW_Path& shape = *owned;
        if (shape.FShapeType != TShapeKind::Hole || !isShapeShown(shape))
            continue;
        const TShapePen pen = shapePen(shape);
        if (pen.hidden)
            continue;
        // Batches are found by a linear search on stroke and fill, since a pattern uses few pens.
        auto batch = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) {
            return b.stroke == pen.stroke && b.fill == pen.fill;
        });
        if (batch == batches.end())
            batch = batches.insert(batches.end(), Batch{pen.stroke, pen.fill, {}, {}});
        const TPointF c = toScreen(shape.FCenter);
        if (asDots) {
            // As dots, each hole is a circle of radius 0.25 mm with no centre mark, so these
            // batches pass fillDots an empty list.
            batch->outlines.AddEllipse(circleBounds(c, 0.25f * scale()));
            continue;
        }
        batch->outlines.Append(toScreen(shape.FData));
        batch->marks.push_back(c);
    }
    for (const Batch& b : batches) {
        canvas_.strokePath(b.outlines, b.stroke);
        canvas_.fillDots(b.marks, markRadius, b.fill);
    }
}

bool TRenderer::isShapeShown(const THW_Path& shape) const
{
    const TRenderFlags& flags = scene_.flags;
    // The checks run from cheapest to most specific. The print-selected-only option applies to
    // both the printout and the preview.
    if (printingOrPreviewing() && flags.printing.settings.chkPrintSelectedShapesOnly && !shape.FSelected)
        return false;
    // Printing too: every print path sizes the view's canvas to its sheet or image, and a sheet
    // of a large pattern would otherwise carry the whole drawing.
    if (!shape.boundary().normalized().intersectsWith(cullRect_))
        return false;
    if (shape.FIsDimensionLine && !flags.shows.FShowDimensionShapes)
        return false;
    if (!isShapeLineTypeVisible(shape)) {
        // A catalog shape whose line type is hidden still shows when both the leather simulator
        // and fill are on.
        const bool leatherShown = !shape.FCatalogGUID.isEmpty() && scene_.controls.checked("chkSimulatorOn") &&
                                  scene_.controls.checked("chkFillOn");
        if (!leatherShown)
            return false;
    }
    return scene_.shapes().layerVisible(shape.FLayerID);
}

void TRenderer::drawShape(const THW_Path& shape)
{
    const TShapePen pen = shapePen(shape);
    if (pen.hidden)
        return;
    const bool marks = showsMarks(shape);
    switch (shape.FShapeType) {
    case TShapeKind::Line:
        return drawLine(shape, pen, marks);
    case TShapeKind::Bezier:
        return drawBezier(shape, pen, marks);
    case TShapeKind::Ellipse:
        return drawEllipse(shape, pen, marks);
    case TShapeKind::Arc:
        return drawArc(shape, pen, marks);
    case TShapeKind::Dot:
    case TShapeKind::Hole:
        return drawDotOrHole(shape, pen, marks);
    case TShapeKind::Text:
        return drawText(shape, pen, marks);
    case TShapeKind::Other:
        return drawOther(shape, pen, marks);
    }
}

void drawArrowheads(TCanvas2D& canvas, const TViewState& view, const THW_Path& shape, const TStroke& stroke)
{
    const TPointF st = worldToScreen(view, shape.FStartPt);
    const TPointF ep = worldToScreen(view, shape.FEndPt);
    if (st == ep)
        return;
    // FArrowLen is in millimetres and is scaled to pixels. Each barb pair opens from its end back
    // toward the other end.
    const float length = shape.FArrowLen * view.FScale.x;
    if (shape.FShowArrowSt)
        drawBarbs(canvas, st, unitVector(st, ep), length, stroke);
    if (shape.FShowArrowEd)
        drawBarbs(canvas, ep, unitVector(ep, st), length, stroke);
}

void TRenderer::drawPathDirection(const TPathData& screenPath, const TStroke& stroke)
{
    // The 10-pixel barbs are drawn at the path's last point, opening back along its last segment
    // of non-zero length, so they point the way the path runs.
    constexpr float kDirectionStroke = 10;
    if (!scene_.flags.shows.FShowPathDirec)
        return;
    TPointF from;
    TPointF to;
    if (lastSegment(screenPath, from, to))
        drawBarbs(canvas_, to, unitVector(to, from), kDirectionStroke, stroke);
}

void TRenderer::drawLine(const THW_Path& shape, const TShapePen& pen, bool marks)
{
    const TPointF st = toScreen(shape.FStartPt);
    const TPointF ep = toScreen(shape.FEndPt);
    canvas_.strokeLine(st, ep, pen.stroke);
    drawArrowheads(canvas_, scene_.view, shape, pen.stroke);
    // A straight line builds a two-point path only when the direction toggle is on, since
    // drawPathDirection needs a path.
    if (scene_.flags.shows.FShowPathDirec) {
        TPathData path;
        path.MoveTo(st);
        path.LineTo(ep);
        drawPathDirection(path, pen.stroke);
    }
    if (marks) {
        drawHandleMark(st);
        drawHandleMark(ep);
    }
}

void TRenderer::drawBezier(const THW_Path& shape, const TShapePen& pen, bool marks)
{
    const TPointF st = toScreen(shape.FStartPt);
    const TPointF c1 = toScreen(shape.FBezierCp1);
    const TPointF c2 = toScreen(shape.FBezierCp2);
    const TPointF ep = toScreen(shape.FEndPt);
    TPathData path;
    path.MoveTo(st);
    path.CurveTo(c1, c2, ep);
    canvas_.strokePath(path, pen.stroke);
    drawPathDirection(path, pen.stroke);
    if (!marks)
        return;
    // The handle arms join each end to its own control point: start to c1 and c2 to end.
    const TStroke arm = solid(scene_.view.FHandleColor, 1, 0.7f);
    canvas_.strokeLine(st, c1, arm);
    canvas_.strokeLine(c2, ep, arm);
    for (const TPointF p : {st, c1, c2, ep})
        drawHandleMark(p, 0.7f);
    if (shape.FShowBezierOffsetSupport)
        drawBezierOffsetSupport(shape);
}

namespace {

// Distance from p to the segment a-b.
float distanceToSegment(TPointF p, TPointF a, TPointF b)
{
    // This float version clamps t the same way. It is used only to decide whether a sample point
    // lies on an interval.
    const TPointF d = b - a;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    if (lengthSquared == 0)
        return distanceBetween(p, a);
    const float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / lengthSquared, 0.0f, 1.0f);
    return distanceBetween(p, a + d * t);
}

}  // namespace

std::vector<std::pair<TPointF, TPointF>> bezierOffsetSupportMarks(const THW_Path& curve, float halfLength)
{
    constexpr float kMarkSpacing = 0.5f;
    constexpr float kOnInterval = 0.001f;
    // Sample points are the interval ends spaced at least 0.5 mm from the last kept point, with
    // the curve's start first and its end always last, even when close to the previous point.
    const std::vector<TRectF> intervals = curve.getIntervals(false);
    std::vector<TPointF> points{curve.FStartPt};
    for (const TRectF& interval : intervals) {
        const TPointF end(interval.Right, interval.Bottom);
        if (distanceBetween(end, points.back()) >= kMarkSpacing)
            points.push_back(end);
    }
    points.push_back(curve.FEndPt);
    std::vector<std::pair<TPointF, TPointF>> marks;
    for (const TPointF p : points) {
        // Across the first interval the point lies on; a step of no length gives no direction.
        for (const TRectF& interval : intervals) {
            const TPointF a(interval.Left, interval.Top);
            const TPointF b(interval.Right, interval.Bottom);
            // A point within 0.001 mm of an interval takes that interval's direction. A point near
            // no interval gets no mark.
            if (a == b || distanceToSegment(p, a, b) > kOnInterval)
                continue;
            const TPointF along = unitVector(a, b);
            // The mark is perpendicular to the curve and reaches halfLength on each side, so its
            // total length is twice halfLength.
            const TPointF across(-along.y * halfLength, along.x * halfLength);
            marks.emplace_back(p - across, p + across);
            break;
        }
    }
    return marks;
}

void TRenderer::drawBezierOffsetSupport(const THW_Path& shape)
{
    // The offset tool's distance; before its box exists, the box's default.
    constexpr float kDefaultOffsetDistance = 3;
    // halfLength is the offset distance, so each mark shows where the offset curve would pass on
    // either side.
    const float halfLength = scene_.controls.has("nbOffsetDist")
                                 ? static_cast<float>(scene_.controls.number("nbOffsetDist"))
                                 : kDefaultOffsetDistance;
    const TStroke stroke = solid(kOrange, 1);
    for (const auto& [from, to] : bezierOffsetSupportMarks(shape, halfLength))
        canvas_.strokeLine(toScreen(from), toScreen(to), stroke);
}

void TRenderer::drawEllipse(const THW_Path& shape, const TShapePen& pen, bool marks)
{
    const TPointF c = toScreen(shape.FStartPt);
    std::array<TPointF, 4> corners;
    TPathData path;
    // A rotation that is a whole number of turns (0, 360, -360) draws axis-aligned from the screen
    // centre (FStartPt) and corner (FEndPt). Any other angle uses the stored path data.
    if (std::fmod(shape.FRotation, 360.0f) == 0) {
        const TPointF e = toScreen(shape.FEndPt);
        const TPointF half(std::fabs(e.x - c.x), std::fabs(e.y - c.y));
        const TRectF rect(c - half, c + half);
        path.AddEllipse(rect);
        corners = {rect.topLeft(), TPointF(rect.Right, rect.Top), rect.bottomRight(), TPointF(rect.Left, rect.Bottom)};
    } else {
        // Turned ellipses keep their angle in the path only; the corners turn with it.
        path = toScreen(shape.FData);
        // The four world corners come from FWidth and FHeight around the centre and are each
        // turned by FRotation before mapping to screen.
        const TPointF half = TPointF(shape.FWidth / 2, shape.FHeight / 2);
        const TPointF w = shape.FStartPt;
        const std::array<TPointF, 4> world = {w - half, w + TPointF(half.x, -half.y), w + half,
                                              w + TPointF(-half.x, half.y)};
        for (size_t i = 0; i < world.size(); ++i)
            corners[i] = toScreen(rotatePointAround(world[i], w, shape.FRotation));
    }
    canvas_.strokePath(path, pen.stroke);
    drawPathDirection(path, pen.stroke);
    if (!marks)
        return;
    drawHandleMark(c);
    TPathData frame;
    frame.MoveTo(corners[0]);
    for (size_t i = 1; i < corners.size(); ++i)
        frame.LineTo(corners[i]);
    frame.ClosePath();
    canvas_.strokePath(frame, dotted(scene_.view.FHandleColor, 1, 0.7f));
    for (const TPointF p : corners)
        drawHandleMark(p);
}

void TRenderer::drawArc(const THW_Path& shape, const TShapePen& pen, bool marks)
{
    const TPointF c = toScreen(shape.FCenter);
    TPathData path;
    // The radii FWidth and FHeight are scaled by the view, while the start and sweep angles pass
    // through unchanged.
    path.AddArc(c, TPointF(shape.FWidth, shape.FHeight) * scale(), shape.FStartAngle, shape.FSweepAngle);
    canvas_.strokePath(path, pen.stroke);
    drawPathDirection(path, pen.stroke);
    if (!marks)
        return;
    const TStroke handle = dotted(scene_.view.FHandleColor, 1);
    const TPointF st = toScreen(shape.FStartPt);
    const TPointF ep = toScreen(shape.FEndPt);
    // Three-pixel dotted circles mark the centre and both ends, and fainter spokes join the ends
    // to the centre.
    for (const TPointF p : {c, st, ep})
        canvas_.strokeEllipse(circleBounds(p, 3), handle);
    TStroke spoke = handle;
    spoke.opacity = 0.8f;
    canvas_.strokeLine(st, c, spoke);
    canvas_.strokeLine(ep, c, spoke);
    drawArcSweepReadout(shape);
}

void TRenderer::drawArcSweepReadout(const THW_Path&)
{
}

TMark TRenderer::holeMark(const THW_Path& shape, const TShapePen& pen) const
{
    TMark mark;
    mark.stroke = pen.stroke;
    // For example, at scale 10 (log 1) the dot is 3 pixels normally and (1 - 1) / 10 + 2 = 2
    // pixels with the stitch pattern shown.
    mark.dotRadius = logScale_ + 2;
    mark.dotColor = pen.fill;
    mark.dotOpacity = printing() ? 1.0f : 0.6f;
    // With the thread simulation on, holes step back so the threads can be seen; on paper they
    // print at full strength. (On paper the centre mark is solid too: a punch goes there, and a
    // see-through mark would make the PDF writer draw every following outline as a filled shape.)
    if (shape.FShapeType == TShapeKind::Hole && !printing() && scene_.options.FShowStitchPattern &&
        !scene_.flags.tools.FSelectNextStitchingHoleMode) {
        mark.dotRadius = (logScale_ - 1) / 10 + 2;
        mark.dotOpacity = 0.3f;
        if (!shape.FSelected)
            mark.stroke.opacity = 0.4f;
    }
    // A shape with a negative FID gets a 2-pixel yellow outline that keeps its dash, whatever the
    // earlier choices were.
    if (shape.FID < 0)
        mark.stroke = {kYellow, 2, mark.stroke.dash, 1};
    return mark;
}

void TRenderer::drawDotOrHole(const THW_Path& shape, const TShapePen& pen, bool marks)
{
    const bool isHole = shape.FShapeType == TShapeKind::Hole;
    const TPointF c = toScreen(shape.FCenter);
    // This matches printHoles' dot mode: a 0.25 mm circle with no centre dot.
    if (printing() && scene_.flags.printing.settings.chkPrintStitchingHoleAsDot) {
        canvas_.strokeEllipse(circleBounds(c, 0.25f * scale()), pen.stroke);
        return;
    }

    const TMark look = holeMark(shape, pen);
    canvas_.strokePath(toScreen(shape.FData), look.stroke);
    canvas_.fillEllipse(circleBounds(c, look.dotRadius), look.dotColor, look.dotOpacity);
    if (!marks)
        return;
    // The centre handle is drawn in white on a black background and in black otherwise, instead of
    // the usual handle colour.
    drawHandleMark(c, 1, scene_.view.FIsBlackBackgroundMode ? kWhite : kBlack);
    if (isHole && shape.FTemp_OnPath) {
        const TPointF along = directionNear(*shape.FTemp_OnPath, shape.FCenter);
        if (!along.isZero()) {
            // The blue tick crosses the hole's path and reaches 5 world mm on each side of the
            // centre.
            const TPointF across = perpendicular(along, true) * 5.0f;
            canvas_.strokeLine(toScreen(shape.FCenter - across), toScreen(shape.FCenter + across),
                               solid(kBlue, 1, 0.7f));
        }
    }
}

void TRenderer::drawText(const THW_Path& shape, const TShapePen& pen, bool marks)
{
    canvas_.strokePath(toScreen(shape.FData), pen.stroke);
    if (!marks)
        return;
    drawBoundingMarks(shape);
    // The radius handle sits FTextRadius to the right of the start point, the same point hit
    // testing offers as a text's snap candidate.
    if (shape.FTextRadius > 0)
        drawHandleMark(toScreen(shape.FStartPt + TPointF(shape.FTextRadius, 0)));
}

void TRenderer::drawOther(const THW_Path& shape, const TShapePen& pen, bool marks)
{
    const TPathData path = toScreen(shape.FData);
    const bool fillable = isClosedOutline(shape.FData);
    const bool fillOn = scene_.controls.checked("chkFillOn");
    // A closed outline with fill on is filled with the pen colour whenever drawLeatherFill reports
    // that it painted nothing.
    if (fillable && fillOn && !drawLeatherFill(shape, path))
        canvas_.fillPath(path, pen.fill, shape.FOpacity);
    // A closed, unselected outline with fill on shows only its fill. Selected outlines are also
    // stroked, at 1.5 times the thickness.
    if (!fillable || shape.FSelected || !fillOn) {
        TStroke stroke = pen.stroke;
        if (shape.FSelected)
            stroke.thickness *= 1.5f;
        canvas_.strokePath(path, stroke);
    }
    if (marks)
        drawBoundingMarks(shape);
}

bool TRenderer::drawLeatherFill(const THW_Path&, const TPathData&)
{
    return false;
}

void TRenderer::drawGroupBoxes()
{
    if (printingOrPreviewing())
        return;
    for (const int group : selectedGroups_) {
        const TRectF b = scene_.document.groupBoundary(group).normalized();
        // The box is drawn 2 pixels outside the group's screen boundary so that it does not cover
        // the members' lines.
        const TRectF r = TRectF(toScreen(b.topLeft()), toScreen(b.bottomRight())).inflated(2, 2);
        // White would vanish on the white background; the handle colour is white on black.
        canvas_.strokeRect(r, dotted(scene_.view.FHandleColor, 1));
    }
}

void TRenderer::drawMandalaGuides()
{
    if (!scene_.flags.tools.FIsMandalaMode || printing())
        return;
    const TMandalaState& m = scene_.flags.tools.mandala;
    const TMandalaFrame f = mandalaFrame(m, scene_.controls);
    const TViewState& view = scene_.view;
    const TPointF c = f.centre;
    // Wedge boundaries and wedge middles alternate in colour.
    const int directions = 2 * f.sections;
    for (int j = 0; j < directions; ++j) {
        const double a = mandalaGuideAngle(f, j);
        const TPointF end = c + TPointF(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))) *
                                    m.FLastMandalaSectionLength;
        const TAlphaColor color = j % 2 == 0 ? view.FMandalaSectionColor : view.FMandalaSectionColor2;
        canvas_.strokeLine(toScreen(c), toScreen(end), solid(color, kMandalaGuideThickness, kMandalaGuideOpacity));
    }
    const TStroke circle = solid(view.FMandalaSectionColor, kMandalaGuideThickness, kMandalaGuideOpacity);
    for (const float g : m.FMandala_Circle_Guides)
        canvas_.strokeEllipse(circleBounds(toScreen(c), g * m.FMandala_Circle_Factor * view.FScale.x), circle);
}

void TRenderer::drawIntersections()
{
    if (!scene_.flags.shows.FShow_intersections || printing())
        return;
    const TShapeList& shapes = scene_.shapes();
    const auto shown = [&](const THW_Path* s) {
        return s && shapes.layerVisible(s->FLayerID) && isShapeLineTypeVisible(*s);
    };
    for (const auto& ict : scene_.document.FIntersections) {
        // An intersection is drawn only when it is in view and both of its paths exist, are on
        // visible layers and have visible line types. Crossings are red, others blue.
        if (!cullRect_.contains(ict->FPoint) || !shown(ict->FPath1) || !shown(ict->FPath2))
            continue;
        canvas_.fillEllipse(circleBounds(toScreen(ict->FPoint), 3), ict->FIsCrossing ? kRed : kBlue, 1);
    }
}

void TRenderer::drawSnapPoints()
{
    if (printing())
        return;
    // Each snap point is a filled blue dot inside a red ring.
    for (const TPointF p : scene_.flags.tools.FSnapPoints) {
        const TPointF s = toScreen(p);
        canvas_.fillEllipse(circleBounds(s, 3), kBlue, 1);
        canvas_.strokeEllipse(circleBounds(s, 4), solid(kRed, 2));
    }
}

void TRenderer::drawStitchToolPreview()
{
}

void TRenderer::drawSnapMarker()
{
    const TViewState& view = scene_.view;
    // The marker is not drawn while Ctrl is held.
    if (printing() || !view.FStickyExists || view.FLastShiftState.ctrl)
        return;
    canvas_.fillEllipse(circleBounds(toScreen(view.FStickyPoint), 4), view.FHandleColor, 0.8f);
    if (scene_.flags.tools.FIsMandalaMode)
        drawMandalaSnapMarkers(view.FStickyPoint);
}

void TRenderer::drawMandalaSnapMarkers(TPointF stickyPoint)
{
    const TMandalaFrame f = mandalaFrame(scene_.flags.tools.mandala, scene_.controls);
    // Index 0 is the sticky point itself, already drawn by drawSnapMarker. Six sections add five
    // turned copies.
    for (int i = 1; i < f.sections; ++i)
        canvas_.fillEllipse(circleBounds(toScreen(turnBySections(f, i, stickyPoint)), 4), scene_.view.FColor_Centerline,
                            0.8f);
}

void TRenderer::drawClickedPoints()
{
    if (printing())
        return;
    for (const TPointF p : scene_.tool->clickedPoints())
        canvas_.strokeEllipse(circleBounds(toScreen(p), 1), solid(kYellow, 1));
}

void TRenderer::drawToolPreviews()
{
    if (!printing() && scene_.tool)
        scene_.tool->paintOverlay(canvas_, scene_);
}

void TRenderer::drawRangeRectangle()
{
    if (printing() || !scene_.flags.tools.FIsRangeSelecting)
        return;
    const TViewState& view = scene_.view;
    canvas_.strokeRect(TRectF(view.FFirstMousePos, view.FLastMousePos).normalized(),
                       dotted(view.FColor_Drawing, 1.5f, 0.9f));
}

void TRenderer::drawMeasuringRuler()
{
    if (!printing() && scene_.view.FShowRuler)
        hw::drawMeasuringRuler(canvas_, scene_);
}

void TRenderer::drawOffsetPreview()
{
}

void TRenderer::drawEditingTextCross()
{
    const std::optional<int> id = scene_.flags.tools.FEditingText;
    if (printing() || !id)
        return;
    // Only the first text shape with the edited ID gets the 20-pixel dotted cross, in the
    // palette's current colour and thickness.
    for (const auto& shape : scene_.shapes()) {
        if (shape->FID != *id || shape->FShapeType != TShapeKind::Text)
            continue;
        const TLinePalette& pal = scene_.pallet;
        const TStroke stroke = dotted(pal.FCurrentColor, pal.FCurrentThickness);
        const TPointF p = toScreen(shape->FStartPt);
        canvas_.strokeLine(p + TPointF(-10, -10), p + TPointF(10, 10), stroke);
        canvas_.strokeLine(p + TPointF(-10, 10), p + TPointF(10, -10), stroke);
        return;
    }
}

void TRenderer::drawSymmetryModeText()
{
    if (printing() || !scene_.flags.tools.FInLineSymmetryMode)
        return;
    const std::string text = scene_.translate("symmetryMode");
    const TPointF size = canvas_.textSize(text, kSymmetryFontSize);
    canvas_.drawText({5, 5, 5 + size.x, 5 + size.y}, text, kSymmetryFontSize, scene_.view.FColor_Centerline,
                     TTextAlign::Leading);
}

void TRenderer::drawStitchPattern()
{
    if (!scene_.options.FShowStitchPattern)
        return;
    const auto shown = [this](const std::string& box) {
        // A checkbox that does not exist counts as checked, so both odd and even stitches show by
        // default.
        const TControls::Control* c = scene_.controls.find(box);
        return !c || c->checked;
    };
    const bool arrows = scene_.flags.tools.FSelectNextStitchingHoleMode;
    for (const TStitchSegment& s :
         stitchChains(scene_.shapes(), shown("chkShowOddStitches"), shown("chkShowEvenStitches"))) {
        const TStroke thread = solid(s.color, scene_.options.FStitchThickness, scene_.options.FStitchOpacity);
        const TPointF from = toScreen(s.from);
        const TPointF to = toScreen(s.to);
        canvas_.strokeLine(from, to, thread);
        // The arrowhead shows which way the sewing order runs: 1 mm strokes at 20 degrees.
        if (arrows && !(from == to))
            drawBarbs(canvas_, to, unitVector(to, from), scale(), thread, 20.0f);
    }
}

void TRenderer::drawBanner(float& y, bool first, const std::string& text, TAlphaColor background)
{
    const TPointF size = canvas_.textSize(text, kBannerFontSize);
    // Each banner's background is 4 pixels larger than its text. For an 18-pixel text height the
    // first banner covers 0 to 22 and the next starts at 23; later gaps are one pixel wider.
    canvas_.fillRect({0, y, size.x + 4, y + size.y + 4}, background, 1);
    canvas_.drawText({2, y + 2, 2 + size.x, y + 2 + size.y}, text, kBannerFontSize, kWhite, TTextAlign::Leading);
    y += size.y + (first ? 5 : 6);
}

void TRenderer::drawWarningBanners()
{
    if (printing())
        return;
    const TDocumentController& doc = scene_.document;
    const TShapeList& shapes = scene_.shapes();
    const TDrawPalette* current = scene_.pallet.currentPaletteEntry();
    const auto t = [this](std::string_view key) { return scene_.translate(key); };

    struct Banner {
        bool shown;
        std::string text;
        TAlphaColor background;
    };
    // The banners stack from the top in this fixed order, and those not shown leave no gap.
    const Banner banners[] = {
        {scene_.flags.tools.FSelectNextStitchingHoleMode, t("selectNextStitchingHoleMode"), kRed},
        {current && !current->FIsVisible && !(scene_.activeTool == "sbSelect"), t("palletIsNotVisible"), kRed},
        {scene_.pallet.FShowDblClickLilneTypeChangeWarning, t("DblClickLineTypeChangeDisabled"), kRed},
        {!shapes.layerVisible(doc.FActiveLayer), t("LayerIsNotVisible"), kRed},
        {doc.FIgnoreLayer, t("LayerIgnored") + "(" + t("Cancel_LayerIgnored_win") + ")", kRed},
        {doc.FIsLayerMoveMode, t("LayerMoveModeOn"), kOrange},
        {shapes.IsIndependentLayer(doc.FActiveLayer), "** " + t("IndependentLayer") + " **", kGreen},
    };
    float y = 0;
    bool first = true;
    for (const Banner& b : banners) {
        if (!b.shown)
            continue;
        drawBanner(y, first, b.text, b.background);
        first = false;
    }
}

void TRenderer::drawCursorMarker()
{
    if (printing())
        return;
    const TViewState& view = scene_.view;
    const TRenderFlags& flags = scene_.flags;
    // A pointer tool loses its marker while shapes are being dragged.
    const bool pointerTool = isPointerTool(scene_.activeTool) && !flags.tools.FIsShapeDragging;
    const bool followsMouse = !scene_.tool->clickedPoints().empty() || view.FShowRuler || pointerTool;
    if (!flags.tools.FIsRotationCenterSpecified && !flags.tools.FIsEdgeDragging && !followsMouse)
        return;

    TPointF p;
    // An edge drag prefers the sticky point and falls back to the snapped mouse position. Without
    // an edge drag or a following marker, the rotation centre is used.
    if (flags.tools.FIsEdgeDragging)
        p = view.FStickyExists ? view.FStickyPoint : screenToWorld(scene_.view, view.FLastMousePos, scene_.snapSearch);
    else if (followsMouse)
        p = screenToWorld(scene_.view, view.FLastMousePos, scene_.snapSearch);
    else
        p = flags.tools.FRotationCenter;

    // While dragging, a blue 10-pixel ring surrounds the marker.
    if (flags.tools.FIsShapeDragging)
        canvas_.strokeEllipse(circleBounds(toScreen(p), 10), solid(kBlue, 3));
    if (scene_.options.FHighlightSnapTargets)
        drawSnapTargets(p);
}

void TRenderer::drawSnapTargets(TPointF)
{
}

void TRenderer::drawNotchPreview()
{
}

void TRenderer::drawScaleLegend()
{
    if (printing())
        return;
    const TViewState& view = scene_.view;
    const TDrawPalette& entry = scene_.pallet.entry(kScalePaletteIndex);
    // The step the grid and rulers use at this scale, even when neither has painted yet.
    const float millimetres = 10 * gridStepFor(scale());
    const float length = millimetres * scale();
    const float y = 10;
    const float x1 = canvas_.width() - 10;
    const float x0 = x1 - length;

    // A half-transparent backing rectangle, black in black-background mode and white otherwise,
    // keeps the bar and label readable over shapes.
    canvas_.fillRect({x0 - 3, y - 7, x1 + 3, y + 17}, view.FIsBlackBackgroundMode ? kBlack : kWhite, 0.5f);
    const TStroke pen{entry.color(), entry.FThickness, entry.FDash, 1};
    canvas_.strokeLine({x0, y}, {x1, y}, pen);
    canvas_.strokeLine({x0, y - 5}, {x0, y + 5}, pen);
    canvas_.strokeLine({x1, y - 5}, {x1, y + 5}, pen);
    const std::string label = legendLabel(millimetres);
    const TPointF size = canvas_.textSize(label, kLegendFontSize);
    canvas_.drawText({x0, y + 2, x1, y + 2 + size.y}, label, kLegendFontSize, entry.color(), TTextAlign::Center);
}

}  // namespace hw
