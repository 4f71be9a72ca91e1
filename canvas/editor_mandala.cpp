/*
 * Keeps mandala sets: a shape repeated in every wedge around a centre, each copy carrying the
 * mandala's id, centre, section count, rotation and its own section number. createSet builds a set
 * from one shape, and updateCopies rebuilds every other wedge from one member after it changed;
 * trims, mirroring and the document's regenerate hook use these two. The controls declared in
 * registerCommands feed the frame and the circle guides, and their listener routes changes to
 * modeChanged, guidesChanged or a repaint. Turning the mode on or off also sets the tool, the view
 * and the right tab.
 */
#include "canvas/editor_mandala.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/shape_transforms.h"
#include "canvas/view.h"
#include "model/hw_path.h"
#include "model/hw_path_fields.h"

namespace hw {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;
// The view's scale when the mode comes on with the centre off the screen.
constexpr float kCentreViewScale = 3;

// Frames read from members can hold any section count, so every use of a member's frame checks it
// here first.
bool validFrame(const TMandalaFrame& f)
{
    return f.sections >= kMinMandalaSections && f.sections <= kMaxMandalaSections;
}

// The first member found for that wedge, or null when the wedge has none.
THW_Path* memberInSection(const std::vector<THW_Path*>& members, int section)
{
    for (THW_Path* m : members)
        if (m->FMandalaSectionID == section)
            return m;
    return nullptr;
}

// `target` becomes `source` in everything saved except what makes it a shape of its own: its
// id, GUID, group and wedge.
void takeShapeOf(THW_Path& target, const THW_Path& source)
{
    const int id = target.FID;
    const TGUID guid = target.FGUID;
    const int group = target.FGroupID;
    const int section = target.FMandalaSectionID;
    // Every saved field is copied through its member pointer, and the four that identify the
    // target are written back afterwards.
    forEachSavedField([&](const auto& field) { target.*field.member = source.*field.member; });
    target.FID = id;
    target.FGUID = guid;
    target.FGroupID = group;
    target.FMandalaSectionID = section;
    // The geometry has changed, so the boundary held for the old shape is reset.
    target.resetBoundary();
}

}  // namespace

void TMandalaMode::registerCommands()
{
    TControls& c = editor_.controls;
    c.declareCheck("swMandalaMode", false);
    c.declareNumber("nbMandala_NumSections", 6, kMinMandalaSections, kMaxMandalaSections);
    c.declareNumber("nbMandala_Rotation", 0, -180, 180);
    c.declareText("edMandala_circle_template", "5 10 10 15 20 30");
    c.declareNumber("nbMandala_circle_factor", 1, 0.1, 1e6, 0.1);
    // The template's items read as steps outwards from one circle to the next.
    c.declareCheck("chkMandala_RelativeDiameter", true);
    c.declareCheck("chkMandala_NoIntersectionCalc", false);
    // Guide settings reparse the circle guides; the section count and rotation only need a repaint
    // because the frame is read from the controls when used.
    c.addListener([this](const std::string& name) {
        if (name == "swMandalaMode") {
            modeChanged();
        } else if (name == "edMandala_circle_template" || name == "nbMandala_circle_factor" ||
                   name == "chkMandala_RelativeDiameter") {
            guidesChanged();
        } else if (name == "nbMandala_NumSections" || name == "nbMandala_Rotation") {
            editor_.requestRepaint();
        }
    });
    // Run once so the guides match the declared defaults before any control changes.
    guidesChanged();

    editor_.commands.add("btnMandala_ClearIntersections", nullptr, [this] { clearIntersections(); });
    editor_.commands.add("btnMandala_CalcIntersections", nullptr, [this] { calcIntersections(); });
    editor_.commands.add("btnSetNewMandalaCenter", nullptr, [this] { moveCentre(); });
    editor_.commands.add("actMirrorMandalaItem", "Ctrl+Y", [this] { mirrorSelectedMember(); });

    // Copies and moves of whole mandalas: the selected member leads, else the first.
    editor_.FDocument.onRegenerateMandala = [this](int id) {
        const std::vector<THW_Path*> members = this->members(id);
        const auto selected = std::find_if(members.begin(), members.end(), [](const THW_Path* s) { return s->FSelected; });
        if (selected != members.end())
            updateCopies(**selected);
        else if (!members.empty())
            updateCopies(*members.front());
    };
}

TMandalaFrame TMandalaMode::currentFrame() const
{
    return mandalaFrame(editor_.renderFlags.tools.mandala, editor_.controls);
}

// --- sets ---

std::vector<THW_Path*> TMandalaMode::createSet(TEdit& edit, std::unique_ptr<THW_Path> shape,
                                                 const TMandalaFrame& frame, bool select)
{
    const TPointF c = frame.centre;
    const float wedge = frame.wedge();
    // A circle around the centre would only be drawn N times over: it becomes one arc a wedge.
    if (isCircleOnMandalaCentre(*shape, c)) {
        const float r = shape->FWidth / 2;
        const auto at = [&](double degrees) {
            return c + TPointF(static_cast<float>(r * std::cos(degrees * kDegToRad)),
                               static_cast<float>(r * std::sin(degrees * kDegToRad)));
        };
        shape->drawArcPath(c, {r, r}, at(frame.rotation), at(double(frame.rotation) + wedge), wedge);
    }
    // The shape is turned back by its own wedge count into section 0, so copy i turned by i wedges
    // puts the drawn copy back where it was: with own 2, it turns by -2 wedges and member 2 turns
    // by +2.
    const int own = mandalaSectionOf(frame, mandalaReferencePoint(*shape));
    rotateShape(*shape, c, -wedge * static_cast<float>(own), false);

    // The mandala's id is taken before any member's id, so it never equals one of them.
    const int mandalaId = editor_.FDocument.newId();
    std::vector<std::unique_ptr<THW_Path>> members;
    for (int i = 0; i < frame.sections; ++i) {
        auto m = shape->createCopy();
        if (i != 0)
            rotateShape(*m, c, wedge * static_cast<float>(i), false);
        m->updateId(editor_.FDocument.newId());
        m->FGUID = TGUID::create();
        // The mandala holds its members together; a group would join them again.
        m->FGroupID = 0;
        m->FMandalaID = mandalaId;
        m->FMandalaCenter = c;
        m->FMandalaSectionID = i;
        m->FNumMandalaSections = frame.sections;
        m->FMandalaRotation = frame.rotation;
        // Only the member in the wedge where the shape was drawn is selected.
        m->FSelected = select && i == own;
        members.push_back(std::move(m));
    }
    std::vector<THW_Path*> added;
    // "Skip Intersection Calculation": new members get none.
    const bool skipIntersections = editor_.controls.checked("chkMandala_NoIntersectionCalc");
    for (auto& m : members)
        added.push_back(skipIntersections ? edit.addWithoutIntersections(std::move(m)) : edit.add(std::move(m)));
    // `added` is in section order, so index `own` is the member at the drawn position.
    if (select)
        editor_.reportShape(*added[static_cast<size_t>(own)]);
    return added;
}

// In list order, which need not be section order; memberInSection finds a wedge's member.
std::vector<THW_Path*> TMandalaMode::members(int mandalaId) const
{
    std::vector<THW_Path*> members;
    for (const auto& s : editor_.PathList())
        if (s->FMandalaID == mandalaId)
            members.push_back(s.get());
    return members;
}

void TMandalaMode::updateCopies(const THW_Path& member)
{
    // The frame comes from the member's own stored fields, not from the controls.
    const TMandalaFrame f = frameOf(member);
    // A member of a damaged file in no wedge of its mandala leads nothing.
    if (member.FMandalaID == 0 || !validFrame(f) || member.FMandalaSectionID < 0 ||
        member.FMandalaSectionID >= f.sections)
        return;
    const std::vector<THW_Path*> members = this->members(member.FMandalaID);
    auto base = member.createCopy();
    // The leader is turned back into section 0, and each other wedge gets that base turned by its
    // own number of wedges.
    rotateShape(*base, f.centre, -f.wedge() * static_cast<float>(member.FMandalaSectionID), false);
    for (int i = 0; i < f.sections; ++i) {
        if (i == member.FMandalaSectionID)
            continue;
        THW_Path* copy = memberInSection(members, i);
        if (copy) {
            // A reused member loses its intersections here and gets them recomputed after it takes
            // its new shape.
            editor_.FDocument.FIntersections.removeIntersectionsOf(copy);
        } else {
            auto made = base->createCopy();
            made->updateId(editor_.FDocument.newId());
            made->FGUID = TGUID::create();
            made->FGroupID = 0;
            made->FMandalaSectionID = i;
            made->FSelected = false;
            copy = made.get();
            // A missing wedge is refilled by adding straight to the list on the active layer, not
            // through an edit.
            editor_.PathList().add(std::move(made), editor_.FDocument.FActiveLayer);
        }
        auto turned = base->createCopy();
        rotateShape(*turned, f.centre, f.wedge() * static_cast<float>(i), false);
        takeShapeOf(*copy, *turned);
        editor_.FDocument.invalidateGroup(copy->FGroupID);
        editor_.FDocument.FIntersections.addIntersectionsOf(copy, editor_.PathList());
    }
    // Members moved without going through an edit, so the pick index is invalidated here.
    editor_.pickIndex().invalidate();
}

void TMandalaMode::memberTrimmed(TEdit& edit, int mandalaId, THW_Path* kept, const std::vector<THW_Path*>& pieces)
{
    const std::vector<THW_Path*> members = this->members(mandalaId);
    // The frame is taken before any removal: from the kept member, else the first member, else the
    // current controls.
    const TMandalaFrame frame = kept ? frameOf(*kept) : members.empty() ? currentFrame() : frameOf(*members.front());
    if (kept)
        updateCopies(*kept);
    else
        edit.remove({members.begin(), members.end()});
    // With no usable frame the pieces stay in the list as plain shapes.
    if (!validFrame(frame))
        return;
    TShapeList& list = editor_.PathList();
    for (THW_Path* piece : pieces) {
        editor_.FDocument.FIntersections.removeIntersectionsOf(piece);
        // Each piece is taken out of the list and becomes the seed of a new, unselected set of its
        // own.
        auto owned = list.extract(list.indexOf(piece));
        owned->FSelected = false;
        createSet(edit, std::move(owned), frame, false);
    }
}

void TMandalaMode::mirrorSelectedMember()
{
    TEdit edit(editor_);
    for (const THW_Path* member : editor_.selectedShapes(false, true)) {
        const TMandalaFrame f = frameOf(*member);
        if (member->FMandalaID == 0 || !validFrame(f))
            continue;
        auto mirrored = member->createCopy();
        // A member that cannot be mirrored within its wedge is skipped.
        if (!mirrorInMandalaSection(*mirrored, f, member->FMandalaSectionID))
            continue;
        mirrored->FSelected = false;
        // Each mirrored copy becomes a new set whose drawn member is selected.
        createSet(edit, std::move(mirrored), f, true);
    }
}

// --- the mode and its tab ---

void TMandalaMode::modeChanged()
{
    const bool on = editor_.controls.checked("swMandalaMode");
    // Returns when the flag already matches the switch, so setting the switch to its current state
    // changes nothing.
    if (on == editor_.renderFlags.tools.FIsMandalaMode)
        return;
    editor_.renderFlags.tools.FIsMandalaMode = on;
    TMandalaState& m = editor_.renderFlags.tools.mandala;
    editor_.popTool();
    if (on) {
        // The guides start from the centre: it must be on the screen.
        if (!visibleWorldRect(editor_.FView).contains(m.FLastMandalaCenter)) {
            editor_.FView.FScale = {kCentreViewScale, kCentreViewScale};
            // Sets the offset so that centre * scale + offset falls on the canvas middle: a centre
            // of (100,50) on an 800 by 600 canvas gives an offset of (100,150).
            editor_.FView.FOffset = TPointF(editor_.FView.canvasWidth / 2, editor_.FView.canvasHeight / 2) - m.FLastMandalaCenter * kCentreViewScale;
        }
        // The current tool is replaced by Select only when it is off in mandala mode.
        if (editor_.tool().offInMandalaMode())
            editor_.chooseTool(TToolId::Select);
        editor_.FRightTabVisible = true;
        editor_.FRightTab = "tabTop_Mandara";
    } else {
        editor_.chooseTool(TToolId::Select);
    }
    guidesChanged();
    if (editor_.onToolChanged)
        editor_.onToolChanged();
}

void TMandalaMode::keyDown()
{
    // Any temporary mode is left first; when the mode is on, only the switch is cleared here.
    editor_.popTool();
    if (editor_.renderFlags.tools.FIsMandalaMode)
        editor_.controls.setChecked("swMandalaMode", false);
    else
        editor_.chooseTool(TToolId::Mandala);
    editor_.requestRepaint();
}

void TMandalaMode::guidesChanged()
{
    TMandalaState& m = editor_.renderFlags.tools.mandala;
    m.FMandala_Circle_Factor = static_cast<float>(editor_.controls.number("nbMandala_circle_factor"));
    // The template string is parsed with the relative-diameter setting deciding how its numbers
    // are read.
    m.FMandala_Circle_Guides = parseMandalaCircleGuides(editor_.controls.text("edMandala_circle_template"),
                                                        editor_.controls.checked("chkMandala_RelativeDiameter"));
    editor_.requestRepaint();
}

void TMandalaMode::loadSettingsOf(const THW_Path& member)
{
    // Members of no mandala, or with an invalid frame, leave the controls as they are.
    if (member.FMandalaID == 0 || !validFrame(frameOf(member)))
        return;
    editor_.renderFlags.tools.mandala.FLastMandalaCenter = member.FMandalaCenter;
    editor_.controls.setNumber("nbMandala_NumSections", member.FNumMandalaSections);
    editor_.controls.setNumber("nbMandala_Rotation", member.FMandalaRotation);
}

void TMandalaMode::clearIntersections()
{
    for (const auto& s : editor_.PathList())
        if (s->FMandalaID != 0)
            editor_.FDocument.FIntersections.removeIntersectionsOf(s.get());
    editor_.requestRepaint();
}

void TMandalaMode::calcIntersections()
{
    std::vector<THW_Path*> members;
    for (const auto& s : editor_.PathList())
        if (s->FMandalaID != 0)
            members.push_back(s.get());
    // Old intersections are removed first so the full recompute does not add them twice.
    for (THW_Path* s : members)
        editor_.FDocument.FIntersections.removeIntersectionsOf(s);
    editor_.FDocument.FIntersections.addIntersectionsOf(members, editor_.PathList());
    editor_.requestRepaint();
}

// --- moving the centre ---

void TMandalaMode::moveCentre()
{
    editor_.pushTool(TTemporaryMode::MandalaCentre);
}

}  // namespace hw
