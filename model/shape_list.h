#pragma once
// The document: shapes in drawing order, the layer table, the print-page table and the change
// times. The live list owns its shapes.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class THW_Path;
class TMultiLang;

// Change times of the document; a default-constructed value (the epoch) means "never".
using TDateTime = std::chrono::system_clock::time_point;

// Project files store a print page's offset in pixels of the print preview; they are taken as
// pixels of a preview at 4 pixels a millimetre (about a screen's 100 dpi), so that a page keeps
// its place whatever window set it. A power of two: reading and writing back is exact.
inline constexpr float kPrintOffsetPixelsPerMm = 4.0f;

class TShapeList {
public:
    // Empty list with one default layer. `multiLang` (not owned, may be null) names new layers.
    explicit TShapeList(const TMultiLang* multiLang = nullptr, std::string langId = "en");
    ~TShapeList();
    TShapeList(const TShapeList&) = delete;
    TShapeList& operator=(const TShapeList&) = delete;

    // Shapes, in drawing order.
    int Count() const { return static_cast<int>(shapes_.size()); }
    // Room for `count` shapes, for adding many at once.
    void reserve(int count);
    bool isEmpty() const { return shapes_.empty(); }
    THW_Path* operator[](int i) const { return shapes_[static_cast<size_t>(i)].get(); }
    THW_Path* at(int i) const { return shapes_.at(static_cast<size_t>(i)).get(); }
    auto begin() const { return shapes_.begin(); }
    auto end() const { return shapes_.end(); }
    int indexOf(const THW_Path* shape) const;

    // Sets the shape's layer and appends it; returns its index.
    int add(std::unique_ptr<THW_Path> shape, int layer);
    // Inserts at `index` without touching the shape's layer.
    void insert(int index, std::unique_ptr<THW_Path> shape);
    // Takes the shape out of the list and hands it to the caller.
    std::unique_ptr<THW_Path> extract(int index);
    // Removes and frees the shape.
    void removeAt(int index);
    // Removes and frees every shape the predicate picks, in one pass; returns how many.
    int removeWhere(const std::function<bool(const THW_Path&)>& pick);
    // Reorders shapes (stacking order commands).
    void move(int from, int to);
    // Exchanges the whole list with `shapes`: undo and redo put back most of the shapes they
    // take out.
    void swapShapes(std::vector<std::unique_ptr<THW_Path>>& shapes) { shapes_.swap(shapes); }
    // Drops the stitching tools' scratch of every shape; it may point at a shape about to go.
    void clearTempParams();

    // Layers.
    int addLayer(int layerId, const std::string& name, bool visible);
    void deleteLayer(int layerId);
    void copyLayersFrom(const TShapeList& other);
    void restoreLayers();
    bool hasLayer(int layerId) const { return FLayerDict.count(layerId) != 0; }
    // Position in the panel order, -1 for an unknown id.
    int layerIndex(int layerId) const;
    bool layerHasShapes(int layerId) const;
    bool layerVisible(int layerId) const;
    void setLayerVisible(int layerId, bool visible);
    bool IsIndependentLayer(int layerId) const;
    void setIndependentLayer(int layerId, bool independent);
    std::string LayerName(int layerId) const;
    void setLayerName(int layerId, const std::string& name);
    std::string defaultLayerName(int layerId) const;

    void clearAll();
    void clearPrintPagesInfo();

    // Deep copy of the shapes (through createCopy), layers, print pages and change fields.
    std::unique_ptr<TShapeList> clone() const;

    std::map<int, std::string> FLayerDict;
    std::vector<int> FLayers;
    std::map<int, bool> FLayerVisible;
    std::map<int, bool> FIsIndependentLayer;
    const TMultiLang* FMultiLang = nullptr;
    std::string FLangID;
    // The print pages, one entry each in the three lists: where each page's scales go, whether
    // it prints, and its print area's offset from the print boundary's top-left in drawing mm.
    // (Project files keep the offset in preview pixels: kPrintOffsetPixelsPerMm.)
    std::vector<int> FPrintScalePos;
    std::vector<bool> FPrintTarget;
    std::vector<TPointF> FPrintOffset;
    bool FIsChanged = false;
    TDateTime FLastChangeTime{};
    TDateTime FLastSavedTime{};
    TDateTime FLastOperatedTime{};

private:
    std::vector<std::unique_ptr<THW_Path>> shapes_;
};

}  // namespace hw
