#include "canvas/editor.h"

#include <chrono>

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
    stopwatch = [] {
        using namespace std::chrono;
        return static_cast<std::int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    registerControls();
    registerTools();
    registerMandala();
    // Of two commands sharing a key the first enabled one runs: the alignment before hiding the
    // other layers (Ctrl+Alt+H).
    registerTransformCommands();
    registerCommands();
    registerSelectionCommands();
    registerClipboardCommands();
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

}  // namespace hw
