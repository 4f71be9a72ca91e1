/*
 * Carries out the offset, bevel and crossing tools on the document, using the geometry helpers for
 * the shapes and TEdit for the undo steps. commitOffsets makes the offset tool's shapes and then
 * calls joinCurveEndsToLines. bevelSelection chooses pairs of lines and passes each pair to
 * bevelTwoLines, which merges collinear lines (mergeCollinearLines), makes the two lines meet
 * (extendOrTrimToCrossing) and rounds the corner (filletCorner). Shapes are found again by id
 * between steps because a merge or a cut can remove the object a pointer held.
 */
#include "canvas/editor_offset_bevel.h"

#include <utility>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "common/number_format.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/line_joins.h"
#include "model/shape_list.h"

namespace hw {

namespace {

// FFirstSelection holds a shape id (clickSelect stores FID there), so it is reset to keep it from
// naming the removed shape.
void removeShape(TEditor& editor, TEdit& edit, THW_Path& shape)
{
    edit.remove({&shape});
    editor.FSelection.FFirstSelection = -1;
}

} // namespace

// Every selected ellipse writes the label, so with several of them the last in document order is
// shown. Example: centre (0,0) and m at (3,4) show a radius of 5.
void showOffsetRadius(TEditor& editor, TPointF m)
{
    for (const THW_Path* s : editor.selectedShapes(true, true))
        if (s->FShapeType == TShapeKind::Ellipse)
            editor.readouts.lblLength = editor.translate("radius") + formatGeneral15(distanceBetween(m, s->FCenter));
}

// selectedShapes gives one member per mandala, so only that member is offset; in mandala mode
// commitOffsets builds the other copies through createSet. The offsets of each shape are appended
// in selection order.
std::vector<std::unique_ptr<THW_Path>> offsetsOfSelection(TEditor& editor, float d, TPointF m)
{
    showOffsetRadius(editor, m);
    std::vector<std::unique_ptr<THW_Path>> out;
    for (const THW_Path* s : editor.selectedShapes(true, true))
        for (auto& o : offsetShape(*s, d, m))
            out.push_back(std::move(o));
    return out;
}

int commitOffsets(TEditor& editor, float d, TPointF m)
{
    // The count is taken before the loop moves the shapes out. In mandala mode it counts offsets,
    // not the set members that createSet adds.
    std::vector<std::unique_ptr<THW_Path>> offsets = offsetsOfSelection(editor, d, m);
    const int made = static_cast<int>(offsets.size());
    TEdit edit(editor);
    for (auto& o : offsets) {
        auto shape = editor.newShapeInCurrentStyle();
        // The fresh shape only carries the palette's current index, colour, thickness and dash
        // over to the offset.
        o->copyPaletteValuesFrom(*shape);
        o->FLayerID = editor.FDocument.FActiveLayer;
        o->updateId(editor.FDocument.newId());
        if (editor.renderFlags.tools.FIsMandalaMode)
            editor.mandala.createSet(edit, std::move(o), editor.mandala.currentFrame(), true);
        else
            edit.add(std::move(o));
    }
    // Joining runs in its own TEdit while `edit` is still open, and only when at least one offset
    // was made.
    if (made > 0)
        joinCurveEndsToLines(editor);
    edit.commit();
    editor.deselectAll();
    editor.refreshSelectionState();
    editor.requestRepaint();
    return made;
}

// Works over the whole document, on every layer, not only the new offsets: arcs and Bézier curves
// are checked against all lines.
void joinCurveEndsToLines(TEditor& editor)
{
    std::vector<const THW_Path*> lines;
    std::vector<THW_Path*> curves;
    for (const auto& s : editor.PathList()) {
        if (s->FShapeType == TShapeKind::Line)
            lines.push_back(s.get());
        else if (s->FShapeType == TShapeKind::Arc || s->FShapeType == TShapeKind::Bezier)
            curves.push_back(s.get());
    }
    TEdit edit(editor);
    for (THW_Path* c : curves) {
        const TLineEnds ends = curveEndsOnLines(*c, lines);
        // Exact comparison: a curve whose ends curveEndsOnLines leaves in place is not touched and
        // records no change.
        if (ends.first == c->FStartPt && ends.second == c->FEndPt)
            continue;
        // A Bézier keeps its control points and an arc keeps its centre, size and sweep; only the
        // end points move.
        edit.changeEach({c}, [&](THW_Path& shape) {
            if (shape.FShapeType == TShapeKind::Bezier)
                shape.drawBezierPath(ends.first, shape.FBezierCp1, shape.FBezierCp2, ends.second);
            else
                shape.drawArcPath(shape.FCenter, {shape.FWidth, shape.FHeight}, ends.first, ends.second,
                                  shape.FSweepAngle);
            return true;
        });
    }
}

bool extendOrTrimToCrossing(TEditor& editor, THW_Path& a, THW_Path& b)
{
    // With no result both lines stay as they are and false is returned.
    const std::optional<TLinesAtCrossing> moved = linesMovedToCrossing(a, b);
    if (!moved)
        return false;
    TEdit(editor).changeEach({&a, &b}, [&moved, &a](THW_Path& l) {
        // The lambda picks the new ends by identity: the `a` object gets moved->a and the other
        // line gets moved->b.
        const TLineEnds& ends = &l == &a ? moved->a : moved->b;
        l.drawLinePath(ends.first, ends.second);
        return true;
    });
    return true;
}

bool mergeCollinearLines(TEditor& editor, THW_Path& line)
{
    bool any = false;
    // Each merge restarts the scan, because removing `other` changes the line's intersections
    // while they are being read.
    for (bool changed = true; changed;) {
        changed = false;
        for (const TIntersection* r : editor.FDocument.FIntersections.intersectionsOf(&line)) {
            // Only non-crossing contacts count as touching. The other shape must be a line on the
            // same layer, its layer must be visible, and it must be parallel to `line`.
            if (r->FIsCrossing)
                continue;
            THW_Path* other = r->FPath1 == &line ? r->FPath2 : r->FPath1;
            if (!other || other == &line || other->FShapeType != TShapeKind::Line || other->FLayerID != line.FLayerID ||
                !editor.PathList().layerVisible(other->FLayerID) || !linesParallel(line, *other))
                continue;
            const TLineEnds joined = joinedCollinearLine(line, *other);
            // Done at once: the next round reads the line's intersections.
            TEdit merge(editor);
            removeShape(editor, merge, *other);
            merge.changing(line);
            line.drawLinePath(joined.first, joined.second);
            merge.commit();
            any = changed = true;
            break;
        }
    }
    return any;
}

void filletCorner(TEditor& editor, THW_Path& a, THW_Path& b, TPointF x, float r)
{
    // When b is vertical it is made the first line, so a vertical b always comes first.
    THW_Path& first = b.FIsVerticalLine ? b : a;
    THW_Path& second = b.FIsVerticalLine ? a : b;
    first.calcLineParam();
    second.calcLineParam();
    std::optional<TFillet> fillet = filletBetween(first, second, x, r);
    if (!fillet)
        return;
    // A line that ends at the corner keeps the point it was referred to as its clicked point.
    first.FClickedPoint = cornerReference(first, x);
    second.FClickedPoint = cornerReference(second, x);
    fillet->arc->FLayerID = editor.FDocument.FActiveLayer;

    TEdit edit(editor);
    // Each line is cut as it stands when its turn comes: cutting the first may move mandala
    // copies, the second among them.
    const auto cut = [&](THW_Path& l, size_t side) {
        TEdit cutting(editor);
        const std::optional<TLineEnds> left = lineCutBackToFillet(l, *fillet, side);
        // When the fillet leaves nothing of a line, the line is removed rather than redrawn.
        if (!left) {
            removeShape(editor, cutting, l);
            return;
        }
        cutting.changing(l);
        l.drawLinePath(left->first, left->second);
    };
    cut(first, 0);
    cut(second, 1);
    // The arc is added only after both lines are cut, then the whole fillet is committed and the
    // selection is cleared.
    edit.add(std::move(fillet->arc));
    edit.commit();
    editor.deselectAll();
    editor.refreshSelectionState();
    editor.requestRepaint();
}

void bevelTwoLines(TEditor& editor)
{
    std::vector<THW_Path*> lines;
    // Takes the first two selected, ungrouped lines in document order; any further selected lines
    // are ignored.
    for (const auto& s : editor.PathList())
        if (s->FSelected && s->FShapeType == TShapeKind::Line && s->FGroupID == 0 && lines.size() < 2)
            lines.push_back(s.get());
    if (lines.size() < 2)
        return;
    // Ids are kept because merging may delete either line object.
    const int idA = lines[0]->FID;
    const int idB = lines[1]->FID;
    lines[0]->calcLineParam();
    lines[1]->calcLineParam();
    {
        // Merging is an undo step of its own.
        TEdit merging(editor);
        mergeCollinearLines(editor, *lines[0]);
        // The first may have absorbed the second when both lie on one line.
        if (THW_Path* b = editor.findShapeById(idB))
            mergeCollinearLines(editor, *b);
    }
    THW_Path* a = editor.findShapeById(idA);
    THW_Path* b = editor.findShapeById(idB);
    if (!a || !b)
        return;
    TEdit edit(editor);
    // Lines that do not reach each other are first extended or trimmed to their crossing.
    if (!a->doesItIntersectWith(*b))
        extendOrTrimToCrossing(editor, *a, *b);
    a->calcLineParam();
    b->calcLineParam();
    TPointF x;
    // Without an intersection or a cross point the user is told and no fillet is made. A merge or
    // an extension done above stays in place.
    if (calcPairIntersections(a, b, nullptr, true).empty() || !a->calcCrossPointWith(*b, x)) {
        editor.dialogs().showMessage(editor.translate("CantMentori"));
        return;
    }
    // The radius comes from the nbR number box.
    filletCorner(editor, *a, *b, x, static_cast<float>(editor.controls.number("nbR")));
}

void bevelSelection(TEditor& editor)
{
    std::vector<THW_Path*> lines;
    for (THW_Path* s : editor.selectedShapes(true, true)) {
        if (s->FShapeType != TShapeKind::Line)
            continue;
        // Lines not clicked by hand take their midpoint as the reference point that the fillet's
        // corner is chosen from.
        if (!s->FIsManuallyClicked)
            s->FClickedPoint = (s->FStartPt + s->FEndPt) / 2;
        lines.push_back(s);
    }
    if (lines.size() < 2)
        return;
    if (lines.size() == 2) {
        editor.deselectAll();
        // With exactly two lines, only they are selected so bevelTwoLines picks this pair.
        lines[0]->FSelected = lines[1]->FSelected = true;
        bevelTwoLines(editor);
        return;
    }
    // Compares end points with roundEqual, not exact equality.
    const auto shareEnd = [](const THW_Path& p, const THW_Path& q) {
        for (const TPointF a : {p.FStartPt, p.FEndPt})
            for (const TPointF b : {q.FStartPt, q.FEndPt})
                if (roundEqual(a, b))
                    return true;
        return false;
    };
    // Pairs are stored as ids before any bevel, since bevelling cuts or removes lines. Example: a
    // triangle of three lines gives three pairs, one per vertex, and so three fillets.
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (!lines[i]->isIdentical(*lines[j]) && shareEnd(*lines[i], *lines[j]) &&
                !linesParallel(*lines[i], *lines[j]))
                pairs.emplace_back(lines[i]->FID, lines[j]->FID);
    editor.deselectAll();
    for (const auto& [idA, idB] : pairs) {
        THW_Path* a = editor.findShapeById(idA);
        THW_Path* b = editor.findShapeById(idB);
        if (!a || !b)
            continue;
        // Each pair is bevelled with only itself selected, then deselected again, so the next pair
        // starts from an empty selection.
        a->FSelected = b->FSelected = true;
        bevelTwoLines(editor);
        for (const int id : {idA, idB})
            if (THW_Path* s = editor.findShapeById(id))
                s->FSelected = false;
    }
    editor.refreshSelectionState();
    editor.requestRepaint();
}

void registerOffsetBevelCommands(TEditor& editor)
{
    TEditor* e = &editor;
    editor.commands.add(
        "actExtendOrTrimLines", "Z",
        [e] {
            // selectedShapes folds mandala members together, so two members of one mandala count
            // as one here.
            const std::vector<THW_Path*> s = e->selectedShapes();
            if (s.size() == 2)
                extendOrTrimToCrossing(*e, *s[0], *s[1]);
        },
        [e] {
            const std::vector<THW_Path*> s = e->selectedShapes();
            // The command is enabled only when exactly two selected shapes are both lines.
            return s.size() == 2 && s[0]->FShapeType == TShapeKind::Line && s[1]->FShapeType == TShapeKind::Line;
        });
}

} // namespace hw
