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

// The shared pattern, its labels set in a real font, intersections included as after loading.
struct Scene {
    hw::TSilentDialogs dialogs;
    hw::TEditor editor{dialogs, nullptr};
    hw::TRectF extent;

    Scene(int shapes, const hw::TextLayout& text)
    {
        hw::bench::fillPattern(editor.FDocument, {.shapes = shapes, .textLayout = &text});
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
    std::map<int, std::unique_ptr<Scene>> scenes;
};

std::optional<SceneCache>& sceneCache()
{
    static std::optional<SceneCache> cache;
    return cache;
}

Scene& scene(const benchmark::State& state)
{
    auto& cache = sceneCache();
    if (!cache)
        cache.emplace();
    auto& s = cache->scenes[static_cast<int>(state.range(0))];
    if (!s)
        s = std::make_unique<Scene>(static_cast<int>(state.range(0)), cache->text);
    return *s;
}

void paintFrames(benchmark::State& state, hw::TEditor& editor)
{
    QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        hw::QPainterCanvas canvas(painter, kCanvasWidth, kCanvasHeight);
        editor.pboxPaint(canvas);
    }
    state.counters["shapes"] = static_cast<double>(editor.PathList().Count());
}

void BM_PaintWholePattern(benchmark::State& state)
{
    hw::TEditor& editor = scene(state).editor;
    editor.actResetViewExecute();
    paintFrames(state, editor);
}
BENCHMARK(BM_PaintWholePattern)->Apply(hw::bench::patternSizes);

void BM_PaintCloseZoom(benchmark::State& state)
{
    Scene& s = scene(state);
    hw::TEditor& editor = s.editor;
    // 20 pixels a millimetre over the middle of the pattern: part of one piece in view.
    const float scale = 20;
    const TPointF middle((s.extent.Left + s.extent.Right) / 2, (s.extent.Top + s.extent.Bottom) / 2);
    editor.FView.FScale = {scale, scale};
    editor.FView.FOffset = TPointF(kCanvasWidth / 2.0f, kCanvasHeight / 2.0f) - middle * scale;
    paintFrames(state, editor);
}
BENCHMARK(BM_PaintCloseZoom)->Apply(hw::bench::patternSizes);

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
