// Layout and drawing of a level HUD of 200 elements, and the hit test a tap runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIModule.h"

namespace {
// Builds a synthetic HUD on an engine of its own and measures three things: redrawing it
// unchanged, redrawing it while texts and fills change, and one hit test. Each benchmark
// constructs its Hud before the timed loop, so the building and the constructor's warm-up draw
// stay out of the figures. The raw pointers kept in the vectors let a benchmark alter elements
// between draws.
struct Hud {
    // Must stay declared before ui, whose initializer calls into the engine; members initialize in
    // declaration order.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{true});
    UIModule* ui = engine->AddModule(std::make_unique<UIModule>());
    std::vector<Text*> texts;
    std::vector<Image*> fills;

    Hud() {
        Screen::width = 1920;
        Screen::height = 1080;
        Canvas* canvas = UIFactory::CreateCanvas("HUD");
        // 20 panels, each with 4 images, 3 texts, 1 button with a label = 10 elements a panel.
        for (int p = 0; p < 20; ++p) {
            // Five columns by four rows, with p / 5 an integer division: p = 7 is column 2, row 1,
            // at (960, 410), and the last, p = 19, is at (1720, 930).
            Vector2 at((p % 5) * 380.0f + 200.0f, (p / 5) * 260.0f + 150.0f);
            Image* panel = UIFactory::CreateImage("Panel" + std::to_string(p), canvas->transform(), {0, 0},
                                                  at, {360, 240}, Color(0, 0, 0, 0.5f));
            for (int i = 0; i < 3; ++i) {
                Image* img = UIFactory::CreateImage("Icon", panel->transform(), {0, 1}, {40.0f + i * 60, -40},
                                                    {50, 50}, Color::yellow);
                if (i == 0) {
                    img->type = Image::Type::Filled;
                    img->fillMethod = Image::FillMethod::Radial360;
                    fills.push_back(img);
                }
            }
            for (int i = 0; i < 3; ++i)
                texts.push_back(UIFactory::CreateText("Label", panel->transform(), "Coins 1250", 28,
                                                      {.5f, .5f}, {0, 40.0f - i * 40}, {300, 40}));
            UIFactory::CreateButton("Btn", panel->transform(), {.5f, 0}, {0, 30}, {200, 50}, Color::white,
                                    "Play");
        }
        DrawList2D warm;
        ui->Draw(warm);  // bake the glyphs once
    }
};
}  // namespace

static void BM_HudLayoutAndDraw(benchmark::State& state) {
    Hud hud;
    DrawList2D list;
    for (auto _ : state) {
        list.Clear();
        hud.ui->Draw(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    // The list is cleared at the start of a pass, not the end, so after the loop it still holds
    // the last pass for these counters.
    state.counters["graphics"] = hud.ui->drawnGraphics();
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
}
BENCHMARK(BM_HudLayoutAndDraw);

// The speedometer, timer and coin texts change every frame, and fills move.
static void BM_HudWithChangingTexts(benchmark::State& state) {
    Hud hud;
    DrawList2D list;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Values run from 0 to 240, so the digit count varies too: at frame 240 the first text
        // shows 240 and the second wraps to 0.
        for (size_t i = 0; i < 10; ++i) hud.texts[i]->text = std::to_string((frame + i) % 241);
        // The float divisor keeps the fraction: frame 150 gives 0.5, and the amount climbs to 0.99
        // before returning to 0.
        for (Image* f : hud.fills) f->SetFillAmount((frame % 100) / 100.0f);
        list.Clear();
        hud.ui->Draw(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
}
BENCHMARK(BM_HudWithChangingTexts);

static void BM_HudHitTest(benchmark::State& state) {
    Hud hud;
    // DoNotOptimize keeps the compiler from dropping the otherwise unused result.
    for (auto _ : state) benchmark::DoNotOptimize(hud.ui->Raycast(Vector2(1500, 800)));
}
BENCHMARK(BM_HudHitTest);
