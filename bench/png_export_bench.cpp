// PNG export of a whole pattern, as `hidewright --export x.png --dpi D` writes it: the image's
// size follows from the drawing's extent, so a big pattern at a modest resolution is already a
// large image. Each run is a fresh process started from a small launcher (see
// bench/support/child_launcher.h), so that its peak memory (ru_maxrss) is its own; the child
// builds the pattern, then writes the PNG and reports how long the export alone took.
// BM_PatternOnly is the same child without the export: its peak is the floor under the other.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/headless_export.h"
#include "bench/support/child_benchmark.h"
#include "bench/support/pattern_generator.h"
#include "canvas/editor.h"
#include "common/dialogs.h"
#include "platform/qt/png_export.h"
#include "platform/qt/qt_text_layout.h"

namespace {

namespace fs = std::filesystem;

// This program run as a child:
//   png_export_bench --png-child SHAPES DPI OUT    builds the pattern and writes OUT
//   png_export_bench --png-child SHAPES 0 -        builds the pattern only
constexpr std::string_view kChildFlag = "--png-child";

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

hw::bench::ChildLauncher& launcher()
{
    static hw::bench::ChildLauncher l;
    return l;
}

// Made on first use, removed at exit: only the parent uses it.
const fs::path& workFolder()
{
    struct Folder {
        fs::path path = fs::temp_directory_path() / ("hw-png-bench-" + std::to_string(getpid()));
        Folder() { fs::create_directories(path); }
        ~Folder() { fs::remove_all(path); }
    };
    static const Folder folder;
    return folder.path;
}

// The child leaves the export's own time, and its error if it failed, beside the output.
fs::path reportFile(const fs::path& out)
{
    return out.string() + ".report";
}

// Width and height from the PNG's header (IHDR right after the signature).
bool pngSize(const fs::path& file, double& width, double& height)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    auto be32 = [&](int at) {
        return static_cast<double>((static_cast<unsigned long>(header[at]) << 24) | (header[at + 1] << 16) |
                                   (header[at + 2] << 8) | header[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

void runChild(benchmark::State& state, int shapes, double dpi)
{
    const bool exporting = dpi > 0;
    const fs::path out = workFolder() / ("pattern-" + std::to_string(shapes) + ".png");
    fs::remove(out);
    fs::remove(reportFile(out));
    const std::vector<std::string> argv = {hw::bench::ownExecutable(), std::string(kChildFlag), std::to_string(shapes),
                                           std::to_string(dpi), exporting ? out.string() : "-"};
    const hw::bench::ChildRuns runs = hw::bench::runChildIterations(state, launcher(), argv);
    std::ifstream report(reportFile(out));
    if (!runs.ok) {
        std::string error;
        std::getline(report, error);
        error = "the child failed (exit code " + std::to_string(runs.exitCode) + "): " + error;
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["ms"] = benchmark::Counter(runs.wallMs, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(runs.cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = runs.peakMiB;
    if (exporting) {
        double exportMs = 0;  // of the last run
        report >> exportMs;
        state.counters["export_ms"] = exportMs;
        double width = 0;
        double height = 0;
        if (pngSize(out, width, height)) {
            state.counters["width"] = width;
            state.counters["height"] = height;
        }
        state.counters["file_MiB"] = static_cast<double>(fs::file_size(out)) / (1024 * 1024);
        fs::remove(out);
    }
}

// range(0) shapes at range(1) dots per inch.
void BM_PngExport(benchmark::State& state)
{
    runChild(state, static_cast<int>(state.range(0)), static_cast<double>(state.range(1)));
}
BENCHMARK(BM_PngExport)
    ->Args({hw::bench::kLargePattern, 100})
    ->Args({hw::bench::kBigPattern, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_PatternOnly(benchmark::State& state)
{
    runChild(state, static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_PatternOnly)
    ->Arg(hw::bench::kLargePattern)
    ->Arg(hw::bench::kBigPattern)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int exportChild(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: png_export_bench %s SHAPES DPI OUT\n", kChildFlag.data());
        return 2;
    }
    const int shapes = std::atoi(argv[2]);
    const double dpi = std::atof(argv[3]);
    const fs::path out = argv[4];
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    hw::QtTextLayout text;
    hw::TSilentDialogs dialogs;
    hw::TEditor editor(dialogs, nullptr);
    hw::bench::fillPattern(editor.FDocument, {.shapes = shapes, .textLayout = &text});
    if (dpi <= 0)
        return 0;

    const double start = nowMs();
    std::ofstream report(reportFile(out));
    const auto layout = hw::imageLayout(editor, dpi);
    if (!layout) {
        report << layout.error() << "\n";
        return 1;
    }
    hw::TExportSettings settings;
    settings.dpi = dpi;
    hw::QtImageWriter writer;
    const hw::Status s = writer.writePng(out, layout->width, layout->height, dpi, [&](hw::TCanvas2D& canvas, int top) {
        hw::paintDrawing(editor, canvas, *layout, settings, top);
    });
    if (!s) {
        report << s.error() << "\n";
        return 1;
    }
    report << nowMs() - start << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return hw::bench::childBenchmarkMain(argc, argv, kChildFlag, exportChild, launcher());
}
