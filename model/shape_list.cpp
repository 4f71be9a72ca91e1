/*
 * Keeps the document's shapes as owned pointers in drawing order, beside a layer table spread over
 * four containers keyed by layer id: FLayers gives the panel order, FLayerDict the names, and the
 * two bool maps the visibility and independence flags. hasLayer looks only at FLayerDict, so
 * addLayer, deleteLayer, restoreLayers and copyLayersFrom change all four together, and the
 * setters refuse unknown ids. removeAt and removeWhere clear every shape's scratch before freeing
 * anything. The constructor and clearAll both leave one default layer and one print page.
 */
#include "model/shape_list.h"

#include <algorithm>
#include <climits>

#include "common/multi_lang.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Layer numbers shown to the user count from 1; widened so the largest id cannot overflow.
std::string layerNumber(int layerId)
{
    return std::to_string(static_cast<long long>(layerId) + 1);
}

}  // namespace

TShapeList::TShapeList(const TMultiLang* multiLang, std::string langId)
    : FMultiLang(multiLang), FLangID(std::move(langId))
{
    // With the layer table still empty this creates id 0, named from defaultLayerName(0), so
    // "Layer 1" when there is no translation.
    addLayer(-1, "", true);
    clearPrintPagesInfo();
}

TShapeList::~TShapeList() = default;

int TShapeList::indexOf(const THW_Path* shape) const
{
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i].get() == shape)
            return static_cast<int>(i);
    return -1;
}

int TShapeList::add(std::unique_ptr<THW_Path> shape, int layer)
{
    if (!shape)
        return -1;
    shape->FLayerID = layer;
    shapes_.push_back(std::move(shape));
    return Count() - 1;
}

void TShapeList::reserve(int count)
{
    shapes_.reserve(static_cast<std::size_t>(std::max(count, 0)));
}

void TShapeList::insert(int index, std::unique_ptr<THW_Path> shape)
{
    if (!shape)
        return;
    // Out-of-range positions are clamped rather than refused: with 3 shapes, index 7 appends at 3
    // and index -2 inserts at the front.
    index = std::clamp(index, 0, Count());
    shapes_.insert(shapes_.begin() + index, std::move(shape));
}

std::unique_ptr<THW_Path> TShapeList::extract(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    auto it = shapes_.begin() + index;
    std::unique_ptr<THW_Path> shape = std::move(*it);
    shapes_.erase(it);
    return shape;
}

void TShapeList::removeAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    clearTempParams();
    shapes_.erase(shapes_.begin() + index);
}

int TShapeList::removeWhere(const std::function<bool(const THW_Path&)>& pick)
{
    // The shapes not picked stay in front in their drawing order, and the picked ones gather at
    // the tail to be erased in one call: A B C D with B and D picked becomes A C | B D, and 2 is
    // returned.
    const auto first = std::stable_partition(shapes_.begin(), shapes_.end(),
                                             [&](const auto& shape) { return !pick(*shape); });
    const auto removed = static_cast<int>(shapes_.end() - first);
    if (removed > 0) {
        // The scratch is cleared while every shape still exists, and only when something actually
        // goes.
        clearTempParams();
        shapes_.erase(first, shapes_.end());
    }
    return removed;
}

void TShapeList::move(int from, int to)
{
    // `to` is not checked here; insert clamps it. It counts positions in the list without the
    // moved shape: for A B C, move(0, 2) extracts A to leave B C, then inserts it at 2, giving B C
    // A.
    if (from == to || from < 0 || from >= Count())
        return;
    auto shape = extract(from);
    insert(to, std::move(shape));
}

void TShapeList::clearTempParams()
{
    for (const auto& shape : shapes_)
        shape->clearTempParams();
}

std::string TShapeList::defaultLayerName(int layerId) const
{
    // With no translator, or an empty translation, the caption falls back to "Layer".
    std::string caption = FMultiLang ? FMultiLang->getTranslation(FLangID, "lblLayerCaption") : std::string();
    if (caption.empty())
        caption = "Layer";
    return caption + " " + layerNumber(layerId);
}

int TShapeList::addLayer(int layerId, const std::string& name, bool visible)
{
    std::string layerName = name;
    // A negative id asks for a new layer, one above the largest key, since the map keeps its keys
    // sorted: with ids {0, 3} the new id is 4. The given name and visibility are then replaced by
    // the default name and true.
    if (layerId < 0) {
        if (FLayerDict.empty()) {
            layerId = 0;
        } else if (FLayerDict.rbegin()->first < INT_MAX) {
            layerId = FLayerDict.rbegin()->first + 1;
        } else {
            // A file can carry the largest id; the lowest free one is then the only safe choice.
            layerId = 0;
            while (hasLayer(layerId))
                ++layerId;
        }
        layerName = defaultLayerName(layerId);
        visible = true;
    }
    // Re-adding an existing id keeps its panel position but overwrites its name and visibility and
    // resets its independence to false.
    if (!hasLayer(layerId))
        FLayers.push_back(layerId);
    FLayerDict[layerId] = layerName;
    FLayerVisible[layerId] = visible;
    FIsIndependentLayer[layerId] = false;
    return layerId;
}

void TShapeList::deleteLayer(int layerId)
{
    FLayerDict.erase(layerId);
    FLayerVisible.erase(layerId);
    FIsIndependentLayer.erase(layerId);
    // Shapes keep their FLayerID; only the table entries go.
    std::erase(FLayers, layerId);
}

void TShapeList::copyLayersFrom(const TShapeList& other)
{
    // Replaces the whole table, panel order included, so nothing of this list's own layers
    // survives.
    FLayers = other.FLayers;
    FLayerDict = other.FLayerDict;
    FLayerVisible = other.FLayerVisible;
    FIsIndependentLayer = other.FIsIndependentLayer;
}

void TShapeList::restoreLayers()
{
    // Each layer id used by a shape but missing from the panel order is appended, in order of the
    // first shape that uses it.
    for (const auto& shape : shapes_) {
        const int id = shape->FLayerID;
        if (layerIndex(id) >= 0)
            continue;
        FLayers.push_back(id);
        // Untranslated on purpose: these names come back with a file that lost its layer table.
        FLayerDict[id] = "Layer " + layerNumber(id);
        FLayerVisible[id] = true;
        FIsIndependentLayer[id] = false;
    }
}

int TShapeList::layerIndex(int layerId) const
{
    const auto it = std::find(FLayers.begin(), FLayers.end(), layerId);
    return it == FLayers.end() ? -1 : static_cast<int>(it - FLayers.begin());
}

bool TShapeList::layerHasShapes(int layerId) const
{
    return std::any_of(shapes_.begin(), shapes_.end(),
                       [layerId](const auto& shape) { return shape->FLayerID == layerId; });
}

bool TShapeList::layerVisible(int layerId) const
{
    const auto it = FLayerVisible.find(layerId);
    // Unknown ids read as hidden, and below as not independent and with an empty name.
    return it != FLayerVisible.end() && it->second;
}

void TShapeList::setLayerVisible(int layerId, bool visible)
{
    if (hasLayer(layerId))
        FLayerVisible[layerId] = visible;
}

bool TShapeList::IsIndependentLayer(int layerId) const
{
    const auto it = FIsIndependentLayer.find(layerId);
    return it != FIsIndependentLayer.end() && it->second;
}

void TShapeList::setIndependentLayer(int layerId, bool independent)
{
    if (hasLayer(layerId))
        FIsIndependentLayer[layerId] = independent;
}

std::string TShapeList::LayerName(int layerId) const
{
    const auto it = FLayerDict.find(layerId);
    return it == FLayerDict.end() ? std::string() : it->second;
}

void TShapeList::setLayerName(int layerId, const std::string& name)
{
    if (hasLayer(layerId))
        FLayerDict[layerId] = name;
}

void TShapeList::clearAll()
{
    shapes_.clear();
    FLayers.clear();
    FLayerDict.clear();
    FLayerVisible.clear();
    FIsIndependentLayer.clear();
    // The containers are emptied first, so the default layer gets id 0 again.
    addLayer(-1, "", true);
    clearPrintPagesInfo();
    FIsChanged = false;
    FLastChangeTime = FLastSavedTime = FLastOperatedTime = TDateTime{};
}

void TShapeList::clearPrintPagesInfo()
{
    // Exactly one page is left, printing, with scale position 0 and no offset; the three lists
    // stay the same length.
    FPrintScalePos = {0};
    FPrintTarget = {true};
    FPrintOffset = {TPointF(0, 0)};
}

std::unique_ptr<TShapeList> TShapeList::clone() const
{
    // The constructor's default layer is overwritten by copyLayersFrom below.
    auto copy = std::make_unique<TShapeList>(FMultiLang, FLangID);
    copy->shapes_.reserve(shapes_.size());
    for (const auto& shape : shapes_)
        copy->shapes_.push_back(shape->createCopy());
    copy->copyLayersFrom(*this);
    copy->FPrintScalePos = FPrintScalePos;
    copy->FPrintTarget = FPrintTarget;
    copy->FPrintOffset = FPrintOffset;
    copy->FIsChanged = FIsChanged;
    copy->FLastChangeTime = FLastChangeTime;
    copy->FLastSavedTime = FLastSavedTime;
    copy->FLastOperatedTime = FLastOperatedTime;
    return copy;
}

}  // namespace hw
