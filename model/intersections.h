#pragma once
// Points where shapes cross or touch, kept up to date shape by shape as the document changes.

#include <memory>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class THW_Path;
class TShapeList;

class TIntersection {
public:
    TIntersection(TPointF pt, THW_Path* path1, THW_Path* path2);
    // Same point, shapes and crossing flag; ids -1.
    std::unique_ptr<TIntersection> createCopy() const;

    TPointF FPoint;
    THW_Path* FPath1 = nullptr;  // not owned
    THW_Path* FPath2 = nullptr;  // not owned
    bool FIsCrossing = false;
    int FPathID2 = -1;
    int FPathID1 = -1;
};

using TIntersectionList = std::vector<std::unique_ptr<TIntersection>>;

class TIntersections {
public:
    TIntersections();
    ~TIntersections();
    TIntersections(const TIntersections&) = delete;
    TIntersections& operator=(const TIntersections&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TIntersection* operator[](int i) const { return items_[static_cast<size_t>(i)].get(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // -1 (and the record is dropped) when the same pair already has a round-equal point.
    int Add(std::unique_ptr<TIntersection> ict);
    void Clear();
    // Deletes every record that involves the shape. Also tells the update that the shape is
    // about to change, so call it before changing a shape (or deleting it), even when the shape
    // has no records; addIntersectionsOf after the change ends that. Clear() is for when the
    // whole document is replaced: afterwards nothing about the old shapes is trusted.
    void removeIntersectionsOf(const THW_Path* shape);
    // Undo and redo keep most shapes, so they keep the index too, where Clear() forgets it:
    // forgetShapes before the shapes leaving the document are freed (a shape made later at one
    // of their addresses is then measured afresh), clearRecords when the records are replaced.
    void forgetShapes(const std::vector<const THW_Path*>& leaving);
    void clearRecords();
    // The records that involve the shape (not owned).
    std::vector<TIntersection*> intersectionsOf(const THW_Path* shape) const;
    // Incremental update after a shape changed: its intersections with every other eligible
    // shape of the document. The caller skips it while shapes are dragged.
    void addIntersectionsOf(THW_Path* shape, const TShapeList& shapes);
    // The same for many shapes changed together: each is measured once, where one call per
    // shape would measure every shape still changing again at every call.
    void addIntersectionsOf(const std::vector<THW_Path*>& changed, const TShapeList& shapes);
    // Full recomputation over every pair of eligible shapes. Copies (sameForIntersections) are
    // the exception in both this and the update: a pair is measured only when one of its shapes
    // is the first of its copies in drawing order. Every shape still gets every point where it
    // meets something, through the first copy of what it meets, but n copies stacked on one
    // another give about n pairs instead of n * n / 2. (When the first copy itself is edited,
    // the pairs it took part in go with its records; the copies left behind meet each other
    // again at the next recomputation.)
    void recomputeAll(const TShapeList& shapes);
    // One step of the incremental update: what `shape` adds against one other shape, with
    // `other` as the first shape of the records. The caller has checked types and layers.
    void addIntersectionsBetween(THW_Path* shape, THW_Path* other);

private:
    // addIntersectionsOf once the index knows the shapes as they are now.
    void addAfterRefresh(const std::vector<THW_Path*>& changed, const TShapeList& shapes);

    TIntersectionList items_;
    // Spatial index and pair bookkeeping live in the implementation.
    struct Index;
    std::unique_ptr<Index> index_;
};

// Intersection records between two shapes (the pair algorithm). With a shape list, the
// independent-layer rule applies. Outlines that run along one another through shared vertices
// are recorded at the ends of the common stretch, not at every vertex inside it. `extend` lifts
// the boundary, box and segment-range checks, so that two lines meet where their extensions
// cross.
TIntersectionList calcPairIntersections(THW_Path* a, THW_Path* b, const TShapeList* shapes = nullptr,
                                        bool extend = false);

// Shapes that the pair algorithm cannot tell apart: the same kind, layer and outline, and the
// same value, bit for bit, in every field it reads. Each meets any third shape at the same
// points, so their records with it differ only in the shape they name.
bool sameForIntersections(const THW_Path& a, const THW_Path& b);

// The line-line crossing used by the pair algorithm (inputs rounded to 4 decimals inside).
bool lineLineCrossing(TPointF p1, TPointF p2, TPointF p3, TPointF p4, TPointF& result);

}  // namespace hw
