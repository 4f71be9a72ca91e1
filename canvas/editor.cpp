#include "canvas/editor.h"

#include "canvas/edit_transaction.h"
#include "canvas/editor_hole_commands.h"
#include "canvas/editor_offset_bevel.h"
#include "model/hw_path.h"
#include "canvas/tools/canvas_tool.h"
#include "common/dialogs.h"

namespace hw {

TEditor::TEditor(TDialogs& dialogs, const TextLayout* textLayout)
    : FDocument(&FMultiLang, FLangID), FUndo(FDocument), dialogs_(dialogs), textLayout_(textLayout)
{
    FDocument.onRepaint = [this] { requestRepaint(); };
    // Wheel rotation and scaling steps become one undo step before anything is undone.
    FUndo.onFlushPendingSteps = [this] { flushPendingWheelSteps(); };
    // The restored shapes are copies, and an undo may take the edited text away.
    FUndo.onBeforeRestore = [this] { editedTextGone(); };
    FUndo.onAfterRestore = [this] {
        // The shapes are copies now: nothing may point at the ones that were.
        FSelection.FFirstSelection = -1;
        FSelection.FBezierEditInfo = {};
        // The copies carry the selection of their snapshot (none after an undo): the count, the
        // bounds the rulers measure from and the readouts follow them.
        updateSelectionBounds();
        refreshSelectionState();
        requestRepaint();
    };
    snapSearch = [this](TPointF screen, float radius) { return findSnapTarget(screen, radius, false, false); };
    registerControls();
    registerTools();
    mandala.registerCommands();
    // Of two commands sharing a key the first enabled one runs: the alignment before hiding the
    // other layers (Ctrl+Alt+H).
    registerTransformCommands();
    registerCommands();
    registerSelectionCommands();
    clipboard.registerCommands();
    registerHoleCommands(*this);
    registerOffsetBevelCommands(*this);
    FUndo.takeStartingSnapshot();
}

TEditor::~TEditor() = default;

void TEditor::requestRepaint(bool rulersOnly)
{
    if (onRequestRepaint)
        onRequestRepaint(rulersOnly);
}

void TEditor::beep()
{
    if (onBeep)
        onBeep();
}

std::string TEditor::translate(std::string_view key) const
{
    return FMultiLang.getTranslation(FLangID, std::string(key));
}

std::string TEditor::translate(std::string_view key, const std::vector<std::string>& args) const
{
    return fillInPhrase(translate(key), args);
}

std::string TEditor::translateFailure(std::string_view text) const
{
    return translatedFailure([this](std::string_view key) { return translate(key); }, text);
}

void TEditor::setLanguage(const std::string& langId)
{
    FLangID = langId;
    FDocument.setLanguage(langId);
}

void TEditor::removeShapes(const std::unordered_set<const THW_Path*>& doomed)
{
    for (TEdit* edit = openEdit_; edit; edit = edit->outer_)
        edit->forget(doomed);
    for (const THW_Path* s : doomed) {
        FDocument.FIntersections.removeIntersectionsOf(s);
        if (FSelection.FFirstSelection == s->FID)
            FSelection.FFirstSelection = -1;
    }
    // The stitching tools' scratch may point at a shape about to go.
    PathList().clearTempParams();
    PathList().removeWhere([&doomed](const THW_Path& s) { return doomed.count(&s) != 0; });
    FDocument.FGroupBoundary.clear();
}

}  // namespace hw
