/*
 * Builds a line from two clicks: the first is kept in the shared points, the second goes through
 * lineEnd, which applies the Shift or horizontal constraint, the fixed length and the relative
 * angle. The relative angle turns the line both ways from each line that starts, ends or is
 * crossed at the start point, keeping the end nearest the mouse. paintOverlay runs the same
 * lineEnd on the mouse, so the preview and readout match the click.
 */
#include "canvas/tools/line_tool.h"

#include <cmath>
#include <limits>

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "canvas/render_flags.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_context.h"
#include "common/number_format.h"
#include "model/document_controller.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"

namespace hw {

namespace {

constexpr float kMaxLength = 100000;

}  // namespace

TLineTool::TLineTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    TControls& c = ctx.controls();
    c.declareCheck("chkLineLength", false);
    c.declareNumber("nbLineLength", 50, 0.01, kMaxLength);
    c.declareRadio("lineDirection", "rbLineFree", true);
    c.declareRadio("lineDirection", "rbLineHorizontal", false);
    c.declareRadio("lineDirection", "rbLineRelativeAngle", false);
    c.declareNumber("nbLineAngle", 90, -360, 360);
}

bool TLineTool::click(TPointF p, const TMouseEvent& e)
{
    switch (step()) {
    case Step::Start:
        points().push_back(p);
        // The line may end where it touches a circle.
        ctx_.addCircleTangentSnapPoints(p);
        return true;
    case Step::End: {
        const TPointF start = points().front();
        const TPointF end = lineEnd(start, p, e.shift.shift).end;
        // The tangent snap points the first click added are no longer needed.
        ctx_.previews().FSnapPoints.clear();
        // A zero-length line makes no shape; the start is dropped and the click still counts as
        // used.
        if (end == start) {
            points().clear();
            return true;
        }
        auto line = newShape();
        line->drawLinePath(start, end);
        addFigure(std::move(line));
        return true;
    }
    }
    return false;
}

TLineTool::TLineEnd TLineTool::lineEnd(TPointF start, TPointF to, bool shift) const
{
    const TControls& c = ctx_.controls();
    TPointF e = to;
    if (shift || c.checked("rbLineHorizontal")) {
        // The larger offset wins: from (0,0) towards (5,3) the end becomes (5,0), towards (2,7) it
        // becomes (0,7).
        if (std::fabs(to.x - start.x) >= std::fabs(to.y - start.y))
            e.y = start.y;
        else
            e.x = start.x;
    }
    const float length = c.checked("chkLineLength") ? static_cast<float>(c.number("nbLineLength"))
                                                    : distanceBetween(start, e);
    // Only the direction from start to e is kept: a fixed length 50 towards (5,0) ends at (50,0).
    TLineEnd result{start + unitVector(start, e) * length, std::nullopt};

    const float angle = static_cast<float>(c.number("nbLineAngle"));
    // An angle of 0 would reproduce the line turned from, so no turn is made and no angle is
    // reported.
    if (!c.checked("rbLineRelativeAngle") || angle == 0)
        return result;
    float best = std::numeric_limits<float>::max();
    // Each direction is turned by plus and minus the angle, and the end of the same length nearest
    // e wins; with no line at start the unturned result stays.
    for (const TPointF along : lineDirectionsAt(start)) {
        for (const float turn : {angle, -angle}) {
            const TPointF candidate = start + rotateDirection(along, turn) * length;
            const float d = distanceBetween(candidate, e);
            if (d < best) {
                best = d;
                // The readout shows the angle's size, so -90 is reported as 90.
                result = {candidate, std::fabs(angle)};
            }
        }
    }
    return result;
}

std::vector<TPointF> TLineTool::lineDirectionsAt(TPointF start) const
{
    std::vector<TPointF> out;
    for (const auto& s : ctx_.shapes()) {
        if (s->FShapeType != TShapeKind::Line)
            continue;
        if (s->FStartPt == start)
            out.push_back(unitVector(start, s->FEndPt));
        else if (s->FEndPt == start)
            out.push_back(unitVector(start, s->FStartPt));
    }
    // A line crossed at the point: both of its directions lead away.
    for (const auto& ict : ctx_.document().FIntersections) {
        // Points are compared exactly, so only an intersection stored at this very point counts.
        if (!(ict->FPoint == start))
            continue;
        for (const THW_Path* s : {ict->FPath1, ict->FPath2}) {
            // Lines ending at the point were counted above; a missing path is skipped.
            if (!s || s->FShapeType != TShapeKind::Line || s->FStartPt == start || s->FEndPt == start)
                continue;
            out.push_back(unitVector(s->FStartPt, s->FEndPt));
            out.push_back(unitVector(s->FEndPt, s->FStartPt));
        }
    }
    return out;
}

void TLineTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (step() != Step::End)
        return;
    const TPointF start = points().front();
    const TLineEnd end = lineEnd(start, mouseWorld(), scene.view.FLastShiftState.shift);
    THW_Path preview(0, 0, 0, TStrokeDash::Solid, -1);
    preview.drawLinePath(start, end.end);
    paintPreview(canvas, scene, preview);
    std::vector<std::string> readout{formatFixed(distanceBetween(start, end.end), 2) + "mm"};
    if (end.relativeAngle)
        readout.push_back("Angle=" + formatFixed(*end.relativeAngle, 2));
    paintReadout(canvas, scene, readout);
}

}  // namespace hw
