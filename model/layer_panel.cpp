/*
 * Turns the shape list's layers into the panel model and keeps the controller's active layer, the
 * panel selection and the command states in step. rebuildLayerPanel regenerates every item through
 * layerPanelItems, then derives the enabled commands from the selected row and the row count. The
 * row handlers react to choosing, checking and isolating a row. FOldActiveLayer holds the layer
 * being edited, so a checkbox click that also selects its row hands the active layer back to it.
 */
#include "model/layer_panel.h"

#include <algorithm>

#include "model/document_controller.h"
#include "model/shape_list.h"

namespace hw {

int TLayerPanel::indexOfLayer(int layerId) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].tag == layerId)
            return static_cast<int>(i);
    return -1;
}

int TLayerPanel::selectedLayer() const
{
    if (itemIndex < 0 || itemIndex >= count())
        return -1;
    return items[static_cast<size_t>(itemIndex)].tag;
}

std::string decoratedLayerName(const std::string& name, bool independent)
{
    return independent ? "** " + name + " **" : name;
}

TLayerPanel layerPanelItems(const TShapeList& shapes, int activeLayer)
{
    TLayerPanel panel;
    for (int id : shapes.FLayers) {
        TLayerPanelItem item;
        item.decorated = shapes.IsIndependentLayer(id);
        item.text = decoratedLayerName(shapes.LayerName(id), item.decorated);
        item.color = item.decorated ? kIndependentLayerColor : 0;
        item.checked = shapes.layerVisible(id);
        item.tag = id;
        if (id == activeLayer && panel.itemIndex < 0)
            panel.itemIndex = panel.count();
        panel.items.push_back(std::move(item));
    }
    return panel;
}

// With three rows and the first selected, moveUp is false while moveDown and mergeIntoBelow are
// true; with one row every state is false, as moveDown needs an index below count - 1 = 0.
TLayerCommandStates layerCommandStates(int selectedIndex, int layerCount)
{
    const bool selected = selectedIndex >= 0 && selectedIndex < layerCount;
    const bool several = layerCount >= 2;
    TLayerCommandStates s;
    s.moveUp = selected && selectedIndex > 0 && several;
    s.moveDown = selected && selectedIndex < layerCount - 1;
    s.mergeIntoBelow = s.moveDown;
    s.flatten = several;
    s.deleteLayer = several;
    s.hideOthers = several;
    s.showAll = several;
    return s;
}

void TDocumentController::rebuildLayerPanel()
{
    // An empty list gets a layer first, so the fallback below always has an item at index 0.
    if (PathList->FLayers.empty())
        PathList->addLayer(-1, "", true);
    layerPanel = layerPanelItems(*PathList, FActiveLayer);
    if (layerPanel.itemIndex < 0) {
        // The active layer is gone: fall back to the last visible layer, else the first one.
        int chosen = 0;
        // Scans from the last row up: for [A visible, B hidden, C hidden] it picks A at 0, and
        // with every row hidden chosen stays 0.
        for (int i = layerPanel.count() - 1; i >= 0; --i) {
            if (layerPanel.items[static_cast<size_t>(i)].checked) {
                chosen = i;
                break;
            }
        }
        layerPanel.itemIndex = chosen;
        FActiveLayer = FOldActiveLayer = layerPanel.items[static_cast<size_t>(chosen)].tag;
    }
    updateLayerCommandStates();
}

void TDocumentController::updateLayerCommandStates()
{
    layerPanel.enabled = layerCommandStates(layerPanel.itemIndex, layerPanel.count());
}

void TDocumentController::layerRowChosen(int index, bool byMouse)
{
    if (index < 0 || index >= layerPanel.count())
        return;
    const int layer = layerPanel.items[static_cast<size_t>(index)].tag;
    // By keyboard the layer left behind is remembered; by mouse the chosen layer itself becomes
    // what layerRowChecked restores.
    if (!byMouse)
        FOldActiveLayer = FActiveLayer;
    // The move reads the selection, so it must come before deselectAll clears it.
    if (FIsLayerMoveMode) {
        FIsLayerMoveMode = false;
        if (moveShapesToLayer(selectedShapes(), layer, true))
            commit();
    }
    FActiveLayer = layer;
    if (byMouse)
        FOldActiveLayer = layer;
    layerPanel.itemIndex = index;
    deselectAll();
    updateLayerCommandStates();
    repaint();
}

void TDocumentController::layerRowChecked(int index, bool checked)
{
    if (index < 0 || index >= layerPanel.count())
        return;
    TLayerPanelItem& item = layerPanel.items[static_cast<size_t>(index)];
    item.checked = checked;
    // item.checked follows the click at once, but a commit happens only when an existing layer's
    // visibility really changes.
    if (PathList->hasLayer(item.tag) && PathList->layerVisible(item.tag) != checked) {
        PathList->setLayerVisible(item.tag, checked);
        commit();
    }
    // The click may have selected the item; the layer being edited stays what it was.
    if (PathList->hasLayer(FOldActiveLayer))
        FActiveLayer = FOldActiveLayer;
    const int active = layerPanel.indexOfLayer(FActiveLayer);
    if (active >= 0)
        layerPanel.itemIndex = active;
    updateLayerCommandStates();
    repaint();
}

void TDocumentController::isolateLayerRow(int index)
{
    if (index < 0 || index >= layerPanel.count())
        return;
    const int layer = layerPanel.items[static_cast<size_t>(index)].tag;
    // Taken before the loop changes any visibility: when every layer was visible, all are set
    // visible again; otherwise only the chosen layer stays visible.
    const bool allVisible = std::all_of(PathList->FLayers.begin(), PathList->FLayers.end(),
                                        [this](int id) { return PathList->layerVisible(id); });
    for (int id : PathList->FLayers)
        PathList->setLayerVisible(id, id == layer || allVisible);
    rebuildLayerPanel();
    repaint();
}

}  // namespace hw
