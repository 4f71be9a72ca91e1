#include "platform/qt/qpainter_canvas.h"

#include <QColor>
#include <QFontMetricsF>
#include <QList>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace hw {

namespace {

QColor toQColor(TAlphaColor c)
{
    return QColor::fromRgba(c);  // both are AARRGGBB
}

QRectF toQRect(const TRectF& r)
{
    const TRectF n = r.normalized();
    return QRectF(QPointF(n.Left, n.Top), QPointF(n.Right, n.Bottom));
}

// Dash and gap lengths in units of the line width, the same proportions the SVG export writes.
QList<qreal> dashPattern(TStrokeDash dash)
{
    switch (dash) {
    case TStrokeDash::Dash: return {3, 1};
    case TStrokeDash::Dot: return {1, 1};
    case TStrokeDash::DashDot: return {3, 1, 1, 1};
    case TStrokeDash::DashDotDot: return {3, 1, 1, 1, 1, 1};
    case TStrokeDash::Solid:
    case TStrokeDash::Custom: break;
    }
    return {};
}

float clampedOpacity(float opacity)
{
    return std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

QPainterPath toQPainterPath(const TPathData& path)
{
    QPainterPath out;
    const auto& pts = path.points();
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const TPathPoint& p = pts[i];
        switch (p.Kind) {
        case TPathPointKind::MoveTo:
            out.moveTo(p.Point.x, p.Point.y);
            break;
        case TPathPointKind::LineTo:
            out.lineTo(p.Point.x, p.Point.y);
            break;
        case TPathPointKind::CurveTo:
            // A curve cut short (a malformed path) still reaches its points, as straight lines.
            if (i + 2 < n && pts[i + 1].Kind == TPathPointKind::CurveTo && pts[i + 2].Kind == TPathPointKind::CurveTo) {
                out.cubicTo(p.Point.x, p.Point.y, pts[i + 1].Point.x, pts[i + 1].Point.y, pts[i + 2].Point.x,
                            pts[i + 2].Point.y);
                i += 2;
            } else {
                out.lineTo(p.Point.x, p.Point.y);
            }
            break;
        case TPathPointKind::Close:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

QPainterCanvas::QPainterCanvas(QPainter& painter, float width, float height, const QString& fontFamily)
    : painter_(painter), width_(width), height_(height), fontFamily_(fontFamily), base_(painter.transform())
{
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

bool QPainterCanvas::preparePen(const TStroke& stroke)
{
    // Qt would draw a zero width as a one-pixel hairline; a line of no width shows nothing.
    if (!(stroke.thickness > 0) || !std::isfinite(stroke.thickness))
        return false;
    QPen pen(toQColor(stroke.color));
    pen.setWidthF(stroke.thickness);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> pattern = dashPattern(stroke.dash);
    if (pattern.isEmpty())
        pen.setStyle(Qt::SolidLine);
    else
        pen.setDashPattern(pattern);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.setOpacity(clampedOpacity(stroke.opacity));
    return true;
}

void QPainterCanvas::prepareBrush(TAlphaColor color, float opacity)
{
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(toQColor(color));
    painter_.setOpacity(clampedOpacity(opacity));
}

QFont QPainterCanvas::font(float size) const
{
    QFont f(fontFamily_);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    return f;
}

void QPainterCanvas::clear(TAlphaColor color)
{
    painter_.save();
    painter_.setTransform(base_);
    painter_.setOpacity(1);
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(QRectF(0, 0, width_, height_), toQColor(color));
    painter_.restore();
}

void QPainterCanvas::strokePath(const TPathData& path, const TStroke& stroke)
{
    if (path.isEmpty() || !preparePen(stroke))
        return;
    painter_.drawPath(toQPainterPath(path));
}

void QPainterCanvas::fillPath(const TPathData& path, TAlphaColor color, float opacity)
{
    if (path.isEmpty())
        return;
    prepareBrush(color, opacity);
    painter_.drawPath(toQPainterPath(path));
}

void QPainterCanvas::strokeLine(TPointF a, TPointF b, const TStroke& stroke)
{
    if (preparePen(stroke))
        painter_.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
}

void QPainterCanvas::strokeRect(const TRectF& r, const TStroke& stroke)
{
    if (preparePen(stroke))
        painter_.drawRect(toQRect(r));
}

void QPainterCanvas::fillRect(const TRectF& r, TAlphaColor color, float opacity)
{
    prepareBrush(color, opacity);
    painter_.drawRect(toQRect(r));
}

void QPainterCanvas::strokeEllipse(const TRectF& bounds, const TStroke& stroke)
{
    if (preparePen(stroke))
        painter_.drawEllipse(toQRect(bounds));
}

void QPainterCanvas::fillEllipse(const TRectF& bounds, TAlphaColor color, float opacity)
{
    prepareBrush(color, opacity);
    painter_.drawEllipse(toQRect(bounds));
}

void QPainterCanvas::drawText(const TRectF& rect, const std::string& text, float size, TAlphaColor color,
                              TTextAlign align, bool turnedMinus90)
{
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    painter_.setFont(font(size));
    painter_.setPen(toQColor(color));
    painter_.setBrush(Qt::NoBrush);
    painter_.setOpacity(1);
    int flags = Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
    switch (align) {
    case TTextAlign::Leading: flags |= Qt::AlignLeft; break;
    case TTextAlign::Center: flags |= Qt::AlignHCenter; break;
    case TTextAlign::Trailing: flags |= Qt::AlignRight; break;
    }
    const QRectF r = toQRect(rect);
    if (!turnedMinus90) {
        painter_.drawText(r, flags, s);
        return;
    }
    // Turned to read upwards: the text's top faces the rectangle's left edge and its run is
    // centred on the rectangle's vertical middle.
    painter_.save();
    painter_.translate(r.center());
    painter_.rotate(-90);
    painter_.drawText(QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width()),
                      Qt::AlignTop | Qt::AlignHCenter | Qt::TextDontClip | Qt::TextSingleLine, s);
    painter_.restore();
}

TPointF QPainterCanvas::textSize(const std::string& text, float size) const
{
    const QFontMetricsF metrics(font(size));
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {static_cast<float>(metrics.horizontalAdvance(s)), static_cast<float>(metrics.height())};
}

void QPainterCanvas::setTransform(const TMatrix& m)
{
    // Both use row vectors with the translation in the last row.
    painter_.setTransform(QTransform(m.m11, m.m12, m.m21, m.m22, m.m31, m.m32) * base_);
}

void QPainterCanvas::resetTransform()
{
    painter_.setTransform(base_);
}

}  // namespace hw
