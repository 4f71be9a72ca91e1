#include "platform/qt/qpainter_canvas.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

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

// The factor of a transform that only scales, evenly, and moves; 0 for any other.
double evenScaleOf(const QTransform& t)
{
    if (t.type() > QTransform::TxScale || !(t.m11() > 0) || t.m11() != t.m22())
        return 0;
    return t.m11();
}

// While it lives, the painter draws in device pixels, plainly over what is there: its own
// transform and whatever the device adds (a pixel ratio, a redirection) are undone.
class DevicePixels {
public:
    explicit DevicePixels(QPainter& painter) : painter_(painter)
    {
        painter_.save();
        painter_.resetTransform();
        painter_.setWorldTransform(painter_.deviceTransform().inverted());
        painter_.setOpacity(1);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    ~DevicePixels() { painter_.restore(); }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

private:
    QPainter& painter_;
};

}  // namespace

QPainterPath toQPainterPath(const TPathData& path, int grid)
{
    QPainterPath out;
    const auto& pts = path.points();
    const double g = grid;
    const auto at = [grid, g](TPointF p) {
        return grid > 0 ? QPointF(std::round(p.x * g), std::round(p.y * g)) : QPointF(p.x, p.y);
    };
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const TPathPoint& p = pts[i];
        switch (p.Kind) {
        case TPathPointKind::MoveTo:
            out.moveTo(at(p.Point));
            break;
        case TPathPointKind::LineTo:
            out.lineTo(at(p.Point));
            break;
        case TPathPointKind::CurveTo:
            // A curve cut short (a malformed path) still reaches its points, as straight lines.
            if (i + 2 < n && pts[i + 1].Kind == TPathPointKind::CurveTo && pts[i + 2].Kind == TPathPointKind::CurveTo) {
                out.cubicTo(at(p.Point), at(pts[i + 1].Point), at(pts[i + 2].Point));
                i += 2;
            } else {
                out.lineTo(at(p.Point));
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
    drawOnGrid(toQPainterPath(path, grid_));
}

void QPainterCanvas::fillPath(const TPathData& path, TAlphaColor color, float opacity)
{
    if (path.isEmpty())
        return;
    prepareBrush(color, opacity);
    drawOnGrid(toQPainterPath(path, grid_));
}

void QPainterCanvas::drawOnGrid(const QPainterPath& path)
{
    if (grid_ <= 0) {
        painter_.drawPath(path);
        return;
    }
    // The points are in grid units: the painter scales them back, and the pen, which it would
    // scale too, is widened to match.
    const QTransform kept = painter_.transform();
    painter_.setTransform(QTransform::fromScale(1.0 / grid_, 1.0 / grid_) * kept);
    const QPen pen = painter_.pen();
    if (pen.style() != Qt::NoPen) {
        QPen wide = pen;
        wide.setWidthF(pen.widthF() * grid_);
        painter_.setPen(wide);
    }
    painter_.drawPath(path);
    painter_.setPen(pen);
    painter_.setTransform(kept);
}

void QPainterCanvas::fillDots(const std::vector<TPointF>& centres, float radius, TAlphaColor color)
{
    if (grid_ <= 0)
        return TCanvas2D::fillDots(centres, radius, color);
    if (centres.empty() || !(radius > 0) || !std::isfinite(radius))
        return;
    // A stroke with round caps paints a disc of the pen's width around each end; one grid unit
    // long, it is the dot.
    QPainterPath dots;
    for (const TPointF c : centres) {
        const QPointF p(std::round(c.x * grid_), std::round(c.y * grid_));
        dots.moveTo(p);
        dots.lineTo(p + QPointF(1, 0));
    }
    QPen pen(toQColor(color));
    pen.setWidthF(2.0 * radius);
    pen.setCapStyle(Qt::RoundCap);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.setOpacity(1);
    drawOnGrid(dots);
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

void QPainterCanvas::drawMarks(const TMark& mark, const std::vector<TPointF>& origins)
{
    // A copy costs far less than drawing, but the figure must be drawn once per offset first.
    constexpr size_t kMinCopies = 4;
    constexpr int kSteps = 4;  // offsets a quarter pixel apart
    constexpr float kLargestMark = 48;
    const QTransform device = painter_.deviceTransform();
    const double scale = evenScaleOf(device);
    if (origins.size() < kMinCopies || !(scale > 0))
        return TCanvas2D::drawMarks(mark, origins);
    // The mark's size on the device (a screen with two pixels a point doubles it).
    TMark onDevice = mark;
    if (scale != 1) {
        const auto s = static_cast<float>(scale);
        onDevice.outline.Scale(s, s);
        onDevice.stroke.thickness *= s;
        onDevice.dotRadius *= s;
    }

    // The pixels the mark reaches from its origin, with a pixel to spare for antialiasing.
    TRectF reach = onDevice.outline.isEmpty() ? TRectF() : onDevice.outline.GetBounds().normalized();
    const float pen = std::isfinite(onDevice.stroke.thickness) ? std::max(onDevice.stroke.thickness, 0.0f) : 0.0f;
    reach = reach.inflated(pen + 1, pen + 1);
    const float r = std::isfinite(onDevice.dotRadius) ? std::max(onDevice.dotRadius, 0.0f) : 0.0f;
    reach = reach.united(TRectF(-r - 1, -r - 1, r + 1, r + 1));
    if (!(reach.width() < kLargestMark && reach.height() < kLargestMark))
        return TCanvas2D::drawMarks(mark, origins);
    const int left = static_cast<int>(std::floor(reach.Left));
    const int top = static_cast<int>(std::floor(reach.Top));
    const int cellWidth = static_cast<int>(std::ceil(reach.Right)) - left + 1;
    const int cellHeight = static_cast<int>(std::ceil(reach.Bottom)) - top + 1;

    // The origins by their quarter-pixel offset within the device pixel they fall in.
    struct Copy {
        QPoint pixel;
        TPointF origin;
    };
    std::array<std::vector<Copy>, kSteps * kSteps> byOffset;
    std::vector<TPointF> oneByOne;
    for (const TPointF p : origins) {
        const QPointF d = device.map(QPointF(p.x, p.y));
        const double qx = std::floor(d.x() * kSteps + 0.5);
        const double qy = std::floor(d.y() * kSteps + 0.5);
        if (!(std::fabs(qx) < 1e8 && std::fabs(qy) < 1e8)) {
            oneByOne.push_back(p);
            continue;
        }
        const double px = std::floor(qx / kSteps);
        const double py = std::floor(qy / kSteps);
        const auto offset = static_cast<size_t>((qx - px * kSteps) + kSteps * (qy - py * kSteps));
        byOffset[offset].push_back({QPoint(static_cast<int>(px), static_cast<int>(py)), p});
    }

    // One image holds the figure at every offset used often enough, cell by cell.
    QImage sheet(cellWidth * kSteps, cellHeight * kSteps, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        // Drawn through the same scale as on the device: Qt sizes thin lines and their dashes by
        // the pen before the scale, so a mark enlarged beforehand would come out otherwise.
        QPainter sheetPainter(&sheet);
        sheetPainter.setTransform(QTransform::fromScale(scale, scale));
        QPainterCanvas cells(sheetPainter, static_cast<float>(sheet.width() / scale),
                             static_cast<float>(sheet.height() / scale), fontFamily_);
        for (int offset = 0; offset < kSteps * kSteps; ++offset) {
            if (byOffset[static_cast<size_t>(offset)].size() < kMinCopies)
                continue;
            const int col = offset % kSteps;
            const int row = offset / kSteps;
            const double x = col * cellWidth - left + static_cast<double>(col) / kSteps;
            const double y = row * cellHeight - top + static_cast<double>(row) / kSteps;
            cells.TCanvas2D::drawMarks(mark, {TPointF(static_cast<float>(x / scale), static_cast<float>(y / scale))});
        }
    }

    {
        const DevicePixels plain(painter_);
        for (int offset = 0; offset < kSteps * kSteps; ++offset) {
            const std::vector<Copy>& copies = byOffset[static_cast<size_t>(offset)];
            if (copies.size() < kMinCopies) {
                for (const Copy& c : copies)
                    oneByOne.push_back(c.origin);
                continue;
            }
            const QRectF source((offset % kSteps) * cellWidth, (offset / kSteps) * cellHeight, cellWidth, cellHeight);
            for (const Copy& c : copies)
                painter_.drawImage(QPointF(c.pixel.x() + left, c.pixel.y() + top), sheet, source);
        }
    }
    TCanvas2D::drawMarks(mark, oneByOne);
}

void QPainterCanvas::drawLayer(const std::string& key, const std::function<void(TCanvas2D&)>& paint)
{
    // Above this many pixels (an export of a whole sheet) a second full-size image costs more
    // memory than it saves time.
    constexpr double kLargestLayer = 16e6;
    const QTransform device = painter_.deviceTransform();
    const double scale = evenScaleOf(device);
    // The layer is copied pixel for pixel, so the canvas must start on a whole device pixel.
    const QPointF at = device.map(QPointF(0, 0));
    const double w = std::ceil(width_ * scale);
    const double h = std::ceil(height_ * scale);
    if (!(scale > 0) || at.x() != std::floor(at.x()) || at.y() != std::floor(at.y()) || !(w >= 1 && h >= 1) ||
        w * h > kLargestLayer)
        return paint(*this);

    struct Layer {
        std::string key;
        QImage image;
        std::string lastMissed;
    };
    thread_local Layer kept;
    const std::string fullKey = key + '|' + std::to_string(w) + 'x' + std::to_string(h) + '@' + std::to_string(scale);
    if (kept.key != fullKey || kept.image.isNull()) {
        // Drawing into a layer and copying it costs more than drawing, so a key seen once (the
        // frames of a view being dragged) is drawn directly; one seen twice running is kept.
        if (kept.lastMissed != fullKey) {
            kept.lastMissed = fullKey;
            return paint(*this);
        }
        kept.key.clear();
        kept.image = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
        if (kept.image.isNull())
            return paint(*this);
        kept.image.fill(Qt::transparent);
        {
            QPainter layerPainter(&kept.image);
            layerPainter.setTransform(QTransform::fromScale(scale, scale));
            QPainterCanvas layer(layerPainter, width_, height_, fontFamily_);
            paint(layer);
        }
        kept.key = fullKey;
    }
    const DevicePixels plain(painter_);
    painter_.drawImage(at, kept.image);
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
