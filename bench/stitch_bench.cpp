// Cost of pricking a whole closed outline with one click of the stitch tool: a bag panel of
// about 2 m (straight sides, rounded corners, two wavy Bezier edges) walked round with a 4 mm
// iron, the pitch searched until the closing gap falls below 0.1 mm, then the holes placed. The
// search repeats the whole walk for every pitch it tries, up to about a hundred times; the click
// must answer within 100 ms. The second benchmark never lets the search stop early, so every one
// of its 99 trials runs. Only the pricking is timed; each iteration starts from a fresh document.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/document_controller.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/pricking_iron.h"
#include "stitching/stitch_placement.h"
#include "tests/support/shapes.h"

namespace {

using hw::THW_Path;
using hw::TPointF;

// 620 x 380 mm with corners of 30 mm radius: about 1.95 m round. Returns the outline's shapes;
// the pricking starts at the top side's start, where the corner joins it smoothly.
std::vector<THW_Path*> drawPanel(hw::TDocumentController& doc)
{
    std::vector<THW_Path*> out;
    const auto add = [&](std::unique_ptr<THW_Path> s) {
        s->updateId(-1);
        out.push_back(doc.addShape(std::move(s)));
    };
    add(hw::test::line({30, 0}, {300, 0}));
    add(hw::test::bezier({300, 0}, {400, -20}, {500, 20}, {590, 0}));
    add(hw::test::arc({590, 30}, {590, 0}, 90));
    add(hw::test::line({620, 30}, {620, 350}));
    add(hw::test::arc({590, 350}, {620, 350}, 90));
    add(hw::test::bezier({590, 380}, {400, 400}, {200, 360}, {30, 380}));
    add(hw::test::arc({30, 350}, {30, 380}, 90));
    add(hw::test::line({0, 350}, {0, 30}));
    add(hw::test::arc({30, 30}, {0, 30}, 90));
    return out;
}

void runPricking(benchmark::State& state, double stopGap)
{
    hw::TPitchSettings settings;
    settings.mode = hw::TPitchSettings::Mode::Auto;
    settings.fixedPitch = 4;
    settings.stopGap = stopGap;
    const auto iron = std::make_shared<hw::TPrickingIron>();
    hw::TPrickResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<hw::TDocumentController>();
        const std::vector<THW_Path*> outline = drawPanel(*doc);
        int lastStitch = -1;
        hw::TStitchContext context{*doc, iron, false, lastStitch};
        state.ResumeTiming();

        result = hw::autoPrickOutline(context, outline, {30, 0}, settings);
        benchmark::DoNotOptimize(result);

        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["positions"] = result.positions;
    state.counters["pitch_um"] = result.pitch * 1000;
    state.counters["gap_um"] = result.gap * 1000;
}

void BM_AutoPrickOutline(benchmark::State& state)
{
    runPricking(state, 0.1);
}
BENCHMARK(BM_AutoPrickOutline)->Unit(benchmark::kMillisecond);

void BM_AutoPrickOutlineFullSearch(benchmark::State& state)
{
    runPricking(state, 0);
}
BENCHMARK(BM_AutoPrickOutlineFullSearch)->Unit(benchmark::kMillisecond);

}  // namespace
