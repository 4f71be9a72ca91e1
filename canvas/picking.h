#pragma once
// Which shapes lie under a point (hitTest) and which point the cursor snaps to (findSnapTarget).
// Both run on every mouse move, so they look only at the shapes an index finds near the point;
// without an index they visit every shape, which gives the same answer more slowly.

#include <optional>
#include <vector>

#include "canvas/view_state.h"
#include "common/geometry_types.h"
#include "model/shape_index.h"

namespace hw {

class THW_Path;
class TIntersections;
class TLinePalette;
class TShapeList;

// What a pick looks at, read from the editor at the moment of the query.
struct TPickScene {
    const TShapeList& shapes;
    const TIntersections& intersections;
    const TLinePalette& pallet;
    const TViewState& view;
    int activeLayer = 0;
    // The leather simulator picks closed outlines only.
    bool leatherSimulatorTool = false;
    // Snap points placed by commands and tools (world mm).
    const std::vector<TPointF>* snapPoints = nullptr;
    // Where the stitch row's next press may go (world mm); they compete after the intersections.
    const std::vector<TPointF>* stitchIntersections = nullptr;
    // Grid nodes are snap targets (the grid is shown and a drawing tool is active or a point
    // is being dragged).
    bool gridNodes = false;
    // Selected shapes are being dragged: grid nodes snap within a third of the radius and a
    // dragged curve offers only its end points.
    bool shapesDragging = false;
    // Mandala mode: the centre is a target when nothing else is near, the guide points always.
    std::optional<TPointF> mandalaCentre{};
    std::vector<TPointF> mandalaGuidePoints{};
};

// The shapes of a list by where they can be hit or snapped to. It follows the list's membership
// by itself; a shape changed in place must be announced (markChanging while it moves, or
// invalidate after a command changed shapes).
class TPickIndex {
public:
    TPickIndex();
    void invalidate();
    // The shape is moving: it is measured again at every query until the index is invalidated.
    void markChanging(const THW_Path* shape);
    // Positions in the list, ascending, of the shapes that may lie within `margin` of `point`.
    void near(const TShapeList& shapes, TPointF point, float margin, std::vector<int>& positions);

private:
    ShapeIndex index_;
    bool marked_ = false;  // markChanging since the last invalidate
};

// Tolerance (mm) of hitTest at the view's scale.
float hitTolerance(const TViewState& view, bool wide, bool nearestOnly);

// The shapes near `point` (world mm) in visiting order, last in the document first. `wide`,
// `allLayers`, `insides` and `nearestOnly` as the select tool's gestures ask; `snapped` is where
// the cursor snapped, which keeps the shapes ending there when only the nearest is wanted. The
// nearest hit remembers its segment in FClickedPathIndex.
std::vector<THW_Path*> hitTest(const TPickScene& scene, TPickIndex* index, TPointF point, TPointF snapped, bool wide,
                               bool allLayers, bool insides, bool nearestOnly);

// The snap target strictly nearest to `mouse` (world mm, unsnapped) within `radiusPixels`;
// a candidate exactly at the mouse does not count.
std::optional<TPointF> findSnapTarget(const TPickScene& scene, TPickIndex* index, TPointF mouse, float radiusPixels,
                                      bool skipSelected, bool skipHoles);

// The points where the lines from `from` touch the circle; none when `from` lies inside it.
std::vector<TPointF> tangentPointsToCircle(TPointF from, TPointF centre, float radius);

}  // namespace hw
