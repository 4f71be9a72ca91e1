/*
 * Implements the shape record: construction and copying, the cached boundary and centre, the
 * control points, the straight-line parameters, path-data cleanup and the identity test behind
 * duplicate detection. Each instance gets a fresh GUID and a process-wide serial when it is
 * constructed. boundary() and getBoundary() both fill FBoundaryCache from the vertex list of
 * getControlPoints. resetBoundary must run after geometry changes, because it also clears the
 * Bézier quarter-point cache. isIdentical compares shapes kind by kind, and for lines, arcs and
 * Béziers it accepts ends matched either way round.
 */
#include "model/hw_path.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "model/geometry.h"
#include "model/hw_path_fields.h"

namespace hw {

namespace {

std::uint64_t nextInstanceSerial()
{
    // Shapes are made on more than one thread (the project reader's).
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the previous value, so the first serial is 1. Relaxed ordering suffices
    // because only uniqueness is needed, not ordering against other memory.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

THW_Path::THW_Path(int APaletteIdx, TAlphaColor AColor, float AThickness, TStrokeDash ADash, int ID)
    : FID(ID), FColor(AColor), FDash(ADash), FThickness(AThickness), FGUID(TGUID::create()), FPaletteIndex(APaletteIdx),
      instanceSerial_(nextInstanceSerial())
{
}

std::unique_ptr<THW_Path> THW_Path::createCopy() const
{
    // The constructor gives the copy a new serial. forEachSavedField then copies each saved member
    // over, and the selection flag and clicked point are set by hand afterwards.
    auto c = std::make_unique<THW_Path>(FPaletteIndex, FColor, FThickness, FDash, FID);
    forEachSavedField([&](const auto& field) { (*c).*field.member = this->*field.member; });
    c->FSelected = FSelected;
    c->FClickedPoint = FClickedPoint;
    return c;
}

const THW_Path& defaultShapeRecord()
{
    // A function-local static, built once on first call from zeroed constructor arguments.
    static const THW_Path record(0, 0, 0, TStrokeDash::Solid, 0);
    return record;
}

void THW_Path::copyPaletteValuesFrom(const THW_Path& src)
{
    // Copies only the line style; geometry and ids are left as they are.
    FPaletteIndex = src.FPaletteIndex;
    FColor = src.FColor;
    FThickness = src.FThickness;
    FDash = src.FDash;
}

void THW_Path::clearTempParams()
{
    FTemp_HasStitchingHole = false;
    FTemp_vector = {};
    FTemp_OnPath = nullptr;
}

void THW_Path::calcLineParam()
{
    const TPointF d = FEndPt - FStartPt;
    // The differences are rounded to 2 decimals first, so a run under 0.005 counts as zero. For
    // example, start (1, 1) and end (1.004, 5) is treated as vertical. A zero-length line is also
    // taken as vertical.
    if (roundTo2(d.x) == 0) {
        FLine_param_a = kVerticalLineSlope;
        FLine_param_b = 0;
        FIsVerticalLine = true;
        FIsHorizontalLine = false;
    } else if (roundTo2(d.y) == 0) {
        FLine_param_a = 0;
        FLine_param_b = FStartPt.y;
        FIsVerticalLine = false;
        FIsHorizontalLine = true;
    } else {
        // General case y = a*x + b: start (0, 1) and end (2, 5) give a = 2 and b = 1.
        FLine_param_a = d.y / d.x;
        FLine_param_b = FStartPt.y - FLine_param_a * FStartPt.x;
        FIsVerticalLine = false;
        FIsHorizontalLine = false;
    }
}

void THW_Path::flattenAndClean(float flatness)
{
    // Cleanup runs on the flattened data, so it inspects the final points.
    FData.Flatten(flatness);
    cleanPathData();
}

void THW_Path::cleanPathData()
{
    // Glyph outlines can start with a stray move to the origin.
    static constexpr std::string_view kStrayMove = "M0,0 M";
    // Only a move to the origin followed by another move can start that way; the string form
    // of a long outline is costly.
    const auto& points = FData.points();
    // This is a cheap test on the point list before the costly text form is built. It passes only
    // a leading MoveTo at the origin that is followed by another MoveTo.
    if (points.size() < 2 || points[0].Kind != TPathPointKind::MoveTo || !points[0].Point.isZero() ||
        points[1].Kind != TPathPointKind::MoveTo)
        return;
    std::string text = FData.Data();
    if (!text.starts_with(kStrayMove))
        return;
    size_t skip = 0;
    // Each pass skips "M0,0 " and keeps the next "M", so "M0,0 M0,0 M5,5 ..." becomes "M5,5 ...".
    while (std::string_view(text).substr(skip).starts_with(kStrayMove))
        skip += kStrayMove.size() - 1;  // keep the "M" of the move that follows
    FData.SetData(std::string_view(text).substr(skip));
}

TRectF THW_Path::getMinMaxRect() const
{
    TPointBounds bounds;
    // Every point except Close is bounded, including curve control points, so the rectangle can be
    // larger than the drawn curve.
    for (const TPathPoint& p : FData.points())
        if (p.Kind != TPathPointKind::Close)
            bounds.add(p.Point);
    return bounds.rect();
}

std::vector<TPointF> THW_Path::getControlPoints(bool IncludeCenterForArc, bool forceEachPathPoints,
                                                bool DoBezierQuaters) const
{
    std::vector<TPointF> pts;

    // Each LineTo adds its own point and each CurveTo adds the point before it. A MoveTo adds the
    // previous point only when something was drawn from it. So "M a C c1 C c2 C e" gives a, a, c1,
    // c2, e, and "M a L b M c L d" gives a, b, b, c, d.
    if (forceEachPathPoints) {
        // Every on-path vertex; the repetitions are deliberate, the boundary centroid counts them.
        bool movePending = true;
        TPointF current;
        for (const TPathPoint& p : FData.points()) {
            switch (p.Kind) {
            case TPathPointKind::MoveTo:
                if (!movePending)
                    pts.push_back(current);
                movePending = true;
                current = p.Point;
                break;
            case TPathPointKind::LineTo:
            case TPathPointKind::CurveTo:
                if (movePending)
                    pts.push_back(current);
                pts.push_back(p.Kind == TPathPointKind::CurveTo ? current : p.Point);
                movePending = false;
                current = p.Point;
                break;
            case TPathPointKind::Close:
                break;
            }
        }
        // An empty path gives an empty list, and the boundary then falls back to the start and end
        // points.
        if (!FData.isEmpty() && (pts.empty() || !(current == pts.back())))
            pts.push_back(current);
        return pts;
    }

    if (FShapeType == TShapeKind::Ellipse) {
        // A circle here uses its own 0.001 tolerance and gives eight points at 45° steps plus the
        // centre. Any other ellipse gives its centre and the four axis ends.
        if (std::fabs(FWidth - FHeight) <= 0.001f) {
            const float r = FWidth / 2;
            const float d = r / std::numbers::sqrt2_v<float>;
            pts = {FCenter + TPointF(0, -r), FCenter + TPointF(d, -d), FCenter + TPointF(r, 0),
                   FCenter + TPointF(d, d),  FCenter + TPointF(0, r),  FCenter + TPointF(-d, d),
                   FCenter + TPointF(-r, 0), FCenter + TPointF(-d, -d), FCenter};
        } else {
            const float w = FWidth / 2;
            const float h = FHeight / 2;
            pts = {FCenter, FCenter + TPointF(0, h), FCenter + TPointF(0, -h), FCenter + TPointF(w, 0),
                   FCenter + TPointF(-w, 0)};
        }
    } else if (FShapeType == TShapeKind::Dot || FShapeType == TShapeKind::Hole) {
        pts = {FCenter};
    } else if (FShapeType == TShapeKind::Arc) {
        const TPointF startDir = FStartPt - FCenter;
        pts.push_back(FStartPt);
        for (float fraction : {0.25f, 0.5f, 0.75f})
            pts.push_back(FCenter + rotateDirection(startDir, FSweepAngle * fraction) * FWidth);
        pts.push_back(FEndPt);
        if (IncludeCenterForArc)
            pts.push_back(FCenter);
    } else if (FShapeType == TShapeKind::Line) {
        pts = {FStartPt, (3 * FStartPt + FEndPt) / 4, (FStartPt + FEndPt) / 2, (FStartPt + 3 * FEndPt) / 4, FEndPt};
    } else if (FShapeType == TShapeKind::Bezier) {
        // Without quarters only the ends are returned. With them, the list is start, end, then the
        // points at 25, 50 and 75 % of the arc length, cached until resetBoundary.
        if (!DoBezierQuaters)
            return {FStartPt, FEndPt};
        if (FControlPointsCache.empty()) {
            const CubicBezier curve{FStartPt, FBezierCp1, FBezierCp2, FEndPt};
            const double length = bezierArcLength(curve);
            FControlPointsCache = {FStartPt, FEndPt};
            for (double fraction : {0.25, 0.5, 0.75})
                FControlPointsCache.push_back(bezierPointAtLength(curve, length * fraction));
        }
        pts = FControlPointsCache;
    } else if (FShapeType == TShapeKind::Text || FShapeType == TShapeKind::Other) {
        const TRectF b = boundary();
        // boundary() takes the forceEachPathPoints branch, so this call does not recurse.
        pts = {b.topLeft(), {b.Right, b.Top}, b.bottomRight(), {b.Left, b.Bottom}};
    }
    return pts;
}

namespace {

TRectF spanOf(const std::vector<TPointF>& pts)
{
    TPointBounds bounds;
    for (const TPointF& p : pts)
        bounds.add(p);
    return bounds.rect();
}

}  // namespace

TRectF THW_Path::getBoundary(bool SetStartEndCenter)
{
    // If boundary() has already filled the cache, start, end and centre are not rewritten here
    // either.
    if (FIsBoundaryCalculated || !SetStartEndCenter)
        return boundary();
    const std::vector<TPointF> pts = getControlPoints(false, true, false);
    // An empty path yields the start-to-end rectangle, which is not cached.
    if (pts.empty())
        return TRectF(FStartPt, FEndPt);
    const TRectF r = spanOf(pts);
    // The centroid counts repeated vertices as often as getControlPoints lists them.
    double sumX = 0;
    double sumY = 0;
    for (const TPointF& p : pts) {
        sumX += p.x;
        sumY += p.y;
    }
    // Start and end become the rectangle corners, and the centre becomes the vertex mean. Vertices
    // (0,0), (4,0), (4,0), (4,2) give a centre of (3, 0.5), not the rectangle's (2, 1).
    FStartPt = r.topLeft();
    FEndPt = r.bottomRight();
    const auto n = static_cast<double>(pts.size());
    FCenter = {static_cast<float>(sumX / n), static_cast<float>(sumY / n)};
    FBoundaryCache = r;
    FIsBoundaryCalculated = true;
    return r;
}

TRectF THW_Path::boundary() const
{
    // Fills the same cache as getBoundary(true) but leaves start, end and centre alone.
    if (FIsBoundaryCalculated)
        return FBoundaryCache;
    const std::vector<TPointF> pts = getControlPoints(false, true, false);
    if (pts.empty())
        return TRectF(FStartPt, FEndPt);
    FBoundaryCache = spanOf(pts);
    FIsBoundaryCalculated = true;
    return FBoundaryCache;
}

void THW_Path::resetBoundary()
{
    // Call after any change to the points or ends; the next boundary() or getControlPoints call
    // recomputes.
    FIsBoundaryCalculated = false;
    FControlPointsCache.clear();
}

TPointF THW_Path::GetCenter()
{
    // Lines take their midpoint and Béziers the centre of their boundary. Other shapes take the
    // vertex mean through getBoundary(true), which is kept if already cached. Every other kind
    // returns the stored FCenter.
    if (FShapeType == TShapeKind::Line)
        FCenter = (FStartPt + FEndPt) / 2;
    else if (FShapeType == TShapeKind::Bezier)
        FCenter = getBoundary(false).center();
    else if (FShapeType == TShapeKind::Other)
        getBoundary(true);
    return FCenter;
}

namespace {

struct EndMatch {
    bool same = false;     // start to start, end to end
    bool swapped = false;  // drawn the other way round
    bool any() const { return same || swapped; }
};

EndMatch compareEnds(const THW_Path& a, const THW_Path& b)
{
    // Ends are compared with roundEqual, so a line drawn in either direction matches.
    return {roundEqual(a.FStartPt, b.FStartPt) && roundEqual(a.FEndPt, b.FEndPt),
            roundEqual(a.FStartPt, b.FEndPt) && roundEqual(a.FEndPt, b.FStartPt)};
}

}  // namespace

bool THW_Path::isIdentical(const THW_Path& p) const
{
    if (FShapeType != p.FShapeType)
        return false;

    if (FShapeType == TShapeKind::Line)
        return compareEnds(*this, p).any();
    // A dot's and an ellipse's GetCenter is their stored centre.
    if (FShapeType == TShapeKind::Dot)
        return FCenter == p.FCenter;
    if (FShapeType == TShapeKind::Ellipse)
        return FCenter == p.FCenter && FWidth == p.FWidth && FHeight == p.FHeight && FRotation == p.FRotation;
    if (FShapeType == TShapeKind::Hole)
        return FStartPt == p.FStartPt;
    if (FShapeType == TShapeKind::Arc) {
        // A limit of 1e-16 amounts to exact equality of the float widths and heights.
        if (!roundEqual(FCenter, p.FCenter) || std::fabs(double(FWidth) - p.FWidth) > 1e-16 ||
            std::fabs(double(FHeight) - p.FHeight) > 1e-16)
            return false;
        // Between the same ends about the same centre lie two complementary arcs; they are one
        // arc only when they run the same way round.
        const EndMatch ends = compareEnds(*this, p);
        // An arc from A to B sweeping 90 matches one from B to A sweeping -90, but not one from A
        // to B sweeping -270.
        return (ends.same && roundTo2(FSweepAngle) == roundTo2(p.FSweepAngle)) ||
               (ends.swapped && roundTo2(FSweepAngle) == roundTo2(-p.FSweepAngle));
    }
    if (FShapeType == TShapeKind::Bezier) {
        // Drawn the other way round, a curve has its control points in the other order too.
        const EndMatch ends = compareEnds(*this, p);
        return (ends.same && FBezierCp1 == p.FBezierCp1 && FBezierCp2 == p.FBezierCp2) ||
               (ends.swapped && FBezierCp1 == p.FBezierCp2 && FBezierCp2 == p.FBezierCp1);
    }
    if (FShapeType == TShapeKind::Text || FShapeType == TShapeKind::Other)
        return FData.Data() == p.FData.Data();
    // Any other kind is never identical.
    return false;
}

}  // namespace hw
