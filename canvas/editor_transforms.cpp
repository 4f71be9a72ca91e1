// The commands that change the selection as a whole: rotating and scaling (by command, key and
// wheel), flipping, aligning, the stacking order and straightening a line.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/shape_edits.h"
#include "canvas/shape_transforms.h"
#include "common/dialogs.h"
#include "common/expression_parser.h"
#include "model/ellipse_beziers.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// The outline's extent, the measure every alignment compares.
std::optional<TRectF> outlineBounds(const std::vector<THW_Path*>& shapes)
{
    // The union of each shape's normalized boundary; an empty list gives nullopt, so callers must
    // check or guarantee at least one shape.
    std::optional<TRectF> r;
    for (const THW_Path* s : shapes) {
        const TRectF b = s->boundary().normalized();
        r = r ? r->united(b) : b;
    }
    return r;
}

// Gives nullopt for a cancelled dialog (no answer), for text the parser rejects, and for an
// infinite or NaN result.
std::optional<double> numberFrom(const std::optional<std::string>& answer)
{
    if (!answer)
        return std::nullopt;
    try {
        const double value = TExpressionParser().ParseExpressionToFloat(*answer);
        if (std::isfinite(value))
            return value;
    } catch (const ExpressionError&) {
    }
    return std::nullopt;
}

}  // namespace

// `some` enables a command when anything is selected, and `two` when at least two shapes are
// selected.
void TEditor::registerTransformCommands()
{
    const auto some = [this] { return anySelected(); };
    const auto two = [this] { return selectedShapes().size() >= 2; };

    // Positive degrees are the clockwise turns, going by these command names.
    commands.add("actRotateCW1Deg", nullptr, [this] { rotateSelection(1, true); }, some);
    commands.add("actRotateCW5Deg", nullptr, [this] { rotateSelection(5, true); }, some);
    commands.add("actRotateCCW1Deg", nullptr, [this] { rotateSelection(-1, true); }, some);
    commands.add("actRotateCCW5Deg", nullptr, [this] { rotateSelection(-5, true); }, some);
    commands.add("actSpecifyRotationAngle", nullptr, [this] { actSpecifyRotationAngleExecute(); }, some);
    commands.add("actScaleUp1", nullptr, [this] { scaleSelection(1.01f, 1.01f, true); }, some);
    commands.add("actScaleUp5", nullptr, [this] { scaleSelection(1.05f, 1.05f, true); }, some);
    commands.add("actScaleDown1", nullptr, [this] { scaleSelection(0.99f, 0.99f, true); }, some);
    commands.add("actScaleDown5", nullptr, [this] { scaleSelection(0.95f, 0.95f, true); }, some);
    commands.add("actSpecifyScaleRatio", nullptr, [this] { actSpecifyScaleRatioExecute(true, true); }, some);
    commands.add("actSpecifyScaleRatioHorizontally", nullptr, [this] { actSpecifyScaleRatioExecute(true, false); },
                 some);
    commands.add("actSpecifyScaleRatioVertically", nullptr, [this] { actSpecifyScaleRatioExecute(false, true); }, some);
    commands.add("actFlipHorizontally", "Ctrl+I", [this] { actFlipSelectedPathsExecute(true); }, some);
    commands.add("actFlipVertically", "Ctrl+J", [this] { actFlipSelectedPathsExecute(false); }, some);
    // Each name is copied into a `std::string` so that its lambda holds its own copy; all six
    // commands share `actAlignLeftExecute`, which branches on that name.
    for (const auto& [name, keys] : {std::pair{"actAlignLeft", "Ctrl+Alt+L"}, {"actAlignRight", "Ctrl+Alt+R"},
                                     {"actAlignTop", "Ctrl+Alt+T"}, {"actAlignBottom", "Ctrl+Alt+B"},
                                     {"actAlignMiddleH", "Ctrl+Alt+H"}, {"actAlignMiddleV", "Ctrl+Alt+V"}}) {
        const std::string command = name;
        commands.add(name, keys, [this, command] { actAlignLeftExecute(command); }, two);
    }
    // Submenu holders.
    commands.add("actAlignment", nullptr, [] {}, {});
    commands.add("actOrder", nullptr, [] {}, {});
    commands.add("actOrder_BringToFront", nullptr, [this] { actOrderExecute(true); }, some);
    commands.add("actOrder_SendToBack", nullptr, [this] { actOrderExecute(false); }, some);
    // Shared by both straightening commands: enabled only when the last right-clicked item is a
    // line and something is selected.
    const auto rightClickedLine = [this] {
        const THW_Path* line = findShapeById(FSelection.FLastRightClickMousePosItem);
        return line && line->FShapeType == TShapeKind::Line && anySelected();
    };
    commands.add("actMakeSelectedLineHorizontal", nullptr, [this] { actMakeSelectedLineHorizontalOrVertical(true); },
        rightClickedLine);
    commands.add("actMakeSelectedLineVertical", nullptr, [this] { actMakeSelectedLineHorizontalOrVertical(false); },
        rightClickedLine);

    // Only the first selected shape's kind decides whether the command is enabled.
    commands.add("actEditShapeSize", nullptr, [this] { actEditShapeSizeExecute(); }, [this] {
        const std::vector<THW_Path*> selected = selectedShapes();
        if (selected.empty())
            return false;
        const TShapeKind kind = selected.front()->FShapeType;
        return kind == TShapeKind::Line || kind == TShapeKind::Ellipse || kind == TShapeKind::Arc;
    });
    // Enabled only when exactly two shapes are selected and both are lines.
    commands.add("actEditLineAngle", nullptr, [this] { actEditLineAngleExecute(); }, [this] {
        const std::vector<THW_Path*> selected = selectedShapes();
        return selected.size() == 2 && selected[0]->FShapeType == TShapeKind::Line &&
               selected[1]->FShapeType == TShapeKind::Line;
    });

    // The wheel's steps wait for the key release to become one undo step.
    onWheelRotateSelection = [this](float degrees) { rotateSelection(degrees, false); };
    // Equal factors on both axes, so wheel scaling never turns ellipses into curves.
    onWheelScaleSelection = [this](float factor) { scaleSelection(factor, factor, false); };
}

// Brackets are recognised by key code or by typed character. Ctrl scales, by 5% with Shift and 1%
// without; otherwise the selection turns. Example: ']' turns +1 degree, and '{' (or Shift+'[')
// turns -5.
bool TEditor::transformKeyDown(const TKeyEvent& e)
{
    const char32_t typed = e.keyChar;
    const bool up = e.key == ']' || e.key == '}' || typed == U']' || typed == U'}';
    const bool down = e.key == '[' || e.key == '{' || typed == U'[' || typed == U'{';
    if (!up && !down)
        return false;
    if (e.shift.ctrl) {
        const float factor = e.shift.shift ? (up ? 1.05f : 0.95f) : (up ? 1.01f : 0.99f);
        scaleSelection(factor, factor, true);
        return true;
    }
    // Braces are the shifted brackets: five degrees a step.
    const bool brace = typed == U'}' || typed == U'{' || e.key == '}' || e.key == '{' || e.shift.shift;
    rotateSelection((brace ? 5.0f : 1.0f) * (up ? 1 : -1), true);
    return true;
}

// The centre is worked out once and cached under `FIsRotationCenterSpecified`, so repeated key or
// wheel steps turn about the same point. A single `Other` shape turns about its own `FCenter`, and
// anything else about the middle of its bounds.
TPointF TEditor::transformCentre(const std::vector<THW_Path*>& selected)
{
    if (!renderFlags.tools.FIsRotationCenterSpecified) {
        if (selected.size() == 1 && selected.front()->FShapeType == TShapeKind::Other)
            renderFlags.tools.FRotationCenter = selected.front()->FCenter;
        else if (const auto b = shapesBounds(selected))
            renderFlags.tools.FRotationCenter = b->center();
        renderFlags.tools.FIsRotationCenterSpecified = true;
    }
    return renderFlags.tools.FRotationCenter;
}

namespace {

// Turns or scales the selection about the transform centre through `change(shape, centre,
// onlyHoles)` in `edit`; false, with the limitation message when nothing could change.
bool transformSelection(TEditor& e, TEdit& edit, const std::vector<THW_Path*>& selected,
                        const std::function<bool(THW_Path&, TPointF, bool)>& change)
{
    // An empty selection returns false without a status message.
    if (selected.empty())
        return false;
    const TPointF c = e.transformCentre(selected);
    // True only when every selected shape is a hole; this is passed to `change` as its third
    // argument.
    const bool onlyHoles = std::all_of(selected.begin(), selected.end(),
                                       [](const THW_Path* s) { return s->FShapeType == TShapeKind::Hole; });
    // `changeEach` reports how many shapes `change` actually altered; none at all sets the
    // limitation message and asks for the lighter repaint that refreshes the status line.
    if (edit.changeEach(selected, [&](THW_Path& s) { return change(s, c, onlyHoles); }) == 0) {
        e.FStatusMessage = e.translate("RotationLimitation");
        e.requestRepaint(true);
        return false;
    }
    return true;
}

}  // namespace

// With `snapshot` false, as for the wheel, no undo step is made here; `flushPendingWheelSteps`
// commits on the key release. A text being edited has its rotation control brought up to date
// afterwards.
bool TEditor::rotateSelection(float degrees, bool snapshot)
{
    TEdit edit(*this);
    if (!snapshot)
        edit.withoutUndoStep();
    const std::vector<THW_Path*> selected = selectedShapes();
    if (!transformSelection(*this, edit, selected, [degrees](THW_Path& s, TPointF c, bool holesInPlace) {
            return rotateShape(s, c, degrees, holesInPlace);
        }))
        return false;
    if (selected.size() == 1 && selected.front()->FShapeType == TShapeKind::Text &&
        renderFlags.tools.FEditingText == selected.front()->FID && controls.has("nbTextRotation"))
        controls.setNumber("nbTextRotation", selected.front()->FRotation);
    return true;
}

namespace {

// A circle scaled unevenly is an ellipse, which the drawing holds as four curves (as the ellipse
// tool draws it): everything that walks a circle (stitching, offsets) takes an ELLIPSE for one.
void ellipsesToCurves(TEditor& e, TEdit& edit)
{
    // The ellipses are gathered before any replacement because `replace` changes the list being
    // walked. Each resulting curve keeps the ellipse's layer and group and stays selected.
    std::vector<THW_Path*> ellipses;
    for (const auto& s : e.PathList())
        if (s->FSelected && s->FShapeType == TShapeKind::Ellipse && !isCircleShape(*s))
            ellipses.push_back(s.get());
    for (THW_Path* s : ellipses) {
        auto curves = makeEllipseBeziers(s->FCenter, s->FWidth / 2, s->FHeight / 2, s->FPaletteIndex, s->FColor,
                                         s->FThickness, s->FDash);
        for (auto& curve : curves) {
            curve->FLayerID = s->FLayerID;
            curve->FGroupID = s->FGroupID;
            curve->FSelected = true;
        }
        edit.replace(*s, std::move(curves));
    }
}

}  // namespace

// Conversion runs only when sx differs from sy and after the scale has been applied. Example: a
// selected 10 by 10 circle scaled by (2, 1) becomes 20 by 10, is no longer a circle, and is
// replaced by curves with half-axes 10 and 5.
bool TEditor::scaleSelection(float sx, float sy, bool snapshot)
{
    TEdit edit(*this);
    if (!snapshot)
        edit.withoutUndoStep();
    if (!transformSelection(*this, edit, selectedShapes(), [sx, sy](THW_Path& s, TPointF c, bool allHoles) {
            return scaleShape(s, c, sx, sy, allHoles);
        }))
        return false;
    if (sx != sy)
        ellipsesToCurves(*this, edit);
    return true;
}

// Accepted angles lie strictly between -360 and 360 and are not zero; for example 360 does
// nothing, while 359.5 turns.
void TEditor::actSpecifyRotationAngleExecute()
{
    if (!anySelected())
        return;
    const auto angle = numberFrom(
        dialogs().inputBox(translate("askRotationAngle"), translate("askRotationAngleBody"), "0"));
    // Out of range is ignored without a word, as is no turn at all.
    if (!angle || *angle <= -360 || *angle >= 360 || *angle == 0)
        return;
    rotateSelection(static_cast<float>(*angle), true);
}

// The ratio must lie between 0.1 and 10 inclusive; a ratio of 1 still runs a scale, and the axis
// left out gets a factor of 1.
void TEditor::actSpecifyScaleRatioExecute(bool horizontally, bool vertically)
{
    if (!anySelected())
        return;
    const auto ratio =
        numberFrom(dialogs().inputBox(translate("askScalingRatio"), translate("askScalingRatioBody"), "1"));
    if (!ratio || *ratio < 0.1 || *ratio > 10)
        return;
    const auto r = static_cast<float>(*ratio);
    scaleSelection(horizontally ? r : 1, vertically ? r : 1, true);
}

// With nothing selected there are no bounds and nothing happens. A horizontal flip mirrors about
// the vertical line through the centre of the selection's bounds, and a vertical flip about the
// horizontal one.
void TEditor::actFlipSelectedPathsExecute(bool horizontally)
{
    const std::vector<THW_Path*> selected = selectedShapes();
    const auto bounds = shapesBounds(selected);
    if (!bounds)
        return;
    const TPointF c = bounds->center();
    const TPointF along = horizontally ? TPointF(0, 1) : TPointF(1, 0);
    TEdit(*this).changeEach(selected, [&](THW_Path& s) {
        mirrorShape(s, c, c + along);
        return true;
    });
}

// Example for `actAlignLeft` with `ref.Left` 10: a loose shape whose Left is 25 moves by (-15, 0),
// and every member of a group moves by the amount its group's box needs, so the group keeps its
// shape.
void TEditor::actAlignLeftExecute(const std::string& command)
{
    const std::vector<THW_Path*> selected = selectedShapes();
    if (selected.size() < 2)
        return;
    const TRectF ref = *outlineBounds(selected);
    // A group moves as a block: every member by what its group's box needs.
    const auto by = [&](const THW_Path& s) {
        const TRectF own = s.FGroupID != 0 ? FDocument.groupBoundary(s.FGroupID).normalized()
                                           : s.boundary().normalized();
        if (command == "actAlignLeft")
            return TPointF(ref.Left - own.Left, 0);
        if (command == "actAlignRight")
            return TPointF(ref.Right - own.Right, 0);
        if (command == "actAlignTop")
            return TPointF(0, ref.Top - own.Top);
        if (command == "actAlignBottom")
            return TPointF(0, ref.Bottom - own.Bottom);
        if (command == "actAlignMiddleH")
            return TPointF(ref.center().x - own.center().x, 0);
        return TPointF(0, ref.center().y - own.center().y);
    };
    // Measured before anything moves: moving one member changes its group's box.
    std::vector<TPointF> moves;
    for (const THW_Path* s : selected)
        moves.push_back(by(*s));
    // The moves are read by position, which depends on `changeEach` calling the lambda once for
    // each shape of `selected`, in order; a shape with a zero move reports no change.
    size_t next = 0;
    FSelection.FFirstSelection = -1;
    TEdit(*this).changeEach(selected, [&](THW_Path& s) {
        const TPointF d = moves[next++];
        if (d == TPointF())
            return false;
        moveShapeBy(s, d);
        return true;
    });
}

// Selected holes are left in place unless they belong to a mandala one of the selected shapes
// belongs to; any member of such a mandala moves. The picked shapes keep their order. Example:
// with A B C D and B, D picked, to front gives A C B D and to back gives B D A C.
void TEditor::actOrderExecute(bool toFront)
{
    TShapeList& list = PathList();
    std::vector<std::unique_ptr<THW_Path>> moving;
    std::set<int> mandalas;
    for (const THW_Path* s : selectedShapes(false, true))
        if (s->FMandalaID != 0)
            mandalas.insert(s->FMandalaID);
    for (int i = 0; i < list.Count();) {
        const THW_Path* s = list[i];
        const bool picked = (s->FSelected && s->FShapeType != TShapeKind::Hole) ||
                            (s->FMandalaID != 0 && mandalas.count(s->FMandalaID) != 0);
        if (picked)
            moving.push_back(list.extract(i));
        else
            ++i;
    }
    if (moving.empty())
        return;
    // The list has already been reordered by this point, so the edit records the change wholesale
    // instead of shape by shape.
    TEdit edit(*this);
    int at = toFront ? list.Count() : 0;
    for (auto& s : moving)
        list.insert(at++, std::move(s));
    edit.changedWholesale();
    edit.commit();
}

// The whole selection turns about the transform centre, not just the line. Example: a line with d
// = (1, 1) has angle 45, so horizontal turns -45 and vertical turns 45; d = (-1, -1) gives -135,
// which becomes 45 and turns the same way.
void TEditor::actMakeSelectedLineHorizontalOrVertical(bool horizontal)
{
    const THW_Path* line = findShapeById(FSelection.FLastRightClickMousePosItem);
    if (!line || line->FShapeType != TShapeKind::Line || !anySelected())
        return;
    const TPointF d = line->FEndPt - line->FStartPt;
    double angle = std::atan2(double(d.y), double(d.x)) * 180 / std::numbers::pi;
    // The line's direction either way: -90 ... 90.
    if (angle > 90)
        angle -= 180;
    else if (angle <= -90)
        angle += 180;
    const double turn = horizontal ? -angle : (angle >= 0 ? 90 - angle : -90 - angle);
    if (turn == 0)
        return;
    rotateSelection(static_cast<float>(turn), true);
}

}  // namespace hw
