/*
 * Runs the stitching simulator through the editor it holds: check boxes and commands it registers,
 * key handling, linking holes into a sewing order, and the thread colour. A listener registered
 * once keeps FShowStitchPattern equal to its check box and repaints whenever one of the three
 * boxes changes. linkHolesByClicks seeds editor_.FLastStitch from the first selected hole and
 * pushes the NextHole mode; each linkNextHole call then links a clicked hole to the one named
 * there and becomes the new last, so both share that field. Link and colour changes go through a
 * TEdit, each hole restyled before its fields change.
 */
#include "canvas/editor_stitch_simulator.h"

#include <algorithm>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "common/dialogs.h"
#include "model/hw_path.h"
#include "stitching/hole_builders.h"

namespace hw {

namespace {

// Bounds of the thread width that '+' and '-' step through; at 5 a further '+' stays 5.
constexpr float kMinThreadWidth = 1;
constexpr float kMaxThreadWidth = 5;

bool isHole(const THW_Path& s)
{
    return s.FShapeType == TShapeKind::Hole;
}

}  // namespace

void TStitchSimulator::registerCommands()
{
    // The pattern box starts from the option; both filter boxes start checked.
    editor_.controls.declareCheck("chkShowStitchPattern", editor_.FOptions.FShowStitchPattern);
    editor_.controls.declareCheck("chkShowEvenStitches", true);
    editor_.controls.declareCheck("chkShowOddStitches", true);
    // Names other than the three boxes return without a repaint.
    editor_.controls.addListener([this](const std::string& name) {
        if (name == "chkShowStitchPattern")
            editor_.FOptions.FShowStitchPattern = editor_.controls.checked(name);
        else if (name != "chkShowEvenStitches" && name != "chkShowOddStitches")
            return;
        editor_.requestRepaint();
    });

    // A null or unparsable key text gives an empty shortcut; the name serves as both of the
    // command's first two fields.
    auto add = [this](const char* name, const char* keys, std::function<void()> handler) {
        editor_.commands.add(TCommand{
            name, name, keys ? parseShortcut(keys).value_or(TShortcut{}) : TShortcut{}, std::move(handler), {}, {}});
    };
    add("actShowHideStitchingSimulator", "F6", [this] { showOrHide(); });
    add("actSelectNextStitchingHole", nullptr, [this] { linkHolesByClicks(); });
    add("actChangeThreadColor", nullptr, [this] { changeThreadColor(); });
}

void TStitchSimulator::showOrHide()
{
    // Nothing happens when fKeys does not allow F6.
    if (!editor_.fKeys.allows("F6"))
        return;
    // The check box's listener copies it into the option and repaints.
    editor_.controls.setChecked("chkShowStitchPattern", !editor_.FOptions.FShowStitchPattern);
    // The option is read back from the box so that both agree.
    editor_.FOptions.FShowStitchPattern = editor_.controls.checked("chkShowStitchPattern");
    editor_.requestRepaint();
}

bool TStitchSimulator::keyDown(char32_t typed)
{
    if (typed == U'=') {
        const bool odd = editor_.controls.checked("chkShowOddStitches");
        const bool even = editor_.controls.checked("chkShowEvenStitches");
        // both -> odd only -> even only -> both; anything else starts again at both.
        const bool nextOdd = !(odd && !even);
        const bool nextEven = !(odd && even);
        editor_.controls.setChecked("chkShowOddStitches", nextOdd);
        editor_.controls.setChecked("chkShowEvenStitches", nextEven);
        editor_.requestRepaint();
        return true;
    }
    if (typed != U'+' && typed != U'-')
        return false;
    const bool anySelected =
        std::any_of(editor_.PathList().begin(), editor_.PathList().end(), [](const auto& s) { return s->FSelected; });
    // The keys are passed on (false) while the pattern is hidden, or while something is selected
    // and the tool does not show threads over the selection.
    if (!editor_.FOptions.FShowStitchPattern || (anySelected && !editor_.tool().showsThreadsOverSelection()))
        return false;
    const float step = typed == U'+' ? 1.0f : -1.0f;
    float& width = editor_.FOptions.FStitchThickness;
    // Example: width 1 and '-' gives 0, clamped back to 1.
    width = std::clamp(width + step, kMinThreadWidth, kMaxThreadWidth);
    editor_.requestRepaint();
    return true;
}

void TStitchSimulator::linkHolesByClicks()
{
    // The pattern is switched on so that the links being made can be seen.
    editor_.controls.setChecked("chkShowStitchPattern", true);
    editor_.FOptions.FShowStitchPattern = true;
    // The first selected hole in list order becomes the one to follow; with none, FLastStitch
    // stays -1.
    editor_.FLastStitch = -1;
    for (const auto& s : editor_.PathList()) {
        if (isHole(*s) && s->FSelected) {
            editor_.FLastStitch = s->FID;
            calcStitchInOutPos(*s);
            break;
        }
    }
    editor_.pushTool(TTemporaryMode::NextHole);
}

void TStitchSimulator::linkNextHole(const std::vector<THW_Path*>& hits)
{
    THW_Path* last = editor_.findShapeById(editor_.FLastStitch);
    // The first hole under the click other than the last one; clicking the last hole again does
    // nothing.
    const auto it =
        std::find_if(hits.begin(), hits.end(), [last](const THW_Path* s) { return isHole(*s) && s != last; });
    if (it == hits.end())
        return;
    THW_Path& m = **it;
    m.FSelected = true;
    calcStitchInOutPos(m);
    editor_.FLastStitch = m.FID;
    // Without a hole to follow, the clicked one starts the run.
    if (!last)
        return;
    THW_Path& l = *last;
    TEdit edit(editor_);
    // Both holes are recorded before their links change.
    edit.restyled(l);
    edit.restyled(m);
    // A hole whose partner takes a new neighbour lets go of it, so that no two holes claim
    // the same neighbour on one side.
    const auto release = [this, &edit](int id, int THW_Path::*side, int from) {
        // A neighbour is cleared only while it still points back at from; a link that already
        // names another hole is left alone.
        if (THW_Path* other = editor_.findShapeById(id); other && other->*side == from) {
            edit.restyled(*other);
            other->*side = -1;
        }
    };
    // M follows L, unless L has a next hole and no previous one: then M comes before it.
    const bool after = l.FNextStitchID < 0 || l.FPrevStitchID >= 0;
    // Example: L with prev 5 and next -1 gives after, so M becomes L's next and L becomes M's
    // previous; had M's previous been hole 7, hole 7's next is cleared first.
    int THW_Path::*towardM = after ? &THW_Path::FNextStitchID : &THW_Path::FPrevStitchID;
    int THW_Path::*towardL = after ? &THW_Path::FPrevStitchID : &THW_Path::FNextStitchID;
    release(l.*towardM, towardL, l.FID);
    release(m.*towardL, towardM, m.FID);
    m.*towardL = l.FID;
    l.*towardM = m.FID;
    // Had M already pointed the other way at L, the two would form a loop of two, so that link is
    // dropped.
    if (m.*towardM == l.FID)
        m.*towardM = -1;
    if (l.*towardL == m.FID)
        l.*towardL = -1;
}

void TStitchSimulator::changeThreadColor()
{
    std::vector<THW_Path*> holes;
    for (const auto& s : editor_.PathList())
        if (isHole(*s) && s->FSelected)
            holes.push_back(s.get());
    if (holes.empty())
        return;
    // The dialog starts at the first selected hole whose colour differs from the default, else at
    // the default.
    TAlphaColor initial = kDefaultThreadColor;
    for (const THW_Path* h : holes) {
        if (h->FThreadColor != kDefaultThreadColor) {
            initial = h->FThreadColor;
            break;
        }
    }
    const std::optional<TAlphaColor> chosen = editor_.dialogs().chooseColor(initial);
    if (!chosen)
        return;
    TEdit edit(editor_);
    for (THW_Path* h : holes) {
        // Only holes whose colour really changes are recorded in the edit.
        if (h->FThreadColor != *chosen)
            edit.restyled(*h);
        h->FThreadColor = *chosen;
    }
}

}  // namespace hw
