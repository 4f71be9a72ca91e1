// The stitching simulator: its switch and filters, the thread keys, linking holes by clicking
// them in sewing order, and the thread colour.

#include <algorithm>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "common/dialogs.h"
#include "model/hw_path.h"
#include "stitching/hole_builders.h"

namespace hw {

namespace {

constexpr float kMinThreadWidth = 1;
constexpr float kMaxThreadWidth = 5;

bool isHole(const THW_Path& s)
{
    return s.FShapeType == TShapeKind::Hole;
}

}  // namespace

void TEditor::registerStitchSimulator()
{
    controls.declareCheck("chkShowStitchPattern", FOptions.FShowStitchPattern);
    controls.declareCheck("chkShowEvenStitches", true);
    controls.declareCheck("chkShowOddStitches", true);
    controls.addListener([this](const std::string& name) {
        if (name == "chkShowStitchPattern")
            FOptions.FShowStitchPattern = controls.checked(name);
        else if (name != "chkShowEvenStitches" && name != "chkShowOddStitches")
            return;
        requestRepaint();
    });

    auto add = [this](const char* name, const char* keys, std::function<void()> handler) {
        commands.add(TCommand{
            name, name, keys ? parseShortcut(keys).value_or(TShortcut{}) : TShortcut{}, std::move(handler), {}, {}});
    };
    add("actShowHideStitchingSimulator", "F6", [this] { actShowHideStitchingSimulatorExecute(); });
    add("actSelectNextStitchingHole", nullptr, [this] { actSelectNextStitchingHoleExecute(); });
    add("actChangeThreadColor", nullptr, [this] { actChangeThreadColorExecute(); });
}

void TEditor::actShowHideStitchingSimulatorExecute()
{
    if (!fKeys.allows("F6"))
        return;
    // The check box's listener copies it into the option and repaints.
    controls.setChecked("chkShowStitchPattern", !FOptions.FShowStitchPattern);
    FOptions.FShowStitchPattern = controls.checked("chkShowStitchPattern");
    requestRepaint();
}

bool TEditor::stitchSimulatorKeyDown(char32_t typed)
{
    if (typed == U'=') {
        const bool odd = controls.checked("chkShowOddStitches");
        const bool even = controls.checked("chkShowEvenStitches");
        // both -> odd only -> even only -> both; anything else starts again at both.
        const bool nextOdd = !(odd && !even);
        const bool nextEven = !(odd && even);
        controls.setChecked("chkShowOddStitches", nextOdd);
        controls.setChecked("chkShowEvenStitches", nextEven);
        requestRepaint();
        return true;
    }
    if (typed != U'+' && typed != U'-')
        return false;
    const bool anySelected =
        std::any_of(PathList().begin(), PathList().end(), [](const auto& s) { return s->FSelected; });
    if (!FOptions.FShowStitchPattern || (anySelected && !tool_->showsThreadsOverSelection()))
        return false;
    const float step = typed == U'+' ? 1.0f : -1.0f;
    FOptions.FStitchThickness = std::clamp(FOptions.FStitchThickness + step, kMinThreadWidth, kMaxThreadWidth);
    requestRepaint();
    return true;
}

void TEditor::actSelectNextStitchingHoleExecute()
{
    controls.setChecked("chkShowStitchPattern", true);
    FOptions.FShowStitchPattern = true;
    FLastStitch = -1;
    for (const auto& s : PathList()) {
        if (isHole(*s) && s->FSelected) {
            FLastStitch = s->FID;
            calcStitchInOutPos(*s);
            break;
        }
    }
    pushTool(TTemporaryMode::NextHole);
}

void TEditor::linkNextStitchingHole(const std::vector<THW_Path*>& hits)
{
    THW_Path* last = findShapeById(FLastStitch);
    const auto it =
        std::find_if(hits.begin(), hits.end(), [last](const THW_Path* s) { return isHole(*s) && s != last; });
    if (it == hits.end())
        return;
    THW_Path& m = **it;
    m.FSelected = true;
    calcStitchInOutPos(m);
    FLastStitch = m.FID;
    // Without a hole to follow, the clicked one starts the run.
    if (!last)
        return;
    THW_Path& l = *last;
    TEdit edit(*this);
    edit.restyled(l);
    edit.restyled(m);
    // A hole whose partner takes a new neighbour lets go of it, so that no two holes claim
    // the same neighbour on one side.
    const auto release = [this, &edit](int id, int THW_Path::*side, int from) {
        if (THW_Path* other = findShapeById(id); other && other->*side == from) {
            edit.restyled(*other);
            other->*side = -1;
        }
    };
    // M follows L, unless L has a next hole and no previous one: then M comes before it.
    const bool after = l.FNextStitchID < 0 || l.FPrevStitchID >= 0;
    int THW_Path::*towardM = after ? &THW_Path::FNextStitchID : &THW_Path::FPrevStitchID;
    int THW_Path::*towardL = after ? &THW_Path::FPrevStitchID : &THW_Path::FNextStitchID;
    release(l.*towardM, towardL, l.FID);
    release(m.*towardL, towardM, m.FID);
    m.*towardL = l.FID;
    l.*towardM = m.FID;
    if (m.*towardM == l.FID)
        m.*towardM = -1;
    if (l.*towardL == m.FID)
        l.*towardL = -1;
}

void TEditor::actChangeThreadColorExecute()
{
    std::vector<THW_Path*> holes;
    for (const auto& s : PathList())
        if (isHole(*s) && s->FSelected)
            holes.push_back(s.get());
    if (holes.empty())
        return;
    TAlphaColor initial = kDefaultThreadColor;
    for (const THW_Path* h : holes) {
        if (h->FThreadColor != kDefaultThreadColor) {
            initial = h->FThreadColor;
            break;
        }
    }
    const std::optional<TAlphaColor> chosen = dialogs().chooseColor(initial);
    if (!chosen)
        return;
    TEdit edit(*this);
    for (THW_Path* h : holes) {
        if (h->FThreadColor != *chosen)
            edit.restyled(*h);
        h->FThreadColor = *chosen;
    }
}

}  // namespace hw
