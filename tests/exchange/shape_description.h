#pragma once
// A shape in one line of text, for comparing imported drawings with tables of what they hold:
// "LINE 0,0 10,0", "BEZIER ...", "ELLIPSE 5,6 4x4", "TEXT 'Hi' 3,4 10 Family", "OTHER M0,0 L1,0 Z".
// Coordinates are rounded to a thousandth of a millimetre.

#include <cmath>
#include <sstream>
#include <string>

#include "model/hw_path.h"

namespace hw::test {

inline std::string describeNumber(double v)
{
    double r = std::round(v * 1000) / 1000;
    if (r == 0)
        r = 0; // no "-0"
    std::ostringstream out;
    out << r;
    return out.str();
}

inline std::string describePoint(TPointF p)
{
    return describeNumber(p.x) + "," + describeNumber(p.y);
}

inline std::string describe(const THW_Path& s)
{
    switch (s.FShapeType) {
    case TShapeKind::Line:
        return "LINE " + describePoint(s.FStartPt) + " " + describePoint(s.FEndPt);
    case TShapeKind::Bezier:
        return "BEZIER " + describePoint(s.FStartPt) + " " + describePoint(s.FBezierCp1) + " " +
               describePoint(s.FBezierCp2) + " " + describePoint(s.FEndPt);
    case TShapeKind::Ellipse:
        return "ELLIPSE " + describePoint(s.FCenter) + " " + describeNumber(s.FWidth) + "x" + describeNumber(s.FHeight);
    case TShapeKind::Text:
        return "TEXT '" + s.FText + "' " + describePoint(s.FStartPt) + " " + describeNumber(s.FFontSize) + " " +
               s.FFontFamily;
    case TShapeKind::Other: {
        std::string out = "OTHER";
        for (const TPathPoint& p : s.FData.points()) {
            switch (p.Kind) {
            case TPathPointKind::MoveTo:
                out += " M" + describePoint(p.Point);
                break;
            case TPathPointKind::LineTo:
                out += " L" + describePoint(p.Point);
                break;
            case TPathPointKind::CurveTo:
                out += " C" + describePoint(p.Point);
                break;
            case TPathPointKind::Close:
                out += " Z";
                break;
            }
        }
        return out;
    }
    default:
        return "kind " + std::to_string(static_cast<int>(s.FShapeType));
    }
}

} // namespace hw::test
