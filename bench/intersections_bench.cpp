// Cost of keeping the intersection list: the full recomputation and the update after one shape
// changed, on patterns of 1,000 to 50,000 shapes. Both should grow about linearly: the
// recomputation meets each shape's few neighbours, and the update, which meets only its own,
// still walks the record list once to drop the shape's old records.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/pattern_sizes.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"

namespace {

using hw::THW_Path;
using hw::TPointF;

// The shared pattern: pieces whose outlines meet end to end and are crossed by seam and guide
// lines, with rows of holes and labels.
class PatternSheet {
public:
    explicit PatternSheet(int shapes) : doc_(hw::bench::makePatternShapes({.shapes = shapes})) {}

    hw::TShapeList& doc() { return *doc_; }

private:
    std::unique_ptr<hw::TShapeList> doc_;
};

void BM_RecomputeAll(benchmark::State& state)
{
    PatternSheet sheet(static_cast<int>(state.range(0)));
    hw::TIntersections list;
    for (auto _ : state) {
        list.recomputeAll(sheet.doc());
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["records"] = list.Count();
}
BENCHMARK(BM_RecomputeAll)->Apply(hw::bench::patternSizes);
// Doubling the pattern must not much more than double the cost (about 15 % of the shapes take
// part in intersections: 2,400 to 19,000 of them here).
BENCHMARK(BM_RecomputeAll)->Arg(16000)->Arg(32000)->Arg(64000)->Arg(128000)->Unit(benchmark::kMillisecond);

// A sheet of nothing but shapes that take part: piece outlines meeting end to end, fold curves
// and guide lines crossing them, rivet circles on the guides. Doubling the shapes must cost at
// most 2.5 times as much.
void BM_RecomputeEligibleOnly(benchmark::State& state)
{
    const std::unique_ptr<hw::TShapeList> doc =
        hw::bench::makeSheetShapes({.outlines = static_cast<int>(state.range(0))});
    hw::TIntersections list;
    for (auto _ : state) {
        list.recomputeAll(*doc);
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["records"] = list.Count();
}
BENCHMARK(BM_RecomputeEligibleOnly)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// One edit: the shape's records go, it moves a little, its records come back.
void BM_UpdateOneShape(benchmark::State& state)
{
    PatternSheet sheet(static_cast<int>(state.range(0)));
    hw::TShapeList& doc = sheet.doc();
    hw::TIntersections list;
    list.recomputeAll(doc);
    int next = 0;
    float step = 0.5f;
    for (auto _ : state) {
        THW_Path* s = doc[next];
        next = (next + 97) % doc.Count();
        list.removeIntersectionsOf(s);
        s->FData.Translate(step, 0);
        s->FStartPt.x += step;
        s->FEndPt.x += step;
        s->FCenter.x += step;
        s->resetBoundary();
        step = -step;
        list.addIntersectionsOf(s, doc);
    }
    state.counters["records"] = list.Count();
}
BENCHMARK(BM_UpdateOneShape)
    ->Arg(hw::bench::kSmallPattern)
    ->Arg(hw::bench::kMediumPattern)
    ->Arg(hw::bench::kLargePattern)
    ->Unit(benchmark::kMicrosecond);

// Shapes stacked on one another, as a file saved with every line pasted in place many times
// holds them: each shape meets all the others at the same few points. Identical copies
// must cost about linearly, in time and in records, not once per pair.
enum CoincidentKind { kCoincidentLines = 0, kCoincidentDots = 1 };

std::unique_ptr<hw::TShapeList> coincidentShapes(int count, int kind)
{
    auto doc = std::make_unique<hw::TShapeList>();
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<THW_Path>(2, 0xFFFFFFFF, 1.0f, hw::TStrokeDash::Solid, i + 1);
        if (kind == kCoincidentDots)
            s->drawDotPath({25, 10}, 0.5f);
        else
            s->drawLinePath({10, 10}, {40, 10});
        doc->add(std::move(s), 0);
    }
    return doc;
}

void BM_RecomputeCoincident(benchmark::State& state)
{
    const std::unique_ptr<hw::TShapeList> doc =
        coincidentShapes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    hw::TIntersections list;
    for (auto _ : state) {
        list.recomputeAll(*doc);
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["records"] = list.Count();
}
BENCHMARK(BM_RecomputeCoincident)
    ->ArgNames({"shapes", "dots"})
    ->Args({1000, kCoincidentLines})
    ->Args({4000, kCoincidentLines})
    ->Args({20000, kCoincidentLines})
    ->Args({1000, kCoincidentDots})
    ->Args({4000, kCoincidentDots})
    ->Args({20000, kCoincidentDots})
    ->Unit(benchmark::kMillisecond);

// What the recomputation costs without the index: every pair in turn. Small sizes only.
void BM_RecomputeAllPairs(benchmark::State& state)
{
    PatternSheet sheet(static_cast<int>(state.range(0)));
    hw::TShapeList& doc = sheet.doc();
    hw::TIntersections list;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < doc.Count(); ++i)
            for (int j = i + 1; j < doc.Count(); ++j)
                for (auto& r : hw::calcPairIntersections(doc[i], doc[j], &doc))
                    list.Add(std::move(r));
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["records"] = list.Count();
}
BENCHMARK(BM_RecomputeAllPairs)->Arg(hw::bench::kSmallPattern)->Arg(2 * hw::bench::kSmallPattern)->Unit(benchmark::kMillisecond);

}  // namespace
