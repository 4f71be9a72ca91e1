/*
 * Builds, transforms and writes TPathData outlines: points tagged MoveTo, LineTo, CurveTo or
 * Close, where each cubic takes three CurveTo entries (first control, second control, end) after
 * the pen's current point. PathParser reads SVG path data into a fresh path; it keeps the current
 * point in double and rounds each point to float only when the point is stored. Arcs and
 * quadratics become cubics, so a parsed path holds only the four kinds. Parse returns a path only
 * when the whole text reads, and SetData then moves it over this one, so a failed read leaves the
 * path as it was. Flatten, the two bounds queries and appendData all walk the same point layout.
 */
#include "model/path_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/number_format.h"

namespace hw {

namespace {

constexpr double kPi = std::numbers::pi;
// The fraction of the half-width and half-height at which AddEllipse places each control point
// away from the axis end it leaves.
constexpr float kEllipseKappa = 0.5522847498f;
// The finest tolerance Flatten accepts; smaller requests are raised to it.
constexpr float kMinFlattenTolerance = 0.05f;
// A curve a kilometre long at the finest tolerance still fits; beyond that a corrupt or
// absurd coordinate would otherwise ask for billions of points.
constexpr int kMaxFlattenPieces = 1 << 20;
// The most points a path reserves before it has read them (768 KB); longer paths grow.
constexpr size_t kMaxReservedPoints = size_t{1} << 16;
// Doubles from here up round to infinity as singles.
constexpr double kSingleOverflow = 0x1p128 - 0x1p103;

// Cubic Bézier in Bernstein form, in float: t = 0 gives p0 and t = 1 gives p3; at t = 0.5 the
// weights are 1/8, 3/8, 3/8, 1/8.
TPointF bezierPoint(TPointF p0, TPointF p1, TPointF p2, TPointF p3, float t)
{
    const float s = 1 - t;
    const float b0 = s * s * s;
    const float b1 = 3 * s * s * t;
    const float b2 = 3 * s * t * t;
    const float b3 = t * t * t;
    return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
}

// Double-precision point for the parser and the arc pieces, so that sums and rotations round only
// once, when a point is stored.
struct DPoint {
    double x = 0;
    double y = 0;
};

// Cubic pieces of the arc of an ellipse (centre c, radii rx/ry, axes turned by `rotation`
// radians) from angle `start` over `sweep` radians. Pieces are quarter turns; a remainder of a
// quarter turn plus 0.01 or less stays whole, so that rounding never leaves a sliver piece.
template <class Emit>
void ellipseArcPieces(DPoint c, double rx, double ry, double rotation, double start, double sweep, Emit&& emit)
{
    const double cosR = std::cos(rotation);
    const double sinR = std::sin(rotation);
    // Maps unit-circle coordinates (u, v) onto the ellipse: scale by the radii, turn by the axis
    // rotation, then shift to the centre.
    const auto place = [&](double u, double v) {
        const double ex = rx * u;
        const double ey = ry * v;
        return DPoint{c.x + ex * cosR - ey * sinR, c.y + ex * sinR + ey * cosR};
    };

    // Full pieces keep the sign of the sweep, so a negative sweep walks clockwise in angle.
    const double quarter = sweep < 0 ? -kPi / 2 : kPi / 2;
    double remaining = sweep;
    double a = start;
    bool last = false;
    while (!last) {
        double h = quarter;
        // Example: a sweep of 3π/4 (about 2.356) is more than π/2 + 0.01, so a quarter piece goes
        // first; the 0.785 left then becomes the last piece. A sweep of π/2 + 0.005 is a single
        // piece.
        if (std::fabs(remaining) <= kPi / 2 + 0.01) {
            h = remaining;
            last = true;
        }
        // Each piece is built as a unit-circle arc from −phi to +phi around the x-axis, whose
        // control points lie at (cx, ∓cy); the formula is exact at both ends and at the middle.
        const double phi = h / 2;
        const double cosPhi = std::cos(phi);
        const double sinPhi = std::sin(phi);
        const double cx = (4 - cosPhi) / 3;
        // A zero-length piece has sinPhi 0; cy is set to 0 there to avoid dividing by zero.
        const double cy = sinPhi == 0 ? 0 : (1 - cosPhi) * (3 - cosPhi) / (3 * sinPhi);
        const double turn = a + phi;
        const double cosT = std::cos(turn);
        const double sinT = std::sin(turn);
        // Turns the symmetric piece by a + phi so that it starts at angle a. place then stretches
        // it, so the angles are parametric angles of the ellipse, not true angles.
        const auto rotated = [&](double u, double v) { return place(u * cosT - v * sinT, u * sinT + v * cosT); };
        // The start of the piece is not emitted: it is the end of the previous piece, or the
        // caller's current point.
        emit(rotated(cx, -cy), rotated(cx, cy), rotated(cosPhi, sinPhi), last);
        remaining -= h;
        a += h;
    }
}

// The five whitespace characters of the SVG path grammar; others, such as the vertical tab, are
// rejected as unexpected characters.
bool isWsp(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// How many path points one command letter is counted for when reserving: three for each cubic-like
// segment and six for an arc (two pieces). Every other letter counts as one, including Z and an
// 'e' inside a number.
int curvePointsOf(char command)
{
    switch (command) {
    case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't':
        return 3;
    case 'A': case 'a':
        return 6;
    default:
        return 1;
    }
}

// SVG path-data reader. Numbers are read straight from the view; the current point is kept in
// double so that long relative paths do not drift, and only finished points become singles.
class PathParser {
public:
    // Keeps only a view of the text, so the text must outlive the parser.
    explicit PathParser(std::string_view text) : s_(text) {}

    // Each pass reads a command letter, then one or more argument groups for as long as a number
    // follows, so "L1 2 3 4" draws two lines. Z takes no arguments and moves the current point
    // back to the start of the sub-path.
    bool run(TPathData& path)
    {
        reservePoints(path);
        skipWsp();
        while (pos_ < s_.size()) {
            const char command = s_[pos_];
            const size_t commandPos = pos_;
            ++pos_;
            skipWsp();
            if (command == 'Z' || command == 'z') {
                path.ClosePath();
                current_ = subPathStart_;
                // No smooth curve may reflect a control point across a close.
                lastCubic_.reset();
                lastQuad_.reset();
                continue;
            }
            // This also rejects text that starts with a number and has no command. pos_ is wound
            // back so that the error offset names the bad character.
            if (!isCommand(command)) {
                pos_ = commandPos;
                return fail("unexpected character");
            }
            bool firstGroup = true;
            do {
                if (!group(path, command, firstGroup))
                    return false;
                firstGroup = false;
            } while (pos_ < s_.size() && atNumber());
            // A trailing comma, as in "L1,2,", is only caught here, where the next command begins
            // or the text ends.
            if (commaPending_)
                return fail("number expected after ','");
        }
        return true;
    }

    std::string error() const { return error_; }

private:
    static bool isCommand(char ch)
    {
        switch (ch) {
        case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v':
        case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't':
        case 'A': case 'a':
            return true;
        default:
            return false;
        }
    }

    void reservePoints(TPathData& path) const
    {
        // One cheap pass over the command letters; repeated coordinate groups may still grow it.
        // The count is only what the letters promise: a text of nothing but letters (a run of
        // "A", which fails at its second character) would otherwise ask for gigabytes before a
        // single number was read. Beyond the cap the points grow as they are parsed.
        size_t estimate = 0;
        for (const char ch : s_) {
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
                estimate += static_cast<size_t>(curvePointsOf(ch));
        }
        // The estimate may overshoot (an 'e' in an exponent is counted) or fall short (implicit
        // repeats); both are harmless, since the vector grows as needed.
        path.reserve(std::min(estimate, kMaxReservedPoints));
    }

    // Records the message with the current offset and returns false, so callers can write `return
    // fail(...)`. Parsing stops at the first failure, so the message describes it.
    bool fail(std::string_view what)
    {
        error_ = std::string(what) + " at offset " + formatInt(static_cast<long long>(pos_));
        return false;
    }

    void skipWsp()
    {
        while (pos_ < s_.size() && isWsp(s_[pos_]))
            ++pos_;
    }

    // Precondition: pos_ < s_.size(), since it indexes without a check. A leading '.' counts, so
    // ".5" starts a number.
    bool atNumber() const
    {
        const char ch = s_[pos_];
        return isDigit(ch) || ch == '.' || ch == '-' || ch == '+';
    }

    // wsp* ","? wsp* after an argument; a comma obliges another argument to follow.
    void separator()
    {
        skipWsp();
        if (pos_ < s_.size() && s_[pos_] == ',') {
            ++pos_;
            commaPending_ = true;
            skipWsp();
        }
    }

    // Reads sign, digits and an optional fraction; at least one digit must appear in either part,
    // so "-" or "." alone fail but "5." and ".5" pass. pos_ moves only on success, so errors point
    // at the number's start.
    bool number(double& out)
    {
        if (pos_ >= s_.size())
            return fail("number expected");
        size_t p = pos_;
        if (s_[p] == '+' || s_[p] == '-')
            ++p;
        size_t digits = 0;
        while (p < s_.size() && isDigit(s_[p])) {
            ++p;
            ++digits;
        }
        if (p < s_.size() && s_[p] == '.') {
            ++p;
            while (p < s_.size() && isDigit(s_[p])) {
                ++p;
                ++digits;
            }
        }
        if (digits == 0)
            return fail("number expected");
        bool negativeExponent = false;
        // The exponent is taken only when digits follow it. In "1e" the 'e' stays unread and is
        // then rejected as a command letter.
        if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
            size_t e = p + 1;
            if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) {
                negativeExponent = s_[e] == '-';
                ++e;
            }
            if (e < s_.size() && isDigit(s_[e])) {
                while (e < s_.size() && isDigit(s_[e]))
                    ++e;
                p = e;
            } else {
                // The 'e' was not consumed, so no exponent sign applies to the value.
                negativeExponent = false;
            }
        }
        // Skips a leading '+', which std::from_chars does not accept; a '-' stays in the text it
        // parses.
        const char* first = s_.data() + pos_ + (s_[pos_] == '+' ? 1 : 0);
        const char* last = s_.data() + p;
        double v = 0;
        std::from_chars_result res{last, std::errc()};
        // parsePlainDecimal is tried first; std::from_chars parses only when it gives no value.
        if (const auto plain = parsePlainDecimal(std::string_view(first, static_cast<std::size_t>(last - first))))
            v = *plain;
        else
            res = std::from_chars(first, last, v);
        // Out of range with a negative exponent means underflow: "1e-400" reads as 0. Any other
        // error, a partial read, or a magnitude at or beyond kSingleOverflow (e.g. "1e39") fails.
        if (res.ec == std::errc::result_out_of_range && negativeExponent)
            v = 0;  // underflow
        else if (res.ec != std::errc() || res.ptr != last || !(std::fabs(v) < kSingleOverflow))
            return fail("number out of range");
        pos_ = p;
        // A number answers any comma before it; separator may set the flag again for the comma
        // after it.
        commaPending_ = false;
        out = v;
        separator();
        return true;
    }

    // Arc flags are single characters, so "1110 10" reads as the flags 1 and 1 and then the
    // numbers 10 and 10.
    bool flag(bool& out)
    {
        if (pos_ >= s_.size() || (s_[pos_] != '0' && s_[pos_] != '1'))
            return fail("arc flag 0 or 1 expected");
        out = s_[pos_] == '1';
        ++pos_;
        commaPending_ = false;
        separator();
        return true;
    }

    // Relative pairs add the current point from before the segment. current_ changes only once the
    // whole segment is stored, so all three points of a relative C share one origin.
    bool pair(DPoint& out, bool relative)
    {
        if (!number(out.x) || !number(out.y))
            return false;
        if (relative) {
            out.x += current_.x;
            out.y += current_.y;
        }
        return true;
    }

    bool toSingle(DPoint p, TPointF& out)
    {
        // Magnitudes below kSingleOverflow but above the float maximum would round to the float
        // maximum anyway; clamping keeps them from becoming infinity.
        const auto one = [](double v, float& f) {
            if (!(std::fabs(v) < kSingleOverflow))
                return false;
            constexpr double maxSingle = std::numeric_limits<float>::max();
            f = static_cast<float>(std::clamp(v, -maxSingle, maxSingle));
            return true;
        };
        if (!one(p.x, out.x) || !one(p.y, out.y))
            return fail("coordinate out of range");
        return true;
    }

    bool lineTo(TPathData& path, DPoint p)
    {
        TPointF f;
        if (!toSingle(p, f))
            return false;
        path.LineTo(f);
        current_ = p;
        return true;
    }

    bool curveTo(TPathData& path, DPoint c1, DPoint c2, DPoint e)
    {
        TPointF f1, f2, f3;
        if (!toSingle(c1, f1) || !toSingle(c2, f2) || !toSingle(e, f3))
            return false;
        path.CurveTo(f1, f2, f3);
        current_ = e;
        return true;
    }

    bool quadTo(TPathData& path, DPoint q, DPoint e)
    {
        // Raises the quadratic to a cubic with controls two thirds of the way from each end
        // towards q. Example: p0 (0,0), q (3,3), e (6,0) gives c1 (2,2) and c2 (4,2).
        const DPoint p0 = current_;
        const DPoint c1{p0.x + 2.0 / 3.0 * (q.x - p0.x), p0.y + 2.0 / 3.0 * (q.y - p0.y)};
        const DPoint c2{e.x + 2.0 / 3.0 * (q.x - e.x), e.y + 2.0 / 3.0 * (q.y - e.y)};
        return curveTo(path, c1, c2, e);
    }

    // Mirrors the previous control point through the current point: current (4,0) and control
    // (3,2) give (5,−2). Without a previous control of the matching kind, the current point itself
    // is the control.
    DPoint reflected(const std::optional<DPoint>& control) const
    {
        if (!control)
            return current_;
        return {2 * current_.x - control->x, 2 * current_.y - control->y};
    }

    bool arcTo(TPathData& path, double rx, double ry, double rotationDeg, bool large, bool sweep, DPoint end)
    {
        const DPoint start = current_;
        if (start.x == end.x && start.y == end.y)
            return true;  // an arc onto its own start draws nothing
        // Negative radii count by size; a zero radius makes the arc a straight line.
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        if (rx == 0 || ry == 0)
            return lineTo(path, end);

        // fmod keeps large rotations within one turn before they become radians.
        const double phi = std::fmod(rotationDeg, 360.0) * kPi / 180;
        const double cosPhi = std::cos(phi);
        const double sinPhi = std::sin(phi);
        const double dx = (start.x - end.x) / 2;
        const double dy = (start.y - end.y) / 2;
        // (x1, y1) is half the chord from end to start, turned into the ellipse's own axes.
        const double x1 = cosPhi * dx + sinPhi * dy;
        const double y1 = -sinPhi * dx + cosPhi * dy;

        // lambda > 1 means the radii cannot reach the end point; both grow by sqrt(lambda) until
        // the ellipse just fits. Example: start (0,0), end (10,0), rx = ry = 2: x1 = −5, lambda =
        // 6.25, k = 2.5, the radii become 5, the radicand is 0, and the centre falls at the chord
        // midpoint (5,0).
        const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
        if (lambda > 1) {
            const double k = std::sqrt(lambda);
            rx *= k;
            ry *= k;
        }
        const double rx2 = rx * rx;
        const double ry2 = ry * ry;
        const double denom = rx2 * y1 * y1 + ry2 * x1 * x1;
        if (!(denom > 0))
            return lineTo(path, end);
        const double radicand = std::max(0.0, (rx2 * ry2 - denom) / denom);
        // Of the two centres that fit, large == sweep picks the one on the other side of the
        // chord.
        const double coef = (large == sweep ? -1 : 1) * std::sqrt(radicand);
        const double cxp = coef * rx * y1 / ry;
        const double cyp = -coef * ry * x1 / rx;
        const DPoint centre{cosPhi * cxp - sinPhi * cyp + (start.x + end.x) / 2,
                            sinPhi * cxp + cosPhi * cyp + (start.y + end.y) / 2};

        // theta1 and theta2 are the parametric angles of the start and end on the unit circle.
        const double theta1 = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
        const double theta2 = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx);
        double delta = theta2 - theta1;
        // Radii so small or so large that their squares leave the double range give no ellipse
        // to follow (and a sweep of NaN would never end): the arc is its chord.
        if (!std::isfinite(delta) || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(centre.x) ||
            !std::isfinite(centre.y))
            return lineTo(path, end);
        // Brings the sweep to the direction the sweep flag asks for, adding or taking one full
        // turn.
        if (!sweep && delta > 0)
            delta -= 2 * kPi;
        else if (sweep && delta < 0)
            delta += 2 * kPi;

        bool ok = true;
        // The last piece ends exactly on `end`, so rounding in the pieces leaves no gap before the
        // next segment; once a piece fails, later pieces are skipped.
        ellipseArcPieces(centre, rx, ry, phi, theta1, delta, [&](DPoint c1, DPoint c2, DPoint e, bool last) {
            if (ok)
                ok = curveTo(path, c1, c2, last ? end : e);
        });
        current_ = end;
        return ok;
    }

    bool group(TPathData& path, char command, bool firstGroup)
    {
        // Lower-case letters sort after upper-case ones, so any lower-case command is relative.
        const bool relative = command >= 'a';
        // Both start empty, and lastCubic_ and lastQuad_ are overwritten after the switch. So only
        // a C or S group leaves a control for the next S, only Q or T leaves one for the next T,
        // and any other command clears both.
        std::optional<DPoint> cubic;
        std::optional<DPoint> quad;
        DPoint p, c1, c2;
        switch (command) {
        case 'M': case 'm':
            if (!pair(p, relative))
                return false;
            // Only the first pair of an M moves the pen and starts a sub-path; the pairs after it
            // draw lines.
            if (firstGroup) {
                TPointF f;
                if (!toSingle(p, f))
                    return false;
                path.MoveTo(f);
                current_ = p;
                subPathStart_ = p;
            } else if (!lineTo(path, p)) {
                return false;
            }
            break;
        case 'L': case 'l':
            if (!pair(p, relative) || !lineTo(path, p))
                return false;
            break;
        case 'H': case 'h':
            // H and V read a single number, taken into p.x or p.y; the other coordinate stays the
            // current one.
            if (!number(p.x))
                return false;
            if (!lineTo(path, {relative ? current_.x + p.x : p.x, current_.y}))
                return false;
            break;
        case 'V': case 'v':
            if (!number(p.y))
                return false;
            if (!lineTo(path, {current_.x, relative ? current_.y + p.y : p.y}))
                return false;
            break;
        case 'C': case 'c':
            if (!pair(c1, relative) || !pair(c2, relative) || !pair(p, relative) || !curveTo(path, c1, c2, p))
                return false;
            cubic = c2;
            break;
        case 'S': case 's':
            c1 = reflected(lastCubic_);
            if (!pair(c2, relative) || !pair(p, relative) || !curveTo(path, c1, c2, p))
                return false;
            cubic = c2;
            break;
        case 'Q': case 'q':
            if (!pair(c1, relative) || !pair(p, relative) || !quadTo(path, c1, p))
                return false;
            quad = c1;
            break;
        case 'T': case 't':
            c1 = reflected(lastQuad_);
            if (!pair(p, relative) || !quadTo(path, c1, p))
                return false;
            // The reflected control is kept, so a chain of T segments goes on reflecting.
            quad = c1;
            break;
        case 'A': case 'a': {
            double rx = 0, ry = 0, rotation = 0;
            bool large = false, sweep = false;
            if (!number(rx) || !number(ry) || !number(rotation) || !flag(large) || !flag(sweep) || !pair(p, relative))
                return false;
            if (!arcTo(path, rx, ry, rotation, large, sweep, p))
                return false;
            break;
        }
        default:
            return fail("unexpected character");
        }
        lastCubic_ = cubic;
        lastQuad_ = quad;
        return true;
    }

    std::string_view s_;
    // Byte offset of the next unread character; error messages report it.
    size_t pos_ = 0;
    // Set by a comma and cleared by the next argument, so a comma with nothing after it can be
    // caught.
    bool commaPending_ = false;
    DPoint current_;
    // Where Z returns the current point; set by the first pair of each M.
    DPoint subPathStart_;
    // The second control of the previous cubic and the control of the previous quadratic, kept for
    // S and T.
    std::optional<DPoint> lastCubic_;
    std::optional<DPoint> lastQuad_;
    std::string error_;
};

}  // namespace

// Also resets the sub-path start, so a ClosePath before any MoveTo stores the origin.
void TPathData::Clear()
{
    points_.clear();
    subPathStart_ = {};
}

void TPathData::reserve(size_t count)
{
    points_.reserve(count);
}

void TPathData::MoveTo(TPointF p)
{
    points_.push_back({TPathPointKind::MoveTo, p});
    // Kept so that ClosePath knows where the figure began.
    subPathStart_ = p;
}

void TPathData::MoveToRel(TPointF d)
{
    // Relative to LastPoint: the origin on an empty path, otherwise the last stored point (after a
    // Close, that is the sub-path start).
    MoveTo(LastPoint() + d);
}

void TPathData::LineTo(TPointF p)
{
    points_.push_back({TPathPointKind::LineTo, p});
}

void TPathData::LineToRel(TPointF d)
{
    LineTo(LastPoint() + d);
}

void TPathData::CurveTo(TPointF c1, TPointF c2, TPointF e)
{
    points_.push_back({TPathPointKind::CurveTo, c1});
    points_.push_back({TPathPointKind::CurveTo, c2});
    points_.push_back({TPathPointKind::CurveTo, e});
}

void TPathData::ClosePath()
{
    // A Close stores the sub-path start as its point, so LastPoint, the bounds queries and Flatten
    // can treat it as an ordinary point.
    points_.push_back({TPathPointKind::Close, subPathStart_});
}

void TPathData::AddEllipse(const TRectF& rect)
{
    const float l = rect.Left;
    const float t = rect.Top;
    const float r = rect.Right;
    const float b = rect.Bottom;
    const TPointF c = rect.center();
    // kx and ky are the control offsets along each axis. The four curves go left → top → right →
    // bottom → left, and the last ends back on the start point without a Close entry.
    const float kx = (r - l) / 2 * kEllipseKappa;
    const float ky = (b - t) / 2 * kEllipseKappa;
    // One ellipse gets exactly its 13 points; a path of many grows as usual, not by 13 at a time
    // (which copied the whole path for every ellipse added).
    if (points_.capacity() < points_.size() + 13)
        points_.reserve(std::max(points_.size() + 13, 2 * points_.capacity()));
    MoveTo({l, c.y});
    CurveTo({l, c.y - ky}, {c.x - kx, t}, {c.x, t});
    CurveTo({c.x + kx, t}, {r, c.y - ky}, {r, c.y});
    CurveTo({r, c.y + ky}, {c.x + kx, b}, {c.x, b});
    CurveTo({c.x - kx, b}, {l, c.y + ky}, {l, c.y});
}

void TPathData::AddArc(TPointF center, TPointF radius, float startAngle, float sweepAngle)
{
    // An infinite start is rejected too, but an infinite sweep is clamped below to a full turn.
    if (!std::isfinite(startAngle) || std::isnan(sweepAngle))
        return;  // NaN points would poison every later query and the saved file
    double start = startAngle * kPi / 180;
    double sweep = sweepAngle * kPi / 180;
    // Reduces the start towards zero by whole turns, keeping its sign: 450° becomes 90° and −450°
    // becomes −90°.
    start -= 2 * kPi * std::trunc(start / (2 * kPi));
    sweep = std::clamp(sweep, -2 * kPi, 2 * kPi);
    if (std::fabs(sweep) < 1e-10)
        return;

    const DPoint c{center.x, center.y};
    const double rx = radius.x;
    const double ry = radius.y;
    const auto single = [](DPoint p) { return TPointF{static_cast<float>(p.x), static_cast<float>(p.y)}; };
    const TPointF first = single({c.x + rx * std::cos(start), c.y + ry * std::sin(start)});
    // On an empty path the arc starts a figure; otherwise a line joins the last point to the arc's
    // start.
    if (points_.empty())
        MoveTo(first);
    else
        LineTo(first);
    // The arc's axes are not rotated, and the last flag is ignored, so the arc ends on its own
    // computed end point.
    ellipseArcPieces(c, rx, ry, 0, start, sweep, [&](DPoint c1, DPoint c2, DPoint e, bool) {
        CurveTo(single(c1), single(c2), single(e));
    });
}

void TPathData::Append(const TPathData& other)
{
    // Replays the points through this path's own methods, so MoveTo updates the sub-path start
    // here and each Close ends where it should.
    const auto& pts = other.points();
    for (size_t i = 0; i < pts.size(); ++i) {
        switch (pts[i].Kind) {
        case TPathPointKind::MoveTo:
            MoveTo(pts[i].Point);
            break;
        case TPathPointKind::LineTo:
            LineTo(pts[i].Point);
            break;
        case TPathPointKind::CurveTo:
            // Only the count of points left is checked here, not their kinds.
            if (i + 2 < pts.size()) {
                CurveTo(pts[i].Point, pts[i + 1].Point, pts[i + 2].Point);
                i += 2;
            } else {
                // A truncated curve from a broken outline: keep its end, drop the rest.
                LineTo(pts.back().Point);
                i = pts.size();
            }
            break;
        case TPathPointKind::Close:
            ClosePath();
            break;
        }
    }
}

void TPathData::Flatten(float tolerance)
{
    // A path with no curves is left as it is, so its spare capacity is not shrunk.
    const bool hasCurves = std::any_of(points_.begin(), points_.end(),
                                       [](const TPathPoint& p) { return p.Kind == TPathPointKind::CurveTo; });
    if (!hasCurves)
        return;
    // Written so that NaN also falls back to the finest tolerance.
    const float tol = tolerance >= kMinFlattenTolerance ? tolerance : kMinFlattenTolerance;

    std::vector<TPathPoint> out;
    out.reserve(points_.size() * 4);
    TPointF current;
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        const TPathPoint& pt = points_[i];
        // A curve without three points left becomes plain lines. current follows the pen through
        // every kept point.
        if (pt.Kind != TPathPointKind::CurveTo || i + 2 >= n) {
            out.push_back(pt.Kind == TPathPointKind::CurveTo ? TPathPoint{TPathPointKind::LineTo, pt.Point} : pt);
            current = pt.Point;
            continue;
        }
        const TPointF p0 = current;
        const TPointF p1 = points_[i].Point;
        const TPointF p2 = points_[i + 1].Point;
        const TPointF p3 = points_[i + 2].Point;
        i += 2;

        // Estimates the length with a polyline through the points at t = 1/6 to 4/6, then straight
        // on to p3.
        float length = 0;
        TPointF prev = p0;
        for (int k = 1; k <= 4; ++k) {
            const TPointF q = bezierPoint(p0, p1, p2, p3, static_cast<float>(k) / 6);
            length += (q - prev).length();
            prev = q;
        }
        length += (p3 - prev).length();

        // Example: length 1 at tolerance 0.1 gives 10 pieces. The points then lie at t = 0, 1/9,
        // …, 8/9, and p3 follows. At 2 pieces or fewer, or on a NaN length, the curve becomes one
        // line to p3.
        const float pieces = std::nearbyint(length / tol);
        if (pieces > 2) {
            // Capped at kMaxFlattenPieces, before the float is converted to int.
            const int count = pieces < static_cast<float>(kMaxFlattenPieces) ? static_cast<int>(pieces) : kMaxFlattenPieces;
            const float last = static_cast<float>(count - 1);
            for (int k = 0; k <= count - 2; ++k)
                out.push_back({TPathPointKind::LineTo, bezierPoint(p0, p1, p2, p3, static_cast<float>(k) / last)});
        }
        out.push_back({TPathPointKind::LineTo, p3});
        current = p3;
    }
    // Short curves make fewer points than reserved; a document of many small circles would
    // otherwise carry several times its outlines in spare room.
    out.shrink_to_fit();
    points_ = std::move(out);
}

void TPathData::Translate(float dx, float dy)
{
    const TPointF d{dx, dy};
    for (TPathPoint& p : points_)
        p.Point += d;
    // The sub-path start moves with the points, so a later ClosePath lands on the moved start.
    // Scale and ApplyMatrix do the same.
    subPathStart_ += d;
}

void TPathData::Scale(float sx, float sy)
{
    for (TPathPoint& p : points_)
        p.Point = {p.Point.x * sx, p.Point.y * sy};
    subPathStart_ = {subPathStart_.x * sx, subPathStart_.y * sy};
}

void TPathData::ApplyMatrix(const TMatrix& m)
{
    for (TPathPoint& p : points_)
        p.Point = m.map(p.Point);
    subPathStart_ = m.map(subPathStart_);
}

namespace {

void growToHold(TRectF& r, TPointF p)
{
    r.Left = std::min(r.Left, p.x);
    r.Top = std::min(r.Top, p.y);
    r.Right = std::max(r.Right, p.x);
    r.Bottom = std::max(r.Bottom, p.y);
}

}  // namespace

TRectF TPathData::GetBounds() const
{
    if (points_.empty())
        return {};
    // Starts from the first point rather than an empty rectangle, so the origin does not join the
    // bounds.
    TRectF r(points_.front().Point, points_.front().Point);
    for (const TPathPoint& p : points_)
        growToHold(r, p.Point);
    return r;
}

namespace {

// The parameters in (0, 1) where one coordinate of a cubic turns: the roots of its derivative
// (divided by 3) a t^2 + b t + c.
int curveTurns(double p0, double p1, double p2, double p3, double (&t)[2])
{
    // These are the coefficients of the derivative divided by 3. Example: 0, 1, 1, 0 gives a = 0,
    // b = −2 and c = 1, so the linear case yields t = 0.5.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    int n = 0;
    const auto keep = [&](double r) {
        // Turns at or outside the ends are dropped, because the end points are counted on their
        // own.
        if (r > 0 && r < 1)
            t[n++] = r;
    };
    // A near-zero a leaves a linear derivative; if b is near zero too, the coordinate is constant
    // or monotonic and has no turn.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            keep(-c / b);
        return n;
    }
    const double d = b * b - 4 * a * c;
    if (d < 0)
        return n;
    const double root = std::sqrt(d);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    return n;
}

}  // namespace

TRectF TPathData::GetDrawnBounds() const
{
    if (points_.empty())
        return {};
    TRectF r(points_.front().Point, points_.front().Point);
    TPointF current = points_.front().Point;
    for (size_t i = 0; i < points_.size(); ++i) {
        const TPathPoint& p = points_[i];
        if (p.Kind != TPathPointKind::CurveTo || i + 2 >= points_.size()) {
            growToHold(r, p.Point);
            current = p.Point;
            continue;
        }
        const TPointF c1 = p.Point;
        const TPointF c2 = points_[i + 1].Point;
        const TPointF end = points_[i + 2].Point;
        // The control points never enter the rectangle here, only the end point and the points
        // where x or y turns.
        growToHold(r, end);
        double t[2];
        for (const bool x : {true, false}) {
            const auto axis = [x](TPointF q) { return double(x ? q.x : q.y); };
            const int n = curveTurns(axis(current), axis(c1), axis(c2), axis(end), t);
            for (int k = 0; k < n; ++k)
                growToHold(r, bezierPoint(current, c1, c2, end, static_cast<float>(t[k])));
        }
        current = end;
        i += 2;
    }
    return r;
}

TPointF TPathData::LastPoint() const
{
    return points_.empty() ? TPointF{} : points_.back().Point;
}

std::string TPathData::Data() const
{
    std::string out;
    // Reserves about 36 characters per point as a guess; longer output grows as usual.
    out.reserve(points_.size() * 36);
    appendData(out);
    return out;
}

void TPathData::appendData(std::string& out) const
{
    const auto appendPoint = [&out](TPointF p) {
        appendGeneral(out, static_cast<double>(p.x), 15);
        out += ',';
        appendGeneral(out, static_cast<double>(p.y), 15);
        out += ' ';
    };
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        const TPathPoint& p = points_[i];
        switch (p.Kind) {
        case TPathPointKind::MoveTo:
            out += 'M';
            appendPoint(p.Point);
            break;
        case TPathPointKind::LineTo:
            out += 'L';
            appendPoint(p.Point);
            break;
        case TPathPointKind::CurveTo:
            out += 'C';
            // Writes 'C' followed by up to three points, stopping at the end of the path. The --i
            // undoes the loop's last step, because the outer loop steps once more.
            for (size_t k = 0; k < 3 && i < n; ++k, ++i)
                appendPoint(points_[i].Point);
            --i;
            break;
        case TPathPointKind::Close:
            // A Close writes no point; reading the text back returns the pen to the sub-path
            // start, which is the point the Close stores.
            out += "Z ";
            break;
        }
    }
}

bool TPathData::SetData(std::string_view text, std::string* error)
{
    // Parses into a separate path first, so on a failed parse this path keeps its points.
    std::optional<TPathData> parsed = Parse(text, error);
    if (!parsed)
        return false;
    *this = std::move(*parsed);
    return true;
}

std::optional<TPathData> TPathData::Parse(std::string_view text, std::string* error)
{
    TPathData path;
    PathParser parser(text);
    if (!parser.run(path)) {
        // The message is written only when the caller passes somewhere to put it.
        if (error)
            *error = parser.error();
        return std::nullopt;
    }
    return path;
}

}  // namespace hw
