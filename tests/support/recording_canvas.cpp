/*
 * Implements a TCanvas2D that draws nothing and appends one CanvasCall per drawing call to the
 * public calls vector, in call order. Each draw method goes through add, which appends a default
 * call and returns it so the method can fill in points, bounds, colour, opacity and pen. The query
 * helpers scan calls, and dump formats them with two-decimal numbers for failure messages.
 */
#include "tests/support/recording_canvas.h"

#include <algorithm>

#include "common/alpha_color.h"

namespace hw::test {

namespace {

// An empty list gives a default rectangle; starting from the first point means a single point
// gives a zero-size rectangle at that point.
TRectF boundsOf(const std::vector<TPointF>& pts)
{
    if (pts.empty())
        return {};
    TRectF r(pts.front(), pts.front());
    for (const TPointF p : pts) {
        r.Left = std::min(r.Left, p.x);
        r.Top = std::min(r.Top, p.y);
        r.Right = std::max(r.Right, p.x);
        r.Bottom = std::max(r.Bottom, p.y);
    }
    return r;
}

std::vector<TPointF> pointsOf(const TPathData& path)
{
    std::vector<TPointF> pts;
    pts.reserve(path.points().size());
    for (const TPathPoint& p : path.points())
        pts.push_back(p.Point);
    return pts;
}

std::string number(float v)
{
    // Tests only; two decimals are plenty to tell calls apart.
    const long long hundredths = static_cast<long long>(v * 100 + (v < 0 ? -0.5f : 0.5f));
    const bool negative = hundredths < 0;
    const long long a = negative ? -hundredths : hundredths;
    std::string s = std::to_string(a / 100) + "." + (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
    return negative ? "-" + s : s;
}

}  // namespace

const char* canvasOpName(CanvasOp op)
{
    switch (op) {
    case CanvasOp::Clear: return "clear";
    case CanvasOp::StrokePath: return "strokePath";
    case CanvasOp::FillPath: return "fillPath";
    case CanvasOp::StrokeLine: return "strokeLine";
    case CanvasOp::StrokeRect: return "strokeRect";
    case CanvasOp::FillRect: return "fillRect";
    case CanvasOp::StrokeEllipse: return "strokeEllipse";
    case CanvasOp::FillEllipse: return "fillEllipse";
    case CanvasOp::Text: return "text";
    case CanvasOp::SetTransform: return "setTransform";
    case CanvasOp::ResetTransform: return "resetTransform";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

bool CanvasCall::isStroke() const
{
    return op == CanvasOp::StrokePath || op == CanvasOp::StrokeLine || op == CanvasOp::StrokeRect ||
           op == CanvasOp::StrokeEllipse;
}

bool CanvasCall::isFill() const
{
    return op == CanvasOp::FillPath || op == CanvasOp::FillRect || op == CanvasOp::FillEllipse;
}

// The pointers point into calls and stay valid only until calls is changed, since recording
// another call may reallocate the vector.
std::vector<const CanvasCall*> RecordingCanvas::where(const std::function<bool(const CanvasCall&)>& pick) const
{
    std::vector<const CanvasCall*> out;
    for (const CanvasCall& c : calls)
        if (pick(c))
            out.push_back(&c);
    return out;
}

std::vector<const CanvasCall*> RecordingCanvas::ofOp(CanvasOp op) const
{
    return where([op](const CanvasCall& c) { return c.op == op; });
}

std::vector<const CanvasCall*> RecordingCanvas::ofColor(TAlphaColor color) const
{
    return where([color](const CanvasCall& c) { return c.color == color; });
}

// Scans in recording order, so ties go to the earliest call.
int RecordingCanvas::indexOf(const std::function<bool(const CanvasCall&)>& pick) const
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (pick(calls[i]))
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> RecordingCanvas::texts() const
{
    std::vector<std::string> out;
    for (const CanvasCall& c : calls)
        if (c.op == CanvasOp::Text)
            out.push_back(c.text);
    return out;
}

std::string RecordingCanvas::dump() const
{
    std::string out;
    for (size_t i = 0; i < calls.size(); ++i) {
        const CanvasCall& c = calls[i];
        out += std::to_string(i) + " " + canvasOpName(c.op) + " " + colorToHex(c.color) + " op=" +
               number(c.opacity) + " [" + number(c.bounds.Left) + "," + number(c.bounds.Top) + " " +
               number(c.bounds.Right) + "," + number(c.bounds.Bottom) + "]";
        // Width and dash are printed only for stroke ops; the dash is printed as its integer
        // value.
        if (c.isStroke())
            out += " w=" + number(c.stroke.thickness) + " dash=" + std::to_string(static_cast<int>(c.stroke.dash));
        if (!c.text.empty())
            out += " \"" + c.text + "\"";
        out += "\n";
    }
    return out;
}

// The returned reference is valid only until the next add, so each draw method fills in its call
// before returning.
CanvasCall& RecordingCanvas::add(CanvasOp op)
{
    calls.emplace_back();
    calls.back().op = op;
    return calls.back();
}

void RecordingCanvas::clear(TAlphaColor color)
{
    CanvasCall& c = add(CanvasOp::Clear);
    c.color = color;
    // A clear covers the whole canvas, so its bounds are the canvas size given to the constructor.
    c.bounds = {0, 0, width_, height_};
}

void RecordingCanvas::strokePath(const TPathData& path, const TStroke& stroke)
{
    CanvasCall& c = add(CanvasOp::StrokePath);
    c.points = pointsOf(path);
    c.bounds = boundsOf(c.points);
    c.stroke = stroke;
    c.color = stroke.color;
    c.opacity = stroke.opacity;
    // The path itself is stored as well as its points.
    c.path = path;
}

void RecordingCanvas::fillPath(const TPathData& path, TAlphaColor color, float opacity)
{
    CanvasCall& c = add(CanvasOp::FillPath);
    c.points = pointsOf(path);
    c.bounds = boundsOf(c.points);
    c.color = color;
    c.opacity = opacity;
    c.path = path;
}

void RecordingCanvas::strokeLine(TPointF a, TPointF b, const TStroke& stroke)
{
    CanvasCall& c = add(CanvasOp::StrokeLine);
    c.points = {a, b};
    c.bounds = boundsOf(c.points);
    c.stroke = stroke;
    c.color = stroke.color;
    c.opacity = stroke.opacity;
}

void RecordingCanvas::strokeRect(const TRectF& r, const TStroke& stroke)
{
    CanvasCall& c = add(CanvasOp::StrokeRect);
    // Rectangles keep just their two corners as points; bounds is the rectangle as given.
    c.points = {r.topLeft(), r.bottomRight()};
    c.bounds = r;
    c.stroke = stroke;
    c.color = stroke.color;
    c.opacity = stroke.opacity;
}

void RecordingCanvas::fillRect(const TRectF& r, TAlphaColor color, float opacity)
{
    CanvasCall& c = add(CanvasOp::FillRect);
    c.points = {r.topLeft(), r.bottomRight()};
    c.bounds = r;
    c.color = color;
    c.opacity = opacity;
}

void RecordingCanvas::strokeEllipse(const TRectF& bounds, const TStroke& stroke)
{
    CanvasCall& c = add(CanvasOp::StrokeEllipse);
    c.points = {bounds.topLeft(), bounds.bottomRight()};
    c.bounds = bounds;
    c.stroke = stroke;
    c.color = stroke.color;
    c.opacity = stroke.opacity;
}

void RecordingCanvas::fillEllipse(const TRectF& bounds, TAlphaColor color, float opacity)
{
    CanvasCall& c = add(CanvasOp::FillEllipse);
    c.points = {bounds.topLeft(), bounds.bottomRight()};
    c.bounds = bounds;
    c.color = color;
    c.opacity = opacity;
}

// Alignment and the turn flag are not recorded; only the rectangle, colour, text and size are.
void RecordingCanvas::drawText(const TRectF& rect, const std::string& text, float size, TAlphaColor color,
                               TTextAlign, bool)
{
    CanvasCall& c = add(CanvasOp::Text);
    c.points = {rect.topLeft(), rect.bottomRight()};
    c.bounds = rect;
    c.color = color;
    c.text = text;
    c.textSize = size;
}

// Fixed metrics: "abcd" at size 10 measures 4 * 0.5 * 10 = 20 wide and 1.25 * 10 = 12.5 high;
// text.size() counts bytes, so a multi-byte UTF-8 character adds more than one advance.
TPointF RecordingCanvas::textSize(const std::string& text, float size) const
{
    return {static_cast<float>(text.size()) * kAdvance * size, kLineHeight * size};
}

// Only the fact of the call is recorded, not the matrix; later calls still store their coordinates
// as they were passed in.
void RecordingCanvas::setTransform(const TMatrix&)
{
    add(CanvasOp::SetTransform);
}

void RecordingCanvas::resetTransform()
{
    add(CanvasOp::ResetTransform);
}

}  // namespace hw::test
