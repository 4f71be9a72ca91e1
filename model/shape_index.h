#pragma once
// Grids over the footprints of a shape list's shapes, so that "which shapes come near this one"
// costs about the number of neighbours instead of the number of shapes. The finest grid suits
// the typical shape; a shape too large for it goes into a coarser one (each eight times
// coarser), so that a few thousand long seam lines among a hundred thousand holes are not
// looked at by every query.
//
// The index follows the list by identity (address and instance serial, as a freed shape's
// address may be taken by a new one): each sync notices shapes appended, removed, replaced or
// reordered. It cannot see a shape change in place, so an editor brackets every change of a
// shape with markChanging (before) and refresh (after); until refreshed, a changing shape's
// footprint is read again at every sync. invalidate() forgets everything, for when the whole
// list is replaced.

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class THW_Path;
class TShapeList;

class ShapeIndex {
public:
    // The rectangle a shape can reach (normalised); nullopt places it everywhere, which is how
    // a shape with non-finite coordinates is kept from being missed.
    using Footprint = std::function<std::optional<TRectF>(THW_Path&)>;

    // Shapes that ever pair with others; only they set the cell size, so that a pattern of
    // thousands of tiny stitching holes does not shrink the cells until every seam line is
    // too long for them.
    using SizesCells = std::function<bool(const THW_Path&)>;

    explicit ShapeIndex(Footprint footprint, SizesCells sizesCells = {});

    void invalidate();
    // Brings the index in step with the list; rebuilds when it was made for another list, was
    // invalidated, or the list has grown or shrunk so much that the cell size no longer fits.
    void sync(const TShapeList& shapes);
    void rebuild(const TShapeList& shapes);
    void markChanging(const THW_Path* shape);
    // Reads the shape's footprint now (it must be in the synced list) and ends markChanging.
    void refresh(THW_Path* shape);

    // Positions in the synced list, ascending, of the shapes whose footprint comes within
    // `margin` of `area`; every position when `area` is nullopt.
    void query(const std::optional<TRectF>& area, float margin, std::vector<int>& positions);

    std::optional<TRectF> footprintOf(THW_Path& shape) const { return footprint_(shape); }

private:
    struct Slot {
        THW_Path* shape = nullptr;
        std::uint64_t serial = 0;  // the shape's instanceSerial
        TRectF rect;
        bool everywhere = false;
        bool wide = false;  // in wide_ instead of in a grid
        std::uint8_t level = 0;  // the grid it is in
        int position = 0;
        std::int32_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        std::uint32_t seen = 0;
    };

    int addSlot(THW_Path* shape, int position);
    void dropSlot(int slot);
    void place(int slot);
    void unplace(int slot);
    void reconcile(const TShapeList& shapes);
    std::int32_t cellOf(float v, int level) const;

    Footprint footprint_;
    SizesCells sizesCells_;
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::unordered_map<const THW_Path*, int> slotOf_;
    // Grid level by level, cell size cellSize_ * 8^level.
    std::vector<std::unordered_map<std::uint64_t, std::vector<int>>> grids_;
    std::vector<int> wide_;
    struct Known {
        const THW_Path* shape;
        std::uint64_t serial;
        bool is(const THW_Path* s) const;
    };
    std::vector<Known> order_;
    std::unordered_set<const THW_Path*> changing_;
    const TShapeList* list_ = nullptr;
    float cellSize_ = 10.0f;
    size_t builtFor_ = 0;
    std::uint32_t stamp_ = 0;
    bool valid_ = false;
};

}  // namespace hw
