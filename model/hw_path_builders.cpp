// The builders: each sets the type and the defining fields, then rebuilds the outline from them.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/text_layout.h"

namespace hw {

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

// Splits text into UTF-8 character sequences; a malformed byte becomes a piece of its own, so the
// loop always advances and every byte lands in exactly one piece.
std::vector<std::string_view> splitCharacters(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t len = 1;
        if (lead >= 0xF0 && lead <= 0xF4)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC2 && lead <= 0xDF)
            len = 2;
        // A byte that cannot start a sequence, or a sequence cut off by the end of the text, is
        // taken as one byte.
        if (lead >= 0xF5 || (lead >= 0x80 && lead < 0xC2) || i + len > text.size())
            len = 1;
        // Every following byte must be a continuation byte (top bits 10); otherwise only the lead
        // byte is taken and the next byte starts the next piece.
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        pieces.push_back(text.substr(i, len));
        i += len;
    }
    return pieces;
}

// Below a radius of 5 the tolerance shrinks with the radius, e.g. rx 0.8 gives 0.8 / 30, about
// 0.027; from 5 up it is the fixed 0.3 that Bezier curves and ellipses use.
float arcFlatness(float rx)
{
    if (rx < 0.5f)
        return rx / 20;
    if (rx < 1)
        return rx / 30;
    if (rx < 2)
        return rx / 40;
    if (rx < 5)
        return rx / 50;
    return 0.3f;
}

void THW_Path::drawLinePath(TPointF st, TPointF ep)
{
    // Dropped first, so cached boundary and control points never describe the outline being
    // replaced.
    resetBoundary();
    FShapeType = TShapeKind::Line;
    FStartPt = st;
    FEndPt = ep;
    FData.Clear();
    FData.MoveTo(st);
    FData.LineTo(ep);
    calcLineParam();
}

void THW_Path::drawBezierPath(TPointF st, TPointF cp1, TPointF cp2, TPointF ep)
{
    resetBoundary();
    FShapeType = TShapeKind::Bezier;
    FStartPt = st;
    FBezierCp1 = cp1;
    FBezierCp2 = cp2;
    FEndPt = ep;
    FData.Clear();
    FData.MoveTo(st);
    FData.CurveTo(cp1, cp2, ep);
    flattenAndClean(0.3f);
}

void THW_Path::drawArcPath(TPointF center, TPointF radius, TPointF startPt, TPointF endPt, float SweepAngle)
{
    resetBoundary();
    FShapeType = TShapeKind::Arc;
    FCenter = center;
    FStartPt = startPt;
    FEndPt = endPt;
    FWidth = radius.x;
    FHeight = radius.y;
    // The start angle comes from startPt and rx only; endPt is stored unchecked against the sweep.
    FStartAngle = arcStartAngle(center, startPt, radius.x);
    FSweepAngle = SweepAngle;
    // Only one turn is removed: 370 becomes 10, exactly 360 becomes 0, and 800 becomes 440.
    if (FSweepAngle >= 360)
        FSweepAngle -= 360;
    else if (FSweepAngle <= -360)
        FSweepAngle += 360;
    FData.Clear();
    FData.AddArc(center, radius, FStartAngle, FSweepAngle);
    // Only rx sets the tolerance; ry does not.
    flattenAndClean(arcFlatness(radius.x));
}

void THW_Path::drawEllipsePath(TPointF center, float width, float height)
{
    resetBoundary();
    FShapeType = TShapeKind::Ellipse;
    FCenter = center;
    FStartPt = center;
    FWidth = width;
    FHeight = height;
    const TPointF half(width / 2, height / 2);
    // The end point is the centre plus half the size, e.g. centre (10,10), width 4, height 2 gives
    // (12,11).
    FEndPt = center + half;
    FData.Clear();
    FData.MoveTo(center);
    FData.AddEllipse(TRectF(center - half, center + half));
    flattenAndClean(0.3f);
}

void THW_Path::drawDotPath(TPointF center, float radius)
{
    resetBoundary();
    FShapeType = TShapeKind::Dot;
    FCenter = center;
    FStartPt = center;
    // Width and height hold the diameter; unlike drawEllipsePath, no flattenAndClean follows.
    FWidth = 2 * radius;
    FHeight = 2 * radius;
    const TPointF half(radius, radius);
    FData.Clear();
    FData.MoveTo(center);
    FData.AddEllipse(TRectF(center - half, center + half));
}

void THW_Path::drawTextPath(const TextLayout& layout, std::string_view tx, TPointF startPt, float AFontSize,
                            float ARotation, std::string_view FontFamily, float radius, float stretch)
{
    resetBoundary();
    FText = std::string(tx);
    FFontSize = AFontSize;
    FFontFamily = std::string(FontFamily);
    FShapeType = TShapeKind::Text;
    FRotation = ARotation;
    FTextRadius = radius;
    FTextStretch = stretch;
    FData.Clear();

    const TPointF P = startPt;
    const float R = radius;
    float S = stretch;
    // On a circle this is the angle of the first character; straight text is turned by it at the
    // end instead.
    const float r0 = static_cast<float>(ARotation * kPi / 180);

    const TextExtent whole = layout.measure(tx, FontFamily, AFontSize);
    const bool curved = R > 0;
    float arcAngle = 0;
    if (curved) {
        // The angle the stretched text spans on the circle: R 10, width 100, S 1 gives 10 radians,
        // over a full turn, so S becomes 2π·10/100, about 0.63.
        arcAngle = S * whole.width / R;
        if (arcAngle > 2 * kPi) {
            // Squeeze the text onto exactly one turn.
            arcAngle = static_cast<float>(2 * kPi);
            // Only the local S is squeezed; FTextStretch keeps the given stretch.
            S = static_cast<float>(2 * kPi * R / whole.width);
        }
    }

    const std::vector<std::string_view> chars = splitCharacters(tx);
    std::vector<TextExtent> extents;
    extents.reserve(chars.size());
    float total = 0;
    for (std::string_view ch : chars) {
        extents.push_back(layout.measure(ch, FontFamily, AFontSize));
        total += extents.back().width;
    }
    std::vector<float> offsets(chars.size(), 0.0f);
    for (size_t i = 1; i < chars.size(); ++i) {
        // Straight text: left edges; curved text: centre distances from the first character.
        const float advance = curved ? (extents[i - 1].width + extents[i].width) / 2 : extents[i - 1].width;
        // Widths 4, 6, 8 give offsets 0, 4, 10 for straight text and 0, 5, 12 for curved, each
        // times S.
        offsets[i] = offsets[i - 1] + S * advance;
    }

    const float span = S * total;
    for (size_t i = 0; i < chars.size(); ++i) {
        TPathData glyph = layout.outline(chars[i], FontFamily, AFontSize);
        const float w = extents[i].width;
        const float h = extents[i].height;
        if (!curved) {
            glyph.Translate(P.x + offsets[i], P.y - h / 2);
        } else {
            // A zero span (all widths zero) puts every character at r0.
            const float theta = span != 0 ? r0 + offsets[i] / span * arcAngle : r0;
            // The circle's centre is (P.x + R, P.y): theta r0 0 puts the first character at
            // startPt, and growing theta moves it up over the top.
            const TPointF at(static_cast<float>(P.x + R + R * std::cos(theta - kPi)),
                             static_cast<float>(P.y + R * std::sin(theta - kPi)));
            // The product centres the glyph on the origin, turns it by theta − π/2 so it lies
            // along the circle, and moves it to at.
            glyph.ApplyMatrix(TMatrix::translation(-w / 2, -h / 2) * TMatrix::rotation(theta - kPi / 2) *
                              TMatrix::translation(at.x, at.y));
        }
        FData.Append(glyph);
    }

    cleanPathData();

    // Curved text already took its rotation as the start angle, so only straight text is turned,
    // about the centre of its drawn points.
    if (FRotation != 0 && FTextRadius == 0) {
        const TPointF c = getMinMaxRect().center();
        FData.ApplyMatrix(TMatrix::translation(-c.x, -c.y) * TMatrix::rotation(FRotation * kPi / 180) *
                          TMatrix::translation(c.x, c.y));
    }

    FCenter = getMinMaxRect().center();
    // Uses the given stretch, not a squeezed S.
    FWidth = total * FTextStretch;
    FHeight = whole.height;
}

}  // namespace hw
