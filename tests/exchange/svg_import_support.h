#pragma once
// What the SVG import tests share: drawings written as text, packed as .svgz, and a shape in one
// line of text for comparing imported drawings with tables of what they hold: "LINE 0,0 10,0",
// "BEZIER ...", "ELLIPSE 5,6 4x4", "TEXT 'Hi' 3,4 10 Family", "OTHER M0,0 L1,0 Z". Coordinates
// are rounded to a thousandth of a millimetre.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <sstream>
#include <string>

#include "model/hw_path.h"

namespace hw::test {

// `body` inside an SVG root that says nothing about size.
inline std::string inSvg(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>";
}

// Entity declarations that would expand to a billion "lol"s, "&l9;" the outermost.
inline std::string billionLaughs()
{
    std::string lol = "<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        lol += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            lol += "&l" + std::to_string(i - 1) + ";";
        lol += "\">";
    }
    return lol;
}

// The bytes as a gzip file, as .svgz files are.
inline std::string gzipped(const std::string& bytes)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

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
