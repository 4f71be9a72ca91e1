#pragma once
// The route network over connected shapes: vertices at shape end points and crossing points,
// joints along the pieces of shapes between them, and the shortest route from one point to
// another. The stitch tool walks and previews the route, the measuring ruler draws it.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class THW_Path;
class TIntersection;
class TIntersections;
class TShapeList;
class TRouteVertex;

// How close a point must be to a shape's end to count as that end.
inline constexpr float kConnectionTolerance = 0.02f;

// A place where a shape can be entered or left.
struct TConnectionPointInfo {
    THW_Path* FPath = nullptr;  // not owned
    bool FIsStartPt = false;
    bool FIsEndPt = false;
    TIntersection* FIntersection = nullptr;  // not owned; the crossing this point stands for
    TPointF FPoint{-10000, -10000};
};

// An edge of the network: the piece of FPath between its two connection points.
class TJointInfo {
public:
    // FPath becomes the shape of the second point, the one the joint runs along.
    void SetJoint(const TConnectionPointInfo& first, const TConnectionPointInfo& second);
    // The second point when pt is the first (vertex comparison), else the first.
    TPointF getOpponent(TPointF pt) const;
    // Runs along `shape` and one of its ends lies within kConnectionTolerance of pt.
    bool hasPoint(const THW_Path* shape, TPointF pt) const;
    // A copy of the shape whose outline is the joint's piece, for drawing the route.
    std::unique_ptr<THW_Path> getActualPath() const;
    // The joint's course along the shape's outline, from its first point to its second.
    std::vector<TPointF> outlinePoints() const;
    // The vertex at end 0 (first point) or 1 (second); set once the network is built.
    TRouteVertex* vertexAt(int end) const { return vertices_[static_cast<size_t>(end)]; }

    THW_Path* FPath = nullptr;  // not owned
    float FLength = 0;
    // First (where the joint starts) and second (where it ends) connection point.
    std::array<TConnectionPointInfo, 2> FPoints;

private:
    friend class TVertexNetwork;
    std::array<TRouteVertex*, 2> vertices_{};
    // Whether the pair (vertex at end i, this joint) is waiting in the queue.
    std::array<bool, 2> queued_{};
};

class TRouteVertex {
public:
    TPointF FPoint;                     // rounded to 0.01 mm
    std::vector<TJointInfo*> FJoints;   // not owned
    float FMinDist = 0;                 // 0: no distance yet
    TJointInfo* FMinDistJoint = nullptr;
    TRouteVertex* FMinDistFromVertex = nullptr;
};

struct TRouteQueuePair {
    TRouteVertex* FVertex = nullptr;
    TJointInfo* FJoint = nullptr;
};

// A place on a route: the point, the shape it lies on and the unit direction of travel.
struct RoutePoint {
    TPointF point;
    THW_Path* shape = nullptr;
    TPointF direction;
};

// Length of shape S between F and T: straight for a LINE, the whole outline when F and T are its
// two ends, else the difference of their positions along the outline.
float calcPathLen(const THW_Path& S, TPointF F, TPointF T);

class TVertexNetwork {
public:
    // Neither list is owned; both must outlive the network's use.
    TVertexNetwork(const TShapeList& APathList, const TIntersections& AIntersections);
    ~TVertexNetwork();
    TVertexNetwork(const TVertexNetwork&) = delete;
    TVertexNetwork& operator=(const TVertexNetwork&) = delete;

    // Builds the network from rp1 towards rp2 and the shortest distances from rp1. False when
    // the two are the same point or no route reaches rp2; then FEndVertex is null.
    bool dpConnect(TPointF rp1, TPointF rp2);
    // The vertex at Pt (0.01 mm rounding), or null.
    TRouteVertex* GetVertex(TPointF Pt) const;
    void clearAll();

    // The vertices, in the order they were made.
    int Count() const { return static_cast<int>(vertices_.size()); }
    TRouteVertex* operator[](int i) const { return vertices_[static_cast<size_t>(i)].get(); }
    auto begin() const { return vertices_.begin(); }
    auto end() const { return vertices_.end(); }

    // Where the route can enter or leave shapes at P.
    std::vector<TConnectionPointInfo> searchEdgeAndIntersections(TPointF P) const;

    // The best route to V, read backwards: joints (and their shapes) from V to the start. Empty
    // for the start itself and for a vertex no route reaches.
    std::vector<TJointInfo*> routeJoints(const TRouteVertex* V) const;
    std::vector<THW_Path*> getActualPathList(const TRouteVertex* V) const;
    // The route to V as one polyline along the outlines, from the start to V.
    std::vector<TPointF> routeOutline(const TRouteVertex* V) const;
    // The place `distance` mm along the route to V, clamped to the route's ends; none when no
    // route reaches V.
    std::optional<RoutePoint> pointAtDistance(const TRouteVertex* V, double distance) const;

    std::deque<TRouteQueuePair> FVertexQueue;
    const TShapeList* FPathList = nullptr;          // not owned
    std::vector<std::unique_ptr<TJointInfo>> FJoints;
    const TIntersections* FIntersections = nullptr;  // not owned
    TRouteVertex* FStartVertex = nullptr;
    TRouteVertex* FEndVertex = nullptr;

private:
    struct Index;

    std::vector<TConnectionPointInfo> connectionPointsAt(TPointF P, const Index& index) const;
    void dpConnectAddJoints(TPointF P, TPointF G, const Index& index);
    TRouteVertex* takeOrMakeVertex(TPointF P);
    void checkJoints();
    void addToQueue(TRouteVertex* V, const TJointInfo* leftOut);
    void dpProcessQueue();
    bool reached(const TRouteVertex* V) const;

    std::vector<std::unique_ptr<TRouteVertex>> vertices_;
    std::unordered_map<std::uint64_t, TRouteVertex*> vertexIndex_;
    std::unordered_map<const THW_Path*, std::vector<TJointInfo*>> jointsByShape_;
};

}  // namespace hw
