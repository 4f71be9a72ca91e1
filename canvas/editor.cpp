#include "canvas/editor.h"

#include "common/dialogs.h"

namespace hw {

TEditor::TEditor(TDialogs& dialogs, const TextLayout* textLayout)
    : FDocument(&FMultiLang, FLangID), FUndo(FDocument), dialogs_(dialogs), textLayout_(textLayout)
{
    FDocument.onRepaint = [this] { requestRepaint(); };
    // Wheel rotation and scaling steps become one undo step before anything is undone.
    FUndo.onFlushPendingSteps = [this] { flushPendingWheelSteps(); };
    FUndo.onAfterRestore = [this] { requestRepaint(); };
    registerControls();
    registerCommands();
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

void TEditor::setLanguage(const std::string& langId)
{
    FLangID = langId;
    FDocument.setLanguage(langId);
}

bool TEditor::sbToolsClick(const std::string& toolButton)
{
    // Tools join this list as they are built.
    static const char* const kTools[] = {"sbSelect"};
    for (const char* tool : kTools) {
        if (toolButton == tool) {
            activeTool_ = toolButton;
            requestRepaint();
            return true;
        }
    }
    return false;
}

}  // namespace hw
