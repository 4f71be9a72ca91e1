// Import SVG File on a large drawing: the benchmark sheet of 2,000 pieces exported as SVG, about
// 164,000 elements, its holes either as their outlines (as `--export x.svg` writes them, 38 MB)
// or as dots (the export window's default, 12 MB).
//
// BM_SvgToShapes reads the text into shapes, as the command does, split into lines and curves
// or not. BM_ImportCommand runs the whole command through an application session: reading the
// file, the shapes, the width prompt (answered with its preset), dropping duplicates, adding to
// the document with its intersections, and the undo step. BM_ImportStages times the parts
// the first two are made of, for where the time goes.
//
// BM_ImportPeakMemory runs this program again as a fresh process that imports the file once
// (see bench/support/child_launcher.h for why it is started from a launcher): its peak memory,
// and the peak above what it held just before the import began, both set against the file size.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/app_session.h"
#include "app/svg_import_command.h"
#include "bench/support/child_launcher.h"
#include "bench/support/pattern_generator.h"
#include "canvas/editor.h"
#include "common/dialogs.h"
#include "exchange/shape_export.h"
#include "exchange/svg_import.h"
#include "model/draw_palette.h"
#include "model/duplicate_shapes.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "model/undo_history.h"

namespace {

namespace fs = std::filesystem;
using hw::THW_Path;
using Shapes = std::vector<std::unique_ptr<THW_Path>>;

// 2,000 pieces of eight outline shapes each, 78 holes a piece.
constexpr int kPieces = 2'000;
constexpr int kOutlineShapes = kPieces * 8;
constexpr int kHoles = kPieces * 78;

// This program run as the child that imports once and writes how much it held before:
//   svg_import_bench --import-child SVG split|whole command|shapes BASELINE_OUT
// which is also the run to give a profiler, on the drawing written by
//   svg_import_bench --write-svg OUT outlines|dots
constexpr std::string_view kChildFlag = "--import-child";
constexpr std::string_view kWriteFlag = "--write-svg";

hw::bench::ChildLauncher& launcher()
{
    static hw::bench::ChildLauncher l;
    return l;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Start tags: what a reader of the file walks.
int countElements(std::string_view text)
{
    int n = 0;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
        if (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1])))
            ++n;
    return n;
}

// The sheet exported as SVG, in memory and as a file.
struct Drawing {
    std::string svg;
    int elements = 0;
    fs::path dir;
    fs::path file;

    explicit Drawing(bool dots)
    {
        const std::unique_ptr<hw::TShapeList> sheet =
            hw::bench::makeSheetShapes({.outlines = kOutlineShapes, .holes = kHoles});
        const hw::TLinePalette palette;
        hw::TShapeExportSettings settings;
        settings.holesAsDots = dots;
        svg = hw::exportShapesToBytes(*sheet, palette, hw::TShapeExportFormat::SVG, settings).bytes;
        elements = countElements(svg);
        dir = fs::temp_directory_path() /
              ("hw-svg-import-bench-" + std::to_string(getpid()) + (dots ? "-dots" : "-outlines"));
        fs::create_directories(dir);
        file = dir / "sheet.svg";
        std::ofstream(file, std::ios::binary) << svg;
    }
    ~Drawing() { fs::remove_all(dir); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
};

// Holes as outlines (0) or as dots (1).
Drawing& drawing(const benchmark::State& state)
{
    static Drawing outlines(false);
    static Drawing dots(true);
    return state.range(1) != 0 ? dots : outlines;
}

void reportFile(benchmark::State& state)
{
    const Drawing& d = drawing(state);
    state.counters["file_bytes"] = static_cast<double>(d.svg.size());
    state.counters["elements"] = d.elements;
}

// The error that stopped an import benchmark, or its speed in SVG text and the shapes it made.
void reportImport(benchmark::State& state, const std::string& error, size_t shapes)
{
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(drawing(state).svg.size()));
    state.counters["shapes"] = static_cast<double>(shapes);
    reportFile(state);
}

// Shapes made as the editor makes them, ids from a counter of our own.
struct ImportOptions {
    int lastId = 0;
    hw::TSvgImportOptions options;

    explicit ImportOptions(bool split)
    {
        options.split = split;
        options.newShape = [] {
            return std::make_unique<THW_Path>(0, 0xFF000000u, 1.0f, hw::TStrokeDash::Solid, -1);
        };
        options.nextId = [this] { return ++lastId; };
    }
    ImportOptions(const ImportOptions&) = delete;
    ImportOptions& operator=(const ImportOptions&) = delete;
};

// The width prompt answered with what it proposes, so the drawing comes in at its own size;
// the last message kept for a failure's report.
class PresetDialogs : public hw::TSilentDialogs {
public:
    void showMessage(const std::string& text) override { lastMessage = text; }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string& preset) override
    {
        return preset;
    }
    std::string lastMessage;
};

// An application session of its own, in a data folder that nothing reads.
struct Session {
    PresetDialogs dialogs;
    hw::TAppSession app;

    explicit Session(const fs::path& dir)
        : app({dir / "data", dir / "data/repository", dir / "data/catalogs"}, dialogs, nullptr)
    {
    }
};

// Split or not, holes as outlines or as dots.
void variants(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"split", "dots"});
    for (const int dots : {0, 1})
        for (const int split : {0, 1})
            b->Args({split, dots});
}

// Times one import an iteration, and nothing around it: `prepare` makes, untimed, what an import
// starts from (a unique_ptr), and that goes untimed too, with whatever the import left in it.
// `import` gives how many shapes it made, or why it failed.
template <class Prepare, class Import>
void timeImports(benchmark::State& state, const Prepare& prepare, const Import& import)
{
    size_t shapes = 0;
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = prepare();
        state.ResumeTiming();
        const hw::Result<size_t> made = import(*run);
        state.PauseTiming();
        if (!made)
            error = made.error();
        else
            shapes = *made;
        run.reset();
        state.ResumeTiming();
        if (!error.empty())
            break;
    }
    reportImport(state, error, shapes);
}

// ---- the text into shapes ----

void BM_SvgToShapes(benchmark::State& state)
{
    const Drawing& d = drawing(state);
    const bool split = state.range(0) != 0;
    struct Run {
        std::string text;
        ImportOptions o;
        hw::Result<Shapes> read = hw::Failure{};
        Run(const std::string& svg, bool split) : text(svg), o(split) {}
    };
    timeImports(
        state, [&] { return std::make_unique<Run>(d.svg, split); },
        [](Run& r) -> hw::Result<size_t> {
            r.read = hw::svgToShapes(std::move(r.text), r.o.options);
            if (!r.read)
                return hw::Failure{r.read.error()};
            return r.read->size();
        });
}
BENCHMARK(BM_SvgToShapes)->Apply(variants)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the whole command ----

void BM_ImportCommand(benchmark::State& state)
{
    const Drawing& d = drawing(state);
    const bool split = state.range(0) != 0;
    timeImports(
        state, [&] { return std::make_unique<Session>(d.dir); },
        [&](Session& session) -> hw::Result<size_t> {
            if (!hw::importSvgFile(session.app, d.file, split))
                return hw::Failure{"the import failed: " + session.dialogs.lastMessage};
            return static_cast<size_t>(session.app.editor().PathList().Count());
        });
}
BENCHMARK(BM_ImportCommand)->Apply(variants)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- where the time goes ----

// One import taken apart, each part a counter in milliseconds: reading the file, the XML parse
// alone (the same parser and options the import uses), the text into shapes (parse included),
// then the command's own steps after it, as it runs them on a session's document.
void BM_ImportStages(benchmark::State& state)
{
    const Drawing& d = drawing(state);
    const bool split = state.range(0) != 0;
    double readMs = 0, xmlMs = 0, shapesMs = 0, dropMs = 0, addMs = 0, commitMs = 0;
    double shapeBytes = 0;
    std::string error;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        hw::Result<std::string> text = hw::readSvgFile(d.file);
        readMs += msSince(start);
        if (!text) {
            error = text.error();
            break;
        }
        {
            std::string copy = *text;
            start = std::chrono::steady_clock::now();
            pugi::xml_document doc;
            const bool parsed = doc.load_buffer(copy.data(), copy.size(), pugi::parse_default);
            benchmark::DoNotOptimize(parsed);
            xmlMs += msSince(start);
        }
        ImportOptions o(split);
        start = std::chrono::steady_clock::now();
        auto read = hw::svgToShapes(std::move(*text), o.options);
        shapesMs += msSince(start);
        if (!read) {
            error = read.error();
            break;
        }
        Shapes shapes = std::move(*read);
        shapeBytes = 0;
        for (const auto& s : shapes)
            shapeBytes += static_cast<double>(hw::shapeFootprint(*s));

        state.PauseTiming();
        auto session = std::make_unique<Session>(d.dir);
        hw::TEditor& editor = session->app.editor();
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        hw::dropIdenticalShapes(shapes);
        dropMs += msSince(start);
        start = std::chrono::steady_clock::now();
        for (const auto& s : shapes)
            s->FSelected = true;
        editor.FDocument.addShapes(std::move(shapes));
        addMs += msSince(start);
        start = std::chrono::steady_clock::now();
        editor.commit();
        commitMs += msSince(start);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["read_ms"] = benchmark::Counter(readMs, avg);
    state.counters["xml_ms"] = benchmark::Counter(xmlMs, avg);
    state.counters["to_shapes_ms"] = benchmark::Counter(shapesMs, avg);
    state.counters["drop_ms"] = benchmark::Counter(dropMs, avg);
    state.counters["add_ms"] = benchmark::Counter(addMs, avg);
    state.counters["commit_ms"] = benchmark::Counter(commitMs, avg);
    state.counters["shape_bytes"] = shapeBytes;
    reportFile(state);
}
BENCHMARK(BM_ImportStages)->Apply(variants)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- peak memory of a fresh process ----

// `what` is "command" (the whole command on a session) or "shapes" (the file read into shapes,
// as the command does first).
void runPeak(benchmark::State& state, const std::string& what)
{
    const Drawing& d = drawing(state);
    const bool split = state.range(0) != 0;
    const fs::path baselineFile = d.dir / "baseline.txt";
    const std::string self = hw::bench::ownExecutable();
    double peak = 0;
    double baseline = 0;
    double wall = 0;
    std::string error;
    for (auto _ : state) {
        const hw::bench::ChildRun r = launcher().run(
            {self, std::string(kChildFlag), d.file.string(), split ? "split" : "whole", what, baselineFile.string()});
        if (!r.ok) {
            error = "the importing child failed (exit code " + std::to_string(r.exitCode) + ")";
            break;
        }
        state.SetIterationTime(r.wallMs / 1e3);
        wall += r.wallMs;
        peak = std::max(peak, r.peakMiB);
        std::ifstream(baselineFile) >> baseline;
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double fileMiB = static_cast<double>(d.svg.size()) / (1024 * 1024);
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_MiB"] = peak;
    state.counters["before_MiB"] = baseline;
    state.counters["above_MiB"] = peak - baseline;
    state.counters["peak_x_file"] = peak / fileMiB;
    state.counters["above_x_file"] = (peak - baseline) / fileMiB;
    state.counters["ms"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
    reportFile(state);
}

void BM_ImportPeakMemory(benchmark::State& state)
{
    runPeak(state, "command");
}
BENCHMARK(BM_ImportPeakMemory)->Apply(variants)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ToShapesPeakMemory(benchmark::State& state)
{
    runPeak(state, "shapes");
}
BENCHMARK(BM_ToShapesPeakMemory)->Apply(variants)->Unit(benchmark::kMillisecond)->UseManualTime();

// The child: one import, after writing down what it holds before it.
int importChild(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: svg_import_bench %s SVG split|whole command|shapes BASELINE_OUT\n",
                     kChildFlag.data());
        return 2;
    }
    const fs::path file = argv[2];
    const bool split = std::string_view(argv[3]) == "split";
    const bool command = std::string_view(argv[4]) == "command";
    const fs::path dir = fs::path(argv[5]).parent_path() / ("child-" + std::to_string(getpid()));
    Session session(dir);
    const double before = hw::bench::residentMiB();
    bool ok = true;
    if (command) {
        ok = hw::importSvgFile(session.app, file, split);
        if (!ok)
            std::fprintf(stderr, "%s\n", session.dialogs.lastMessage.c_str());
    } else {
        hw::Result<std::string> text = hw::readSvgFile(file);
        ImportOptions o(split);
        std::string error = text ? std::string() : text.error();
        if (text) {
            const auto read = hw::svgToShapes(std::move(*text), o.options);
            if (!read)
                error = read.error();
        }
        ok = error.empty();
        if (!ok)
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    std::ofstream(argv[5]) << before << "\n";
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && argv[1] == kChildFlag)
        return importChild(argc, argv);
    if (argc == 4 && argv[1] == kWriteFlag) {
        const Drawing d(std::string_view(argv[3]) == "dots");
        std::ofstream(argv[2], std::ios::binary) << d.svg;
        std::printf("%zu bytes, %d elements\n", d.svg.size(), d.elements);
        return 0;
    }
    launcher().start();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    launcher().stop();
    return 0;
}
