// PDF of the print pages of a large pattern, set against rsvg-convert turning the same drawing's
// SVG into a PDF: the sheet of 200 pieces (1,600 outline shapes, 16,000 holes), tiled on A4 and
// as a page table of A4 pages covering it.
//
// Our export is timed twice. In this process (BM_PdfTiledA4, BM_PdfPageTable) it is the export
// alone, the drawing already in the editor. As a fresh process (the *Process benchmarks) this
// program runs again, loads the saved project and writes the PDF, as `hidewright --export` does;
// that is the like-with-like figure next to rsvg-convert (BM_RsvgConvert), which also starts,
// reads the drawing from a file and writes a PDF. For both, the child's peak memory is its
// ru_maxrss from wait4.
//
// Linux hands a child the peak of the process it was forked from, and keeps it across exec, so
// a child forked from this process (Qt, the drawing) would report at least this process's size.
// Children therefore start from a launcher forked first thing in main(), while it is still small.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/print_pages.h"
#include "app/project_loading.h"
#include "app/shape_export_formats.h"
#include "bench/support/child_launcher.h"
#include "bench/support/pattern_generator.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "exchange/print_layout.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "platform/qt/qt_pdf_printer.h"
#include "stitching/project_file.h"

namespace {

namespace fs = std::filesystem;
using Options = std::map<std::string, std::string>;

// 200 pieces of eight outline shapes each, 80 holes a piece.
constexpr int kPieces = 200;
constexpr int kOutlineShapes = kPieces * 8;
constexpr int kHoles = 16'000;
constexpr float kMargin = 15;  // the export's default, which the page table must match
constexpr float kTileOverlap = 10;

// This program run as the child that loads a project and writes its PDF:
//   print_bench --pdf-child PROJECT OUT [OPTION VALUE]...
constexpr std::string_view kChildFlag = "--pdf-child";

// ---- children started from a small launcher ----

using hw::bench::ChildLauncher;
using hw::bench::ChildRun;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

ChildLauncher& launcher()
{
    static ChildLauncher l;
    return l;
}

std::string findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return {};
}

// ---- the drawing ----

std::string fileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Qt and cairo both write a page object as "/Type /Page" (the page tree is "/Type /Pages").
int pdfPages(const std::string& pdf)
{
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (at + 11 >= pdf.size() || pdf[at + 11] != 's')
            ++pages;
    return pages;
}

hw::TPageSetup a4()
{
    hw::TPageSetup setup = *hw::paperNamed("A4");
    setup.marginLeft = setup.marginTop = setup.marginRight = setup.marginBottom = kMargin;
    return setup;
}

hw::TProjectLoadOptions loadOptions()
{
    hw::TProjectLoadOptions o;
    o.irons = &hw::bench::patternIrons();
    return o;
}

// The sheet in an editor, with a page table of A4 pages covering it, saved as a project and
// exported as SVG once.
struct Drawing {
    hw::TSilentDialogs dialogs;
    hw::TEditor editor{dialogs, nullptr};
    fs::path dir;
    fs::path project;
    fs::path svg;
    int tileColumns = 1;
    std::string error;

    Drawing()
    {
        dir = fs::temp_directory_path() / ("hw-print-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        project = dir / "sheet.hwc";
        svg = dir / "sheet.svg";
        hw::bench::fillSheet(editor.FDocument, {.outlines = kOutlineShapes, .holes = kHoles});

        std::vector<hw::THW_Path*> shapes;
        for (const auto& s : editor.PathList())
            shapes.push_back(s.get());
        const hw::TPageSetup setup = a4();
        hw::TPrintLayout layout(hw::printBoundary(hw::shapesBounds(shapes)), setup,
                                hw::printCalibrationRatio(editor.FOptions.FPrintCalibration, setup.landscape()));
        const hw::TPointF area = layout.printAreaSize();
        const hw::TRectF boundary = layout.boundary();
        // As many tile columns as the sheet is wide; the rows follow from its height.
        tileColumns = std::max(
            1, static_cast<int>(std::ceil((boundary.width() - kTileOverlap) / (area.x - kTileOverlap))));
        // Pages side by side, row under row, until the last row reaches below the boundary.
        for (;;) {
            const hw::TPointF last = layout.pages().back().offset;
            if ((last.y + area.y >= boundary.height() && last.x + area.x >= boundary.width()) ||
                layout.pages().size() >= 1000)
                break;
            layout.addPage();
        }
        layout.writeTo(editor.PathList());

        if (const hw::Status saved = hw::saveProject(editor.PathList(), {}, project); !saved)
            error = "saving the project: " + saved.error();
        else if (const hw::Status written = hw::writeShapeExport(editor, svg, hw::TShapeExportFormat::SVG, {});
                 !written)
            error = "writing the SVG: " + written.error();
    }
    ~Drawing() { fs::remove_all(dir); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    Options tiled() const { return {{"--paper", "A4"}, {"--tile", std::to_string(tileColumns)}}; }
    static Options pageTable() { return {{"--paper", "A4"}}; }
};

// Goes before the application object, which fonts and painters must not outlive.
std::optional<Drawing>& drawingSlot()
{
    static std::optional<Drawing> d;
    return d;
}

Drawing& drawing()
{
    auto& d = drawingSlot();
    if (!d)
        d.emplace();
    return *d;
}

void reportFile(benchmark::State& state, const fs::path& pdf)
{
    const std::string bytes = fileBytes(pdf);
    state.counters["pages"] = pdfPages(bytes);
    state.counters["file_MiB"] = static_cast<double>(bytes.size()) / (1024 * 1024);
}

// ---- in this process: the export alone ----

void runExport(benchmark::State& state, const Options& options)
{
    Drawing& d = drawing();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    hw::QtPdfPrinterFactory pdf;
    const fs::path out = d.dir / "in-process.pdf";
    std::string error;
    double wall = 0;
    for (auto _ : state) {
        const double start = nowMs();
        if (const hw::Status s = hw::exportPdf(d.editor, out, options, pdf); !s) {
            error = s.error();
            break;
        }
        wall += nowMs() - start;
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    reportFile(state, out);
    state.counters["ms"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
    state.counters["columns"] = options.count("--tile") ? d.tileColumns : 0;
}

void BM_PdfTiledA4(benchmark::State& state)
{
    runExport(state, drawing().tiled());
}
BENCHMARK(BM_PdfTiledA4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfPageTable(benchmark::State& state)
{
    runExport(state, Drawing::pageTable());
}
BENCHMARK(BM_PdfPageTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- fresh processes: start, read the drawing, write the PDF ----

// Iteration time is the child's wall time; its CPU time and peak memory are counters.
void runChild(benchmark::State& state, const std::vector<std::string>& argv, const fs::path& out)
{
    double wall = 0;
    double cpu = 0;
    double peak = 0;
    std::string error;
    for (auto _ : state) {
        const ChildRun r = launcher().run(argv);
        if (!r.ok) {
            error = argv[0] + " failed (exit code " + std::to_string(r.exitCode) + ")";
            break;
        }
        state.SetIterationTime(r.wallMs / 1e3);
        wall += r.wallMs;
        cpu += r.cpuMs;
        peak = std::max(peak, r.peakMiB);
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    reportFile(state, out);
    state.counters["ms"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = peak;
}

void runOurProcess(benchmark::State& state, const Options& options)
{
    Drawing& d = drawing();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    const fs::path out = d.dir / "child.pdf";
    std::vector<std::string> argv = {hw::bench::ownExecutable(), std::string(kChildFlag), d.project.string(),
                                     out.string()};
    for (const auto& [name, value] : options) {
        argv.push_back(name);
        argv.push_back(value);
    }
    runChild(state, argv, out);
}

void BM_PdfTiledA4Process(benchmark::State& state)
{
    runOurProcess(state, drawing().tiled());
}
BENCHMARK(BM_PdfTiledA4Process)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PdfPageTableProcess(benchmark::State& state)
{
    runOurProcess(state, Drawing::pageTable());
}
BENCHMARK(BM_PdfPageTableProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same drawing's SVG (as `--export x.svg` writes it) through rsvg-convert, one PDF page.
void BM_RsvgConvert(benchmark::State& state)
{
    const std::string rsvg = findOnPath("rsvg-convert");
    if (rsvg.empty()) {
        state.SkipWithError("rsvg-convert is not installed (Debian package librsvg2-bin; scripts/setup installs it)");
        return;
    }
    Drawing& d = drawing();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    const fs::path out = d.dir / "rsvg.pdf";
    runChild(state, {rsvg, "-f", "pdf", "-o", out.string(), d.svg.string()}, out);
    state.counters["svg_MiB"] = static_cast<double>(fs::file_size(d.svg)) / (1024 * 1024);
}
BENCHMARK(BM_RsvgConvert)->Unit(benchmark::kMillisecond)->UseManualTime();

// The child: what `hidewright --export OUT.pdf [options] PROJECT` does, without the user's data.
int exportChild(int argc, char** argv)
{
    if (argc < 4 || (argc - 4) % 2 != 0) {
        std::fprintf(stderr, "usage: print_bench %s PROJECT OUT [OPTION VALUE]...\n", kChildFlag.data());
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    hw::TSilentDialogs dialogs;
    hw::TEditor editor(dialogs, nullptr);
    if (!hw::openProjectFile(editor.FDocument, argv[2], loadOptions(), dialogs)) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    Options options;
    for (int i = 4; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    hw::QtPdfPrinterFactory pdf;
    if (const hw::Status s = hw::exportPdf(editor, argv[3], options, pdf); !s) {
        std::fprintf(stderr, "%s\n", s.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && argv[1] == kChildFlag)
        return exportChild(argc, argv);
    launcher().start();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    drawingSlot().reset();
    launcher().stop();
    return 0;
}
