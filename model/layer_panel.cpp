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

TLayerCommandStates layerCommandStates(int selectedIndex, int layerCount)
{
    const bool selected = selectedIndex >= 0 && selectedIndex < layerCount;
    const bool several = layerCount >= 2;
    TLayerCommandStates s;
    s.actLayer_MoveUp = selected && selectedIndex > 0 && several;
    s.actLayer_MoveDown = selected && selectedIndex < layerCount - 1;
    s.actLayer_MergeIntoBelow = s.actLayer_MoveDown;
    s.actLayer_FlattenAllLayers = several;
    s.actLayer_DeleteLayer = several;
    s.actLayer_HideOtherLayers = several;
    s.actLayer_ShowAllLayers = several;
    return s;
}

void TDocumentController::rebuildLayerPanel()
{
    if (PathList->FLayers.empty())
        PathList->addLayer(-1, "", true);
    lbLayers = layerPanelItems(*PathList, FActiveLayer);
    if (lbLayers.itemIndex < 0) {
        // The active layer is gone: fall back to the last visible layer, else the first one.
        int chosen = 0;
        for (int i = lbLayers.count() - 1; i >= 0; --i) {
            if (lbLayers.items[static_cast<size_t>(i)].checked) {
                chosen = i;
                break;
            }
        }
        lbLayers.itemIndex = chosen;
        FActiveLayer = FOldActiveLayer = lbLayers.items[static_cast<size_t>(chosen)].tag;
    }
    updateLayerCommandStates();
}

void TDocumentController::updateLayerCommandStates()
{
    lbLayers.enabled = layerCommandStates(lbLayers.itemIndex, lbLayers.count());
}

void TDocumentController::lbLayersChange(int index, bool byMouse)
{
    if (index < 0 || index >= lbLayers.count())
        return;
    const int layer = lbLayers.items[static_cast<size_t>(index)].tag;
    if (!byMouse)
        FOldActiveLayer = FActiveLayer;
    if (FIsLayerMoveMode) {
        FIsLayerMoveMode = false;
        if (moveShapesToLayer(selectedShapes(), layer, true))
            commit();
    }
    FActiveLayer = layer;
    if (byMouse)
        FOldActiveLayer = layer;
    lbLayers.itemIndex = index;
    deselectAll();
    updateLayerCommandStates();
    repaint();
}

void TDocumentController::lbLayersCheck(int index, bool checked)
{
    if (index < 0 || index >= lbLayers.count())
        return;
    TLayerPanelItem& item = lbLayers.items[static_cast<size_t>(index)];
    item.checked = checked;
    if (PathList->hasLayer(item.tag) && PathList->layerVisible(item.tag) != checked) {
        PathList->setLayerVisible(item.tag, checked);
        commit();
    }
    // The click may have selected the item; the layer being edited stays what it was.
    if (PathList->hasLayer(FOldActiveLayer))
        FActiveLayer = FOldActiveLayer;
    const int active = lbLayers.indexOfLayer(FActiveLayer);
    if (active >= 0)
        lbLayers.itemIndex = active;
    updateLayerCommandStates();
    repaint();
}

void TDocumentController::lbLayersDblClick(int index)
{
    if (index < 0 || index >= lbLayers.count())
        return;
    const int layer = lbLayers.items[static_cast<size_t>(index)].tag;
    const bool allVisible = std::all_of(PathList->FLayers.begin(), PathList->FLayers.end(),
                                        [this](int id) { return PathList->layerVisible(id); });
    for (int id : PathList->FLayers)
        PathList->setLayerVisible(id, id == layer || allVisible);
    rebuildLayerPanel();
    repaint();
}

}  // namespace hw
