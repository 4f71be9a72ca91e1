#include "canvas/tools/arc_tool.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "common/number_format.h"
#include "model/geometry.h"
#include "model/hw_path.h"

namespace hw {

namespace {

constexpr double kRadiusStep = 1;  // mm
constexpr double kRatioStep = 1;   // %
// A chord of exactly the diameter may leave no circle through its ends once rounded; the end
// is then pulled back this far.
constexpr double kPullBack = 0.9999;
// Millimetres a float point may lie off where double arithmetic put it.
constexpr double kRoundingSlack = 1e-4;

// The geometry runs in double: the chord can be as long as the diameter.
struct DPt {
    double x = 0, y = 0;
};

DPt dpt(TPointF p) { return {p.x, p.y}; }
TPointF single(DPt p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
DPt operator+(DPt a, DPt b) { return {a.x + b.x, a.y + b.y}; }
DPt operator-(DPt a, DPt b) { return {a.x - b.x, a.y - b.y}; }
DPt operator*(DPt a, double k) { return {a.x * k, a.y * k}; }
double cross(DPt a, DPt b) { return a.x * b.y - a.y * b.x; }
double length(DPt a) { return std::hypot(a.x, a.y); }

// +1 or -1 for the side of the line from s to e that p lies on, 0 on the line.
int sideOf(DPt s, DPt e, DPt p)
{
    const double c = cross(e - s, p - s);
    return (c > 0) - (c < 0);
}

struct ArcGeometry {
    DPt centre;
    double radius = 0;
    TPointF end;
    double sweep = 0;  // degrees, positive clockwise on screen
};

// The sweep about c from s to e whose arc bulges to `side` of the chord.
double sweepOnSide(DPt c, double r, DPt s, DPt e, int side)
{
    const double from = std::atan2(s.y - c.y, s.x - c.x);
    double sweep = std::atan2(e.y - c.y, e.x - c.x) - from;
    if (sweep < 0)
        sweep += 2 * std::numbers::pi;
    const double mid = from + sweep / 2;
    if (sideOf(s, e, c + DPt{std::cos(mid), std::sin(mid)} * r) != side)
        sweep -= 2 * std::numbers::pi;
    return sweep * 180 / std::numbers::pi;
}

// Radius r through s and e, bulging towards t.
std::optional<ArcGeometry> arcOfRadius(TPointF s, TPointF e, TPointF t, double r)
{
    const DPt S = dpt(s);
    const double chord = length(dpt(e) - S);
    const int side = sideOf(S, dpt(e), dpt(t));
    if (!(r > 0) || chord == 0 || side == 0)
        return std::nullopt;
    const DPt along = (dpt(e) - S) * (1 / chord);
    TPointF end = chord > 2 * r ? single(S + along * (2 * r)) : e;
    double half = length(dpt(end) - S) / 2;
    // A chord cut to the diameter may come out a rounding step too long: that is still the half
    // circle asked for. Only a chord truly too long is pulled back inside the circle.
    if (half > r + kRoundingSlack) {
        end = single(S + along * (kPullBack * 2 * r));
        half = length(dpt(end) - S) / 2;
    }
    const double h = std::sqrt(std::max(0.0, r * r - half * half));
    const DPt mid = (S + dpt(end)) * 0.5;
    const DPt normal{-along.y, along.x};
    const DPt c1 = mid + normal * h;
    const DPt c2 = mid - normal * h;
    // The far centre leaves the short way round on the third click's side.
    const DPt c = length(c1 - dpt(t)) >= length(c2 - dpt(t)) ? c1 : c2;
    return ArcGeometry{c, r, end, sweepOnSide(c, r, S, dpt(end), side)};
}

std::optional<DPt> circumcentre(DPt a, DPt b, DPt c)
{
    const DPt u = b - a;
    const DPt v = c - a;
    const double d = 2 * cross(u, v);
    if (std::fabs(d) <= 1e-9 * length(u) * length(v))
        return std::nullopt;
    const double uu = u.x * u.x + u.y * u.y;
    const double vv = v.x * v.x + v.y * v.y;
    return a + DPt{(v.y * uu - u.y * vv) / d, (u.x * vv - v.x * uu) / d};
}

// Through s, t and e.
std::optional<ArcGeometry> arcThrough(TPointF s, TPointF e, TPointF t)
{
    const DPt S = dpt(s);
    const DPt E = dpt(e);
    DPt T = dpt(t);
    std::optional<DPt> c = circumcentre(S, E, T);
    if (!c)
        return std::nullopt;
    const DPt mid = (S + E) * 0.5;
    if (length(*c - mid) <= 1e-9 * std::max(1.0, length(E - S))) {
        // A half circle: nudge the third point inwards so the arc keeps a side.
        T = mid + (T - mid) * kPullBack;
        c = circumcentre(S, E, T);
        if (!c)
            return std::nullopt;
    }
    const double r = length(S - *c);
    return ArcGeometry{*c, r, e, sweepOnSide(*c, r, S, E, sideOf(S, E, T))};
}

}  // namespace

TArcTool::TArcTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    TControls& c = ctx_.controls();
    c.declareRadio("arcMode", "rbArc_R", true);
    c.declareRadio("arcMode", "rbArc_HalfMoonRatio", false);
    c.declareRadio("arcMode", "rbArc_3_points", false);
    c.declareNumber("nbRforArc", 20, 0.01, 10000);
    // Above 100 the radius falls short of half the chord, which only shortens the chord.
    c.declareNumber("nbArc_HalfMoonRatio", 100, 1, 100);
}

bool TArcTool::wheel(const TWheelEvent& e)
{
    if (!e.shift.alt || e.shift.ctrl || e.shift.shift)
        return false;
    stepSize(e.delta > 0 ? 1 : -1);
    return true;
}

std::unique_ptr<THW_Path> TArcTool::arc(TPointF s, TPointF e, TPointF t) const
{
    const TControls& controls = ctx_.controls();
    std::optional<ArcGeometry> g;
    if (controls.checked("rbArc_3_points"))
        g = arcThrough(s, e, t);
    else if (controls.checked("rbArc_HalfMoonRatio"))
        g = arcOfRadius(s, e, t, distanceBetween(s, e) / 2.0 / (controls.number("nbArc_HalfMoonRatio") / 100));
    else
        g = arcOfRadius(s, e, t, controls.number("nbRforArc"));
    if (!g)
        return nullptr;
    const float r = static_cast<float>(g->radius);
    auto shape = newShape();
    shape->drawArcPath(single(g->centre), {r, r}, s, g->end, static_cast<float>(g->sweep));
    return shape;
}

bool TArcTool::click(TPointF p, const TMouseEvent&)
{
    if (step() != Step::Side) {
        points().push_back(p);
        return true;
    }
    // A third click that gives no arc is used up, and the next one tries again.
    if (auto shape = arc(points()[0], points()[1], p))
        addFigure(std::move(shape));
    return true;
}

void TArcTool::stepSize(int direction)
{
    TControls& controls = ctx_.controls();
    if (controls.checked("rbArc_R"))
        controls.setNumber("nbRforArc", controls.number("nbRforArc") + direction * kRadiusStep);
    else if (controls.checked("rbArc_HalfMoonRatio"))
        controls.setNumber("nbArc_HalfMoonRatio", controls.number("nbArc_HalfMoonRatio") + direction * kRatioStep);
    else
        return;
    ctx_.requestRepaint();
}

void TArcTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    const TPointF mouse = mouseWorld();
    switch (step()) {
    case Step::Start:
        return;
    case Step::End:
        canvas.strokeLine(worldToScreen(scene.view, points()[0]), worldToScreen(scene.view, mouse),
                          previewStroke(scene));
        return;
    case Step::Side:
        if (auto shape = arc(points()[0], points()[1], mouse)) {
            paintPreview(canvas, scene, *shape);
            paintReadout(canvas, scene, {"R = " + formatFixed(shape->FWidth, 2) + "mm"});
        } else {
            canvas.strokeLine(worldToScreen(scene.view, points()[0]), worldToScreen(scene.view, points()[1]),
                              previewStroke(scene));
        }
        return;
    }
}

}  // namespace hw
