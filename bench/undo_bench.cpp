// Cost of an undo step on large documents: the commit every editing command ends with, against
// a plain copy of the shape list, and what each snapshot keeps in memory.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <memory>

#include "bench/support/pattern_sizes.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "model/undo_history.h"

namespace {

using hw::THW_Path;
using hw::TPointF;

// The usual sizes and 5,000, where the commit is weighed against a plain copy too.
void undoSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(hw::bench::kSmallPattern)
        ->Arg(5'000)
        ->Arg(hw::bench::kMediumPattern)
        ->Arg(hw::bench::kLargePattern)
        ->Unit(benchmark::kMillisecond);
}

// The shared pattern with its intersections, as after loading.
struct Drawing {
    hw::TDocumentController doc;
    hw::TUndoHistory history{doc};

    explicit Drawing(int count)
    {
        hw::bench::fillPattern(doc, {.shapes = count});
        history.takeStartingSnapshot();
    }

    void moveAll(float dx)
    {
        for (const auto& s : *doc.PathList) {
            s->FData.Translate(dx, 0);
            s->FStartPt.x += dx;
            s->FEndPt.x += dx;
            s->FCenter.x += dx;
        }
    }
};

void BM_PlainCopy(benchmark::State& state)
{
    Drawing d(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(d.doc.PathList->clone());
    state.counters["intersections"] = d.doc.FIntersections.Count();
    // The shapes' own bytes, to set the snapshots' figures against.
    std::size_t bytes = 0;
    for (const auto& s : *d.doc.PathList)
        bytes += hw::shapeFootprint(*s);
    state.counters["bytes_of_shapes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlainCopy)->Apply(undoSizes);

// The starting snapshot: every shape copied, nothing to share.
void BM_CommitStartingSnapshot(benchmark::State& state)
{
    Drawing d(static_cast<int>(state.range(0)));
    for (auto _ : state)
        d.history.takeStartingSnapshot();
    state.counters["bytes_per_snapshot"] = static_cast<double>(d.history.memoryUsed());
    state.counters["bytes_per_shape"] = static_cast<double>(d.history.memoryUsed()) / static_cast<double>(state.range(0));
}
BENCHMARK(BM_CommitStartingSnapshot)->Apply(undoSizes);

// Every shape moved: the worst case for a commit.
void BM_CommitAllChanged(benchmark::State& state)
{
    Drawing d(static_cast<int>(state.range(0)));
    d.history.setMemoryBudget(std::size_t{1} << 40);
    const std::size_t before = d.history.memoryUsed();
    d.moveAll(0.5f);
    d.history.commit();
    state.counters["bytes_per_snapshot"] = static_cast<double>(d.history.memoryUsed() - before);
    d.history.setMemoryBudget(hw::TUndoHistory::kDefaultMemoryBudget);

    float dx = 0.5f;
    for (auto _ : state) {
        state.PauseTiming();
        dx = -dx;
        d.moveAll(dx);
        state.ResumeTiming();
        d.history.commit();
    }
    state.counters["undo_steps_kept"] = d.history.undoCount();
}
BENCHMARK(BM_CommitAllChanged)->Apply(undoSizes);

// One shape edited: the usual command.
void BM_CommitOneChanged(benchmark::State& state)
{
    Drawing d(static_cast<int>(state.range(0)));
    d.history.setMemoryBudget(std::size_t{1} << 40);
    THW_Path& shape = *(*d.doc.PathList)[static_cast<int>(state.range(0)) / 2];
    const std::size_t before = d.history.memoryUsed();
    shape.FThickness += 0.1f;
    d.history.commit();
    state.counters["bytes_per_snapshot"] = static_cast<double>(d.history.memoryUsed() - before);
    d.history.setMemoryBudget(hw::TUndoHistory::kDefaultMemoryBudget);

    for (auto _ : state) {
        shape.FThickness += 0.1f;
        d.history.commit();
    }
    state.counters["undo_steps_kept"] = d.history.undoCount();
}
BENCHMARK(BM_CommitOneChanged)->Apply(undoSizes);

// One shape edited, then undone and redone: what the user waits for after Ctrl+Z and Ctrl+Y.
void BM_UndoRedo(benchmark::State& state)
{
    Drawing d(static_cast<int>(state.range(0)));
    (*d.doc.PathList)[0]->FThickness = 1;
    d.history.commit();
    for (auto _ : state) {
        d.history.undo();
        d.history.redo();
    }
}
BENCHMARK(BM_UndoRedo)->Apply(undoSizes)->Arg(hw::bench::kBigPattern);

// The same pair with only the undo (or only the redo) timed; the shape edited is the first one,
// or with `crossing` one that meets others, whose intersection records point at it.
void timeUndoOrRedo(benchmark::State& state, bool undo, bool crossing = false)
{
    using Clock = std::chrono::steady_clock;
    Drawing d(static_cast<int>(state.range(0)));
    THW_Path* edited = crossing ? d.doc.FIntersections[0]->FPath1 : (*d.doc.PathList)[0];
    edited->FThickness = 1;
    d.history.commit();
    for (auto _ : state) {
        const auto start = Clock::now();
        d.history.undo();
        const auto middle = Clock::now();
        d.history.redo();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(undo ? middle - start : end - middle).count());
    }
}

void BM_Undo(benchmark::State& state)
{
    timeUndoOrRedo(state, true);
}
BENCHMARK(BM_Undo)->Apply(undoSizes)->UseManualTime();

void BM_Redo(benchmark::State& state)
{
    timeUndoOrRedo(state, false);
}
BENCHMARK(BM_Redo)->Apply(undoSizes)->UseManualTime();

void BM_UndoCrossingShape(benchmark::State& state)
{
    timeUndoOrRedo(state, true, true);
}
BENCHMARK(BM_UndoCrossingShape)->Apply(undoSizes)->UseManualTime();

void BM_RedoCrossingShape(benchmark::State& state)
{
    timeUndoOrRedo(state, false, true);
}
BENCHMARK(BM_RedoCrossingShape)->Apply(undoSizes)->UseManualTime();

}  // namespace
