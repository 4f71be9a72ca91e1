/*
 * Places stitching holes with a pricking iron, either all round an outline in one click or press
 * by press along a row. A first click away from any open curve's end auto-pricks the single shape
 * under the mouse. A first click at such an end starts a row. Later clicks either walk the route
 * through the vertex network to the clicked point or press the iron's blades straight towards it.
 * count_ tracks the row: 0 is idle, 1 is at the origin, and higher values mean pressing.
 * updateNextHoleCount recomputes the press size and the offered points after each change, and
 * paintOverlay uses the same press() and routing as the clicks.
 */
#include "canvas/tools/stitch_tool.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "canvas/edit_transaction.h"
#include "canvas/hw_options.h"
#include "canvas/render_scene.h"
#include "canvas/renderer.h"
#include "canvas/status_readouts.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "common/dialogs.h"
#include "common/number_format.h"
#include "model/document_controller.h"
#include "model/draw_palette.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"
#include "stitching/path_connection.h"
#include "stitching/pricking_iron.h"

namespace hw {

namespace {

// The radio group shared by the three pitch modes. The listener enables the number box that
// belongs to the checked mode.
constexpr const char* kPitchModeGroup = "stitchPitchMode";
// The circle the next press reaches to.
constexpr TAlphaColor kReachCircleColor = 0xFFADFF2F;
constexpr float kReachCircleWidth = 0.8f;
// The ring round each offered point, pixels.
constexpr float kOfferedMarkRadius = 6;
constexpr float kOfferedMarkWidth = 1.5f;
constexpr float kPreviewDotRadius = 3;
constexpr float kPreviewDotOpacity = 0.6f;
constexpr float kPreviewOutlineWidth = 1.5f;
constexpr float kPreviewOutlineOpacity = 0.7f;

// Points the user sees as one: both coordinates equal at 0.01 mm.
bool samePoint(TPointF a, TPointF b)
{
    // Both sides are rounded with roundTo2 before they are compared, so 1.004 and 0.996 both
    // become 1.00 and match.
    return roundTo2(a.x) == roundTo2(b.x) && roundTo2(a.y) == roundTo2(b.y);
}

// The shapes whose crossings count: what the document's intersections are taken between.
bool crossable(const THW_Path& s)
{
    switch (s.FShapeType) {
    case TShapeKind::Line:
    case TShapeKind::Bezier:
    case TShapeKind::Arc:
    case TShapeKind::Ellipse:
    case TShapeKind::Dot:
        // Dimension lines never count, whatever their kind.
        return !s.FIsDimensionLine;
    default:
        return false;
    }
}

// Where the outline starts: a circle's path first moves to its centre, then to the outline.
std::optional<TPointF> firstOutlinePoint(const TPathData& path)
{
    // Returns the point before the first point that is not a MoveTo, which is where the first
    // drawn segment starts. A path with fewer than two points, or with only MoveTo points, gives
    // nothing.
    for (int i = 0; i + 1 < path.Count(); ++i)
        if (path.Points(i + 1).Kind != TPathPointKind::MoveTo)
            return path.Points(i).Point;
    return std::nullopt;
}

}  // namespace

TStitchTool::TStitchTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    TControls& c = ctx.controls();
    c.declareCheck("chkInverted", false);
    c.declareCheck("chkReduceOneBlade", true);
    c.declareRadio(kPitchModeGroup, "rbFixedPitch", false);
    c.declareNumber("nbFixedPitchLen", 4, 0.5, 1000);
    c.declareRadio(kPitchModeGroup, "rbAutoPitchAdjust", true);
    c.declareRadio(kPitchModeGroup, "rbSetNumOfHoles", false);
    c.declareNumber("nbNumOfStitchingHoles", 10, 3, 1000);
    // Both boxes start disabled to match the default radio, automatic pitch.
    c.setEnabled("nbFixedPitchLen", false);
    c.setEnabled("nbNumOfStitchingHoles", false);
    c.addListener([this](const std::string& name) {
        TControls& controls = ctx_.controls();
        if (name == "rbFixedPitch" || name == "rbSetNumOfHoles") {
            controls.setEnabled("nbFixedPitchLen", controls.checked("rbFixedPitch"));
            controls.setEnabled("nbNumOfStitchingHoles", controls.checked("rbSetNumOfHoles"));
        } else if (name == "nbFixedPitchLen") {
            // The box holds three decimals (10/3 is 3.333).
            const double pitch = controls.number(name);
            // A value already at three decimals is left alone. 3.3333 is written back as 3.333,
            // and 3.333 rounds to itself, so it is not written again.
            const double kept = std::round(pitch * 1000) / 1000;
            if (kept != pitch)
                controls.setNumber(name, kept);
        } else if (name == "chkReduceOneBlade") {
            // The reduce option changes how many holes the next press makes, so the count and the
            // offered points are recomputed.
            updateNextHoleCount();
            ctx_.requestRepaint();
        } else if (name == "chkInverted") {
            ctx_.requestRepaint();
        }
    });
}

TStitchTool::Step TStitchTool::step() const
{
    // 0 maps to Idle, 1 to Origin, and 2 or more to Pressing. A negative count also gives Idle.
    return count_ < 1 ? Step::Idle : count_ == 1 ? Step::Origin : Step::Pressing;
}

bool TStitchTool::stepBack()
{
    // This abandons the whole row, not one press: any count above zero goes straight back to Idle,
    // and holes already placed stay.
    if (count_ == 0)
        return false;
    count_ = 0;
    candidates_.clear();
    return true;
}

void TStitchTool::enter()
{
    // Choosing the tool (again) starts afresh.
    count_ = 0;
    candidates_.clear();
    updateNextHoleCount();
}

void TStitchTool::leave()
{
    TDrawingTool::leave();
    count_ = 0;
    candidates_.clear();
}

bool TStitchTool::mouseMove(const TMouseEvent& e)
{
    // The press follows the mouse while a row is under way.
    return TDrawingTool::mouseMove(e) || step() != Step::Idle;
}

double TStitchTool::ironPitch() const
{
    // With no iron the pitch is 0. updateNextHoleCount then offers no points, and press() puts
    // every position on the last point.
    return ctx_.prickingIron() ? ctx_.prickingIron()->FPitch : 0.0;
}

double TStitchTool::workingPitch() const
{
    // Read whatever the pitch mode is. The press code also uses it to size each hole and, through
    // half of it, to tell whether a hole is already there.
    return ctx_.controls().number("nbFixedPitchLen");
}

TPitchSettings TStitchTool::pitchSettings() const
{
    const TControls& c = ctx_.controls();
    const THW_Options& o = ctx_.options();
    TPitchSettings s;
    s.mode = c.checked("rbFixedPitch")      ? TPitchSettings::Mode::Fixed
             : c.checked("rbSetNumOfHoles") ? TPitchSettings::Mode::SetNumberOfHoles
                                            : TPitchSettings::Mode::Auto;
    s.fixedPitch = workingPitch();
    // Rounded to the nearest whole number, so 10.6 gives 11 holes.
    s.numberOfHoles = static_cast<int>(std::lround(c.number("nbNumOfStitchingHoles")));
    s.precision = o.FAutoPitchPrecision;
    s.steps = o.FAutoPitchSteps;
    s.stopGap = o.FAutoPitchStopGap;
    s.forceFitLastPrick = o.FForceFitLastPrick;
    return s;
}

TStitchContext TStitchTool::context()
{
    return TStitchContext{ctx_.document(), ctx_.prickingIron(), ctx_.controls().checked("chkInverted"),
                          ctx_.lastStitch(), ctx_.palette().entryPen(kStitchingHolePaletteIndex)};
}

void TStitchTool::holesPlaced()
{
    // The placement put its holes into the document with their intersections.
    TEdit edit = ctx_.edit();
    // The placement wrote the document directly, so the edit records it as a wholesale change.
    edit.changedWholesale();
}

bool TStitchTool::keyDown(const TKeyEvent& e)
{
    if (TDrawingTool::keyDown(e))
        return true;
    // Shift itself, Escape and deleting keep their meaning.
    if (!e.shift.shift || e.key == vkShift || e.key == vkEscape || e.key == vkDelete || e.key == vkBack)
        return false;
    ctx_.requestRepaint();
    return true;
}

// --- clicks ---

bool TStitchTool::click(TPointF p, const TMouseEvent& e)
{
    // Without an iron, or with no blade, the tool takes no click.
    if (!ctx_.prickingIron() || ctx_.bladeCount() < 1)
        return false;
    // The snapped point p places the holes. The raw mouse position goes along for the
    // auto-pricking hit test.
    return handleStitchClick(p, screenToWorld(ctx_.view(), e.pos), e.shift.shift);
}

bool TStitchTool::handleStitchClick(TPointF p, TPointF mouse, bool shift)
{
    int& count = count_;
    // Before a row starts, a click that is not at an open curve's end auto-pricks instead, using
    // the raw mouse position.
    if (count < 1 && !atShapeEnd(p))
        return autoPrick(mouse);
    const std::optional<TRoute> route = count >= 1 ? routeTo(p) : std::nullopt;
    // A row takes only the offered points and the points the route reaches.
    if (count >= 1 && !route && !isCandidate(p))
        return true;

    ++count;
    if (count == 1) {
        // The first accepted click sets the origin and the last position but makes no hole.
        FStitchRealOrigin = p;
        FStitchRealLastPos = p;
        // The row may start in a hole made before.
        FSkipFirstStitch = findHoleNear(ctx_.document(), p, workingPitch() / 2) != nullptr;
    } else {
        // The skip lasts only for the first press of a single-blade iron. A multi-blade iron, or
        // any later press, clears it.
        if (ctx_.bladeCount() > 1 || count > 2)
            FSkipFirstStitch = false;
        // A route fills the rest and ends the row, while a straight press leaves the row open for
        // the next click.
        if (route)
            placeRoute(*route, p);
        else if (placeNextPress(p, shift))
            holesPlaced();
    }
    // The offered points are cleared and then recomputed around the new last position.
    candidates_.clear();
    updateNextHoleCount();
    return true;
}

bool TStitchTool::atShapeEnd(TPointF p) const
{
    for (const auto& s : ctx_.shapes()) {
        if (!isOpenCurve(s->FShapeType))
            continue;
        // Only open curves count, and an end within kConnectionTolerance of p is enough.
        if (distanceBetween(s->FStartPt, p) <= kConnectionTolerance ||
            distanceBetween(s->FEndPt, p) <= kConnectionTolerance)
            return true;
    }
    return false;
}

bool TStitchTool::isCandidate(TPointF p) const
{
    for (const TPointF c : candidates_)
        if (samePoint(c, p))
            return true;
    return false;
}

std::optional<TStitchTool::TRoute> TStitchTool::routeTo(TPointF p) const
{
    // The network is built afresh from the current shapes and intersections for each query.
    TVertexNetwork network(ctx_.shapes(), ctx_.document().FIntersections);
    if (!network.dpConnect(FStitchRealOrigin, p))
        return std::nullopt;
    const TRouteVertex* vertex = network.GetVertex(p);
    if (!vertex)
        return std::nullopt;
    // A vertex no route reaches has nothing to walk along.
    TRoute route{network.getActualPathList(vertex), vertex->FMinDist};
    if (route.shapes.empty())
        return std::nullopt;
    return route;
}

bool TStitchTool::autoPrick(TPointF mouse)
{
    const std::vector<THW_Path*> hits = ctx_.hitTest(mouse, false, false, false, false);
    // Exactly one shape must be under the mouse. Both none and several overlapping shapes do
    // nothing.
    if (hits.size() != 1)
        return false;
    THW_Path& shape = *hits.front();
    std::vector<THW_Path*> outline;
    TPointF start;
    // An ellipse is its own outline, starting where its path first draws. An open curve gathers
    // the closed outline it belongs to and starts at its own start point. Any other kind leaves
    // the outline empty and fails.
    if (shape.FShapeType == TShapeKind::Ellipse) {
        const std::optional<TPointF> first = firstOutlinePoint(shape.FData);
        if (!first)
            return false;
        outline.push_back(&shape);
        start = *first;
    } else if (isOpenCurve(shape.FShapeType)) {
        outline = collectClosedOutline(ctx_.shapes(), shape);
        start = shape.FStartPt;
    }
    if (outline.empty())
        return false;

    TPrickResult result;
    {
        const TBusyScope busy = ctx_.busy();
        TStitchContext ctx = context();
        result = autoPrickOutline(ctx, outline, start, pitchSettings());
    }
    holesPlaced();
    // Once the outline is pricked, the tool switches to Select.
    ctx_.chooseTool(TToolId::Select);
    // A ring that closes evenly ends with a position on its first hole, which is no hole of its
    // own.
    const bool closedOnStart = result.positions > 1 && result.gap < result.pitch / 2;
    showPlacementReadouts(result.positions - (closedOnStart ? 1 : 0), "AutoPitch", result.pitch);
    return true;
}

void TStitchTool::showPlacementReadouts(int positions, const char* pitchKey, double pitch)
{
    TSelectionReadouts& r = ctx_.readouts();
    r.lblNumOfStitches = ctx_.translate("#ofAutoPricks") + formatInt(positions) + "  ";
    r.lblLength = ctx_.translate(pitchKey) + formatFixed(pitch, 3) + "mm  ";
}

// --- presses ---

TStitchTool::TPress TStitchTool::press(bool preview, TPointF to, bool shift) const
{
    TPress result;
    const int count = count_;
    const int n = ctx_.bladeCount();
    const TPointF p0 = FStitchRealLastPos;
    // The direction runs from the last position towards the mouse and gives both the unit step and
    // the iron's rotation.
    result.direction = directionAngle(preview && count == 1 ? FStitchRealOrigin : p0, to);

    int a = 1;
    int b = n;
    if (n == 1) {
        if (preview)
            a = b = count < 2 ? 0 : 1;
        else if (count <= 2)
            a = 0;
        else
            a = b = 1;
    } else if ((preview && count == 1) || (!preview && count == 2)) {
        a = 0;
        b = n - 1;
    }
    // Shift, or a row started in an old hole, moves the first blade used on by one.
    if (shift || FSkipFirstStitch)
        ++a;
    result.first = a;
    result.last = b;

    const double step = ironPitch();
    const TPointF u = result.direction.unit;
    // The positions run from index 0 at the last position to FNextHoleCnt+1, one iron pitch apart.
    // The extra one is where the following press begins.
    for (int i = 0; i <= FNextHoleCnt + 1; ++i) {
        const double along = i * step;
        result.positions.push_back({static_cast<float>(p0.x + along * u.x), static_cast<float>(p0.y + along * u.y)});
    }
    return result;
}

bool TStitchTool::placeNextPress(TPointF to, bool shift)
{
    const TPress next = press(false, to, shift);
    const double x = workingPitch();
    TStitchContext ctx = context();
    bool made = false;
    for (int i = 0; i <= FNextHoleCnt; ++i) {
        const TPointF at = next.positions[static_cast<size_t>(i)];
        // Only indexes from first to last get holes, and none gets one where a hole already lies
        // within half the working pitch. The last position advances to each hole that is made.
        if (i >= next.first && i <= next.last && !findHoleNear(ctx_.document(), at, x / 2)) {
            addHole(ctx, at, next.direction.rotation, x);
            FStitchRealLastPos = at;
            made = true;
        }
        // FStitchNextPos ends up one position past the last index, whether or not a hole was made.
        FStitchNextPos = next.positions[static_cast<size_t>(i) + 1];
        FStitchLastDirection = next.direction.unit;
    }
    return made;
}

void TStitchTool::placeRoute(const TRoute& route, TPointF target)
{
    const TPitchSettings settings = pitchSettings();
    TRouteResult result;
    {
        const TBusyScope busy = ctx_.busy();
        TStitchContext ctx = context();
        result = placeAlongRoute(ctx, route.shapes, route.length, FStitchRealLastPos, target, settings);
    }
    // The placement may report an endless loop. The holes it did place are still recorded below.
    if (result.endlessLoop)
        ctx_.dialogs().showMessage(ctx_.translate("endlessloop"));
    // A route ends the row, so the count goes back to 0.
    count_ = 0;
    candidates_.clear();
    holesPlaced();
    // In fixed mode the readout shows the estimated best pitch; in the other modes it shows the
    // automatic pitch used.
    if (settings.mode == TPitchSettings::Mode::Fixed)
        showPlacementReadouts(result.positions, "EstimatedBestPitch", result.startEstimate);
    else
        showPlacementReadouts(result.positions, "AutoPitch", result.bestEstimate);
    ctx_.requestRepaint();
}

void TStitchTool::updateNextHoleCount()
{
    const int n = ctx_.bladeCount();
    // A 4-blade iron presses 3 holes at the origin press or with chkReduceOneBlade checked, and 4
    // otherwise. A single blade always presses 1, and no blades gives 0.
    if (n < 2)
        FNextHoleCnt = n;
    else if (count_ == 1 || ctx_.controls().checked("chkReduceOneBlade"))
        FNextHoleCnt = n - 1;
    else
        FNextHoleCnt = n;

    // Only a row under way offers points: outside one they would be snap targets around a spot
    // nothing refers to any more.
    std::vector<TPointF>& points = candidates_;
    points.clear();
    const double r = ironPitch();
    // With no row, or with a pitch that is not positive, no points are offered; !(r > 0) also
    // catches a NaN pitch.
    if (count_ < 1 || !(r > 0))
        return;
    THW_Path circle(0, 0, 1, TStrokeDash::Solid, -1);
    // The offered points are where this circle round the last position crosses crossable shapes on
    // visible layers.
    circle.drawEllipsePath(FStitchRealLastPos, static_cast<float>(2 * r), static_cast<float>(2 * r));
    TShapeList& shapes = ctx_.shapes();
    for (int i = 0; i < shapes.Count(); ++i) {
        THW_Path* s = shapes[i];
        if (!crossable(*s) || !shapes.layerVisible(s->FLayerID))
            continue;
        for (const auto& crossing : calcPairIntersections(&circle, s))
            points.push_back(crossing->FPoint);
    }
}

// --- preview ---

void TStitchTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (step() == Step::Idle || !ctx_.prickingIron())
        return;
    const TViewState& view = scene.view;
    const TPointF mouse = mouseWorld();

    // The route a click here would fill.
    TVertexNetwork network(scene.shapes(), scene.document.FIntersections);
    bool walksRoute = false;
    if (network.dpConnect(FStitchRealOrigin, mouse)) {
        if (const TRouteVertex* vertex = network.GetVertex(mouse)) {
            const TStroke routePen{view.FStrokeDefs.RulerPathColor, view.FStrokeDefs.SelectionThickness,
                                   TStrokeDash::Solid, 1.0f};
            for (const TJointInfo* joint : network.routeJoints(vertex))
                if (const std::unique_ptr<THW_Path> piece = joint->getActualPath())
                    canvas.strokePath(worldToScreen(view, piece->FData), routePen);
            // A route is walked only when its path list is not empty, the same test routeTo makes,
            // so the preview and the click agree.
            walksRoute = !network.getActualPathList(vertex).empty();
        }
    }

    // The radius in pixels is FNextHoleCnt pitches times FScale.x; 3 holes at 4 mm with a scale of
    // 2 gives 24 px.
    const float reach = static_cast<float>(FNextHoleCnt * ironPitch()) * view.FScale.x;
    const TPointF centre = worldToScreen(view, FStitchRealLastPos);
    canvas.strokeEllipse({centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach},
                         {kReachCircleColor, kReachCircleWidth, TStrokeDash::Solid, 1.0f});
    // The points a click may take next, so that the hand knows where to go before it gets there.
    for (const TPointF offered : candidates_) {
        const TPointF c = worldToScreen(view, offered);
        canvas.strokeEllipse({c.x - kOfferedMarkRadius, c.y - kOfferedMarkRadius, c.x + kOfferedMarkRadius,
                              c.y + kOfferedMarkRadius},
                             {kReachCircleColor, kOfferedMarkWidth, TStrokeDash::Solid, 1.0f});
    }
    // A click here walks the route instead of pressing straight towards the mouse: holes shown
    // off the seam would tell the user otherwise.
    if (walksRoute)
        return;

    const TPress next = press(true, mouse, view.FLastShiftState.shift);
    const TAlphaColor colour = scene.pallet.entry(kStitchingHolePaletteIndex).color();
    const bool inverted = scene.controls.checked("chkInverted");
    // This is the same index range placeNextPress uses, so the dots sit where holes would go. Each
    // outline is a scratch path that never enters the document.
    for (int i = 0; i <= FNextHoleCnt; ++i) {
        if (i < next.first || i > next.last)
            continue;
        const TPointF at = next.positions[static_cast<size_t>(i)];
        THW_Path hole(kStitchingHolePaletteIndex, colour, 1, TStrokeDash::Solid, -1);
        createStitchPath(hole, at, inverted, ctx_.prickingIron(), next.direction.rotation, 0);
        const TPointF c = worldToScreen(view, at);
        canvas.fillEllipse({c.x - kPreviewDotRadius, c.y - kPreviewDotRadius, c.x + kPreviewDotRadius,
                            c.y + kPreviewDotRadius},
                           colour, kPreviewDotOpacity);
        canvas.strokePath(worldToScreen(view, hole.FData),
                          {colour, kPreviewOutlineWidth, TStrokeDash::Solid, kPreviewOutlineOpacity});
    }
}

}  // namespace hw
