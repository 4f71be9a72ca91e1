// Saving and loading whole patterns of 1,000 to 50,000 shapes (saving also the big pattern),
// most of them stitching holes in rows along lines, arcs and Bézier curves, as a big pattern
// with many pieces has them; how much of saving is making the text; and how much of loading is
// the JSON parse of the same bytes.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "app/project_loading.h"
#include "bench/support/pattern_sizes.h"
#include "common/atomic_file.h"
#include "common/dialogs.h"
#include "common/json_file.h"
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

// The whole load: read, parse, build the shapes, intersections, duplicate check.
void BM_LoadProject(benchmark::State& state)
{
    BenchProject& p = project(state);
    for (auto _ : state) {
        TDocumentController doc;
        if (!openProjectFile(doc, p.file, loadOptions(), p.dialogs))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.PathList->Count());
    }
    setThroughput(state, p);
}
BENCHMARK(BM_LoadProject)->Apply(bench::patternSizes);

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
BENCHMARK(BM_ReadProject)->Apply(bench::patternSizes);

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
