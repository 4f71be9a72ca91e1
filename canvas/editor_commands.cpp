// The command table: every command once, with its shortcut and handler.

#include <algorithm>
#include <set>

#include "canvas/editor.h"
#include "canvas/editor_templates.h"
#include "model/hw_path.h"

namespace hw {

void TEditor::registerCommands()
{
    TDocumentController& doc = FDocument;
    const TLayerPanel& panel = doc.lbLayers;

    // Layers.
    commands.add("actLayer_AddNewLayer", "Ctrl+Alt+N", [&doc] { doc.actLayer_AddNewLayerExecute(); });
    commands.add("actLayer_DeleteLayer", "Ctrl+Alt+D", [this] { actLayer_DeleteLayerExecute(); },
        [&panel] { return panel.enabled.actLayer_DeleteLayer; });
    commands.add("actLayer_ChangeName", "Ctrl+Alt+C", [this] { actLayer_ChangeNameExecute(); });
    commands.add("actLayer_MoveUp", "Ctrl+Alt+U", [&doc] { doc.actLayer_MoveUpExecute(); },
        [&panel] { return panel.enabled.actLayer_MoveUp; });
    commands.add("actLayer_MoveDown", "Ctrl+Alt+J", [&doc] { doc.actLayer_MoveDownExecute(); },
        [&panel] { return panel.enabled.actLayer_MoveDown; });
    commands.add("actLayer_MergeIntoBelow", "Ctrl+Alt+M", [&doc] { doc.actLayer_MergeIntoBelowExecute(); },
        [&panel] { return panel.enabled.actLayer_MergeIntoBelow; });
    commands.add("actLayer_FlattenAllLayers", "Ctrl+Alt+F", [&doc] { doc.actLayer_FlattenAllLayersExecute(); },
        [&panel] { return panel.enabled.actLayer_FlattenAllLayers; });
    // Selected shapes and a layer below the active one to take them. Ctrl+Alt+D duplicates them
    // there when the layer cannot be deleted.
    const auto canGoBelow = [&doc] {
        const int pos = doc.PathList->layerIndex(doc.FActiveLayer);
        return pos >= 0 && pos + 1 < static_cast<int>(doc.PathList->FLayers.size()) && !doc.selectedShapes().empty();
    };
    commands.add("actLayer_DuplicateSelectedShapesOnBelowLayer", "Ctrl+Alt+D",
        [&doc] { doc.actLayer_DuplicateSelectedShapesOnBelowLayerExecute(); }, canGoBelow);
    commands.add("actLayer_MoveSelectedShapesToTheLayerBelow", "Ctrl+Alt+Y",
        [&doc] { doc.actLayer_MoveSelectedShapesToTheLayerBelowExecute(); }, canGoBelow);
    commands.add("actLayer_MoveToAnotherLayer", "Ctrl+Alt+Q", [&doc] { doc.actLayer_MoveToAnotherLayerExecute(); });
    commands.add("actLayer_ShowAllLayers", "Ctrl+Alt+A", [&doc] { doc.actLayer_ShowAllLayersExecute(); },
        [&panel] { return panel.enabled.actLayer_ShowAllLayers; });
    commands.add("actLayer_HideOtherLayers", "Ctrl+Alt+H", [&doc] { doc.actLayer_HideOtherLayersExecute(); },
        [&panel] { return panel.enabled.actLayer_HideOtherLayers; });
    commands.add("actLayer_ToggleIndependentLayer", nullptr, [&doc] { doc.actLayer_ToggleIndependentLayerExecute(); });
    commands.add("actLayer_IgnoreLayer", "Ctrl+Alt+I", [&doc] { doc.actLayer_IgnoreLayerExecute(); });
    commands.add("actLayer_HighlightShapesOnCurrentLayer", "Ctrl+Alt+E",
        [&doc] { doc.actLayer_HighlightShapesOnCurrentLayerExecute(); });

    // Undo.
    commands.add("actUndo", "Ctrl+Z", [this] { FUndo.actUndoExecute(); },
        [this] { return FUndo.canUndo() || FView.FRequireSnapshotRotate != 0 || FView.FRequireSnapshotScale != 0; });
    commands.add("actRedo", "Ctrl+Shift+Z", [this] { FUndo.actRedoExecute(); }, [this] { return FUndo.canRedo(); });

    // Groups.
    // Grouping needs two things to join: ungrouped shapes or whole groups.
    commands.add("actCreateGroup", "Ctrl+G", [&doc] { doc.actCreateGroupExecute(); }, [&doc] {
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
    commands.add("actUngroup", "Ctrl+U", [&doc] { doc.actUngroupExecute(); }, [&doc] {
        const auto selected = doc.selectedShapes();
        return std::any_of(selected.begin(), selected.end(), [](const THW_Path* s) { return s->FGroupID > 0; });
    });

    registerViewCommands();

    registerExportCommands();

    registerPaletteCommands();

    registerStitchSimulator();

    registerTemplateCommands(*this);

    registerDrawingCommands();
}

void TEditor::registerControls()
{
    // Read by the paint: filled closed shapes, the leather picture in them, tracing images.
    controls.declareCheck("chkFillOn", true);
    controls.declareCheck("chkSimulatorOn", true);
    controls.declareCheck("chkOpacity", true);
}

}  // namespace hw
