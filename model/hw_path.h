#pragma once
// The one record type of every drawn entity: its defining parameters (end points, control
// points, centre, radii, angles, text) and its outline, which the builders keep consistent.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/alpha_color.h"
#include "common/geometry_types.h"
#include "common/guid.h"
#include "common/stroke_dash.h"
#include "model/path_data.h"

namespace hw {

// Irons belong to the iron groups; holes share them so an iron outlives every hole made with it.
struct TPrickingIron;

class TextLayout;

// What a shape is. Project files spell it "LINE", "BEZIER", ... (stitching/shape_json.cpp);
// inside the program a switch over the kind shows where one is forgotten.
enum class TShapeKind : std::uint8_t { Line, Bezier, Arc, Ellipse, Dot, Hole, Text, Other };

// Lines, Bezier curves and arcs: the shapes whose start and end points are the ends of their
// outline, which join, reverse and carry stitching holes.
inline bool isOpenCurve(TShapeKind kind)
{
    return kind == TShapeKind::Line || kind == TShapeKind::Bezier || kind == TShapeKind::Arc;
}

// Slope stored for vertical lines in place of an infinite one.
inline constexpr float kVerticalLineSlope = 2147483648.0f;

inline constexpr TAlphaColor kDefaultThreadColor = 0xFFFFFFFF;

// Tolerance for flattening an arc of radius rx: small arcs need finer steps to stay round.
float arcFlatness(float rx);

// Shapes refer to one another by id (FPrevStitchID, FNextStitchID, FGroupID, FMandalaID), never
// by pointer, because undo snapshots and clipboard buffers hold copies with the same ids. The one
// exception is the stitching tools' scratch FTemp_OnPath: a non-owning pointer that is only
// meaningful while the command that set it runs; the shape list clears it (clearTempParams)
// before shapes are removed, and copies never take it over.
class THW_Path {
public:
    THW_Path(int APaletteIdx, TAlphaColor AColor, float AThickness, TStrokeDash ADash, int ID);
    // Copies go through createCopy, which decides what a copy keeps.
    THW_Path(const THW_Path&) = delete;
    THW_Path& operator=(const THW_Path&) = delete;

    // Same shape (same id and GUID) for undo snapshots and clipboard buffers; working state and
    // caches start afresh.
    std::unique_ptr<THW_Path> createCopy() const;
    void copyPaletteValuesFrom(const THW_Path& src);
    void updateId(int newId) { FID = newId; }
    void clearTempParams();
    // Tells this shape from every other one made in this run, also from one made later at the
    // address of a shape that was freed: ids repeat across copies, and addresses are reused.
    std::uint64_t instanceSerial() const { return instanceSerial_; }

    void drawLinePath(TPointF st, TPointF ep);
    void drawBezierPath(TPointF st, TPointF cp1, TPointF cp2, TPointF ep);
    // radius is (rx, ry); the start angle follows from startPt, endPt is kept as given.
    void drawArcPath(TPointF center, TPointF radius, TPointF startPt, TPointF endPt, float SweepAngle);
    void drawEllipsePath(TPointF center, float width, float height);
    void drawDotPath(TPointF center, float radius);
    // Text converted to glyph outlines. radius > 0 sets it on a circle running clockwise from
    // startPt over the top; a text longer than the circle is squeezed to one full turn.
    void drawTextPath(const TextLayout& layout, std::string_view tx, TPointF startPt, float AFontSize,
                      float ARotation, std::string_view FontFamily, float radius, float stretch);

    void calcLineParam();
    void flattenAndClean(float flatness);
    void cleanPathData();
    // Spanned by every drawn and control point, Close points ignored; empty at the origin for
    // an empty path.
    TRectF getMinMaxRect() const;
    std::vector<TPointF> getControlPoints(bool IncludeCenterForArc, bool forceEachPathPoints,
                                         bool DoBezierQuaters) const;
    TRectF getBoundary(bool SetStartEndCenter);
    // getBoundary(false): the cached boundary, computed when missing; the shape stays as it is.
    TRectF boundary() const;
    void resetBoundary();
    TPointF GetCenter();
    bool isIdentical(const THW_Path& p) const;

    // Queries on the outline as a polyline: the path flattened with tolerance 0.25. Interval i
    // is segment i, held as a TRectF from Left/Top (start) to Right/Bottom (end); the closing
    // edge of a closed outline is not an interval.
    std::vector<TRectF> getIntervals(bool DoReverse) const;
    double calcTotalLength() const;
    // Intervals fromIndex to toIndex inclusive, walking by the sign of direction. NaN for a walk
    // against the direction (an ELLIPSE wraps round instead), an index outside the outline, or
    // a zero direction between different intervals.
    double calcLengthBetween(int fromIndex, int toIndex, int direction) const;
    // From a point on the outline to its end (direction > 0) or its start; 0 off the outline.
    double calcLengthFromAPoint(TPointF fromPt, int direction) const;
    // intervalIdx is -1 when the point is not on the outline.
    bool isOnPath(TPointF rp, int& intervalIdx, float Threshold) const;
    bool inRange(TPointF rsp, TPointF rep, bool AllowPartial);
    bool isAPointInsideShape(TPointF pt);
    bool doesItIntersectWith(THW_Path& tp);
    // Crossing of the two infinite lines given by the line equations; false when there is none.
    bool calcCrossPointWith(const THW_Path& line2, TPointF& pt) const;
    double findNearestBezierT(TPointF pt, TPointF& ActualPt) const;
    // False (and the shape unchanged) unless it is an ARC of at most 180 degrees.
    bool convertArcToBezier();
    // The first pieces of an ARC of more than 90 degrees; the shape itself becomes the last.
    std::vector<std::unique_ptr<THW_Path>> splitArc();
    // False when the outline holds a step that cannot be walked backwards (a curve or a jump):
    // the outline is then drawn anew from the reversed defining points.
    bool reversePath();
    // False when the outline has no second distinct point.
    bool getFirstTwoPoints(TPointF& pt1, TPointF& pt2) const;
    TPointF calcCenter();

    // --- Saved: what a project file holds of the shape, in the order of its keys. Every field
    // here is listed once in model/hw_path_fields.h, which drives the file, createCopy and the
    // undo comparison; a field added here must be added there.
    int FID = 0;
    TShapeKind FShapeType = TShapeKind::Other;
    TPointF FStartPt, FEndPt;
    TPointF FCenter;
    float FWidth = 0;
    float FHeight = 0;
    TAlphaColor FColor = 0;
    TStrokeDash FDash = TStrokeDash::Solid;
    float FOpacity = 0.5f;
    TPathData FData;
    float FRotation = 0;
    std::string FStitchType;
    bool FStitchInversed = false;
    TPointF FBezierCp1, FBezierCp2;
    float FThickness = 0;
    float FLine_param_a = 0, FLine_param_b = 0;
    bool FIsVerticalLine = false, FIsHorizontalLine = false;
    float FStartAngle = 0, FSweepAngle = 0;
    std::shared_ptr<TPrickingIron> FPrickingIron;
    std::string FText;
    float FFontSize = 10.0f;
    std::string FFontFamily = "Meiryo UI";
    float FTextStretch = 1.0f;
    float FTextRadius = 0;
    TGUID FGUID;
    std::string FName;
    int FGroupID = 0;
    bool FIsDimensionLine = false;
    bool FShowArrowSt = false, FShowArrowEd = false;
    TPointF FStitchIn, FStitchOut;
    int FPrevStitchID = -1, FNextStitchID = -1;
    int FMandalaID = 0, FMandalaSectionID = 0;
    TPointF FMandalaCenter;
    int FNumMandalaSections = 0;
    float FMandalaRotation = 0;
    int FLayerID = 0;
    int FPaletteIndex = 0;
    TGUID FCatalogGUID;
    float FCatalogRotation = 0;
    bool FShowBezierOffsetSupport = false;
    TAlphaColor FThreadColor = kDefaultThreadColor;

    // --- Editing state: travels with copies (undo snapshots, clipboard), never saved.
    bool FSelected = false;
    TPointF FClickedPoint;  // where a stitch row was clicked

    // --- Derived caches, filled on demand (also by const queries); resetBoundary drops them.
    mutable bool FIsBoundaryCalculated = false;
    mutable TRectF FBoundaryCache;
    mutable std::vector<TPointF> FControlPointsCache;

    // --- Scratch of the tools and commands: neither copied nor saved.
    bool FTemp_HasStitchingHole = false;
    TPointF FTemp_vector;
    THW_Path* FTemp_OnPath = nullptr;
    bool FIsSymmetryTarget = false;
    int FClickedPathIndex = 0;
    float FArrowLen = 1.0f;
    bool FExportStrokeDashToSVG = false;
    bool FIsManuallyClicked = false;

private:
    std::uint64_t instanceSerial_;
};

}  // namespace hw
