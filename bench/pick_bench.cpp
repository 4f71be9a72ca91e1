// Cost of picking on every mouse move over a large pattern: which shapes lie under the mouse
// (hitTest) and which point the cursor snaps to (findSnapTarget), through the pick index and,
// for comparison, by visiting every shape; and what building the index again after an undo step
// costs. Two views: a close zoom (20 pixels a millimetre) and the whole pattern in a 1280 x 800
// canvas. A mouse move of the select tool runs the snap search and then the hit test, and must
// stay within a millisecond at 50,000 shapes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "bench/support/pattern_generator.h"
#include "canvas/picking.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"

namespace {

using hw::THW_Path;
using hw::TPickIndex;
using hw::TPickScene;
using hw::TPointF;

constexpr float kCloseScale = 20;
constexpr float kSnapRadiusPixels = 5;
constexpr int kPositions = 4096;

enum class View { Close, Whole };

// The shared pattern with its intersections, as after loading, and mouse positions over it:
// half anywhere on the sheet, half within a millimetre of some shape's start.
class Pattern {
public:
    explicit Pattern(int shapes) : doc_(hw::bench::makePatternShapes({.shapes = shapes}))
    {
        intersections_.recomputeAll(*doc_);
        std::vector<THW_Path*> all;
        for (const auto& s : *doc_)
            all.push_back(s.get());
        const hw::TRectF extent = *hw::shapesBounds(all);
        whole_.canvasWidth = close_.canvasWidth = 1280;
        whole_.canvasHeight = close_.canvasHeight = 800;
        hw::viewAll(whole_, extent);
        close_.FScale = {kCloseScale, kCloseScale};

        std::mt19937 rng(hw::bench::kDefaultPatternSeed);
        const auto uniform = [&rng](float lo, float hi) {
            return lo + (hi - lo) * static_cast<float>(rng() >> 8) / 16777216.0f;
        };
        for (int i = 0; i < kPositions; ++i) {
            if (i % 2 == 0) {
                mouse_.emplace_back(uniform(extent.Left, extent.Right), uniform(extent.Top, extent.Bottom));
            } else {
                const THW_Path& s = *(*doc_)[static_cast<int>(rng() % static_cast<unsigned>(doc_->Count()))];
                mouse_.push_back(s.FStartPt + TPointF(uniform(-1, 1), uniform(-1, 1)));
            }
        }
    }

    hw::TShapeList& doc() { return *doc_; }
    TPointF mouse(std::size_t i) const { return mouse_[i % mouse_.size()]; }
    TPickScene scene(View view) const
    {
        return {*doc_, intersections_, pallet_, view == View::Close ? close_ : whole_};
    }

private:
    std::unique_ptr<hw::TShapeList> doc_;
    hw::TIntersections intersections_;
    hw::TLinePalette pallet_;
    hw::TViewState close_;
    hw::TViewState whole_;
    std::vector<TPointF> mouse_;
};

Pattern& pattern(const benchmark::State& state)
{
    static std::map<int, std::unique_ptr<Pattern>> cache;
    auto& p = cache[static_cast<int>(state.range(0))];
    if (!p)
        p = std::make_unique<Pattern>(static_cast<int>(state.range(0)));
    return *p;
}

// What one mouse move asks; returns the shapes hit (or 1 for a snap target found).
enum class Query { Hit, Click, Snap, Move };

std::size_t ask(const TPickScene& scene, TPickIndex* index, TPointF p, Query query)
{
    switch (query) {
    case Query::Hit:  // the select tool's mouse move
        return hw::hitTest(scene, index, p, p, false, true, false, false).size();
    case Query::Click:  // a plain click: the nearest on the active layer
        return hw::hitTest(scene, index, p, p, false, false, false, true).size();
    case Query::Snap:
        return hw::findSnapTarget(scene, index, p, kSnapRadiusPixels, false, false) ? 1 : 0;
    case Query::Move: {
        const std::optional<TPointF> snapped = hw::findSnapTarget(scene, index, p, kSnapRadiusPixels, false, false);
        return hw::hitTest(scene, index, p, snapped.value_or(p), false, true, false, false).size();
    }
    }
    return 0;
}

void moves(benchmark::State& state, View view, Query query, bool indexed)
{
    Pattern& pat = pattern(state);
    const TPickScene scene = pat.scene(view);
    TPickIndex index;
    TPickIndex* used = indexed ? &index : nullptr;
    ask(scene, used, pat.mouse(0), query);  // builds the index
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        found += ask(scene, used, pat.mouse(++i), query);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found_per_move"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(i));
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(hw::bench::kMediumPattern)->Arg(hw::bench::kLargePattern)->Unit(benchmark::kMicrosecond);
}

#define PICK_BENCHMARK(name, view, query, indexed)                                                                    \
    void name(benchmark::State& state) { moves(state, view, query, indexed); }                                        \
    BENCHMARK(name)->Apply(sizes)

PICK_BENCHMARK(BM_HitTestClose, View::Close, Query::Hit, true);
PICK_BENCHMARK(BM_HitTestWhole, View::Whole, Query::Hit, true);
PICK_BENCHMARK(BM_HitTestClickClose, View::Close, Query::Click, true);
PICK_BENCHMARK(BM_HitTestClickWhole, View::Whole, Query::Click, true);
PICK_BENCHMARK(BM_SnapClose, View::Close, Query::Snap, true);
PICK_BENCHMARK(BM_SnapWhole, View::Whole, Query::Snap, true);
PICK_BENCHMARK(BM_MouseMoveClose, View::Close, Query::Move, true);
PICK_BENCHMARK(BM_MouseMoveWhole, View::Whole, Query::Move, true);

// The same without the index: every shape visited.
PICK_BENCHMARK(BM_PlainHitTestClose, View::Close, Query::Hit, false);
PICK_BENCHMARK(BM_PlainHitTestWhole, View::Whole, Query::Hit, false);
PICK_BENCHMARK(BM_PlainSnapClose, View::Close, Query::Snap, false);
PICK_BENCHMARK(BM_PlainSnapWhole, View::Whole, Query::Snap, false);

// After an undo step the editor invalidates the index; the next mouse move builds it again.
void BM_IndexRebuild(benchmark::State& state)
{
    Pattern& pat = pattern(state);
    const TPickScene scene = pat.scene(View::Whole);
    TPickIndex index;
    std::size_t i = 0;
    for (auto _ : state) {
        index.invalidate();
        benchmark::DoNotOptimize(ask(scene, &index, pat.mouse(++i), Query::Snap));
    }
}
BENCHMARK(BM_IndexRebuild)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Mouse moves after every shape was dragged once (select all, drag, release: the release's undo
// step invalidates the index). The drag's marks must not outlive it.
void BM_MouseMoveAfterDraggingAll(benchmark::State& state)
{
    Pattern& pat = pattern(state);
    const TPickScene scene = pat.scene(View::Whole);
    TPickIndex index;
    for (const auto& s : pat.doc())
        index.markChanging(s.get());
    index.invalidate();
    ask(scene, &index, pat.mouse(0), Query::Move);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ask(scene, &index, pat.mouse(++i), Query::Move));
}
BENCHMARK(BM_MouseMoveAfterDraggingAll)->Apply(sizes);

// Mouse moves while sixty neighbouring shapes (about one piece) are dragged: each is measured
// again at every query.
void shiftShapes(hw::TShapeList& doc, int first, int count, float dx)
{
    for (int k = first; k < first + count; ++k) {
        THW_Path& s = *doc[k];
        s.FData.Translate(dx, 0);
        s.FStartPt.x += dx;
        s.FEndPt.x += dx;
        s.FCenter.x += dx;
        s.FBezierCp1.x += dx;
        s.FBezierCp2.x += dx;
        s.resetBoundary();
    }
}

void BM_MouseMoveDraggingAPiece(benchmark::State& state)
{
    Pattern& pat = pattern(state);
    hw::TShapeList& doc = pat.doc();
    const TPickScene scene = pat.scene(View::Whole);
    TPickIndex index;
    ask(scene, &index, pat.mouse(0), Query::Move);
    const int first = doc.Count() / 2;
    const int count = 60;
    for (int k = first; k < first + count; ++k)
        index.markChanging(doc[k]);
    std::size_t i = 0;
    float step = 0.5f;
    for (auto _ : state) {
        shiftShapes(doc, first, count, step);
        step = -step;
        benchmark::DoNotOptimize(ask(scene, &index, pat.mouse(++i), Query::Move));
    }
    // Back where they were, for the benchmarks that follow.
    if (step < 0)
        shiftShapes(doc, first, count, step);
}
BENCHMARK(BM_MouseMoveDraggingAPiece)->Apply(sizes);

}  // namespace
