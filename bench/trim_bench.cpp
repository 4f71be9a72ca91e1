// Cost of one click of the trim tool on the shared pattern (1,000 and 10,000 shapes, with its
// intersections, as after loading), made through the editor as the window makes it: the mouse
// moves onto a line of the outline layer (the snap search, and the pick index built again after
// the previous cut's undo step), presses and releases there (the hit test, the cut between the
// intersections nearest the click, the pieces added with their intersections, the shape removed,
// the undo snapshot). A click should answer within 20 ms.
//
// Each click lands on the middle of a different line, so every click cuts. As in the transform
// benchmark, the undo history is reset (with the timing paused) once it holds kMaxUndoSteps
// steps, so that a timed click commits onto a short history as a single click usually does.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/pattern_generator.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "model/hw_path.h"
#include "model/geometry.h"
#include "model/intersections.h"

namespace {

constexpr int kMaxUndoSteps = 8;
// A close zoom, as one trims: 10 pixels a millimetre in a 1280 x 800 canvas.
constexpr float kScale = 10;
constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 800;

void trimSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(hw::bench::kSmallPattern)->Arg(hw::bench::kMediumPattern)->Unit(benchmark::kMillisecond);
}

struct TrimPattern {
    hw::TSilentDialogs dialogs;
    std::unique_ptr<hw::TEditor> editor;
    int count;
    // Middles of the lines of the active layer that have intersections, one per click.
    std::vector<hw::TPointF> targets;
    size_t next = 0;

    explicit TrimPattern(int shapes) : count(shapes) { load(); }

    // The pattern afresh, every line uncut.
    void load()
    {
        editor = std::make_unique<hw::TEditor>(dialogs, nullptr);
        hw::TEditor& e = *editor;
        hw::bench::fillPattern(e.FDocument, {.shapes = count});
        e.FDocument.FActiveLayer = hw::bench::kOutlineLayer;
        e.setCanvasSize(kCanvasWidth, kCanvasHeight);
        e.FView.FScale = {kScale, kScale};
        e.sbToolsClick("sbTrimming");
        targets.clear();
        next = 0;
        for (const auto& s : e.PathList()) {
            if (s->FShapeType != hw::TShapeKind::Line || s->FLayerID != hw::bench::kOutlineLayer ||
                e.FDocument.FIntersections.intersectionsOf(s.get()).empty())
                continue;
            // Long enough that the middle is the line's own, not a snap to its ends.
            if (hw::distanceBetween(s->FStartPt, s->FEndPt) > 4)
                targets.push_back((s->FStartPt + s->FEndPt) / 2);
        }
        e.FUndo.takeStartingSnapshot();
    }

    // The click at the next target, the view centred on it first (outside the timing). When
    // every line has been cut the pattern is made again.
    hw::TPointF aim(benchmark::State& state)
    {
        state.PauseTiming();
        if (next == targets.size())
            load();
        const hw::TPointF target = targets[next++];
        hw::TEditor& e = *editor;
        e.FView.FOffset = {kCanvasWidth / 2 - target.x * kScale, kCanvasHeight / 2 - target.y * kScale};
        if (e.FUndo.undoCount() >= kMaxUndoSteps)
            e.FUndo.takeStartingSnapshot();
        // The pick index as the previous click's undo step left it: built again at the next
        // mouse move, which the timing includes.
        state.ResumeTiming();
        return hw::worldToScreen(e.FView, target);
    }
};

void BM_TrimClick(benchmark::State& state)
{
    TrimPattern p(static_cast<int>(state.range(0)));
    if (p.targets.empty()) {
        state.SkipWithError("no line to trim");
        return;
    }
    int cuts = 0;
    for (auto _ : state) {
        const hw::TPointF at = p.aim(state);
        const std::uint64_t revision = p.editor->FUndo.revision();
        const int before = p.editor->PathList().Count();
        p.editor->pboxMouseMove({at, hw::TMouseButton::Left, {}});
        p.editor->pboxMouseDown({at, hw::TMouseButton::Left, {}});
        p.editor->pboxMouseUp({at, hw::TMouseButton::Left, {}});
        cuts += p.editor->FUndo.revision() != revision || p.editor->PathList().Count() != before ? 1 : 0;
    }
    // Every click should cut: fewer cuts than clicks mean a click missed its line.
    state.counters["cuts"] = cuts;
    state.counters["intersections"] = p.editor->FDocument.FIntersections.Count();
}
BENCHMARK(BM_TrimClick)->Apply(trimSizes);

}  // namespace
