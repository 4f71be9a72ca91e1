// The command table: every command once, with its shortcut and handler.

#include <algorithm>
#include <set>

#include "canvas/editor.h"
#include "canvas/editor_templates.h"
#include "model/hw_path.h"

namespace hw {

// The lambdas keep references to doc, panel and this editor, so the editor must outlive its
// command table.
void TEditor::registerCommands()
{
    TDocumentController& doc = FDocument;
    const TLayerPanel& panel = doc.layerPanel;

    // Layers.
    commands.add("actLayer_AddNewLayer", "Ctrl+Alt+N", [&doc] { doc.addLayer(); });
    // Enabling tests read panel.enabled each time they are asked, so they follow the layer panel's
    // current state.
    commands.add("actLayer_DeleteLayer", "Ctrl+Alt+D", [this] { actLayer_DeleteLayerExecute(); },
        [&panel] { return panel.enabled.deleteLayer; });
    commands.add("actLayer_ChangeName", "Ctrl+Alt+C", [this] { actLayer_ChangeNameExecute(); });
    commands.add("actLayer_MoveUp", "Ctrl+Alt+U", [&doc] { doc.moveActiveLayerUp(); },
        [&panel] { return panel.enabled.moveUp; });
    commands.add("actLayer_MoveDown", "Ctrl+Alt+J", [&doc] { doc.moveActiveLayerDown(); },
        [&panel] { return panel.enabled.moveDown; });
    commands.add("actLayer_MergeIntoBelow", "Ctrl+Alt+M", [&doc] { doc.mergeActiveLayerIntoBelow(); },
        [&panel] { return panel.enabled.mergeIntoBelow; });
    commands.add("actLayer_FlattenAllLayers", "Ctrl+Alt+F", [&doc] { doc.flattenLayers(); },
        [&panel] { return panel.enabled.flatten; });
    // Selected shapes and a layer below the active one to take them. Ctrl+Alt+D duplicates them
    // there when the layer cannot be deleted.
    const auto canGoBelow = [&doc] {
        const int pos = doc.PathList->layerIndex(doc.FActiveLayer);
        return pos >= 0 && pos + 1 < static_cast<int>(doc.PathList->FLayers.size()) && !doc.selectedShapes().empty();
    };
    commands.add("actLayer_DuplicateSelectedShapesOnBelowLayer", "Ctrl+Alt+D",
        [&doc] { doc.duplicateSelectionOnLayerBelow(); }, canGoBelow);
    commands.add("actLayer_MoveSelectedShapesToTheLayerBelow", "Ctrl+Alt+Y",
        [&doc] { doc.moveSelectionToLayerBelow(); }, canGoBelow);
    commands.add("actLayer_MoveToAnotherLayer", "Ctrl+Alt+Q", [&doc] { doc.startLayerMove(); });
    commands.add("actLayer_ShowAllLayers", "Ctrl+Alt+A", [&doc] { doc.showAllLayers(); },
        [&panel] { return panel.enabled.showAll; });
    commands.add("actLayer_HideOtherLayers", "Ctrl+Alt+H", [&doc] { doc.hideOtherLayers(); },
        [&panel] { return panel.enabled.hideOthers; });
    commands.add("actLayer_ToggleIndependentLayer", nullptr, [&doc] { doc.toggleIndependentLayer(); });
    commands.add("actLayer_IgnoreLayer", "Ctrl+Alt+I", [&doc] { doc.toggleIgnoreLayers(); });
    commands.add("actLayer_HighlightShapesOnCurrentLayer", "Ctrl+Alt+E",
        [&doc] { doc.toggleLayerHighlight(); });

    // Undo.
    commands.add("actUndo", "Ctrl+Z", [this] { FUndo.undo(); },
        [this] { return FUndo.canUndo() || FView.FRequireSnapshotRotate != 0 || FView.FRequireSnapshotScale != 0; });
    commands.add("actRedo", "Ctrl+Shift+Z", [this] { FUndo.redo(); }, [this] { return FUndo.canRedo(); });

    // Groups.
    // Grouping needs two things to join: ungrouped shapes or whole groups.
    commands.add("actCreateGroup", "Ctrl+G", [&doc] { doc.groupSelection(); }, [&doc] {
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
    commands.add("actUngroup", "Ctrl+U", [&doc] { doc.ungroupSelection(); }, [&doc] {
        const auto selected = doc.selectedShapes();
        // Any selected member of a group enables ungrouping.
        return std::any_of(selected.begin(), selected.end(), [](const THW_Path* s) { return s->FGroupID > 0; });
    });

    registerViewCommands();

    registerExportCommands();

    registerPaletteCommands();

    simulator.registerCommands();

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
