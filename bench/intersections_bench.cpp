// Cost of keeping the intersection list: the full recomputation and the update after one shape
// changed, on patterns of 2,000 to 16,000 shapes. Doubling the shapes should about double
// both: the recomputation meets each shape's few neighbours, and the update, which meets only
// its own, still walks the record list once to drop the shape's old records.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"

namespace {

using hw::THW_Path;
using hw::TPointF;

// A sheet of pattern pieces side by side, eight shapes each: the outline as four lines meeting
// end to end, a rounded corner, a stitching circle, a curved seam and a diagonal guide line,
// all crossing one another inside the piece. Pieces keep a small gap, as on a real sheet.
class PatternSheet {
public:
    static constexpr int kShapesPerPiece = 8;

    explicit PatternSheet(int shapes) : doc_(std::make_unique<hw::TShapeList>())
    {
        std::mt19937 random(20240611);
        std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
        const int pieces = (shapes + kShapesPerPiece - 1) / kShapesPerPiece;
        int columns = 1;
        while (columns * columns < pieces)
            ++columns;
        int id = 0;
        for (int p = 0; p < pieces && doc_->Count() < shapes; ++p) {
            const TPointF o(static_cast<float>(p % columns) * 45.0f, static_cast<float>(p / columns) * 35.0f);
            const auto at = [&](float x, float y) { return o + TPointF(x + jitter(random) * 0.5f, y + jitter(random) * 0.5f); };
            const TPointF c0 = o, c1 = o + TPointF(40, 0), c2 = o + TPointF(40, 30), c3 = o + TPointF(0, 30);
            const auto add = [&](auto build) {
                if (doc_->Count() >= shapes)
                    return;
                auto s = std::make_unique<THW_Path>(0, 0xFF000000, 0.3f, hw::TStrokeDash::Solid, ++id);
                build(*s);
                doc_->add(std::move(s), 0);
            };
            add([&](THW_Path& s) { s.drawLinePath(c0, c1); });
            add([&](THW_Path& s) { s.drawLinePath(c1, c2); });
            add([&](THW_Path& s) { s.drawLinePath(c2, c3); });
            add([&](THW_Path& s) { s.drawLinePath(c3, c0); });
            add([&](THW_Path& s) {
                const float r = 10 + jitter(random);
                const TPointF centre = c2;
                const TPointF start = centre + TPointF(-r, 0);
                s.drawArcPath(centre, {r, r}, start, hw::rotatePointAround(start, centre, 90), 90);
            });
            add([&](THW_Path& s) {
                const float d = 8 + jitter(random);
                s.drawEllipsePath(at(20, 15), d, d);
            });
            add([&](THW_Path& s) { s.drawBezierPath(at(0, 10), at(15, -5), at(25, 35), at(40, 20)); });
            add([&](THW_Path& s) { s.drawLinePath(at(5, 5), at(35, 25)); });
        }
    }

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
BENCHMARK(BM_RecomputeAll)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_UpdateOneShape)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_RecomputeAllPairs)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
