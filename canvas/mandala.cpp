/*
 * Mandala geometry: finding the wedge of a point, turning points by whole wedges about the centre,
 * parsing and placing the guide circles, and mirroring a shape across a wedge's middle line.
 * Frames keep angles in degrees; they are converted to radians only where trigonometry needs them.
 */
#include "canvas/mandala.h"

#include <cmath>
#include <numbers>
#include <string>

#include "canvas/controls.h"
#include "canvas/shape_transforms.h"
#include "common/number_format.h"
#include "model/ellipse_beziers.h"
#include "model/hw_path.h"

namespace hw {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;

// The unsigned angle between two directions, degrees in [0, 180].
double angleBetween(double a, double b)
{
    // fmod of the absolute difference lands in [0, 360) and the far side is folded back, so 350
    // and 10 degrees come out 20 apart.
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

TPointF turned(TPointF centre, TPointF p, double degrees)
{
    const double r = degrees * kDegToRad;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double dx = double(p.x) - centre.x;
    const double dy = double(p.y) - centre.y;
    return {static_cast<float>(centre.x + dx * c - dy * s), static_cast<float>(centre.y + dx * s + dy * c)};
}

}  // namespace

int mandalaSectionOf(const TMandalaFrame& frame, TPointF p)
{
    const double wedge = 360.0 / frame.sections;
    // atan2 gives a direction in (-180, 180] degrees, while wedge bounds can exceed 360;
    // angleBetween makes the comparison independent of either range.
    const double direction = std::atan2(double(p.y) - frame.centre.y, double(p.x) - frame.centre.x) / kDegToRad;
    // Example: N = 4, R = 0, direction 100: wedge 0 has bounds 0 and 90, and 100 lies 100 from 0;
    // wedge 1 has bounds 90 and 180, 10 and 80 away, so 1 is returned.
    for (int i = 0; i + 1 < frame.sections; ++i) {
        const double from = wedge * i + frame.rotation;
        if (angleBetween(direction, from) <= wedge && angleBetween(direction, from + wedge) <= wedge)
            return i;
    }
    return frame.sections - 1;
}

TPointF turnBySections(const TMandalaFrame& frame, int sections, TPointF p)
{
    return sections == 0 ? p : turned(frame.centre, p, double(frame.wedge()) * sections);
}

TPointF mandalaReferencePoint(const THW_Path& shape)
{
    switch (shape.FShapeType) {
    case TShapeKind::Line:
    case TShapeKind::Bezier:
    case TShapeKind::Arc:
        return shape.FStartPt;
    case TShapeKind::Other:
    case TShapeKind::Text:
        return shape.boundary().center();
    default:
        return shape.FCenter;
    }
}

TMandalaFrame frameOf(const THW_Path& member)
{
    return {member.FMandalaCenter, member.FNumMandalaSections, member.FMandalaRotation};
}

bool isCircleOnMandalaCentre(const THW_Path& shape, TPointF centre)
{
    return isCircleShape(shape) && (shape.FCenter - centre).length() <= kMandalaCentreReach;
}

std::vector<float> parseMandalaCircleGuides(std::string_view text, bool relative)
{
    std::string spaced(text);
    for (char& c : spaced)
        if (c == ',' || c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    std::vector<float> guides;
    double sum = 0;
    size_t at = 0;
    while (at < spaced.size()) {
        // find returns npos when no space follows, and min clamps it to the end so the last item
        // is read too.
        const size_t end = std::min(spaced.find(' ', at), spaced.size());
        const std::optional<double> value = parseDouble(std::string_view(spaced).substr(at, end - at));
        at = end + 1;
        // Items that do not parse, such as empty ones between repeated separators, and values of
        // zero or less are skipped and add nothing to the sum: relative "10, 5, x, 5" gives 10,
        // 15, 20.
        if (!value || *value <= 0)
            continue;
        sum += *value;
        guides.push_back(static_cast<float>(relative ? sum : *value));
    }
    return guides;
}

TMandalaFrame mandalaFrame(const TMandalaState& state, const TControls& controls)
{
    return {state.FLastMandalaCenter, static_cast<int>(std::lround(controls.number("nbMandala_NumSections"))),
            static_cast<float>(controls.number("nbMandala_Rotation"))};
}

double mandalaGuideAngle(const TMandalaFrame& frame, int j)
{
    // 2N rays half a wedge apart: with N = 6 and R = 0 they lie every 30 degrees, even j on wedge
    // boundaries and odd j on wedge middles.
    return (frame.rotation + j * 360.0 / (2 * frame.sections)) * kDegToRad;
}

std::vector<TPointF> mandalaGuidePoints(const TMandalaFrame& f, const TMandalaState& state)
{
    std::vector<TPointF> points;
    const int directions = 2 * f.sections;
    for (const float g : state.FMandala_Circle_Guides) {
        const double radius = double(g) * state.FMandala_Circle_Factor;
        for (int j = 0; j < directions; ++j) {
            const double a = mandalaGuideAngle(f, j);
            points.push_back({static_cast<float>(f.centre.x + radius * std::cos(a)),
                              static_cast<float>(f.centre.y + radius * std::sin(a))});
        }
    }
    return points;
}

bool mirrorInMandalaSection(THW_Path& shape, const TMandalaFrame& frame, int section)
{
    switch (shape.FShapeType) {
    case TShapeKind::Line:
    case TShapeKind::Bezier:
    case TShapeKind::Ellipse:
    case TShapeKind::Arc:
        break;
    default:
        return false;
    }
    // Middle direction of the wedge: with N = 6 and R = 0, section 1 gives 60 * 1.5 = 90 degrees.
    const double middle = (frame.rotation + frame.wedge() * (section + 0.5)) * kDegToRad;
    // A second point one unit from C along that direction; the mirror line passes through C and
    // this point.
    const TPointF along = frame.centre + TPointF(static_cast<float>(std::cos(middle)), static_cast<float>(std::sin(middle)));
    mirrorShape(shape, frame.centre, along);
    return true;
}

}  // namespace hw
