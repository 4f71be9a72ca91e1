// The editor's tool switching: the tool bar's buttons, their keys, the options tab that goes with
// each tool, and Escape's steps back through a tool's figure to the select tool.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "canvas/editor.h"
#include "canvas/tools/tool_buttons.h"
#include "canvas/tools/temporary_tools.h"
#include "canvas/tools/tool_set.h"
#include "model/hw_path.h"

namespace hw {

// Must run before anything uses `tool_`, because `chooseTool` calls `tool_->leave()` at once; the
// first tool made becomes the starting one. If the shortcut text fails to parse, the command gets
// an empty shortcut, which `FormKeyDown` skips.
void TEditor::registerTools()
{
    tools_ = makeTools(toolContext_);
    tool_ = tools_.front().get();

    commands.add(TCommand{"actBackToSelectMode", "actBackToSelectMode", parseShortcut("Ctrl+B").value_or(TShortcut{}),
                          [this] { actBackToSelectModeExecute(); }, {}, {}});
}

// Linear search by button name; nullptr when no tool has that name.
TCanvasTool* TEditor::findTool(std::string_view toolButton) const
{
    for (const auto& t : tools_)
        if (t->name() == toolButton)
            return t.get();
    return nullptr;
}

// Unlike `findTool`, an unknown id is a logic error and throws rather than returning nothing.
TCanvasTool& TEditor::tool(TToolId id) const
{
    for (const auto& t : tools_)
        if (t->id() == id)
            return *t;
    throw std::logic_error("no tool " + std::string(toolButton(id).name));
}

// Outside mandala mode every tool is enabled; inside it, only tools whose `offInMandalaMode` is
// false are.
bool TEditor::toolEnabled(TToolId id) const
{
    return !renderFlags.tools.FIsMandalaMode || !tool(id).offInMandalaMode();
}

// A name that matches no button counts as enabled.
bool TEditor::toolEnabled(std::string_view toolButton) const
{
    const TToolButton* button = findToolButton(toolButton);
    return !button || toolEnabled(button->id);
}

// False both for an unknown button name and for a tool that `chooseTool` refuses.
bool TEditor::sbToolsClick(const std::string& toolButton)
{
    const TToolButton* button = findToolButton(toolButton);
    return button && chooseTool(button->id);
}

// The lookup runs before anything changes, so an unknown id throws with the state untouched, and a
// disabled tool returns false just as untouched. Choosing the active tool again still leaves it
// and enters it afresh. `FLastUsedTool` never records the select tool, so Escape in the select
// tool can return to the last drawing tool.
bool TEditor::chooseTool(TToolId id)
{
    TCanvasTool& next = tool(id);
    const TToolButton& button = toolButton(id);
    if (!toolEnabled(id))
        return false;
    // Any temporary tool is dropped before the current tool leaves, because the temporary tool was
    // built over that tool.
    popTool();
    renderFlags.tools.FIsNotchMode = false;
    // Leaving a tool ends what it had under way (the text tool its editing).
    tool_->leave();
    renderFlags.shows.FShow_intersections = next.showsIntersections();
    renderFlags.tools.FSnapPoints.clear();

    tool_ = &next;
    // The selection is emptied before `enter`, so the new tool starts with the selection it will
    // keep.
    if (button.emptiesSelection)
        deselectAll();
    FOptionsTab = button.optionsTab.empty() ? std::string(kHomeTab) : std::string(button.optionsTab);
    tool_->enter();

    FRightTabVisible = !next.rightTab().empty() || renderFlags.tools.FIsMandalaMode;
    // A tool without a page of its own leaves the mandala's on show (in mandala mode).
    FRightTab = next.rightTab().empty() ? "tabTop_Mandara" : std::string(next.rightTab());
    if (id != TToolId::Select)
        FLastUsedTool = id;
    refreshSelectionState();
    requestRepaint();
    if (onToolChanged)
        onToolChanged();
    return true;
}

// A temporary tool hears of the new document before it is popped, and every registered tool hears
// of it after.
void TEditor::documentReplaced()
{
    if (temporary_) {
        temporary_->documentReplaced();
        popTool();
    }
    for (const auto& t : tools_)
        t->documentReplaced();
}

// Popping first keeps at most one temporary tool; the new one is built over the active `*tool_`.
void TEditor::pushTool(TTemporaryMode mode)
{
    popTool();
    temporary_ = makeTemporaryTool(mode, toolContext_, *tool_);
    temporary_->enter();
}

// `temporary_` is already empty while `leave` runs, so a nested `popTool` from inside it returns
// at once. `retired_` keeps the object alive until the next pop overwrites it.
void TEditor::popTool()
{
    if (!temporary_)
        return;
    retired_ = std::move(temporary_);
    retired_->leave();
}

void TEditor::editedTextGone()
{
    for (const auto& t : tools_)
        t->editedTextGone();
}

void TEditor::actBackToSelectModeExecute()
{
    chooseTool(TToolId::Select);
}

// Example with the line tool active, nothing half drawn and something selected: the first Escape
// deselects, the second switches to the select tool, and the third (nothing selected, last tool
// the line tool) goes back to the line tool. During a shape drag Escape does nothing but repaint.
void TEditor::escapeKeyDown()
{
    if (temporary_) {
        temporary_->stepBack();
        requestRepaint();
        return;
    }
    if (renderFlags.tools.FIsShapeDragging)
        return;
    FView.FShowRuler = false;
    renderFlags.tools.FSnapPoints.clear();
    renderFlags.tools.FIsRangeSelecting = false;
    FDocument.FIsLayerMoveMode = false;
    const bool selection = anySelected();
    if (isSelectTool()) {
        if (selection || !FLastUsedTool)
            deselectAll();
        else
            chooseTool(*FLastUsedTool);
    } else if (tool_->stepBack()) {
    } else if (selection) {
        deselectAll();
    } else {
        actBackToSelectModeExecute();
    }
    requestRepaint();
}

// Each tool is told after both fields are set, so it reads the new iron and blade count together.
void TEditor::choosePrickingIron(std::shared_ptr<TPrickingIron> iron, int numOfBlades)
{
    FSelectedPrickingIron = std::move(iron);
    FSelectedNumOfBlades = numOfBlades;
    for (const auto& t : tools_)
        t->prickingIronChosen();
    requestRepaint();
}

// Without a typed character, only the key codes 'A' to 'Z' count as letters. Later checks see a
// key only if earlier ones passed it on: 'I' toggles intersections first, then the drawing and
// simulator handlers, then 'Q' for the mandala, and only then the tool-bar keys.
bool TEditor::toolKeyDown(const TKeyEvent& e)
{
    // Punctuation is told by the character typed ('!' shares its key code with Page Up).
    const char32_t typed = e.keyChar ? e.keyChar : (e.key >= 'A' && e.key <= 'Z' ? static_cast<char32_t>(e.key) : 0);
    if (typed == U'i' || typed == U'I') {
        renderFlags.shows.FShow_intersections = !renderFlags.shows.FShow_intersections;
        requestRepaint();
        return true;
    }
    if (drawingKeyDown(typed) || simulator.keyDown(typed))
        return true;
    if (typed == U'q' || typed == U'Q') {
        mandala.keyDown();
        return true;
    }
    const TToolButton* button = toolButtonForKey(typed);
    if (!button)
        return false;
    chooseTool(button->id);
    return true;
}

}  // namespace hw
