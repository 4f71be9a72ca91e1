// Cost of the geometry queries the editor runs on every mouse move.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"

namespace {

using hw::CubicBezier;
using hw::TPointF;

const CubicBezier kCurve{{0, 0}, {30, -20}, {10, 40}, {40, 20}};

// Where the pointer is: near the curve (the usual case), far away, and at the middle of an
// arch, where every part of the curve is about equally near and little can be skipped.
struct Scene {
    CubicBezier curve;
    std::vector<TPointF> points;
};

Scene makeScene(int kind)
{
    std::mt19937 random(7);
    Scene scene{kCurve, {}};
    std::uniform_real_distribution<double> along(0.0, 1.0);
    std::uniform_real_distribution<float> jitter(-2.0f, 2.0f);
    std::uniform_real_distribution<float> far(-300.0f, 300.0f);
    for (int i = 0; i < 64; ++i) {
        switch (kind) {
        case 0:
            scene.points.push_back(hw::bezierPointAt(kCurve, along(random)) + TPointF(jitter(random), jitter(random)));
            break;
        case 1:
            scene.points.push_back(TPointF(far(random), far(random)) + TPointF(400, 400));
            break;
        default:
            // A half circle about (20, 0) and points close to its centre.
            scene.curve = {{0, 0}, {0, 26.67f}, {40, 26.67f}, {40, 0}};
            scene.points.push_back(TPointF(20, 0) + TPointF(jitter(random), jitter(random)) * 0.1f);
            break;
        }
    }
    return scene;
}

const char* sceneName(int kind)
{
    return kind == 0 ? "near" : (kind == 1 ? "far" : "arch centre");
}

void BM_FindNearestBezierT(benchmark::State& state)
{
    const Scene scene = makeScene(static_cast<int>(state.range(0)));
    hw::THW_Path shape(0, 0xFF000000, 0.3f, hw::TStrokeDash::Solid, 1);
    shape.drawBezierPath(scene.curve.p0, scene.curve.p1, scene.curve.p2, scene.curve.p3);
    size_t i = 0;
    for (auto _ : state) {
        TPointF actual;
        benchmark::DoNotOptimize(shape.findNearestBezierT(scene.points[i++ % scene.points.size()], actual));
        benchmark::DoNotOptimize(actual);
    }
    state.SetLabel(sceneName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FindNearestBezierT)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Every one of the 10,001 samples: the reference the search above must agree with.
void BM_NearestBezierSampleExhaustive(benchmark::State& state)
{
    const Scene scene = makeScene(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            hw::nearestBezierSampleExhaustive(scene.curve, scene.points[i++ % scene.points.size()]));
    state.SetLabel(sceneName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NearestBezierSampleExhaustive)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_BezierPointAtLength(benchmark::State& state)
{
    const double total = hw::bezierArcLength(kCurve);
    double s = 0;
    for (auto _ : state) {
        s += total / 97;
        if (s > total)
            s -= total;
        benchmark::DoNotOptimize(hw::bezierPointAtLength(kCurve, s));
    }
}
BENCHMARK(BM_BezierPointAtLength)->Unit(benchmark::kMicrosecond);

void BM_IsOnPathOfAnArc(benchmark::State& state)
{
    hw::THW_Path shape(0, 0xFF000000, 0.3f, hw::TStrokeDash::Solid, 1);
    shape.drawArcPath({50, 50}, {40, 40}, {90, 50}, {10, 50}, 180);
    int idx = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(shape.isOnPath({50, 90.05f}, idx, 0.1f));
}
BENCHMARK(BM_IsOnPathOfAnArc)->Unit(benchmark::kMicrosecond);

}  // namespace
