/*
 * Paints the background grid, the two edge rulers and the measuring ruler onto a TCanvas2D from
 * the view state. Grid and edge rulers share forEachLine, which walks the multiples of
 * gridStepFor(scale) across the visible world range and tells each line's place in its group of
 * ten, and linePen, which turns that place into a pen; ruler ticks and labels follow the same
 * grouping. The measuring ruler is done in two steps: the TRenderScene overload gathers start,
 * end, colour, caption and the route along the document's shapes into a TMeasuringRulerPicture,
 * and the view overload draws that picture.
 */
#include "canvas/grid_and_rulers.h"

#include <cmath>
#include <numbers>

#include "canvas/render_scene.h"
#include "model/document_controller.h"
#include "canvas/view.h"
#include "common/number_format.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "stitching/path_connection.h"

namespace hw {

namespace {

constexpr float kGridOpacity = 0.4f;
constexpr TAlphaColor kMarkerColor = 0xFFFFFF00;
constexpr TAlphaColor kSelectionBandColor = 0xFF0000FF;
constexpr float kSelectionBandOpacity = 0.6f;
constexpr float kSelectionBandDepth = 10.0f;
constexpr float kRulerFontSize = 15.0f;
// Half-way labels keep this distance (pixels) from the previous label so they do not collide.
constexpr float kLabelSpacing = 40.0f;
// Least free space between two ruler labels, pixels.
constexpr float kLabelGap = 4.0f;
constexpr float kMeasureFontSize = 30.0f;
constexpr float kRouteFontSize = 25.0f;
// A view so far out that the lines would be this many is not worth drawing line by line.
constexpr long long kMaxLines = 100000;

// The pen of the i-th line after a major one: majors strongest, the half-way line next.
TStroke linePen(TAlphaColor color, int i)
{
    if (i == 0)
        return {color, 1.0f, TStrokeDash::Solid, kGridOpacity};
    if (i == 5)
        return {color, 0.75f, TStrokeDash::Solid, kGridOpacity};
    return {color, 0.5f, TStrokeDash::Dash, kGridOpacity};
}

// Calls visit(value, i) for the multiples of step from one major step before `first` through
// `last`, where i counts 0 to 9 from a major (10 steps) multiple.
template <class Visit>
void forEachLine(double first, double last, double step, Visit&& visit)
{
    const double major = 10 * step;
    // Non-finite bounds, a step that is not positive (NaN included) or a quotient too large to
    // index draw nothing.
    if (!std::isfinite(first) || !std::isfinite(last) || !(step > 0) || std::fabs(first / major) > 1e12)
        return;
    // Rounds first / major to the nearest major index and steps back one major, so the start
    // always lies below first; times 10 to count in steps. Example: first 23, step 1: 2.3 rounds
    // to 2, minus 1 gives 1, so index 10 and the walk starts at world 10.
    const long long firstIndex = (std::llround(std::nearbyint(first / major)) - 1) * 10;
    // Steps from the start to last; with the example and last 47, span is 37.
    const double span = (last - static_cast<double>(firstIndex) * step) / step;
    if (!(span >= 0) || span > static_cast<double>(kMaxLines))
        return;
    const auto count = static_cast<long long>(std::floor(span + 1e-6)) + 1;
    for (long long k = 0; k < count; ++k)
        visit(static_cast<double>(firstIndex + k) * step, static_cast<int>(k % 10));
}

float along(TPointF p, TRulerAxis axis)
{
    return axis == TRulerAxis::X ? p.x : p.y;
}

// Whole numbers without decimals, others with one.
std::string rulerLabel(double v)
{
    const double whole = std::nearbyint(v);
    // The tolerance lets a value such as 2.9999999 from float arithmetic print as the whole number
    // 3.
    if (std::fabs(v - whole) < 1e-6)
        return formatInt(std::llround(whole));
    return formatFixed(v, 1);
}

}  // namespace

void drawGrid(TCanvas2D& canvas, const TViewState& view)
{
    const float w = canvas.width();
    const float h = canvas.height();
    const TPointF tl = screenToWorld(view, {0, 0});
    const TPointF br = screenToWorld(view, {w - 1, h - 1});
    // The x scale sets the spacing on both axes.
    const float step = gridStepFor(view.FScale.x);

    forEachLine(tl.x, br.x, step, [&](double x, int i) {
        const float sx = worldToScreen(view, {static_cast<float>(x), 0}).x;
        canvas.strokeLine({sx, 0}, {sx, h - 1}, linePen(view.gridColor, i));
    });
    forEachLine(tl.y, br.y, step, [&](double y, int i) {
        const float sy = worldToScreen(view, {0, static_cast<float>(y)}).y;
        canvas.strokeLine({0, sy}, {w - 1, sy}, linePen(view.gridColor, i));
    });
}

void drawEdgeRuler(TCanvas2D& canvas, const TViewState& view, TRulerAxis axis,
                   const std::vector<TPointF>& clickedPoints)
{
    const bool isX = axis == TRulerAxis::X;
    // The X ruler is as thick as its canvas is high and as long as it is wide; the Y ruler swaps
    // the two.
    const float thickness = isX ? canvas.height() : canvas.width();
    const float length = isX ? canvas.width() : canvas.height();
    canvas.clear(view.rulerBackgroundColor);

    // The marker follows the sticky point when there is one, else the last mouse position, both in
    // screen pixels.
    const TPointF marker = view.FStickyExists ? worldToScreen(view, view.FStickyPoint) : view.FLastMousePos;
    const float step = gridStepFor(view.FScale.x);

    // Labels count from the first clicked point of a drawing tool, else from the selection's
    // near edge, so sizes can be read off directly.
    float origin = 0;
    if (!clickedPoints.empty()) {
        origin = along(clickedPoints.front(), axis);
    } else if (view.FSelectionCount > 0) {
        const TRectF& b = view.FSelectedBoundary;
        const TPointF from = worldToScreen(view, b.topLeft());
        const TPointF to = worldToScreen(view, b.bottomRight());
        // origin is in world units; the band spans the selection's screen extent in a strip
        // kSelectionBandDepth deep at the ruler's far side (thickness - 10 to thickness - 1).
        origin = isX ? b.Left : b.Top;
        const TRectF band = isX ? TRectF(from.x, thickness - kSelectionBandDepth, to.x, thickness - 1)
                                : TRectF(thickness - kSelectionBandDepth, from.y, thickness - 1, to.y);
        canvas.fillRect(band, kSelectionBandColor, kSelectionBandOpacity);
    }

    const float m = along(marker, axis);
    const TStroke markerPen{kMarkerColor, 2.0f, TStrokeDash::Solid, 1.0f};
    if (isX)
        canvas.strokeLine({m, 0}, {m, thickness}, markerPen);
    else
        canvas.strokeLine({0, m}, {thickness, m}, markerPen);

    // first and last are measured from origin, so lines fall at multiples of step from origin, not
    // from world zero, and labels read distances from it.
    const double first = along(screenToWorld(view, {0, 0}), axis) - origin;
    const TPointF endPixel = isX ? TPointF(length - 1, 0) : TPointF(0, length - 1);
    const double last = along(screenToWorld(view, endPixel), axis) - origin;
    bool anyLabel = false;
    float lastLabel = 0;     // position of the last label's tick
    float lastLabelEnd = 0;  // where its text ends along the ruler
    forEachLine(first, last, step, [&](double v, int i) {
        const auto world = static_cast<float>(origin + v);
        // The world value goes into both coordinates so one conversion serves either axis.
        const float pos = along(worldToScreen(view, {world, world}), axis);
        // Full thickness at majors, a third at half-way lines, a fifth otherwise: with thickness
        // 25, ticks of 25, about 8.3 and 5 pixels.
        const float tick = i == 0 ? thickness : i == 5 ? thickness / 3 : thickness / 5;
        const TStroke pen = linePen(view.gridColor, i);
        if (isX)
            canvas.strokeLine({pos, thickness}, {pos, thickness - tick}, pen);
        else
            canvas.strokeLine({thickness, pos}, {thickness - tick, pos}, pen);

        // Only majors and half-way lines can get a label; a half-way one is dropped within
        // kLabelSpacing pixels after the last label drawn.
        if (i != 0 && (i != 5 || (anyLabel && pos - lastLabel <= kLabelSpacing)))
            return;
        const std::string text = rulerLabel(v);
        const TPointF size = canvas.textSize(text, kRulerFontSize);
        // Checked after measuring the text, so a major label whose left half would come within
        // kLabelGap of the previous label's end is dropped too.
        if (anyLabel && pos - size.x / 2 < lastLabelEnd + kLabelGap)
            return;
        // The labels take the tick colour in both modes: white text on the light ruler of the
        // white background would not be readable.
        if (isX)
            canvas.drawText({pos - size.x / 2, 0, pos + size.x / 2, size.y}, text, kRulerFontSize, view.gridColor,
                            TTextAlign::Center);
        else
            canvas.drawText({0, pos - size.x / 2, thickness, pos + size.x / 2}, text, kRulerFontSize, view.gridColor,
                            TTextAlign::Center, true);
        // The last-label state moves only when a label is actually drawn.
        anyLabel = true;
        lastLabel = pos;
        lastLabelEnd = pos + size.x / 2;
    });
}

TMeasuringRoute findMeasuringRoute(const TShapeList& shapes, const TIntersections& intersections, TPointF start,
                                   TPointF end)
{
    TMeasuringRoute route;
    TVertexNetwork network(shapes, intersections);
    // length needs both a successful connection and an end vertex.
    if (network.dpConnect(start, end) && network.FEndVertex)
        route.length = network.FEndVertex->FMinDist;
    // The joints are gathered separately from length: a vertex at `end` is enough, and pieces with
    // no actual path are skipped.
    if (const TRouteVertex* target = network.GetVertex(end)) {
        for (const TJointInfo* joint : network.routeJoints(target))
            if (const std::unique_ptr<THW_Path> piece = joint->getActualPath())
                route.joints.push_back(piece->FData);
    }
    return route;
}

void drawMeasuringRuler(TCanvas2D& canvas, const TViewState& view, const TMeasuringRulerPicture& picture)
{
    const TPointF s = picture.start;
    const double dx = static_cast<double>(picture.end.x) - s.x;
    const double dy = static_cast<double>(picture.end.y) - s.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Non-finite coordinates give a non-finite length, and nothing is drawn.
    if (!std::isfinite(length))
        return;
    double angle;
    // A vertical ruler points at 90 (down the y axis) or 270; a zero-length one, with dy also 0,
    // takes 270.
    if (dx == 0)
        angle = dy > 0 ? 90 : 270;
    else
        angle = std::atan2(dy, dx) * 180 / std::numbers::pi;

    const TPointF mouse = view.FLastMousePos;
    const std::string text = formatFixed(length, 2) + "mm";
    const TPointF textSize = canvas.textSize(text, kMeasureFontSize);
    // The length text sits 20 pixels right of the mouse; the route text below it 40 pixels lower.
    canvas.drawText({mouse.x + 20, mouse.y, mouse.x + 20 + textSize.x, mouse.y + textSize.y}, text,
                    kMeasureFontSize, picture.color, TTextAlign::Leading);
    if (picture.route.length) {
        const std::string routeText = "(" + picture.totalLengthCaption + formatFixed(*picture.route.length, 2) + "mm)";
        const TPointF routeSize = canvas.textSize(routeText, kRouteFontSize);
        canvas.drawText({mouse.x + 20, mouse.y + 40, mouse.x + 20 + routeSize.x, mouse.y + 40 + routeSize.y},
                        routeText, kRouteFontSize, picture.color, TTextAlign::Leading);
    }
    const TStroke routePen{view.FStrokeDefs.RulerPathColor, view.FStrokeDefs.SelectionThickness, TStrokeDash::Solid,
                           1.0f};
    for (const TPathData& joint : picture.route.joints)
        canvas.strokePath(worldToScreen(view, joint), routePen);

    // Millimetre marks along +x from the origin, then laid along the ruler.
    const int extent = length < 150 ? 150 : (static_cast<int>(length / 10) + 1) * 10;
    TPathData marks;
    marks.reserve(static_cast<size_t>(extent + 1) * 2);
    for (int i = 0; i <= extent; ++i) {
        // Marks 6 deep every 10, 3 every 5, 1.5 otherwise, drawn towards negative y.
        const float depth = i % 10 == 0 ? 6.0f : i % 5 == 0 ? 3.0f : 1.5f;
        marks.MoveTo({static_cast<float>(i), 0});
        marks.LineTo({static_cast<float>(i), -depth});
    }
    TMatrix m;
    if (angle != 0)
        m = TMatrix::rotation(angle * std::numbers::pi / 180);
    const TPointF at = worldToScreen(view, s);
    // The marks are built at the origin in millimetres, so the rotation turns them about the
    // start, the view scale maps millimetres to pixels and the translation places their origin at
    // the start's screen point.
    m = m * TMatrix::scaling(view.FScale.x, view.FScale.y) * TMatrix::translation(at.x, at.y);
    marks.ApplyMatrix(m);
    canvas.strokePath(marks, {view.FStrokeDefs.RulerColor, view.FStrokeDefs.RulerThickness, TStrokeDash::Solid, 1.0f});
}

TPointF measuringRulerEnd(const TRenderScene& scene)
{
    const TViewState& view = scene.view;
    const TPointF s = view.FRulerRealSt;
    // Shift wins over a sticky point.
    if (view.FLastShiftState.shift) {
        TPointF e = screenToWorld(view, view.FLastMousePos, scene.snapSearch);
        // The smaller offset is zeroed: from start (0, 0), a snapped (10, 3) becomes (10, 0);
        // equal offsets keep the vertical.
        if (std::fabs(e.y - s.y) < std::fabs(e.x - s.x))
            e.y = s.y;
        else
            e.x = s.x;
        return e;
    }
    // The sticky point is taken as it stands, with no snapping.
    if (view.FStickyExists)
        return view.FStickyPoint;
    return screenToWorld(view, view.FLastMousePos, scene.snapSearch);
}

void drawMeasuringRuler(TCanvas2D& canvas, const TRenderScene& scene)
{
    TMeasuringRulerPicture picture;
    picture.start = scene.view.FRulerRealSt;
    picture.end = measuringRulerEnd(scene);
    // The text takes the colour of the palette entry at kScalePaletteIndex.
    picture.color = scene.pallet.entry(kScalePaletteIndex).color();
    picture.route = findMeasuringRoute(scene.shapes(), scene.document.FIntersections, picture.start, picture.end);
    picture.totalLengthCaption = scene.translate("TotalLen");
    drawMeasuringRuler(canvas, scene.view, picture);
}

}  // namespace hw
