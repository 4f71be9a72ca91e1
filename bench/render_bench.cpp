// Frame time of the canvas paint on a large pattern, painted with Qt into an image: the whole
// pattern in view, and a close zoom where culling must leave almost everything out.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "bench/support/pattern_sizes.h"
#include "canvas/editor.h"
#include "common/dialogs.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "platform/qt/qpainter_canvas.h"
#include "platform/qt/qt_text_layout.h"

namespace {

using hw::TPointF;

constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 800;

// A pattern in an editor, intersections included as after loading: the shared pattern with its
// labels set in a real font, or a sheet of outline shapes and holes.
struct Scene {
    hw::TSilentDialogs dialogs;
    hw::TEditor editor{dialogs, nullptr};
    hw::TRectF extent;

    Scene(int shapes, const hw::TextLayout& text)
    {
        hw::bench::fillPattern(editor.FDocument, {.shapes = shapes, .textLayout = &text});
        finish();
    }

    explicit Scene(const hw::bench::SheetOptions& sheet)
    {
        hw::bench::fillSheet(editor.FDocument, sheet);
        finish();
    }

private:
    void finish()
    {
        extent = editor.PathList()[0]->getMinMaxRect();
        for (const auto& s : editor.PathList()) {
            const hw::TRectF r = s->getMinMaxRect();
            extent = {std::min(extent.Left, r.Left), std::min(extent.Top, r.Top), std::max(extent.Right, r.Right),
                      std::max(extent.Bottom, r.Bottom)};
        }
        editor.setCanvasSize(kCanvasWidth, kCanvasHeight);
    }
};

// Everything holding fonts or painting state must go before the application object does, or
// its destructor crashes at exit; main() empties this while the application still exists.
struct SceneCache {
    hw::QtTextLayout text;
    // By shapes, and holes for a sheet (-1 for the shared pattern).
    std::map<std::pair<int, int>, std::unique_ptr<Scene>> scenes;
};

std::optional<SceneCache>& sceneCache()
{
    static std::optional<SceneCache> cache;
    return cache;
}

SceneCache& cache()
{
    auto& cache = sceneCache();
    if (!cache)
        cache.emplace();
    return *cache;
}

// The shared pattern of range(0) shapes.
Scene& scene(const benchmark::State& state)
{
    SceneCache& c = cache();
    auto& s = c.scenes[{static_cast<int>(state.range(0)), -1}];
    if (!s)
        s = std::make_unique<Scene>(static_cast<int>(state.range(0)), c.text);
    return *s;
}

// A sheet of range(0) outline shapes and range(1) holes.
Scene& sheetScene(const benchmark::State& state)
{
    const int outlines = static_cast<int>(state.range(0));
    const int holes = static_cast<int>(state.range(1));
    auto& s = cache().scenes[{outlines, holes}];
    if (!s)
        s = std::make_unique<Scene>(hw::bench::SheetOptions{.outlines = outlines, .holes = holes});
    return *s;
}

// `panning`: every frame moves the view by a pixel, as dragging it does, so nothing that depends
// on the view can be kept from the frame before.
void paintFrames(benchmark::State& state, hw::TEditor& editor, bool panning = false)
{
    QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
    float step = 1;
    for (auto _ : state) {
        if (panning) {
            editor.FView.FOffset.x += step;
            step = -step;
        }
        QPainter painter(&image);
        hw::QPainterCanvas canvas(painter, kCanvasWidth, kCanvasHeight);
        editor.pboxPaint(canvas);
    }
    state.counters["shapes"] = static_cast<double>(editor.PathList().Count());
}

void paintWhole(benchmark::State& state, Scene& s, bool panning = false)
{
    s.editor.actResetViewExecute();
    paintFrames(state, s.editor, panning);
}

// 20 pixels a millimetre over the middle of the pattern: part of one piece in view.
void paintCloseZoom(benchmark::State& state, Scene& s, bool panning = false)
{
    hw::TEditor& editor = s.editor;
    const float scale = 20;
    const TPointF middle((s.extent.Left + s.extent.Right) / 2, (s.extent.Top + s.extent.Bottom) / 2);
    editor.FView.FScale = {scale, scale};
    editor.FView.FOffset = TPointF(kCanvasWidth / 2.0f, kCanvasHeight / 2.0f) - middle * scale;
    paintFrames(state, editor, panning);
}

void BM_PaintWholePattern(benchmark::State& state)
{
    paintWhole(state, scene(state));
}
BENCHMARK(BM_PaintWholePattern)->Apply(hw::bench::patternSizes);

void BM_PaintCloseZoom(benchmark::State& state)
{
    paintCloseZoom(state, scene(state));
}
BENCHMARK(BM_PaintCloseZoom)->Apply(hw::bench::patternSizes);

// The big pattern of the opening and saving goals (about 160,000 holes), both views.
BENCHMARK(BM_PaintWholePattern)->Arg(hw::bench::kBigPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCloseZoom)->Arg(hw::bench::kBigPattern)->Unit(benchmark::kMillisecond);

// The same two views of a sheet given as outline shapes and holes: /2000/20000 is 2,000
// outline shapes with 20,000 holes along them.
void BM_PaintOutlinesAndHoles(benchmark::State& state)
{
    paintWhole(state, sheetScene(state));
}
BENCHMARK(BM_PaintOutlinesAndHoles)->Args({2'000, 20'000})->Unit(benchmark::kMillisecond);

void BM_PaintOutlinesAndHolesCloseZoom(benchmark::State& state)
{
    paintCloseZoom(state, sheetScene(state));
}
BENCHMARK(BM_PaintOutlinesAndHolesCloseZoom)->Args({2'000, 20'000})->Unit(benchmark::kMillisecond);

// The same while the view is dragged a pixel every frame.
void BM_PaintOutlinesAndHolesPanning(benchmark::State& state)
{
    paintWhole(state, sheetScene(state), true);
}
BENCHMARK(BM_PaintOutlinesAndHolesPanning)->Args({2'000, 20'000})->Unit(benchmark::kMillisecond);

void BM_PaintOutlinesAndHolesCloseZoomPanning(benchmark::State& state)
{
    paintCloseZoom(state, sheetScene(state), true);
}
BENCHMARK(BM_PaintOutlinesAndHolesCloseZoomPanning)->Args({2'000, 20'000})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sceneCache().reset();
    return 0;
}
