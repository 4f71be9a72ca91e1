// Mandala mode: the switch and the boxes of its tab, the sets of linked copies the drawing tools
// make, keeping every member of a set in line with the one edited, the guides' values and the
// moving of the centre.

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

bool validFrame(const TMandalaFrame& f)
{
    return f.sections >= kMinMandalaSections && f.sections <= kMaxMandalaSections;
}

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
    forEachSavedField([&](const auto& field) { target.*field.member = source.*field.member; });
    target.FID = id;
    target.FGUID = guid;
    target.FGroupID = group;
    target.FMandalaSectionID = section;
    target.resetBoundary();
}

}  // namespace

void TEditor::registerMandala()
{
    TControls& c = controls;
    c.declareCheck("swMandalaMode", false);
    c.declareNumber("nbMandala_NumSections", 6, kMinMandalaSections, kMaxMandalaSections);
    c.declareNumber("nbMandala_Rotation", 0, -180, 180);
    c.declareText("edMandala_circle_template", "5 10 10 15 20 30");
    c.declareNumber("nbMandala_circle_factor", 1, 0.1, 1e6, 0.1);
    // The template's items read as steps outwards from one circle to the next.
    c.declareCheck("chkMandala_RelativeDiameter", true);
    c.declareCheck("chkMandala_NoIntersectionCalc", false);
    c.addListener([this](const std::string& name) {
        if (name == "swMandalaMode") {
            chkMandalaModeChange();
        } else if (name == "edMandala_circle_template" || name == "nbMandala_circle_factor" ||
                   name == "chkMandala_RelativeDiameter") {
            edMandala_circle_templateChange();
        } else if (name == "nbMandala_NumSections" || name == "nbMandala_Rotation") {
            requestRepaint();
        }
    });
    edMandala_circle_templateChange();

    commands.add("btnMandala_ClearIntersections", nullptr, [this] { btnMandala_ClearIntersectionsClick(); });
    commands.add("btnMandala_CalcIntersections", nullptr, [this] { btnMandala_CalcIntersectionsClick(); });
    commands.add("btnSetNewMandalaCenter", nullptr, [this] { btnSetNewMandalaCenterClick(); });
    commands.add("actMirrorMandalaItem", "Ctrl+Y", [this] { actMirrorMandalaItemExecute(); });

    // Copies and moves of whole mandalas: the selected member leads, else the first.
    FDocument.onRegenerateMandala = [this](int id) {
        const std::vector<THW_Path*> members = mandalaMembers(id);
        const auto selected = std::find_if(members.begin(), members.end(), [](const THW_Path* s) { return s->FSelected; });
        if (selected != members.end())
            updateMandalaCopies(**selected);
        else if (!members.empty())
            updateMandalaCopies(*members.front());
    };
}

TMandalaFrame TEditor::currentMandalaFrame() const
{
    return mandalaFrame(renderFlags.tools.mandala, controls);
}

// --- sets ---

std::vector<THW_Path*> TEditor::createMandalaSet(TEdit& edit, std::unique_ptr<THW_Path> shape,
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
    const int own = mandalaSectionOf(frame, mandalaReferencePoint(*shape));
    rotateShape(*shape, c, -wedge * static_cast<float>(own), false);

    const int mandalaId = FDocument.newId();
    std::vector<std::unique_ptr<THW_Path>> members;
    for (int i = 0; i < frame.sections; ++i) {
        auto m = shape->createCopy();
        if (i != 0)
            rotateShape(*m, c, wedge * static_cast<float>(i), false);
        m->updateId(FDocument.newId());
        m->FGUID = TGUID::create();
        // The mandala holds its members together; a group would join them again.
        m->FGroupID = 0;
        m->FMandalaID = mandalaId;
        m->FMandalaCenter = c;
        m->FMandalaSectionID = i;
        m->FNumMandalaSections = frame.sections;
        m->FMandalaRotation = frame.rotation;
        m->FSelected = select && i == own;
        members.push_back(std::move(m));
    }
    std::vector<THW_Path*> added;
    // "Skip Intersection Calculation": new members get none.
    const bool skipIntersections = controls.checked("chkMandala_NoIntersectionCalc");
    for (auto& m : members)
        added.push_back(skipIntersections ? edit.addWithoutIntersections(std::move(m)) : edit.add(std::move(m)));
    if (select)
        reportShape(*added[static_cast<size_t>(own)]);
    return added;
}

std::vector<THW_Path*> TEditor::mandalaMembers(int mandalaId) const
{
    std::vector<THW_Path*> members;
    for (const auto& s : PathList())
        if (s->FMandalaID == mandalaId)
            members.push_back(s.get());
    return members;
}

void TEditor::updateMandalaCopies(const THW_Path& member)
{
    const TMandalaFrame f = frameOf(member);
    // A member of a damaged file in no wedge of its mandala leads nothing.
    if (member.FMandalaID == 0 || !validFrame(f) || member.FMandalaSectionID < 0 ||
        member.FMandalaSectionID >= f.sections)
        return;
    const std::vector<THW_Path*> members = mandalaMembers(member.FMandalaID);
    auto base = member.createCopy();
    rotateShape(*base, f.centre, -f.wedge() * static_cast<float>(member.FMandalaSectionID), false);
    for (int i = 0; i < f.sections; ++i) {
        if (i == member.FMandalaSectionID)
            continue;
        THW_Path* copy = memberInSection(members, i);
        if (copy) {
            FDocument.FIntersections.removeIntersectionsOf(copy);
        } else {
            auto made = base->createCopy();
            made->updateId(FDocument.newId());
            made->FGUID = TGUID::create();
            made->FGroupID = 0;
            made->FMandalaSectionID = i;
            made->FSelected = false;
            copy = made.get();
            PathList().add(std::move(made), FDocument.FActiveLayer);
        }
        auto turned = base->createCopy();
        rotateShape(*turned, f.centre, f.wedge() * static_cast<float>(i), false);
        takeShapeOf(*copy, *turned);
        FDocument.invalidateGroup(copy->FGroupID);
        FDocument.FIntersections.addIntersectionsOf(copy, PathList());
    }
    pickIndex().invalidate();
}

void TEditor::mandalaMemberTrimmed(TEdit& edit, int mandalaId, THW_Path* kept, const std::vector<THW_Path*>& pieces)
{
    const std::vector<THW_Path*> members = mandalaMembers(mandalaId);
    const TMandalaFrame frame = kept ? frameOf(*kept) : members.empty() ? currentMandalaFrame() : frameOf(*members.front());
    if (kept)
        updateMandalaCopies(*kept);
    else
        edit.remove({members.begin(), members.end()});
    if (!validFrame(frame))
        return;
    TShapeList& list = PathList();
    for (THW_Path* piece : pieces) {
        FDocument.FIntersections.removeIntersectionsOf(piece);
        auto owned = list.extract(list.indexOf(piece));
        owned->FSelected = false;
        createMandalaSet(edit, std::move(owned), frame, false);
    }
}

void TEditor::actMirrorMandalaItemExecute()
{
    TEdit edit(*this);
    for (const THW_Path* member : selectedShapes(false, true)) {
        const TMandalaFrame f = frameOf(*member);
        if (member->FMandalaID == 0 || !validFrame(f))
            continue;
        auto mirrored = member->createCopy();
        if (!mirrorInMandalaSection(*mirrored, f, member->FMandalaSectionID))
            continue;
        mirrored->FSelected = false;
        createMandalaSet(edit, std::move(mirrored), f, true);
    }
}

// --- the mode and its tab ---

bool TEditor::toolEnabled(TToolId id) const
{
    return !renderFlags.tools.FIsMandalaMode || !tool(id).offInMandalaMode();
}

bool TEditor::toolEnabled(std::string_view toolButton) const
{
    const TToolButton* button = findToolButton(toolButton);
    return !button || toolEnabled(button->id);
}

void TEditor::chkMandalaModeChange()
{
    const bool on = controls.checked("swMandalaMode");
    if (on == renderFlags.tools.FIsMandalaMode)
        return;
    renderFlags.tools.FIsMandalaMode = on;
    TMandalaState& m = renderFlags.tools.mandala;
    popTool();
    if (on) {
        // The guides start from the centre: it must be on the screen.
        if (!visibleWorldRect(FView).contains(m.FLastMandalaCenter)) {
            FView.FScale = {kCentreViewScale, kCentreViewScale};
            FView.FOffset = TPointF(FView.canvasWidth / 2, FView.canvasHeight / 2) - m.FLastMandalaCenter * kCentreViewScale;
        }
        if (tool_->offInMandalaMode())
            chooseTool(TToolId::Select);
        FRightTabVisible = true;
        FRightTab = "tabTop_Mandara";
    } else {
        chooseTool(TToolId::Select);
    }
    edMandala_circle_templateChange();
    if (onToolChanged)
        onToolChanged();
}

void TEditor::mandalaKeyDown()
{
    popTool();
    if (renderFlags.tools.FIsMandalaMode)
        controls.setChecked("swMandalaMode", false);
    else
        chooseTool(TToolId::Mandala);
    requestRepaint();
}

void TEditor::edMandala_circle_templateChange()
{
    TMandalaState& m = renderFlags.tools.mandala;
    m.FMandala_Circle_Factor = static_cast<float>(controls.number("nbMandala_circle_factor"));
    m.FMandala_Circle_Guides = parseMandalaCircleGuides(controls.text("edMandala_circle_template"),
                                                        controls.checked("chkMandala_RelativeDiameter"));
    requestRepaint();
}

void TEditor::loadMandalaSettingsOf(const THW_Path& member)
{
    if (member.FMandalaID == 0 || !validFrame(frameOf(member)))
        return;
    renderFlags.tools.mandala.FLastMandalaCenter = member.FMandalaCenter;
    controls.setNumber("nbMandala_NumSections", member.FNumMandalaSections);
    controls.setNumber("nbMandala_Rotation", member.FMandalaRotation);
}

void TEditor::btnMandala_ClearIntersectionsClick()
{
    for (const auto& s : PathList())
        if (s->FMandalaID != 0)
            FDocument.FIntersections.removeIntersectionsOf(s.get());
    requestRepaint();
}

void TEditor::btnMandala_CalcIntersectionsClick()
{
    std::vector<THW_Path*> members;
    for (const auto& s : PathList())
        if (s->FMandalaID != 0)
            members.push_back(s.get());
    for (THW_Path* s : members)
        FDocument.FIntersections.removeIntersectionsOf(s);
    FDocument.FIntersections.addIntersectionsOf(members, PathList());
    requestRepaint();
}

// --- moving the centre ---

void TEditor::btnSetNewMandalaCenterClick()
{
    pushTool(TTemporaryMode::MandalaCentre);
}

}  // namespace hw
