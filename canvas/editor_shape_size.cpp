// Sizes by number: a line's length, a circle's diameter, an arc's angle and radius, and the
// angle between two lines that meet at an end.

#include <cmath>
#include <numbers>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/shape_size_dialog.h"
#include "common/dialogs.h"
#include "model/geometry.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// End points closer than this meet.
constexpr float kJointReach = 0.001f;

// A box shows two decimals: a value the user left as it was shown changes nothing.
bool sameAsShown(double entered, double current)
{
    // Both values pass through roundTo2 before the exact compare, and a shape is changed only when
    // they differ.
    return roundTo2(entered) == roundTo2(current);
}

double degreesOf(TPointF v)
{
    // The direction of v in degrees, from atan2, in -180 ... 180: (0,1) gives 90 and (-1,0) gives
    // 180.
    return std::atan2(double(v.y), double(v.x)) * 180 / std::numbers::pi;
}

// The intersections of `shape` lying at `at`, other than with `besides`.
int intersectionsAt(const TIntersections& all, const THW_Path& shape, TPointF at)
{
    // Counts the intersections of shape whose point lies within 0.01 of at, a wider reach than
    // kJointReach, used to weigh one end of a line against the other.
    int n = 0;
    for (const TIntersection* i : all.intersectionsOf(&shape))
        n += distanceBetween(i->FPoint, at) <= 0.01f ? 1 : 0;
    return n;
}

int connectionsBesides(const TIntersections& all, const THW_Path& shape, const THW_Path& besides)
{
    // Counts the intersections of shape in which neither path is besides, that is, its ties to the
    // drawing apart from the partner line.
    int n = 0;
    for (const TIntersection* i : all.intersectionsOf(&shape))
        n += i->FPath1 != &besides && i->FPath2 != &besides ? 1 : 0;
    return n;
}

// Two lines and the point where they touch; at is the end of a that lies within kJointReach of an
// end of b.
struct TJoint {
    THW_Path* a = nullptr;
    THW_Path* b = nullptr;
    TPointF at;
};

// Two selected lines meeting at an end; none otherwise.
std::optional<TJoint> jointOfTwoLines(const std::vector<THW_Path*>& selected)
{
    if (selected.size() != 2)
        return std::nullopt;
    THW_Path* a = selected[0];
    THW_Path* b = selected[1];
    if (a->FShapeType != TShapeKind::Line || b->FShapeType != TShapeKind::Line)
        return std::nullopt;
    // Ends are tried start-start, start-end, end-start, end-end, and the first pair within
    // kJointReach decides the joint, so lines meeting at both ends report the earlier pair.
    for (const TPointF p : {a->FStartPt, a->FEndPt})
        for (const TPointF q : {b->FStartPt, b->FEndPt})
            if (distanceBetween(p, q) <= kJointReach)
                return TJoint{a, b, p};
    return std::nullopt;
}

TPointF farEnd(const THW_Path& line, TPointF joint)
{
    // The end that is not at the joint; when both ends are within reach of it, the end point is
    // returned.
    return distanceBetween(line.FStartPt, joint) <= kJointReach ? line.FEndPt : line.FStartPt;
}

// The angle at the joint between the two lines, 0 ... 180 degrees.
double angleAtJoint(const TJoint& j)
{
    // Both arms point away from the joint. Example: u at 170 degrees and v at -170 degrees differ
    // by 340, which is folded to 20.
    const TPointF u = farEnd(*j.a, j.at) - j.at;
    const TPointF v = farEnd(*j.b, j.at) - j.at;
    double d = std::fabs(degreesOf(v) - degreesOf(u));
    return d > 180 ? 360 - d : d;
}

}  // namespace

bool TEditor::editSizeByEnter()
{
    const std::vector<THW_Path*> selected = selectedShapes();
    if (const auto j = jointOfTwoLines(selected)) {
        const double a = angleAtJoint(*j);
        // Only a real corner opens the angle dialog: an angle within 1e-6 of 0 or 180 falls
        // through to the size dialog of the first selected shape.
        if (a > 1e-6 && a < 180 - 1e-6) {
            actEditLineAngleExecute();
            return true;
        }
    }
    if (selected.empty())
        return false;
    // Only the first selected shape's kind decides; an empty selection or another kind leaves
    // Enter unused by returning false.
    const TShapeKind kind = selected.front()->FShapeType;
    if (kind != TShapeKind::Line && kind != TShapeKind::Ellipse && kind != TShapeKind::Arc)
        return false;
    actEditShapeSizeExecute();
    return true;
}

void TEditor::actEditShapeSizeExecute()
{
    const std::vector<THW_Path*> selected = selectedShapes();
    // Without a dialog callback nothing can be asked, so nothing happens.
    if (selected.empty() || !onShowShapeSize)
        return;
    THW_Path& s = *selected.front();
    // The dialog opens on the page for the first selected shape's kind and is filled with its
    // present size; an arc shows its sweep without sign and its width as the radius.
    std::optional<TfrmShapeSize> form;
    switch (s.FShapeType) {
    case TShapeKind::Line:
        form.emplace(TfrmShapeSize::Page::LineLength);
        form->nbLineLength().setValue(distanceBetween(s.FStartPt, s.FEndPt));
        break;
    case TShapeKind::Ellipse:
        form.emplace(TfrmShapeSize::Page::Ellipse);
        form->nbEllipseXlen().setValue(s.FWidth);
        break;
    case TShapeKind::Arc:
        form.emplace(TfrmShapeSize::Page::Arc);
        form->nbArcAngle().setValue(std::fabs(s.FSweepAngle));
        form->nbArcRadius().setValue(s.FWidth);
        break;
    default:
        return;
    }
    // A false answer from the callback is a cancel, and no edit is opened.
    if (!onShowShapeSize(*form))
        return;

    // One edit collects whichever change follows; every branch of the switch ends at its commit.
    TEdit edit(*this);
    bool changed = false;
    switch (s.FShapeType) {
    case TShapeKind::Line: {
        const double wanted = form->nbLineLength().value();
        if (sameAsShown(wanted, distanceBetween(s.FStartPt, s.FEndPt)))
            break;
        // The end that holds fewer intersections moves; on a tie the end point does.
        const bool moveStart = intersectionsAt(FDocument.FIntersections, s, s.FStartPt) <
                               intersectionsAt(FDocument.FIntersections, s, s.FEndPt);
        const TPointF fixed = moveStart ? s.FEndPt : s.FStartPt;
        // Example: start (0,0), end (3,4), length 5, wanted 10 and the end moving: fixed is (0,0),
        // the unit vector is (0.6,0.8), so the end goes to (6,8).
        const TPointF moved = fixed + unitVector(fixed, moveStart ? s.FStartPt : s.FEndPt) * static_cast<float>(wanted);
        changed = edit.changeEach({&s}, [&](THW_Path& line) {
            if (moveStart)
                line.drawLinePath(moved, line.FEndPt);
            else
                line.drawLinePath(line.FStartPt, moved);
            return true;
        }) > 0;
        break;
    }
    case TShapeKind::Ellipse: {
        const auto d = static_cast<float>(form->nbEllipseXlen().value());
        // Both axes take the typed diameter, so an ellipse becomes a circle round its centre; the
        // shape is left alone only when both axes already match it.
        if (sameAsShown(d, s.FWidth) && sameAsShown(d, s.FHeight))
            break;
        changed = edit.changeEach({&s}, [&](THW_Path& circle) {
            circle.drawEllipsePath(circle.FCenter, d, d);
            return true;
        }) > 0;
        break;
    }
    case TShapeKind::Arc: {
        const double angle = form->nbArcAngle().value();
        const double radius = form->nbArcRadius().value();
        if (sameAsShown(angle, std::fabs(s.FSweepAngle)) && sameAsShown(radius, s.FWidth))
            break;
        changed = edit.changeEach({&s}, [&](THW_Path& arc) {
            const auto r = static_cast<float>(radius);
            // The old sweep's sign is kept, so the arc still turns the same way.
            const float sweep = static_cast<float>(arc.FSweepAngle < 0 ? -angle : angle);
            // The start stays on its old ray from the centre at the new radius, and the end is
            // that start turned by the sweep.
            const TPointF start = arc.FCenter + unitVector(arc.FCenter, arc.FStartPt) * r;
            // The second radius keeps the old ratio: width 10, height 5 and radius 20 give 10; a
            // zero width gives a round arc.
            const float ry = arc.FWidth > 0 ? arc.FHeight * r / arc.FWidth : r;
            arc.drawArcPath(arc.FCenter, {r, ry}, start, rotatePointAround(start, arc.FCenter, sweep), sweep);
            return true;
        }) > 0;
        break;
    }
    default:
        break;
    }
    edit.commit();
    // Only an actual change is reported.
    if (changed)
        reportShape(s);
}

void TEditor::actEditLineAngleExecute()
{
    const auto joint = jointOfTwoLines(selectedShapes());
    // Anything but two lines sharing an end gets a message instead of the dialog.
    if (!joint) {
        dialogs().showMessage(translate("specifyAngleNeedsTwoLines"));
        return;
    }
    if (!onShowShapeSize)
        return;
    const TJoint& j = *joint;
    const double current = angleAtJoint(j);
    TfrmShapeSize form(TfrmShapeSize::Page::LineAngle);
    form.nbLineAngle().setValue(current);
    if (!onShowShapeSize(form))
        return;
    const double wanted = form.nbLineAngle().value();
    if (sameAsShown(wanted, current))
        return;

    // The line less tied to the rest of the drawing turns; on a tie the newer one.
    const int ca = connectionsBesides(FDocument.FIntersections, *j.a, *j.b);
    const int cb = connectionsBesides(FDocument.FIntersections, *j.b, *j.a);
    THW_Path* mover = ca < cb ? j.a : cb < ca ? j.b : (j.a->FID > j.b->FID ? j.a : j.b);
    const THW_Path* fixed = mover == j.a ? j.b : j.a;
    // Both arms are measured from the joint outwards.
    const TPointF f = farEnd(*fixed, j.at) - j.at;
    const TPointF m = farEnd(*mover, j.at) - j.at;
    // It stays on its side of the fixed line.
    const double side = f.x * double(m.y) - f.y * double(m.x) < 0 ? -1 : 1;
    // The far end is placed along the fixed arm's direction turned by the signed wanted angle, at
    // the mover's present length from the joint.
    const TPointF end =
        j.at + rotateDirection(f, static_cast<float>(side * wanted)) * distanceBetween(j.at, farEnd(*mover, j.at));
    // The joint end stays put, and only the mover's far end takes end.
    const bool jointAtStart = distanceBetween(mover->FStartPt, j.at) <= kJointReach;
    TEdit(*this).changeEach({mover}, [&](THW_Path& line) {
        if (jointAtStart)
            line.drawLinePath(line.FStartPt, end);
        else
            line.drawLinePath(end, line.FEndPt);
        return true;
    });
    refreshTwoLineAngleReadout();
}

}  // namespace hw
