/*
 * Carries out the commands on the stitching holes of the selected lines, each working from
 * selectedLines and the holesOnPaths wrapper below, which also refreshes the hole count in the
 * status readouts. Every change goes through a TEdit on the editor, so added, removed or restyled
 * shapes are recorded by that edit. Box stitching and unrolling find holes with the shapes' temp
 * params cleared before and after, and read the flags the search leaves on the lines in between.
 * The sewing order lives in each hole's FPrevStitchID and FNextStitchID, which fixStitchingOrder
 * links by nearest neighbour and endsStitchHere cuts.
 */
#include "canvas/editor_hole_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/length_adjust_dialog.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "common/number_format.h"
#include "model/draw_palette.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"
#include "stitching/holes_on_paths.h"
#include "stitching/stitch_placement.h"

namespace hw {

namespace {

// The ends of an unrolled seam, on the strip and on the seam.
constexpr TAlphaColor kFirstHoleColor = 0xFF90EE90;  // light green
constexpr TAlphaColor kLastHoleColor = 0xFFFF0000;
// The strip lies this far below the drawing.
constexpr float kStripGap = 10;

// Computed in double so the sums and comparisons of the walk below are not rounded to float.
double distance(TPointF a, TPointF b)
{
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

bool isHole(const THW_Path& s)
{
    return s.FShapeType == TShapeKind::Hole;
}

std::vector<THW_Path*> selectedHoles(TEditor& editor)
{
    std::vector<THW_Path*> holes;
    for (THW_Path* s : editor.FDocument.selectedShapes())
        if (isHole(*s))
            holes.push_back(s);
    return holes;
}

// A new hole as the stitch tool makes it: line type #37, a fresh id, the chosen iron and the
// state of "Reverse". Not yet in the document; null without an iron.
std::unique_ptr<THW_Path> makeHole(TEditor& editor, TPointF at, float rotation)
{
    if (!editor.FSelectedPrickingIron)
        return nullptr;
    const TLinePen pen = editor.FPalette.entryPen(kStitchingHolePaletteIndex);
    auto hole = std::make_unique<THW_Path>(kStitchingHolePaletteIndex, pen.color, pen.thickness, pen.dash,
                                           editor.FDocument.newId());
    // A checkbox that was never declared counts as unchecked.
    const bool inverted = editor.controls.has("chkInverted") && editor.controls.checked("chkInverted");
    createStitchPath(*hole, at, inverted, editor.FSelectedPrickingIron, rotation, 0);
    return hole;
}

float rotationAlong(TPointF unit)
{
    // The rotation of the direction from the origin towards `unit`, so any vector can be turned
    // into a hole's angle.
    return directionAngle({0, 0}, unit).rotation;
}

void deleteHolesOnSelectedPaths(TEditor& editor)
{
    // With no holes found, the selection state is only refreshed and no edit is opened.
    const std::vector<THW_Path*> holes = holesOnPaths(editor, selectedLines(editor));
    if (holes.empty()) {
        editor.refreshSelectionState();
        return;
    }
    TEdit edit(editor);
    edit.remove({holes.begin(), holes.end()});
    edit.commit();
}

void countHolesOnSelectedPaths(TEditor& editor)
{
    const std::vector<THW_Path*> holes = holesOnPaths(editor, selectedLines(editor));
    // The translated caption is followed directly by the count, with no separator added here.
    editor.dialogs().showMessage(editor.translate("numOfStitchingHoles") +
                                 formatInt(static_cast<long long>(holes.size())));
}

// Where the normal through `c` meets the target lines: the nearest crossing within the search
// distance, else the nearest end of a target line.
std::optional<TPointF> facingPoint(const std::vector<THW_Path*>& targets, TPointF c, TPointF normal, double reach)
{
    // The probe runs from c+n to c-n, so it spans `reach` on each side of the hole: with reach 5
    // and normal (0,1) it goes from c+(0,5) to c-(0,5).
    const TPointF n{static_cast<float>(normal.x * reach), static_cast<float>(normal.y * reach)};
    // A throwaway path used only for the crossing search; it is never added to the document.
    THW_Path probe(0, 0, 1, TStrokeDash::Solid, -1);
    probe.drawLinePath(c + n, c - n);
    std::optional<TPointF> best;
    // Only read once `best` holds a point, so its starting value never matters.
    double bestDistance = 0;
    const auto consider = [&](TPointF p) {
        const double d = distance(c, p);
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    };
    for (THW_Path* target : targets)
        for (const auto& crossing : calcPairIntersections(&probe, target))
            consider(crossing->FPoint);
    // Any crossing wins over every line end, even an end that lies closer to the hole.
    if (best)
        return best;
    for (const THW_Path* target : targets) {
        consider(target->FStartPt);
        consider(target->FEndPt);
    }
    // Empty when there are no targets at all.
    return best;
}

void boxStitch(TEditor& editor)
{
    const std::vector<THW_Path*> lines = selectedLines(editor);
    // Cleared first so flags left by an earlier search cannot mark a line as carrying holes.
    editor.PathList().clearTempParams();
    const std::vector<THW_Path*> holes = holesOnPaths(editor, lines);
    std::vector<THW_Path*> sources, targets;
    for (THW_Path* line : lines)
        (line->FTemp_HasStitchingHole ? sources : targets).push_back(line);
    editor.PathList().clearTempParams();

    TEdit edit(editor);
    for (const THW_Path* hole : holes) {
        const TPointF c = hole->FCenter;
        const std::optional<TPieceDirection> along = segmentDirectionAt(sources, c);
        if (!along)
            continue;
        // The direction turned a quarter turn: (ux, uy) becomes (-uy, ux), so (1,0) gives (0,1).
        const TPointF normal{-along->unit.y, along->unit.x};
        const std::optional<TPointF> at = facingPoint(targets, c, normal, editor.FOptions.FBoxStitchDistance);
        if (!at)
            continue;
        // Turned along the facing line; where no piece of it is found, parallel to the source.
        const std::optional<TPieceDirection> facing = segmentDirectionAt(targets, *at);
        const float rotation = rotationAlong(facing ? facing->unit : along->unit);
        std::unique_ptr<THW_Path> copy = makeHole(editor, *at, rotation);
        // makeHole only fails without a pricking iron, and then it would fail for every remaining
        // hole too.
        if (!copy)
            break;
        edit.add(std::move(copy));
    }
}

// nextShapeNear: the shape whose two ends lie nearest to `p` together, walked from the nearer end.
struct TNextShape {
    THW_Path* shape = nullptr;
    bool reversed = false;
};
// Both ends count, so a short shape near `p` beats a long one with only one end near it. With
// p=(0,0), start (10,0) and end (2,0) the sum is 12 and `reversed` is true, since the end is
// nearer and the shape is walked from it.
TNextShape nextShapeNear(const std::vector<THW_Path*>& shapes, TPointF p)
{
    TNextShape best;
    // Only compared once a first shape is taken.
    double bestSum = 0;
    for (THW_Path* s : shapes) {
        const double sum = distance(p, s->FStartPt) + distance(p, s->FEndPt);
        if (!best.shape || sum < bestSum) {
            best = {s, distance(p, s->FEndPt) < distance(p, s->FStartPt)};
            bestSum = sum;
        }
    }
    return best;
}

// A seam walked piece by piece: the running length at each hole met, in walk order.
struct TUnrolledSeam {
    std::vector<double> offsets;
    std::vector<THW_Path*> sources;
    double length = 0;
};

// Shapes and holes come by value because both are consumed: each shape is walked once and each
// hole is claimed by the first piece it lies on. A hole's offset is the length walked before its
// piece plus its distance from the piece's start: after pieces of 10, a hole 3 units into the next
// piece gets 13. Holes on no piece are left out.
TUnrolledSeam unroll(std::vector<THW_Path*> shapes, std::vector<THW_Path*> holes, bool ellipseFirst, TPointF mouse)
{
    TUnrolledSeam seam;
    TPointF reached = mouse;
    bool first = true;
    while (!shapes.empty()) {
        // For an ellipse the walk begins with the first shape as it stands, not reversed, whatever
        // the mouse position.
        TNextShape next = first && ellipseFirst ? TNextShape{shapes.front(), false} : nextShapeNear(shapes, reached);
        first = false;
        // `shapes` is not empty here, so nextShapeNear has returned a shape that is in it.
        shapes.erase(std::find(shapes.begin(), shapes.end(), next.shape));
        reached = next.reversed ? next.shape->FStartPt : next.shape->FEndPt;
        // Each piece's topLeft and bottomRight are taken as its start and end in walk order, which
        // follows `reversed`.
        for (const TRectF& piece : next.shape->getIntervals(next.reversed)) {
            const TPointF a = piece.topLeft(), b = piece.bottomRight();
            const double length = distance(a, b);
            // A zero-length piece adds nothing and claims no holes; those holes can still be
            // claimed by a later piece.
            if (length <= 0)
                continue;
            // Claims the holes on this piece nearest-first from its start, so the offsets grow
            // along the piece.
            for (;;) {
                auto nearest = holes.end();
                double nearestDistance = 0;
                for (auto it = holes.begin(); it != holes.end(); ++it) {
                    if (!holeOnPiece((*it)->FCenter, a, b))
                        continue;
                    const double d = distance(a, (*it)->FCenter);
                    if (nearest == holes.end() || d < nearestDistance) {
                        nearest = it;
                        nearestDistance = d;
                    }
                }
                if (nearest == holes.end())
                    break;
                seam.offsets.push_back(seam.length + nearestDistance);
                seam.sources.push_back(*nearest);
                // Erased so a hole on the shared end of two pieces is counted only once.
                holes.erase(nearest);
            }
            seam.length += length;
            reached = b;
        }
    }
    return seam;
}

}  // namespace

// The walk starts from the mouse's world position, and the strip is laid left to right from the
// left edge of the drawing.
void extractAsBoxStitchLine(TEditor& editor, const TfrmLengthAdjustDialog& dialog)
{
    std::vector<THW_Path*> lines = selectedLines(editor);
    if (lines.empty())
        return;
    THW_Path& firstLine = *lines.front();
    bool ellipseFirst = false;
    // An ellipse alone is its own closed seam; the rest of the selection is dropped.
    if (firstLine.FShapeType == TShapeKind::Ellipse) {
        lines = {&firstLine};
        ellipseFirst = true;
    } else if (isOpenCurve(firstLine.FShapeType)) {
        std::vector<THW_Path*> outline = collectClosedOutline(editor.PathList(), firstLine);
        if (!outline.empty())
            lines = std::move(outline);
    }
    editor.PathList().clearTempParams();
    const std::vector<THW_Path*> holes = holesOnPaths(editor, lines);
    editor.PathList().clearTempParams();
    const TUnrolledSeam seam = unroll(lines, holes, ellipseFirst, screenToWorld(editor.FView, editor.FView.FLastMousePos));
    // Nothing walked, nothing to lay out.
    if (seam.length <= 0)
        return;

    // Every length along the strip, its own and the holes' spacing, is multiplied by this one
    // factor from the dialog.
    const double f = dialog.stretchFactor(seam.length);
    std::vector<THW_Path*> all;
    for (const auto& s : editor.PathList())
        all.push_back(s.get());
    // The bounds of every shape in the list, or an empty rectangle when there is none.
    const TRectF bounds = shapesBounds(all).value_or(TRectF{});
    const double x0 = bounds.Left;
    const float y0 = bounds.Bottom + kStripGap;

    editor.deselectAll();
    TEdit edit(editor);
    std::unique_ptr<THW_Path> strip = editor.newShapeInCurrentStyle();
    strip->drawLinePath({static_cast<float>(x0), y0}, {static_cast<float>(x0 + seam.length * f), y0});
    strip->FSelected = true;
    edit.add(std::move(strip));

    // The iron check also means makeHole cannot return null in the loop below.
    if (!seam.offsets.empty() && editor.FSelectedPrickingIron) {
        const double fx = seam.offsets.front(), zx = seam.offsets.back();
        // The holes sit in the middle of the strip, as far from either end as the seam had them.
        const double shift = (seam.length - (zx - fx)) * f / 2 + x0;
        const float alongX = rotationAlong({1, 0});
        std::vector<THW_Path*> made;
        for (const double offset : seam.offsets) {
            std::unique_ptr<THW_Path> hole =
                makeHole(editor, {static_cast<float>((offset - fx) * f + shift), y0}, alongX);
            hole->FSelected = true;
            made.push_back(edit.add(std::move(hole)));
        }
        // With a single hole, front and back are the same shape and it ends up with the last
        // colour.
        made.front()->FColor = kFirstHoleColor;
        made.back()->FColor = kLastHoleColor;
        // Each source hole is passed to restyled before its colour is overwritten, as the other
        // commands do for their holes.
        edit.restyled(*seam.sources.front());
        edit.restyled(*seam.sources.back());
        seam.sources.front()->FColor = kFirstHoleColor;
        seam.sources.back()->FColor = kLastHoleColor;
    }
    // The strip is a new shape even without holes: it is kept as a change.
    edit.commit();
    editor.actResetViewExecute();
}

namespace {

// Chains the selected holes greedily: it starts at the hole nearest the sticky point, or else the
// mouse, then repeatedly links to the nearest hole not yet used. The first hole's previous link
// and the last hole's next link are set to -1.
void fixStitchingOrder(TEditor& editor)
{
    std::vector<THW_Path*> holes = selectedHoles(editor);
    if (holes.empty())
        return;
    const TViewState& view = editor.FView;
    const TPointF from = view.FStickyExists ? view.FStickyPoint : screenToWorld(view, view.FLastMousePos);
    // Ties go to the earlier hole in the list, since only a strictly shorter distance replaces
    // `best`; `holes` must not be empty.
    const auto nearestTo = [&holes](TPointF p) {
        auto best = holes.begin();
        for (auto it = holes.begin(); it != holes.end(); ++it)
            if (distance((*it)->FCenter, p) < distance((*best)->FCenter, p))
                best = it;
        return best;
    };
    TEdit edit(editor);
    // Every hole is passed to restyled before any link is changed.
    for (const THW_Path* hole : holes)
        edit.restyled(*hole);
    auto at = nearestTo(from);
    THW_Path* current = *at;
    holes.erase(at);
    current->FPrevStitchID = -1;
    while (!holes.empty()) {
        at = nearestTo(current->FCenter);
        THW_Path* next = *at;
        holes.erase(at);
        current->FNextStitchID = next->FID;
        next->FPrevStitchID = current->FID;
        next->FNextStitchID = -1;
        current = next;
    }
}

// Cuts the sewing chain after each selected hole; the following shape is looked up before the link
// is cleared, and its back link is cleared only if it is a hole.
void endsStitchHere(TEditor& editor)
{
    const std::vector<THW_Path*> holes = selectedHoles(editor);
    if (holes.empty())
        return;
    TEdit edit(editor);
    for (THW_Path* hole : holes) {
        THW_Path* next = editor.findShapeById(hole->FNextStitchID);
        edit.restyled(*hole);
        hole->FNextStitchID = -1;
        if (next && isHole(*next)) {
            edit.restyled(*next);
            next->FPrevStitchID = -1;
        }
    }
}

}  // namespace

std::vector<THW_Path*> selectedLines(TEditor& editor)
{
    return editor.selectedShapes(true, true);
}

std::vector<THW_Path*> holesOnPaths(TEditor& editor, const std::vector<THW_Path*>& lines)
{
    std::vector<THW_Path*> holes = holesOnPaths(editor.PathList(), lines);
    // Every caller of this wrapper, the box-stitch and unroll commands included, updates the label
    // with the count.
    editor.readouts.lblNumOfStitches =
        editor.translate("SelectedHoles") + formatInt(static_cast<long long>(holes.size())) + "  ";
    return holes;
}

// Only the count command has an enabled test; the others are registered with an empty one. The
// handlers hold a raw pointer to the editor that owns the command table.
void registerHoleCommands(TEditor& editor)
{
    TEditor* e = &editor;
    const auto add = [e](const char* name, const char* keys, std::function<void()> handler,
                         std::function<bool()> enabled = {}) {
        e->commands.add(name, keys, std::move(handler), std::move(enabled));
    };
    const auto anythingSelected = [e] { return e->anySelected(); };
    add("actDeleteStitchingHolesOnSelectedPaths", "Ctrl+Delete", [e] { deleteHolesOnSelectedPaths(*e); });
    add("actCountNumOfStitchingHolesOnSelectedPaths", nullptr, [e] { countHolesOnSelectedPaths(*e); },
        anythingSelected);
    add("actBoxStitch", nullptr, [e] { boxStitch(*e); });
    add("actFixStitchingOrder", nullptr, [e] { fixStitchingOrder(*e); });
    add("actEndsStitchHere", nullptr, [e] { endsStitchHere(*e); });
}

}  // namespace hw
