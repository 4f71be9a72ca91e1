#pragma once
// The drawing surface on Qt: every call goes to a QPainter that is already active on its device
// (a widget, an image, a printer page). Antialiased; text in the interface font.

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include "canvas/canvas2d.h"

namespace hw {

inline constexpr const char* kInterfaceFontFamily = "DejaVu Sans";

// The vector grid of printed sheets, which are drawn at 300 pixels an inch: 2,400 units an inch.
inline constexpr int kSheetGridUnits = 8;

class QPainterCanvas final : public TCanvas2D {
public:
    // `width` and `height` are the device's drawing area in pixels. The painter's transform at
    // this point is kept beneath every transform set later (device scaling, printer margins).
    QPainterCanvas(QPainter& painter, float width, float height,
                   const QString& fontFamily = QString::fromLatin1(kInterfaceFontFamily));

    float width() const override { return width_; }
    float height() const override { return height_; }

    void clear(TAlphaColor color) override;
    void strokePath(const TPathData& path, const TStroke& stroke) override;
    void fillPath(const TPathData& path, TAlphaColor color, float opacity) override;
    void strokeLine(TPointF a, TPointF b, const TStroke& stroke) override;
    void strokeRect(const TRectF& r, const TStroke& stroke) override;
    void fillRect(const TRectF& r, TAlphaColor color, float opacity) override;
    void strokeEllipse(const TRectF& bounds, const TStroke& stroke) override;
    void fillEllipse(const TRectF& bounds, TAlphaColor color, float opacity) override;
    // Draws the mark once at each quarter-pixel offset that enough origins share and copies the
    // pixels; the rest, and any mark on a turned or unevenly scaled device, are drawn one by one.
    void drawMarks(const TMark& mark, const std::vector<TPointF>& origins) override;
    // With a vector grid, as round-capped strokes of no visible length: two points a dot.
    void fillDots(const std::vector<TPointF>& centres, float radius, TAlphaColor color) override;
    // The last layer drawn on this thread twice running is kept, with its key, its size in device
    // pixels and the device's scale; layers of a turned or unevenly scaled device, or of a canvas
    // that starts within a device pixel, are drawn directly.
    void drawLayer(const std::string& key, const std::function<void(TCanvas2D&)>& paint) override;
    void drawText(const TRectF& rect, const std::string& text, float size, TAlphaColor color, TTextAlign align,
                  bool turnedMinus90 = false) override;
    TPointF textSize(const std::string& text, float size) const override;
    void setTransform(const TMatrix& m) override;
    void resetTransform() override;

    // For vector devices (PDF, printers): paths go out with their points on a grid of `units`
    // to the pixel, so a file holds whole numbers, short and repetitive, instead of nine digits
    // of noise each. At 300 pixels an inch and 8 units a pixel a point moves by at most 0.005 mm.
    // 0 (the default) draws the points as they are.
    void setVectorGrid(int units) { grid_ = units; }

private:
    // False when the stroke would draw nothing; otherwise the painter holds its pen.
    bool preparePen(const TStroke& stroke);
    void prepareBrush(TAlphaColor color, float opacity);
    // Draws the path, which is in grid units when the canvas has a grid.
    void drawOnGrid(const QPainterPath& path);
    QFont font(float size) const;

    QPainter& painter_;
    float width_;
    float height_;
    QString fontFamily_;
    QTransform base_;
    int grid_ = 0;
};

// A QPainterPath with the same figures as the path data; with a grid above 0, every point
// scaled by it and rounded to a whole number.
QPainterPath toQPainterPath(const TPathData& path, int grid = 0);

}  // namespace hw
