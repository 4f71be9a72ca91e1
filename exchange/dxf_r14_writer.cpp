/*
 * Collects DXF R14 entities as alternating group-code and value lines in FEntities, while
 * recording each layer and line type an entity uses in case-insensitive sets. fileLines then wraps
 * the entities in the header and in LTYPE and LAYER tables built from those sets. The Add methods
 * register the layer, and beginEntity registers the line type, before an entity's groups are
 * appended. The tables are therefore complete only once every entity is in, so fileLines or
 * SaveToFile comes last. Clear, also run by the constructor, resets everything to layer "0" and
 * CONTINUOUS with an empty pattern.
 */
#include "exchange/dxf_r14_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/ascii_text.h"
#include "common/number_format.h"
#include "common/text_list.h"
#include "model/path_data.h"

namespace hw {

namespace {

// The solid type's name. Clear seeds it into both the line-type set and the definitions, and
// fileLines gives it to every layer.
constexpr const char* kContinuous = "CONTINUOUS";

struct DashLineType {
    const char* name;
    std::vector<double> pattern;
};

// Dash and Custom share the fallback FMX_DASH; each pattern alternates positive dash and negative
// gap lengths.
DashLineType dashLineType(TStrokeDash dash)
{
    switch (dash) {
    case TStrokeDash::Solid:
        return {kContinuous, {}};
    case TStrokeDash::Dot:
        return {"FMX_DOT", {0.05, -0.25}};
    case TStrokeDash::DashDot:
        return {"FMX_DASHDOT", {0.5, -0.2, 0.05, -0.2}};
    case TStrokeDash::DashDotDot:
        return {"FMX_DASHDOTDOT", {0.5, -0.2, 0.05, -0.2, 0.05, -0.2}};
    case TStrokeDash::Dash:
    case TStrokeDash::Custom:
        break;
    }
    return {"FMX_DASH", {0.5, -0.25}};
}

// Names go into an ASCII file one per line: anything else would break the file.
std::string dxfName(std::string_view name, bool upperCase)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // Each byte outside printable ASCII becomes one '_', so a two-byte UTF-8 character gives
        // two: "Straße" becomes "Stra__e". Only line-type names are upper-cased; layers keep their
        // case.
        if (c < 0x20 || c > 0x7E)
            c = '_';
        else if (upperCase && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out += c;
    }
    return out;
}

double normDegrees(double x)
{
    // Brings an angle into one turn: -90 gives -90 - 360 * floor(-0.25) = 270, and 450 gives 90. A
    // NaN stays NaN, which the callers' "> 0" tests then reject.
    double r = x - 360.0 * std::floor(x / 360.0);
    if (r < 0)
        r += 360.0;
    return r;
}

double circularDistance(double a, double b)
{
    // The shorter way round between two angles already within one turn: 350 and 10 are 20 apart,
    // not 340.
    double d = std::fabs(b - a);
    if (d > 180)
        d = 360 - d;
    return d;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

}  // namespace

TDxfLineType::TDxfLineType(TStrokeDash dash)
{
    // A dash always yields a pattern, empty for Solid. A name-only type keeps none, which
    // registerLinetype records as an empty definition.
    DashLineType t = dashLineType(dash);
    name_ = t.name;
    pattern_ = std::move(t.pattern);
}

TDxfLineType::TDxfLineType(std::string_view name) : name_(dxfName(name, true)) {}

bool DxfNameLess::operator()(const std::string& a, const std::string& b) const
{
    // Case-insensitive order makes "Cut" and "CUT" one key, so each set keeps whichever spelling
    // was inserted first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return asciiLower(x) < asciiLower(y); });
}

TDXFR14Writer::TDXFR14Writer()
{
    Clear();
}

void TDXFR14Writer::Clear()
{
    FEntities.clear();
    FLayers.clear();
    FLinetypes.clear();
    FLTypeDef.clear();
    FLayers.insert("0");
    FLinetypes.insert(kContinuous);
    FLTypeDef.emplace(kContinuous, std::vector<double>{});
}

std::string TDXFR14Writer::registerLayer(std::string_view layer)
{
    // An empty layer name falls back to "0". The cleaned name is returned as given, even when the
    // table already holds a spelling that differs only in case.
    std::string name = layer.empty() ? std::string("0") : dxfName(layer, false);
    FLayers.insert(name);
    return name;
}

std::string TDXFR14Writer::registerLinetype(const TDxfLineType& lineType)
{
    FLinetypes.insert(lineType.name());
    // emplace never replaces a definition. Registering the bare name "fmx_dot" before the Dot dash
    // leaves FMX_DOT with an empty pattern for the whole file.
    FLTypeDef.emplace(lineType.name(), lineType.pattern().value_or(std::vector<double>{}));
    return lineType.name();
}

void TDXFR14Writer::put(int code, std::string value)
{
    // Every group is two lines, the code and then its value; fileLines copies them unchanged.
    FEntities.push_back(formatInt(code));
    FEntities.push_back(std::move(value));
}

void TDXFR14Writer::putNumber(int code, double value)
{
    put(code, formatGeneral15(value));
}

void TDXFR14Writer::putPoint(int xCode, TPointF p)
{
    putNumber(xCode, p.x);
    // A point's y and z codes are its x code plus 10 and 20, so 10 gives 10/20/30 and 11 gives
    // 11/21/31. z is always 0.
    putNumber(xCode + 10, -double(p.y));
    put(xCode + 20, "0");
}

void TDXFR14Writer::beginEntity(const char* entity, const std::string& layer, int colorAci,
                                const std::optional<TDxfLineType>& lineType)
{
    // Groups go in this order: type, subclass marker, layer, then colour and line type only when
    // given. Registering the line type here puts every type an entity names into the LTYPE table.
    put(0, entity);
    put(100, "AcDbEntity");
    put(8, layer);
    if (colorAci != kDxfColorByLayer)
        put(62, formatInt(colorAci));
    if (lineType)
        put(6, registerLinetype(*lineType));
}

void TDXFR14Writer::endEntity()
{
    // Extrusion direction (0, 0, 1): every entity lies flat in the XY plane.
    put(210, "0");
    put(220, "0");
    put(230, "1");
}

void TDXFR14Writer::line(TPointF P1, TPointF P2, const std::string& layer, int colorAci,
                         const std::optional<TDxfLineType>& lineType)
{
    beginEntity("LINE", layer, colorAci, lineType);
    put(100, "AcDbLine");
    putPoint(10, P1);
    putPoint(11, P2);
    endEntity();
}

void TDXFR14Writer::spline(TPointF P0, TPointF P1, TPointF P2, TPointF P3, const std::string& layer, int colorAci,
                           const std::optional<TDxfLineType>& lineType)
{
    beginEntity("SPLINE", layer, colorAci, lineType);
    put(100, "AcDbSpline");
    put(70, "8");  // planar
    put(71, "3");  // cubic
    put(72, "8");  // knots
    put(73, "4");  // control points
    put(74, "0");  // fit points
    // A degree-3 curve with four control points needs 4 + 3 + 1 = 8 knots. The clamped vector 0 0
    // 0 0 1 1 1 1 makes the B-spline the same curve as the cubic Bezier on those points.
    for (const char* knot : {"0", "0", "0", "0", "1", "1", "1", "1"})
        put(40, knot);
    for (TPointF p : {P0, P1, P2, P3})
        putPoint(10, p);
    endEntity();
}

void TDXFR14Writer::AddLine(TPointF P1, TPointF P2, std::string_view Layer, int ColorACI,
                            const std::optional<TDxfLineType>& lineType)
{
    line(P1, P2, registerLayer(Layer), ColorACI, lineType);
}

void TDXFR14Writer::AddCircle(TPointF Center, double Radius, std::string_view Layer, int ColorACI,
                              const std::optional<TDxfLineType>& lineType)
{
    beginEntity("CIRCLE", registerLayer(Layer), ColorACI, lineType);
    put(100, "AcDbCircle");
    putNumber(10, Center.x);
    putNumber(20, -double(Center.y));
    put(30, "0");
    putNumber(40, Radius);
    endEntity();
}

void TDXFR14Writer::AddEllipse(TPointF Center, double Rx, double Ry, double RotationDeg, std::string_view Layer,
                               int ColorACI, const std::optional<TDxfLineType>& lineType)
{
    // The negated "> 0" tests below also drop a NaN radius.
    Rx = std::fabs(Rx);
    Ry = std::fabs(Ry);
    // A ratio of 0 or beyond 1 is no ellipse to a DXF reader.
    if (!(Rx > 0) || !(Ry > 0))
        return;
    // The angle is negated because flipping y reverses the sense of rotation. Example: Rx 10, Ry
    // 20 and no rotation give the major axis (0, 20) relative to the centre, with ratio 0.5.
    const double theta = -RotationDeg * std::numbers::pi / 180.0;
    double majorX = Rx * std::cos(theta);
    double majorY = Rx * std::sin(theta);
    double ratio = Ry / Rx;
    if (Ry > Rx) {
        // The vertical radius, turned with the ellipse, is the major axis.
        majorX = -Ry * std::sin(theta);
        majorY = Ry * std::cos(theta);
        ratio = Rx / Ry;
    }
    beginEntity("ELLIPSE", registerLayer(Layer), ColorACI, lineType);
    put(100, "AcDbEllipse");
    putNumber(10, Center.x);
    putNumber(20, -double(Center.y));
    put(30, "0");
    putNumber(11, static_cast<float>(majorX));
    putNumber(21, static_cast<float>(majorY));
    put(31, "0");
    putNumber(40, ratio);
    // Parameters from 0 to 2π draw the whole ellipse.
    put(41, "0");
    putNumber(42, 2 * std::numbers::pi);
    endEntity();
}

void TDXFR14Writer::AddBezierSpline(TPointF P0, TPointF P1, TPointF P2, TPointF P3, std::string_view Layer,
                                    int ColorACI, const std::optional<TDxfLineType>& lineType)
{
    spline(P0, P1, P2, P3, registerLayer(Layer), ColorACI, lineType);
}

void TDXFR14Writer::AddArcCenterTwoPointsAbsSweep(TPointF Center, TPointF PtA, TPointF PtB, double AbsSweepDeg,
                                                  std::string_view Layer, int ColorACI, const TDxfLineType& lineType,
                                                  double AngleTolDeg, double RadiusTol)
{
    (void)RadiusTol;  // the two radii are averaged rather than compared
    const std::string layer = registerLayer(Layer);
    // y is negated once here, so every angle below is counter-clockwise in DXF's frame.
    const double cx = Center.x, cy = -double(Center.y);
    const double ax = PtA.x - cx, ay = -double(PtA.y) - cy;
    const double bx = PtB.x - cx, by = -double(PtB.y) - cy;
    double rA = std::hypot(ax, ay);
    double rB = std::hypot(bx, by);
    if (!(rA > 0) && !(rB > 0))
        return;
    // A point on the centre takes the other point's radius; otherwise the two are averaged, so 10
    // and 10.2 give 10.1.
    if (!(rA > 0))
        rA = rB;
    if (!(rB > 0))
        rB = rA;
    const double radius = (rA + rB) / 2;

    const double angA = normDegrees(degrees(std::atan2(ay, ax)));
    const double angB = normDegrees(degrees(std::atan2(by, bx)));
    const double sweep = normDegrees(std::fabs(AbsSweepDeg));
    if (!(sweep > 0))
        return;  // a whole number of turns (or no number at all) names no arc
    // ccw is the counter-clockwise sweep from A to B and cw the one from B to A; t and u measure
    // how far each lies from the requested sweep.
    const double ccw = normDegrees(angB - angA);
    const double cw = normDegrees(angA - angB);
    const double t = circularDistance(sweep, ccw);
    const double u = circularDistance(sweep, cw);
    // DXF arcs run counter-clockwise from group 50 to group 51. Example: A at 0°, B at 90° and
    // sweep 270 give ccw 90, cw 270, t 180 and u 0, so the arc runs from B to A over 270°. A tie
    // within AngleTolDeg starts at A.
    const bool fromA = u > t || std::fabs(t - u) <= AngleTolDeg;

    beginEntity("ARC", layer, ColorACI, lineType);
    put(100, "AcDbCircle");
    putNumber(10, cx);
    putNumber(20, cy);
    put(30, "0");
    putNumber(40, radius);
    put(100, "AcDbArc");
    putNumber(50, fromA ? angA : angB);
    putNumber(51, fromA ? angB : angA);
    endEntity();
}

void TDXFR14Writer::AddPathData(const TPathData& Path, std::string_view Layer, int ColorACI,
                                const std::optional<TDxfLineType>& lineType)
{
    const std::string layer = registerLayer(Layer);
    const std::vector<TPathPoint>& pts = Path.points();
    TPointF current;
    TPointF subPathStart;
    for (size_t i = 0; i < pts.size(); ++i) {
        const TPathPoint& p = pts[i];
        switch (p.Kind) {
        case TPathPointKind::MoveTo:
            current = subPathStart = p.Point;
            break;
        case TPathPointKind::LineTo:
            line(current, p.Point, layer, ColorACI, lineType);
            current = p.Point;
            break;
        case TPathPointKind::CurveTo:
            // A curve takes this point and the next two as control, control and end, whatever
            // their kinds. With fewer left, e.g. at i 3 of 5 points, the walk stops and nothing
            // after it is written.
            if (pts.size() - i < 3)
                return;
            spline(current, p.Point, pts[i + 1].Point, pts[i + 2].Point, layer, ColorACI, lineType);
            current = pts[i + 2].Point;
            // Together with the loop's ++, this steps past the two points the curve used.
            i += 2;
            break;
        case TPathPointKind::Close:
            // A closing edge is drawn only when the end is more than 0.000001 from the subpath's
            // start on either axis, so an outline already back at its start gets no zero-length
            // LINE.
            if (std::fabs(current.x - subPathStart.x) > 0.000001f || std::fabs(current.y - subPathStart.y) > 0.000001f)
                line(current, subPathStart, layer, ColorACI, lineType);
            current = subPathStart;
            break;
        }
    }
}

std::vector<std::string> TDXFR14Writer::fileLines() const
{
    std::vector<std::string> out;
    // The local put shadows the member, so this const method fills out and leaves FEntities alone.
    // The 64 extra slots are only a capacity hint for the header and tables.
    out.reserve(FEntities.size() + 64);
    const auto put = [&out](int code, std::string value) {
        out.push_back(formatInt(code));
        out.push_back(std::move(value));
    };
    put(0, "SECTION");
    put(2, "HEADER");
    put(9, "$ACADVER");
    put(1, "AC1014");
    put(0, "ENDSEC");

    put(0, "SECTION");
    put(2, "TABLES");
    put(0, "TABLE");
    put(2, "LTYPE");
    put(70, formatInt(static_cast<long long>(FLinetypes.size())));
    for (const std::string& name : FLinetypes) {
        const auto def = FLTypeDef.find(name);
        // Clear and registerLinetype insert into both containers together, so every listed name
        // has a definition; the empty fallback only guards the lookup.
        const std::vector<double> pattern = def != FLTypeDef.end() ? def->second : std::vector<double>{};
        // Group 40 holds the pattern's total length, counting each element by its size:
        // FMX_DASHDOT gives 0.5 + 0.2 + 0.05 + 0.2 = 0.95.
        double total = 0;
        for (double element : pattern)
            total += std::fabs(element);
        put(0, "LTYPE");
        put(2, name);
        put(70, "0");
        put(3, "FMX dash");
        put(72, "65");
        put(73, formatInt(static_cast<long long>(pattern.size())));
        put(40, formatGeneral15(total));
        for (double element : pattern)
            put(49, formatGeneral15(element));
    }
    put(0, "ENDTAB");
    put(0, "TABLE");
    put(2, "LAYER");
    put(70, formatInt(static_cast<long long>(FLayers.size())));
    // Every layer gets the same colour and CONTINUOUS; entities carry their own colour and type in
    // groups 62 and 6.
    for (const std::string& name : FLayers) {
        put(0, "LAYER");
        put(2, name);
        put(70, "0");
        put(62, "7");
        put(6, kContinuous);
    }
    put(0, "ENDTAB");
    put(0, "ENDSEC");

    put(0, "SECTION");
    put(2, "ENTITIES");
    // The entities come after the tables that list the layers and line types they registered.
    out.insert(out.end(), FEntities.begin(), FEntities.end());
    put(0, "ENDSEC");
    put(0, "EOF");
    return out;
}

Status TDXFR14Writer::SaveToFile(const std::filesystem::path& FileName) const
{
    return writeTextList(FileName, fileLines());
}

}  // namespace hw
