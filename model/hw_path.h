#pragma once
// The one record type of every drawn entity: its defining parameters (end points, control
// points, centre, radii, angles, text) and its outline, which the builders keep consistent.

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

inline constexpr std::string_view kShapeLine = "LINE";
inline constexpr std::string_view kShapeBezier = "BEZIER";
inline constexpr std::string_view kShapeArc = "ARC";
inline constexpr std::string_view kShapeEllipse = "ELLIPSE";
inline constexpr std::string_view kShapeDot = "DOT";
inline constexpr std::string_view kShapeHole = "S_HOLE";
inline constexpr std::string_view kShapeText = "TEXT";
inline constexpr std::string_view kShapeOther = "OTHER";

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
    THW_Path(int APalletIdx, TAlphaColor AColor, float AThickness, TStrokeDash ADash, int ID);
    // Copies go through createCopy, which decides what a copy keeps.
    THW_Path(const THW_Path&) = delete;
    THW_Path& operator=(const THW_Path&) = delete;

    // Same shape (same id and GUID) for undo snapshots and clipboard buffers; working state and
    // caches start afresh.
    std::unique_ptr<THW_Path> createCopy() const;
    void copyPalletValuesFrom(const THW_Path& src);
    void updateId(int newId) { FID = newId; }
    void clearTempParams();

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
    std::vector<TPointF> getControlPoints(bool IncludeCenterForArc, bool forceEachPathPoints, bool DoBezierQuaters);
    TRectF getBoundary(bool SetStartEndCenter);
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
    void reversePath();
    // False when the outline has no second distinct point.
    bool getFirstTwoPoints(TPointF& pt1, TPointF& pt2) const;
    TPointF calcCenter();

    TAlphaColor FColor = 0;
    bool FSelected = false;  // transient
    TStrokeDash FDash = TStrokeDash::Solid;
    std::string FShapeType{kShapeOther};
    TPointF FCenter;
    TPathData FData;
    float FRotation = 0;
    float FWidth = 0;
    float FHeight = 0;
    std::string FStitchType;
    bool FStitchInversed = false;
    TPointF FStartPt, FEndPt;
    TPointF FBezierCp2, FBezierCp1;
    float FThickness = 0;
    std::shared_ptr<TPrickingIron> FPrickingIron;
    int FID = 0;
    float FLine_param_a = 0, FLine_param_b = 0;
    bool FIsVerticalLine = false, FIsHorizontalLine = false;
    TPointF FClickedPoint;  // transient
    float FSweepAngle = 0, FStartAngle = 0;
    // Scratch of the stitching tools; transient.
    bool FTemp_HasStichingHole = false;
    TPointF FTemp_vector;
    THW_Path* FTemp_OnPath = nullptr;
    std::string FText;
    float FFontSize = 10.0f;
    std::string FFontFamily = "Meiryo UI";
    std::string FName;
    TGUID FGUID;
    bool FIsBoundaryCalculated = false;        // transient
    TRectF FBoundaryCache;                      // transient
    std::vector<TPointF> FControlPointsCache;  // transient
    int FGroupID = 0;
    bool FIsSymmetryTarget = false;  // transient
    int FClickedPathIndex = 0;       // transient
    bool FIsDimensionLine = false;
    bool FShowArrowSt = false, FShowArrowEd = false;
    float FArrowLen = 1.0f;  // not persisted
    TPointF FStitchIn, FStitchOut;
    int FPrevStitchID = -1, FNextStitchID = -1;
    int FMandalaID = 0, FMandalaSectionID = 0;
    TPointF FMandalaCenter;
    int FNumMandalaSections = 0;
    float FMandalaRotation = 0;
    int FLayerID = 0;
    bool FShowBezierOffsetSupport = false;
    int FPalletIndex = 0;
    bool FExportStrokeDashToSVG = false;  // transient
    float FOpacity = 0.5f;
    float FTextStretch = 1.0f;
    float FTextRadius = 0;
    TGUID FCatalogGUID;
    TAlphaColor FThreadColor = kDefaultThreadColor;
    bool FIsManuallyClicked = false;  // transient
    float FCatalogRotation = 0;
};

}  // namespace hw
