/*
 * Implements the trim tool's two modes. A plain click takes the nearest hit shape and accepts only
 * lines, Béziers, arcs and round circles. The cutting model then removes the piece between the
 * intersections around the click, and the shape is replaced by what remains. In notch mode the
 * first click stores a point on an outline in the tool's point list. The second click adds two arm
 * lines from a notch geometry and shortens each arm to the outline it reaches. paintOverlay
 * previews that geometry while the mouse gives the second point. The mode flag lives in the shared
 * previews, and a listener keeps it in step with the check box.
 */
#include "canvas/tools/trim_tool.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "canvas/edit_transaction.h"
#include "canvas/hw_options.h"
#include "canvas/render_flags.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "model/document_controller.h"
#include "model/ellipse_beziers.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_cutting.h"

namespace hw {

namespace {

// The first notch click must lie this close (mm) to the outline it hits.
constexpr float kNotchEdgeReach = 0.5f;
// Overlay strokes: this one for the depth line from the edge point to the tip, the next for the
// two arms.
constexpr TAlphaColor kNotchDepthColor = 0xFF0000FF;
constexpr TAlphaColor kNotchArmColor = 0xFFFFFF00;

}  // namespace

TTrimTool::TTrimTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    TControls& c = ctx.controls();
    c.declareCheck("chkTrim_NotchMode", false);
    c.declareNumber("nbNotchDepth", ctx.options().FNotchDepth, 0.5, 1000);
    c.declareNumber("nbNotchAngle", ctx.options().FNotchAngle, 5, 120);
    // chkTrim_NotchModeChange: the mode follows the box, whoever changes it.
    c.addListener([this](const std::string& name) {
        if (name != "chkTrim_NotchMode")
            return;
        ctx_.previews().FIsNotchMode = ctx_.controls().checked("chkTrim_NotchMode");
        ctx_.requestRepaint();
    });
}

void TTrimTool::enter()
{
    // Entering always starts in plain trim mode, with no half-made notch and nothing selected. The
    // flag is written directly as well as through the box.
    ctx_.controls().setChecked("chkTrim_NotchMode", false);
    ctx_.previews().FIsNotchMode = false;
    points().clear();
    ctx_.deselectAll();
}

bool TTrimTool::notchMode() const
{
    return ctx_.previews().FIsNotchMode;
}

TTrimTool::Step TTrimTool::step() const
{
    // The step is derived, not stored. In notch mode, no stored point means the tool waits for the
    // edge; one stored point means it waits for the side.
    if (!notchMode())
        return Step::Trimming;
    return points().empty() ? Step::NotchEdge : Step::NotchSide;
}

bool TTrimTool::click(TPointF p, const TMouseEvent&)
{
    // The scope's destructor clears the busy cursor when the click returns, whichever path it
    // takes.
    const TBusyScope busy = ctx_.busy();
    if (notchMode())
        notchAt(p);
    else
        trimShapeAt(p);
    // A click that finds nothing to cut selects nothing either.
    return true;
}

void TTrimTool::refuse(const char* key)
{
    ctx_.dialogs().showMessage(ctx_.translate(key));
}

bool TTrimTool::trimShapeAt(TPointF p)
{
    // Only the nearest hit is asked for, on the current layer and without insides, and only the
    // front one is used.
    const std::vector<THW_Path*> hits = ctx_.hitTest(p, false, false, false, true);
    if (hits.empty())
        return false;
    THW_Path& s = *hits.front();
    const bool circle = isCircleShape(s);
    if (s.FShapeType != TShapeKind::Line && s.FShapeType != TShapeKind::Bezier && s.FShapeType != TShapeKind::Arc &&
        !circle) {
        refuse("TrimmingNotSupported");
        return false;
    }
    // Width and height are compared exactly: any difference makes the circle an oval, which is
    // refused with a message.
    if (circle && s.FWidth != s.FHeight) {
        refuse("OvalTrimmingNotSupported");
        return false;
    }
    const int mandala = s.FMandalaID;
    // Mandala copies may have been made without their intersections.
    if (mandala > 0)
        ctx_.edit().remeasure(s);
    // The cut points are the document's recorded intersections on this shape. When no piece is
    // found around p, the function returns before any edit opens, so nothing changes.
    const std::vector<TPointF> points = intersectionPointsOf(ctx_.document().FIntersections, s);

    std::optional<TShapeCut> cut = cutAwayPieceAt(s, p, points);
    if (!cut)
        return false;
    // This edit stays open across the inner one and the mandala update, so the cut and the mandala
    // rebuild belong to the same edit.
    TEdit edit = ctx_.edit();
    THW_Path* kept = nullptr;
    std::vector<THW_Path*> added;
    {
        // Done before the mandala is made again from the pieces.
        TEdit cutting = ctx_.edit();
        // kept stays null when the shape is removed, and mandalaMemberTrimmed then gets only the
        // added pieces.
        if (cut->keptCurve) {
            // A curve's first piece stays in the shape itself.
            cutting.changing(s);
            setBezier(s, *cut->keptCurve);
            kept = &s;
        } else {
            cutting.remove({&s});
        }
        for (auto& piece : cut->pieces)
            added.push_back(cutting.add(std::move(piece)));
    }
    if (mandala > 0)
        ctx_.mandalaMemberTrimmed(edit, mandala, kept, added);
    return true;
}

THW_Path* TTrimTool::splitBezierAt(THW_Path& shape, TPointF pt)
{
    // Only Béziers are split. An unusable point returns null before any edit opens.
    if (shape.FShapeType != TShapeKind::Bezier)
        return nullptr;
    const std::optional<TBezierHalves> halves = splitBezierCurve(controlPolygon(shape), pt);
    if (!halves)
        return nullptr;
    TEdit edit = ctx_.edit();
    edit.changing(shape);
    setBezier(shape, halves->first);
    // The second half is built from the original, given a fresh id and the original's selected
    // state, and added on the original's layer.
    auto second = bezierPieceOf(shape, halves->second);
    second->updateId(ctx_.document().newId());
    second->FSelected = shape.FSelected;
    return edit.add(std::move(second), shape.FLayerID);
}

bool TTrimTool::notchAt(TPointF p)
{
    // The first click is stored only if it lies within kNotchEdgeReach mm of the nearest hit
    // outline. Otherwise the tool keeps waiting for the edge.
    if (points().empty()) {
        const std::vector<THW_Path*> hits = ctx_.hitTest(p, false, false, false, true);
        int interval = -1;
        if (hits.empty() || !hits.front()->isOnPath(p, interval, kNotchEdgeReach))
            return false;
        points().push_back(p);
        ctx_.requestRepaint();
        return true;
    }
    // The stored point is taken before the notch is tried, so even a failed notch returns the tool
    // to waiting for an edge.
    const TPointF first = points().front();
    points().clear();
    // This outer edit wraps createNotch's nested edits and is committed explicitly, so the arms
    // and their shortening are one edit.
    TEdit edit = ctx_.edit();
    const bool created = createNotch(first, p);
    edit.commit();
    ctx_.requestRepaint();
    return created;
}

bool TTrimTool::createNotch(TPointF first, TPointF second)
{
    // With no shape under the edge point, nothing is added.
    if (ctx_.hitTest(first, false, false, false, false).empty())
        return false;
    const TControls& c = ctx_.controls();
    // Depth and angle come from the boxes at the moment of the click. They give the tip, both arm
    // ends and the two arm directions.
    const TNotchGeometry g = notchGeometry(first, second, static_cast<float>(c.number("nbNotchDepth")),
                                           static_cast<float>(c.number("nbNotchAngle")));
    std::vector<std::unique_ptr<THW_Path>> arms;
    for (const TPointF end : {g.armEnd1, g.armEnd2}) {
        auto arm = ctx_.newShapeInCurrentStyle();
        arm->drawLinePath(g.tip, end);
        arms.push_back(std::move(arm));
    }
    std::vector<THW_Path*> added;
    {
        // Done at once: what the arms cross decides where they end.
        TEdit adding = ctx_.edit();
        for (auto& arm : arms)
            added.push_back(adding.add(std::move(arm)));
    }
    if (added.size() != 2)
        return !added.empty();
    TIntersections& intersections = ctx_.document().FIntersections;

    // What each arm crosses on its way: points ahead of the tip along the arm, other than the
    // edge point itself, on shapes other than the other arm.
    struct TCrossing {
        TPointF point;
        THW_Path* shape;
    };
    std::array<std::vector<TCrossing>, 2> crossings;
    // A crossing X counts only when the rounded unit vector from the tip to X equals arm1 or arm2,
    // that is, when X lies ahead of the tip along an arm and not behind it.
    for (size_t i = 0; i < 2; ++i) {
        THW_Path* arm = added[i];
        for (const TIntersection* ict : intersections.intersectionsOf(arm)) {
            THW_Path* other = ict->FPath1 == arm ? ict->FPath2 : ict->FPath1;
            if (other == added[1 - i] || roundEqual(ict->FPoint, first))
                continue;
            const TPointF direction = unitVector(g.tip, ict->FPoint);
            if (!roundEqual(direction, g.arm1) && !roundEqual(direction, g.arm2))
                continue;
            crossings[i].push_back({ict->FPoint, other});
        }
    }
    // Collects distinct shapes in first-seen order, so a shape crossed twice counts once.
    const auto shapesOf = [](const std::vector<TCrossing>& list) {
        std::vector<THW_Path*> shapes;
        for (const TCrossing& x : list)
            if (std::find(shapes.begin(), shapes.end(), x.shape) == shapes.end())
                shapes.push_back(x.shape);
        return shapes;
    };
    const std::vector<THW_Path*> met1 = shapesOf(crossings[0]);
    const std::vector<THW_Path*> met2 = shapesOf(crossings[1]);
    std::vector<THW_Path*> metByBoth;
    for (THW_Path* s : met1)
        if (std::find(met2.begin(), met2.end(), s) != met2.end())
            metByBoth.push_back(s);

    // The crossing on `shape` nearest the tip: where the arm first reaches that outline.
    const auto firstOn = [&g](const std::vector<TCrossing>& list, const THW_Path* shape) {
        std::optional<TCrossing> best;
        for (const TCrossing& x : list)
            if (x.shape == shape &&
                (!best || distanceBetween(g.tip, x.point) < distanceBetween(g.tip, best->point)))
                best = x;
        return best;
    };
    std::array<std::optional<TCrossing>, 2> targets;
    // The direction from the edge point into the notch, towards the tip.
    const TPointF inward = unitVector(first, g.tip);
    // One shape met: use its crossing nearest the tip. Otherwise, exactly one shape met by both
    // arms: use its nearest crossing. Otherwise pick the crossing whose direction from the edge
    // point has the lowest dot product with inward; for example, one straight back past the edge
    // (dot −1) beats one sideways (dot 0). With no crossings the target stays empty.
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<THW_Path*>& met = i == 0 ? met1 : met2;
        if (met.size() == 1) {
            targets[i] = firstOn(crossings[i], met.front());
        } else if (metByBoth.size() == 1) {
            targets[i] = firstOn(crossings[i], metByBoth.front());
        } else {
            float lowest = 0;
            for (const TCrossing& x : crossings[i]) {
                const TPointF seen = unitVector(first, x.point);
                const float dot = seen.x * inward.x + seen.y * inward.y;
                if (!targets[i] || dot < lowest) {
                    targets[i] = x;
                    lowest = dot;
                }
            }
        }
    }
    // An arm with a target is redrawn from the tip to it and takes the target shape's palette
    // values. An arm without one keeps its full length, and the notch still counts as made.
    for (size_t i = 0; i < 2; ++i) {
        if (!targets[i])
            continue;
        THW_Path* arm = added[i];
        TEdit ending = ctx_.edit();
        ending.changing(*arm);
        arm->drawLinePath(g.tip, targets[i]->point);
        arm->copyPaletteValuesFrom(*targets[i]->shape);
    }
    return true;
}

void TTrimTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    // Drawn only while waiting for the side. It uses the same notchGeometry call as the click,
    // with the mouse as the second point, and shows the arms at full length.
    if (step() != Step::NotchSide)
        return;
    const TControls& c = ctx_.controls();
    const TNotchGeometry g = notchGeometry(points().front(), mouseWorld(), static_cast<float>(c.number("nbNotchDepth")),
                                           static_cast<float>(c.number("nbNotchAngle")));
    const auto screen = [&scene](TPointF p) { return worldToScreen(scene.view, p); };
    const TStroke depth{kNotchDepthColor, 1, TStrokeDash::Solid, 1};
    const TStroke arms{kNotchArmColor, 1, TStrokeDash::Solid, 1};
    canvas.strokeLine(screen(g.first), screen(g.tip), depth);
    canvas.strokeLine(screen(g.tip), screen(g.armEnd1), arms);
    canvas.strokeLine(screen(g.tip), screen(g.armEnd2), arms);
}

}  // namespace hw
