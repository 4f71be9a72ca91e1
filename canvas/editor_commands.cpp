// The command table: every command once, with its shortcut and handler.

#include <algorithm>
#include <set>

#include "canvas/editor.h"
#include "model/hw_path.h"

namespace hw {

namespace {

TShortcut shortcut(const char* text)
{
    return text ? parseShortcut(text).value_or(TShortcut{}) : TShortcut{};
}

}  // namespace

void TEditor::registerCommands()
{
    auto add = [this](const char* name, const char* keys, std::function<void()> handler,
                      std::function<bool()> enabled = {}) {
        commands.add(TCommand{name, name, shortcut(keys), std::move(handler), std::move(enabled), {}});
    };
    TDocumentController& doc = FDocument;
    const TLayerPanel& panel = doc.lbLayers;

    // Layers.
    add("actLayer_AddNewLayer", "Ctrl+Alt+N", [&doc] { doc.actLayer_AddNewLayerExecute(); });
    add("actLayer_DeleteLayer", "Ctrl+Alt+D", [this] { actLayer_DeleteLayerExecute(); },
        [&panel] { return panel.enabled.actLayer_DeleteLayer; });
    add("actLayer_ChangeName", "Ctrl+Alt+C", [this] { actLayer_ChangeNameExecute(); });
    add("actLayer_MoveUp", "Ctrl+Alt+U", [&doc] { doc.actLayer_MoveUpExecute(); },
        [&panel] { return panel.enabled.actLayer_MoveUp; });
    add("actLayer_MoveDown", "Ctrl+Alt+J", [&doc] { doc.actLayer_MoveDownExecute(); },
        [&panel] { return panel.enabled.actLayer_MoveDown; });
    add("actLayer_MergeIntoBelow", "Ctrl+Alt+M", [&doc] { doc.actLayer_MergeIntoBelowExecute(); },
        [&panel] { return panel.enabled.actLayer_MergeIntoBelow; });
    add("actLayer_FlattenAllLayers", "Ctrl+Alt+F", [&doc] { doc.actLayer_FlattenAllLayersExecute(); },
        [&panel] { return panel.enabled.actLayer_FlattenAllLayers; });
    // Ctrl+Alt+D belongs to deleting the layer; duplicating is reached from the menus.
    // Selected shapes and a layer below the active one to take them.
    const auto canGoBelow = [&doc] {
        const int pos = doc.PathList->layerIndex(doc.FActiveLayer);
        return pos >= 0 && pos + 1 < static_cast<int>(doc.PathList->FLayers.size()) && !doc.selectedShapes().empty();
    };
    add("actLayer_DuplicateSelectedShapesOnBelowLayer", nullptr,
        [&doc] { doc.actLayer_DuplicateSelectedShapesOnBelowLayerExecute(); }, canGoBelow);
    add("actLayer_MoveSelectedShapesToTheLayerBelow", "Ctrl+Alt+Y",
        [&doc] { doc.actLayer_MoveSelectedShapesToTheLayerBelowExecute(); }, canGoBelow);
    add("actLayer_MoveToAnotherLayer", "Ctrl+Alt+Q", [&doc] { doc.actLayer_MoveToAnotherLayerExecute(); });
    add("actLayer_ShowAllLayers", "Ctrl+Alt+A", [&doc] { doc.actLayer_ShowAllLayersExecute(); },
        [&panel] { return panel.enabled.actLayer_ShowAllLayers; });
    add("actLayer_HideOtherLayers", "Ctrl+Alt+H", [&doc] { doc.actLayer_HideOtherLayersExecute(); },
        [&panel] { return panel.enabled.actLayer_HideOtherLayers; });
    add("actLayer_ToggleIndependentLayer", nullptr, [&doc] { doc.actLayer_ToggleIndependentLayerExecute(); });
    add("actLayer_IgnoreLayer", "Ctrl+Alt+I", [&doc] { doc.actLayer_IgnoreLayerExecute(); });
    add("actLayer_HighlightShapesOnCurrentLayer", "Ctrl+Alt+E",
        [&doc] { doc.actLayer_HighlightShapesOnCurrentLayerExecute(); });

    // Undo.
    add("actUndo", "Ctrl+Z", [this] { FUndo.actUndoExecute(); },
        [this] { return FUndo.canUndo() || FView.FRequireSnapshotRotate != 0 || FView.FRequireSnapshotScale != 0; });
    add("actRedo", "Ctrl+Shift+Z", [this] { FUndo.actRedoExecute(); }, [this] { return FUndo.canRedo(); });

    // Groups.
    // Grouping needs two things to join: ungrouped shapes or whole groups.
    add("actCreateGroup", "Ctrl+G", [&doc] { doc.actCreateGroupExecute(); }, [&doc] {
        std::set<int> groups;
        int loose = 0;
        for (const THW_Path* s : doc.selectedShapes()) {
            if (s->FGroupID > 0)
                groups.insert(s->FGroupID);
            else
                ++loose;
        }
        return loose + static_cast<int>(groups.size()) >= 2;
    });
    add("actUngroup", "Ctrl+U", [&doc] { doc.actUngroupExecute(); }, [&doc] {
        const auto selected = doc.selectedShapes();
        return std::any_of(selected.begin(), selected.end(), [](const THW_Path* s) { return s->FGroupID > 0; });
    });

    registerViewCommands();

    registerExportCommands();

    registerPaletteCommands();

    registerStitchSimulator();
}

void TEditor::registerControls()
{
    // Read by the paint: filled closed shapes, the leather picture in them, tracing images.
    controls.declareCheck("chkFillOn", true);
    controls.declareCheck("chkSimulatorOn", true);
    controls.declareCheck("chkOpacity", true);
}

}  // namespace hw
