// SVG and DXF export of a whole pattern, as the export commands write it; the file's bytes are
// built in memory so that the disk stays out of the figure.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/support/pattern_sizes.h"
#include "exchange/shape_export.h"
#include "model/draw_palette.h"
#include "model/shape_list.h"

namespace {

using namespace hw;

// Builds each size's pattern on first request and keeps it for the life of the process, so later
// runs at that size reuse it and building it stays out of the timing; `cache[size]` starts as a
// null pointer, and that null is what triggers the build.
TShapeList& pattern(int size)
{
    static std::map<int, std::unique_ptr<TShapeList>> cache;
    auto& list = cache[size];
    if (!list)
        list = bench::makePatternShapes({.shapes = size});
    return *list;
}

void runExport(benchmark::State& state, TShapeExportFormat format, bool dxfR14)
{
    TShapeList& doc = pattern(static_cast<int>(state.range(0)));
    const TLinePalette palette;
    TShapeExportSettings settings;
    settings.includeText = true;
    settings.dxfR14 = dxfR14;
    TExportedShapes out;
    // Each iteration exports the whole pattern again; `out` keeps only the last result, which the
    // checks and counters below use.
    for (auto _ : state) {
        out = exportShapesToBytes(doc, palette, format, settings);
        benchmark::DoNotOptimize(out.bytes.data());
    }
    if (out.count == 0)
        state.SkipWithError("nothing exported");
    // Items are the shapes exported in one run times the iteration count: 3 iterations of 1,000
    // shapes give 3,000.
    state.SetItemsProcessed(state.iterations() * out.count);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.bytes.size()));
    // Unlike the rate above, this is the size of a single exported file.
    state.counters["file_bytes"] = static_cast<double>(out.bytes.size());
}

void BM_ExportSvg(benchmark::State& state)
{
    runExport(state, TShapeExportFormat::SVG, true);
}
BENCHMARK(BM_ExportSvg)->Apply(bench::patternSizes);

void BM_ExportDxfR14(benchmark::State& state)
{
    runExport(state, TShapeExportFormat::DXF, true);
}
BENCHMARK(BM_ExportDxfR14)->Apply(bench::patternSizes);

void BM_ExportDxfR12(benchmark::State& state)
{
    runExport(state, TShapeExportFormat::DXF, false);
}
BENCHMARK(BM_ExportDxfR12)->Apply(bench::patternSizes);

}  // namespace
