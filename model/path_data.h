#pragma once
// A shape's outline: points tagged with how the pen reaches them, and the string form that
// project files store verbatim.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

enum class TPathPointKind : std::uint8_t { MoveTo = 0, LineTo = 1, CurveTo = 2, Close = 3 };

struct TPathPoint {
    TPathPointKind Kind = TPathPointKind::MoveTo;
    TPointF Point;
    friend bool operator==(const TPathPoint&, const TPathPoint&) = default;
};

class TPathData {
public:
    void Clear();
    void MoveTo(TPointF p);
    void MoveToRel(TPointF d);
    void LineTo(TPointF p);
    void LineToRel(TPointF d);
    void CurveTo(TPointF c1, TPointF c2, TPointF e);
    void ClosePath();
    // Closed ellipse inscribed in rect, starting at the left end of the horizontal axis.
    void AddEllipse(const TRectF& rect);
    // Angles in degrees; radius is (rx, ry).
    void AddArc(TPointF center, TPointF radius, float startAngle, float sweepAngle);
    // The other path's figures after this one's, as they are.
    void Append(const TPathData& other);
    void Flatten(float tolerance);
    void Translate(float dx, float dy);
    void Scale(float sx, float sy);
    void ApplyMatrix(const TMatrix& m);

    TRectF GetBounds() const;  // control points included; all zero for an empty path
    // What the pen draws: curves by their extremes, which lie inside their control points.
    TRectF GetDrawnBounds() const;
    int Count() const { return static_cast<int>(points_.size()); }
    const TPathPoint& Points(int i) const { return points_[static_cast<size_t>(i)]; }
    const std::vector<TPathPoint>& points() const { return points_; }
    TPointF LastPoint() const;
    bool isEmpty() const { return points_.empty(); }
    void reserve(size_t count);

    // The string form ("M0,0 L3,0 "), as stored in project files.
    std::string Data() const;
    // The same appended to `out`, for writers of whole files.
    void appendData(std::string& out) const;
    // Replaces the points by the parsed string (full SVG path grammar). On a malformed string
    // the path is left as it was, false is returned and `error` says what was wrong.
    bool SetData(std::string_view text, std::string* error = nullptr);
    static std::optional<TPathData> Parse(std::string_view text, std::string* error = nullptr);

    friend bool operator==(const TPathData& a, const TPathData& b) { return a.points_ == b.points_; }

private:
    std::vector<TPathPoint> points_;
    TPointF subPathStart_;
};

}  // namespace hw
