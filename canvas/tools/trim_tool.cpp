#include "canvas/tools/trim_tool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "canvas/canvas2d.h"
#include "canvas/editor.h"
#include "canvas/render_scene.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "model/ellipse_beziers.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"

namespace hw {

namespace {

// A split point must lie this close (mm) to the curve.
constexpr float kSplitReach = 3.0f;
// Pieces this short (mm, at two decimals) or shorter are dropped.
constexpr double kShortestLinePiece = 0.1;
constexpr double kShortestArcPiece = 0.4;
// A cut this close (mm) to a curve's end leaves nothing on that side.
constexpr float kCurveEndReach = 0.1f;
// Intersection points are looked for on the outline within this reach (mm).
constexpr float kOnOutlineReach = 0.1f;
// The first notch click must lie this close (mm) to the outline it hits.
constexpr float kNotchEdgeReach = 0.5f;
constexpr float kNotchArmFactor = 1.5f;
constexpr TAlphaColor kNotchDepthColor = 0xFF0000FF;
constexpr TAlphaColor kNotchArmColor = 0xFFFFFF00;

constexpr double kNoLength = std::numeric_limits<double>::infinity();

TPointF lerp(TPointF a, TPointF b, float t)
{
    return a * (1 - t) + b * t;
}

std::unique_ptr<THW_Path> pieceOf(const THW_Path& s)
{
    return std::make_unique<THW_Path>(s.FPalletIndex, s.FColor, s.FThickness, s.FDash, -1);
}

// Distances along a shape's flattened outline. A closed outline (a circle) includes the edge
// from its last point back to its first, so that walks wrap round it.
class TOutlineWalk {
public:
    TOutlineWalk(const THW_Path& s, bool closed) : intervals_(s.getIntervals(false)), closed_(closed)
    {
        if (closed_ && !intervals_.empty())
            intervals_.emplace_back(intervals_.back().bottomRight(), intervals_.front().topLeft());
        starts_.reserve(intervals_.size());
        for (const TRectF& i : intervals_) {
            starts_.push_back(length_);
            length_ += distanceBetween(i.topLeft(), i.bottomRight());
        }
    }

    double length() const { return length_; }

    // How far along the outline the point nearest `p` lies; none when that point is farther
    // than `reach`.
    std::optional<double> positionOf(TPointF p, double reach) const
    {
        std::optional<double> best;
        double bestDistance = 0;
        for (size_t i = 0; i < intervals_.size(); ++i) {
            const TPointF a = intervals_[i].topLeft();
            const TPointF d = intervals_[i].bottomRight() - a;
            const double length2 = double(d.x) * d.x + double(d.y) * d.y;
            double t = 0;
            if (length2 > 0)
                t = std::clamp(((double(p.x) - a.x) * d.x + (double(p.y) - a.y) * d.y) / length2, 0.0, 1.0);
            const double fx = a.x + t * d.x - p.x;
            const double fy = a.y + t * d.y - p.y;
            const double distance = std::hypot(fx, fy);
            if (distance <= reach && (!best || distance < bestDistance)) {
                best = starts_[i] + t * std::sqrt(length2);
                bestDistance = distance;
            }
        }
        return best;
    }

    // From `from` to `to` walking forward (direction > 0) or backward; none against the
    // direction of an open outline. On a closed outline a walk of zero goes all the way round
    // backward, so that a point at the click is behind it only once.
    std::optional<double> walk(double from, double to, int direction) const
    {
        double d = direction > 0 ? to - from : from - to;
        if (closed_) {
            d = std::fmod(d, length_);
            if (d < 0 || (d == 0 && direction < 0))
                d += length_;
            return d;
        }
        if (d < 0 || (d == 0 && direction < 0))
            return std::nullopt;
        return d;
    }

private:
    std::vector<TRectF> intervals_;
    std::vector<double> starts_;
    double length_ = 0;
    bool closed_;
};

// The intersection points of `s`, in the order of the list.
std::vector<TPointF> intersectionPointsOf(const TIntersections& all, const THW_Path& s)
{
    std::vector<TPointF> points;
    for (const TIntersection* ict : all.intersectionsOf(&s))
        points.push_back(ict->FPoint);
    return points;
}

struct TCurveCuts {
    TPointF a;       // the cut behind the click
    TPointF b;       // the cut ahead of it
    double aAt = 0;  // their distances along the outline from its start
    double bAt = 0;
    bool aFound = false;  // an intersection, not the start or end point
    bool bFound = false;
};

// The intersections nearest the click on either side along the outline; the start and end
// points when there are none. The click is measured where it meets the outline, not at the end
// of the segment it hit, so that intersections sharing one flattened segment with it are told
// apart. Ties keep the earlier intersection.
TCurveCuts curveCuts(const THW_Path& s, const TOutlineWalk& outline, TPointF click, const std::vector<TPointF>& points)
{
    TCurveCuts cuts{s.FStartPt, s.FEndPt, 0, outline.length(), false, false};
    const double q = outline.positionOf(click, kNoLength).value_or(0);
    double back = kNoLength;
    double ahead = kNoLength;
    for (const TPointF p : points) {
        const std::optional<double> at = outline.positionOf(p, kOnOutlineReach);
        if (!at)
            continue;
        if (const auto d = outline.walk(q, *at, -1); d && *d < back) {
            back = *d;
            cuts.a = p;
            cuts.aAt = *at;
            cuts.aFound = true;
        }
        if (const auto d = outline.walk(q, *at, 1); d && *d < ahead) {
            ahead = *d;
            cuts.b = p;
            cuts.bAt = *at;
            cuts.bFound = true;
        }
    }
    return cuts;
}

// The pieces left of a line cut around `click`.
std::vector<std::unique_ptr<THW_Path>> linePieces(const THW_Path& line, TPointF click,
                                                  const std::vector<TPointF>& points)
{
    const TPointF s = line.FStartPt;
    const TPointF e = line.FEndPt;
    std::vector<TPointF> startSide{s};
    std::vector<TPointF> endSide{e};
    const float reach = distanceBetween(click, s);
    const auto listed = [](const std::vector<TPointF>& list, TPointF p) {
        return std::find(list.begin(), list.end(), p) != list.end();
    };
    for (const TPointF p : points) {
        if (distanceBetween(p, s) < reach) {
            if (!listed(startSide, p))
                startSide.push_back(p);
        } else if (!listed(endSide, p)) {
            endSide.push_back(p);
        }
    }
    const auto nearest = [click](const std::vector<TPointF>& list) {
        TPointF best = list.front();
        float bestDistance = distanceBetween(best, click);
        for (const TPointF p : list) {
            if (const float d = distanceBetween(p, click); d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
        return best;
    };
    const TPointF A = nearest(startSide);
    const TPointF B = nearest(endSide);
    const float a = distanceBetween(s, A);
    const float b = distanceBetween(e, B);
    const float c = distanceBetween(s, B);
    const float d = distanceBetween(e, A);

    std::vector<std::unique_ptr<THW_Path>> pieces;
    const auto keep = [&](TPointF from, TPointF to, float length) {
        if (roundTo2(length) <= kShortestLinePiece)
            return;
        auto piece = pieceOf(line);
        piece->drawLinePath(from, to);
        pieces.push_back(std::move(piece));
    };
    if (c + d > a + b) {
        keep(s, A, a);
        keep(e, B, b);
    } else {
        keep(s, B, c);
        keep(e, A, d);
    }
    return pieces;
}

// Degrees of the direction from `centre` to `p`, y down (clockwise positive).
double angleFrom(TPointF centre, TPointF p)
{
    return std::atan2(double(p.y) - centre.y, double(p.x) - centre.x) * 180 / std::numbers::pi;
}

std::unique_ptr<THW_Path> arcPiece(const THW_Path& arc, TPointF from, TPointF to, double length)
{
    const TPointF c = arc.FCenter;
    double sweep = std::acos(std::clamp(double(cosineBetween(from - c, to - c)), -1.0, 1.0)) * 180 / std::numbers::pi;
    if (length > std::numbers::pi * arc.FWidth)
        sweep = 360 - sweep;
    if (arc.FSweepAngle < 0)
        sweep = -sweep;
    auto piece = pieceOf(arc);
    piece->drawArcPath(c, {arc.FWidth, arc.FHeight}, from, to, static_cast<float>(sweep));
    return piece;
}

std::vector<std::unique_ptr<THW_Path>> arcPieces(const THW_Path& arc, const TOutlineWalk& outline,
                                                 const TCurveCuts& cut)
{
    std::vector<std::unique_ptr<THW_Path>> pieces;
    const double before = cut.aAt;
    const double after = outline.length() - cut.bAt;
    if (roundTo2(before) > kShortestArcPiece && !roundEqual(cut.a, arc.FStartPt))
        pieces.push_back(arcPiece(arc, arc.FStartPt, cut.a, before));
    if (roundTo2(after) > kShortestArcPiece && !roundEqual(cut.b, arc.FEndPt))
        pieces.push_back(arcPiece(arc, cut.b, arc.FEndPt, after));
    return pieces;
}

// The arc of the circle that runs from a to b the other way round from the click, which lies on
// the piece from a forward to b.
std::unique_ptr<THW_Path> circlePiece(const THW_Path& circle, const std::vector<TRectF>& intervals,
                                      const TCurveCuts& cut)
{
    if (roundEqual(cut.a, cut.b))
        return nullptr;
    // The way the outline runs: clockwise on screen when its signed area is positive (y down).
    double area = 0;
    for (const TRectF& i : intervals)
        area += double(i.Left) * i.Bottom - double(i.Right) * i.Top;
    const double way = area >= 0 ? 1 : -1;
    const TPointF c = circle.FCenter;
    double ahead = std::fmod(way * (angleFrom(c, cut.b) - angleFrom(c, cut.a)), 360.0);
    if (ahead < 0)
        ahead += 360;
    const auto sweep = static_cast<float>(-way * (360 - ahead));
    auto piece = pieceOf(circle);
    piece->drawArcPath(c, {circle.FWidth / 2, circle.FHeight / 2}, cut.a, cut.b, sweep);
    return piece;
}

void setBezier(THW_Path& s, const std::array<TPointF, 4>& c)
{
    s.drawBezierPath(c[0], c[1], c[2], c[3]);
}

std::array<TPointF, 4> controlPolygon(const THW_Path& s)
{
    return {s.FStartPt, s.FBezierCp1, s.FBezierCp2, s.FEndPt};
}

}  // namespace

std::optional<TBezierHalves> splitBezierCurve(const std::array<TPointF, 4>& curve, TPointF pt)
{
    const auto [start, cp1, cp2, end] = curve;
    const BezierSample nearest = nearestBezierSample({start, cp1, cp2, end}, pt);
    const TPointF P = nearest.point;
    if (distanceBetween(P, pt) > kSplitReach || roundEqual(P, start) || roundEqual(P, end))
        return std::nullopt;
    const auto t = static_cast<float>(nearest.t);
    const TPointF q0 = lerp(start, cp1, t);
    const TPointF r0 = start * ((1 - t) * (1 - t)) + cp1 * (2 * t * (1 - t)) + cp2 * (t * t);
    return TBezierHalves{{start, q0, r0, P}, {P, P + (P - r0) * ((1 - t) / t), lerp(cp2, end, t), end}};
}

TNotchGeometry notchGeometry(TPointF first, TPointF towards, float depth, float angleDegrees)
{
    TNotchGeometry g;
    g.first = first;
    g.along = roundEqual(towards, first) ? TPointF(-1, 0) : unitVector(towards, first);
    g.arm1 = rotateDirection(g.along, angleDegrees / 2);
    g.arm2 = rotateDirection(g.along, -angleDegrees / 2);
    g.tip = first - g.along * depth;
    g.armEnd1 = g.tip + g.arm1 * (kNotchArmFactor * depth);
    g.armEnd2 = g.tip + g.arm2 * (kNotchArmFactor * depth);
    return g;
}

TTrimTool::TTrimTool(TEditor& editor) : TDrawingTool(editor)
{
    TControls& c = editor.controls;
    c.declareCheck("chkTrim_NotchMode", false);
    c.declareNumber("nbNotchDepth", editor.FOptions.FNotchDepth, 0.5, 1000);
    c.declareNumber("nbNotchAngle", editor.FOptions.FNotchAngle, 5, 120);
    // chkTrim_NotchModeChange: the mode follows the box, whoever changes it.
    c.addListener([this](const std::string& name) {
        if (name != "chkTrim_NotchMode")
            return;
        editor_.renderFlags.FIsNotchMode = editor_.controls.checked("chkTrim_NotchMode");
        editor_.requestRepaint();
    });
    editor.onSplitBezierAt = [this](THW_Path& bezier, TPointF at) {
        THW_Path* second = splitBezierAt(bezier, at, true);
        if (second)
            second->FSelected = bezier.FSelected;
        return second != nullptr;
    };
}

void TTrimTool::enter()
{
    editor_.controls.setChecked("chkTrim_NotchMode", false);
    editor_.renderFlags.FIsNotchMode = false;
    points().clear();
    editor_.deselectAll();
}

bool TTrimTool::notchMode() const
{
    return editor_.renderFlags.FIsNotchMode;
}

TTrimTool::Step TTrimTool::step() const
{
    if (!notchMode())
        return Step::Trimming;
    return points().empty() ? Step::NotchEdge : Step::NotchSide;
}

bool TTrimTool::click(TPointF p, const TMouseEvent&)
{
    const TBusyScope busy(editor_);
    if (notchMode())
        notchAt(p);
    else
        trimShapeAt(p);
    // A click that finds nothing to cut selects nothing either.
    return true;
}

void TTrimTool::refuse(const char* key)
{
    editor_.dialogs().showMessage(editor_.translate(key));
}

bool TTrimTool::trimShapeAt(TPointF p)
{
    const std::vector<THW_Path*> hits = editor_.hitTest(p, false, false, false, true);
    if (hits.empty())
        return false;
    THW_Path& s = *hits.front();
    const bool circle = isCircleShape(s);
    if (s.FShapeType != TShapeKind::Line && s.FShapeType != TShapeKind::Bezier && s.FShapeType != TShapeKind::Arc &&
        !circle) {
        refuse("TrimmingNotSupported");
        return false;
    }
    if (circle && s.FWidth != s.FHeight) {
        refuse("OvalTrimmingNotSupported");
        return false;
    }
    TIntersections& intersections = editor_.FDocument.FIntersections;
    TShapeList& list = editor_.PathList();
    const int mandala = s.FMandalaID;
    // Mandala copies may have been made without their intersections.
    if (mandala > 0) {
        intersections.removeIntersectionsOf(&s);
        intersections.addIntersectionsOf(&s, list);
    }
    const std::vector<TPointF> points = intersectionPointsOf(intersections, s);

    std::vector<std::unique_ptr<THW_Path>> pieces;
    // A curve's first piece stays in the shape itself.
    bool keepInPlace = false;
    switch (s.FShapeType) {
    case TShapeKind::Line:
        pieces = linePieces(s, p, points);
        break;
    case TShapeKind::Arc: {
        const TOutlineWalk outline(s, false);
        pieces = arcPieces(s, outline, curveCuts(s, outline, p, points));
        break;
    }
    case TShapeKind::Ellipse: {
        // Without intersections nothing but the whole circle lies between the cuts: it goes,
        // as a line, arc or curve without intersections does.
        const TOutlineWalk outline(s, true);
        const TCurveCuts cut = curveCuts(s, outline, p, points);
        if (cut.aFound && cut.bFound)
            if (auto piece = circlePiece(s, s.getIntervals(false), cut))
                pieces.push_back(std::move(piece));
        break;
    }
    case TShapeKind::Bezier: {
        const TOutlineWalk outline(s, false);
        const TCurveCuts cut = curveCuts(s, outline, p, points);
        const bool innerA = distanceBetween(cut.a, s.FStartPt) >= kCurveEndReach;
        const bool innerB = distanceBetween(cut.b, s.FEndPt) >= kCurveEndReach;
        std::optional<TBezierHalves> atA = innerA ? splitBezierCurve(controlPolygon(s), cut.a) : std::nullopt;
        std::optional<TBezierHalves> atB;
        if (atA) {
            if (innerB)
                atB = splitBezierCurve(atA->second, cut.b);
        } else if (innerB) {
            atB = splitBezierCurve(controlPolygon(s), cut.b);
        }
        if (atB) {
            auto piece = pieceOf(s);
            setBezier(*piece, atB->second);
            pieces.push_back(std::move(piece));
        }
        if (atA) {
            keepInPlace = true;
            intersections.removeIntersectionsOf(&s);
            setBezier(s, atA->first);
            editor_.pickIndex().markChanging(&s);
        }
        break;
    }
    case TShapeKind::Dot:
    case TShapeKind::Hole:
    case TShapeKind::Text:
    case TShapeKind::Other:
        return false;
    }

    THW_Path* kept = nullptr;
    if (keepInPlace) {
        intersections.addIntersectionsOf(&s, list);
        editor_.FDocument.invalidateGroup(s.FGroupID);
        kept = &s;
    } else {
        intersections.removeIntersectionsOf(&s);
        // The stitching tools' scratch may point at the shape.
        list.clearTempParams();
        editor_.FDocument.invalidateGroup(s.FGroupID);
        if (editor_.FSelection.FFirstSelection == s.FID)
            editor_.FSelection.FFirstSelection = -1;
        list.removeAt(list.indexOf(&s));
    }
    const std::vector<THW_Path*> added = editor_.FDocument.addShapes(std::move(pieces));
    if (mandala > 0)
        editor_.mandalaMemberTrimmed(mandala, kept, added);
    editor_.updateSelectionBounds();
    editor_.refreshSelectionState();
    editor_.commit();
    editor_.requestRepaint();
    return true;
}

THW_Path* TTrimTool::splitBezierAt(THW_Path& shape, TPointF pt, bool add)
{
    if (shape.FShapeType != TShapeKind::Bezier)
        return nullptr;
    const std::optional<TBezierHalves> halves = splitBezierCurve(controlPolygon(shape), pt);
    if (!halves)
        return nullptr;
    TIntersections& intersections = editor_.FDocument.FIntersections;
    intersections.removeIntersectionsOf(&shape);
    setBezier(shape, halves->first);
    editor_.pickIndex().markChanging(&shape);
    editor_.FDocument.invalidateGroup(shape.FGroupID);
    auto second = pieceOf(shape);
    setBezier(*second, halves->second);
    second->updateId(editor_.FDocument.newId());
    if (!add) {
        lastSplit_ = std::move(second);
        return lastSplit_.get();
    }
    THW_Path* added = second.get();
    editor_.PathList().add(std::move(second), shape.FLayerID);
    intersections.addIntersectionsOf({&shape, added}, editor_.PathList());
    return added;
}

bool TTrimTool::notchAt(TPointF p)
{
    if (points().empty()) {
        const std::vector<THW_Path*> hits = editor_.hitTest(p, false, false, false, true);
        int interval = -1;
        if (hits.empty() || !hits.front()->isOnPath(p, interval, kNotchEdgeReach))
            return false;
        points().push_back(p);
        editor_.requestRepaint();
        return true;
    }
    const TPointF first = points().front();
    points().clear();
    const bool created = createNotch(first, p);
    if (created)
        editor_.commit();
    editor_.requestRepaint();
    return created;
}

bool TTrimTool::createNotch(TPointF first, TPointF second)
{
    if (editor_.hitTest(first, false, false, false, false).empty())
        return false;
    const TControls& c = editor_.controls;
    const TNotchGeometry g = notchGeometry(first, second, static_cast<float>(c.number("nbNotchDepth")),
                                           static_cast<float>(c.number("nbNotchAngle")));
    std::vector<std::unique_ptr<THW_Path>> arms;
    for (const TPointF end : {g.armEnd1, g.armEnd2}) {
        auto arm = editor_.newShapeInCurrentStyle();
        arm->drawLinePath(g.tip, end);
        arms.push_back(std::move(arm));
    }
    const std::vector<THW_Path*> added = editor_.FDocument.addShapes(std::move(arms));
    if (added.size() != 2)
        return !added.empty();
    TIntersections& intersections = editor_.FDocument.FIntersections;

    // What each arm crosses on its way: points ahead of the tip along the arm, other than the
    // edge point itself, on shapes other than the other arm.
    struct TCrossing {
        TPointF point;
        THW_Path* shape;
    };
    std::array<std::vector<TCrossing>, 2> crossings;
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
    const TPointF inward = unitVector(first, g.tip);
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
    for (size_t i = 0; i < 2; ++i) {
        if (!targets[i])
            continue;
        THW_Path* arm = added[i];
        editor_.changeShape(*arm, [&](THW_Path& a) {
            a.drawLinePath(g.tip, targets[i]->point);
            a.copyPalletValuesFrom(*targets[i]->shape);
        });
    }
    return true;
}

void TTrimTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (step() != Step::NotchSide)
        return;
    const TControls& c = editor_.controls;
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
