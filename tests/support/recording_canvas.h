#pragma once
// A drawing surface that draws nothing and remembers every call, so tests can check what was
// painted, in which order and with which pen. Text has fixed metrics: 0.5 em wide per byte,
// 1.25 em high.

#include <functional>
#include <string>
#include <vector>

#include "canvas/canvas2d.h"

namespace hw::test {

enum class CanvasOp {
    Clear,
    StrokePath,
    FillPath,
    StrokeLine,
    StrokeRect,
    FillRect,
    StrokeEllipse,
    FillEllipse,
    Text,
    SetTransform,
    ResetTransform,
};

const char* canvasOpName(CanvasOp op);

struct CanvasCall {
    CanvasOp op = CanvasOp::Clear;
    // Lines: both ends; paths: every point; rectangles and ellipses: the two corners.
    std::vector<TPointF> points;
    // Paths: the bounds of their points; rectangles, ellipses and text: the rectangle given.
    TRectF bounds;
    TStroke stroke;  // strokes only
    // The stroke's colour and opacity for strokes; the fill, clear or text colour otherwise.
    TAlphaColor color = 0;
    float opacity = 1;
    std::string text;
    float textSize = 0;
    TPathData path;

    bool isStroke() const;
    bool isFill() const;
    TPointF center() const { return bounds.center(); }
    float radius() const { return bounds.width() / 2; }
};

class RecordingCanvas final : public TCanvas2D {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kLineHeight = 1.25f;

    explicit RecordingCanvas(float width = 800, float height = 600) : width_(width), height_(height) {}

    std::vector<CanvasCall> calls;

    std::vector<const CanvasCall*> where(const std::function<bool(const CanvasCall&)>& pick) const;
    std::vector<const CanvasCall*> ofOp(CanvasOp op) const;
    std::vector<const CanvasCall*> ofColor(TAlphaColor color) const;
    // Index of the first call the predicate picks, -1 for none.
    int indexOf(const std::function<bool(const CanvasCall&)>& pick) const;
    std::vector<std::string> texts() const;
    // One line per call, for failure messages.
    std::string dump() const;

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
    void drawText(const TRectF& rect, const std::string& text, float size, TAlphaColor color, TTextAlign align,
                  bool turnedMinus90 = false) override;
    TPointF textSize(const std::string& text, float size) const override;
    void setTransform(const TMatrix& m) override;
    void resetTransform() override;

private:
    CanvasCall& add(CanvasOp op);
    float width_;
    float height_;
};

}  // namespace hw::test
