// Route queries as the stitch tool runs them on every mouse move and the measuring ruler on
// every repaint: over about 2,000 connected shapes made to stress the search, and round one
// piece of the shared pattern at 1,000 to 50,000 shapes.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>

#include "bench/support/pattern_sizes.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "stitching/path_connection.h"

namespace {

using namespace hw;

std::unique_ptr<THW_Path> blank()
{
    return std::make_unique<THW_Path>(0, 0xFF000000, 0.5f, TStrokeDash::Solid, 1);
}

// A straight line, a half circle or a curve between two points, drawn either way round.
void addPiece(TShapeList& shapes, std::mt19937& rng, TPointF a, TPointF b)
{
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> coin(0, 1);
    if (coin(rng))
        std::swap(a, b);
    auto s = blank();
    switch (kind(rng)) {
    case 0:
        s->drawLinePath(a, b);
        break;
    case 1: {
        const TPointF centre = (a + b) / 2;
        const float r = distanceBetween(centre, a);
        const float sweep = coin(rng) ? 180.f : -180.f;
        s->drawArcPath(centre, {r, r}, a, rotatePointAround(a, centre, sweep), sweep);
        break;
    }
    default: {
        const TPointF d = b - a;
        const TPointF n(-d.y * 0.3f, d.x * 0.3f);
        s->drawBezierPath(a, a + d / 3 + n, a + d * (2.f / 3) - n, b);
        break;
    }
    }
    shapes.add(std::move(s), -1);
}

struct Pattern {
    TShapeList shapes;
    TIntersections intersections;
    TPointF from, to;
};

// 32 x 32 points joined to their neighbours: 1,984 shapes, every way open to the search.
void makeMesh(Pattern& p)
{
    std::mt19937 rng(7);
    constexpr int n = 32;
    constexpr float step = 10;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const TPointF here(i * step, j * step);
            if (i + 1 < n)
                addPiece(p.shapes, rng, here, {(i + 1) * step, j * step});
            if (j + 1 < n)
                addPiece(p.shapes, rng, here, {i * step, (j + 1) * step});
        }
    }
    p.intersections.recomputeAll(p.shapes);
    p.from = {0, 0};
    p.to = {(n - 1) * step, (n - 1) * step};
}

// One closed outline of 2,000 pieces round a 640 mm circle, crossed by 40 stitch guide lines;
// the route runs half way round.
void makeOutline(Pattern& p)
{
    std::mt19937 rng(11);
    constexpr int n = 2000;
    const TPointF centre(0, 0);
    const TPointF first(320, 0);
    TPointF prev = first;
    for (int k = 1; k <= n; ++k) {
        const TPointF next = k == n ? first : rotatePointAround(first, centre, 360.f * k / n);
        addPiece(p.shapes, rng, prev, next);
        prev = next;
    }
    for (int k = 0; k < 40; ++k) {
        auto s = blank();
        const float y = -300 + 15.f * k;
        s->drawLinePath({-340, y}, {340, y + 3});
        p.shapes.add(std::move(s), -1);
    }
    p.intersections.recomputeAll(p.shapes);
    p.from = first;
    p.to = rotatePointAround(first, centre, 180.f);
}

// From the first piece's top-left corner to its bottom-right one: along the top, round the
// rounded corner and down, or the other way round the outline, past the seam line and guide.
void makeFromSharedPattern(Pattern& p, int shapes)
{
    int lastId = 0;
    bench::appendPattern(p.shapes, lastId, {.shapes = shapes});
    p.intersections.recomputeAll(p.shapes);
    p.from = p.shapes[0]->FStartPt;  // top line
    p.to = p.shapes[2]->FEndPt;      // right side
}

void runRoute(benchmark::State& state, const std::function<void(Pattern&)>& make)
{
    Pattern p;
    make(p);
    TVertexNetwork net(p.shapes, p.intersections);
    for (auto _ : state) {
        const bool ok = net.dpConnect(p.from, p.to);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(net.getActualPathList(net.FEndVertex));
        if (!ok)
            state.SkipWithError("no route");
    }
    state.counters["shapes"] = p.shapes.Count();
    state.counters["vertices"] = net.Count();
    state.counters["joints"] = static_cast<double>(net.FJoints.size());
    state.counters["route_mm"] = net.FEndVertex ? net.FEndVertex->FMinDist : 0;
}

void BM_RouteAcrossMesh(benchmark::State& state)
{
    runRoute(state, makeMesh);
}
BENCHMARK(BM_RouteAcrossMesh)->Unit(benchmark::kMillisecond);

void BM_RouteAroundOutline(benchmark::State& state)
{
    runRoute(state, makeOutline);
}
BENCHMARK(BM_RouteAroundOutline)->Unit(benchmark::kMillisecond);

void BM_RouteOnPattern(benchmark::State& state)
{
    runRoute(state, [&](Pattern& p) { makeFromSharedPattern(p, static_cast<int>(state.range(0))); });
}
BENCHMARK(BM_RouteOnPattern)->Apply(bench::patternSizes);

// The point-along-route query the stitch walk makes, on a built network.
void BM_PointAlongRoute(benchmark::State& state)
{
    Pattern p;
    makeOutline(p);
    TVertexNetwork net(p.shapes, p.intersections);
    if (!net.dpConnect(p.from, p.to)) {
        state.SkipWithError("no route");
        return;
    }
    double at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(net.pointAtDistance(net.FEndVertex, at));
        at += 7.5;
        if (at > net.FEndVertex->FMinDist)
            at = 0;
    }
}
BENCHMARK(BM_PointAlongRoute)->Unit(benchmark::kMillisecond);

}  // namespace
