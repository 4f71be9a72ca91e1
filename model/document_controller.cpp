/*
 * Implements the editor's document operations on the owned shape list: construction with the first
 * layer active, translation, the shared id counter, adding shapes, selection, clearing, layer
 * opacity and activation, and moving shapes between layers. Every addition goes through
 * appendShape, which gives the id, picks the layer and invalidates the group's cached boundary;
 * addShape and addShapes then add the intersections. The editor hears of changes only through the
 * onCommit, onRepaint and onRegenerateMandala hooks, each skipped while unset.
 */
#include "model/document_controller.h"

#include <algorithm>
#include <set>

#include "common/multi_lang.h"
#include "model/hw_path.h"

namespace hw {

TDocumentController::TDocumentController(const TMultiLang* multiLang, std::string langId)
    : PathList(std::make_unique<TShapeList>(multiLang, langId)), FMultiLang(multiLang), FLangID(std::move(langId))
{
    // Relies on the new shape list having at least one layer; that first layer is both active and
    // the place a panel check-box click returns to.
    FActiveLayer = FOldActiveLayer = PathList->FLayers.front();
    rebuildLayerPanel();
}

TDocumentController::~TDocumentController() = default;

std::string TDocumentController::translate(std::string_view key) const
{
    std::string text = FMultiLang ? FMultiLang->getTranslation(FLangID, key) : std::string();
    // A missing phrase still has to say something; the key is better than an empty dialog.
    return text.empty() ? std::string(key) : text;
}

void TDocumentController::setLanguage(std::string langId)
{
    FLangID = std::move(langId);
    // The shape list was given its own copy of the language id at construction, so it has to be
    // updated here as well.
    PathList->FLangID = FLangID;
}

void TDocumentController::setIdCounterFromDocument()
{
    int highest = 0;
    // Example: shapes with ids 5 and 7, group 12 and no mandala give 12, so the next newId()
    // returns 13 and cannot collide with any of them.
    for (const auto& shape : *PathList)
        highest = std::max({highest, shape->FID, shape->FGroupID, shape->FMandalaID});
    FLastID = highest;
}

void TDocumentController::commit()
{
    if (onCommit)
        onCommit();
}

void TDocumentController::repaint()
{
    if (onRepaint)
        onRepaint();
}

THW_Path* TDocumentController::appendShape(std::unique_ptr<THW_Path> shape, std::optional<int> layer)
{
    // Only a negative id counts as missing; 0 and positive ids are kept as they are.
    if (shape->FID < 0)
        shape->updateId(newId());
    THW_Path* added = shape.get();
    PathList->add(std::move(shape), layer.value_or(FActiveLayer));
    // A new member changes its group's boundary, so the cached union for that group is stale.
    if (added->FGroupID != 0)
        invalidateGroup(added->FGroupID);
    return added;
}

THW_Path* TDocumentController::addShape(std::unique_ptr<THW_Path> shape)
{
    // A null shape is rejected before any id is used up.
    if (!shape)
        return nullptr;
    THW_Path* added = appendShape(std::move(shape));
    FIntersections.addIntersectionsOf(added, *PathList);
    return added;
}

std::vector<THW_Path*> TDocumentController::addShapes(std::vector<std::unique_ptr<THW_Path>> shapes)
{
    std::vector<THW_Path*> added;
    added.reserve(shapes.size());
    // Null entries are skipped, so the result keeps input order but can be shorter than the input.
    for (auto& shape : shapes)
        if (shape)
            added.push_back(appendShape(std::move(shape)));
    FIntersections.addIntersectionsOf(added, *PathList);
    return added;
}

std::vector<THW_Path*> TDocumentController::selectedShapes() const
{
    std::vector<THW_Path*> result;
    for (const auto& shape : *PathList)
        if (shape->FSelected)
            result.push_back(shape.get());
    return result;
}

void TDocumentController::deselectAll()
{
    for (const auto& shape : *PathList)
        shape->FSelected = false;
}

void TDocumentController::clearAll()
{
    // The intersections point into the shapes, so they are dropped before the shapes are freed.
    FIntersections.Clear();
    PathList->clearAll();
    FGroupBoundary.clear();
    FIsLayerMoveMode = false;
    FActiveLayer = FOldActiveLayer = PathList->FLayers.front();
    rebuildLayerPanel();
    repaint();
}

float TDocumentController::layerOpacity(const THW_Path& shape, bool printingOrPreviewing) const
{
    if (printingOrPreviewing || FNoLayerHighlight || FIgnoreLayer || shape.FLayerID == FActiveLayer)
        return 1.0f;
    return kInactiveLayerOpacity;
}

void TDocumentController::activateLayer(int layerId)
{
    if (!PathList->hasLayer(layerId))
        return;
    // Only a real change of layer drops the selection; activating the already active layer keeps
    // it.
    if (layerId != FActiveLayer)
        deselectAll();
    FActiveLayer = FOldActiveLayer = layerId;
    rebuildLayerPanel();
}

void TDocumentController::recalcAllIntersections()
{
    FIntersections.recomputeAll(*PathList);
    commit();
}

int TDocumentController::layerBelowActive() const
{
    const int pos = PathList->layerIndex(FActiveLayer);
    // A negative position means the active layer is not in the list. Example: three layers with
    // the active one at position 2 gives 2 + 1 >= 3, so -1.
    if (pos < 0 || pos + 1 >= static_cast<int>(PathList->FLayers.size()))
        return -1;
    return PathList->FLayers[static_cast<size_t>(pos) + 1];
}

std::vector<THW_Path*> TDocumentController::withWholeMandalas(const std::vector<THW_Path*>& shapes) const
{
    std::set<const THW_Path*> picked(shapes.begin(), shapes.end());
    std::set<int> mandalas;
    for (const THW_Path* s : shapes)
        if (s->FMandalaID != 0)
            mandalas.insert(s->FMandalaID);
    std::vector<THW_Path*> result;
    // Going through the document rather than the input gives document order and lists a shape
    // given twice only once; mandala id 0 means no mandala.
    for (const auto& shape : *PathList)
        if (picked.count(shape.get()) != 0 || (shape->FMandalaID != 0 && mandalas.count(shape->FMandalaID) != 0))
            result.push_back(shape.get());
    return result;
}

bool TDocumentController::moveShapesToLayer(const std::vector<THW_Path*>& shapes, int layerId,
                                            bool regenerateMandalas)
{
    if (!PathList->hasLayer(layerId))
        return false;
    std::vector<THW_Path*> moving;
    for (THW_Path* s : withWholeMandalas(shapes))
        if (s->FLayerID != layerId)
            moving.push_back(s);
    // When every shape is already on the target layer, nothing changes and false is returned.
    if (moving.empty())
        return false;

    // All layers change before any intersection is added, so pairs of moved shapes see both
    // shapes where they end up.
    for (THW_Path* s : moving)
        FIntersections.removeIntersectionsOf(s);
    std::vector<int> mandalas;
    for (THW_Path* s : moving) {
        s->FLayerID = layerId;
        if (s->FGroupID != 0)
            invalidateGroup(s->FGroupID);
        // Each mandala is recorded once, in the order it is first met.
        if (s->FMandalaID != 0 && std::find(mandalas.begin(), mandalas.end(), s->FMandalaID) == mandalas.end())
            mandalas.push_back(s->FMandalaID);
    }
    for (THW_Path* s : moving)
        FIntersections.addIntersectionsOf(s, *PathList);
    // Regeneration runs after the intersections are redone. This method itself neither commits nor
    // repaints.
    if (regenerateMandalas && onRegenerateMandala)
        for (int id : mandalas)
            onRegenerateMandala(id);
    return true;
}

}  // namespace hw
