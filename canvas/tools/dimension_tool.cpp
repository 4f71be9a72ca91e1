#include "canvas/tools/dimension_tool.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "canvas/render_flags.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "common/number_format.h"
#include "model/draw_palette.h"
#include "model/ellipse_beziers.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/text_layout.h"

namespace hw {

namespace {

constexpr const char* kFontFamily = "Yu Gothic UI";
// Without a text layout (headless) the text's size is guessed from a typical proportional face,
// in ems: the advance of a digit and the line height.
constexpr float kGuessedAdvance = 0.55f;
constexpr float kGuessedLineHeight = 1.25f;
// Room left between the text and the lines, in ems.
constexpr float kTextMargin = 0.25f;
// Extension lines reach this far (mm) beyond the dimension line.
constexpr float kExtensionOvershoot = 1.0f;

bool isCircle(const THW_Path& s)
{
    return (s.FShapeType == TShapeKind::Ellipse || s.FShapeType == TShapeKind::Dot) && s.FWidth > 0 &&
           std::fabs(s.FWidth - s.FHeight) / 2 <= kCircleRadiusTolerance;
}

// Shapes whose size the tool writes: a line's length and a circle's radius or diameter.
bool measurable(const THW_Path& s)
{
    return (s.FShapeType == TShapeKind::Line && !(s.FStartPt == s.FEndPt)) || isCircle(s);
}

}  // namespace

TDimensionTool::TDimensionTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    TControls& c = ctx_.controls();
    c.declareCheck("chkDms_SingleLine", false);
    std::vector<std::string> entries;
    for (int i = 0; i < kPaletteSize; ++i)
        entries.push_back(paletteEntryHint(i));
    c.declareText("cmbDim_Pallet", entries.front(), entries);
    c.declareNumber("nbDim_Gap", 2, 0, 1000);
    c.declareNumber("nbDMS_FontSize", 3, 0.5, 1000);
    c.declareNumber("nbDMS_Precision", 1, 0, 6);
    // The text sits in a break of the dimension line, as drawings usually show it.
    c.declareCheck("chkDms_TextInside", true);
    c.declareCheck("chkDms_ArrowOnly", false);
    c.declareCheck("chkDms_TextReverse", false);
}

void TDimensionTool::enter()
{
    dimensionShapeId_ = -1;
    // What the tool draws must be seen.
    ctx_.shows().FShowDimensionShapes = true;
}

void TDimensionTool::leave()
{
    TDrawingTool::leave();
    dimensionShapeId_ = -1;
}

const THW_Path* TDimensionTool::FDimensionShape() const
{
    // Escape drops the first click, and the picked shape with it.
    if (points().empty() || dimensionShapeId_ < 0)
        return nullptr;
    const THW_Path* shape = ctx_.findShapeById(dimensionShapeId_);
    return shape && measurable(*shape) ? shape : nullptr;
}

bool TDimensionTool::keyDown(const TKeyEvent& e)
{
    if (!e.shift.ctrl && !e.shift.alt) {
        const char* box = nullptr;
        switch (e.key) {
        case 'R': box = "chkDms_TextReverse"; break;
        case 'S': box = "chkDms_SingleLine"; break;
        case 'I': box = "chkDms_TextInside"; break;
        case 'W': box = "chkDms_ArrowOnly"; break;
        default: break;
        }
        if (box) {
            ctx_.controls().setChecked(box, !ctx_.controls().checked(box));
            ctx_.requestRepaint();
            return true;
        }
    }
    return TDrawingTool::keyDown(e);
}

bool TDimensionTool::click(TPointF p, const TMouseEvent&)
{
    switch (step()) {
    case Step::First: {
        // A shape picked away from its ends is measured whole; a click on an end point (or a
        // circle's centre) starts a distance from there. Arcs are not measured.
        dimensionShapeId_ = -1;
        for (const THW_Path* s : ctx_.hitTest(p, false, false, false, true)) {
            if (s->FShapeType == TShapeKind::Arc || p == s->FStartPt || p == s->FEndPt)
                continue;
            if (measurable(*s))
                dimensionShapeId_ = s->FID;
            break;
        }
        points().push_back(p);
        return true;
    }
    case Step::Second:
        if (const std::optional<TMeasure> m = measure(p))
            addFigure(figure(*m));
        else
            points().clear();
        dimensionShapeId_ = -1;
        return true;
    }
    return true;
}

std::optional<TDimensionTool::TMeasure> TDimensionTool::measure(TPointF to) const
{
    if (points().empty())
        return std::nullopt;
    const float gap = static_cast<float>(ctx_.controls().number("nbDim_Gap"));
    TMeasure m;
    const THW_Path* shape = FDimensionShape();
    if (shape && isCircle(*shape)) {
        const TPointF c = shape->FCenter;
        const float r = shape->FWidth / 2;
        const TPointF d = to == c ? TPointF(1, 0) : unitVector(c, to);
        if (distanceBetween(c, to) < r) {
            // Inside: the radius towards the mouse, drawn on the radius itself.
            m.a = c;
            m.b = c + d * r;
            m.n = perpendicular(d, true);
            m.value = r;
            m.radius = true;
            m.extensionLines = false;
        } else {
            // Outside: the diameter across, its line beyond the circle on the mouse's side and
            // its extension lines touching the circle.
            const TPointF across = perpendicular(d, false);
            m.a = c - across * r;
            m.b = c + across * r;
            m.n = d;
            m.offset = r + gap;
            m.value = 2 * r;
        }
        return m;
    }
    if (shape) {
        // A line's length, written on the side of the mouse.
        m.a = shape->FStartPt;
        m.b = shape->FEndPt;
        m.n = perpendicular(unitVector(m.a, m.b), true);
        const TPointF toMouse = to - m.a;
        if (toMouse.x * m.n.x + toMouse.y * m.n.y < 0)
            m.n = m.n * -1.0f;
    } else {
        m.a = points().front();
        m.b = to;
        if (m.a == m.b)
            return std::nullopt;
        m.n = perpendicular(unitVector(m.a, m.b), true);
    }
    m.offset = gap;
    m.value = distanceBetween(m.a, m.b);
    return m;
}

std::string TDimensionTool::valueText(const TMeasure& m) const
{
    const int precision = static_cast<int>(ctx_.controls().number("nbDMS_Precision"));
    return (m.radius ? "R=" : "") + formatFixed(m.value, precision) + "mm";
}

int TDimensionTool::palletIndex() const
{
    const TControls::Control* box = ctx_.controls().find("cmbDim_Pallet");
    const auto it = std::find(box->items.begin(), box->items.end(), box->text);
    return it == box->items.end() ? 0 : static_cast<int>(it - box->items.begin());
}

std::vector<std::unique_ptr<THW_Path>> TDimensionTool::figure(const TMeasure& m) const
{
    const TControls& c = ctx_.controls();
    const bool single = c.checked("chkDms_SingleLine");
    const bool inside = c.checked("chkDms_TextInside");
    const float fontSize = static_cast<float>(c.number("nbDMS_FontSize"));
    const int index = palletIndex();
    const TDrawPalette& entry = ctx_.palette().entry(index);
    const auto shape = [&] {
        auto s = std::make_unique<THW_Path>(index, entry.color(), entry.FThickness, TStrokeDash::Solid, -1);
        s->FIsDimensionLine = true;
        return s;
    };
    std::vector<std::unique_ptr<THW_Path>> out;

    const TPointF u = unitVector(m.a, m.b);
    const TPointF st = m.a + m.n * m.offset;
    const TPointF ep = m.b + m.n * m.offset;
    const TPointF mid = (st + ep) / 2;
    const float half = distanceBetween(st, ep) / 2;

    const std::string text = valueText(m);
    const TextLayout* layout = ctx_.textLayout();
    TextExtent size{kGuessedAdvance * fontSize * static_cast<float>(text.size()), kGuessedLineHeight * fontSize};
    if (layout)
        size = layout->measure(text, kFontFamily, fontSize);
    const float margin = kTextMargin * fontSize;
    const float breakHalf = size.width / 2 + margin;
    // The text goes into a break of two lines when they keep some length beside it; otherwise
    // it rests on the line. Outside, it hangs on the other side, towards the measured points.
    const bool inBreak = inside && !single && breakHalf < half;
    const float beside = size.height / 2 + margin;
    const TPointF centre = inBreak ? mid : mid + m.n * (inside ? beside : -beside);

    auto label = shape();
    // Read from below or from the right, as drawings are: a line drawn leftwards or upwards
    // would otherwise turn its text past a quarter turn, upside down.
    float rotation = vectorAngle(u) * 180 / std::numbers::pi_v<float>;  // 0 to 360
    if (rotation >= 270)
        rotation -= 360;
    else if (rotation >= 90)
        rotation -= 180;
    if (c.checked("chkDms_TextReverse"))
        rotation += 180;
    // Laid out level from its left end, then turned about its middle.
    const TPointF start = centre - TPointF(size.width / 2, 0);
    if (layout) {
        label->drawTextPath(*layout, text, start, fontSize, rotation, kFontFamily, 0, 1);
    } else {
        label->FShapeType = TShapeKind::Text;
        label->FText = text;
        label->FFontSize = fontSize;
        label->FFontFamily = kFontFamily;
        label->FRotation = rotation;
        label->FCenter = centre;
        label->FWidth = size.width;
        label->FHeight = size.height;
    }
    label->FStartPt = start;
    out.push_back(std::move(label));

    if (single) {
        auto line = shape();
        line->drawLinePath(st, ep);
        line->FShowArrowSt = line->FShowArrowEd = true;
        out.push_back(std::move(line));
    } else {
        const float from = inBreak ? breakHalf : 0;
        for (const TPointF end : {st, ep}) {
            auto line = shape();
            line->drawLinePath(mid + unitVector(mid, end) * from, end);
            line->FShowArrowEd = true;
            out.push_back(std::move(line));
        }
    }

    if (m.extensionLines && !c.checked("chkDms_ArrowOnly")) {
        for (const TPointF at : {m.a, m.b}) {
            auto line = shape();
            line->drawLinePath(at, at + m.n * (m.offset + kExtensionOvershoot));
            out.push_back(std::move(line));
        }
    }
    return out;
}

void TDimensionTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (step() != Step::Second)
        return;
    const std::optional<TMeasure> m = measure(mouseWorld());
    if (!m)
        return;
    for (const auto& s : figure(*m))
        paintPreview(canvas, scene, *s);
    paintReadout(canvas, scene, {valueText(*m)});
}

}  // namespace hw
