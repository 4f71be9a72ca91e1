// Saving and loading whole patterns of 1,000 to 50,000 shapes (saving also the big pattern),
// most of them stitching holes in rows along lines, arcs and Bézier curves, as a big pattern
// with many pieces has them; how much of saving is making the text; and how much of loading is
// the JSON parse of the same bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

#include <simdjson.h>

#include "app/project_loading.h"
#include "bench/support/child_benchmark.h"
#include "bench/support/pattern_sizes.h"
#include "common/atomic_file.h"
#include "common/dialogs.h"
#include "common/json_file.h"
#include "common/text_encoding.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/project_file.h"

namespace {

using namespace hw;

struct BenchProject {
    TSilentDialogs dialogs;
    std::filesystem::path file;
    std::string bytes;

    explicit BenchProject(int shapes)
    {
        file = std::filesystem::temp_directory_path() /
               ("hw-project-bench-" + std::to_string(getpid()) + "-" + std::to_string(shapes) + ".hwc");
        TDocumentController doc;
        bench::fillPattern(doc, {.shapes = shapes});
        if (!saveProject(*doc.PathList, {}, file))
            throw std::runtime_error("cannot write " + file.string());
        bytes = *readWholeFile(file);
    }
    ~BenchProject() { std::filesystem::remove(file); }
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;
};

BenchProject& project(int shapes)
{
    static std::map<int, std::unique_ptr<BenchProject>> cache;
    auto& p = cache[shapes];
    if (!p)
        p = std::make_unique<BenchProject>(shapes);
    return *p;
}

BenchProject& project(const benchmark::State& state)
{
    return project(static_cast<int>(state.range(0)));
}

TProjectLoadOptions loadOptions()
{
    TProjectLoadOptions o;
    o.irons = &bench::patternIrons();
    return o;
}

void setThroughput(benchmark::State& state, const BenchProject& p)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(p.bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(p.bytes.size());
}

// The pattern as it is after opening its file, which is what a save writes back.
TDocumentController& openedPattern(const benchmark::State& state)
{
    static std::map<int, std::unique_ptr<TDocumentController>> cache;
    auto& doc = cache[static_cast<int>(state.range(0))];
    if (!doc) {
        doc = std::make_unique<TDocumentController>();
        if (!loadDocument(*doc, project(state).file, loadOptions()))
            throw std::runtime_error("cannot load " + project(state).file.string());
    }
    return *doc;
}

void saveSizes(benchmark::internal::Benchmark* b)
{
    bench::patternSizes(b);
    b->Arg(bench::kBigPattern);
}

// Opening normalises lines, so what is written back is not quite the generated file.
void setSaveThroughput(benchmark::State& state, std::size_t writtenBytes)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(writtenBytes));
    state.counters["file_bytes"] = static_cast<double>(writtenBytes);
}

void BM_SaveProject(benchmark::State& state)
{
    BenchProject& p = project(state);
    TDocumentController& doc = openedPattern(state);
    const auto out = p.file.parent_path() / (p.file.stem().string() + "-out.hwc");
    for (auto _ : state) {
        if (!saveProject(*doc.PathList, {}, out))
            state.SkipWithError("save failed");
    }
    setSaveThroughput(state, std::filesystem::exists(out) ? std::filesystem::file_size(out) : 0);
    std::filesystem::remove(out);
}
BENCHMARK(BM_SaveProject)->Apply(saveSizes);

// The share of saving that is making the file's text, without the disk.
void BM_ProjectText(benchmark::State& state)
{
    const TShapeList& shapes = *openedPattern(state).PathList;
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = projectFileBytes(shapes, {});
        benchmark::DoNotOptimize(bytes.data());
        size = bytes.size();
    }
    setSaveThroughput(state, size);
}
BENCHMARK(BM_ProjectText)->Apply(saveSizes);

// simdjson's own parse of the same bytes (the whole document, as a tree), the floor a reader
// built on it stands on; ms, the best of a few.
// The text without its byte-order mark, which simdjson does not take.
simdjson::padded_string jsonText(const BenchProject& p)
{
    return simdjson::padded_string(std::string_view(p.bytes).substr(kUtf8ByteOrderMark.size()));
}

double simdjsonParseMs(const BenchProject& p)
{
    const simdjson::padded_string padded = jsonText(p);
    simdjson::dom::parser parser;
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto doc = parser.parse(padded);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (doc.error())
            throw std::runtime_error("simdjson cannot parse the project");
        best = std::min(best, ms);
    }
    return best;
}

// The whole load: read, parse, build the shapes, intersections, duplicate check; and how many
// times simdjson's bare parse of the same bytes that is, measured in the same run.
void BM_LoadProject(benchmark::State& state)
{
    BenchProject& p = project(state);
    const double simdjsonMs = simdjsonParseMs(p);
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TDocumentController doc;
        if (!openProjectFile(doc, p.file, loadOptions(), p.dialogs))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.PathList->Count());
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    setThroughput(state, p);
    state.counters["simdjson_ms"] = simdjsonMs;
    state.counters["x_simdjson"] = totalMs / static_cast<double>(state.iterations()) / simdjsonMs;
}
BENCHMARK(BM_LoadProject)->Apply(saveSizes);

void BM_SimdjsonParseOnly(benchmark::State& state)
{
    BenchProject& p = project(state);
    const simdjson::padded_string padded = jsonText(p);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        const auto doc = parser.parse(padded);
        benchmark::DoNotOptimize(doc.error());
    }
    setThroughput(state, p);
}
BENCHMARK(BM_SimdjsonParseOnly)->Apply(saveSizes);

// ---- peak memory of opening, in a fresh process ----

constexpr std::string_view kOpenChild = "--open-child";

bench::ChildLauncher& launcher()
{
    static bench::ChildLauncher l;
    return l;
}

// The program run again to open the file once; peak_MiB is its whole peak, above_MiB what
// opening added to what it held before.
void BM_OpenPeakMemory(benchmark::State& state)
{
    BenchProject& p = project(state);
    const auto baselineFile = p.file.parent_path() / (p.file.stem().string() + "-baseline.txt");
    const bench::ChildRuns runs = bench::runChildIterations(
        state, launcher(), {bench::ownExecutable(), std::string(kOpenChild), p.file.string(), baselineFile.string()});
    if (!runs.ok) {
        state.SkipWithError("the opening child failed");
        return;
    }
    const double peak = runs.peakMiB;
    double baseline = 0;
    std::ifstream(baselineFile) >> baseline;
    std::filesystem::remove(baselineFile);
    const double fileMiB = static_cast<double>(p.bytes.size()) / (1024 * 1024);
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_MiB"] = peak;
    state.counters["above_MiB"] = peak - baseline;
    state.counters["peak_x_file"] = peak / fileMiB;
    state.counters["above_x_file"] = (peak - baseline) / fileMiB;
}
BENCHMARK(BM_OpenPeakMemory)->Arg(bench::kLargePattern)->Arg(bench::kBigPattern)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int openChild(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: project_file_bench %s PROJECT BASELINE_OUT\n", kOpenChild.data());
        return 2;
    }
    const double before = bench::residentMiB();
    TSilentDialogs dialogs;
    TDocumentController doc;
    const bool ok = openProjectFile(doc, argv[2], loadOptions(), dialogs).ok();
    std::ofstream(argv[3]) << before << "\n";
    return ok ? 0 : 1;
}

// The share of loading that is reading the file: JSON text to checked shape records.
void BM_ReadProject(benchmark::State& state)
{
    BenchProject& p = project(state);
    TProjectReadOptions o;
    o.irons = &bench::patternIrons();
    for (auto _ : state) {
        auto content = readProject(p.bytes, o);
        if (!content) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(content->shapes.size());
    }
    setThroughput(state, p);
}
BENCHMARK(BM_ReadProject)->Apply(saveSizes);

// One text of many megabytes in a small project: a layer's name (before the shapes) or a shape's
// name. Reading must stay linear in the length: the same throughput at 64 and at 256 MiB.
std::string longTextProject(std::size_t mib, bool inShape)
{
    TDocumentController doc;
    bench::fillPattern(doc, {.shapes = 100});
    const std::string text(mib << 20, 'x');
    if (inShape)
        (*doc.PathList)[0]->FName = text;
    else
        doc.PathList->setLayerName(doc.PathList->FLayers.front(), text);
    return projectFileBytes(*doc.PathList, {});
}

void BM_ReadLongText(benchmark::State& state)
{
    const bool inShape = state.range(1) != 0;
    const std::string bytes = longTextProject(static_cast<std::size_t>(state.range(0)), inShape);
    TProjectReadOptions o;
    o.irons = &bench::patternIrons();
    for (auto _ : state) {
        auto content = readProject(bytes, o);
        if (!content) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(content->shapes.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetLabel(inShape ? "in a shape" : "a layer's name");
}
BENCHMARK(BM_ReadLongText)->ArgsProduct({{64, 256}, {1, 0}})->Unit(benchmark::kMillisecond);

// The floor under all of it: the JSON library alone on the same bytes.
void BM_ParseJsonOnly(benchmark::State& state)
{
    BenchProject& p = project(state);
    for (auto _ : state) {
        auto json = parseJson(p.bytes);
        benchmark::DoNotOptimize(json.ok());
    }
    setThroughput(state, p);
}
BENCHMARK(BM_ParseJsonOnly)->Apply(bench::patternSizes);

}  // namespace

int main(int argc, char** argv)
{
    return bench::childBenchmarkMain(argc, argv, kOpenChild, openChild, launcher());
}
