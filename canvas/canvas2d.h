#pragma once
// The drawing surface the paint routine draws on: the window's canvas, a printer page, an image
// for export, or a recording canvas in tests. Coordinates are device pixels unless a transform
// is set.

#include <functional>
#include <string>
#include <vector>

#include "common/alpha_color.h"
#include "common/geometry_types.h"
#include "common/stroke_dash.h"
#include "model/path_data.h"

namespace hw {

struct TStroke {
    TAlphaColor color = 0xFFFFFFFF;
    float thickness = 1.0f;  // pixels
    TStrokeDash dash = TStrokeDash::Solid;
    float opacity = 1.0f;
    friend bool operator==(const TStroke&, const TStroke&) = default;
};

enum class TTextAlign { Leading, Center, Trailing };

// A figure of a few pixels drawn at many places, as a zoomed-out pattern draws its holes: the
// outline stroked, then a round dot filled on the origin.
struct TMark {
    TPathData outline;  // pixels, around the origin
    TStroke stroke;
    float dotRadius = 0;  // pixels; 0 for no dot
    TAlphaColor dotColor = 0;
    float dotOpacity = 1;
};

class TCanvas2D {
public:
    virtual ~TCanvas2D() = default;

    virtual float width() const = 0;
    virtual float height() const = 0;

    virtual void clear(TAlphaColor color) = 0;
    virtual void strokePath(const TPathData& path, const TStroke& stroke) = 0;
    virtual void fillPath(const TPathData& path, TAlphaColor color, float opacity) = 0;
    virtual void strokeLine(TPointF a, TPointF b, const TStroke& stroke) = 0;
    virtual void strokeRect(const TRectF& r, const TStroke& stroke) = 0;
    virtual void fillRect(const TRectF& r, TAlphaColor color, float opacity) = 0;
    virtual void strokeEllipse(const TRectF& bounds, const TStroke& stroke) = 0;
    virtual void fillEllipse(const TRectF& bounds, TAlphaColor color, float opacity) = 0;
    // The mark with its origin at each of the points, one after the other. A canvas may draw the
    // figure once and copy its pixels.
    virtual void drawMarks(const TMark& mark, const std::vector<TPointF>& origins);
    // Filled round dots of one size and colour, opaque (the centre marks of printed holes).
    virtual void fillDots(const std::vector<TPointF>& centres, float radius, TAlphaColor color);

    // Draws what `paint` draws. A canvas may keep the pixels under `key` and copy them for as long
    // as the key stays the same, so the key names everything the drawing depends on.
    virtual void drawLayer(const std::string& /*key*/, const std::function<void(TCanvas2D&)>& paint) { paint(*this); }

    // Text in the interface font; `rect` places it: aligned horizontally within the rect, at its
    // top. `turnedMinus90` turns it to read upwards, centred vertically in the rect.
    virtual void drawText(const TRectF& rect, const std::string& text, float size, TAlphaColor color,
                          TTextAlign align, bool turnedMinus90 = false) = 0;
    virtual TPointF textSize(const std::string& text, float size) const = 0;

    // An extra transform applied to everything drawn after it (row-vector matrix).
    virtual void setTransform(const TMatrix& m) = 0;
    virtual void resetTransform() = 0;
};

inline void TCanvas2D::drawMarks(const TMark& mark, const std::vector<TPointF>& origins)
{
    for (const TPointF p : origins) {
        TPathData outline = mark.outline;
        outline.Translate(p.x, p.y);
        strokePath(outline, mark.stroke);
        if (mark.dotRadius > 0)
            fillEllipse({p.x - mark.dotRadius, p.y - mark.dotRadius, p.x + mark.dotRadius, p.y + mark.dotRadius},
                        mark.dotColor, mark.dotOpacity);
    }
}

inline void TCanvas2D::fillDots(const std::vector<TPointF>& centres, float radius, TAlphaColor color)
{
    TPathData dots;
    for (const TPointF c : centres)
        dots.AddEllipse({c.x - radius, c.y - radius, c.x + radius, c.y + radius});
    if (!dots.isEmpty())
        fillPath(dots, color, 1);
}

}  // namespace hw
