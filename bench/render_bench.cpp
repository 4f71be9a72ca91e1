// Frame time of the canvas paint on a large pattern, painted with Qt into an image: the whole
// pattern in view, and a close zoom where culling must leave almost everything out.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>

#include "canvas/editor.h"
#include "common/dialogs.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "platform/qt/qpainter_canvas.h"

namespace {

using hw::TPointF;

constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 outlines
constexpr int kHolesPerOutline = 10;  // 20,000 holes
constexpr float kCellWidth = 40;
constexpr float kCellHeight = 30;
constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 800;

void ensureApplication()
{
    static std::unique_ptr<QGuiApplication> app;
    if (app)
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "render_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

// A rounded rectangle piece with a row of diamond holes along its top edge.
void addPiece(hw::TEditor& editor, TPointF origin)
{
    const float w = 30;
    const float h = 20;
    const float r = 3;
    auto outline = std::make_unique<hw::THW_Path>(0, 0xFF00FFFF, 1.5f, hw::TStrokeDash::Solid, editor.FDocument.newId());
    hw::TPathData& d = outline->FData;
    d.MoveTo(origin + TPointF(r, 0));
    d.LineTo(origin + TPointF(w - r, 0));
    d.CurveTo(origin + TPointF(w, 0), origin + TPointF(w, 0), origin + TPointF(w, r));
    d.LineTo(origin + TPointF(w, h - r));
    d.CurveTo(origin + TPointF(w, h), origin + TPointF(w, h), origin + TPointF(w - r, h));
    d.LineTo(origin + TPointF(r, h));
    d.CurveTo(origin + TPointF(0, h), origin + TPointF(0, h), origin + TPointF(0, h - r));
    d.LineTo(origin + TPointF(0, r));
    d.CurveTo(origin, origin, origin + TPointF(r, 0));
    d.ClosePath();
    editor.PathList().add(std::move(outline), editor.FDocument.FActiveLayer);

    for (int i = 0; i < kHolesPerOutline; ++i) {
        const TPointF c = origin + TPointF(2.5f + 2.75f * static_cast<float>(i), 2);
        auto hole = std::make_unique<hw::THW_Path>(hw::kStitchingHolePalletIndex, 0xFFFFFFFF, 1.0f,
                                                   hw::TStrokeDash::Dot, editor.FDocument.newId());
        hole->FShapeType = std::string(hw::kShapeHole);
        hole->FCenter = hole->FStartPt = hole->FEndPt = c;
        hole->FData.MoveTo(c + TPointF(-0.6f, 0));
        hole->FData.LineTo(c + TPointF(0, -0.6f));
        hole->FData.LineTo(c + TPointF(0.6f, 0));
        hole->FData.LineTo(c + TPointF(0, 0.6f));
        hole->FData.ClosePath();
        editor.PathList().add(std::move(hole), editor.FDocument.FActiveLayer);
    }
}

struct Scene {
    hw::TSilentDialogs dialogs;
    hw::TEditor editor{dialogs, nullptr};

    Scene()
    {
        // Intersections are left out: only the paint is measured.
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col)
                addPiece(editor, {static_cast<float>(col) * kCellWidth, static_cast<float>(row) * kCellHeight});
        editor.setCanvasSize(kCanvasWidth, kCanvasHeight);
    }
};

Scene& scene()
{
    ensureApplication();
    static Scene s;
    return s;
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
    hw::TEditor& editor = scene().editor;
    editor.actResetViewExecute();
    paintFrames(state, editor);
}
BENCHMARK(BM_PaintWholePattern)->Unit(benchmark::kMillisecond);

void BM_PaintCloseZoom(benchmark::State& state)
{
    hw::TEditor& editor = scene().editor;
    // 20 pixels a millimetre over the middle of the pattern: about two pieces in view.
    const float scale = 20;
    const TPointF middle(kColumns * kCellWidth / 2, kRows * kCellHeight / 2);
    editor.FView.FScale = {scale, scale};
    editor.FView.FOffset = TPointF(kCanvasWidth / 2.0f, kCanvasHeight / 2.0f) - middle * scale;
    paintFrames(state, editor);
}
BENCHMARK(BM_PaintCloseZoom)->Unit(benchmark::kMillisecond);

}  // namespace
