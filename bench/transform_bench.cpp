// Cost of one rotation or scaling step of a whole selection in the editor: the shared pattern
// (1,000 and 10,000 shapes, with its intersections, as after loading), every shape selected,
// driven through the editor's own commands. A step of the Ctrl+wheel takes no undo step (the
// wheel's steps become one when the key is released), a key press (']', Ctrl+']') does. Each
// step moves every selected shape, takes its intersections out and puts them back; the wheel
// stays live only if a step takes well under 50 ms.
//
// The editor and its pattern are built once per run, outside the timing. Rotation goes on in the
// same direction, as a rolled wheel does; scaling alternates 1.01 and 1 / 1.01 so the pattern
// keeps its size. Every step with an undo snapshot copies the whole pattern into the history;
// left alone, the history would fill its memory budget (after about 30 steps at 10,000 shapes)
// and every later step would also free the oldest snapshot, which a single key press does not
// pay. So once the history holds kMaxUndoSteps steps it is reset to one starting snapshot with
// the timing paused: each timed step commits onto a short history, as a key press usually does.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/pattern_generator.h"
#include "canvas/editor.h"
#include "common/dialogs.h"
#include "model/hw_path.h"

namespace {

constexpr int kMaxUndoSteps = 8;

void transformSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(hw::bench::kSmallPattern)->Arg(hw::bench::kMediumPattern)->Unit(benchmark::kMillisecond);
}

// The headless editor holding the shared pattern, all of it selected.
struct SelectedPattern {
    hw::TSilentDialogs dialogs;
    std::unique_ptr<hw::TEditor> editor = std::make_unique<hw::TEditor>(dialogs, nullptr);

    explicit SelectedPattern(int count)
    {
        hw::bench::fillPattern(editor->FDocument, {.shapes = count});
        for (auto& s : editor->PathList())
            s->FSelected = true;
        editor->FUndo.takeStartingSnapshot();
    }

    // With the timing paused: forget the steps taken, so the next commit finds a short history.
    void trimHistory(benchmark::State& state)
    {
        if (editor->FUndo.undoCount() < kMaxUndoSteps)
            return;
        state.PauseTiming();
        editor->FUndo.takeStartingSnapshot();
        state.ResumeTiming();
    }

    void report(benchmark::State& state) const
    {
        // Shapes moved a second.
        state.SetItemsProcessed(state.iterations() * state.range(0));
        state.counters["intersections"] = editor->FDocument.FIntersections.Count();
    }
};

void runRotate(benchmark::State& state, bool snapshot)
{
    SelectedPattern p(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!p.editor->rotateSelection(1.0f, snapshot)) {
            state.SkipWithError("rotation refused");
            break;
        }
        if (snapshot)
            p.trimHistory(state);
    }
    p.report(state);
}

void runScale(benchmark::State& state, bool snapshot)
{
    SelectedPattern p(static_cast<int>(state.range(0)));
    bool up = true;
    for (auto _ : state) {
        const float f = up ? 1.01f : 1 / 1.01f;
        up = !up;
        if (!p.editor->scaleSelection(f, f, snapshot)) {
            state.SkipWithError("scaling refused");
            break;
        }
        if (snapshot)
            p.trimHistory(state);
    }
    p.report(state);
}

// One notch of Ctrl+wheel: one degree, no undo step.
void BM_WheelRotateStep(benchmark::State& state)
{
    runRotate(state, false);
}
BENCHMARK(BM_WheelRotateStep)->Apply(transformSizes);

// One notch of Ctrl+Shift+wheel: 1 %, no undo step.
void BM_WheelScaleStep(benchmark::State& state)
{
    runScale(state, false);
}
BENCHMARK(BM_WheelScaleStep)->Apply(transformSizes);

// The ']' key: one degree, then the undo step.
void BM_RotateStepWithUndo(benchmark::State& state)
{
    runRotate(state, true);
}
BENCHMARK(BM_RotateStepWithUndo)->Apply(transformSizes);

// Ctrl+']' and Ctrl+'[': 1 %, then the undo step.
void BM_ScaleStepWithUndo(benchmark::State& state)
{
    runScale(state, true);
}
BENCHMARK(BM_ScaleStepWithUndo)->Apply(transformSizes);

}  // namespace
