// The layer commands of the layer panel, its menu and the canvas context menu.

#include <algorithm>
#include <map>

#include "model/document_controller.h"
#include "model/hw_path.h"

namespace hw {

// The new layer goes right after the active layer in FLayers. For [A,B,C] with A active, addLayer
// gives [A,B,C,D]; pos 0 passes 0 + 2 < 4, so D is popped and inserted at 1, giving [A,D,B,C].
// With C active, 2 + 2 < 4 fails and D stays last, which is already just after C.
void TDocumentController::addLayer()
{
    const int id = PathList->addLayer(-1, "", true);
    // addLayer appended it; it belongs just below the active layer.
    std::vector<int>& layers = PathList->FLayers;
    const int pos = PathList->layerIndex(FActiveLayer);
    if (pos >= 0 && pos + 2 < static_cast<int>(layers.size())) {
        layers.pop_back();
        layers.insert(layers.begin() + pos + 1, id);
    }
    rebuildLayerPanel();
    commit();
    repaint();
}

// Deletion needs at least two layers and an active layer found in FLayers; the question is set
// only when that layer holds shapes, so an empty layer goes without asking.
TDocumentController::TLayerDeletion TDocumentController::layerDeletion() const
{
    TLayerDeletion deletion;
    if (PathList->FLayers.size() < 2 || PathList->layerIndex(FActiveLayer) < 0)
        return deletion;
    deletion.possible = true;
    if (PathList->layerHasShapes(FActiveLayer))
        deletion.question = translate("confirmDeleteLayer");
    return deletion;
}

void TDocumentController::deleteActiveLayer()
{
    if (!layerDeletion().possible)
        return;
    const int layer = FActiveLayer;
    const int pos = PathList->layerIndex(layer);

    // Each shape's records go before the shapes are freed, since removeIntersectionsOf must see a
    // shape before it leaves the document.
    for (const auto& shape : *PathList) {
        if (shape->FLayerID != layer)
            continue;
        FIntersections.removeIntersectionsOf(shape.get());
        if (shape->FGroupID != 0)
            invalidateGroup(shape->FGroupID);
    }
    PathList->removeWhere([layer](const THW_Path& s) { return s.FLayerID == layer; });
    PathList->deleteLayer(layer);

    // Picks the layer that took the deleted one's place, or the new last one: in [A,B,C], deleting
    // C (pos 2) leaves size 2 and picks index 1, B; deleting A picks index 0, B. layerDeletion
    // ensured two layers, so one is always left to pick.
    const int next = std::min(pos, static_cast<int>(PathList->FLayers.size()) - 1);
    activateLayer(PathList->FLayers[static_cast<size_t>(next)]);
    commit();
    repaint();
}

TDocumentController::TLayerRename TDocumentController::layerRename() const
{
    return {translate("CaptionLayerChangeName"), translate("QLayerChangeName"), PathList->LayerName(FActiveLayer)};
}

void TDocumentController::renameActiveLayer(const std::optional<std::string>& name)
{
    // A cancelled dialog, an empty name or an unchanged one leaves the document as it is, with no
    // commit.
    if (!name || name->empty() || *name == PathList->LayerName(FActiveLayer) || !PathList->hasLayer(FActiveLayer))
        return;
    PathList->setLayerName(FActiveLayer, *name);
    rebuildLayerPanel();
    commit();
    repaint();
}

// Works on the row selected in the panel, not on FActiveLayer; offset -1 swaps with the row above,
// +1 with the row below, and a swap past either end does nothing.
void TDocumentController::swapLayerWithNeighbour(int offset)
{
    const int pos = PathList->layerIndex(layerPanel.selectedLayer());
    const int other = pos + offset;
    const int count = static_cast<int>(PathList->FLayers.size());
    if (pos < 0 || other < 0 || other >= count)
        return;
    std::swap(PathList->FLayers[static_cast<size_t>(pos)], PathList->FLayers[static_cast<size_t>(other)]);
    rebuildLayerPanel();
    commit();
    repaint();
}

void TDocumentController::moveActiveLayerUp()
{
    swapLayerWithNeighbour(-1);
}

void TDocumentController::moveActiveLayerDown()
{
    swapLayerWithNeighbour(+1);
}

void TDocumentController::mergeActiveLayerIntoBelow()
{
    const int pos = PathList->layerIndex(layerPanel.selectedLayer());
    if (pos < 0 || pos + 1 >= static_cast<int>(PathList->FLayers.size()))
        return;
    const int below = PathList->FLayers[static_cast<size_t>(pos) + 1];
    // Returns when the row below is the active layer, which receives the shapes and so must not be
    // the layer deleted afterwards.
    if (below == FActiveLayer || !PathList->hasLayer(FActiveLayer))
        return;
    std::vector<THW_Path*> shapes;
    for (const auto& shape : *PathList)
        if (shape->FLayerID == below)
            shapes.push_back(shape.get());
    moveShapesToLayer(shapes, FActiveLayer, false);
    PathList->deleteLayer(below);
    rebuildLayerPanel();
    commit();
    repaint();
}

void TDocumentController::flattenLayers()
{
    if (PathList->FLayers.size() < 2)
        return;
    const int first = PathList->FLayers.front();
    std::vector<THW_Path*> shapes;
    for (const auto& shape : *PathList)
        if (shape->FLayerID != first)
            shapes.push_back(shape.get());
    moveShapesToLayer(shapes, first, false);
    // The ids are copied first because deleteLayer changes FLayers while the loop walks it.
    const std::vector<int> others(PathList->FLayers.begin() + 1, PathList->FLayers.end());
    for (int id : others)
        PathList->deleteLayer(id);
    activateLayer(first);
    commit();
    repaint();
}

void TDocumentController::duplicateSelectionOnLayerBelow()
{
    const int below = layerBelowActive();
    const std::vector<THW_Path*> selected = selectedShapes();
    if (below < 0 || selected.empty())
        return;
    // The copies lie exactly on their originals; an independent layer keeps them from meeting.
    PathList->setIndependentLayer(below, true);

    std::map<int, int> newIds, newGroups, newMandalas;
    // Each old group or mandala id maps to one new id made on first sight: two originals in group
    // 7 both get the id created for the first, so their copies form one group of their own.
    const auto renumbered = [this](std::map<int, int>& ids, int old) {
        const auto [it, fresh] = ids.try_emplace(old, 0);
        if (fresh)
            it->second = newId();
        return it->second;
    };
    std::vector<THW_Path*> copies;
    for (THW_Path* original : withWholeMandalas(selected)) {
        auto copy = original->createCopy();
        copy->updateId(newId());
        newIds[original->FID] = copy->FID;
        if (original->FGroupID != 0)
            copy->FGroupID = renumbered(newGroups, original->FGroupID);
        if (original->FMandalaID != 0)
            copy->FMandalaID = renumbered(newMandalas, original->FMandalaID);
        copy->FSelected = false;
        copies.push_back(copy.get());
        PathList->add(std::move(copy), below);
    }
    // A copied hole keeps its row among the copies; a link back into the original row would
    // tie the two rows together.
    const auto relinked = [&newIds](int oldId) {
        const auto it = newIds.find(oldId);
        return it == newIds.end() ? -1 : it->second;
    };
    // A second pass, since a stitch link may name an original copied later in the loop, and newIds
    // is complete only once every copy exists; a link to a shape that was not copied becomes -1.
    for (THW_Path* copy : copies) {
        if (copy->FPrevStitchID != -1)
            copy->FPrevStitchID = relinked(copy->FPrevStitchID);
        if (copy->FNextStitchID != -1)
            copy->FNextStitchID = relinked(copy->FNextStitchID);
    }
    if (onRegenerateMandala)
        for (const auto& [old, fresh] : newMandalas)
            onRegenerateMandala(fresh);

    rebuildLayerPanel();
    // A full recomputation, as the copies are new shapes and the layer has just become
    // independent.
    recalcAllIntersections();
    activateLayer(below);
    repaint();
}

void TDocumentController::moveSelectionToLayerBelow()
{
    const int below = layerBelowActive();
    // When moveShapesToLayer reports false nothing is committed and the active layer stays.
    if (below < 0 || !moveShapesToLayer(selectedShapes(), below, true))
        return;
    commit();
    activateLayer(below);
    repaint();
}

void TDocumentController::startLayerMove()
{
    // The mode lasts until the next row chosen in the panel, which then receives the selection in
    // layerRowChosen.
    FIsLayerMoveMode = true;
    repaint();
}

void TDocumentController::showAllLayers()
{
    for (int id : PathList->FLayers)
        PathList->setLayerVisible(id, true);
    rebuildLayerPanel();
    repaint();
}

void TDocumentController::hideOtherLayers()
{
    for (int id : PathList->FLayers)
        PathList->setLayerVisible(id, id == FActiveLayer);
    rebuildLayerPanel();
    repaint();
}

void TDocumentController::toggleIndependentLayer()
{
    // The panel's selected row comes first, the active layer when no row is selected.
    int layer = layerPanel.selectedLayer();
    if (layer < 0)
        layer = FActiveLayer;
    if (!PathList->hasLayer(layer))
        return;
    PathList->setIndependentLayer(layer, !PathList->IsIndependentLayer(layer));
    rebuildLayerPanel();
    // Recomputed over all shapes, since independence changes which pairs are measured at all.
    recalcAllIntersections();
    repaint();
}

void TDocumentController::activateLayerOfShape(const THW_Path* shapeUnderMouse)
{
    if (!shapeUnderMouse || PathList->indexOf(shapeUnderMouse) < 0)
        return;
    if (!PathList->hasLayer(shapeUnderMouse->FLayerID) || shapeUnderMouse->FLayerID == FActiveLayer)
        return;
    activateLayer(shapeUnderMouse->FLayerID);
    repaint();
}

void TDocumentController::toggleIgnoreLayers()
{
    FIgnoreLayer = !FIgnoreLayer;
    repaint();
}

void TDocumentController::toggleLayerHighlight()
{
    FNoLayerHighlight = !FNoLayerHighlight;
    repaint();
}

}  // namespace hw
