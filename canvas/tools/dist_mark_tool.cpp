#include "canvas/tools/dist_mark_tool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "canvas/picking.h"
#include "canvas/render_flags.h"
#include "canvas/render_scene.h"
#include "canvas/renderer.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "model/draw_palette.h"
#include "model/geometry.h"
#include "model/hw_path.h"

namespace hw {

namespace {

constexpr TAlphaColor kMarkCircleColor = 0xFFFFFF00;
constexpr TAlphaColor kPreviewMarkColor = 0xFFFF0000;
// Samples along a shape when looking for the nearest point and for where the circle meets it;
// the answers are then refined by bisection.
constexpr int kSamples = 1024;
constexpr int kRefineSteps = 60;

// A shape that takes marks as a curve over t in [0, 1], in its drawing direction.
class TCurve {
public:
    static std::optional<TCurve> of(const THW_Path& s)
    {
        TCurve c;
        c.kind_ = s.FShapeType;
        switch (s.FShapeType) {
        case TShapeKind::Line:
            c.p_[0] = s.FStartPt;
            c.p_[3] = s.FEndPt;
            return c;
        case TShapeKind::Bezier:
            c.p_ = {s.FStartPt, s.FBezierCp1, s.FBezierCp2, s.FEndPt};
            return c;
        case TShapeKind::Arc:
            c.centre_ = s.FCenter;
            c.rx_ = s.FWidth;
            c.ry_ = s.FHeight;
            c.start_ = s.FStartAngle * std::numbers::pi / 180;
            c.sweep_ = s.FSweepAngle * std::numbers::pi / 180;
            return c;
        case TShapeKind::Ellipse:
            // From the left end over the top, as the outline runs.
            c.centre_ = s.FCenter;
            c.rx_ = s.FWidth / 2;
            c.ry_ = s.FHeight / 2;
            c.start_ = std::numbers::pi;
            c.sweep_ = 2 * std::numbers::pi;
            c.rotation_ = s.FRotation;
            c.closed_ = true;
            return c;
        case TShapeKind::Dot:
        case TShapeKind::Hole:
        case TShapeKind::Text:
        case TShapeKind::Other:
            break;
        }
        return std::nullopt;
    }

    bool closed() const { return closed_; }

    TPointF at(double t) const
    {
        switch (kind_) {
        case TShapeKind::Line:
            return p_[0] + (p_[3] - p_[0]) * static_cast<float>(t);
        case TShapeKind::Bezier:
            return bezierPointAt(p_[0], p_[1], p_[2], p_[3], t);
        default: {
            const double a = start_ + t * sweep_;
            const TPointF p(static_cast<float>(centre_.x + rx_ * std::cos(a)),
                            static_cast<float>(centre_.y + ry_ * std::sin(a)));
            return rotation_ == 0 ? p : rotatePointAround(p, centre_, rotation_);
        }
        }
    }

    // Not normalised; the zero vector where the curve stalls.
    TPointF tangent(double t) const
    {
        switch (kind_) {
        case TShapeKind::Line:
            return p_[3] - p_[0];
        case TShapeKind::Bezier: {
            const double u = 1 - t;
            const auto d = [&](float a, float b, float c, float e) {
                return static_cast<float>(3 * u * u * (b - a) + 6 * u * t * (c - b) + 3 * t * t * (e - c));
            };
            const TPointF v(d(p_[0].x, p_[1].x, p_[2].x, p_[3].x), d(p_[0].y, p_[1].y, p_[2].y, p_[3].y));
            // A control point on its end point: the curve leaves towards the other one.
            if (v.length() > 1e-6f)
                return v;
            return t < 0.5 ? p_[2] - p_[0] : p_[3] - p_[1];
        }
        default: {
            const double a = start_ + t * sweep_;
            const TPointF v(static_cast<float>(-rx_ * std::sin(a) * sweep_),
                            static_cast<float>(ry_ * std::cos(a) * sweep_));
            return rotation_ == 0 ? v : rotatePointAround(v, {}, rotation_);
        }
        }
    }

    // The parameter of the curve's point nearest to p.
    double nearest(TPointF p) const
    {
        const auto dist = [&](double t) { return squared(at(t) - p); };
        int best = 0;
        double bestD = dist(0);
        for (int i = 1; i <= kSamples; ++i) {
            const double d = dist(double(i) / kSamples);
            if (d < bestD) {
                best = i;
                bestD = d;
            }
        }
        double lo = double(best - 1) / kSamples;
        double hi = double(best + 1) / kSamples;
        if (!closed_) {
            lo = std::max(lo, 0.0);
            hi = std::min(hi, 1.0);
        }
        for (int i = 0; i < kRefineSteps; ++i) {
            const double m1 = lo + (hi - lo) / 3;
            const double m2 = hi - (hi - lo) / 3;
            if (dist(m1) < dist(m2))
                hi = m2;
            else
                lo = m1;
        }
        return wrap((lo + hi) / 2);
    }

    // Every parameter where the curve is `radius` away from `centre`, ascending.
    std::vector<double> crossings(TPointF centre, double radius) const
    {
        const auto g = [&](double t) { return std::sqrt(squared(at(t) - centre)) - radius; };
        std::vector<double> roots;
        double t0 = 0;
        double g0 = g(t0);
        for (int i = 1; i <= kSamples; ++i) {
            const double t1 = double(i) / kSamples;
            const double g1 = g(t1);
            if (g0 == 0) {
                roots.push_back(t0);
            } else if ((g0 < 0) != (g1 < 0) && g1 != 0) {
                double lo = t0;
                double hi = t1;
                for (int k = 0; k < kRefineSteps; ++k) {
                    const double m = (lo + hi) / 2;
                    ((g(m) < 0) == (g0 < 0) ? lo : hi) = m;
                }
                roots.push_back((lo + hi) / 2);
            }
            t0 = t1;
            g0 = g1;
        }
        // The end of an open curve; a closed one ends where it began.
        if (g0 == 0 && !closed_)
            roots.push_back(1);
        return roots;
    }

    double wrap(double t) const { return closed_ ? t - std::floor(t) : t; }

private:
    static double squared(TPointF v) { return double(v.x) * v.x + double(v.y) * v.y; }

    TShapeKind kind_ = TShapeKind::Other;
    std::array<TPointF, 4> p_{};
    TPointF centre_;
    double rx_ = 0, ry_ = 0, start_ = 0, sweep_ = 0;
    float rotation_ = 0;
    bool closed_ = false;
};

// Of the points where the circle about the origin meets the curve, the first one met going
// from the origin along the curve in `direction` (+1: the drawing direction, -1: back). A
// fresh origin (direction 0) looks ahead first and back only when the curve ends too soon, so
// that a click near the end of a shape still gets its mark. Returns the parameter and the
// direction taken.
std::optional<std::pair<double, int>> nextCrossing(const TCurve& curve, double t0, int direction,
                                                   const std::vector<double>& roots)
{
    std::optional<double> ahead;
    std::optional<double> behind;
    for (const double t : roots) {
        if (curve.closed()) {
            // Going round the closed curve, every crossing lies ahead and behind.
            const double fwd = curve.wrap(t - t0);
            if (fwd <= 0 || fwd >= 1)
                continue;
            if (!ahead || fwd < curve.wrap(*ahead - t0))
                ahead = t;
            if (!behind || fwd > curve.wrap(*behind - t0))
                behind = t;
        } else if (t > t0) {
            if (!ahead || t < *ahead)
                ahead = t;
        } else if (t < t0) {
            if (!behind || t > *behind)
                behind = t;
        }
    }
    if (direction >= 0 && ahead)
        return std::pair(*ahead, 1);
    if (direction <= 0 && behind)
        return std::pair(*behind, -1);
    return std::nullopt;
}

}  // namespace

TDistMarkTool::TDistMarkTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    ctx_.controls().declareNumber("nbMarkingDistance", 10, 0.01, 10000);
    ctx_.controls().declareNumber("nbMarkLen", 5, 0.01, 10000);
    ctx_.controls().declareCheck("chkDrawFirstPos", false);
    ctx_.controls().declareCheck("chkContinuousDistanceMarking", false);
}

void TDistMarkTool::enter()
{
    originShapeId_ = -1;
    updatePreview();
}

void TDistMarkTool::leave()
{
    TDrawingTool::leave();
    originShapeId_ = -1;
    preview_.reset();
    previewCentre_.reset();
}

std::optional<TDistMarkTool::TMarking> TDistMarkTool::marking(TPointF p)
{
    // The markable shape nearest to the click; a circle is also hit at its centre, which is not
    // on it. While marking goes on along a shape, that shape wins over the marks already on it.
    const float reach = hitTolerance(ctx_.view(), false, true);
    const bool goingOn = ctx_.controls().checked("chkContinuousDistanceMarking") && !points().empty();
    std::vector<const THW_Path*> candidates;
    if (const THW_Path* along = goingOn ? ctx_.findShapeById(originShapeId_) : nullptr)
        candidates.push_back(along);
    for (const THW_Path* s : ctx_.hitTest(p, false, false, false, true))
        candidates.push_back(s);
    const THW_Path* shape = nullptr;
    std::optional<TCurve> curve;
    double tClick = 0;
    double best = 0;
    for (const THW_Path* s : candidates) {
        const std::optional<TCurve> c = TCurve::of(*s);
        if (!c)
            continue;
        const double t = c->nearest(p);
        const double d = distanceBetween(c->at(t), p);
        if (d <= reach && (!shape || d < best)) {
            shape = s;
            curve = c;
            tClick = t;
            best = d;
        }
        if (shape && goingOn && shape->FID == originShapeId_)
            break;
    }
    if (!shape)
        return std::nullopt;

    TMarking m;
    m.shapeId = shape->FID;
    m.continuing = goingOn && shape->FID == originShapeId_;
    // The origin lies on the shape: the click projected onto it, or the last mark.
    const double t0 = m.continuing ? curve->nearest(points().back()) : tClick;
    m.origin = curve->at(t0);
    m.originTangent = curve->tangent(t0);
    const double distance = ctx_.controls().number("nbMarkingDistance");
    const auto next = nextCrossing(*curve, t0, m.continuing ? direction_ : 0, curve->crossings(m.origin, distance));
    if (next) {
        m.found = true;
        m.mark = curve->at(next->first);
        m.markTangent = curve->tangent(next->first);
        m.direction = next->second;
    }
    return m;
}

std::unique_ptr<THW_Path> TDistMarkTool::markLine(TPointF at, TPointF tangent) const
{
    const float half = static_cast<float>(ctx_.controls().number("nbMarkLen")) / 2;
    const TPointF across = perpendicular(unitVector({}, tangent), true) * half;
    auto line = newShape();
    line->drawLinePath(at - across, at + across);
    return line;
}

bool TDistMarkTool::click(TPointF p, const TMouseEvent&)
{
    const std::optional<TMarking> m = marking(p);
    if (!m)
        return false;
    if (!m->found) {
        // The shape ends before the distance: nothing to mark.
        ctx_.beep();
        return true;
    }
    std::vector<std::unique_ptr<THW_Path>> marks;
    if (!m->continuing && ctx_.controls().checked("chkDrawFirstPos"))
        marks.push_back(markLine(m->origin, m->originTangent));
    marks.push_back(markLine(m->mark, m->markTangent));
    addFigure(std::move(marks));
    if (ctx_.controls().checked("chkContinuousDistanceMarking")) {
        points().push_back(m->mark);
        originShapeId_ = m->shapeId;
        direction_ = m->direction;
    }
    updatePreview();
    return true;
}

bool TDistMarkTool::mouseMove(const TMouseEvent& e)
{
    const bool wasShown = preview_ != nullptr;
    const bool changed = TDrawingTool::mouseMove(e);
    updatePreview();
    return changed || wasShown || preview_ != nullptr;
}

void TDistMarkTool::updatePreview()
{
    preview_.reset();
    previewCentre_.reset();
    const TToolPreviews& previews = ctx_.previews();
    if (previews.FIsShapeDragging || previews.FIsEdgeDragging || previews.FIsRangeSelecting || ctx_.view().FIsScreenDragging)
        return;
    const std::optional<TMarking> m = marking(mouseWorld());
    if (!m)
        return;
    previewCentre_ = m->origin;
    if (m->found)
        preview_ = markLine(m->mark, m->markTangent);
}

void TDistMarkTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (!previewCentre_)
        return;
    const TViewState& view = scene.view;
    const float r = static_cast<float>(scene.controls.number("nbMarkingDistance")) * view.FScale.x;
    const TPointF c = worldToScreen(view, *previewCentre_);
    canvas.strokeEllipse({c.x - r, c.y - r, c.x + r, c.y + r}, {kMarkCircleColor, 1.0f, TStrokeDash::Solid, 1.0f});
    if (preview_) {
        const float pen = screenLineThickness(view.FScale.x, scene.pallet.FCurrentThickness);
        canvas.strokeLine(worldToScreen(view, preview_->FStartPt), worldToScreen(view, preview_->FEndPt),
                          {kPreviewMarkColor, pen, TStrokeDash::Solid, 1.0f});
    }
}

}  // namespace hw
