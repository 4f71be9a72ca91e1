/*
 * Keeps shapes in hashed grids of square cells, keyed by packed cell coordinates, one grid per
 * level of coarseness, plus a wide list for shapes that fit no grid or have no footprint. Each
 * shape owns a slot that holds its rectangle and the cell range it was placed in; slotOf_ maps a
 * shape to its slot, and freed slots are reused. rebuild picks the cell size and fills everything,
 * sync then appends, reconciles or re-places changing shapes cheaply, and query gathers slots from
 * the cells an area covers, checks each rectangle and returns sorted list positions.
 */
#include "model/shape_index.h"

#include <algorithm>
#include <cmath>

#include "model/hw_path.h"
#include "model/shape_list.h"

namespace hw {

namespace {

// A shape over more cells than this goes into the next coarser grid.
constexpr std::int64_t kMaxCellsPerShape = 16;
// Each grid's cells are this many times as wide as the one before. Past the last grid, a shape
// (as wide as a million typical ones) is checked by every query.
constexpr int kLevels = 7;
// Level l's cells are cellSize_ * 8^l wide: with cellSize_ 10, level 1 cells are 80 wide and level
// 6 cells 2,621,440.
constexpr double kLevelScale[kLevels] = {1, 8, 64, 512, 4096, 32768, 262144};
// Cell coordinates are clamped so that far-out (but finite) coordinates still map monotonically.
constexpr double kCellLimit = 1e9;
// A median-based cell size never drops below this.
constexpr float kMinCellSize = 1.0f;
// Used when no shape sizes the cells, or when the median gives a non-finite size.
constexpr float kDefaultCellSize = 10.0f;

// Each coordinate is taken as unsigned 32 bits, so negative cells still get keys distinct from
// positive ones.
std::uint64_t cellKey(std::int32_t cx, std::int32_t cy)
{
    return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint32_t(cy);
}

// Edges count, so rectangles that only touch overlap.
bool overlaps(const TRectF& a, const TRectF& b)
{
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

ShapeIndex::ShapeIndex(Footprint footprint, SizesCells sizesCells)
    : footprint_(std::move(footprint)), sizesCells_(std::move(sizesCells))
{
}

// Both must match, as a reused address with another serial is a different shape.
bool ShapeIndex::Known::is(const THW_Path* s) const
{
    return shape == s && serial == s->instanceSerial();
}

void ShapeIndex::invalidate()
{
    valid_ = false;
}

std::int32_t ShapeIndex::cellOf(float v, int level) const
{
    // Floor rather than truncation, so -5 with size 80 gives cell -1, not 0; clamping to ±1e9
    // keeps the result inside int32.
    const double size = cellSize_ * kLevelScale[level];
    const double c = std::clamp(std::floor(double(v) / size), -kCellLimit, kCellLimit);
    return static_cast<std::int32_t>(c);
}

void ShapeIndex::place(int slot)
{
    Slot& s = slots_[static_cast<size_t>(slot)];
    // Starts as wide: only a level spanning at most 16 cells clears it, and a shape placed
    // everywhere skips the loop and stays in wide_.
    s.wide = true;
    for (int level = 0; level < kLevels && !s.everywhere; ++level) {
        s.cx0 = cellOf(s.rect.Left, level);
        s.cy0 = cellOf(s.rect.Top, level);
        s.cx1 = cellOf(s.rect.Right, level);
        s.cy1 = cellOf(s.rect.Bottom, level);
        // With cellSize_ 10, a rect 0..500 by 0..10 covers 51 x 2 = 102 level-0 cells, so it lands
        // in level 1 with cells 0..6 by 0..0, 7 cells.
        const std::int64_t count = (std::int64_t(s.cx1) - s.cx0 + 1) * (std::int64_t(s.cy1) - s.cy0 + 1);
        if (count <= kMaxCellsPerShape) {
            s.wide = false;
            s.level = static_cast<std::uint8_t>(level);
            break;
        }
    }
    if (s.wide) {
        wide_.push_back(slot);
        return;
    }
    if (grids_.size() <= s.level)
        grids_.resize(s.level + 1u);
    auto& cells = grids_[s.level];
    for (std::int32_t cx = s.cx0; cx <= s.cx1; ++cx)
        for (std::int32_t cy = s.cy0; cy <= s.cy1; ++cy)
            cells[cellKey(cx, cy)].push_back(slot);
}

void ShapeIndex::unplace(int slot)
{
    // Uses the level and cell range stored by the last place, so callers unplace before changing
    // the rectangle.
    const Slot& s = slots_[static_cast<size_t>(slot)];
    const auto takeOut = [slot](std::vector<int>& v) {
        const auto it = std::find(v.begin(), v.end(), slot);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    if (s.wide) {
        takeOut(wide_);
        return;
    }
    auto& cells = grids_[s.level];
    for (std::int32_t cx = s.cx0; cx <= s.cx1; ++cx) {
        for (std::int32_t cy = s.cy0; cy <= s.cy1; ++cy) {
            const auto it = cells.find(cellKey(cx, cy));
            if (it == cells.end())
                continue;
            takeOut(it->second);
            // Empty cells are erased so that a grid's size counts only occupied cells, which query
            // compares its cell range against.
            if (it->second.empty())
                cells.erase(it);
        }
    }
}

int ShapeIndex::addSlot(THW_Path* shape, int position)
{
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[static_cast<size_t>(slot)];
    // Resetting clears a reused slot's old cells, flags and seen stamp.
    s = Slot{};
    s.shape = shape;
    s.serial = shape->instanceSerial();
    s.position = position;
    const std::optional<TRectF> rect = footprint_(*shape);
    s.everywhere = !rect;
    if (rect)
        s.rect = *rect;
    slotOf_[shape] = slot;
    place(slot);
    return slot;
}

void ShapeIndex::dropSlot(int slot)
{
    // Unplace runs while the slot still holds its range; the null shape then marks the slot as
    // free for query and reconcile.
    unplace(slot);
    Slot& s = slots_[static_cast<size_t>(slot)];
    slotOf_.erase(s.shape);
    s.shape = nullptr;
    freeSlots_.push_back(slot);
}

void ShapeIndex::rebuild(const TShapeList& shapes)
{
    slots_.clear();
    freeSlots_.clear();
    slotOf_.clear();
    grids_.clear();
    wide_.clear();
    order_.clear();
    list_ = &shapes;

    const int n = shapes.Count();
    std::vector<std::optional<TRectF>> rects;
    rects.reserve(static_cast<size_t>(n));
    std::vector<float> extents;
    extents.reserve(static_cast<size_t>(n));
    // Footprints are read once here and reused below, since the cell size must be known before any
    // shape is placed.
    for (int i = 0; i < n; ++i) {
        rects.push_back(footprint_(*shapes[i]));
        if (rects.back() && (!sizesCells_ || sizesCells_(*shapes[i])))
            extents.push_back(std::max(rects.back()->width(), rects.back()->height()));
    }
    // Twice the typical shape: most shapes then sit in one to four cells.
    cellSize_ = kDefaultCellSize;
    if (!extents.empty()) {
        // Example: extents {2, 4, 30} give the middle element 4 and cells of 8; with an even count
        // the upper of the two middle values is taken.
        auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
        std::nth_element(extents.begin(), mid, extents.end());
        cellSize_ = std::max(2 * *mid, kMinCellSize);
        if (!std::isfinite(cellSize_))
            cellSize_ = kDefaultCellSize;
    }

    slots_.reserve(static_cast<size_t>(n));
    order_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        THW_Path* shape = shapes[i];
        // Slots are made fresh in list order, so right after a rebuild each slot index equals its
        // position.
        const int slot = static_cast<int>(slots_.size());
        slots_.emplace_back();
        Slot& s = slots_.back();
        s.shape = shape;
        s.serial = shape->instanceSerial();
        s.position = i;
        s.everywhere = !rects[static_cast<size_t>(i)];
        if (!s.everywhere)
            s.rect = *rects[static_cast<size_t>(i)];
        slotOf_[shape] = slot;
        order_.push_back({shape, s.serial});
        place(slot);
    }

    // Marks on shapes that have left the list would only ever point at freed memory.
    std::erase_if(changing_, [this](const THW_Path* p) { return slotOf_.count(p) == 0; });
    // The count the cell size was chosen for; sync compares the list's size against it.
    builtFor_ = static_cast<size_t>(n);
    valid_ = true;
}

void ShapeIndex::reconcile(const TShapeList& shapes)
{
    // When the stamp wraps round every seen mark is reset, so no stale mark can equal a later
    // stamp; query shares this counter.
    if (++stamp_ == 0) {
        for (Slot& s : slots_)
            s.seen = 0;
        stamp_ = 1;
    }
    const int n = shapes.Count();
    order_.clear();
    order_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        THW_Path* shape = shapes[i];
        order_.push_back({shape, shape->instanceSerial()});
        auto it = slotOf_.find(shape);
        // A new shape where a freed one lived: the old one's slot goes.
        if (it != slotOf_.end() && slots_[static_cast<size_t>(it->second)].serial != shape->instanceSerial()) {
            dropSlot(it->second);
            it = slotOf_.end();
        }
        // A new slot gets the current position; setting seen to this stamp keeps it out of the
        // drop pass below.
        const int slot = it != slotOf_.end() ? it->second : addSlot(shape, i);
        Slot& s = slots_[static_cast<size_t>(slot)];
        s.position = i;
        s.seen = stamp_;
    }
    // Gone from the list: forget them without touching them, they may be freed already.
    for (size_t slot = 0; slot < slots_.size(); ++slot)
        if (slots_[slot].shape && slots_[slot].seen != stamp_)
            dropSlot(static_cast<int>(slot));
}

void ShapeIndex::sync(const TShapeList& shapes)
{
    const auto n = static_cast<size_t>(shapes.Count());
    // Example: built for 1000 shapes, a list of over 2256 or under 186 triggers a rebuild, since
    // the cell size was chosen for a very different number of shapes.
    if (!valid_ || list_ != &shapes || n > 2 * builtFor_ + 256 || 4 * n + 256 < builtFor_) {
        rebuild(shapes);
        return;
    }

    const size_t known = order_.size();
    size_t same = 0;
    // Counts the leading shapes unchanged in address and serial.
    while (same < std::min(n, known) && order_[same].is(shapes[static_cast<int>(same)]))
        ++same;
    if (same == known && n > known) {
        // Shapes appended: the common case of drawing.
        for (size_t i = known; i < n; ++i) {
            THW_Path* shape = shapes[static_cast<int>(i)];
            order_.push_back({shape, shape->instanceSerial()});
            addSlot(shape, static_cast<int>(i));
        }
    } else if (same != known || n != known) {
        reconcile(shapes);
    }

    // Changing shapes stay in the set until refresh, so their rectangle is read again and
    // re-placed at every sync; ones no longer in the list leave it.
    for (auto it = changing_.begin(); it != changing_.end();) {
        const auto found = slotOf_.find(*it);
        if (found == slotOf_.end()) {
            it = changing_.erase(it);
            continue;
        }
        const int slot = found->second;
        unplace(slot);
        Slot& s = slots_[static_cast<size_t>(slot)];
        const std::optional<TRectF> rect = footprint_(*s.shape);
        s.everywhere = !rect;
        if (rect)
            s.rect = *rect;
        place(slot);
        ++it;
    }
}

void ShapeIndex::markChanging(const THW_Path* shape)
{
    if (shape)
        changing_.insert(shape);
}

void ShapeIndex::refresh(THW_Path* shape)
{
    // The mark ends here even when the index is invalid and nothing else is done.
    changing_.erase(shape);
    if (!valid_)
        return;
    const auto found = slotOf_.find(shape);
    if (found == slotOf_.end())
        return;
    const int slot = found->second;
    Slot& s = slots_[static_cast<size_t>(slot)];
    const std::optional<TRectF> rect = footprint_(*shape);
    // A shape placed by the sync just before (one just added) is where it belongs already.
    if (rect ? !s.everywhere && s.rect == *rect : s.everywhere)
        return;
    unplace(slot);
    s.everywhere = !rect;
    if (rect)
        s.rect = *rect;
    place(slot);
}

void ShapeIndex::query(const std::optional<TRectF>& area, float margin, std::vector<int>& positions)
{
    positions.clear();
    // Without an area every live slot counts; freed slots have a null shape.
    if (!area) {
        for (const Slot& s : slots_)
            if (s.shape)
                positions.push_back(s.position);
        std::sort(positions.begin(), positions.end());
        return;
    }

    if (++stamp_ == 0) {
        for (Slot& s : slots_)
            s.seen = 0;
        stamp_ = 1;
    }
    const TRectF q = area->inflated(margin, margin);
    // A shape spanning several cells is met once per cell; the seen stamp checks and reports it
    // once, and the overlap test drops shapes that only share a cell with the area.
    const auto consider = [&](int slot) {
        Slot& s = slots_[static_cast<size_t>(slot)];
        if (s.seen == stamp_)
            return;
        s.seen = stamp_;
        if (s.everywhere || overlaps(s.rect, q))
            positions.push_back(s.position);
    };

    for (int slot : wide_)
        consider(slot);
    for (size_t level = 0; level < grids_.size(); ++level) {
        const auto& cells = grids_[level];
        if (cells.empty())
            continue;
        const int l = static_cast<int>(level);
        const std::int32_t cx0 = cellOf(q.Left, l), cy0 = cellOf(q.Top, l);
        const std::int32_t cx1 = cellOf(q.Right, l), cy1 = cellOf(q.Bottom, l);
        const std::int64_t cellCount = (std::int64_t(cx1) - cx0 + 1) * (std::int64_t(cy1) - cy0 + 1);
        // Example: a query spanning 100 cells in a grid with 20 occupied cells walks those 20
        // instead.
        if (cellCount > std::int64_t(cells.size())) {
            // Larger than the occupied part of the grid: walking the occupied cells is cheaper.
            for (const auto& [key, slots] : cells)
                for (int slot : slots)
                    consider(slot);
            continue;
        }
        for (std::int32_t cx = cx0; cx <= cx1; ++cx) {
            for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
                const auto it = cells.find(cellKey(cx, cy));
                if (it != cells.end())
                    for (int slot : it->second)
                        consider(slot);
            }
        }
    }
    // Sorted because hashing and swap-removals leave cell and wide_ order arbitrary.
    std::sort(positions.begin(), positions.end());
}

}  // namespace hw
