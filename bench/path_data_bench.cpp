// Path strings, as project files, undo snapshots and the clipboard carry every outline: writing
// each shape's points as text and parsing the text back, over whole patterns.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/support/pattern_sizes.h"
#include "model/hw_path.h"
#include "model/path_data.h"
#include "model/shape_list.h"

namespace {

using namespace hw;

// One pattern size's cached data: `paths` points into the `FData` of shapes owned by `shapes`, so
// `shapes` must outlive those pointers. `texts` holds each path's written string in the same
// order, and `bytes` is the sum of their lengths.
struct PathStrings {
    std::vector<const TPathData*> paths;
    std::vector<std::string> texts;
    std::int64_t bytes = 0;
    std::unique_ptr<TShapeList> shapes;
};

const PathStrings& pattern(int size)
{
    static std::map<int, PathStrings> cache;
    // `try_emplace` reports `added` only on the first call for a size, so each pattern is built
    // and written once. The `std::map` node stays put on later inserts, so the returned reference
    // remains valid.
    auto [it, added] = cache.try_emplace(size);
    PathStrings& p = it->second;
    if (added) {
        p.shapes = bench::makePatternShapes({.shapes = size});
        for (const auto& s : *p.shapes) {
            p.paths.push_back(&s->FData);
            p.texts.push_back(s->FData.Data());
            p.bytes += static_cast<std::int64_t>(p.texts.back().size());
        }
    }
    return p;
}

void BM_WritePathStrings(benchmark::State& state)
{
    const PathStrings& p = pattern(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const TPathData* d : p.paths)
            benchmark::DoNotOptimize(d->Data());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.paths.size()));
    state.SetBytesProcessed(state.iterations() * p.bytes);
}
BENCHMARK(BM_WritePathStrings)->Apply(bench::patternSizes);

void BM_ParsePathStrings(benchmark::State& state)
{
    const PathStrings& p = pattern(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const std::string& text : p.texts) {
            auto parsed = TPathData::Parse(text);
            // A string that fails to parse ends the benchmark with an error at once, so no figure
            // is reported for an incomplete pass.
            if (!parsed) {
                state.SkipWithError("a written path string did not parse");
                return;
            }
            benchmark::DoNotOptimize(parsed->Count());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.texts.size()));
    // The byte rate counts the text read in each pass: 2 iterations over 500,000 bytes count as
    // 1,000,000.
    state.SetBytesProcessed(state.iterations() * p.bytes);
}
BENCHMARK(BM_ParsePathStrings)->Apply(bench::patternSizes);

}  // namespace
